#pragma once
// The Settings window's whole-database actions, free of widgets so that the
// command line and tests run them too: certification reset and deleting all
// data, compacting. Questions and outcomes go through the data module's
// messages.

#include "store/dbpack.h"

#include <QString>

namespace qf {
class TDataModuleQF;
struct JobControl;
} // namespace qf

namespace qf::maintenance {

// Asks "Certification status for all members will be set to False. This is
// irreversible. Reset now?"; on Yes marks every member as not certified and
// says "Status reset". True when done.
bool resetCertification(TDataModuleQF& dm);

struct DeleteAllResult {
    bool ok = false;
    QString safetyCopy; // the copy of the database written before deleting
};

// The tables emptied by deleting all data, in order. The participation
// tables, Classes and the level rows go with their parents; Contacts,
// States, VolunteerEventsType, LocalInformation and NonMembers are kept.
const QStringList& deleteAllTables();

// Asks "Deleting data is not reversible. Delete anyway?"; on Yes writes a
// safety copy of the database beside it, empties deleteAllTables() in one
// unit of work (all of them or, when one fails, none), compacts and repairs
// the file (which reports its outcome) and says where the safety copy is.
DeleteAllResult deleteAllData(TDataModuleQF& dm);

// Compacts and repairs the database file (packDatabaseFile): the database
// is closed for it and opened again as it was. The outcome's message is
// reported through the messages, except after a cancel, which leaves the
// file as it was and needs no word but packMessage's.
PackOutcome compactDatabase(TDataModuleQF& dm, const JobControl& control);

} // namespace qf::maintenance
