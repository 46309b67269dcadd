// Compacting and repairing a database file: the four outcome messages, a
// real file shrinking with its data kept, damaged files rebuilt or left
// alone, and files that must not be touched at all; a chapter on a server
// checked and vacuumed.

#include "testsupport.h"

#include "store/chapterdb.h"
#include "store/dbpack.h"
#include "store/jobcontrol.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <functional>

using namespace qf;

namespace {

// Runs work on a throw-away connection to path.
void withDb(const QString& path, const std::function<void(QSqlDatabase&)>& work) {
    // Gives each call its own connection name. Nested or repeated calls then never share an entry
    // in Qt's connection list.
    const QString name = "test_" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        // A failed QVERIFY returns from withDb itself. The work is skipped and the failure is
        // recorded for the running test.
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        work(db);
        db.close();
    }
    // Runs only after the handle's scope has closed. Removing a connection that is still held
    // makes Qt warn that it is in use.
    QSqlDatabase::removeDatabase(name);
}

// Prepares the statement and binds the values by position. A failure reports the statement
// together with the driver's error.
void exec(QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    for (const QVariant& b : binds)
        q.addBindValue(b);
    QVERIFY2(q.exec(), qPrintable(sql + ": " + q.lastError().text()));
}

// A table of people with an index; most rows deleted again so there is room
// to give back.
void makeDatabase(const QString& path) {
    // Inserts 2000 rows with 300-character notes inside one transaction, then deletes every row
    // whose ID is not a multiple of 4. That leaves 500 rows (4, 8, ..., 2000) and many freed
    // pages.
    withDb(path, [](QSqlDatabase& db) {
        exec(db, "CREATE TABLE People (ID INTEGER PRIMARY KEY, Name TEXT, Notes TEXT)");
        exec(db, "CREATE INDEX PeopleName ON People (Name)");
        db.transaction();
        for (int i = 1; i <= 2000; ++i)
            exec(db, "INSERT INTO People (ID, Name, Notes) VALUES (?, ?, ?)",
                 {i, QString("Name %1").arg(i, 5, 10, QChar('0')),
                  QString(300, QChar('a' + i % 26))});
        db.commit();
        exec(db, "DELETE FROM People WHERE ID % 4 <> 0");
    });
}

// Every row as one text, to compare before and after.
QString contents(const QString& path) {
    QString out;
    withDb(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT ID, Name, Notes FROM People ORDER BY ID"));
        while (q.next())
            out += q.value(0).toString() + '|' + q.value(1).toString() + '|' +
                   q.value(2).toString() + '\n';
    });
    return out;
}

QString integrity(const QString& path) {
    QString out;
    withDb(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec("PRAGMA integrity_check"))
            out = q.lastError().text();
        while (q.next())
            out += q.value(0).toString() + '\n';
    });
    // A sound file yields the single line "ok".
    return out.trimmed();
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    // A file that is missing or unreadable gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& dir) {
    // Lists folders as well as files, so a leftover temporary file or folder beside the database
    // shows up.
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestDbPack : public QObject {
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void packShrinksAndKeepsData();
    void untouchableFiles_data();
    void untouchableFiles();
    void readOnlyFileIsNotCompacted();
    void damagedIndexIsRebuilt();
    void unreadableDamageKeepsOriginal();
    void openConnectionKeepsWriting();
    void cancelKeepsTheFile_data();
    void cancelKeepsTheFile();
    void serverChapter_data();
    void serverChapter();
};

void TestDbPack::messages_data() {
    QTest::addColumn<bool>("repaired");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<QString>("message");
    QTest::newRow("both") << true << true << "Compression and repair successful.";
    QTest::newRow("repair failed") << false << true << "Repair not successful.";
    QTest::newRow("compaction failed") << true << false << "Compression not successful.";
    QTest::newRow("neither") << false << false << "Compression and repair not successful.";
}

void TestDbPack::messages() {
    QFETCH(bool, repaired);
    QFETCH(bool, compacted);
    QFETCH(QString, message);
    // Each pair of flags maps to exactly one of the four messages.
    QCOMPARE(packMessage(PackOutcome{repaired, compacted}), message);
}

void TestDbPack::packShrinksAndKeepsData() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("chapter data.db"); // a blank in the name
    makeDatabase(path);
    const QString before = contents(path);
    // 500 rows survive the delete in makeDatabase.
    QCOMPARE(before.count('\n'), 500);
    const qint64 sizeBefore = QFileInfo(path).size();
    // Captures the connection names, to check that packing leaves no connection of its own
    // registered.
    const QStringList connections = QSqlDatabase::connectionNames();

    const PackOutcome out = packDatabaseFile(path);
    QVERIFY(out.repaired);
    QVERIFY(out.compacted);
    // The file must shrink below half its size, because three quarters of the rows were deleted.
    QVERIFY2(QFileInfo(path).size() < sizeBefore / 2,
             qPrintable(QString("%1 -> %2").arg(sizeBefore).arg(QFileInfo(path).size())));
    QCOMPARE(contents(path), before);
    QCOMPARE(integrity(path), "ok");
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    // Nothing may be left beside the database after packing.
    QCOMPARE(filesIn(dir.path()), QStringList{"chapter data.db"});

    // Packing a packed file keeps it as it is in size and content.
    const qint64 packedSize = QFileInfo(path).size();
    QVERIFY(packDatabaseFile(path).compacted);
    QVERIFY(QFileInfo(path).size() <= packedSize);
    QCOMPARE(contents(path), before);

    // A relative path works as well.
    const QString old = QDir::currentPath();
    // A relative name is resolved against the current directory. The old directory is restored
    // before the check, so a failure cannot leave it changed.
    QDir::setCurrent(dir.path());
    const PackOutcome rel = packDatabaseFile("chapter data.db");
    QDir::setCurrent(old);
    QVERIFY(rel.repaired && rel.compacted);
}

void TestDbPack::untouchableFiles_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>": no file, "<dir>": a folder
    QTest::newRow("missing") << QByteArray("<none>");
    QTest::newRow("folder") << QByteArray("<dir>");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("Name,Hours\r\nAnn,3\r\n");
    // The length is given explicitly because the content holds NUL bytes.
    QTest::newRow("other binary file")
        << QByteArray("\x00\x01\x00\x00Other database\x00", 19) + QByteArray(4000, 'x');
    // Only the 16-byte SQLite header, with no pages after it.
    QTest::newRow("header only") << QByteArray("SQLite format 3\0", 16);
    QTest::newRow("header then garbage")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(8192, '\xA5');
}

void TestDbPack::untouchableFiles() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("quillfern.db");
    if (content == "<dir>") {
        QVERIFY(QDir().mkdir(path));
    } else if (content != "<none>") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QStringList filesBefore = filesIn(dir.path());
    // The modification time shows whether the file was written, even with its bytes unchanged.
    const QDateTime modified = QFileInfo(path).lastModified();

    const PackOutcome out = packDatabaseFile(path);
    QVERIFY(!out.repaired);
    QVERIFY(!out.compacted);
    QCOMPARE(packMessage(out), "Compression and repair not successful.");
    QCOMPARE(filesIn(dir.path()), filesBefore);
    if (content == "<none>")
        QVERIFY(!QFileInfo::exists(path));
    else if (content != "<dir>") {
        QCOMPARE(bytes(path), content);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
    }
}

void TestDbPack::readOnlyFileIsNotCompacted() {
    QTemporaryDir dir;
    const QString path = dir.filePath("quillfern.db");
    makeDatabase(path);
    const QByteArray before = bytes(path);
    // With the file read-only, the check can still pass, but compacting must fail and leave the
    // bytes as they were.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const PackOutcome out = packDatabaseFile(path);
    // Restores write access right after the call, before any assertion can return early.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(out.repaired); // the file is sound, nothing to repair
    QVERIFY(!out.compacted);
    QCOMPARE(packMessage(out), "Compression not successful.");
    QCOMPARE(bytes(path), before);
    QCOMPARE(filesIn(dir.path()), QStringList{"quillfern.db"});
}

void TestDbPack::damagedIndexIsRebuilt() {
    QTemporaryDir dir;
    const QString path = dir.filePath("quillfern.db");
    makeDatabase(path);
    const QString before = contents(path);
    // The index is declared on another column than the one it holds.
    withDb(path, [](QSqlDatabase& db) {
        // writable_schema allows sqlite_schema to be edited. The index's declared SQL then
        // disagrees with the entries it holds, so integrity_check fails while the table rows stay
        // intact.
        exec(db, "PRAGMA writable_schema = ON");
        exec(db, "UPDATE sqlite_schema SET sql = ? WHERE name = 'PeopleName'",
             {"CREATE INDEX PeopleName ON People (Notes)"});
    });
    QVERIFY(integrity(path) != "ok");
    // Sets unusual mode bits, which must survive the rebuild.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    const PackOutcome out = packDatabaseFile(path);
    QVERIFY(out.repaired);
    QVERIFY(out.compacted);
    QCOMPARE(integrity(path), "ok");
    QCOMPARE(contents(path), before);
    // Keeps only the nine classic mode bits, so Qt's extra per-user flags do not affect the
    // comparison.
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & modeBits,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(filesIn(dir.path()), QStringList{"quillfern.db"});
}

void TestDbPack::unreadableDamageKeepsOriginal() {
    QTemporaryDir dir;
    const QString path = dir.filePath("quillfern.db");
    makeDatabase(path);
    // Overwrite the table's root page and beyond with noise.
    QByteArray data = bytes(path);
    // The page size is stored big-endian at header bytes 16 and 17. The value 1 stands for 65536.
    int pageSize = (quint8(data[16]) << 8) | quint8(data[17]);
    if (pageSize == 1)
        pageSize = 65536;
    // Overwrites the bytes from the second page through the fourth with a repeating pattern,
    // leaving the first page and its header alone.
    for (int i = pageSize; i < 4 * pageSize && i < data.size(); ++i)
        data[i] = char((i * 37) & 0xFF);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QVERIFY(integrity(path) != "ok");

    const PackOutcome out = packDatabaseFile(path);
    QVERIFY(!out.repaired);
    QVERIFY(!out.compacted);
    // A file that cannot be read must stay byte for byte as it was.
    QCOMPARE(bytes(path), data);
    QCOMPARE(filesIn(dir.path()), QStringList{"quillfern.db"});
}

// A connection that had the file open while it was compacted writes on into
// the compacted file, not into one swapped away under it.
void TestDbPack::openConnectionKeepsWriting() {
    QTemporaryDir dir;
    const QString path = dir.filePath("quillfern.db");
    makeDatabase(path);
    const qint64 sizeBefore = QFileInfo(path).size();
    {
        // Opens a second connection and reads through it, so it holds the file open across the
        // pack.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        exec(other, "SELECT count(*) FROM People");
        const PackOutcome out = packDatabaseFile(path);
        QVERIFY(out.repaired && out.compacted);
        QVERIFY(QFileInfo(path).size() < sizeBefore / 2);
        // This row must land in the compacted file. A fresh connection reads it back to prove it.
        exec(other, "INSERT INTO People (ID, Name, Notes) VALUES (?, ?, ?)",
             {90001, "Written after", "x"});
        other.close();
    }
    // Removes the connection only after its handle has gone out of scope.
    QSqlDatabase::removeDatabase("other");
    withDb(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT Name FROM People WHERE ID = 90001") && q.next());
        QCOMPARE(q.value(0).toString(), QString("Written after"));
    });
    QCOMPARE(integrity(path), "ok");
}

// A cancel after any step before the file is replaced leaves it byte for
// byte as it was, with nothing beside it; the steps are counted to the end
// when the job runs whole.
void TestDbPack::cancelKeepsTheFile_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("after the check") << 1;
    QTest::newRow("after the copy") << 2;
    QTest::newRow("after the indexes") << 3;
    QTest::newRow("never") << 0;
}

void TestDbPack::cancelKeepsTheFile() {
    QFETCH(int, step);
    QTemporaryDir dir;
    const QString path = dir.filePath("quillfern.db");
    makeDatabase(path);
    const QByteArray before = bytes(path);
    QList<qint64> steps;
    JobControl control;
    // A file pack always reports 4 steps in all.
    control.advanced = [&](qint64 done, qint64 total) {
        QCOMPARE(total, 4);
        steps << done;
    };
    // Cancels once the last step reported equals the row's step.
    control.cancelRequested = [&] { return steps.last() == step; };
    const PackOutcome out = packDatabaseFile(path, control);
    QCOMPARE(filesIn(dir.path()), QStringList{"quillfern.db"});
    if (step == 0) {
        QVERIFY(out.repaired && out.compacted && !out.cancelled);
        // A full run reports every step from 0 to 4.
        QCOMPARE(steps, (QList<qint64>{0, 1, 2, 3, 4}));
        QVERIFY(bytes(path).size() < before.size());
        return;
    }
    QVERIFY(out.cancelled);
    // A cancelled pack reports its own message rather than one of the four.
    QCOMPARE(packMessage(out), QString::fromLatin1(PackCancelledMessage));
    QCOMPARE(steps.last(), step);
    QCOMPARE(bytes(path), before);
}

// A chapter on a server has no file to copy: the check that its tables are
// all there and readable, then VACUUM ANALYZE, its rows kept; a chapter
// that fails the check is not vacuumed, nor is one cancelled after it.
void TestDbPack::serverChapter_data() {
    // damage is SQL run on the chapter first; cancelAfter is the step at which to cancel, where -1
    // never cancels; lastStep is the last step the pack should report.
    QTest::addColumn<QString>("damage"); // run on the chapter first
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asKeeper"); // a role that owns none of the tables
    QTest::addColumn<int>("lastStep");
    // A whole chapter passes the check and is vacuumed, reaching step 2. A missing table stops at
    // step 0 with nothing vacuumed. A keeper passes the check but cannot vacuum, ending at step 1.
    QTest::newRow("whole chapter")
        << "" << -1 << "Compression and repair successful." << false << 2;
    QTest::newRow("a table missing")
        << "drop table Transfer" << -1 << "Compression and repair not successful." << false << 0;
    QTest::newRow("cancelled after the check")
        << "" << 1 << QString::fromLatin1(PackCancelledMessage) << false << 1;
    QTest::newRow("a keeper who owns no table")
        << "" << -1 << "Compression not successful." << true << 1;
}

void TestDbPack::serverChapter() {
    QFETCH(QString, damage);
    QFETCH(int, cancelAfter);
    QFETCH(QString, message);
    QFETCH(bool, asKeeper);
    QFETCH(int, lastStep);
    test::ServerDatabase server;
    const QString conn = "tst_dbpack_server";
    // Opens a connection, runs one statement and closes it again. If the connection cannot open,
    // the error is the only row, so it shows in the comparison.
    auto onServer = [&](const QString& sql) {
        QString error;
        QStringList rows;
        if (openServerConnection(conn, server.location, OpenMode::ReadWrite, &error))
            rows = test::rowsOf(QSqlDatabase::database(conn, false), sql);
        else
            rows << error;
        closeConnection(conn);
        return rows;
    };
    if (!damage.isEmpty()) {
        QString error;
        QVERIFY2(openServerConnection(conn, server.location, OpenMode::ReadWrite, &error),
                 qPrintable(error));
        QSqlQuery q(QSqlDatabase::database(conn, false));
        const bool done = q.exec(damage);
        // Takes the error text and finishes the query before the connection is closed.
        error = q.lastError().text();
        q.finish();
        closeConnection(conn);
        QVERIFY2(done, qPrintable(error));
    }
    QString location = server.location;
    if (asKeeper) {
        // The role name includes the server's name.
        const QString keeper = "qf_keeper_" + server.name;
        QString error;
        QVERIFY2(openServerConnection(conn, server.location, OpenMode::ReadWrite, &error),
                 qPrintable(error));
        {
            QSqlQuery q(QSqlDatabase::database(conn, false));
            // The role may log in and read and write every table, but owns none of them.
            for (const QString& sql :
                 {"create role " + keeper + " login",
                  "grant select, insert, update, delete on all tables in schema public to " +
                      keeper})
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        closeConnection(conn);
        // Changes the user in the location to the keeper. The check below confirms the text was
        // actually replaced.
        location.replace("postgresql://postgres@", "postgresql://" + keeper + "@");
        QVERIFY(location.contains(keeper));
    }
    // Counts the States rows before packing, to compare with the count afterwards.
    const QStringList states = onServer("select count(*) from States");
    // A connection is closed only once nothing holds it.
    QTest::failOnWarning(QRegularExpression("still in use"));
    QList<qint64> steps;
    JobControl control;
    control.advanced = [&](qint64 done, qint64 total) {
        // A server pack reports 2 steps in all.
        QCOMPARE(total, 2);
        steps << done;
    };
    control.cancelRequested = [&] { return steps.last() == cancelAfter; };
    const PackOutcome out = packDatabaseFile(location, control);
    QCOMPARE(packMessage(out), message);
    // The rows must be the same after packing, whatever the outcome.
    QCOMPARE(onServer("select count(*) from States"), states);
    const bool vacuumed = out.repaired && out.compacted;
    QCOMPARE(steps.last(), lastStep);
    // A vacuum must be recorded only when both the check and the compaction succeeded.
    QCOMPARE(onServer("select count(*) > 0 from pg_stat_user_tables where last_vacuum is not null"),
             QStringList{vacuumed ? "true" : "false"});
}

QTEST_GUILESS_MAIN(TestDbPack)
#include "tst_dbpack.moc"
