// A chapter on a shared PostgreSQL database from the command line: init,
// copy into it and back, a target that already holds records refused, and
// the same evaluation and reports as from the chapter file.

#include "testsupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::digest;
using qf::test::runProgram;
using qf::test::ServerDatabase;

namespace {

// Every table as the program exports it, in its default order.
QString exportAll(const QString& location) {
    QString all;
    for (const char* table : {"Members",
                              "Applications",
                              "Contacts",
                              "Friends",
                              "Donations",
                              "Courses",
                              "Classes",
                              "AdvancedTraining",
                              "FieldTrips",
                              "VolunteerEvents",
                              "VolunteerEventsType",
                              "MonthlyMeetings",
                              "BoardMeetings",
                              "Officers",
                              "Committees",
                              "ClassParticipation",
                              "AdvancedTrainingParticipation",
                              "FieldTripParticipation",
                              "VolunteerEventsParticipation",
                              "MonthlyMeetingParticipation",
                              "BoardMeetingParticipation",
                              "Transfer",
                              "NonMembers",
                              "MemberCertifications",
                              "MemberMilestones",
                              "InterestLevels",
                              "ContactExpertiseLevels",
                              "States"}) {
        const auto r = runProgram({"--db", location, "export", table});
        if (r.exitCode != 0)
            return QStringLiteral("export %1 failed: %2").arg(table, r.err);
        all += QStringLiteral("== %1\n").arg(table) + r.out;
    }
    return all;
}

} // namespace

class TestCliServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString sample; // a sample chapter file, made once

private slots:
    void initTestCase() {
        sample = dir.filePath("sample.db");
        const auto r = runProgram({"--db", sample, "--today", "2026-12-12", "demo", "--members",
                                   "40", "--years", "3", "--seed", "7"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    // init makes the chapter in an empty database, and only there.
    void init() {
        ServerDatabase empty(false);
        auto r = runProgram({"init", empty.location});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = runProgram({"--db", empty.location, "query",
                        "SELECT Version, (SELECT count(*) FROM States) FROM LocalInformation"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.split('\n').value(1), QString("2.3,57"));
        r = runProgram({"init", empty.location});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("already holds a chapter"), qPrintable(r.err));
        r = runProgram({"init", test::serverLocation("qf_no_such_database")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("qf_no_such_database"), qPrintable(r.err));
    }

    // demo on an address builds the sample there as in a file: the same
    // rows; an address holding a chapter's records is left as it is.
    void demoOnServer() {
        ServerDatabase server(false);
        const QStringList sampleOptions{"demo", "--members", "40", "--years", "3", "--seed", "7"};
        auto r = runProgram(QStringList{"--db", server.location, "--today", "2026-12-12"} +
                            sampleOptions);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("a sample chapter of 40 members"), qPrintable(r.out));
        QCOMPARE(exportAll(server.location), exportAll(sample));
        r = runProgram(QStringList{"--db", server.location, "--today", "2026-12-12"} +
                       sampleOptions);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("already holds chapter records"), qPrintable(r.err));
        r = runProgram({"--db", server.location, "query", "SELECT count(*) FROM Members"});
        QCOMPARE(r.out.split('\n').value(1), QString("40"));
    }

    void addressesRefused_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("password") << "postgresql://ann:secret@localhost/chapter"
                                  << "~/.pgpass";
        QTest::newRow("no database") << "postgresql://ann@localhost/"
                                     << "names no database";
        QTest::newRow("options") << "postgresql://ann@localhost/chapter?sslmode=disable"
                                 << "options after the database name";
    }

    void addressesRefused() {
        QFETCH(QString, address);
        QFETCH(QString, message);
        const auto r = runProgram({"--db", address, "query", "SELECT 1"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!r.err.contains("secret"));
    }

    // The chapter goes onto the server and back into a new file, each row
    // as it was and in its order.
    void copyBothWays_data() {
        QTest::addColumn<bool>("initFirst");
        QTest::newRow("into an empty database") << false;
        QTest::newRow("into a chapter made by init") << true;
    }

    void copyBothWays() {
        QFETCH(bool, initFirst);
        ServerDatabase server(initFirst);
        auto r = runProgram({"copy", sample, server.location});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith("Copied "), qPrintable(r.out));
        const QString back = dir.filePath(QStringLiteral("back-%1.db").arg(initFirst));
        r = runProgram({"copy", server.location, back});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString original = exportAll(sample);
        QVERIFY(original.count('\n') > 500);
        QCOMPARE(exportAll(server.location), original);
        QCOMPARE(exportAll(back), original);
        // New rows on the server come after the copied ones.
        r = runProgram({"--db", server.location, "add", "Members", "MemberID=900", "FirstName=Zoe",
                        "LastName=Last"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = runProgram({"--db", server.location, "query",
                        "SELECT MemberID FROM Members ORDER BY rowid DESC LIMIT 1"});
        QCOMPARE(r.out.split('\n').value(1), QString("900"));
    }

    // A target that holds records is left as it is.
    void copyRefusesFilledTarget_data() {
        QTest::addColumn<bool>("toServer");
        QTest::newRow("a database on the server") << true;
        QTest::newRow("a chapter file") << false;
    }

    void copyRefusesFilledTarget() {
        QFETCH(bool, toServer);
        ServerDatabase server(true);
        const QString file = dir.filePath(QStringLiteral("filled-%1.db").arg(toServer));
        QFile::remove(file);
        QCOMPARE(runProgram({"init", file}).exitCode, 0);
        const QString target = toServer ? server.location : file;
        auto r = runProgram(
            {"--db", target, "add", "Members", "MemberID=5", "FirstName=Ann", "LastName=Lee"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QByteArray before = digest(file);
        r = runProgram({"copy", sample, target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("already holds chapter records (Members); a chapter is copied "
                                "only into an empty database."),
                 qPrintable(r.err));
        r = runProgram({"--db", target, "query", "SELECT count(*) FROM Members"});
        QCOMPARE(r.out.split('\n').value(1), QString("1"));
        if (!toServer)
            QCOMPARE(digest(file), before);
    }

    // A value the server cannot hold (a text a file keeps in a number
    // column) stops the copy at its row, named, wherever it falls among the
    // rows sent together; nothing of the chapter is left on the server.
    void copyStopsAtRowServerRefuses() {
        const QString file = dir.filePath("texthours.db");
        QFile::remove(file);
        auto r = runProgram({"copy", sample, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        qint64 rowid = 0, rows = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "texthours");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT count(*), (SELECT rowid FROM VolunteerEventsParticipation "
                           "ORDER BY rowid LIMIT 1 OFFSET 2) FROM VolunteerEventsParticipation"));
            QVERIFY(q.next());
            rows = q.value(0).toLongLong();
            rowid = q.value(1).toLongLong();
            QVERIFY(q.exec(QStringLiteral("UPDATE VolunteerEventsParticipation SET EventHours = "
                                          "'lots' WHERE rowid = %1")
                               .arg(rowid)));
            db.close();
        }
        QSqlDatabase::removeDatabase("texthours");
        QVERIFY2(rows > 3, "the sample has volunteer hours");
        ServerDatabase server(false);
        r = runProgram({"copy", file, server.location});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("VolunteerEventsParticipation, row %1:").arg(rowid)),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("lots"), qPrintable(r.err));
        r = runProgram({"--db", server.location, "query", "SELECT count(*) FROM Members"});
        QVERIFY(r.exitCode != 0 || r.out.split('\n').value(1) == QLatin1String("0"));
    }

    // The evaluation and the reports give the same on both engines, line
    // for line: rows of one date come in the same order on both.
    void sameResults_data() {
        QTest::addColumn<QStringList>("report");
        QTest::newRow("summary") << QStringList{"summary", "--member", "3"};
        QTest::newRow("all activities") << QStringList{"all-activities",
                                                       "--member",
                                                       "3",
                                                       "--activities",
                                                       "training,classes,trips,transfer,volunteer",
                                                       "--from",
                                                       "2024-01-01",
                                                       "--to",
                                                       "2026-12-31"};
        QTest::newRow("volunteer events") << QStringList{"volunteer-events", "--member", "5"};
        QTest::newRow("member hours")
            << QStringList{"member-hours", "--from", "2025-01-01", "--to", "2026-12-31"};
        QTest::newRow("member demographics") << QStringList{"member-demographics"};
        QTest::newRow("volunteer events by name")
            << QStringList{"volunteer-events", "--member", "5", "--sort", "ascending-name"};
        QTest::newRow("classes taken by date")
            << QStringList{"classes-taken", "--member", "3", "--sort", "ascending-date"};
        QTest::newRow("classes") << QStringList{"classes"};
        QTest::newRow("milestone levels") << QStringList{"milestone-levels"};
        QTest::newRow("donations") << QStringList{"donations"};
    }

    void sameResults() {
        QFETCH(QStringList, report);
        ServerDatabase server(false);
        const QString file =
            dir.filePath(QStringLiteral("same-%1.db").arg(QTest::currentDataTag()));
        QFile::remove(file);
        auto r = runProgram({"copy", sample, server.location});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = runProgram({"copy", sample, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QString out[2];
        const QString where[2] = {file, server.location};
        for (int i = 0; i < 2; ++i) {
            r = runProgram({"--db", where[i], "--today", "2026-12-12", "evaluate"});
            QVERIFY2(r.exitCode == 0, qPrintable(where[i] + ": " + r.err));
            const QString html = dir.filePath(QStringLiteral("report-%1.html").arg(i));
            r = runProgram(QStringList{"--db", where[i], "--today", "2026-12-12", "report"} +
                           report + QStringList{"--format", "html", "--out", html});
            QVERIFY2(r.exitCode == 0, qPrintable(where[i] + ": " + r.err));
            QFile f(html);
            QVERIFY(f.open(QIODevice::ReadOnly));
            out[i] = QString::fromUtf8(f.readAll());
        }
        QVERIFY(out[0].size() > 200);
        QCOMPARE(out[1], out[0]);
        QCOMPARE(exportAll(server.location), exportAll(file));
    }
};

QTEST_GUILESS_MAIN(TestCliServer)
#include "tst_cli_server.moc"
