#pragma once
// The installers of the activity and participation rules, one per file.

namespace qf {
class TDataModuleQF;

namespace rules {
void installCourseRules(TDataModuleQF& dm);         // courses.cpp
void installActivityKeyRules(TDataModuleQF& dm);    // activity_keys.cpp
void installVolunteerEventRules(TDataModuleQF& dm); // events.cpp
void installEventTypeRules(TDataModuleQF& dm);      // eventtypes.cpp
void installMeetingRules(TDataModuleQF& dm);        // meetings.cpp
void installOfficerRules(TDataModuleQF& dm);        // officers.cpp
void installListRules(TDataModuleQF& dm);           // lists.cpp

void installAttendanceRules(TDataModuleQF& dm);        // attendance.cpp
void installMakeUpRules(TDataModuleQF& dm);            // makeup.cpp
void installVolunteerHoursRules(TDataModuleQF& dm);    // volunteerhours.cpp
void installMeetingAttendanceRules(TDataModuleQF& dm); // participation.cpp
void installTransferRules(TDataModuleQF& dm);          // participation.cpp
} // namespace rules
} // namespace qf
