#pragma once
// The database version check the main window runs at start-up: version 2.3
// opens as it is; 2.2 gets the in-place step to 2.3; 1.6 up to 2.2 must be
// carried over into the current structure; anything else is refused.

#include <QString>
#include <functional>

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

enum class VersionGate {
    NoDatabase,     // no database is open: nothing checked
    Current,        // version 2.3
    SteppedUp,      // was 2.2, now 2.3
    StepFailed,     // was 2.2, the in-place step failed and changed nothing
    NeedsCarryOver, // 1.6 up to 2.2: to be carried over; nothing changed
    CarriedOver,    // 1.6 up to 2.2, carried over by the carry-over routine
    Refused,        // any other version: the version error was shown
};

inline constexpr const char* VersionRefusedMessage =
    "Version 1.6 or later is required in order to update! Update has failed. Please contact "
    "Fenmark for a newer version.";

// What a stored version number asks for: Current, SteppedUp (the in-place
// step is due), NeedsCarryOver or Refused.
VersionGate classifyVersion(double version);

// Reads LocalInformation.Version through the table object and does what
// the version asks, reporting through the data module's messages. The
// table object is closed afterwards, except after the version error.
VersionGate runVersionGate(TDataModuleQF& dm);

// The in-place step from 2.2 to 2.3: adds Members.MemberPaid (false for
// every member) and stores version "2.3", all in one transaction. False,
// with the engine's message shown and nothing changed, on failure.
bool stepUpFrom22(TDataModuleQF& dm);

// The carry-over of a 1.6 to 2.1 database into the current structure. Until
// one is installed the gate says that the database must be carried over and
// leaves it unchanged. The routine runs with UpgradeRunning raised and
// returns true when the database now has the current structure.
using CarryOverRoutine = std::function<bool(TDataModuleQF&)>;
void setCarryOverRoutine(CarryOverRoutine routine);

// The message shown for a database that must be carried over.
QString carryOverNeededMessage(const QString& path, const QString& version);

} // namespace qf::gui
