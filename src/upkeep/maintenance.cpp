#include "upkeep/maintenance.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "upkeep/safetycopy.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace qf::maintenance {

bool resetCertification(TDataModuleQF& dm) {
    Messages& msg = *dm.messages();
    if (!msg.confirm("Certification status for all members will be set to False. This is "
                     "irreversible. Reset now?",
                     ConfirmButtons::YesNo))
        return false;
    // A pending row of a screen is written first, so the reset is not undone by it.
    for (Table* t : dm.tables())
        if (t->isOpen() && !t->checkBrowseMode())
            return false;
    // One job over the whole chapter: on a shared database it waits for an
    // evaluation under way instead of slipping in between its reading and
    // its writing.
    if (!dm.beginTransaction(UnitKind::AllOrNothing))
        return false;
    if (!dm.QueryCommand.exec("update Members set Certified = ?", {0})) {
        dm.rollback();
        return false;
    }
    if (!dm.commit())
        return false;
    if (dm.TableMembers.isOpen())
        dm.TableMembers.refresh();
    msg.information("Status reset");
    return true;
}

const QStringList& deleteAllTables() {
    static const QStringList tables = {
        "Members",          "Friends",          "Applications",
        "AdvancedTraining", "BoardMeetings",    "Courses",
        "ClassMakeUp",      "Committees",       "ContactExpertise",
        "Donations",        "FieldTrips",       "Interests",
        "MonthlyMeetings",  "Officers",         "Transfer",
        "VolunteerEvents",  "MemberMilestones", "MemberCertifications"};
    return tables;
}

DeleteAllResult deleteAllData(TDataModuleQF& dm) {
    DeleteAllResult result;
    Messages& msg = *dm.messages();
    if (!msg.confirm("Deleting data is not reversible. Delete anyway?", ConfirmButtons::YesNo))
        return result;
    dm.closeAllTables();
    // On a shared database the chapter is taken before the safety copy, so
    // the copy holds what is deleted, whatever another program was writing;
    // a file's copy is taken under the file's own lock.
    const bool lockFirst = dm.engine().kind() == EngineKind::Postgres;
    if (lockFirst && !dm.beginTransaction(UnitKind::AllOrNothing))
        return result;
    QString error;
    result.safetyCopy = writeSafetyCopy(dm, QStringLiteral("before-delete-all"), &error);
    if (result.safetyCopy.isEmpty()) {
        if (lockFirst)
            dm.rollback();
        msg.error(error + QStringLiteral(" Nothing was deleted."));
        return result;
    }
    if (!lockFirst && !dm.beginTransaction(UnitKind::AllOrNothing))
        return result;
    for (const QString& table : deleteAllTables()) {
        QSqlQuery q(dm.database());
        // The table names are this program's own; no value comes from outside.
        if (!q.exec(QStringLiteral("delete from %1").arg(table))) {
            const QString why = engineMessage(q.lastError());
            dm.rollback();
            QFile::remove(result.safetyCopy);
            result.safetyCopy.clear();
            msg.error(QStringLiteral("%1\n\nNothing was deleted (%2 could not be emptied).")
                          .arg(why, table));
            return result;
        }
    }
    if (!dm.commit())
        return result;
    dm.DatabasePack();
    dm.state.CurrentPersonID = 0;
    result.ok = true;
    msg.information(QStringLiteral("All data has been deleted. The database as it was before is "
                                   "kept in %1.")
                        .arg(result.safetyCopy));
    return result;
}

PackOutcome compactDatabase(TDataModuleQF& dm, const JobControl& control) {
    const bool wasOpen = dm.isConnected();
    const OpenMode mode = dm.isReadOnly() ? OpenMode::ReadOnly : OpenMode::ReadWrite;
    dm.closeDatabase();
    const PackOutcome outcome = packDatabaseFile(dm.databasePath(), control);
    if (!outcome.cancelled)
        dm.messages()->information(packMessage(outcome));
    if (wasOpen) {
        QString error;
        if (!dm.openDatabase(&error, mode))
            dm.messages()->error(error);
    }
    return outcome;
}

} // namespace qf::maintenance
