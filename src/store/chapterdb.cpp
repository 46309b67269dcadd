#include "store/chapterdb.h"

#include "store/engine.h"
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

// Whether the engine gave up waiting for another program's lock.
bool isBusy(const QSqlError& e) {
    return sqliteEngine().isBusy(e) || postgresEngine().isBusy(e);
}

QString checkStructure(const QSqlDatabase& db, const QString& path, QString* version) {
    QSqlQuery q(db);
    const Engine& engine = engineOf(db);
    // A file another program holds is in use, not unreadable; the one wait
    // for it has been waited.
    if (engine.kind() == EngineKind::Sqlite && !q.exec("SELECT count(*) FROM sqlite_master"))
        return isBusy(q.lastError()) ? QString::fromLatin1(BusyMessage)
                                     : QStringLiteral("%1 is not a chapter database (%2).")
                                           .arg(path, engineText(q.lastError()));
    QStringList present;
    QString readError;
    if (!engine.tableNames(db, &present, &readError))
        return QStringLiteral("%1 cannot be read (%2).").arg(path, readError);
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
        // A server's catalogue is read by the name as it stores it.
        const QSqlRecord rec =
            db.record(engine.kind() == EngineKind::Sqlite ? t.name : engine.name(t.name));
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

// The connection to a chapter database on a PostgreSQL server; nothing is
// created there. A server that cannot be reached or a database that does
// not exist is said so in the server's words.
QString openServer(const QString& connection, const QString& location, OpenMode mode) {
    ServerAddress a;
    QString why;
    if (!parseServerLocation(location, &a, &why))
        return why;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    if (!db.isValid())
        return QStringLiteral("The PostgreSQL driver of Qt is not installed (libqt6sql6-psql).");
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setUserName(a.user);
    db.setDatabaseName(a.database);
    // TLS when the server offers it; the password comes from ~/.pgpass or
    // PGPASSWORD, read by libpq itself.
    db.setConnectOptions(QStringLiteral("sslmode=prefer;connect_timeout=10"));
    if (!db.open())
        return QStringLiteral("%1 cannot be opened (%2).")
            .arg(serverLocationText(a), engineText(db.lastError()).trimmed());
    QSqlQuery q(db);
    for (const QString& sql : postgresEngine().connectionSetup(mode == OpenMode::ReadOnly))
        if (!q.exec(sql))
            return QStringLiteral("%1 cannot be opened (%2).")
                .arg(serverLocationText(a), engineText(q.lastError()));
    return {};
}

} // namespace

bool openServerConnection(const QString& connection, const QString& location, OpenMode mode,
                          QString* error) {
    const QString why = openServer(connection, location, mode);
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    closeConnection(connection);
    return false;
}

namespace {

// A chapter made on a server: the database must be there and hold no
// chapter yet. Every table is made in one transaction.
bool createServerChapter(const QString& location, QString* error) {
    const QString conn = "qf_create_" + QUuid::createUuid().toString(QUuid::Id128);
    QString why;
    if (openServerConnection(conn, location, OpenMode::ReadWrite, &why)) {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        QStringList present;
        if (!postgresEngine().tableNames(db, &present, &why)) {
            why = QStringLiteral("%1 cannot be read (%2).").arg(location, why);
        } else {
            QStringList ours;
            for (const auto& t : schemaTables())
                if (present.contains(t.name, Qt::CaseInsensitive))
                    ours << t.name;
            if (!ours.isEmpty())
                why = QStringLiteral("%1 already holds a chapter (%2); it is left as it is.")
                          .arg(location, ours.first());
            else
                why = createSchema(db);
        }
    }
    closeConnection(conn);
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}

} // namespace

QString engineText(const QSqlError& e) {
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (e.driverText().startsWith(QLatin1String("QPSQL")) || text.startsWith("ERROR:") ||
        text.startsWith("FATAL:")) {
        // libpq: "ERROR:  message\nDETAIL: ...\nCONTEXT: ...\n(SQLSTATE)".
        QStringList kept;
        for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            line = line.trimmed();
            if (line.startsWith(QLatin1String("CONTEXT:")) ||
                line.startsWith(QLatin1String("LINE ")) || line.startsWith(QLatin1Char('^')) ||
                (line.startsWith(QLatin1Char('(')) && line.endsWith(QLatin1Char(')'))))
                continue;
            for (const char* label : {"ERROR:", "FATAL:", "DETAIL:"})
                if (line.startsWith(QLatin1String(label)))
                    line = line.mid(qstrlen(label)).trimmed();
            kept << line;
        }
        if (!kept.isEmpty())
            return kept.join(QLatin1Char(' '));
    }
    return text;
}

int busyTimeoutMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QUILLFERN_BUSY_TIMEOUT_MS", &ok);
    return ok && ms >= 0 ? ms : 5000;
}

QString engineMessage(const QSqlError& e) {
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
    if (isServerLocation(path))
        return {};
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
    if (isServerLocation(path)) {
        QString why;
        if (!openServerConnection(connection, path, mode, &why))
            return fail(why);
        {
            // The handle goes before fail() removes the connection.
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            QString found;
            why = checkStructure(db, path, &found);
            if (version)
                *version = found;
            if (why.isEmpty() && mode == OpenMode::ReadWrite &&
                found == QLatin1String(SchemaVersion))
                ensureNameIndexes(db);
        }
        if (!why.isEmpty())
            return fail(why);
        return true;
    }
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
            for (const QString& sql : sqliteEngine().connectionSetup(m == OpenMode::ReadOnly))
                q.exec(sql);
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
    if (isServerLocation(path))
        return createServerChapter(path, error);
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
