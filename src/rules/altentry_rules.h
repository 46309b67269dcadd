#pragma once
// What the two staging tables of the alternate entry share: where a written
// staging row goes (its activity table, the member's participation row) and
// the rules both tables run around a write and a delete.

#include "store/datamodule.h"

#include <QStringList>
#include <functional>

namespace qf::rules {

struct AltSetup {
    Table* staging = nullptr;
    Table* activity = nullptr;
    Table* participation = nullptr;
    QString keyColumn; // Event, Training: the key in all three tables
    // Copied from the staging row into the activity row (new or updated).
    QStringList activityColumns;
    // Copied from the staging row into the member's participation row.
    QStringList participationColumns;
    // Besides the member and the key, the column that tells the member's
    // participation rows of one activity apart (EventDate), or empty.
    QString participationDate;
    // A new key that another activity has already.
    QString duplicateMessage;
};

// The staging rules of one table: before edit, after insert, before post
// (the table's own checks, given), after post and before delete.
void installAltEntryTable(TDataModuleQF& dm, const AltSetup& setup,
                          std::function<void(TDataModuleQF&, Dataset&)> beforePost);

// Each table's setup and checks.
AltSetup altEventSetup(TDataModuleQF& dm);                               // altentry_events.cpp
void TableVolunteerEventsAltBeforePost(TDataModuleQF& dm, Dataset& ds);  // altentry_events.cpp
AltSetup altTrainingSetup(TDataModuleQF& dm);                            // altentry_training.cpp
void TableAdvancedTrainingAltBeforePost(TDataModuleQF& dm, Dataset& ds); // altentry_training.cpp

} // namespace qf::rules
