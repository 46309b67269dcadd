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
#include <QRandomGenerator>
#include <QtTest>

using namespace qf;
using qf::test::OldChapterFile;

namespace {

// The number of members, or -1 when the file is not a complete chapter
// database of the current version.
int membersOfCurrent(const QString& path) {
    if (!QFileInfo::exists(path))
        return -1;
    const QString conn = "tst_cli_upgrade_check";
    QString version, error;
    if (!openChapterDatabase(conn, path, OpenMode::ReadOnly, &error, &version))
        return -1;
    int n = -1;
    if (version == QLatin1String(SchemaVersion)) {
        const QStringList rows =
            test::rowsOf(QSqlDatabase::database(conn, false), "select count(*) from Members");
        n = rows.value(0).toInt();
    }
    closeConnection(conn);
    return n;
}

QStringList upgradeArgs(const QString& dir, const QStringList& files) {
    return QStringList{"--settings", dir + "/Quillfern.ini", "upgrade"} + files;
}

} // namespace

class TestCliUpgrade : public QObject {
    Q_OBJECT

    QTemporaryDir m_samples;
    QString m_chapter; // an old chapter of a few hundred members
    int m_members = 300;

private slots:
    void initTestCase() {
        m_chapter = m_samples.filePath("chapter.db");
        OldChapterFile f(m_chapter, "2.1");
        test::fillOldChapter(f, {m_members, 3, 2015});
    }

    void summaryOfRowsPerTable() {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        {
            OldChapterFile f(oldPath, "2.0");
            test::fillOldChapter(f, {12, 1, 2020});
        }
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), {oldPath, newPath}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QRegularExpression(R"(\n  Members\s+12\n)")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression(R"(\n  VolunteerEventsParticipation\s+72\n)")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains("Settings: Options/InitialMonths = 15"));
        QVERIFY(r.out.contains(upgrade::UpgradeDoneMessage));
        QCOMPARE(membersOfCurrent(newPath), 12);
        // The new file is usable by every other command.
        const test::RunResult q = test::runProgram(
            {"--db", newPath, "query", "select WholeName from Members where MemberID = 3"});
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
            f.insert(
                "Transfer",
                {{"MemberID", 2}, {"Type", "Transfer"}, {"Event", "Volunteer"}, {"Hours", 4.0}});
        }
        const QByteArray before = test::digest(oldPath);
        const QStringList files = inPlace ? QStringList{oldPath} : QStringList{oldPath, newPath};
        const test::RunResult r = test::runProgram(upgradeArgs(dir.path(), files));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(upgrade::UpgradeFailedMessage), qPrintable(r.err));
        QVERIFY2(r.err.contains("Table Transfer, row 1 (MemberID 2): Type, Event, Date, and Hours "
                                "cannot be null."),
                 qPrintable(r.err));
        QCOMPARE(test::digest(oldPath), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.db"});
    }

    void usage() {
        QCOMPARE(test::runProgram({"upgrade"}).exitCode, 2);
        QCOMPARE(test::runProgram({"upgrade", "a", "b", "c"}).exitCode, 2);
        QTemporaryDir dir;
        const test::RunResult r = test::runProgram(
            upgradeArgs(dir.path(), {dir.filePath("none.db"), dir.filePath("new.db")}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("does not exist"), qPrintable(r.err));
    }

    // Other commands open an older database only to say how to carry it over.
    void otherCommandsPointToUpgrade() {
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db");
        {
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
        QRandomGenerator rnd(20261213);
        int killedBeforeEnd = 0;
        for (int trial = 0; trial < 10; ++trial) {
            QTemporaryDir dir;
            const bool inPlace = trial % 2 == 1;
            const QString oldPath = dir.filePath("chapter.db");
            QVERIFY(QFile::copy(m_chapter, oldPath));
            const QString newPath = inPlace ? oldPath : dir.filePath("new.db");
            QProcess p;
            QVERIFY(start(p, dir.path(),
                          inPlace ? QStringList{oldPath} : QStringList{oldPath, newPath}));
            QTest::qWait(int(rnd.bounded(quint32(full + 1))));
            const bool running = p.state() == QProcess::Running;
            if (running)
                p.kill(); // SIGKILL
            p.waitForFinished(10000);
            killedBeforeEnd += running;
            const QString where = QStringLiteral("trial %1").arg(trial);
            if (inPlace) {
                if (test::digest(oldPath) != before) {
                    // Only a finished carry-over puts the new file in place,
                    // with the old one kept whole beside it.
                    QCOMPARE(membersOfCurrent(oldPath), m_members);
                    QCOMPARE(test::digest(dir.filePath(upgrade::SafetyCopyName)), before);
                }
            } else {
                QVERIFY2(test::digest(oldPath) == before, qPrintable(where));
                if (QFileInfo::exists(newPath))
                    QCOMPARE(membersOfCurrent(newPath), m_members);
            }
        }
        qInfo("%d of 10 runs were killed before they ended (a whole run: %lld ms)", killedBeforeEnd,
              full);
    }
};

QTEST_GUILESS_MAIN(TestCliUpgrade)
#include "tst_cli_upgrade.moc"
