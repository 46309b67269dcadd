#include "store/dbpack.h"

#include "store/chapterdb.h"
#include "store/engine.h"
#include "store/jobcontrol.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <sqlite3.h>

namespace qf {

namespace {

using Work = std::function<bool(QSqlDatabase&)>;

bool isSqliteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The file and its folder can be written. A file without any write
// permission bit counts as read-only even for an administrator, who could
// write it anyway: the user marked it so.
bool isWritableFile(const QFileInfo& fi) {
    const auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return fi.isWritable() && (fi.permissions() & anyWrite) &&
           QFileInfo(fi.absolutePath()).isWritable();
}

// Runs work on a private connection to path that is removed afterwards. A
// read-only connection never creates or changes the file.
bool withConnection(const QString& path, bool readOnly, const Work& work) {
    const QString name = QStringLiteral("qf_pack_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly
                                 ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            ok = work(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool run(QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& b : binds)
        q.addBindValue(b);
    return q.exec();
}

bool integrityOk(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("PRAGMA integrity_check")) || !q.exec() || !q.next())
        return false;
    return q.value(0).toString() == QLatin1String("ok") && !q.next();
}

// A journal left beside the file would be played back into whatever file
// carries the name next: the original must not be swapped under it.
bool hasJournal(const QString& path) {
    return QFile::exists(path + QStringLiteral("-journal")) ||
           QFile::exists(path + QStringLiteral("-wal"));
}

// Writes the pages of the sound copy over the file, in one transaction of
// the file's own: a program that has the file open as well waits for it
// and then reads the new contents, and never writes on into a file that
// was swapped away under it.
bool copyBack(const QString& copy, const QString& file) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(copy).constData(), &from, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_open_v2(QFile::encodeName(file).constData(), &to, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(to, 5000);
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup)
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    sqlite3_close(from);
    sqlite3_close(to);
    return ok;
}

// Compacts the file in place; a read-write connection would create a
// missing file, so it is checked again right before.
bool compactInPlace(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    return withConnection(path, false,
                          [](QSqlDatabase& db) { return run(db, QStringLiteral("VACUUM")); });
}

} // namespace

// A chapter on a server: the server keeps its own files sound, so the
// repair is the check that the chapter's tables are all there and readable,
// and the compaction is VACUUM ANALYZE (space of deleted rows given back,
// the planner's figures renewed). Nothing is changed before the check.
PackOutcome packServerDatabase(const QString& location, const JobControl& control) {
    const QString name = QStringLiteral("qf_pack_") + QUuid::createUuid().toString(QUuid::Id128);
    PackOutcome out{false, false};
    {
        QString why;
        control.advance(0, 2);
        if (openChapterDatabase(name, location, OpenMode::ReadWrite, &why)) {
            out.repaired = true;
            control.advance(1, 2);
            out.cancelled = control.cancelled();
            if (!out.cancelled) {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                QSqlQuery q(db);
                // VACUUM passes over a table it may not vacuum with a warning
                // only: a role that may not vacuum every table of the chapter
                // (neither its owner nor the database's) compacts nothing.
                const bool allowed =
                    q.exec(QStringLiteral(
                        "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                        "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' "
                        "AND NOT pg_has_role(current_user, c.relowner, 'USAGE') AND NOT "
                        "pg_has_role(current_user, (SELECT datdba FROM pg_database WHERE "
                        "datname = current_database()), 'USAGE') AND NOT (SELECT rolsuper FROM "
                        "pg_roles WHERE rolname = current_user)")) &&
                    q.next() && q.value(0).toLongLong() == 0;
                q.finish();
                if (allowed) {
                    out.compacted = q.exec(QStringLiteral("VACUUM ANALYZE"));
                    control.advance(2, 2);
                }
            }
        }
    }
    closeConnection(name);
    return out;
}

PackOutcome packDatabaseFile(const QString& path, const JobControl& control) {
    if (isServerLocation(path))
        return packServerDatabase(path, control);
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile() || !isSqliteFile(path))
        return {false, false};
    // The file itself, not a link to it, is the one replaced.
    const QString file = fi.canonicalFilePath();
    const bool writable = isWritableFile(QFileInfo(file));
    constexpr int Steps = 4;
    PackOutcome out{false, false};
    auto stepDone = [&](int step) {
        control.advance(step, Steps);
        out.cancelled = control.cancelled();
        return !out.cancelled;
    };
    control.advance(0, Steps);
    bool sound = false;
    withConnection(file, true, [&](QSqlDatabase& db) {
        sound = integrityOk(db);
        return true;
    });
    // Nothing may be written to a read-only file; a sound one needs no
    // repair.
    if (!writable) {
        out.repaired = sound;
        return out;
    }
    if (!stepDone(1))
        return out;

    // The work is done on a copy beside the file, compacted as it is made;
    // the copy takes the file's place only at the end, when it passes the
    // check. Until then the file is only read, so a cancel (or a failure)
    // leaves it as it was.
    QTemporaryFile tmp(file + QStringLiteral(".repair-XXXXXX"));
    if (!tmp.open())
        return out;
    const QString copy = tmp.fileName();
    tmp.close(); // stays empty, which the copy statement accepts
    auto dropCopy = [&] { QFile::remove(copy + QStringLiteral("-journal")); };
    bool copied = withConnection(file, true, [&](QSqlDatabase& db) {
        return run(db, QStringLiteral("VACUUM INTO ?"), {copy});
    });
    if (!stepDone(2)) {
        dropCopy();
        return out;
    }
    // The copy takes index contents over as they are, so its indexes are
    // rebuilt from the tables before it is checked.
    copied = copied && withConnection(copy, false, [](QSqlDatabase& db) {
                 return run(db, QStringLiteral("REINDEX")) && integrityOk(db);
             });
    if (!stepDone(3)) {
        dropCopy();
        return out;
    }
    if (copied && !hasJournal(file)) {
        bool placed = copyBack(copy, file);
        if (!placed && !sound) {
            // A damaged file that cannot take the pages is replaced whole.
            QFile::setPermissions(copy, QFile::permissions(file));
            std::error_code ec;
            std::filesystem::rename(std::filesystem::path(QFile::encodeName(copy).toStdString()),
                                    std::filesystem::path(QFile::encodeName(file).toStdString()),
                                    ec);
            placed = !ec;
            if (placed)
                tmp.setAutoRemove(false);
        }
        if (placed) {
            dropCopy();
            control.advance(Steps, Steps);
            return {true, true};
        }
    }
    dropCopy();
    // No sound copy could be made: the file is compacted where it is, as far
    // as that goes.
    out.repaired = sound;
    out.compacted = compactInPlace(file);
    control.advance(Steps, Steps);
    return out;
}

PackOutcome packDatabaseFile(const QString& path) {
    return packDatabaseFile(path, JobControl{});
}

QString packMessage(const PackOutcome& outcome) {
    if (outcome.cancelled)
        return QString::fromLatin1(PackCancelledMessage);
    if (outcome.repaired && outcome.compacted)
        return QStringLiteral("Compression and repair successful.");
    if (outcome.compacted)
        return QStringLiteral("Repair not successful.");
    if (outcome.repaired)
        return QStringLiteral("Compression not successful.");
    return QStringLiteral("Compression and repair not successful.");
}

} // namespace qf
