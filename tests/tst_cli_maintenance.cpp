// The maintenance commands: transfer-out and transfer-in between two sample
// chapters, sync with its counts and --dry-run, compact, reset-certification,
// delete-all and settings (show and set with the window's checks).

#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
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

// Runs statements on a file through a connection of its own (no rules).
bool change(const QString& path, const QStringList& statements) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : statements)
            ok = ok && q.exec(s);
        db.close();
    }
    QSqlDatabase::removeDatabase("edit");
    return ok;
}

quint32 bigEndian(const QByteArray& b, qint64 at, int bytes) {
    quint32 n = 0;
    for (int i = 0; i < bytes; ++i)
        n = (n << 8) | quint8(b[at + i]);
    return n;
}

// Overwrites, in place, one page holding rows of a table in the middle of
// the table (a child of its root page), as a failing disk or a bad copy
// would: reading the table then fails partway. False when the table fits in
// one page.
bool damageMiddleOfTable(const QString& path, const QString& table) {
    const int root =
        rowOf(path, "select rootpage from sqlite_master where name = '" + table + "'").toInt();
    QFile f(path);
    if (root <= 0 || !f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray all = f.readAll();
    qint64 pageSize = bigEndian(all, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 page = (root - 1) * pageSize;
    const qint64 header = page + (root == 1 ? 100 : 0);
    if (quint8(all[header]) != 0x05) // not an interior page: one page only
        return false;
    const int cells = int(bigEndian(all, header + 3, 2));
    const qint64 cell = page + bigEndian(all, header + 12 + 2 * (cells / 2), 2);
    const qint64 child = bigEndian(all, cell, 4);
    f.seek((child - 1) * pageSize);
    f.write(QByteArray(int(pageSize), char(0xA5)));
    return true;
}

QStringList safetyCopies(const QString& folder, const QString& stem) {
    return QDir(folder).entryList({stem + "-before-*"}, QDir::Files);
}

} // namespace

class TestCliMaintenance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_a, m_b;

private slots:
    void initTestCase();
    void transferOutAndIn();
    void transferOutChecksBeforeWriting();
    void syncDryRunThenSync();
    void damagedOtherFileIsRefused();
    void secondSyncFindsNothingToChange();
    void dryRunMeetsTheRealRunsRefusal();
    void killedSafetyCopyIsNeverTakenForACopy();
    void wholeDatabaseActions();
    void progressLineOnATerminalOnly_data();
    void progressLineOnATerminalOnly();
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

// A value the receiving chapter could not read stops the transfer before
// anything is written, and the member stays.
void TestCliMaintenance::transferOutChecksBeforeWriting() {
    const QString db = m_dir.filePath("out.db");
    QVERIFY(QFile::copy(m_a, db));
    const QString id = rowOf(db, "select min(MemberID) from Members where not MemberLeft");
    QVERIFY(change(db, {"update Members set DateOfBirth = '0195-02-03' where MemberID = " + id}));
    const QString folder = m_dir.filePath("out");
    const QByteArray before = digest(db);
    const RunResult r = runProgram({"--db", db, "transfer-out", "--member", id, folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("line 15 (DateOfBirth)") &&
                 r.err.contains("Nothing was written; the member is not marked as left."),
             qPrintable(describe(r)));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QCOMPARE(digest(db), before);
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

void TestCliMaintenance::damagedOtherFileIsRefused() {
    const QString folder = m_dir.filePath("damaged");
    QVERIFY(QDir().mkpath(folder));
    const QString here = folder + "/here.db", other = folder + "/other.db";
    QVERIFY(QFile::copy(m_a, here));
    QVERIFY(QFile::copy(m_a, other));
    QVERIFY(damageMiddleOfTable(other, "VolunteerEventsParticipation"));

    const QByteArray before = digest(here);
    for (const QStringList& extra : {QStringList{"--dry-run"}, QStringList{}}) {
        const RunResult r = runProgram(QStringList{"--db", here, "sync", other} + extra);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("The table VolunteerEventsParticipation of " + other +
                                " could not be read: ") &&
                     r.err.contains("Nothing was synchronized."),
                 qPrintable(describe(r)));
        QVERIFY2(!r.out.contains("deleted"), qPrintable(r.out));
        QCOMPARE(digest(here), before);
        QCOMPARE(safetyCopies(folder, "here"), QStringList());
    }
}

void TestCliMaintenance::secondSyncFindsNothingToChange() {
    const QString folder = m_dir.filePath("twice");
    QVERIFY(QDir().mkpath(folder));
    const QString here = folder + "/here.db", other = folder + "/other.db";
    QVERIFY(QFile::copy(m_a, here));
    QVERIFY(QFile::copy(m_a, other));
    // Empty texts and lower-case letters the rules store otherwise, empty
    // hours the rules store as 0, and one real change.
    QVERIFY(change(other, {"update ClassParticipation set Recommend = ''",
                           "update FieldTripParticipation set Recommend = lower(Recommend)",
                           "update VolunteerEventsParticipation set TravelHours = null where "
                           "TravelHours = 0",
                           "update VolunteerEventsParticipation set Recommend = '' where rowid "
                           "in (select rowid from VolunteerEventsParticipation limit 3)",
                           "delete from MonthlyMeetingParticipation where rowid = (select "
                           "min(rowid) from MonthlyMeetingParticipation)"}));

    RunResult r = runProgram({"--db", here, "sync", other});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.out.contains("MonthlyMeetingParticipation: 0 added, 0 changed, 1 deleted\n"));
    QCOMPARE(safetyCopies(folder, "here").size(), 1);

    const QByteArray after = digest(here);
    r = runProgram({"--db", here, "sync", other});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY2(r.out.contains("ClassParticipation: 0 added, 0 changed, 0 deleted\n") &&
                 r.out.contains("VolunteerEventsParticipation: 0 added, 0 changed, 0 deleted\n") &&
                 r.out.contains("Nothing to change"),
             qPrintable(r.out));
    QVERIFY(!r.out.contains("Safety copy"));
    QCOMPARE(safetyCopies(folder, "here").size(), 1);
    QCOMPARE(digest(here), after);
}

void TestCliMaintenance::dryRunMeetsTheRealRunsRefusal() {
    const QString folder = m_dir.filePath("refused");
    QVERIFY(QDir().mkpath(folder));
    const QString here = folder + "/here.db", other = folder + "/other.db";
    QVERIFY(QFile::copy(m_a, here));
    QVERIFY(QFile::copy(m_a, other));
    // A class this chapter does not have: the rules refuse the row.
    QVERIFY(change(other, {"insert into ClassParticipation (MemberID, Class, Recommend) select "
                           "min(MemberID), 'No Such Class', 'Y' from Members"}));
    const QByteArray before = digest(here);

    RunResult r = runProgram({"--db", here, "sync", other, "--dry-run"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("ClassParticipation: 1 added"), qPrintable(r.out));
    QVERIFY2(r.err.contains("Class entered does not match any known class!") &&
                 r.err.contains("The synchronization would be refused: the ClassParticipation "
                                "row MemberID "),
             qPrintable(describe(r)));
    QVERIFY(r.out.contains("Dry run: nothing was changed."));
    QVERIFY(!r.out.contains("Finished"));
    QCOMPARE(digest(here), before);
    QCOMPARE(safetyCopies(folder, "here"), QStringList());

    r = runProgram({"--db", here, "sync", other});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Class entered does not match any known class!") &&
                 r.err.contains("Nothing was synchronized: the ClassParticipation row MemberID "),
             qPrintable(describe(r)));
    // No table is said to be finished when the whole run is taken back.
    QVERIFY2(!r.out.contains("Finished"), qPrintable(r.out));
    QCOMPARE(digest(here), before);
    QCOMPARE(safetyCopies(folder, "here"), QStringList());
}

void TestCliMaintenance::killedSafetyCopyIsNeverTakenForACopy() {
    const QString folder = m_dir.filePath("killed");
    QVERIFY(QDir().mkpath(folder));
    const QString db = folder + "/big.db";
    QVERIFY(QFile::copy(m_b, db));
    // Bulk that makes the copy take a while.
    QVERIFY(change(db, {"create table Padding (b)",
                        "with recursive n(i) as (select 1 union all select i + 1 from n where i "
                        "< 60) insert into Padding select randomblob(1000000) from n"}));
    const QString members = rowOf(db, "select count(*) from Members");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QF_BINARY"), {"--db", db, "delete-all", "--yes"});
    QVERIFY(p.waitForStarted());
    // Killed as soon as anything of the copy shows in the folder.
    QElapsedTimer t;
    t.start();
    const QDir dir(folder);
    while (t.elapsed() < 30000 && p.state() == QProcess::Running &&
           dir.entryList({"big-before-*", ".big.db.*"}, QDir::Files | QDir::Hidden).isEmpty())
        QThread::usleep(200);
    p.kill();
    p.waitForFinished();
    QVERIFY(t.elapsed() < 30000);

    // A file under a safety copy's name is a whole copy; nothing was deleted.
    for (const QString& name : safetyCopies(folder, "big")) {
        const QString copy = dir.filePath(name);
        QCOMPARE(rowOf(copy, "pragma integrity_check"), QString("ok"));
        QCOMPARE(rowOf(copy, "select count(*) from Padding"), QString("60"));
    }
    QCOMPARE(rowOf(db, "select count(*) from Members"), members);

    // The next job on the file clears what the killed one left.
    const RunResult r = runProgram({"--db", db, "delete-all", "--yes"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(dir.entryList({".big.db.*"}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!safetyCopies(folder, "big").isEmpty());
}

// On a terminal (a pseudo-terminal made by script) sync and compact show
// their progress on one rewritten line, cleared before the outcome; with
// stderr redirected there is no such line.
void TestCliMaintenance::progressLineOnATerminalOnly_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("line");
    QTest::newRow("compact") << "compact"
                             << "Compacting the database: checking (step 1 of 4)";
    QTest::newRow("sync") << "sync"
                          << "Synchronizing: 0 of ";
}

void TestCliMaintenance::progressLineOnATerminalOnly() {
    QFETCH(QString, command);
    QFETCH(QString, line);
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script (util-linux) makes the terminal; it is not installed");
    const QString db = m_dir.filePath("terminal.db");
    QFile::remove(db);
    QVERIFY(QFile::copy(m_b, db));
    QStringList args{"--db", db, command};
    if (command == "sync") {
        QVERIFY(change(db, {"delete from ClassParticipation"}));
        args << m_b;
    }
    const RunResult redirected = runProgram(args);
    QVERIFY2(redirected.exitCode == 0, qPrintable(describe(redirected)));
    QVERIFY2(!redirected.err.contains(line) && !redirected.err.contains("\x1b[K"),
             qPrintable(redirected.err));

    if (command == "sync")
        QVERIFY(change(db, {"delete from ClassParticipation"}));
    QStringList quoted;
    for (const QString& a : QStringList{qEnvironmentVariable("QF_BINARY")} + args)
        quoted << "'" + a + "'";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(script, {"-qec", quoted.join(' '), "/dev/null"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QString shown = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(shown.contains("\r" + line), qPrintable(shown));
    // Cleared before the outcome, which stands on a line of its own.
    const QString outcome = command == "sync" ? "Advanced Training Synchronization Finished"
                                              : "Compression and repair successful.";
    QVERIFY2(shown.contains("\r\x1b[K" + outcome), qPrintable(shown));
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
    // A line break cannot be stored: what is echoed is what was stored.
    r = runProgram({"--settings", ini, "settings", "Address/Address", "12 Elm St\nSuite 4"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(r.out, runProgram({"--settings", ini, "settings", "Address/Address"})
                        .out.prepend("Address/Address="));
    QVERIFY2(!r.out.contains("St\nSuite"), qPrintable(r.out));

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
