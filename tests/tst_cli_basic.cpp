// The command line's contract: init, query, add, import, export, and the
// clear one-line errors for bad input that leave files untouched.

#include "clisupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using qf::test::chapterState;
using qf::test::runProgram;
using qf::test::sqlAt;
using qf::test::writeFile;

class TestCliBasic : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    qf::test::CliChapters chapters{dir};
    // Cases that write call fresh instead, so the shared chapter stays as it was when first made.
    QHash<int, QString> shared; // a chapter per engine, made on first use

    QString fresh(const QString& name) { return chapters.fresh(name); }
    // The chapter the read-only cases share.
    QString db() {
        // The engine is turned into an int so it can serve as the hash key.
        const int engine = int(qf::test::engineUnderTest());
        if (!shared.contains(engine))
            shared.insert(engine, fresh("chapter.db"));
        return shared.value(engine);
    }

private slots:
    void initTestCase_data() { qf::test::engineRows(); }

    void helpListsCommands() {
        const auto r = runProgram({"--help"});
        QCOMPARE(r.exitCode, 0);
        // Passing c as the message names whichever command or option is missing from the help
        // text.
        for (const char* c : {"init", "query", "add", "import", "export", "edit", "delete", "--db",
                              "--settings", "--today"})
            QVERIFY2(r.out.contains(c), c);
    }

    // "quillfern COMMAND --help" prints that command's usage and touches no
    // database: upgrade would otherwise take --help for a file name.
    void commandHelp_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        // Each row pairs a command with a fragment that only its own usage text contains.
        QTest::newRow("report") << "report"
                                << "--format pdf|html|rtf|xlsx";
        QTest::newRow("attendance") << "attendance"
                                    << "--type TYPE";
        QTest::newRow("sync") << "sync"
                              << "OTHER.db [--dry-run]";
        QTest::newRow("upgrade") << "upgrade"
                                 << "OLD [NEW]";
    }
    void commandHelp() {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        // This file is never created. Checking that it is still absent after the run proves that
        // help opened no database.
        const QString missing = dir.filePath("none-" + command + ".db");
        const auto r = runProgram({"--db", missing, command, "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("Usage: quillfern " + command), qPrintable(r.out));
        QVERIFY2(r.out.contains(expected), qPrintable(r.out));
        QVERIFY(!QFileInfo::exists(missing));
    }

    // A command prints its own output and nothing of Qt's, also in a
    // session without a runtime folder (cron, ssh, containers), where the
    // off-screen platform that lays out pages would complain about it.
    void noQtWarnings_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("report list") << QStringList{"report", "--list"};
        QTest::newRow("pdf report") << QStringList{"report", "applicants", "--out", "a.pdf"};
        QTest::newRow("query") << QStringList{"query", "SELECT count(*) FROM Members"};
    }
    // The binary is started directly, not through runProgram, so that the test can control the
    // child's environment.
    void noQtWarnings() {
        QFETCH(QStringList, args);
        const QString bin = qEnvironmentVariable("QF_BINARY");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing XDG_RUNTIME_DIR reproduces a session without a runtime folder. Removing
        // QT_QPA_PLATFORM leaves the choice of platform to the program.
        env.remove("XDG_RUNTIME_DIR");
        env.remove("QT_QPA_PLATFORM");
        // Pointing the config folder into the temporary directory keeps the run from reading the
        // user's own settings.
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        p.setProcessEnvironment(env);
        // Because the working directory is dir, the relative a.pdf is written there.
        p.start(bin, QStringList{"--db", db()} + args);
        // waitForFinished returns false after two minutes, so a hung run fails the case instead of
        // stalling it.
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(err, QString());
    }

    // The wording depends on the engine: a server chapter "already holds a chapter", while a file
    // "already exists". Either way the state must stay as it was.
    void initRefusesExistingChapter() {
        const QByteArray before = chapterState(db());
        const auto r = runProgram({"init", db()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.contains(qf::test::onServer(db()) ? "already holds a chapter" : "already exists"),
            qPrintable(r.err));
        QCOMPARE(chapterState(db()), before);
    }

    void queryPrintsCsv() {
        const auto r = runProgram({"--db", db(), "query",
                                   "SELECT StateCode, State FROM States WHERE StateCode IN "
                                   "('DC','AK') ORDER BY StateCode"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("StateCode,State\nAK,Alaska\nDC,District of Columbia\n"));
    }

    void queryRefusesWrites_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("delete") << "DELETE FROM States";
        QTest::newRow("second statement") << "SELECT 1; DELETE FROM States";
        QTest::newRow("cte delete") << "WITH x AS (SELECT 1) DELETE FROM States";
        QTest::newRow("pragma") << "PRAGMA foreign_keys = OFF";
    }
    void queryRefusesWrites() {
        QFETCH(QString, sql);
        const QByteArray before = chapterState(db());
        const auto r = runProgram({"--db", db(), "query", sql});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(chapterState(db()), before);
        // The States count still being 57 confirms that the refused statement deleted nothing.
        QCOMPARE(runProgram({"--db", db(), "query", "SELECT count(*) AS n FROM States"}).out,
                 QString("n\n57\n"));
    }

    void addAndExport() {
        const QString p = fresh("add.db");
        // Prefix= must store an empty string, while the unnamed Suffix stays NULL. MemberPaid=true
        // is stored as 1.
        auto r = runProgram({"--db", p, "add", "Members", "MemberID=1", "FirstName=Ann",
                             "LastName=O'Brien", "Prefix=", "DateJoined=2020-02-03",
                             "MemberPaid=true", "Notes=a, \"b\""});
        QCOMPARE(r.exitCode, 0);
        r = runProgram({"--db", p, "query",
                        "SELECT CASE WHEN Prefix IS NULL THEN 'null' WHEN Prefix = '' THEN "
                        "'empty' END, CASE WHEN Suffix IS NULL THEN 'null' END, DateJoined, "
                        "MemberPaid FROM Members"});
        QCOMPARE(r.out.split('\n').value(1), QString("empty,null,2020-02-03,1"));
        r = runProgram({"--db", p, "export", "Members"});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n');
        QVERIFY(lines[0].startsWith("MemberID,Prefix,FirstName,LastName,Suffix,ReverseName"));
        // Export keeps the two apart: an empty string is written as "", while NULL is written as
        // nothing between commas.
        QVERIFY(lines[1].startsWith("1,\"\",Ann,O'Brien,,"));
        // The embedded quotes are doubled inside the quoted field: a, "b" becomes "a, ""b""".
        QVERIFY(lines[1].contains("\"a, \"\"b\"\"\""));
        QVERIFY(lines[1].contains(",2020-02-03,"));
    }

    void addRejectsBadValues_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown table") << QStringList{"Nope", "A=1"} << "no table named Nope";
        QTest::newRow("unknown column") << QStringList{"Members", "Shoe=1"} << "has no column Shoe";
        QTest::newRow("bad date") << QStringList{"Members", "MemberID=2", "DateJoined=3/4/2020"}
                                  << "YYYY-MM-DD";
        QTest::newRow("bad bool") << QStringList{"Members", "MemberID=2", "Active=maybe"}
                                  << "true or false";
        QTest::newRow("bad number")
            << QStringList{"Members", "MemberID=two"} << "MemberID: two is not a valid number.";
        QTest::newRow("not a whole number")
            << QStringList{"Members", "MemberID=1,5"} << "MemberID: 1,5 is not a whole number.";
        // 40000 is above 32767, the largest value an int16 can hold.
        QTest::newRow("int16 range") << QStringList{"Members", "MemberID=40000"} << "whole number";
        QTest::newRow("not an assignment") << QStringList{"Members", "MemberID"} << "COLUMN=VALUE";
    }
    void addRejectsBadValues() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString p = fresh("bad.db");
        const QByteArray before = chapterState(p);
        const auto r = runProgram(QStringList{"--db", p, "add"} + args);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The error fits on one line, or on two when it adds a "Try" hint.
        QCOMPARE(r.err.count('\n'), r.err.contains("Try") ? 2 : 1);
        QCOMPARE(chapterState(p), before);
    }

    void importAllOrNothing() {
        const QString p = fresh("import.db");
        const QString csv = dir.filePath("members.csv");
        writeFile(csv, "MemberID,FirstName,LastName,DateJoined\n1,Ann,Lee,2020-01-01\n1,Bo,Ray,"
                       "2020-01-01\n3,Cy,\"Po, Jr\",2020-13-01\n");
        auto r = runProgram({"--db", p, "import", "Members", csv});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("line 3:"), qPrintable(r.err));
        QVERIFY2(r.err.contains("line 4: DateJoined"), qPrintable(r.err));
        QVERIFY(r.err.contains("nothing was imported"));
        QCOMPARE(sqlAt(p, "SELECT count(*) FROM Members"), QStringList{"0"});
        // With --keep-going, only Ann's row goes in, yet the exit status stays 1 because rows were
        // rejected.
        r = runProgram({"--db", p, "import", "Members", csv, "--keep-going"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.contains("Imported 1 row(s)"));
        QCOMPARE(sqlAt(p, "SELECT count(*) FROM Members"), QStringList{"1"});
    }

    void importRejectsBadFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong header") << QByteArray("MemberID,Shoe\n1,2\n") << "wrong header";
        QTest::newRow("ragged row")
            << QByteArray("MemberID,FirstName\n1,Ann,extra\n") << "3 fields where the header has 2";
        QTest::newRow("open quote") << QByteArray("MemberID,FirstName\n1,\"Ann\n") << "not closed";
        QTest::newRow("empty") << QByteArray("") << "empty";
        QTest::newRow("wrong number") << QByteArray("MemberID\n1.5\n") << "whole number";
    }
    void importRejectsBadFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString p = fresh("badimport.db");
        const QString csv = dir.filePath("bad.csv");
        writeFile(csv, content);
        const QByteArray before = chapterState(p);
        const auto r = runProgram({"--db", p, "import", "Members", csv});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(chapterState(p), before);
    }

    void badDatabases_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "does not exist";
        QTest::newRow("not sqlite") << "text"
                                    << "not a chapter database";
        QTest::newRow("other schema") << "other"
                                      << "not a chapter database";
        QTest::newRow("newer version") << "newer"
                                       << "newer than this program";
        QTest::newRow("read-only") << "readonly"
                                   << "read-only";
    }
    void badDatabases() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // A server engine has no file bytes or permissions, so the text and readonly cases are
        // skipped for it.
        const bool server = qf::test::engineUnderTest() == qf::EngineKind::Postgres;
        if (server && (kind == "text" || kind == "readonly"))
            QSKIP("a file's own case: its bytes or its permissions");
        QString p;
        std::unique_ptr<qf::test::ServerDatabase> made;
        // A missing database on the server is named by a location for a database that is never
        // created.
        if (server && kind == "missing") {
            p = qf::test::serverLocation("qf_no_such_database");
        } else if (server) {
            made = std::make_unique<qf::test::ServerDatabase>(kind == "newer");
            p = made->location;
        } else {
            // A stale file from an earlier engine's run is removed first, so each kind starts from
            // a known state.
            p = dir.filePath("bad-" + kind + ".db");
            QFile::remove(p);
            // The "other" kind starts as an empty file; the CREATE TABLE below turns it into a
            // database without the chapter schema.
            if (kind == "text" || kind == "other")
                writeFile(p, kind == "text" ? "hello, I am not a database\n" : "");
            if (kind == "newer" || kind == "readonly")
                QCOMPARE(runProgram({"init", p}).exitCode, 0);
        }
        // For "newer", the Version is raised past the 2.3 that a new chapter holds, as checked in
        // defaultLocationCreatedOnFirstUse.
        const QString change = kind == "other"   ? "CREATE TABLE Things (a integer)"
                               : kind == "newer" ? "UPDATE LocalInformation SET Version = '3.1'"
                                                 : QString();
        if (!change.isEmpty())
            QCOMPARE(sqlAt(p, change).join(' '), QString());
        if (kind == "readonly") {
            QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadUser);
            // If the file still opens for writing despite the permissions, the case cannot show a
            // read-only refusal, so it is skipped.
            if (QFile(p).open(QIODevice::ReadWrite))
                QSKIP("running with permission to write anything");
        }
        const bool there = server ? kind != "missing" : QFile::exists(p);
        const QByteArray before = there ? chapterState(p) : QByteArray();
        const auto r = runProgram({"--db", p, "add", "Members", "MemberID=1"});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Once its trailing newline is trimmed, the error must contain no line break at all.
        QCOMPARE(r.err.trimmed().count('\n'), 0);
        if (!there && !server)
            QVERIFY(!QFile::exists(p));
        else if (there)
            QCOMPARE(chapterState(p), before);
    }

    void defaultLocationCreatedOnFirstUse() {
        // runProgram points XDG_DATA_HOME at a new folder: nothing is there yet.
        const auto r = runProgram({"query", "SELECT Version FROM LocalInformation"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("Version\n2.3\n"));
    }

    void settingsNameTheDatabase() {
        const QString s = dir.filePath("named.ini");
        // The settings file uses CRLF line endings and names the database under [Program]. The
        // query then runs without --db.
        writeFile(s, QString("[Program]\r\nDatabase=%1\r\n").arg(db()).toUtf8());
        const auto r = runProgram({"--settings", s, "query", "SELECT count(*) AS n FROM States"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("n\n57\n"));
    }

    void unreadableSettingsFile() {
        const QString s = dir.filePath("Quillfern.ini");
        writeFile(s, "[Program]\nDatabase=x\n");
        // Clearing every permission makes the file unreadable unless the test runs with permission
        // to read anything.
        QFile::setPermissions(s, QFileDevice::Permissions());
        if (QFile(s).open(QIODevice::ReadOnly))
            QSKIP("running with permission to read anything");
        // Even with --db given, an unreadable settings file is an error, and the message names its
        // path.
        const auto r = runProgram({"--settings", s, "--db", db(), "query", "SELECT 1"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(s), qPrintable(r.err));
    }

    void badOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("unknown option") << QStringList{"--shoe", "query", "SELECT 1"};
        // --today only accepts the YYYY-MM-DD form, so this M/D/YYYY date is a bad option.
        QTest::newRow("bad today") << QStringList{"--today", "12/1/2026", "query", "SELECT 1"};
        QTest::newRow("db without value") << QStringList{"--db"};
    }
    void badOptions() {
        QFETCH(QStringList, args);
        const auto r = runProgram(args);
        QVERIFY(r.exitCode != 0);
        // Every option error starts with the program's name.
        QVERIFY(r.err.startsWith("quillfern: "));
    }
};

QTEST_GUILESS_MAIN(TestCliBasic)
#include "tst_cli_basic.moc"
