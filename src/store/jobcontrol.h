#pragma once
// What a long job (sync, compact, carry-over, a large report) tells about
// its progress and how it learns that the user wants it stopped. The window
// shows a progress bar with a Cancel button, the command line a progress
// line; tests stop a job at a chosen step.

#include <QtGlobal>
#include <functional>

namespace qf {

struct JobControl {
    // done of total steps; total may grow while the job learns its size.
    std::function<void(qint64 done, qint64 total)> advanced;
    // Asked between steps; true stops the job, which then undoes what it
    // wrote and leaves every file as it was.
    std::function<bool()> cancelRequested;

    void advance(qint64 done, qint64 total) const {
        if (advanced)
            advanced(done, total);
    }
    bool cancelled() const { return cancelRequested && cancelRequested(); }
};

} // namespace qf
