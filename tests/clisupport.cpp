/*
 * Opens chapter databases directly through uniquely named Qt SQL connections, bypassing the
 * program, so tests can run statements on a chapter and fingerprint its contents on either engine.
 * withConnection opens the location, calls the given lambda once with either the open database or
 * an error text, then calls closeConnection on it either way. CliChapters keeps each server
 * database it makes in m_servers until drop or destruction. On the file engine it works in the
 * temporary folder and calls the program's own init. chapterState hashes a file's bytes, or on a
 * server every table's rows.
 */
#include "clisupport.h"

#include "store/chapterdb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace qf::test {

namespace {

// Opens a connection past the program's checks; false with *error.
bool openDirect(const QString& connection, const QString& location, QString* error) {
    if (onServer(location))
        return openServerConnection(connection, location, OpenMode::ReadWrite, error);
    QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", connection);
    d.setDatabaseName(location);
    // The existence check comes first because SQLite would otherwise create an empty file for a
    // mistyped path.
    if (!QFile::exists(location) || !d.open()) {
        *error = location + ": " + d.lastError().text();
        return false;
    }
    return true;
}

// The result is default-constructed and then assigned, so work must return a default-constructible
// type. Callers test the error text first, because on failure work gets an invalid QSqlDatabase.
template <typename F> auto withConnection(const QString& location, F work) {
    // The UUID suffix keeps repeated or nested calls from reusing or replacing one another's
    // connection.
    const QString conn = "qf_test_direct_" + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    decltype(work(QSqlDatabase(), QString())) result;
    if (openDirect(conn, location, &error))
        result = work(QSqlDatabase::database(conn, false), QString());
    else
        result = work(QSqlDatabase(), error);
    closeConnection(conn);
    return result;
}

// rowsOf(), but a statement without values runs unprepared: the server
// prepares no CREATE or ALTER.
QStringList rowsAt(const QSqlDatabase& db, const QString& statement, const QVariantList& binds) {
    if (!binds.isEmpty())
        return rowsOf(db, statement, binds);
    // Each row comes out as its columns joined by '|', with NULL written as "<null>". An error
    // that appears while stepping is appended after the rows already read.
    QSqlQuery q(db);
    if (!q.exec(statement))
        return {"ERROR: " + q.lastError().text()};
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << cols.join('|');
    }
    if (q.lastError().isValid())
        out << "ERROR: " + q.lastError().text();
    return out;
}

} // namespace

bool onServer(const QString& location) {
    return isServerLocation(location);
}

QString CliChapters::fresh(const QString& fileName) {
    // On the server engine fileName is ignored; each call adds a new ServerDatabase and returns
    // its location.
    if (engineUnderTest() == EngineKind::Postgres) {
        m_servers.push_back(std::make_unique<ServerDatabase>(true));
        return m_servers.back()->location;
    }
    const QString p = m_dir.filePath(fileName);
    // The old file is removed so init starts from nothing. A failed init only warns, and the path
    // is still returned.
    QFile::remove(p);
    const auto r = runProgram({"init", p});
    if (r.exitCode != 0)
        qWarning("init %s: %s", qPrintable(p), qPrintable(r.err));
    return p;
}

QString CliChapters::copyOf(const QString& file) {
    // On the file engine the caller gets the same file back, so changes made through it change the
    // original.
    if (engineUnderTest() != EngineKind::Postgres)
        return file;
    m_servers.push_back(std::make_unique<ServerDatabase>(false));
    const QString to = m_servers.back()->location;
    const auto r = runProgram({"copy", file, to});
    if (r.exitCode != 0)
        qWarning("copy %s: %s", qPrintable(file), qPrintable(r.err));
    return to;
}

QStringList sqlAt(const QString& location, const QString& statement, const QVariantList& binds) {
    return withConnection(location, [&](const QSqlDatabase& db, const QString& error) {
        return error.isEmpty() ? rowsAt(db, statement, binds) : QStringList{"ERROR: " + error};
    });
}

QByteArray chapterState(const QString& location) {
    if (!onServer(location))
        return digest(location);
    return withConnection(location, [&](const QSqlDatabase& db, const QString& error) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!error.isEmpty())
            return ("ERROR: " + error).toUtf8();
        QStringList tables;
        QString why;
        if (!engineOf(db).tableNames(db, &tables, &why))
            return ("ERROR: " + why).toUtf8();
        // Sorting the table names fixes the hashing order, and the rows are read in rowid order,
        // so the same contents give the same digest.
        tables.sort();
        for (const QString& t : tables) {
            hash.addData(t.toUtf8());
            // The names come from the server's own catalogue.
            for (const QString& row :
                 rowsOf(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t)))
                hash.addData((row + '\n').toUtf8());
        }
        return hash.result();
    });
}

} // namespace qf::test
