// The Settings window's whole-database actions: certification reset and
// deleting all data (one unit of work, with a safety copy written first),
// and the settings' checks; on a chapter file and on a server's database.

#include "testsupport.h"

#include "demo/demo.h"
#include "store/schema.h"
#include "upkeep/maintenance.h"
#include "upkeep/safetycopy.h"
#include "upkeep/settingvalues.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::Chapter;
using qf::test::rowsOf;

namespace {

// Every stored row of every table with its identity, as text: a server's
// database and a file copied from it give the same lines.
QStringList dump(const QSqlDatabase& db) {
    // Runs the Settings window's whole-database actions and setting checks on a demo chapter, for
    // each engine row that test::engineRows supplies. dump turns every stored row of every schema
    // table into text. This lets a database be compared before and after an action, and with the
    // SQLite safety copy written from it. copiesFolder and filesBefore give the files the
    // safety-copy folder should hold. XDG_DATA_HOME points at a temporary folder, so a server
    // chapter's copies land where the test can list and clear them.
    const Engine& engine = engineOf(db);
    QStringList out;
    for (const TableDef& t : schemaTables()) {
        // rowid fixes the row order and identity. Calculated fields are skipped because they are
        // not stored columns. Each name goes through engine.name so it is written the way that
        // engine expects.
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

// The files in the folder of the chapter's safety copies: beside a chapter
// file (the file itself among them), in the data folder for a server's.
QStringList copiesFolder(const Chapter& c) {
    return QDir(maintenance::safetyCopyFolder(c.path)).entryList(QDir::Files);
}

QStringList filesBefore(const Chapter& c) {
    return c.onServer() ? QStringList{} : QStringList{"chapter.db"};
}

QString count(const QSqlDatabase& db, const QString& table) {
    // Returns the single count cell as text, or an empty string if the query gave no row.
    return rowsOf(db, "select count(*) from " + table).value(0);
}

struct Sample {
    Chapter c;
    Sample() {
        QString error;
        // A demo chapter that fails to build stops the whole run, since no check means anything
        // without it.
        if (!demo::buildDemoChapter(*c.dm, {15, 2, 4}, &error))
            qFatal("demo: %s", qPrintable(error));
    }
};

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
    // The program's data folder, where a server chapter's safety copies go.
    QTemporaryDir m_data;

private slots:
    void initTestCase_data() { test::engineRows(); }
    // Qt's standard data location on Linux follows XDG_DATA_HOME, so the program's data folder
    // becomes this temporary directory.
    void initTestCase() { qputenv("XDG_DATA_HOME", m_data.path().toUtf8()); }
    void cleanup() {
        // Each test starts with no safety copies of a server's chapter.
        QDir(m_data.path()).removeRecursively();
        QDir().mkpath(m_data.path());
    }
    void resetCertification_data();
    void resetCertification();
    void deleteAllKeepsASafetyCopy();
    void deleteAllAnsweredNoChangesNothing();
    void deleteAllFailingHalfWayChangesNothing();
    void settingChecks_data();
    void settingChecks();
};

void TestMaintenance::resetCertification_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestMaintenance::resetCertification() {
    QFETCH(bool, answer);
    Sample s;
    const QSqlDatabase db = s.c.dm->database();
    QSqlQuery(db).exec("update Members set Certified = 1");
    // The single scripted answer decides the confirmation, and the action returns true only when
    // that answer was yes.
    s.c.messages.answers = {answer};
    QCOMPARE(maintenance::resetCertification(*s.c.dm), answer);
    QCOMPARE(s.c.messages.confirmations,
             QStringList{"Certification status for all members will be set to False. This is "
                         "irreversible. Reset now?"});
    // All members were certified beforehand. Yes leaves none certified, while no leaves the full
    // member count.
    QCOMPARE(rowsOf(db, "select count(*) from Members where Certified = 1"),
             QStringList{answer ? "0" : count(db, "Members")});
    QCOMPARE(s.c.messages.informations, answer ? QStringList{"Status reset"} : QStringList{});
}

void TestMaintenance::deleteAllKeepsASafetyCopy() {
    Sample s;
    // No handle on the connection is kept: the compaction closes and reopens it.
    const QStringList before = dump(s.c.dm->database());
    const QString contacts = count(s.c.dm->database(), "Contacts");
    const maintenance::DeleteAllResult r = maintenance::deleteAllData(*s.c.dm);
    QVERIFY2(r.ok, qPrintable(s.c.messages.errors.join('\n')));
    const QSqlDatabase after = s.c.dm->database(); // reopened by the compaction
    for (const QString& t : maintenance::deleteAllTables())
        QCOMPARE(count(after, t), QString("0"));
    for (const QString& t : QStringList{"ClassParticipation", "VolunteerEventsParticipation",
                                        "Classes", "InterestLevels"})
        QCOMPARE(count(after, t), QString("0"));
    QCOMPARE(count(after, "Contacts"), contacts);
    // States keeps its rows, and more than 50 of them shows it was not emptied.
    QVERIFY(count(after, "States").toInt() > 50);
    QCOMPARE(s.c.messages.informations.value(0), QString("Compression and repair successful."));
    QVERIFY(s.c.messages.informations.last().contains(r.safetyCopy));
    const QString stem = s.c.onServer() ? s.c.server->name : QStringLiteral("chapter");
    QVERIFY(QFileInfo(r.safetyCopy).fileName().startsWith(stem + "-before-delete-all-"));
    // The folder must hold exactly its earlier files plus the one copy. entryList sorts by name,
    // so the expected list is sorted too.
    QStringList copies = filesBefore(s.c) << QFileInfo(r.safetyCopy).fileName();
    copies.sort();
    QCOMPARE(copiesFolder(s.c), copies);
    {
        // The copy is an SQLite file even for a server chapter, so dumping it must give the lines
        // the database had before deletion.
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(r.safetyCopy);
        QVERIFY(copy.open());
        QCOMPARE(dump(copy), before);
        copy.close();
    }
    // removeDatabase comes after the block, so the QSqlDatabase holding the connection is already
    // gone. Otherwise Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase("copy");
}

void TestMaintenance::deleteAllAnsweredNoChangesNothing() {
    Sample s;
    const QStringList before = dump(s.c.dm->database());
    s.c.messages.answers = {false};
    QVERIFY(!maintenance::deleteAllData(*s.c.dm).ok);
    QCOMPARE(s.c.messages.confirmations,
             QStringList{"Deleting data is not reversible. Delete anyway?"});
    QCOMPARE(dump(s.c.dm->database()), before);
    QCOMPARE(copiesFolder(s.c), filesBefore(s.c));
}

void TestMaintenance::deleteAllFailingHalfWayChangesNothing() {
    Sample s;
    QSqlQuery q(s.c.dm->database());
    // Officers come late in the list: the tables before it are emptied first.
    if (s.c.onServer())
        QVERIFY2(q.exec("create function keep_officers() returns trigger language plpgsql as "
                        "$$ begin raise exception 'officers are kept'; end $$") &&
                     q.exec("create trigger keep_officers before delete on Officers for each "
                            "row execute function keep_officers()"),
                 qPrintable(q.lastError().text()));
    else
        QVERIFY(q.exec("create trigger keep_officers before delete on Officers "
                       "begin select raise(abort, 'officers are kept'); end"));
    const QStringList before = dump(s.c.dm->database());
    QVERIFY(count(s.c.dm->database(), "Officers").toInt() > 0);
    // The trigger refuses the deletion of Officers after earlier tables were emptied in the same
    // unit of work.
    QVERIFY(!maintenance::deleteAllData(*s.c.dm).ok);
    QVERIFY2(s.c.messages.errors.join('\n').contains("Nothing was deleted"),
             qPrintable(s.c.messages.errors.join('\n')));
    QVERIFY2(s.c.messages.errors.join('\n').contains("officers are kept"),
             qPrintable(s.c.messages.errors.join('\n')));
    // Identical dumps show the earlier deletions were rolled back, and the folder check shows no
    // safety copy was left behind.
    QCOMPARE(dump(s.c.dm->database()), before);
    QCOMPARE(copiesFolder(s.c), filesBefore(s.c));
}

void TestMaintenance::settingChecks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");  // the value afterwards
    QTest::addColumn<QString>("message"); // error or information, if any

    // Free text is stored as typed, with the semicolon, comma, backslash and trailing space
    // included.
    QTest::newRow("abbreviation as typed") << "address/abbrev"
                                           << "QF; North, \\East " << true << "QF; North, \\East "
                                           << "";
    QTest::newRow("state in lower case") << "Address/State"
                                         << "or" << true << "OR"
                                         << "";
    QTest::newRow("empty state") << "Address/State"
                                 << "" << true << ""
                                 << "";
    QTest::newRow("unknown state") << "Address/State"
                                   << "ZZ" << false << "WA"
                                   << "State not found. Please re-enter!";
    // A value above 15 is accepted but capped at 15, and the message says so.
    QTest::newRow("months above 15") << "Options/InitialMonths"
                                     << "20" << true << "15"
                                     << "15 months is the maximum time allowed!";
    QTest::newRow("months not a number") << "Options/InitialMonths"
                                         << "1x" << false << "12"
                                         << "'1x' is not a valid number of months.";
    QTest::newRow("flag 1") << "Options/Title"
                            << "1" << true << "1"
                            << "";
    // Flags take only 1 or 0, and a rejected 2 leaves the flag at 0.
    QTest::newRow("flag 2") << "Options/Title"
                            << "2" << false << "0"
                            << "Options/Title is 1 (on) or 0 (off), not \"2\".";
    QTest::newRow("unknown setting") << "Options/Colour"
                                     << "red" << false << ""
                                     << "There is no setting";
}

void TestMaintenance::settingChecks() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    Chapter c;
    Settings s;
    // Known starting values make a rejected change visible, because the stored value stays WA or
    // 12.
    s.state = "WA";
    s.initialCertMonths = 12;
    QCOMPARE(maintenance::setSettingValue(*c.dm, s, name, value), accepted);
    QCOMPARE(maintenance::settingValue(s, name), stored);
    const QString said = c.messages.last();
    // The last message said is matched by prefix. An empty expected message means nothing at all
    // was said.
    QVERIFY2(message.isEmpty() ? said.isEmpty() : said.startsWith(message), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
