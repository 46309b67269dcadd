#pragma once
// A sample chapter for people trying the program, screenshots and
// benchmarks: courses with their classes, applicants turned members,
// advanced trainings, field trips, volunteer events, meetings, contacts,
// friends with donations, officers and committees, and the members'
// participation with hours, so that the status evaluation finds every
// standing and every milestone level.
//
// Every row goes through the table objects, so the record rules apply. The
// chapter ends on today's date (the program's clock); the same seed and the
// same day give the same database.

#include "store/datamodule.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace qf::demo {

struct DemoOptions {
    int members = 150;
    int years = 8; // calendar years, the current one included
    std::uint32_t seed = 1;
};

struct DemoStats {
    QList<QPair<QString, int>> rows; // table name, rows written, in writing order
    int total() const;
};

// Fills dm's open database, which must hold no chapter data yet, in one
// transaction. On failure nothing is written, *error says which row was
// refused and why, and false is returned. progress, when given, receives a
// line per stage.
bool buildDemoChapter(TDataModuleQF& dm, const DemoOptions& options, QString* error,
                      DemoStats* stats = nullptr,
                      const std::function<void(const QString&)>& progress = {});

} // namespace qf::demo
