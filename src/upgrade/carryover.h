#pragma once
// The carry-over of an older chapter database (version 1.6 up to 2.2 in a
// SQLite file, 1.6 up to 2.3 in an Access file) into a new database of the
// current structure. Every row goes through the table objects with the
// record rules installed and UpgradeRunning raised.
//
// The new database is built beside its target under a temporary name, in
// one transaction, and renamed into place only when every row was copied.
// The old file is only read. When the new database takes the old one's
// place, the old file is first kept as "quillfern.old" beside it. A failure
// removes the temporary file and leaves the old file, the target and the
// settings file as they were.

#include "store/programstate.h"
#include "upgrade/copyplan.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace qf::upgrade {

inline constexpr const char* UpgradeFailedMessage =
    "Unable to update database - please contact Fenmark.";
inline constexpr const char* UpgradeDoneMessage = "Database has been updated.";
inline constexpr const char* WindowCaption = "Quillfern Data Structure Update";
inline constexpr const char* SafetyCopyName = "quillfern.old";

class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;
    // A table of the copy plan starts: its position, its caption, the rows
    // copied so far and the rows to copy in all.
    virtual void tableStarted(int position, const QString& caption, qint64 copied,
                              qint64 total) = 0;
    // Called every few hundred rows within a table.
    virtual void rowsCopied(qint64 copied, qint64 total) {
        (void)copied;
        (void)total;
    }
    // Asked at each table and after every row copied; true stops the
    // carry-over, which then removes the new file and leaves every file as
    // it was.
    virtual bool cancelRequested() { return false; }
};

inline constexpr const char* UpgradeCancelledMessage =
    "The update was cancelled; the database is as it was.";

struct UpgradeRequest {
    QString oldPath;      // the old database (SQLite or Access)
    QString newPath;      // where the new database goes; may be oldPath
    QString settingsPath; // receives the settings older versions kept; empty: none
    Options options;      // the program's options while the rules run
    QDate today;          // the rules' clock; invalid: the system date
    UpgradeProgress* progress = nullptr;
};

struct UpgradeResult {
    bool ok = false;
    QString error;             // why it failed: the table and row, or the file
    bool notChapter = false;   // the old file is no chapter database at all
    bool cancelled = false;    // stopped through the progress: nothing changed
    QString oldVersion;        // LocalInformation.Version of the old file
    QString safetyCopy;        // the copy of the old file kept beside it, if one was made
    QString earlierCopy;       // an earlier safety copy there, moved aside rather than replaced
    qint64 nonMembersLeft = 0; // the old file's non-member hours rows, not carried over
    qint64 total = 0;          // rows to copy
    QList<QPair<QString, qint64>> copied; // rows copied per table, in copy order
    QList<SettingChange> settings;        // written to the settings file
};

// What the user should know besides the rows copied: an earlier safety
// copy kept aside, non-member hours left in the old file. One sentence a
// line; empty when there is nothing.
QStringList carryOverNotes(const UpgradeResult& r, const QString& oldPath);

// The newest version a file of this kind may hold to be carried over.
double newestVersionFor(bool accessFile);

// Carries the old database over as the request says. Runs to its end in the
// calling thread; progress is reported as it goes.
UpgradeResult upgradeDatabase(const UpgradeRequest& request);

// The file an Access database is carried into when no target is given: the
// same name with ".db" for ".mdb" (or ".db" added).
QString defaultTargetFor(const QString& accessPath);

// The mark a carry-over from an Access file of this name leaves in the new
// file's header (its user version): never 0, which every other database
// has.
int carryOverMark(const QString& accessPath);

// Whether the database at dbPath was made by carrying over an Access file of
// accessPath's name (the carry-over marks what it makes); a database made
// any other way is not.
bool carriedOverFrom(const QString& dbPath, const QString& accessPath);

} // namespace qf::upgrade
