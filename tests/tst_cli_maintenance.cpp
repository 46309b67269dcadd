// The maintenance commands: transfer-out and transfer-in between two sample
// chapters, sync with its counts and --dry-run, compact, reset-certification,
// delete-all and settings (show and set with the window's checks).

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using qf::test::digest;
using qf::test::runProgram;
using qf::test::RunResult;

namespace {

QString rowOf(const QString& path, const QString& sql) {
    QString v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(sql);
        if (q.next())
            v = q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase("peek");
    return v;
}

QString describe(const RunResult& r) {
    return QStringLiteral("exit %1\nout: %2\nerr: %3").arg(r.exitCode).arg(r.out, r.err);
}

} // namespace

class TestCliMaintenance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_a, m_b;

private slots:
    void initTestCase();
    void transferOutAndIn();
    void syncDryRunThenSync();
    void wholeDatabaseActions();
    void settingsShowAndSet();
};

void TestCliMaintenance::initTestCase() {
    m_a = m_dir.filePath("a.db");
    m_b = m_dir.filePath("b.db");
    for (const auto& [path, seed] : {std::pair{m_a, "5"}, std::pair{m_b, "9"}}) {
        const RunResult r = runProgram({"--db", path, "--today", "2026-12-12", "demo", "--members",
                                        "15", "--years", "2", "--seed", seed});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    }
}

void TestCliMaintenance::transferOutAndIn() {
    const QString folder = m_dir.filePath("move");
    const QString id = rowOf(m_a, "select max(MemberID) from Members");
    RunResult r = runProgram({"--db", m_a, "transfer-out", "--member", id, folder});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(QFileInfo(QDir(folder).filePath("TransferMember.txt")).isFile());
    QVERIFY(QFileInfo(QDir(folder).filePath("TransferHours.xml")).isFile());
    QCOMPARE(rowOf(m_a, "select MemberLeft from Members where MemberID = " + id), QString("1"));

    const QString name = rowOf(m_a, "select WholeName from Members where MemberID = " + id);
    r = runProgram({"--db", m_b, "--today", "2026-12-12", "transfer-in", folder});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.err.contains("Member record has been imported."));
    QVERIFY(r.out.startsWith("MemberID="));
    const QString newId = r.out.section('\n', 0, 0).mid(9);
    QCOMPARE(rowOf(m_b, "select WholeName from Members where MemberID = " + newId), name);

    // The same files again: the person rules refuse the duplicate; no row is added.
    const QByteArray before = digest(m_b);
    r = runProgram({"--db", m_b, "transfer-in", folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("A member with this name already exists.") &&
                 r.err.contains("Nothing was imported."),
             qPrintable(r.err));
    QCOMPARE(digest(m_b), before);

    r = runProgram({"--db", m_a, "transfer-out", "--member", "30000", folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("There is no member with MemberID 30000."));
}

void TestCliMaintenance::syncDryRunThenSync() {
    const QString here = m_dir.filePath("here.db"), other = m_dir.filePath("other.db");
    QVERIFY(QFile::copy(m_a, here));
    QVERIFY(QFile::copy(m_a, other));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(other);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("delete from MonthlyMeetingParticipation where rowid in "
                                   "(select rowid from MonthlyMeetingParticipation limit 2)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("edit");

    const QByteArray before = digest(here);
    RunResult r = runProgram({"--db", here, "sync", other, "--dry-run"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY2(r.out.contains("MonthlyMeetingParticipation: 0 added, 0 changed, 2 deleted\n"),
             qPrintable(r.out));
    QVERIFY(r.out.contains("Dry run: nothing was changed."));
    QCOMPARE(digest(here), before);
    QCOMPARE(QDir(m_dir.path()).entryList({"here-*"}), QStringList());

    r = runProgram({"--db", here, "sync", other});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.out.contains("Monthly Meeting Synchronization Finished\n"));
    QVERIFY(r.out.contains("Synchronization Finished\n"));
    QVERIFY(r.out.contains("Safety copy: " + m_dir.path() + "/here-before-sync-"));
    QCOMPARE(rowOf(here, "select count(*) from MonthlyMeetingParticipation"),
             rowOf(other, "select count(*) from MonthlyMeetingParticipation"));

    r = runProgram({"--db", here, "sync", m_dir.filePath("nothing.db")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("is not there; nothing was synchronized."));
}

void TestCliMaintenance::wholeDatabaseActions() {
    const QString db = m_dir.filePath("whole.db");
    QVERIFY(QFile::copy(m_b, db));
    RunResult r = runProgram({"--db", db, "compact"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.err.contains("Compression and repair successful."));

    r = runProgram({"--db", db, "reset-certification"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("add --yes"));
    r = runProgram({"--db", db, "reset-certification", "--yes"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(rowOf(db, "select count(*) from Members where Certified"), QString("0"));

    r = runProgram({"--db", db, "delete-all"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(rowOf(db, "select count(*) from Members").toInt() > 0);
    r = runProgram({"--db", db, "delete-all", "--yes"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(rowOf(db, "select count(*) from Members"), QString("0"));
    const QString copy = r.out.section("Safety copy: ", 1).trimmed();
    QVERIFY(QFileInfo(copy).isFile());
    QVERIFY(rowOf(copy, "select count(*) from Members").toInt() > 0);
}

void TestCliMaintenance::settingsShowAndSet() {
    const QString ini = m_dir.filePath("Quillfern.ini");
    qf::test::writeFile(ini, "[Program]\r\nDatabase=" + m_b.toUtf8() +
                                 "\r\n[Address]\r\nName=North Chapter\r\nState=WA\r\n");
    RunResult r = runProgram({"--settings", ini, "settings"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(r.out.split('\n').mid(0, 12),
             QStringList({"Address/Name=North Chapter", "Address/Abbrev=", "Address/Address=",
                          "Address/City=", "Address/State=WA",
                          "Address/ZipCode=", "Address/Webpage=", "Program/Database=" + m_b,
                          "Options/Title=0", "Options/Meeting=0", "Options/InitialCert=0",
                          "Options/InitialMonths=15"}));

    r = runProgram({"--settings", ini, "settings", "Address/Abbrev", "QF; North, \\East"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    QVERIFY2(text.contains("\r\nAbbrev=QF; North, \\East\r\n"), text.constData());
    r = runProgram({"--settings", ini, "settings", "address/abbrev"});
    QCOMPARE(r.out, QString("QF; North, \\East\n"));

    r = runProgram({"--settings", ini, "settings", "Address/State", "or"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(r.out, QString("Address/State=OR\n"));

    const QByteArray before = digest(ini);
    r = runProgram({"--settings", ini, "settings", "Address/State", "zz"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("State not found. Please re-enter!"));
    r = runProgram({"--settings", ini, "settings", "Options/InitialMonths", "x"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(digest(ini), before);

    r = runProgram({"--settings", ini, "settings", "Options/InitialMonths", "20"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.err.contains("15 months is the maximum time allowed!"));
    QCOMPARE(r.out, QString("Options/InitialMonths=15\n"));
}

QTEST_MAIN(TestCliMaintenance)
#include "tst_cli_maintenance.moc"
