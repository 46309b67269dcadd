#pragma once
// Installs every record rule as hooks on the data module's table objects.

namespace qf {
class TDataModuleQF;
void installRecordRules(TDataModuleQF& dm);

namespace rules {
void installPersonRules(TDataModuleQF& dm);        // people.cpp
void installActivityRules(TDataModuleQF& dm);      // activities.cpp
void installParticipationRules(TDataModuleQF& dm); // participation.cpp
} // namespace rules
} // namespace qf
