#pragma once
// Installs every record rule as hooks on the data module's table objects.

namespace qf {
class TDataModuleQF;
void installRecordRules(TDataModuleQF& dm);

namespace rules {
void installPersonRules(TDataModuleQF& dm);        // people.cpp
void installActivityRules(TDataModuleQF& dm);      // activities.cpp
void installParticipationRules(TDataModuleQF& dm); // participation.cpp
// Numbers of every table; installed last, so that it sees the values the
// other rules leave.
void installNumberRules(TDataModuleQF& dm); // numbers.cpp
} // namespace rules
} // namespace qf
