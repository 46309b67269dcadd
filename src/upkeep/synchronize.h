#pragma once
// Synchronization: this chapter database's six participation tables made
// equal to another copy's. For each table, in order, rows of the other file
// that are missing here are added, rows in both (identifying columns compared
// ignoring letter case) whose updated columns differ are updated, and rows
// here that the other file lacks are deleted; every write goes through the
// table objects and their record rules. Members, activities and every other
// table stay as they are.
//
// In two steps, so that the user sees what will change before anything does:
// planSynchronization reads both files side by side in member order, a
// member's rows at a time, and keeps only what differs; applySynchronization
// writes a safety copy and then makes every change in one unit of work: a
// refused row leaves this database exactly as it was.

#include "store/jobcontrol.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace qf {
class TDataModuleQF;
}

namespace qf::maintenance {

struct SyncTable {
    QString table;        // e.g. "AdvancedTrainingParticipation"
    QStringList keys;     // identifying columns
    QStringList updated;  // columns copied when they differ
    QString finishedText; // e.g. "Class Synchronization Finished"
};
// The six tables in the order they are synchronized.
const QList<SyncTable>& syncTables();

// One row to change or delete: the row here, its identifying values (the
// member first) and, for a change, the new values of the updated columns.
struct SyncRowChange {
    qint64 rowid = -1;
    QVariantList keyValues;
    QVariantList values;
};

struct SyncTablePlan {
    SyncTable table;
    // Whole rows of the other file to add (the table's columns in order),
    // member by member, each member's in its stored order.
    QList<QVariantList> adds;
    QList<SyncRowChange> changes;
    QList<SyncRowChange> deletes;
    // Keys the other file holds more than once, described ("MemberID 6,
    // Event ..."), with how many rows: they become one row here, with the
    // values of the last.
    QList<QPair<QString, int>> repeatedKeys;
    int added() const { return int(adds.size()); }
    int changed() const { return int(changes.size()); }
    int deleted() const { return int(deletes.size()); }
};

struct SyncPlan {
    QString otherPath;
    QList<SyncTablePlan> tables;
    bool isEmpty() const;
};

using SyncProgress = std::function<void(const QString&)>;

// Opens the other file read-only on the second connection, checks that it is
// a chapter database of this program's version and not this database itself,
// and compares its six tables with this database's. The second connection
// is closed again. False with *error (a sentence naming the file) otherwise.
bool planSynchronization(TDataModuleQF& dm, const QString& otherPath, SyncPlan* plan,
                         QString* error);

// The counts of a plan, one line per table: "ClassParticipation: 3 added, 1
// changed, 0 deleted".
QStringList planSummary(const SyncPlan& plan);

struct SyncResult {
    bool ok = false;
    bool cancelled = false; // stopped through the job control: nothing was changed
    QString safetyCopy;     // the copy written before the changes (kept when they were made)
};

// A real run keeps the changes; a dry run makes every one of them, with the
// record rules, and then takes them all back.
enum class SyncRun { Real, DryRun };

// Writes a safety copy of this database, then applies the plan in one unit
// of work, table by table in order, showing "Starting Synchronization" and,
// once the unit is committed, each table's finished text and
// "Synchronization Finished" through progress. A row refused by a record
// rule (which says why) rolls everything back and is named in an error; the
// safety copy of the unchanged file is then removed. A plan without changes
// writes nothing, no safety copy either. A dry run writes no safety copy,
// shows only "Starting Synchronization" and reports the refusal the real run
// would meet; ok when the real run would succeed.
//
// control hears of every row written (done of all the plan's rows) and is
// asked after each whether to stop: a cancel rolls the unit back, removes
// the safety copy and shows SyncCancelledText; the file is as it was.
SyncResult applySynchronization(TDataModuleQF& dm, const SyncPlan& plan,
                                const SyncProgress& progress = {}, SyncRun run = SyncRun::Real,
                                const JobControl& control = {});

inline constexpr const char* SyncCancelledText =
    "The synchronization was cancelled; this database is as it was before.";

} // namespace qf::maintenance
