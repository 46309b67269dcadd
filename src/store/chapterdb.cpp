#include "store/chapterdb.h"

#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace qf {

namespace {

QString engineText(const QSqlError& e) {
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Whether the engine gave up waiting for another program's lock.
bool isBusy(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6") ||
           e.databaseText().contains(QLatin1String("database is locked"));
}

QString checkStructure(const QSqlDatabase& db, const QString& path, QString* version) {
    QSqlQuery q(db);
    // A file another program holds is in use, not unreadable; the one wait
    // for it has been waited.
    if (!q.exec("SELECT count(*) FROM sqlite_master"))
        return isBusy(q.lastError()) ? QString::fromLatin1(BusyMessage)
                                     : QStringLiteral("%1 is not a chapter database (%2).")
                                           .arg(path, engineText(q.lastError()));
    if (!q.exec("SELECT name FROM sqlite_master WHERE type = 'table'"))
        return QStringLiteral("%1 cannot be read (%2).").arg(path, engineText(q.lastError()));
    QStringList present;
    while (q.next())
        present << q.value(0).toString();
    if (q.lastError().isValid())
        return QStringLiteral("%1 cannot be read (%2).").arg(path, engineText(q.lastError()));
    // A database of an older structure (1.6 up to 2.2) opens as it is, so
    // that the version gate can carry it over; the carry-over checks the
    // columns it reads.
    if (present.contains("LocalInformation", Qt::CaseInsensitive)) {
        QSqlQuery v(db);
        if (v.exec("SELECT Version FROM LocalInformation") && v.next()) {
            const QString found = v.value(0).toString().trimmed();
            const double n = versionNumber(found);
            if (n >= 1.6 && n < 2.2) {
                if (version)
                    *version = found;
                return {};
            }
        }
    }
    QStringList missing;
    for (const auto& t : schemaTables()) {
        if (!present.contains(t.name, Qt::CaseInsensitive)) {
            missing << t.name;
            continue;
        }
        const QSqlRecord rec = db.record(t.name);
        for (const auto& f : t.fields)
            if (rec.indexOf(f.name) < 0 && !(t.name == "Members" && f.name == "MemberPaid"))
                missing << t.name + "." + f.name;
    }
    if (!missing.isEmpty()) {
        if (missing.size() > 4)
            missing = missing.mid(0, 4) << "...";
        return QStringLiteral("%1 is not a chapter database: it lacks %2.")
            .arg(path, missing.join(", "));
    }
    if (!q.exec("SELECT Version FROM LocalInformation"))
        return QStringLiteral("%1 cannot be read (%2).").arg(path, engineText(q.lastError()));
    const QString v = q.next() ? q.value(0).toString().trimmed() : QString();
    if (version)
        *version = v;
    if (v.isEmpty())
        return QStringLiteral("%1 has no database version.").arg(path);
    return {};
}

} // namespace

int busyTimeoutMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QUILLFERN_BUSY_TIMEOUT_MS", &ok);
    return ok && ms >= 0 ? ms : 5000;
}

QString engineMessage(const QSqlError& e) {
    // SQLITE_BUSY and SQLITE_LOCKED: another connection holds the lock.
    if (isBusy(e))
        return QString::fromLatin1(BusyMessage);
    return engineText(e);
}

double versionNumber(const QString& version) {
    bool ok = false;
    const double v = version.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

QString notWritableReason(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isWritable())
        return QStringLiteral("%1 is read-only.").arg(path);
    const QFileInfo dir(fi.absolutePath());
    if (!dir.isWritable())
        return QStringLiteral("The folder %1 is read-only.").arg(dir.absoluteFilePath());
    return {};
}

void closeConnection(const QString& connection) {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(connection))
        QSqlDatabase::removeDatabase(connection);
}

bool openChapterDatabase(const QString& connection, const QString& path, OpenMode mode,
                         QString* error, QString* version) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        closeConnection(connection);
        return false;
    };
    const QFileInfo fi(path);
    if (path.isEmpty())
        return fail(QStringLiteral("No database file is set."));
    if (!fi.exists())
        return fail(QStringLiteral("Database file %1 does not exist.").arg(path));
    if (fi.isDir())
        return fail(QStringLiteral("%1 is a folder, not a database file.").arg(path));
    if (!fi.isReadable())
        return fail(QStringLiteral("%1 cannot be read: permission denied.").arg(path));
    OpenMode m = mode;
    if (m == OpenMode::ReadWrite && !notWritableReason(path).isEmpty())
        m = OpenMode::ReadOnly;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        const QString busy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs());
        db.setConnectOptions(m == OpenMode::ReadOnly ? "QSQLITE_OPEN_READONLY;" + busy : busy);
        if (!db.open()) {
            why = QStringLiteral("%1 cannot be opened (%2).").arg(path, engineText(db.lastError()));
        } else {
            QSqlQuery q(db);
            q.exec("PRAGMA foreign_keys = ON");
            // A page cache of 32 MB holds a whole chapter's working set, so a
            // pass that writes every member does not spill pages to the file
            // before it commits.
            q.exec("PRAGMA cache_size = -32768");
            QString found;
            why = checkStructure(db, path, &found);
            if (version)
                *version = found;
            // Only a file of the current version is ours to add indexes to.
            if (why.isEmpty() && m == OpenMode::ReadWrite && found == QLatin1String(SchemaVersion))
                ensureNameIndexes(db);
        }
    }
    if (!why.isEmpty())
        return fail(why);
    return true;
}

// What a chapter file carries in its header (SQLite's application id, the
// letters "QFRN"), so that a desktop tells a chapter file from other
// databases (data/org.quillfern.Records.xml).
constexpr quint32 ChapterApplicationId = 0x5146524e;

bool createChapterDatabase(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name given."));
    const QFileInfo fi(path);
    if (fi.exists())
        return fail(QStringLiteral("%1 already exists; it is left as it is.").arg(path));
    if (!QDir().mkpath(fi.absolutePath()))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(fi.absolutePath()));
    // Build the database in a temporary file beside the target, then move it
    // into place, so a failure never leaves a half-made database.
    const QString tmp =
        fi.absoluteFilePath() + ".part-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString conn = "qf_create_" + QUuid::createUuid().toString(QUuid::Id128);
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn);
        db.setDatabaseName(tmp);
        if (!db.open()) {
            why =
                QStringLiteral("%1 cannot be created (%2).").arg(path, engineText(db.lastError()));
        } else {
            QSqlQuery q(db);
            q.exec("PRAGMA foreign_keys = ON");
            why = createSchema(db);
            // A pragma takes no bound value; the id is the program's own constant.
            if (why.isEmpty() &&
                !q.exec(QStringLiteral("PRAGMA application_id = %1").arg(ChapterApplicationId)))
                why = QStringLiteral("%1 cannot be created (%2).")
                          .arg(path, engineText(q.lastError()));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    if (why.isEmpty() && !QFile::rename(tmp, fi.absoluteFilePath()))
        why = QStringLiteral("%1 cannot be written.").arg(path);
    if (!why.isEmpty()) {
        QFile::remove(tmp);
        QFile::remove(tmp + "-journal");
        return fail(why);
    }
    return true;
}

} // namespace qf
