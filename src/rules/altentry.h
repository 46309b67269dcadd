#pragma once
// Alternate entry of volunteer events and advanced training: a staging
// table holds, for one member, each activity together with the member's own
// participation in one row. Rules on the two staging tables carry every
// written row into the activity and participation tables and a deleted row
// into the deletion of the activity (altentry*.cpp); the loaders fill a
// staging table with one member's rows.

#include <QString>

namespace qf {

class TDataModuleQF;

enum class AltEntry { VolunteerEvents, AdvancedTraining };

// Empties the staging table and fills it with the member's activities, one
// row per participation row, with AltEntryReady lowered so that nothing is
// carried into the real tables. A pending staging row is written first;
// when it is refused the staging rows stay as they were and false is
// returned. The staging table is left open on its first row.
bool loadAltEntry(TDataModuleQF& dm, AltEntry kind, int memberId);

// Closes the staging table and deletes every staging row (a closing
// screen). Nothing is carried into the real tables.
bool emptyAltEntry(TDataModuleQF& dm, AltEntry kind);

// How many members have participation rows of the activity with this key
// (they go with the activity when its staging row is deleted).
int altEntryParticipants(TDataModuleQF& dm, AltEntry kind, const QString& key);

namespace rules {
void installAltEntryRules(TDataModuleQF& dm); // altentry.cpp
} // namespace rules

} // namespace qf
