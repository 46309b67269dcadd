// Two programs on one chapter: a write waits while the other holds its lock
// for a moment, and says plainly when the chapter stays in use. On a server
// the lock that keeps writes out is a whole-chapter job's.

#include "clisupport.h"
#include "store/chapterdb.h"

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
    qf::test::CliChapters chapters{dir};
    QString db;
    QString otherName; // the other program's connection

    // Another program's connection to the chapter.
    QSqlDatabase other() {
        QSqlDatabase d = QSqlDatabase::database(otherName, false);
        if (!d.isValid()) {
            if (qf::test::onServer(db)) {
                QString error;
                if (!qf::openServerConnection(otherName, db, qf::OpenMode::ReadWrite, &error))
                    qWarning("%s", qPrintable(error));
                return QSqlDatabase::database(otherName, false);
            }
            d = QSqlDatabase::addDatabase("QSQLITE", otherName);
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
    void initTestCase_data() { qf::test::engineRows(); }
    // A chapter for each engine's tests.
    void init() {
        const QString engine =
            qf::test::engineUnderTest() == qf::EngineKind::Postgres ? "server" : "file";
        if (otherName != "other-" + engine) {
            cleanupTestCase();
            otherName = "other-" + engine;
            db = chapters.fresh("chapter.db");
        }
    }
    void cleanupTestCase() { qf::closeConnection(otherName); }

    // The other program holds the lock longer than the write waits.
    void fileInUse_data() {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("serverHold"); // empty: no such lock on a server
        const QString job = "BEGIN;" + qf::postgresEngine().lockForJob();
        QTest::newRow("other program writing")
            << "BEGIN IMMEDIATE;UPDATE LocalInformation SET Version = Version"
            << "";
        QTest::newRow("other program reading") << "BEGIN;SELECT count(*) FROM States"
                                               << "";
        QTest::newRow("other program holding the whole file")
            << "BEGIN EXCLUSIVE;UPDATE LocalInformation SET Version = Version" << job;
    }
    void fileInUse() {
        QFETCH(QString, hold);
        QFETCH(QString, serverHold);
        if (qf::test::onServer(db)) {
            if (serverHold.isEmpty())
                QSKIP("a server keeps only a whole-chapter job's writes apart from others'");
            hold = serverHold;
        }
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
        QVERIFY(q.exec(qf::test::onServer(db) ? "BEGIN" : "BEGIN IMMEDIATE"));
        QVERIFY(q.exec(qf::test::onServer(db) ? qf::postgresEngine().lockForJob()
                                              : "UPDATE LocalInformation SET Version = Version"));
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
