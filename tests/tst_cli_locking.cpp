// Two programs on one chapter file: a write waits while the other holds its
// lock for a moment, and says plainly when the file stays in use.

#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using qf::test::runProgram;

namespace {

// Starts the program on db with a busy timeout of timeoutMs (empty: the
// program's own).
void start(QProcess& p, const QTemporaryDir& home, const QStringList& args,
           const QString& timeoutMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    if (timeoutMs.isEmpty())
        env.remove("QUILLFERN_BUSY_TIMEOUT_MS");
    else
        env.insert("QUILLFERN_BUSY_TIMEOUT_MS", timeoutMs);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QF_BINARY"), args);
}

} // namespace

class TestCliLocking : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString db;

    // Another program's connection to the file.
    QSqlDatabase other() {
        QSqlDatabase d = QSqlDatabase::database("other", false);
        if (!d.isValid()) {
            d = QSqlDatabase::addDatabase("QSQLITE", "other");
            d.setDatabaseName(db);
        }
        if (!d.isOpen())
            d.open();
        return d;
    }
    QString members() {
        return runProgram({"--db", db, "query", "SELECT FirstName FROM Members ORDER BY 1"}).out;
    }

private slots:
    void initTestCase() {
        db = dir.filePath("chapter.db");
        QCOMPARE(runProgram({"init", db}).exitCode, 0);
    }
    void cleanupTestCase() {
        QSqlDatabase::database("other", false).close();
        QSqlDatabase::removeDatabase("other");
    }

    // The other program holds the lock longer than the write waits.
    void fileInUse_data() {
        QTest::addColumn<QString>("hold");
        QTest::newRow("other program writing")
            << "BEGIN IMMEDIATE;UPDATE LocalInformation SET Version = Version";
        QTest::newRow("other program reading") << "BEGIN;SELECT count(*) FROM States";
        QTest::newRow("other program holding the whole file")
            << "BEGIN EXCLUSIVE;UPDATE LocalInformation SET Version = Version";
    }
    void fileInUse() {
        QFETCH(QString, hold);
        QSqlQuery q(other());
        for (const QString& s : hold.split(';'))
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        if (q.isSelect())
            QVERIFY(q.next());
        QProcess p;
        QTemporaryDir home;
        start(p, home, {"--db", db, "add", "Members", "FirstName=Ann", "LastName=Lee"}, "200");
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        q.finish();
        QVERIFY(q.exec("ROLLBACK"));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("The chapter database is in use by another program."),
                 qPrintable(err));
        QVERIFY2(!err.contains("locked"), qPrintable(err));
        QCOMPARE(members(), QString("FirstName\n"));
    }

    // A lock held for a moment is waited for.
    void briefLockIsWaitedFor() {
        QSqlQuery q(other());
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        QVERIFY(q.exec("UPDATE LocalInformation SET Version = Version"));
        QProcess p;
        QTemporaryDir home;
        start(p, home, {"--db", db, "add", "Members", "FirstName=Bo", "LastName=Ray"}, {});
        QVERIFY(p.waitForStarted());
        QTest::qWait(400);
        QVERIFY(q.exec("COMMIT"));
        if (p.state() != QProcess::NotRunning)
            QVERIFY(p.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(members(), QString("FirstName\nBo\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliLocking)
#include "tst_cli_locking.moc"
