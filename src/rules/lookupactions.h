#pragma once
// Whole-table actions of the meetings and lookup-list screens, kept free of
// widgets so the screens, the command line and tests share them.

#include <QString>
#include <QVariant>

namespace qf {
class TDataModuleQF;
class Table;

// Sets every meeting's Attendance to the number of participation rows with
// its date (0 when none), writing each meeting through its table object.
// meetings is TableBoardMeetings or TableMonthlyMeetings. Stops at a refused
// meeting (the rule has said why) and returns false; otherwise shows
// "Attendance has been updated." and returns true.
bool updateMeetingAttendance(TDataModuleQF& dm, Table& meetings);

// Gives every member a level row for every interest (every contact one for
// every expertise) that it does not have yet, with an empty level. Existing
// levels stay. Returns the number of rows added, or -1 when a write failed.
int updateInterestLevels(TDataModuleQF& dm);
int updateExpertiseLevels(TDataModuleQF& dm);

// Writes one level row without a level for every interest, in Interest order,
// for the member whose number is given, through TableInterestLevels (opened
// when closed). The caller raises AllowInterestLevelInsert. False when a row
// was refused.
bool addInterestRowsForMember(TDataModuleQF& dm, const QVariant& memberId);

// Deletes the current event type after taking it off every volunteer event
// that has it. Returns false when the delete was refused or failed.
bool deleteEventType(TDataModuleQF& dm);

} // namespace qf
