#pragma once
// The progress window of a long job run in the window's own thread (sync,
// compact, a large report): a bar, the job's text and Cancel. The job hears
// of Cancel through control() and undoes what it wrote.

#include "store/jobcontrol.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace qf::gui {

class JobProgress {
public:
    // showAfterMs: how long a job may run before the window shows (a short
    // job never shows it). The window is modal to parent's window.
    JobProgress(const QString& label, const QString& objectName, QWidget* parent,
                int showAfterMs = 800);
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    // Moves the bar (and lets the window answer, a few times a second) and
    // reports Cancel.
    const JobControl& control() const { return m_control; }
    void setLabelText(const QString& text);
    bool wasCancelled() const { return m_cancelled; }
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_lastShown;
    JobControl m_control;
    bool m_cancelled = false;
};

} // namespace qf::gui
