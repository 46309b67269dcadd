// quillfern upgrade: the summary of rows per table, the failure message
// with its table and row, and a process killed at any moment leaving the
// old file as it was and no half-built database in its place.

#include "oldchapter.h"
#include "store/chapterdb.h"
#include "store/schema.h"
#include "testsupport.h"
#include "upgrade/carryover.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::OldChapterFile;

namespace {

// The number of members, or -1 when the file is not a complete chapter
// database of the current version.
int membersOfCurrent(const QString& path) {
    // A missing path counts as not a chapter, without any attempt to open it.
    if (!QFileInfo::exists(path))
        return -1;
    // The connection name is fixed and is closed before returning, so later calls can open it
    // again.
    const QString conn = "tst_cli_upgrade_check";
    QString version, error;
    if (!openChapterDatabase(conn, path, OpenMode::ReadOnly, &error, &version))
        return -1;
    int n = -1;
    // A file of an older version opens but still counts as -1.
    if (version == QLatin1String(SchemaVersion)) {
        const QStringList rows =
            test::rowsOf(QSqlDatabase::database(conn, false), "select count(*) from Members");
        // If no row comes back, value(0) is an empty string, which converts to 0.
        n = rows.value(0).toInt();
    }
    closeConnection(conn);
    return n;
}

QStringList upgradeArgs(const QString& dir, const QStringList& files) {
    // Each run gets a settings file inside the test's own folder. After "upgrade" come either one
    // file (upgrade in place) or two (old, then new).
    return QStringList{"--settings", dir + "/Quillfern.ini", "upgrade"} + files;
}

} // namespace

// Runs the upgrade command on old chapter files built by OldChapterFile. It checks the summary,
// the refusal messages and that the old file's bytes survive every failure or kill.
class TestCliUpgrade : public QObject {
    Q_OBJECT

    QTemporaryDir m_samples;
    QString m_chapter; // an old chapter of a few hundred members
    // Used both to build the shared old chapter and to check the member count of every finished
    // carry-over.
    int m_members = 300;

private slots:
    // The shared 2.1 chapter is built once. The leftovers and kill tests work only on copies of
    // it.
    void initTestCase() {
        m_chapter = m_samples.filePath("chapter.db");
        OldChapterFile f(m_chapter, "2.1");
        test::fillOldChapter(f, {m_members, 3, 2015});
    }

    void summaryOfRowsPerTable() {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        {
            // This block ends f's life before the program opens the file.
            OldChapterFile f(oldPath, "2.0");
            test::fillOldChapter(f, {12, 1, 2020});
        }
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), {oldPath, newPath}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The table name must be indented two spaces, followed by its count alone at the end of
        // the line.
        QVERIFY2(r.out.contains(QRegularExpression(R"(\n  Members\s+12\n)")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression(R"(\n  VolunteerEventsParticipation\s+72\n)")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains("Settings: Options/InitialMonths = 15"));
        QVERIFY(r.out.contains(upgrade::UpgradeDoneMessage));
        QCOMPARE(membersOfCurrent(newPath), 12);
        // The new file is usable by every other command.
        const test::RunResult q = test::runProgram(
            {"--db", newPath, "query", "select WholeName from Members where MemberID = 3"});
        // The query output is the header line followed by the one value.
        QCOMPARE(q.out.trimmed(), QString("WholeName\nFirst3 Last3"));
    }

    void failures_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("into a new file") << false;
        QTest::newRow("in its own place") << true;
    }
    // A refused row: the message names the table and row, the old file is
    // as it was and there is no new one.
    void failures() {
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        {
            OldChapterFile f(oldPath, "2.1");
            test::fillOldChapter(f, {5, 1, 2020});
            // A Transfer row with no Date. The carry-over must refuse it and name the table, the
            // row and the member.
            f.insert(
                "Transfer",
                {{"MemberID", 2}, {"Type", "Transfer"}, {"Event", "Volunteer"}, {"Hours", 4.0}});
        }
        const QByteArray before = test::digest(oldPath);
        // A single file means the upgrade is done in place.
        const QStringList files = inPlace ? QStringList{oldPath} : QStringList{oldPath, newPath};
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), files));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(upgrade::UpgradeFailedMessage), qPrintable(r.err));
        QVERIFY2(r.err.contains("Table Transfer, row 1 (MemberID 2): Type, Event, Date, and Hours "
                                "cannot be null."),
                 qPrintable(r.err));
        QCOMPARE(test::digest(oldPath), before);
        // Hidden files are included, so no temporary file, safety copy or new file may be left in
        // the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.db"});
    }

    // Files a killed carry-over left beside the target go at the next one;
    // files of any other name stay.
    void leftoversOfAKilledRunAreRemoved() {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("chapter.db");
        QVERIFY(QFile::copy(m_chapter, oldPath));
        // Hidden names built from the target's name, then ".upgrading-" or ".copying-", eight hex
        // digits and an optional -journal suffix. These must all be removed.
        const QStringList stale = {".chapter.db.upgrading-1a2b3c4d",
                                   ".chapter.db.upgrading-1a2b3c4d-journal",
                                   ".chapter.db.copying-0badf00d"};
        // Each of these differs from the removed names in one way: a suffix that is not hex,
        // another suffix, no leading dot, or another target's name. All of them must survive.
        const QStringList kept = {".chapter.db.upgrading-notours", ".chapter.db.mine",
                                  "chapter.db.upgrading-1a2b3c4d", ".other.db.upgrading-1a2b3c4d"};
        for (const QString& name : stale + kept)
            test::writeFile(dir.filePath(name), "left behind");
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), {oldPath}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList left =
            QDir(dir.path()).entryList({"*.db.*", ".*.db.*"}, QDir::Files | QDir::Hidden);
        left.sort();
        QStringList want = kept;
        want.sort();
        QCOMPARE(left, want);
    }

    // An Access file that is no chapter database is said to be one; the
    // file picked is left as it was.
    void accessFileOfAnotherKind() {
        QTemporaryDir dir;
        const QString copy = dir.filePath("nwind.mdb");
        // QF_ACCESS_SAMPLES is a string defined at build time, joined to the file name by literal
        // concatenation.
        QVERIFY(QFile::copy(QStringLiteral(QF_ACCESS_SAMPLES "/nwind.mdb"), copy));
        const QByteArray before = test::digest(copy);
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), {copy}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(copy + " is not a chapter database; nothing was carried over."),
                 qPrintable(r.err));
        // The refusal must not tell the user to contact anyone.
        QVERIFY2(!r.err.contains("contact"), qPrintable(r.err));
        QCOMPARE(test::digest(copy), before);
    }

    // A damaged Access file that sent the reader round without end is
    // refused within seconds, with a few lines of output.
    void damagedAccessFileIsRefusedInTime() {
        QTemporaryDir dir;
        const QString copy = dir.filePath("damaged.mdb");
        QVERIFY(QFile::copy(QStringLiteral(QF_ACCESS_SAMPLES "/damaged-hang.mdb"), copy));
        const QByteArray before = test::digest(copy);
        // Starts the program directly rather than through runProgram, so the test can stop it
        // after 5 s instead of hanging.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("QF_BINARY"), upgradeArgs(dir.path(), {copy}));
        const bool finished = p.waitForFinished(5000);
        // Kill a run that is still going so it does not outlive the test, then fail with the
        // message below.
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(finished, "the damaged file was still being read after 5 s");
        QCOMPARE(p.exitCode(), 1);
        const QByteArray err = p.readAllStandardError();
        // Stderr must stay short; at most 2000 bytes are printed if it does not.
        QVERIFY2(err.size() < 2000, err.left(2000).constData());
        QVERIFY2(err.contains("damaged.mdb"), err.constData());
        QCOMPARE(test::digest(copy), before);
        // No new or hidden temporary database file may be left behind.
        QCOMPARE(QDir(dir.path()).entryList({"*.db*", ".*.db*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // Old values in the forms old files hold them are read as what they
    // mean; a value of no such form is refused naming table, row and value,
    // and nothing is written.
    void oldValues_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");  // as an SQL literal
        QTest::addColumn<QString>("carried"); // the new value, or empty when refused
        QTest::addColumn<QString>("refusal");
        // Flags written as True, Yes or -1 carry over as 1, and False or ' no ' as 0, with
        // surrounding spaces ignored. A decimal comma such as '3,5' becomes 3.5.
        QTest::newRow("flag True") << "Members"
                                   << "CurrentWaiver"
                                   << "'True'"
                                   << "1"
                                   << "";
        QTest::newRow("flag Yes") << "Members"
                                  << "MemberLeft"
                                  << "'Yes'"
                                  << "1"
                                  << "";
        QTest::newRow("flag no") << "Members"
                                 << "MemberLeft"
                                 << "' no '"
                                 << "0"
                                 << "";
        QTest::newRow("flag -1") << "Members"
                                 << "MemberLeft"
                                 << "-1"
                                 << "1"
                                 << "";
        QTest::newRow("flag False") << "Members"
                                    << "CurrentWaiver"
                                    << "'False'"
                                    << "0"
                                    << "";
        QTest::newRow("decimal comma") << "VolunteerEventsParticipation"
                                       << "EventHours"
                                       << "'3,5'"
                                       << "3.5"
                                       << "";
        QTest::newRow("number as text") << "VolunteerEventsParticipation"
                                        << "TravelHours"
                                        << "'2.25'"
                                        << "2.25"
                                        << "";
        // Refused values: a word where a flag, whole number or number belongs, and a number with
        // more than one comma.
        QTest::newRow("flag word") << "Members"
                                   << "MemberLeft"
                                   << "'maybe'"
                                   << ""
                                   << "MemberLeft \"maybe\" is not a yes/no value";
        QTest::newRow("level word") << "InterestLevels"
                                    << "InterestLevel"
                                    << "'high'"
                                    << ""
                                    << "InterestLevel \"high\" is not a whole number.";
        QTest::newRow("hours word") << "VolunteerEventsParticipation"
                                    << "EventHours"
                                    << "'three'"
                                    << ""
                                    << "EventHours \"three\" is not a number.";
        QTest::newRow("two commas") << "VolunteerEventsParticipation"
                                    << "EventHours"
                                    << "'1,2,3'"
                                    << ""
                                    << "EventHours \"1,2,3\" is not a number.";
    }
    void oldValues() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, carried);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        {
            OldChapterFile f(oldPath, "2.1");
            test::fillOldChapter(f, {5, 1, 2020});
            QSqlQuery q(f.db());
            // Changes only the row with the lowest rowid, which the refusal names as row 1. The
            // stored value is pasted in as an SQL literal, so -1 goes in as a number and '3,5' as
            // text.
            QVERIFY(q.exec(QStringLiteral("update %1 set %2 = %3 where rowid = (select min(rowid) "
                                          "from %1)")
                               .arg(table, column, stored)));
        }
        const QByteArray before = test::digest(oldPath);
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), {oldPath, newPath}));
        // The old file's bytes must be unchanged whether the value was carried over or refused.
        QCOMPARE(test::digest(oldPath), before);
        if (refusal.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            const QString conn = "tst_cli_upgrade_value";
            QString error;
            QVERIFY(openChapterDatabase(conn, newPath, OpenMode::ReadOnly, &error));
            const QStringList got = test::rowsOf(
                QSqlDatabase::database(conn, false),
                QStringLiteral("select %1 from %2 order by rowid limit 1").arg(column, table));
            closeConnection(conn);
            QCOMPARE(got, QStringList{carried});
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(upgrade::UpgradeFailedMessage), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Table %1, row 1 ").arg(table)) &&
                     r.err.contains(refusal),
                 qPrintable(r.err));
        // A refused value leaves no new file behind.
        QVERIFY(!QFileInfo::exists(newPath));
    }

    // A 2.2 database carried over gets the paid flag its in-place step
    // would give it: not paid.
    void version22SetsMemberPaid() {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        {
            OldChapterFile f(oldPath, "2.2");
            test::fillOldChapter(f, {5, 1, 2020});
        }
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), {oldPath, newPath}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString conn = "tst_cli_upgrade_paid";
        QString error;
        QVERIFY(openChapterDatabase(conn, newPath, OpenMode::ReadOnly, &error));
        const QStringList got =
            test::rowsOf(QSqlDatabase::database(conn, false),
                         "select count(*), count(MemberPaid), sum(MemberPaid) from Members");
        closeConnection(conn);
        // Reading the three columns of the row, the expected "5|5|0" means five members, all with
        // a MemberPaid value, and none marked as paid.
        QCOMPARE(got, QStringList{"5|5|0"});
    }

    void usage() {
        // No file or three files is a usage error, exit code 2.
        QCOMPARE(test::runProgram({"upgrade"}).exitCode, 2);
        QCOMPARE(test::runProgram({"upgrade", "a", "b", "c"}).exitCode, 2);
        QTemporaryDir dir;
        const test::RunResult r = test::runProgram(
            upgradeArgs(dir.path(), {dir.filePath("none.db"), dir.filePath("new.db")}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("does not exist"), qPrintable(r.err));
    }

    // The carry-over reads and writes files: a server's address on either
    // side is refused before anything is read or made (never taken for a
    // file name in the working folder).
    void serverAddressIsRefused_data() {
        QTest::addColumn<bool>("serverIsOld");
        QTest::addColumn<QString>("message");
        QTest::newRow("new database on a server")
            << false << "The carry-over writes a chapter file, not a database on a server";
        QTest::newRow("old database on a server")
            << true << "is a database on a server; only an older chapter file";
    }
    void serverAddressIsRefused() {
        QFETCH(bool, serverIsOld);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db");
        {
            OldChapterFile f(oldPath, "2.1");
            test::fillOldChapter(f, {3, 1, 2020});
        }
        const QByteArray before = test::digest(oldPath);
        // The server is given either as the old database or as the new one.
        const QString server = "postgresql://keeper@127.0.0.1:1/chapter";
        const QStringList files = serverIsOld ? QStringList{server} : QStringList{oldPath, server};
        // The folder is passed as the run's folder, so an address mistaken for a file name would
        // appear in the listing below.
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), files), dir.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message) && r.err.contains("Nothing was carried over."),
                 qPrintable(r.err));
        QCOMPARE(test::digest(oldPath), before);
        // Only old.db may remain, including any hidden files or folders.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"old.db"});
    }

    // Other commands open an older database only to say how to carry it over.
    void otherCommandsPointToUpgrade() {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db");
        {
            // A 1.6 file opened by query must be refused with the exact upgrade command to run,
            // and must be left unchanged.
            OldChapterFile f(oldPath, "1.6");
            test::fillOldChapter(f, {3, 1, 2020});
        }
        const QByteArray before = test::digest(oldPath);
        const test::RunResult r =
            test::runProgram({"--db", oldPath, "query", "select count(*) from Members"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("has database version 1.6") &&
                     r.err.contains("quillfern upgrade " + oldPath),
                 qPrintable(r.err));
        QCOMPARE(test::digest(oldPath), before);
    }

    // The process killed at a random moment, ten times: the old file is
    // byte for byte as it was, and in the new file's place there is nothing
    // or a complete database.
    void killedAtAnyMoment() {
        const QByteArray before = test::digest(m_chapter);
        const QString bin = qEnvironmentVariable("QF_BINARY");
        QVERIFY(!bin.isEmpty());
        // Each run gets its own config and data homes in its folder. The result is whether the
        // process started.
        auto start = [&](QProcess& p, const QString& dir, const QStringList& files) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", dir + "/config");
            env.insert("XDG_DATA_HOME", dir + "/data");
            p.setProcessEnvironment(env);
            p.start(bin, upgradeArgs(dir, files));
            return p.waitForStarted();
        };
        // How long a whole run takes here.
        qint64 full = 0;
        {
            QTemporaryDir dir;
            QProcess p;
            QElapsedTimer clock;
            clock.start();
            QVERIFY(start(p, dir.path(), {m_chapter, dir.filePath("new.db")}));
            QVERIFY(p.waitForFinished(300000));
            full = clock.elapsed();
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(membersOfCurrent(dir.filePath("new.db")), m_members);
        }
        // A fixed seed, so each run of the test draws the same wait times, though the program's
        // pace still varies.
        QRandomGenerator rnd(20261213);
        int killedBeforeEnd = 0;
        for (int trial = 0; trial < 10; ++trial) {
            QTemporaryDir dir;
            // Odd trials upgrade in place; even trials write to a new file.
            const bool inPlace = trial % 2 == 1;
            const QString oldPath = dir.filePath("chapter.db");
            QVERIFY(QFile::copy(m_chapter, oldPath));
            const QString newPath = inPlace ? oldPath : dir.filePath("new.db");
            QProcess p;
            QVERIFY(start(p, dir.path(),
                          inPlace ? QStringList{oldPath} : QStringList{oldPath, newPath}));
            // Waits between 0 and full milliseconds inclusive. For example, with full = 4000 the
            // wait is 0 to 4000 ms, so some runs may finish before the kill.
            QTest::qWait(int(rnd.bounded(quint32(full + 1))));
            // Only runs still going at this point are killed and counted.
            const bool running = p.state() == QProcess::Running;
            if (running)
                p.kill(); // SIGKILL
            p.waitForFinished(10000);
            killedBeforeEnd += running;
            const QString where = QStringLiteral("trial %1").arg(trial);
            if (inPlace) {
                // The old file's bytes are either unchanged, or it is now a complete current
                // chapter with the original kept as the safety copy.
                if (test::digest(oldPath) != before) {
                    // Only a finished carry-over puts the new file in place,
                    // with the old one kept whole beside it.
                    QCOMPARE(membersOfCurrent(oldPath), m_members);
                    QCOMPARE(test::digest(dir.filePath(upgrade::SafetyCopyName)), before);
                }
            } else {
                // When writing to a new file, the old file never changes. The new file is either
                // absent or complete.
                QVERIFY2(test::digest(oldPath) == before, qPrintable(where));
                if (QFileInfo::exists(newPath))
                    QCOMPARE(membersOfCurrent(newPath), m_members);
            }
        }
        // Shows how many trials were really killed partway through. The test passes even when none
        // were.
        qInfo("%d of 10 runs were killed before they ended (a whole run: %lld ms)", killedBeforeEnd,
              full);
    }
};

QTEST_GUILESS_MAIN(TestCliUpgrade)
#include "tst_cli_upgrade.moc"
