// The maintenance commands: transfer-out and transfer-in between two sample
// chapters, sync with its counts and --dry-run, compact, reset-certification,
// delete-all and settings (show and set with the window's checks). The
// chapter worked on is a file or a server's database; the other copy of a
// sync and the transfer files are files.

#include "testsupport.h"

#include "store/chapterdb.h"
#include "store/jobcontrol.h"
#include "store/schema.h"
#include "upkeep/chaptercopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using qf::test::RunResult;

namespace {

// A connection of its own to a chapter file or a server's database, closed
// again when it goes.
class Peek {
public:
    Peek(const QString& location, bool write = false) {
        if (qf::isServerLocation(location)) {
            QString error;
            qf::openServerConnection(
                m_name, location, write ? qf::OpenMode::ReadWrite : qf::OpenMode::ReadOnly, &error);
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
            db.setDatabaseName(location);
            db.open();
        }
    }
    ~Peek() { qf::closeConnection(m_name); }
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    const QString m_name = QStringLiteral("peek");
};

QString rowOf(const QString& location, const QString& sql) {
    Peek p(location);
    QSqlQuery q(p.db());
    q.exec(sql);
    return q.next() ? q.value(0).toString() : QString();
}

// What a chapter holds: the file's bytes, or every stored row of a
// server's database (with its identity), to show that nothing changed.
QByteArray digest(const QString& location) {
    if (!qf::isServerLocation(location))
        return qf::test::digest(location);
    Peek p(location);
    const qf::Engine& engine = qf::engineOf(p.db());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const qf::TableDef& t : qf::schemaTables()) {
        QStringList cols{"rowid"};
        for (const qf::FieldDef& f : t.fields)
            if (!f.calculated)
                cols << engine.name(f.name);
        hash.addData(t.name.toUtf8());
        for (const QString& row :
             qf::test::rowsOf(p.db(), QStringLiteral("select %1 from %2 order by rowid")
                                          .arg(cols.join(", "), engine.name(t.name))))
            hash.addData((row + u'\n').toUtf8());
    }
    return hash.result();
}

QString describe(const RunResult& r) {
    return QStringLiteral("exit %1\nout: %2\nerr: %3").arg(r.exitCode).arg(r.out, r.err);
}

// Runs statements on a chapter through a connection of its own (no rules).
bool change(const QString& location, const QStringList& statements) {
    Peek p(location, true);
    bool ok = p.db().isOpen();
    QSqlQuery q(p.db());
    for (const QString& s : statements)
        ok = ok && q.exec(s);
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

// The safety copies named after stem in folder and the folders in it.
QStringList safetyCopies(const QString& folder, const QString& stem) {
    QStringList found;
    QDirIterator it(folder, {stem + "-before-*"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// The chapter a test works on: a copy of a sample chapter file, as a file
// in the folder or, on the server's row, a database of the test server
// (its safety copies then go into the program's data folder).
struct Here {
    QString location;
    QString copies; // the folder its safety copies go into (or a folder above)
    QString stem;   // their names begin with stem + "-before-"
    std::unique_ptr<qf::test::ServerDatabase> server;

    Here(const QString& sample, const QString& folder, const QString& name,
         const QString& dataFolder) {
        if (qf::test::engineUnderTest() == qf::EngineKind::Postgres) {
            server = std::make_unique<qf::test::ServerDatabase>(false);
            location = server->location;
            copies = dataFolder;
            stem = server->name;
            QString error;
            if (qf::upkeep::copyChapter(sample, location, qf::JobControl{}, &error) < 0)
                qFatal("copy: %s", qPrintable(error));
        } else {
            location = QDir(folder).filePath(name + ".db");
            copies = folder;
            stem = name;
            QFile::remove(location);
            if (!QFile::copy(sample, location))
                qFatal("cannot copy %s", qPrintable(sample));
        }
    }
    bool onServer() const { return server != nullptr; }
    QStringList safetyCopies() const { return ::safetyCopies(copies, stem); }
};

} // namespace

class TestCliMaintenance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_a, m_b;
    // The program's data folder, where a server chapter's safety copies go.
    QString m_data;

    // Runs the program as runProgram does, keeping its data folder.
    RunResult run(const QStringList& args) const;

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void initTestCase();
    void transferOutAndIn();
    void transferOutChecksBeforeWriting();
    void syncDryRunThenSync();
    void syncWithACopyOnAServer();
    void damagedOtherFileIsRefused();
    void secondSyncFindsNothingToChange();
    void dryRunMeetsTheRealRunsRefusal();
    void killedSafetyCopyIsNeverTakenForACopy();
    void wholeDatabaseActions();
    void progressLineOnATerminalOnly_data();
    void progressLineOnATerminalOnly();
    void settingsShowAndSet();
};

RunResult TestCliMaintenance::run(const QStringList& args) const {
    RunResult r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir config;
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("XDG_DATA_HOME", m_data);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QF_BINARY"), args);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestCliMaintenance::initTestCase() {
    m_a = m_dir.filePath("a.db");
    m_b = m_dir.filePath("b.db");
    m_data = m_dir.filePath("data");
    for (const auto& [path, seed] : {std::pair{m_a, "5"}, std::pair{m_b, "9"}}) {
        const RunResult r = run({"--db", path, "--today", "2026-12-12", "demo", "--members", "15",
                                 "--years", "2", "--seed", seed});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    }
}

void TestCliMaintenance::transferOutAndIn() {
    QTemporaryDir dir;
    const Here from(m_a, dir.path(), "from", m_data), to(m_b, dir.path(), "to", m_data);
    const QString folder = dir.filePath("move");
    const QString id = rowOf(from.location, "select max(MemberID) from Members");
    RunResult r = run({"--db", from.location, "transfer-out", "--member", id, folder});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(QFileInfo(QDir(folder).filePath("TransferMember.txt")).isFile());
    QVERIFY(QFileInfo(QDir(folder).filePath("TransferHours.xml")).isFile());
    QCOMPARE(rowOf(from.location, "select MemberLeft from Members where MemberID = " + id),
             QString("1"));

    const QString name =
        rowOf(from.location, "select WholeName from Members where MemberID = " + id);
    r = run({"--db", to.location, "--today", "2026-12-12", "transfer-in", folder});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.err.contains("Member record has been imported."));
    QVERIFY(r.out.startsWith("MemberID="));
    const QString newId = r.out.section('\n', 0, 0).mid(9);
    QCOMPARE(rowOf(to.location, "select WholeName from Members where MemberID = " + newId), name);

    // The same files again: the person rules refuse the duplicate; no row is added.
    const QByteArray before = digest(to.location);
    r = run({"--db", to.location, "transfer-in", folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("A member with this name already exists.") &&
                 r.err.contains("Nothing was imported."),
             qPrintable(r.err));
    QCOMPARE(digest(to.location), before);

    r = run({"--db", from.location, "transfer-out", "--member", "30000", folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("There is no member with MemberID 30000."));
}

// A value the receiving chapter could not read stops the transfer before
// anything is written, and the member stays.
void TestCliMaintenance::transferOutChecksBeforeWriting() {
    QTemporaryDir dir;
    const Here here(m_a, dir.path(), "out", m_data);
    const QString& db = here.location;
    const QString id = rowOf(db, "select min(MemberID) from Members where MemberLeft = 0");
    QVERIFY(change(db, {"update Members set DateOfBirth = '0195-02-03' where MemberID = " + id}));
    const QString folder = dir.filePath("out");
    const QByteArray before = digest(db);
    const RunResult r = run({"--db", db, "transfer-out", "--member", id, folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("line 15 (DateOfBirth)") &&
                 r.err.contains("Nothing was written; the member is not marked as left."),
             qPrintable(describe(r)));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QCOMPARE(digest(db), before);
}

void TestCliMaintenance::syncDryRunThenSync() {
    QTemporaryDir dir;
    const Here chapter(m_a, dir.path(), "here", m_data);
    const QString& here = chapter.location;
    const QString other = dir.filePath("other.db");
    QVERIFY(QFile::copy(m_a, other));
    QVERIFY(change(other, {"delete from MonthlyMeetingParticipation where rowid in "
                           "(select rowid from MonthlyMeetingParticipation limit 2)"}));

    const QByteArray before = digest(here);
    RunResult r = run({"--db", here, "sync", other, "--dry-run"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY2(r.out.contains("MonthlyMeetingParticipation: 0 added, 0 changed, 2 deleted\n"),
             qPrintable(r.out));
    QVERIFY(r.out.contains("Dry run: nothing was changed."));
    QCOMPARE(digest(here), before);
    QCOMPARE(chapter.safetyCopies(), QStringList());

    r = run({"--db", here, "sync", other});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.out.contains("Monthly Meeting Synchronization Finished\n"));
    QVERIFY(r.out.contains("Synchronization Finished\n"));
    const QStringList copies = chapter.safetyCopies();
    QCOMPARE(copies.size(), 1);
    QVERIFY(QFileInfo(copies[0]).fileName().startsWith(chapter.stem + "-before-sync-"));
    QVERIFY2(r.out.contains("Safety copy: " + copies[0] + "\n"), qPrintable(r.out));
    QCOMPARE(rowOf(copies[0], "select count(*) from MonthlyMeetingParticipation"),
             rowOf(m_a, "select count(*) from MonthlyMeetingParticipation"));
    QCOMPARE(rowOf(here, "select count(*) from MonthlyMeetingParticipation"),
             rowOf(other, "select count(*) from MonthlyMeetingParticipation"));

    r = run({"--db", here, "sync", dir.filePath("nothing.db")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("is not there; nothing was synchronized."));
}

// The other copy named by its server address, which is never taken for a
// file name.
void TestCliMaintenance::syncWithACopyOnAServer() {
    QTemporaryDir dir;
    const Here chapter(m_a, dir.path(), "here", m_data);
    const QString changed = dir.filePath("changed.db");
    QVERIFY(QFile::copy(m_a, changed));
    QVERIFY(change(changed, {"delete from MonthlyMeetingParticipation where rowid in "
                             "(select rowid from MonthlyMeetingParticipation limit 2)"}));
    qf::test::ServerDatabase other(false);
    QString error;
    QVERIFY2(qf::upkeep::copyChapter(changed, other.location, qf::JobControl{}, &error) >= 0,
             qPrintable(error));

    const RunResult r = run({"--db", chapter.location, "sync", other.location});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY2(r.out.contains("MonthlyMeetingParticipation: 0 added, 0 changed, 2 deleted\n") &&
                 r.out.contains("Synchronization Finished\n"),
             qPrintable(r.out));
    QCOMPARE(rowOf(chapter.location, "select count(*) from MonthlyMeetingParticipation"),
             rowOf(changed, "select count(*) from MonthlyMeetingParticipation"));
}

void TestCliMaintenance::damagedOtherFileIsRefused() {
    QTemporaryDir dir;
    const Here chapter(m_a, dir.path(), "here", m_data);
    const QString& here = chapter.location;
    const QString other = dir.filePath("other.db");
    QVERIFY(QFile::copy(m_a, other));
    QVERIFY(damageMiddleOfTable(other, "VolunteerEventsParticipation"));

    const QByteArray before = digest(here);
    for (const QStringList& extra : {QStringList{"--dry-run"}, QStringList{}}) {
        const RunResult r = run(QStringList{"--db", here, "sync", other} + extra);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("The table VolunteerEventsParticipation of " + other +
                                " could not be read: ") &&
                     r.err.contains("Nothing was synchronized."),
                 qPrintable(describe(r)));
        QVERIFY2(!r.out.contains("deleted"), qPrintable(r.out));
        QCOMPARE(digest(here), before);
        QCOMPARE(chapter.safetyCopies(), QStringList());
    }
}

void TestCliMaintenance::secondSyncFindsNothingToChange() {
    QTemporaryDir dir;
    const Here chapter(m_a, dir.path(), "here", m_data);
    const QString& here = chapter.location;
    const QString other = dir.filePath("other.db");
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

    RunResult r = run({"--db", here, "sync", other});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.out.contains("MonthlyMeetingParticipation: 0 added, 0 changed, 1 deleted\n"));
    QCOMPARE(chapter.safetyCopies().size(), 1);

    const QByteArray after = digest(here);
    r = run({"--db", here, "sync", other});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY2(r.out.contains("ClassParticipation: 0 added, 0 changed, 0 deleted\n") &&
                 r.out.contains("VolunteerEventsParticipation: 0 added, 0 changed, 0 deleted\n") &&
                 r.out.contains("Nothing to change"),
             qPrintable(r.out));
    QVERIFY(!r.out.contains("Safety copy"));
    QCOMPARE(chapter.safetyCopies().size(), 1);
    QCOMPARE(digest(here), after);
}

void TestCliMaintenance::dryRunMeetsTheRealRunsRefusal() {
    QTemporaryDir dir;
    const Here chapter(m_a, dir.path(), "here", m_data);
    const QString& here = chapter.location;
    const QString other = dir.filePath("other.db");
    QVERIFY(QFile::copy(m_a, other));
    // A class this chapter does not have: the rules refuse the row.
    QVERIFY(change(other, {"insert into ClassParticipation (MemberID, Class, Recommend) select "
                           "min(MemberID), 'No Such Class', 'Y' from Members"}));
    const QByteArray before = digest(here);

    RunResult r = run({"--db", here, "sync", other, "--dry-run"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("ClassParticipation: 1 added"), qPrintable(r.out));
    QVERIFY2(r.err.contains("Class entered does not match any known class!") &&
                 r.err.contains("The synchronization would be refused: the ClassParticipation "
                                "row MemberID "),
             qPrintable(describe(r)));
    QVERIFY(r.out.contains("Dry run: nothing was changed."));
    QVERIFY(!r.out.contains("Finished"));
    QCOMPARE(digest(here), before);
    QCOMPARE(chapter.safetyCopies(), QStringList());

    r = run({"--db", here, "sync", other});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Class entered does not match any known class!") &&
                 r.err.contains("Nothing was synchronized: the ClassParticipation row MemberID "),
             qPrintable(describe(r)));
    // No table is said to be finished when the whole run is taken back.
    QVERIFY2(!r.out.contains("Finished"), qPrintable(r.out));
    QCOMPARE(digest(here), before);
    QCOMPARE(chapter.safetyCopies(), QStringList());
}

void TestCliMaintenance::killedSafetyCopyIsNeverTakenForACopy() {
    QTemporaryDir folder;
    const Here chapter(m_b, folder.path(), "big", m_data);
    const QString& db = chapter.location;
    // Bulk that makes the copy take a while: large rows in a file, many
    // rows on a server (where only the chapter's tables are copied).
    const QString bulk =
        chapter.onServer() ? "select count(*) from States" : "select count(*) from Padding";
    QVERIFY(change(db, chapter.onServer()
                           ? QStringList{"insert into States (StateCode, State) select 'P' || i, "
                                         "'Padding' from generate_series(1, 300000) i"}
                           : QStringList{"create table Padding (b)",
                                         "with recursive n(i) as (select 1 union all select i + 1 "
                                         "from n where i < 60) insert into Padding select "
                                         "randomblob(1000000) from n"}));
    const QString members = rowOf(db, "select count(*) from Members");
    const QString rows = rowOf(db, bulk);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", m_data);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QF_BINARY"), {"--db", db, "delete-all", "--yes"});
    QVERIFY(p.waitForStarted());
    // Killed as soon as anything of the copy shows in the folder.
    auto anything = [&](const QStringList& names) {
        QDirIterator it(chapter.copies, names, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext())
            found << it.next();
        return found;
    };
    // A file being written, or left by a job killed halfway: ".big.db.copying-..."
    // beside a file, ".NAME-before-...part-..." among a server's copies.
    const QString leftover = "." + chapter.stem + "*";
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && p.state() == QProcess::Running &&
           anything({chapter.stem + "-before-*", leftover}).isEmpty())
        QThread::usleep(200);
    p.kill();
    p.waitForFinished();
    QVERIFY(t.elapsed() < 30000);

    // A file under a safety copy's name is a whole copy; nothing was deleted.
    for (const QString& copy : chapter.safetyCopies()) {
        QCOMPARE(rowOf(copy, "pragma integrity_check"), QString("ok"));
        QCOMPARE(rowOf(copy, bulk), rows);
    }
    QCOMPARE(rowOf(db, "select count(*) from Members"), members);

    // The next job on the chapter clears what the killed one left.
    const RunResult r = run({"--db", db, "delete-all", "--yes"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY2(anything({leftover}).isEmpty(), qPrintable(anything({leftover}).join('\n')));
    QVERIFY(!chapter.safetyCopies().isEmpty());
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
    QTemporaryDir dir;
    const Here chapter(m_b, dir.path(), "terminal", m_data);
    const QString& db = chapter.location;
    // A server's chapter is checked and vacuumed, in two steps.
    if (chapter.onServer())
        line.replace("(step 1 of 4)", "(step 1 of 2)");
    QStringList args{"--db", db, command};
    if (command == "sync") {
        QVERIFY(change(db, {"delete from ClassParticipation"}));
        args << m_b;
    }
    const RunResult redirected = run(args);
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
    env.insert("XDG_DATA_HOME", m_data);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(script, {"-qec", quoted.join(' '), "/dev/null"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QString shown = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(shown.contains("\r" + line), qPrintable(shown));
    if (command == "compact" && chapter.onServer())
        QVERIFY2(shown.contains("\rCompacting the database: vacuuming (step 2 of 2)"),
                 qPrintable(shown));
    // Cleared before the outcome, which stands on a line of its own.
    const QString outcome = command == "sync" ? "Advanced Training Synchronization Finished"
                                              : "Compression and repair successful.";
    QVERIFY2(shown.contains("\r\x1b[K" + outcome), qPrintable(shown));
}

void TestCliMaintenance::wholeDatabaseActions() {
    QTemporaryDir dir;
    const Here chapter(m_b, dir.path(), "whole", m_data);
    const QString& db = chapter.location;
    RunResult r = run({"--db", db, "compact"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.err.contains("Compression and repair successful."));

    r = run({"--db", db, "reset-certification"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("add --yes"));
    r = run({"--db", db, "reset-certification", "--yes"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(rowOf(db, "select count(*) from Members where Certified = 1"), QString("0"));

    r = run({"--db", db, "delete-all"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(rowOf(db, "select count(*) from Members").toInt() > 0);
    r = run({"--db", db, "delete-all", "--yes"});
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
    RunResult r = run({"--settings", ini, "settings"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(r.out.split('\n').mid(0, 12),
             QStringList({"Address/Name=North Chapter", "Address/Abbrev=", "Address/Address=",
                          "Address/City=", "Address/State=WA",
                          "Address/ZipCode=", "Address/Webpage=", "Program/Database=" + m_b,
                          "Options/Title=0", "Options/Meeting=0", "Options/InitialCert=0",
                          "Options/InitialMonths=15"}));

    r = run({"--settings", ini, "settings", "Address/Abbrev", "QF; North, \\East"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    QVERIFY2(text.contains("\r\nAbbrev=QF; North, \\East\r\n"), text.constData());
    r = run({"--settings", ini, "settings", "address/abbrev"});
    QCOMPARE(r.out, QString("QF; North, \\East\n"));
    // A line break cannot be stored: what is echoed is what was stored.
    r = run({"--settings", ini, "settings", "Address/Address", "12 Elm St\nSuite 4"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(
        r.out,
        run({"--settings", ini, "settings", "Address/Address"}).out.prepend("Address/Address="));
    QVERIFY2(!r.out.contains("St\nSuite"), qPrintable(r.out));

    r = run({"--settings", ini, "settings", "Address/State", "or"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(r.out, QString("Address/State=OR\n"));

    const QByteArray before = digest(ini);
    r = run({"--settings", ini, "settings", "Address/State", "zz"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("State not found. Please re-enter!"));
    r = run({"--settings", ini, "settings", "Options/InitialMonths", "x"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(digest(ini), before);

    r = run({"--settings", ini, "settings", "Options/InitialMonths", "20"});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QVERIFY(r.err.contains("15 months is the maximum time allowed!"));
    QCOMPARE(r.out, QString("Options/InitialMonths=15\n"));

    // A shared database's address is a database location too; one holding
    // a password is not written into the settings.
    const QString address = "postgresql://ann@db.example.org:5433/north";
    r = run({"--settings", ini, "settings", "Program/Database", address});
    QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
    QCOMPARE(r.out, "Program/Database=" + address + "\n");
    const QByteArray kept = digest(ini);
    r = run({"--settings", ini, "settings", "Program/Database",
             "postgresql://ann:secret@db.example.org/north"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("~/.pgpass"), qPrintable(r.err));
    QCOMPARE(digest(ini), kept);
}

QTEST_MAIN(TestCliMaintenance)
#include "tst_cli_maintenance.moc"
