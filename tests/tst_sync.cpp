// Synchronization with another copy of the chapter database: the counts per
// table, the six tables made equal (keys ignoring letter case), a refused row
// or an unsuitable file leaving this database exactly as it was, a cancel
// taking every row back, and the safety copy written first. This chapter is
// a file or a server's database; the other copy is a chapter file.

#include "testsupport.h"

#include "demo/demo.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "store/schema.h"
#include "upkeep/chaptercopy.h"
#include "upkeep/safetycopy.h"
#include "upkeep/synchronize.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::Chapter;
using qf::test::rowsOf;

namespace {

// Every stored row of every table with its identity, as text: a file and a
// server's database (or a file copied from it) holding the same rows give
// the same lines.
QStringList dump(const QSqlDatabase& db) {
    const Engine& engine = engineOf(db);
    QStringList out;
    for (const TableDef& t : schemaTables()) {
        QStringList cols{"rowid"};
        for (const FieldDef& f : t.fields)
            if (!f.calculated)
                cols << engine.name(f.name);
        out << "== " + t.name;
        out << rowsOf(db, QStringLiteral("select %1 from %2 order by rowid")
                              .arg(cols.join(", "), engine.name(t.name)));
    }
    return out;
}

// Runs statements on a connection (no rules), stopping at the first that
// fails.
void run(const QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    for (const QString& s : statements)
        QVERIFY2(q.exec(s), qPrintable(s + ": " + q.lastError().text()));
}

// Runs statements on a file through a connection of its own (no rules, no
// foreign keys), for the other copy's differences.
void sql(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        run(db, statements);
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
}

// The six tables' rows as synchronization compares them: keys in lower case
// and the updated columns, sorted.
QStringList participation(const QSqlDatabase& db) {
    QStringList out;
    for (const maintenance::SyncTable& t : maintenance::syncTables()) {
        QStringList cols;
        for (const QString& k : t.keys)
            cols << "lower(cast(" + k + " as text))";
        cols << t.updated;
        QStringList rows =
            rowsOf(db, QStringLiteral("select %1 from %2").arg(cols.join(", "), t.table));
        rows.sort();
        out << "== " + t.table << rows;
    }
    return out;
}

QStringList participation(const QString& path) {
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "compare");
        db.setDatabaseName(path);
        db.open();
        out = participation(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("compare");
    return out;
}

// A sample chapter here (a file or a server's database) and a file copy of
// it, the other copy.
struct Pair {
    Chapter here;
    QString other;
    Pair() {
        QString error;
        if (!demo::buildDemoChapter(*here.dm, {20, 2, 3}, &error))
            qFatal("demo: %s", qPrintable(error));
        other = here.dir.filePath("other.db");
        if (here.onServer()) {
            if (upkeep::copyChapter(here.path, other, JobControl{}, &error) < 0)
                qFatal("copy: %s", qPrintable(error));
        } else {
            QFile::copy(here.path, other);
        }
    }
    // The safety copies of this chapter written before a sync.
    QStringList safetyCopies() const {
        const QString stem = here.onServer() ? here.server->name : QStringLiteral("chapter");
        return QDir(maintenance::safetyCopyFolder(here.path))
            .entryList({stem + "-before-sync-*"}, QDir::Files);
    }
    maintenance::SyncPlan plan() {
        maintenance::SyncPlan p;
        QString error;
        if (!maintenance::planSynchronization(*here.dm, other, &p, &error))
            qFatal("plan: %s", qPrintable(error));
        return p;
    }
};

} // namespace

class TestSync : public QObject {
    Q_OBJECT
    // The program's data folder, where a server chapter's safety copies go.
    QTemporaryDir m_data;

private slots:
    void initTestCase_data() { test::engineRows(); }
    void initTestCase() { qputenv("XDG_DATA_HOME", m_data.path().toUtf8()); }
    void countsThenEqualTables();
    void emptyOtherTablesAreCountedAsDeletions();
    void rowsAreMatchedWhateverTheirStoredOrder();
    void repeatedKeysAreNamed();
    void refusedRowChangesNothing_data();
    void refusedRowChangesNothing();
    void unsuitableFileIsRefused_data();
    void unsuitableFileIsRefused();
    void cancelLeavesTheFileAsItWas_data();
    void cancelLeavesTheFileAsItWas();
    void openTablesShowTheirMemberAfterwards_data();
    void openTablesShowTheirMemberAfterwards();
    void rowsStoredOtherwiseButReadTheSame_data();
    void rowsStoredOtherwiseButReadTheSame();
    void otherCopyOnAServer();
};

void TestSync::countsThenEqualTables() {
    Pair p;
    // The other copy: one training added, one class attendance gone, one
    // volunteer row with other travel hours, one trip key in other letter
    // case (the same row) and one recommendation changed only in a key's case.
    sql(p.other,
        {"insert into AdvancedTrainingParticipation (MemberID, Training, Recommend) "
         "select m.MemberID, a.Training, 'Y' from Members m, AdvancedTraining a "
         "where m.DateJoined <= a.TrainingDate and not exists (select 1 from "
         "AdvancedTrainingParticipation p where p.MemberID = m.MemberID and p.Training = "
         "a.Training) order by m.MemberID, a.Training limit 1",
         "delete from ClassParticipation where rowid = (select min(rowid) from "
         "ClassParticipation)",
         "update VolunteerEventsParticipation set TravelHours = coalesce(TravelHours, 0) + 1.5 "
         "where rowid = (select min(rowid) from VolunteerEventsParticipation)",
         "update FieldTripParticipation set Trip = upper(Trip) where rowid = (select min(rowid) "
         "from FieldTripParticipation)"});
    const maintenance::SyncPlan plan = p.plan();
    QCOMPARE(maintenance::planSummary(plan),
             QStringList({"AdvancedTrainingParticipation: 1 added, 0 changed, 0 deleted",
                          "BoardMeetingParticipation: 0 added, 0 changed, 0 deleted",
                          "ClassParticipation: 0 added, 0 changed, 1 deleted",
                          "FieldTripParticipation: 0 added, 0 changed, 0 deleted",
                          "MonthlyMeetingParticipation: 0 added, 0 changed, 0 deleted",
                          "VolunteerEventsParticipation: 0 added, 1 changed, 0 deleted"}));
    const QStringList before = dump(p.here.dm->database());
    QStringList progress;
    const maintenance::SyncResult r = maintenance::applySynchronization(
        *p.here.dm, plan, [&](const QString& t) { progress << t; });
    QVERIFY2(r.ok, qPrintable(p.here.messages.errors.join('\n')));
    QCOMPARE(progress,
             QStringList({"Starting Synchronization", "Advanced Training Synchronization Finished",
                          "Board Meeting Synchronization Finished",
                          "Class Synchronization Finished", "Field Trip Synchronization Finished",
                          "Monthly Meeting Synchronization Finished",
                          "Volunteer Event Synchronization Finished", "Synchronization Finished"}));
    QCOMPARE(participation(p.here.dm->database()), participation(p.other));
    // The trip row kept its own spelling: found, not added again.
    QCOMPARE(rowsOf(p.here.dm->database(),
                    "select count(*) from FieldTripParticipation where Trip = upper(Trip) and "
                    "Trip <> lower(Trip)"),
             QStringList{"0"});
    // The safety copy is the database as it was.
    QVERIFY(QFileInfo(r.safetyCopy).isFile());
    QCOMPARE(p.safetyCopies(), QStringList{QFileInfo(r.safetyCopy).fileName()});
    QCOMPARE(QFileInfo(r.safetyCopy).absolutePath(),
             QFileInfo(maintenance::safetyCopyFolder(p.here.path)).absoluteFilePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
        db.setDatabaseName(r.safetyCopy);
        QVERIFY(db.open());
        QCOMPARE(dump(db), before);
        db.close();
    }
    QSqlDatabase::removeDatabase("copy");
    // Run again: nothing left to do.
    QVERIFY(p.plan().isEmpty());
}

void TestSync::emptyOtherTablesAreCountedAsDeletions() {
    Pair p;
    QStringList empty;
    for (const auto& t : maintenance::syncTables())
        empty << "delete from " + t.table;
    sql(p.other, empty);
    const maintenance::SyncPlan plan = p.plan();
    for (const maintenance::SyncTablePlan& t : plan.tables)
        QCOMPARE(QString::number(t.deleted()),
                 rowsOf(p.here.dm->database(), "select count(*) from " + t.table.table).value(0));
    QVERIFY(plan.tables[5].deleted() > 0);
}

// The other copy holds its rows in another stored order (a member's rows
// written again last, others' rows first in reverse), a member with volunteer
// rows only here and one with them only there: every row still finds its
// match, whatever the order of the two files.
void TestSync::rowsAreMatchedWhateverTheirStoredOrder() {
    Pair p;
    const QStringList members =
        rowsOf(p.here.dm->database(),
               "select MemberID from VolunteerEventsParticipation group by MemberID "
               "having count(*) > 1 order by MemberID");
    QVERIFY(members.size() >= 4);
    const QString first = members[0], second = members[1], third = members[2];
    const QString last = members.last();
    sql(p.other,
        {// The first member's rows stored after every other row.
         "create temp table moved as select * from VolunteerEventsParticipation where MemberID = " +
             first,
         "delete from VolunteerEventsParticipation where MemberID = " + first,
         "insert into VolunteerEventsParticipation select * from moved",
         // The last member's rows stored before every other row, in reverse.
         "create temp table early as select * from VolunteerEventsParticipation where MemberID "
         "<> " +
             last + " order by rowid",
         "delete from VolunteerEventsParticipation where MemberID <> " + last,
         "update VolunteerEventsParticipation set rowid = -rowid",
         "insert into VolunteerEventsParticipation select * from early",
         // Only here: the second member's rows; there, one in other case.
         "delete from VolunteerEventsParticipation where MemberID = " + second,
         "update VolunteerEventsParticipation set Event = upper(Event), TravelHours = "
         "coalesce(TravelHours, 0) + 2 where rowid = (select max(rowid) from "
         "VolunteerEventsParticipation where MemberID = " +
             first + ")"});
    // Only there: the third member's rows.
    auto rowsOfMember = [&](const QString& id) {
        return rowsOf(p.here.dm->database(),
                      "select count(*) from VolunteerEventsParticipation where MemberID = " + id)
            .value(0)
            .toInt();
    };
    const int secondRows = rowsOfMember(second), thirdRows = rowsOfMember(third);
    QSqlQuery q(p.here.dm->database());
    QVERIFY(q.exec("delete from VolunteerEventsParticipation where MemberID = " + third));
    const maintenance::SyncPlan plan = p.plan();
    const maintenance::SyncTablePlan& hours = plan.tables[5];
    QCOMPARE(hours.deleted(), secondRows);
    QCOMPARE(hours.added(), thirdRows);
    QCOMPARE(hours.changed(), 1);
    for (int t = 0; t < 5; ++t)
        QVERIFY(!plan.tables[t].added() && !plan.tables[t].changed() && !plan.tables[t].deleted());
    const maintenance::SyncResult r = maintenance::applySynchronization(*p.here.dm, plan);
    QVERIFY2(r.ok, qPrintable(p.here.messages.errors.join('\n')));
    QCOMPARE(participation(p.here.dm->database()), participation(p.other));
    QVERIFY(p.plan().isEmpty());
}

// Rows of the other copy that share a key become one row here: the plan
// says so, naming the key and how many rows, instead of dropping them
// without a word.
void TestSync::repeatedKeysAreNamed() {
    Pair p;
    sql(p.other, {"insert into VolunteerEventsParticipation (MemberID, Event, EventDate, "
                  "EventHours, TravelHours) select MemberID, Event, EventDate, 0.25, 0 from "
                  "VolunteerEventsParticipation where rowid = (select min(rowid) from "
                  "VolunteerEventsParticipation)"});
    const maintenance::SyncPlan plan = p.plan();
    const QStringList summary = maintenance::planSummary(plan);
    const QString line = summary.filter("The other copy holds").value(0);
    QVERIFY2(line.startsWith("  The other copy holds 2 rows for MemberID ") &&
                 line.contains("; they are one row here, with the values of the last."),
             qPrintable(summary.join('\n')));
    QVERIFY(maintenance::applySynchronization(*p.here.dm, plan).ok);
    QCOMPARE(rowsOf(p.here.dm->database(), "select EventHours from VolunteerEventsParticipation "
                                           "where rowid = (select min(rowid) from "
                                           "VolunteerEventsParticipation)"),
             QStringList{"0.25"});
}

void TestSync::refusedRowChangesNothing_data() {
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("row");
    QTest::newRow("member not here")
        << QStringList{"insert into Members (MemberID, FirstName, LastName, WholeName) values "
                       "(999, 'Otto', 'Elsewhere', 'Otto Elsewhere')",
                       "insert into VolunteerEventsParticipation (MemberID, Event, EventDate, "
                       "EventHours) select 999, Event, EventStart, 2 from VolunteerEvents limit 1"}
        << "There is no member with MemberID 999 in this database."
        << "VolunteerEventsParticipation row MemberID 999";
    QTest::newRow("activity not here")
        << QStringList{"insert into AdvancedTraining (Training, TrainingDate, TrainingHours) "
                       "values ('Owls 1/5/2026', '2026-01-05', 2)",
                       "insert into AdvancedTrainingParticipation (MemberID, Training) select "
                       "max(MemberID), 'Owls 1/5/2026' from Members"}
        << "Training class entered does not match any known class!"
        << "Training \"Owls 1/5/2026\"";
    // A text that is no number in the other copy is neither read as 0 nor
    // taken over: the row is refused as a typed one would be.
    QTest::newRow("hours changed to a text")
        << QStringList{"update VolunteerEventsParticipation set EventHours = 'lots' where rowid = "
                       "(select min(rowid) from VolunteerEventsParticipation)"}
        << "EventHours: lots is not a valid number."
        << "VolunteerEventsParticipation row MemberID";
}

void TestSync::refusedRowChangesNothing() {
    QFETCH(QStringList, statements);
    QFETCH(QString, rule);
    QFETCH(QString, row);
    Pair p;
    // Changes in earlier tables that would be made before the refused row.
    statements.prepend("delete from ClassParticipation");
    sql(p.other, statements);
    const QStringList before = dump(p.here.dm->database());
    const maintenance::SyncResult r = maintenance::applySynchronization(*p.here.dm, p.plan());
    QVERIFY(!r.ok);
    const QString errors = p.here.messages.errors.join('\n');
    QVERIFY2(errors.contains(rule), qPrintable(errors));
    QVERIFY2(errors.contains("Nothing was synchronized: the ") && errors.contains(row),
             qPrintable(errors));
    QCOMPARE(dump(p.here.dm->database()), before);
    // The copy of an unchanged file is not left behind.
    QVERIFY(r.safetyCopy.isEmpty());
    QCOMPARE(p.safetyCopies(), QStringList());
}

void TestSync::unsuitableFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << "text"
                               << "it is not a chapter database";
    QTest::newRow("older version") << "old"
                                   << "has database version 2.0; only a chapter database";
    QTest::newRow("missing") << "missing"
                             << "is not there";
    QTest::newRow("itself") << "self"
                            << "is this chapter's own database";
}

void TestSync::unsuitableFileIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    Pair p;
    if (kind == "text")
        test::writeFile(p.other, "MemberID,Class\n1,Botany\n");
    else if (kind == "old")
        sql(p.other,
            {"delete from ClassParticipation", "update LocalInformation set Version = '2.0'"});
    else if (kind == "missing")
        QFile::remove(p.other);
    else
        p.other = p.here.path;
    const QStringList before = dump(p.here.dm->database());
    maintenance::SyncPlan plan;
    QString error;
    QVERIFY(!maintenance::planSynchronization(*p.here.dm, p.other, &plan, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(plan.tables.isEmpty());
    QCOMPARE(dump(p.here.dm->database()), before);
}

// Cancel after any row: every row written is taken back, the file is byte
// for byte as it was and the safety copy goes; the progress counts the rows
// of the plan.
void TestSync::cancelLeavesTheFileAsItWas_data() {
    QTest::addColumn<int>("after"); // rows written before the cancel
    // Two class rows to delete, then a volunteer row to change.
    QTest::newRow("first row") << 1;
    QTest::newRow("second row of a table") << 2;
    QTest::newRow("last row, in a later table") << -1;
}

void TestSync::cancelLeavesTheFileAsItWas() {
    QFETCH(int, after);
    Pair p;
    sql(p.other, {"delete from ClassParticipation where rowid in (select rowid from "
                  "ClassParticipation limit 2)",
                  "update VolunteerEventsParticipation set TravelHours = 3 where rowid = "
                  "(select min(rowid) from VolunteerEventsParticipation)"});
    const maintenance::SyncPlan plan = p.plan();
    const QStringList rowsBefore = dump(p.here.dm->database());
    QByteArray before;
    if (!p.here.onServer()) {
        p.here.dm->closeDatabase();
        before = test::digest(p.here.path);
        QString error;
        QVERIFY(p.here.dm->openDatabase(&error));
    }

    QList<qint64> done;
    qint64 total = 0;
    JobControl control;
    control.advanced = [&](qint64 d, qint64 t) {
        done << d;
        total = t;
    };
    control.cancelRequested = [&] { return done.last() == (after < 0 ? total : after); };
    QStringList said;
    const maintenance::SyncResult r = maintenance::applySynchronization(
        *p.here.dm, plan, [&](const QString& t) { said << t; }, maintenance::SyncRun::Real,
        control);
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QCOMPARE(total, 3);
    QCOMPARE(done.last(), after < 0 ? total : after);
    QVERIFY2(p.here.messages.errors.isEmpty(), qPrintable(p.here.messages.errors.join('\n')));
    QCOMPARE(said.last(), QString::fromLatin1(maintenance::SyncCancelledText));
    QVERIFY(r.safetyCopy.isEmpty());
    QCOMPARE(p.safetyCopies(), QStringList());
    QCOMPARE(dump(p.here.dm->database()), rowsBefore);
    if (!p.here.onServer()) {
        p.here.dm->closeDatabase();
        QCOMPARE(test::digest(p.here.path), before);
    }
}

void TestSync::openTablesShowTheirMemberAfterwards_data() {
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<bool>("refused");
    QTest::newRow("real run") << false << false;
    QTest::newRow("dry run") << true << false;
    QTest::newRow("refused row") << false << true;
}

// A screen shows a member's volunteer rows while the synchronization runs:
// afterwards the table object shows the rows of whichever member is
// current again, in its order, whether the changes were kept, taken back
// or refused.
void TestSync::openTablesShowTheirMemberAfterwards() {
    QFETCH(bool, dryRun);
    QFETCH(bool, refused);
    Pair p;
    QStringList statements{
        "delete from VolunteerEventsParticipation where rowid % 3 = 0",
        "update VolunteerEventsParticipation set EventHours = EventHours + 1 where rowid % 3 = 1"};
    if (refused)
        statements << "insert into VolunteerEvents (Event, EventStart) values ('Owl count "
                      "1/5/2026', '2026-01-05')"
                   << "insert into VolunteerEventsParticipation (MemberID, Event, EventDate, "
                      "EventHours) select max(MemberID), 'Owl count 1/5/2026', '2026-01-05', 2 "
                      "from Members";
    sql(p.other, statements);
    const QSqlDatabase db = p.here.dm->database();
    const QStringList ids = rowsOf(db, "select MemberID from VolunteerEventsParticipation group "
                                       "by MemberID having count(*) > 1 order by MemberID");
    QVERIFY(ids.size() >= 3);
    Table& members = p.here.dm->TableMembers;
    Table& hours = p.here.dm->TableVolunteerEventsParticipation;
    QVERIFY(members.open());
    QVERIFY(hours.open());
    QVERIFY(members.locate("MemberID", ids[1].toInt()));
    const QStringList order = hours.order();
    QVERIFY(!order.isEmpty());
    const maintenance::SyncResult r = maintenance::applySynchronization(
        *p.here.dm, p.plan(), {},
        dryRun ? maintenance::SyncRun::DryRun : maintenance::SyncRun::Real);
    QCOMPARE(r.ok, !refused);
    QCOMPARE(members.value("MemberID").toString(), ids[1]);
    QVERIFY(hours.isOpen());
    QCOMPARE(hours.order(), order);
    const int memberColumn = hours.fieldIndex("MemberID");
    for (const QString& id : {ids[0], ids[1], ids.last()}) {
        QVERIFY(members.locate("MemberID", id.toInt()));
        QCOMPARE(
            QString::number(hours.recordCount()),
            rowsOf(db, "select count(*) from VolunteerEventsParticipation where MemberID = " + id)
                .value(0));
        for (const Row& row : hours.rows())
            QCOMPARE(row.values[memberColumn].toString(), id);
    }
}

void TestSync::rowsStoredOtherwiseButReadTheSame_data() {
    QTest::addColumn<QStringList>("both");  // run on both files first
    QTest::addColumn<QStringList>("other"); // then on the other file
    const QString first = "where rowid = (select min(rowid) from VolunteerEventsParticipation)";
    const QString copyRow = "insert into VolunteerEventsParticipation (MemberID, Event, EventDate, "
                            "EventHours, TravelHours, Recommend) select MemberID, Event, "
                            "EventDate, EventHours, TravelHours, Recommend from "
                            "VolunteerEventsParticipation ";
    QTest::newRow("date with a time of day")
        << QStringList()
        << QStringList{"update VolunteerEventsParticipation set EventDate = EventDate || "
                       "' 00:00:00' " +
                       first};
    QTest::newRow("key of other letters in other case")
        << QStringList{"insert into VolunteerEvents (Event, EventStart) select 'été ' || Event, "
                       "EventStart from VolunteerEvents where Event = (select Event from "
                       "VolunteerEventsParticipation " +
                           first + ")",
                       "update VolunteerEventsParticipation set Event = 'été ' || Event " + first}
        << QStringList{"update VolunteerEventsParticipation set Event = 'ÉTÉ ' || substr(Event, "
                       "5) " +
                       first};
    QTest::newRow("a row twice in both") << QStringList{copyRow + first} << QStringList();
    QTest::newRow("a row twice here, once there")
        << QStringList{copyRow + first}
        << QStringList{"delete from VolunteerEventsParticipation where rowid = (select "
                       "max(rowid) from VolunteerEventsParticipation)"};
}

// The other file holds a member's rows in another stored form that reads as
// the same values (or keys equal ignoring letter case): nothing to do.
void TestSync::rowsStoredOtherwiseButReadTheSame() {
    QFETCH(QStringList, both);
    QFETCH(QStringList, other);
    Pair p;
    run(p.here.dm->database(), both);
    sql(p.other, both + other);
    QVERIFY2(p.plan().isEmpty(), qPrintable(maintenance::planSummary(p.plan()).join('\n')));
}

// The other copy named by its server address: the same plan as from the
// file it was copied from, and afterwards the same rows.
void TestSync::otherCopyOnAServer() {
    Pair p;
    sql(p.other, {"delete from ClassParticipation where rowid = (select min(rowid) from "
                  "ClassParticipation)",
                  "update VolunteerEventsParticipation set TravelHours = 4.5, Recommend = 'Y' "
                  "where rowid = (select max(rowid) from VolunteerEventsParticipation)"});
    test::ServerDatabase there(false);
    QString error;
    QVERIFY2(upkeep::copyChapter(p.other, there.location, JobControl{}, &error) >= 0,
             qPrintable(error));
    maintenance::SyncPlan plan;
    QVERIFY2(maintenance::planSynchronization(*p.here.dm, there.location, &plan, &error),
             qPrintable(error));
    QCOMPARE(maintenance::planSummary(plan), maintenance::planSummary(p.plan()));
    QCOMPARE(plan.tables[2].deleted(), 1);
    QCOMPARE(plan.tables[5].changed(), 1);
    const maintenance::SyncResult r = maintenance::applySynchronization(*p.here.dm, plan);
    QVERIFY2(r.ok, qPrintable(p.here.messages.errors.join('\n')));
    QCOMPARE(participation(p.here.dm->database()), participation(p.other));
    QVERIFY2(maintenance::planSynchronization(*p.here.dm, there.location, &plan, &error),
             qPrintable(error));
    QVERIFY(plan.isEmpty());
}

QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
