/*
 * Carries an older chapter database into a new one built from scratch. CarryOver::run first checks
 * the old file's version, tables, columns and row counts, without touching the target. It then
 * creates a temporary database beside the target and copies each planned table through the data
 * module, with the record rules installed, inside one all-or-nothing transaction. After that it
 * applies any settings changes and puts the new file in place, keeping a safety copy when the old
 * file is replaced. Any refused value or row stops the whole run and names its table, row and key.
 * The free functions mark and recognise carry-overs of Access files, name default targets and word
 * the notes for the user.
 */
#include "upgrade/carryover.h"

#include "rules/recordrules.h"
#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/inifile.h"
#include "store/leftovers.h"
#include "store/schema.h"
#include "upgrade/olddatabase.h"
#include "upgrade/oldvalues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace qf::upgrade {

namespace {

// Keeps what the record rules say about a row, to name it in the failure.
class RowMessages : public Messages {
public:
    // The texts the record rules report. copyTable clears them before each row, so what is here
    // belongs to the row being copied.
    QStringList errors;
    void error(const QString& t) override { errors << t; }
    // Information is dropped, and any question the rules ask is answered yes, so a carry-over
    // never waits on a dialog.
    void information(const QString&) override {}
    bool confirm(const QString&, ConfirmButtons) override { return true; }
};

// The database file and its SQLite side files. Removing one that is not there just fails quietly.
void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Renames from over to, replacing what is there in one step.
bool replaceFile(const QString& from, const QString& to) {
    // std::rename rather than QFile::rename, because QFile::rename returns false when the target
    // exists. A POSIX rename replaces the target in one step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Words a value for a failure message: null becomes empty, a date becomes ISO text such as
// 2003-07-14, a string is put in quotes, and anything else is its plain text.
QString describe(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("empty");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QString:
        return '"' + v.toString() + '"';
    default:
        return v.toString();
    }
}

// One carry-over. It reads the request and writes its outcome into the caller's result.
class CarryOver {
public:
    CarryOver(const UpgradeRequest& r, UpgradeResult& res) : req(r), result(res) {}
    // The data module and the old database are released before the files are removed. The
    // temporary database survives only if run cleared tmp after putting it in place.
    ~CarryOver() {
        dm.reset();
        old.reset();
        if (!tmp.isEmpty())
            removeDatabaseFiles(tmp);
    }
    bool run();

private:
    bool readVersion();
    bool checkColumns();
    bool copyTable(int position, const PlannedTable& p);
    bool moveToMember(int memberId);
    // Stores the message and returns false, so a step can end with return fail(...).
    bool fail(const QString& why) {
        result.error = why;
        return false;
    }
    // True only when a progress object exists and asks to stop; it also records the cancellation
    // in the result.
    bool cancelRequested() {
        if (!req.progress || !req.progress->cancelRequested())
            return false;
        result.cancelled = true;
        return true;
    }

    const UpgradeRequest& req;
    UpgradeResult& result;
    std::unique_ptr<OldDatabase> old;
    // The old version as a number, compared against 1.6 and 2.2 to choose how notes and settings
    // are carried.
    double version = 0;
    // Whether the old file is Access: this sets the newest version accepted and whether the new
    // file gets a carry-over mark.
    bool access = false;
    // The temporary new database; it is empty once that file has taken its final name.
    QString tmp;
    RowMessages messages;
    std::unique_ptr<TDataModuleQF> dm;
    // Cache of MemberID to row index in TableMembers, rebuilt whenever it points at the wrong row.
    QHash<int, int> memberRows;
    // Rows copied across all tables, for progress reports.
    qint64 copiedSoFar = 0;
};

// Only the first row of LocalInformation is used: each callback returns false, which ends the read
// after that row.
bool CarryOver::readVersion() {
    QString error;
    QVariantMap local;
    QStringList cols{"Version"};
    if (!old->hasColumn("LocalInformation", "Version")) {
        result.notChapter = true;
        return fail(QStringLiteral("%1 has no database version (LocalInformation.Version).")
                        .arg(req.oldPath));
    }
    bool first = true;
    if (!old->readRows(
            "LocalInformation", cols,
            [&](const QVariantList& v) {
                if (first)
                    result.oldVersion = v.value(0).toString().trimmed();
                first = false;
                return false;
            },
            &error))
        return fail(error);
    version = versionNumber(result.oldVersion);
    const double newest = newestVersionFor(access);
    // Non-Access files are accepted up to 2.2, Access files up to the current schema version; an
    // empty version text is shown as (none).
    if (version < OldestVersion || version > newest)
        return fail(
            QStringLiteral("%1 has database version %2; only versions %3 to %4 of this "
                           "kind of file can be carried over.")
                .arg(req.oldPath, result.oldVersion.isEmpty() ? "(none)" : result.oldVersion,
                     QString::number(OldestVersion, 'f', 1), QString::number(newest, 'f', 1)));
    // Only 1.6 files keep local settings in LocalInformation columns; for the others
    // settingsChanges gets an empty map.
    if (version == 1.6) {
        const QStringList settingCols = localSettingColumns16();
        for (const QString& c : settingCols)
            if (!old->hasColumn("LocalInformation", c))
                return fail(QStringLiteral("The column LocalInformation.%1 is missing.").arg(c));
        if (!old->readRows(
                "LocalInformation", settingCols,
                [&](const QVariantList& v) {
                    for (int i = 0; i < settingCols.size(); ++i)
                        local.insert(settingCols[i], v.value(i));
                    return false;
                },
                &error))
            return fail(error);
    }
    result.settings = settingsChanges(version, local);
    return true;
}

// Every table and column the copy will read is checked before anything is written. The row counts
// add up to result.total, the denominator for progress.
bool CarryOver::checkColumns() {
    for (const PlannedTable& p : copyPlan()) {
        if (!old->hasTable(p.table))
            return fail(QStringLiteral("The table %1 is missing.").arg(p.table));
        QStringList needed = columnsToRead(p.table);
        // Members also reads Notes, and in 1.6 files the separate notes sections that are later
        // assembled into it.
        if (p.table == QLatin1String("Members")) {
            needed << "Notes";
            if (version == 1.6)
                for (const NotesSection& s : notesSections16())
                    needed << s.column;
        }
        for (const QString& c : needed)
            if (!old->hasColumn(p.table, c))
                return fail(QStringLiteral("The column %1.%2 is missing.").arg(p.table, c));
        QString error;
        const qint64 n = old->rowCount(p.table, &error);
        if (n < 0)
            return fail(error);
        result.total += n;
    }
    // Non-member hours are not carried into the new structure: how many
    // stay behind is said, and they remain in the old file's copy.
    if (old->hasTable(QStringLiteral("NonMembers"))) {
        QString error;
        const qint64 n = old->rowCount(QStringLiteral("NonMembers"), &error);
        if (n < 0)
            return fail(error);
        result.nonMembersLeft = n;
    }
    return true;
}

// Makes the member with this MemberID the current row of TableMembers. It tries the current row
// first, which suits consecutive child rows of one member, then the cached index, and only then
// rebuilds the cache from every row. It returns false when no row holds that id.
bool CarryOver::moveToMember(int memberId) {
    Table& m = dm->TableMembers;
    const int col = m.fieldIndex("MemberID");
    auto holds = [&](int row) {
        if (row < 0 || row >= m.recordCount())
            return false;
        const QVariant& v = m.rows()[row].values[col];
        return !v.isNull() && v.toInt() == memberId;
    };
    if (holds(m.recNo()))
        return true;
    int row = memberRows.value(memberId, -1);
    if (!holds(row)) {
        memberRows.clear();
        for (int i = 0; i < m.recordCount(); ++i)
            if (!m.rows()[i].values[col].isNull())
                memberRows.insert(m.rows()[i].values[col].toInt(), i);
        row = memberRows.value(memberId, -1);
    }
    return holds(row) && m.moveTo(row);
}

// Reads the old rows, appends each one through the data module so the record rules apply, converts
// each value to its new column, and posts. The first refused row ends the copy with "Table T, row
// N (first column value): reason".
bool CarryOver::copyTable(int position, const PlannedTable& p) {
    if (req.progress)
        req.progress->tableStarted(position, p.caption, copiedSoFar, result.total);
    if (cancelRequested())
        return fail(QString::fromLatin1(UpgradeCancelledMessage));
    Table* t = dm->tableFor(p.table);
    // Members keeps its link, order and rows, since moveToMember needs them for every later table.
    if (t && t != &dm->TableMembers) {
        // The new table starts empty and takes rows as they come: no rows of
        // a member to fetch again at each move, no order to keep them in.
        // The data module is the carry-over's own, so nothing else sees it.
        t->setMasterLink(nullptr, {}, {});
        t->setOrder({});
        // Nor does it keep the rows it has written: nothing reads them
        // again, and an object holding them all would grow to the whole
        // table, each row written costing more as it grew.
        t->setWhere(QStringLiteral("0"));
    }
    // The reason shown is the most recent message of the rules.
    if (!t || (!t->isOpen() && !t->open()))
        return fail(QStringLiteral("The new table %1 cannot be opened: %2")
                        .arg(p.table, messages.errors.value(messages.errors.size() - 1)));
    const bool members = p.table == QLatin1String("Members");
    QStringList cols = columnsToRead(p.table);
    const int plain = cols.size();
    int notesAt = -1, sectionsAt = -1, backgroundAt = -1, paidAt = -1;
    // Layout of cols: the plain columns first, then Notes, then the 1.6 sections, then
    // BackgroundCheck and MemberPaid only when the old table has them. Each *At index stays -1
    // when absent. With 5 plain columns in a 1.6 file, Notes is at 5 and the sections start at 6.
    if (members) {
        notesAt = cols.size();
        cols << "Notes";
        if (version == 1.6) {
            sectionsAt = cols.size();
            for (const NotesSection& s : notesSections16())
                cols << s.column;
        }
        if (old->hasColumn("Members", "BackgroundCheck")) {
            backgroundAt = cols.size();
            cols << "BackgroundCheck";
        }
        if (old->hasColumn("Members", "MemberPaid")) {
            paidAt = cols.size();
            cols << "MemberPaid";
        }
    }
    // -1 when MemberID is not among the columns read; it is used only for tables copied under
    // their member.
    const int memberCol = cols.indexOf("MemberID");
    const TableDef* def = schemaTable(p.table);
    qint64 rowNo = 0, copied = 0;
    QString error;
    bool refused = false;
    const bool ok = old->readRows(
        p.table, cols,
        [&](const QVariantList& v) {
            ++rowNo;
            auto refuseRow = [&](const QString& why) {
                QString key;
                if (!cols.isEmpty())
                    key = QStringLiteral(" (%1 %2)").arg(cols[0], describe(v.value(0)));
                error =
                    QStringLiteral("Table %1, row %2%3: %4").arg(p.table).arg(rowNo).arg(key, why);
                refused = true;
                return false;
            };
            // A row that belongs to a member needs that member current as its master, and
            // CurrentPersonID set, before it is appended.
            if (p.memberCurrent) {
                const QVariant id = v.value(memberCol);
                if (id.isNull() || !moveToMember(id.toInt()))
                    return refuseRow(
                        QStringLiteral("there is no member with MemberID %1.").arg(describe(id)));
                dm->state.CurrentPersonID = id.toInt();
            }
            // Set for every row of these two tables; run clears both flags after the last table.
            if (p.table == QLatin1String("ContactExpertiseLevels"))
                dm->state.AllowExpertiseLevelInsert = true;
            if (p.table == QLatin1String("InterestLevels"))
                dm->state.AllowInterestLevelInsert = true;
            messages.errors.clear();
            if (!t->append())
                return refuseRow(messages.errors.value(0, QStringLiteral("the row was refused.")));
            // Each old value is read as what it means in its new column, or
            // the row is refused naming it.
            QVariantList carried = v;
            // All values are converted before any is set. A column the schema does not know (f
            // null) keeps its old value, and a failed conversion cancels the appended row.
            for (int i = 0; i < cols.size(); ++i) {
                const FieldDef* f = def->field(cols[i]);
                QString why;
                if (f && !carriedValue(*f, v[i], &carried[i], &why)) {
                    t->cancel();
                    return refuseRow(why);
                }
            }
            // Only the plain columns are set directly; the extra Members columns are combined
            // below.
            for (int i = 0; i < plain; ++i)
                t->setValue(cols[i], carried[i]);
            if (members) {
                QVariantList sections;
                if (sectionsAt >= 0)
                    sections = v.mid(sectionsAt, notesSections16().size());
                // Versions from 2.2 on already keep the sections in the notes.
                t->setValue("Notes", version >= 2.2
                                         ? v[notesAt]
                                         : assembleNotes(version == 1.6, sections, v[notesAt]));
                // Missing or empty background checks become false.
                t->setValue("BackgroundCheck", backgroundAt >= 0 && !carried[backgroundAt].isNull()
                                                   ? carried[backgroundAt]
                                                   : QVariant(false));
                // A 2.2 database gains the column as its in-place step adds
                // it: not paid. Older ones leave it empty.
                t->setValue("MemberPaid", paidAt >= 0      ? carried[paidAt]
                                          : version >= 2.2 ? QVariant(false)
                                                           : QVariant());
            }
            // Post is where the rules check the whole row; all of their messages are joined into
            // the reason.
            if (!t->post()) {
                t->cancel();
                return refuseRow(messages.errors.isEmpty() ? QStringLiteral("the row was refused.")
                                                           : messages.errors.join(' '));
            }
            ++copied;
            ++copiedSoFar;
            // Every 1024 rows a non-member table is closed and reopened. With the where clause "0"
            // set above, it opens again holding no rows.
            if (t != &dm->TableMembers && copied % 1024 == 0) {
                t->close();
                if (!t->open())
                    return refuseRow(messages.errors.value(0, QStringLiteral("the table could "
                                                                             "not be read.")));
            }
            // Progress is reported every 500 rows of a table, with the running total.
            if (req.progress && copied % 500 == 0)
                req.progress->rowsCopied(copiedSoFar, result.total);
            // Setting refused makes the cancellation message the error, whatever readRows returns.
            if (cancelRequested()) {
                error = QString::fromLatin1(UpgradeCancelledMessage);
                refused = true;
                return false;
            }
            return true;
        },
        &error);
    // readRows returns true when the callback stops it, as the Access reader does, so refused is
    // what tells a refused row from the end of the table.
    if (!ok || refused)
        return fail(error);
    result.copied.append({p.table, copied});
    // Members stays open for the tables copied after it.
    if (t != &dm->TableMembers)
        t->close();
    return true;
}

// Order matters. The old file is fully checked before the target folder is touched, and the new
// database is built under a temporary name and committed and closed. Only then are the settings
// changed and the new file renamed into place, so a failure before the rename leaves the target as
// it was.
bool CarryOver::run() {
    const QString oldPath = QFileInfo(req.oldPath).absoluteFilePath();
    const QString newPath = QFileInfo(req.newPath).absoluteFilePath();
    // Paths are compared as absolute paths, so two spellings of one file count as in place.
    const bool inPlace = oldPath == newPath;
    QString error;
    access = isAccessFile(oldPath);
    if (inPlace && access)
        return fail(QStringLiteral("An Access file is carried into a new file; it is never "
                                   "replaced. Name a new file for the chapter database."));
    // An existing target is never overwritten unless it is the old file itself.
    if (!inPlace && QFileInfo::exists(newPath))
        return fail(QStringLiteral("%1 already exists; it is left as it is.").arg(newPath));
    old = openOldDatabase(oldPath, &error);
    if (!old)
        return fail(error);
    if (!readVersion() || !checkColumns())
        return false;
    if (!QFileInfo(QFileInfo(newPath).absolutePath()).isDir())
        return fail(QStringLiteral("The folder of %1 does not exist.").arg(newPath));

    removeLeftovers(newPath);
    // The temporary file sits in the target's folder, so the final rename stays on one file
    // system.
    tmp = temporaryBeside(newPath, ".upgrading-");
    if (!createChapterDatabase(tmp, &error))
        return fail(error);
    dm = std::make_unique<TDataModuleQF>(&messages);
    installRecordRules(*dm);
    dm->setDatabasePath(tmp);
    dm->state.options = req.options;
    dm->state.fixedToday = req.today;
    if (!dm->openDatabase(&error))
        return fail(error);
    dm->state.UpgradeRunning = true;
    // All or nothing: a refused row in any table rolls back every table copied before it.
    if (!dm->beginTransaction(UnitKind::AllOrNothing))
        return fail(
            messages.errors.value(0, QStringLiteral("The new database cannot be written.")));
    // Members is opened once here and stays open through all tables, for moveToMember.
    if (!dm->TableMembers.open())
        return fail(messages.errors.value(0));
    for (int i = 0; i < copyPlan().size(); ++i)
        if (!copyTable(i, copyPlan()[i])) {
            dm->rollback();
            return false;
        }
    dm->state.AllowExpertiseLevelInsert = false;
    dm->state.AllowInterestLevelInsert = false;
    dm->state.UpgradeRunning = false;
    if (!dm->commit())
        return fail(
            messages.errors.value(0, QStringLiteral("The new database cannot be written.")));
    if (access) {
        // Where it came from, so that it is never taken for another file's
        // carry-over. The engine takes no bound value here; the number is
        // our own.
        QSqlQuery mark(dm->database());
        // The mark is an integer this file computes, not user input; carriedOverFrom reads it
        // back.
        if (!mark.exec(QStringLiteral("PRAGMA user_version = %1").arg(carryOverMark(oldPath))))
            return fail(QStringLiteral("The new database cannot be written: %1")
                            .arg(engineMessage(mark.lastError())));
    }
    // Both databases are closed before any file is copied or renamed.
    dm->closeDatabase();
    dm.reset();
    old.reset();
    if (req.progress)
        req.progress->tableStarted(copyPlan().size(), QString(), copiedSoFar, result.total);

    // The settings first, so that a failure after them can put their bytes
    // back; the new file is put in place last.
    const bool settings = !req.settingsPath.isEmpty() && !result.settings.isEmpty();
    // Whether the settings file existed and its bytes before the change, so failPlacing can
    // restore it exactly.
    const bool hadSettings = QFileInfo::exists(req.settingsPath);
    QByteArray settingsBefore;
    if (settings) {
        QFile f(req.settingsPath);
        if (hadSettings && !f.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("The settings file %1 cannot be read.").arg(req.settingsPath));
        settingsBefore = hadSettings ? f.readAll() : QByteArray();
        IniFile ini;
        if (!ini.load(req.settingsPath, &error))
            return fail(error);
        for (const SettingChange& c : result.settings)
            ini.setValue(c.section, c.key, c.value);
        if (!ini.save(&error))
            return fail(error);
    }
    // Undoes the settings change: a settings file that did not exist before is removed, otherwise
    // its earlier bytes are written back. tmp is still set, so the destructor removes the new
    // database.
    auto failPlacing = [&](const QString& why) {
        if (settings) {
            if (!hadSettings) {
                QFile::remove(req.settingsPath);
            } else {
                QFile f(req.settingsPath);
                if (f.open(QIODevice::WriteOnly))
                    f.write(settingsBefore);
            }
        }
        return fail(why);
    };

    if (inPlace) {
        // The old file stays beside the new one as the safety copy, made in
        // full before the new file takes its place.
        const QString safety = QFileInfo(oldPath).absolutePath() + '/' + SafetyCopyName;
        removeLeftovers(safety);
        // The copy of an earlier carry-over in the same folder may hold the
        // only rows of another chapter that were not carried over: it is
        // kept under a name of its own, never replaced.
        if (QFileInfo(safety).isFile()) {
            // The kept copy is named after its modification time as yyyyMMdd-HHmmss; when that
            // name is taken, -2, -3 and so on are appended until a name is free.
            const QString stamp =
                QFileInfo(safety).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QString aside = safety + u'.' + stamp;
            for (int n = 2; QFileInfo::exists(aside); ++n)
                aside = safety + u'.' + stamp + u'-' + QString::number(n);
            if (!QFile::rename(safety, aside))
                return failPlacing(
                    QStringLiteral("The earlier safety copy %1 cannot be kept aside.").arg(safety));
            result.earlierCopy = aside;
        }
        // The copy is written under a .part name and then renamed, so the safety copy is never
        // left half written.
        const QString part = temporaryBeside(safety, ".part-");
        if (!QFile::copy(oldPath, part) || !replaceFile(part, safety)) {
            QFile::remove(part);
            return failPlacing(QStringLiteral("The safety copy %1 cannot be written.").arg(safety));
        }
        result.safetyCopy = safety;
        // The new database replaces the old file only after the safety copy is complete.
        if (!replaceFile(tmp, newPath))
            return failPlacing(QStringLiteral("%1 cannot be replaced.").arg(newPath));
    } else if (!QFile::rename(tmp, newPath)) {
        return failPlacing(QStringLiteral("%1 cannot be written.").arg(newPath));
    }
    // The file is now in place; clearing tmp keeps the destructor from deleting it.
    tmp.clear();
    return true;
}

} // namespace

double newestVersionFor(bool accessFile) {
    return accessFile ? versionNumber(SchemaVersion) : 2.2;
}

// A 32-bit FNV-1a hash of the lower-cased file name in UTF-8, without its folder. The mask and the
// set low bit keep it positive and never 0, SQLite's default user_version. Files of one name in
// different folders get the same mark.
int carryOverMark(const QString& accessPath) {
    quint32 h = 2166136261u;
    for (const char c : QFileInfo(accessPath).fileName().toLower().toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return int((h & 0x7fffffffu) | 1u);
}

// Reads the mark read-only under a fixed connection name. The inner scope destroys the handle and
// query before removeDatabase, and a file that cannot be opened or queried counts as not carried
// over.
bool carriedOverFrom(const QString& dbPath, const QString& accessPath) {
    const QString conn = QStringLiteral("qf_carried_over_from");
    bool same = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(dbPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            same = q.exec(QStringLiteral("PRAGMA user_version")) && q.next() &&
                   q.value(0).toInt() == carryOverMark(accessPath);
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return same;
}

// chapter.mdb (any case) gives chapter.db and a.b.mdb gives a.b.db, in the same folder; any other
// name keeps its suffix, so chapter.old gives chapter.old.db.
QString defaultTargetFor(const QString& accessPath) {
    const QFileInfo fi(accessPath);
    const QString base = fi.suffix().compare("mdb", Qt::CaseInsensitive) == 0
                             ? fi.completeBaseName()
                             : fi.fileName();
    return fi.absolutePath() + '/' + base + ".db";
}

UpgradeResult upgradeDatabase(const UpgradeRequest& request) {
    UpgradeResult result;
    {
        CarryOver c(request, result);
        result.ok = c.run();
    }
    return result;
}

QStringList carryOverNotes(const UpgradeResult& r, const QString& oldPath) {
    QStringList notes;
    if (!r.earlierCopy.isEmpty())
        notes << QStringLiteral("The safety copy of an earlier carry-over was kept as %1.")
                     .arg(r.earlierCopy);
    // Non-member rows are said to be in the safety copy when the old file was replaced, and
    // otherwise in the old file itself.
    if (r.nonMembersLeft > 0)
        notes << QStringLiteral("%1 rows of non-member hours were not carried over; %2 still "
                                "holds them.")
                     .arg(r.nonMembersLeft)
                     .arg(r.safetyCopy.isEmpty() ? oldPath : r.safetyCopy);
    return notes;
}

} // namespace qf::upgrade
