/*
 * Gives the tests their chapters, either in a local file or on a PostgreSQL server named by
 * QF_TEST_PG, chosen per data row when a test declares engine rows. Server chapters are copies of
 * a template database, which is created and given the chapter structure once per program and
 * dropped when the application object goes. Each ServerDatabase creates its own uniquely named
 * database and drops it in its destructor. Chapter builds either kind of store and opens a data
 * module over it with a fixed today. Other helpers run the program under test, call poppler tools,
 * add and remove update-refusing triggers, and turn query results into text rows.
 */
#include "testsupport.h"

#include "rules/recordrules.h"
#include "store/chapterdb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>
#include <QtTest>

namespace qf::test {

namespace {

// Set by engineRows. Until it is set, engineUnderTest never calls QFETCH_GLOBAL, so tests without
// engine rows run on files only.
bool engineRowsDeclared = false;

// The administration address of the test server.
QString adminLocation() {
    // Fatal when the variable is missing, because every server test needs it.
    const QString admin = qEnvironmentVariable("QF_TEST_PG");
    if (admin.isEmpty())
        qFatal("QF_TEST_PG is not set: run the tests through tools/pgtest.sh (./test.sh does) "
               "so that they have a PostgreSQL server");
    return admin;
}

// Runs one statement on the server's administration database.
void adminExec(const QString& sql) {
    // A fresh connection name per call, closed again even when the statement fails, before the
    // failure is reported.
    const QString conn =
        QStringLiteral("qf_test_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    bool ok = false;
    if (openServerConnection(conn, adminLocation(), OpenMode::ReadWrite, &error)) {
        QSqlQuery q(QSqlDatabase::database(conn, false));
        ok = q.exec(sql);
        if (!ok)
            error = q.lastError().text();
    }
    closeConnection(conn);
    if (!ok)
        qFatal("test server: %s: %s", qPrintable(sql), qPrintable(error));
}

// Id128 is 32 hex digits with no dashes; the first 16 are added to the stem, which lets the name
// go unquoted into CREATE DATABASE.
QString uniqueDatabaseName(const char* stem) {
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// An empty chapter made once per test program, copied for each test
// (CREATE DATABASE ... TEMPLATE) and dropped as the application object
// goes, while the SQL drivers are still there.
QString templateName;

// Run as a post routine. FORCE drops the database even while connections remain.
void dropChapterTemplate() {
    if (!templateName.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templateName));
    templateName.clear();
}

// Made on the first call only, so the post routine is registered once.
const QString& chapterTemplate() {
    if (templateName.isEmpty()) {
        const QString made = uniqueDatabaseName("qftemplate_");
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(made));
        templateName = made;
        qAddPostRoutine(dropChapterTemplate);
        QString error;
        if (!createChapterDatabase(serverLocation(made), &error))
            qFatal("cannot create the test chapter on the server: %s", qPrintable(error));
    }
    return templateName;
}

} // namespace

// Declares the global engine column with two rows, so each test function runs once on a file and
// once on the server.
void engineRows() {
    engineRowsDeclared = true;
    QTest::addColumn<QString>("engine");
    QTest::newRow("file") << QStringLiteral("file");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

EngineKind engineUnderTest() {
    if (!engineRowsDeclared)
        return EngineKind::Sqlite;
    QFETCH_GLOBAL(QString, engine);
    return engine == QLatin1String("postgresql") ? EngineKind::Postgres : EngineKind::Sqlite;
}

// Takes the admin location and swaps in the given database name.
QString serverLocation(const QString& database) {
    ServerAddress a;
    QString error;
    if (!parseServerLocation(adminLocation(), &a, &error))
        qFatal("QF_TEST_PG: %s", qPrintable(error));
    a.database = database;
    return serverLocationText(a);
}

// Copying the template gives a ready chapter; without the template the database is empty.
ServerDatabase::ServerDatabase(bool withChapter) : name(uniqueDatabaseName("qftest_")) {
    if (withChapter)
        adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, chapterTemplate()));
    else
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(name));
    location = serverLocation(name);
}

ServerDatabase::~ServerDatabase() {
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

Chapter::Chapter(Rules r) : Chapter(r, engineUnderTest()) {}

// On the server, path is the location text; otherwise it is a file in the test's directory.
Chapter::Chapter(Rules r, EngineKind kind) : rules(r), engine(kind) {
    if (onServer()) {
        server = std::make_unique<ServerDatabase>();
        path = server->location;
    } else {
        path = dir.filePath("chapter.db");
        QString error;
        if (!createChapterDatabase(path, &error))
            qFatal("cannot create test database: %s", qPrintable(error));
    }
    reopen();
}

Chapter::~Chapter() {
    dm.reset(); // the connection closes before the database is dropped
}

// The old module goes first so that its connection closes before the new one opens. Rules are
// installed before the database opens, and today is fixed so results do not depend on the clock.
void Chapter::reopen(Messages* through) {
    dm.reset();
    dm = std::make_unique<TDataModuleQF>(through ? through : &messages);
    if (rules == Rules::Installed)
        installRecordRules(*dm);
    dm->state.fixedToday = QDate(2026, 12, 12);
    dm->setDatabasePath(path);
    QString error;
    if (!dm->openDatabase(&error))
        qFatal("cannot open test database: %s", qPrintable(error));
}

// Adds a trigger named refuse that aborts with message on any update of table, or only on updates
// of column when one is given. On the server the trigger calls a function named refuse_ followed
// by the lower-cased table name.
bool refuseUpdates(Chapter& c, const QString& table, const QString& column,
                   const QString& message) {
    QSqlQuery q(c.dm->database());
    const QString of = column.isEmpty() ? QString() : QStringLiteral(" OF ") + column;
    bool ok;
    if (c.onServer()) {
        const QString function = QStringLiteral("refuse_") + table.toLower();
        ok = q.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
                        .arg(function, message)) &&
             q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE%1 ON %2 FOR EACH ROW "
                                   "EXECUTE FUNCTION %3()")
                        .arg(of, table, function));
    } else {
        ok = q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE%1 ON %2 BEGIN "
                                   "SELECT RAISE(ABORT, '%3'); END")
                        .arg(of, table, message));
    }
    if (!ok)
        qWarning("%s", qPrintable(q.lastError().text()));
    return ok;
}

// Drops the trigger using each engine's own syntax: PostgreSQL needs the table name, SQLite does
// not.
bool allowUpdates(Chapter& c, const QString& table) {
    QSqlQuery q(c.dm->database());
    return q.exec(c.onServer() ? QStringLiteral("DROP TRIGGER refuse ON %1").arg(table)
                               : QStringLiteral("DROP TRIGGER refuse"));
}

// Returns an empty array when the file cannot be read.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Returns empty, with error set, when the tool is missing, does not finish within 60 seconds, or
// exits nonzero.
QString poppler(const QString& tool, const QStringList& args, QString* error) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        *error = tool + " not found (poppler-utils)";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = tool + " failed: " + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A temporary home holds the config and data directories, so a run never touches the user's
// settings; the directory is removed on return. After a crash the exit code is -1.
RunResult runProgram(const QStringList& args, const QString& workDir, const QByteArray& stdinData) {
    RunResult r;
    const QString bin = qEnvironmentVariable("QF_BINARY");
    if (bin.isEmpty()) {
        r.err = "QF_BINARY is not set";
        return r;
    }
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(bin, args);
    if (!stdinData.isEmpty())
        p.write(stdinData);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// On failure a single "ERROR: ..." line is returned, so an assertion that compares rows shows the
// SQL error.
QStringList rowsOf(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const auto& b : binds)
        q.addBindValue(b);
    QStringList out;
    if (!q.exec()) {
        out << "ERROR: " + q.lastError().text();
        return out;
    }
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << cols.join('|');
    }
    return out;
}

} // namespace qf::test
