// add and edit say which row they wrote; edit changes one row unless told
// --all; delete says how many rows went; query passes the engine's own
// message for a statement it cannot read.

#include "clisupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using qf::test::chapterState;
using qf::test::runProgram;

class TestCliRows : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    qf::test::CliChapters chapters{dir};

    // Ann Lee (1), Bo Lee (2), Cy Ray (3) and the event "Cleanup 3/1/2020".
    QString fresh(const QString& name) {
        const QString p = chapters.fresh(name);
        for (const QStringList& a :
             {QStringList{"Members", "MemberID=1", "FirstName=Ann", "LastName=Lee"},
              QStringList{"Members", "MemberID=2", "FirstName=Bo", "LastName=Lee"},
              QStringList{"Members", "MemberID=3", "FirstName=Cy", "LastName=Ray"},
              QStringList{"VolunteerEvents", "EventName=Cleanup", "EventStart=2020-03-01"}}) {
            const auto r = runProgram(QStringList{"--db", p, "add"} + a);
            if (r.exitCode != 0)
                qWarning() << r.err;
        }
        return p;
    }
    QString query(const QString& db, const QString& sql) {
        return runProgram({"--db", db, "query", sql}).out;
    }

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void cleanup() { chapters.drop(); }

    void writesNameTheRow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("add with its key")
            << QStringList{"add", "Members", "MemberID=12", "FirstName=Di", "LastName=Fox"}
            << "Added Members MemberID=12\n";
        QTest::newRow("add numbered by the rules")
            << QStringList{"add", "Members", "FirstName=Di", "LastName=Fox"}
            << "Added Members MemberID=4\n";
        QTest::newRow("add a row keyed by several columns")
            << QStringList{"add",
                           "VolunteerEventsParticipation",
                           "MemberID=1",
                           "Event=cleanup 3/1/2020",
                           "EventDate=2020-03-02",
                           "EventHours=2.5"}
            << "Added VolunteerEventsParticipation MemberID=1 Event=Cleanup 3/1/2020 "
               "EventDate=2020-03-02\n";
        QTest::newRow("edit") << QStringList{"edit", "Members", "--where", "MemberID=2",
                                             "FirstName=Bob"}
                              << "Changed Members MemberID=2\n";
    }
    void writesNameTheRow() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const QString db = fresh("said.db");
        const auto r = runProgram(QStringList{"--db", db} + args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, said);
    }

    void editSeveralRows_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // stdout, or a part of stderr on failure
        QTest::addColumn<QString>("rows"); // MemberID,FirstName,Active afterwards
        const QString untouched = "1,Ann,0\n2,Bo,0\n3,Cy,0\n";
        QTest::newRow("refused without --all")
            << QStringList{"--where", "LastName=Lee", "Active=true"} << 1
            << "2 rows of Members match; nothing was changed." << untouched;
        QTest::newRow("every row with --all")
            << QStringList{"--where", "LastName=Lee", "--all", "Active=true"} << 0
            << "Changed Members MemberID=1\nChanged Members MemberID=2\n"
            << "1,Ann,1\n2,Bo,1\n3,Cy,0\n";
        QTest::newRow("one row, --all or not")
            << QStringList{"--all", "--where", "LastName=Ray", "Active=true"} << 0
            << "Changed Members MemberID=3\n"
            << "1,Ann,0\n2,Bo,0\n3,Cy,1\n";
        // Bo would become a second Ann Lee: the rules refuse, and the first
        // row's change goes too.
        QTest::newRow("all or nothing")
            << QStringList{"--where", "LastName=Lee", "--all", "FirstName=Ann", "Active=true"} << 1
            << "A member with this name already exists." << untouched;
    }
    void editSeveralRows() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(QString, rows);
        const QString db = fresh("several.db");
        const QByteArray before = chapterState(db);
        const auto r = runProgram(QStringList{"--db", db, "edit", "Members"} + args);
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode == 0) {
            QCOMPARE(r.out, said);
        } else {
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
            QCOMPARE(chapterState(db), before);
        }
        QCOMPARE(query(db, "SELECT MemberID, FirstName, Active FROM Members ORDER BY MemberID"),
                 "MemberID,FirstName,Active\n" + rows);
    }

    void deleteSaysHowMany() {
        const QString db = fresh("delete.db");
        // Two members match: refused without --all, as edit is.
        auto r = runProgram({"--db", db, "delete", "Members", "--where", "LastName=Lee"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("2 rows of Members match; nothing was deleted."),
                 qPrintable(r.err));
        QCOMPARE(query(db, "SELECT count(*) AS n FROM Members"), QString("n\n3\n"));
        r = runProgram({"--db", db, "delete", "Members", "--where", "LastName=Lee", "--all"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("Deleted 2 row(s) from Members.\n"));
        QCOMPARE(query(db, "SELECT MemberID FROM Members"), QString("MemberID\n3\n"));
    }

    // The engine's own words: a file's, or the server's.
    void queryMessages_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("serverMessage");
        QTest::newRow("misspelt SELECT") << "SELEC * FROM States"
                                         << "near \"SELEC\": syntax error"
                                         << "syntax error at or near \"SELEC\"";
        QTest::newRow("misspelt FROM") << "SELECT * FRM States"
                                       << "near \"FRM\": syntax error"
                                       << "syntax error at or near \"FRM\"";
        QTest::newRow("no such column") << "SELECT Shoe FROM States"
                                        << "no such column: Shoe"
                                        << "column \"shoe\" does not exist";
        QTest::newRow("delete of a missing table") << "DELETE FROM Nope"
                                                   << "query runs only SELECT statements"
                                                   << "query runs only SELECT statements";
        QTest::newRow("delete after a common table") << "WITH x AS (SELECT 1) DELETE FROM States"
                                                     << "query runs only SELECT statements"
                                                     << "query runs only SELECT statements";
        QTest::newRow("semicolon in a quote is no second statement")
            << "SELECT ';' AS a; DELETE FROM States"
            << "query runs one statement at a time"
            << "query runs one statement at a time";
    }
    void queryMessages() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QFETCH(QString, serverMessage);
        const QString db = fresh("query.db");
        const QByteArray before = chapterState(db);
        const auto r = runProgram({"--db", db, "query", sql});
        QCOMPARE(r.exitCode, 1);
        const QString said = qf::test::onServer(db) ? serverMessage : message;
        QVERIFY2(r.err.startsWith("quillfern: " + said), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(chapterState(db), before);
    }

    // The formats the README gives are the ones --help gives.
    void helpAndReadmeAgree_data() {
        QTest::addColumn<QString>("phrase");
        for (const char* p :
             {"--encoding utf-8|windows-1252", "--all", "YYYY-MM-DD", "a point before the decimals",
              "a comma with no point is the decimal", "-32768 to 32767",
              "is the empty text in a text column", "longer text is refused"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void helpAndReadmeAgree() {
        QFETCH(QString, phrase);
        QFile readme(QFINDTESTDATA("../README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const auto r = runProgram({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(phrase), qPrintable(r.out));
        QVERIFY(text.contains(phrase));
    }

    void queryReadsQuotedSemicolons() {
        const QString db = fresh("quoted.db");
        const auto r = runProgram({"--db", db, "query", "SELECT 'a;b' AS \"x(\" -- ; DROP\n ;"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("x(\na;b\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliRows)
#include "tst_cli_rows.moc"
