#include "store/dbpack.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>
#include <QVariant>
#include <filesystem>
#include <functional>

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

// Copies what can be read of a damaged file into a new file beside it and
// moves the copy over the original once the copy is sound. Until then the
// original is only read.
bool rebuild(const QString& path) {
    const QFileInfo fi(path);
    QTemporaryFile tmp(fi.absoluteFilePath() + QStringLiteral(".repair-XXXXXX"));
    if (!tmp.open())
        return false;
    const QString copy = tmp.fileName();
    tmp.close(); // stays empty, which the copy statement accepts
    // The copy takes index contents over as they are, so its indexes are
    // rebuilt from the tables before it is checked.
    bool ok = withConnection(path, true,
                             [&](QSqlDatabase& db) {
                                 return run(db, QStringLiteral("VACUUM INTO ?"), {copy});
                             }) &&
              withConnection(copy, false,
                             [](QSqlDatabase& db) {
                                 return run(db, QStringLiteral("REINDEX")) && integrityOk(db);
                             }) &&
              !hasJournal(path);
    if (ok) {
        QFile::setPermissions(copy, QFile::permissions(path));
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(copy).toStdString()),
                                std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
        ok = !ec;
    }
    if (!ok)
        QFile::remove(copy + QStringLiteral("-journal"));
    return ok;
}

bool repair(const QString& path, bool writable) {
    bool sound = false;
    withConnection(path, true, [&](QSqlDatabase& db) {
        sound = integrityOk(db);
        return true;
    });
    if (sound) {
        // Nothing may be written to a read-only file; a sound one needs no
        // repair.
        if (!writable)
            return true;
        return withConnection(path, false,
                              [](QSqlDatabase& db) { return run(db, QStringLiteral("REINDEX")); });
    }
    return writable && rebuild(path);
}

bool compact(const QString& path, bool writable) {
    // Checked again right before: a read-write connection would create a
    // missing file.
    if (!writable || !QFileInfo(path).isFile())
        return false;
    return withConnection(path, false,
                          [](QSqlDatabase& db) { return run(db, QStringLiteral("VACUUM")); });
}

} // namespace

PackOutcome packDatabaseFile(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile() || !isSqliteFile(path))
        return {false, false};
    const bool writable = isWritableFile(fi);
    PackOutcome out{false, false};
    out.repaired = repair(fi.absoluteFilePath(), writable);
    out.compacted = compact(fi.absoluteFilePath(), writable);
    return out;
}

QString packMessage(const PackOutcome& outcome) {
    if (outcome.repaired && outcome.compacted)
        return QStringLiteral("Compression and repair successful.");
    if (outcome.compacted)
        return QStringLiteral("Repair not successful.");
    if (outcome.repaired)
        return QStringLiteral("Compression not successful.");
    return QStringLiteral("Compression and repair not successful.");
}

} // namespace qf
