// The chapter database's structure and the table objects over it.

#include "store/chapterdb.h"
#include "store/query.h"
#include "store/schema.h"
#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace qf;
// The table objects themselves, without the record rules on them.
struct Chapter : qf::test::Chapter {
    // Builds the shared test chapter with Rules::None, so every test in this file works on the
    // bare table objects; tests that need a refusal or a side step add their own hook through
    // beforePost, afterPost or beforeDelete.
    Chapter() : qf::test::Chapter(qf::test::Rules::None) {}
};
using qf::test::rowsOf;

// QtTest runs each private slot as a test, and a slot's _data companion supplies its rows; because
// initTestCase_data fills a global table from engineRows, every test here runs once for each of
// those rows, so an expectation must hold on each engine that adds one.
class TestStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void schemaMatchesDefinition();
    void columnsInOrder_data();
    void columnsInOrder();
    void newDatabaseContents();
    void nameIndexesAddedOnOpen();
    void keysAreUnique_data();
    void keysAreUnique();
    void deletingParentCascades_data();
    void deletingParentCascades();
    void deletedMemberLeavesNothing();
    void keyChangeCascades();
    void textCutToWidth();
    void nullKeptApartFromEmptyText();
    void typesRoundTrip();
    void defaultOrders();
    void masterLink();
    void pendingDetailRow_data();
    void pendingDetailRow();
    void movesCountFromWrittenRow_data();
    void movesCountFromWrittenRow();
    void writeWhileAnotherProgramWrites_data();
    void writeWhileAnotherProgramWrites();
    void locate_data();
    void locate();
    void locateAfterWrites_data();
    void locateAfterWrites();
    void unitKinds_data();
    void unitKinds();
    void refusingHookLeavesRowEditing();
    void refusedAfterPostUndoesWrite();
    void writesWhileRefusing_data();
    void writesWhileRefusing();
    void cancelAndDelete();
    void setRowValuesByPosition();
    void derivedHours();
    void packThroughDataModule();
};

// Every column in its order; on a server the names are folded to lower
// case and the rows' identity comes last.
void TestStore::schemaMatchesDefinition() {
    Chapter c;
    for (const auto& t : schemaTables()) {
        // On a server the table is looked up under the name sqlName gives for it, since the test
        // expects the server to fold names to lower case; on a file the definition's name is used
        // as written.
        const QSqlRecord rec =
            c.dm->database().record(c.onServer() ? sqlName(*c.dm, t.name) : t.name);
        QStringList cols, expected;
        for (int i = 0; i < rec.count(); ++i)
            cols << rec.fieldName(i);
        for (const auto& f : t.fields)
            expected << (c.onServer() ? f.name.toLower() : f.name);
        // The server adds a trailing rowid column to every table, so it is appended last; the
        // comparison is of whole ordered lists, so a column that is missing, extra or out of place
        // fails here.
        if (c.onServer())
            expected << "rowid";
        QCOMPARE(cols, expected);
    }
}

// Each row pins one column of the definition by table, zero-based position, name, type name and
// width. Width is 0 for every non-text type listed, and text or memo widths are given as numbers;
// for example Members position 20 is Course as text of width 100, and position 33 is MemberPaid as
// yes/no.
void TestStore::columnsInOrder_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("width");
    QTest::newRow("member id") << "Members" << 0 << "MemberID"
                               << "int16" << 0;
    QTest::newRow("member paid last") << "Members" << 33 << "MemberPaid"
                                      << "yes/no" << 0;
    QTest::newRow("member course") << "Members" << 20 << "Course"
                                   << "text" << 100;
    QTest::newRow("member notes") << "Members" << 25 << "Notes"
                                  << "memo" << 0;
    QTest::newRow("friends organization after suffix") << "Friends" << 5 << "Organization"
                                                       << "text" << 40;
    QTest::newRow("friends email before phone") << "Friends" << 14 << "Email"
                                                << "text" << 50;
    QTest::newRow("friends phone") << "Friends" << 15 << "Phone"
                                   << "text" << 26;
    QTest::newRow("contacts organization") << "Contacts" << 8 << "Organization"
                                           << "text" << 40;
    QTest::newRow("contact phone 26") << "Contacts" << 14 << "HomePhone"
                                      << "text" << 26;
    QTest::newRow("transfer event 10") << "Transfer" << 2 << "Event"
                                       << "text" << 10;
    QTest::newRow("class participation 50") << "ClassParticipation" << 1 << "Class"
                                            << "text" << 50;
    QTest::newRow("classes key 100") << "Classes" << 1 << "Class"
                                     << "text" << 100;
    QTest::newRow("course name 25") << "Courses" << 1 << "Course"
                                    << "text" << 25;
    QTest::newRow("event reached int32") << "VolunteerEvents" << 11 << "NumberReached"
                                         << "int32" << 0;
    QTest::newRow("event miles") << "VolunteerEvents" << 22 << "Miles"
                                 << "real" << 0;
    QTest::newRow("alt member id last") << "VolunteerEventsAlt" << 27 << "MemberID"
                                        << "int16" << 0;
    QTest::newRow("alt training member last") << "AdvancedTrainingAlt" << 13 << "MemberID"
                                              << "int16" << 0;
    QTest::newRow("meeting date key") << "MonthlyMeetings" << 0 << "Meeting"
                                      << "date" << 0;
    QTest::newRow("committees year") << "Committees" << 0 << "Year"
                                     << "int16" << 0;
    QTest::newRow("milestone level") << "MemberMilestones" << 1 << "MileStoneLevel"
                                     << "text" << 7;
    QTest::newRow("version") << "LocalInformation" << 0 << "Version"
                             << "text" << 6;
}

void TestStore::columnsInOrder() {
    QFETCH(QString, table);
    QFETCH(int, index);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(int, width);
    // schemaTable gives a null pointer for a name it does not know; the QVERIFY ends the test
    // before it is dereferenced, and the index check below guards the fields lookup the same way.
    const TableDef* t = schemaTable(table);
    QVERIFY(t);
    QVERIFY(index < t->fields.size());
    QCOMPARE(t->fields[index].name, column);
    QCOMPARE(fieldTypeName(t->fields[index].type), type);
    QCOMPARE(t->fields[index].width, width);
}

void TestStore::newDatabaseContents() {
    Chapter c;
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Version FROM LocalInformation"), QStringList{"2.3"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM States"), QStringList{"57"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT State FROM States WHERE StateCode = 'DC'"),
             QStringList{"District of Columbia"});
    if (!c.onServer())
        QCOMPARE(rowsOf(c.dm->database(), "PRAGMA foreign_keys"), QStringList{"1"});
    QCOMPARE(schemaTables().size(), 34);
}

// A file of the current version made without the name look-up indexes gets
// them when opened for writing.
void TestStore::nameIndexesAddedOnOpen() {
    Chapter c;
    // The two queries count the same eight indexes, four tables times two kinds. The server side
    // matches names ending in _namelower or _namewide with a regular expression. SQLite's LIKE
    // treats an underscore as a wildcard, so the underscore is escaped to match only a literal
    // one.
    const QString count =
        c.onServer() ? "SELECT count(*) FROM pg_indexes WHERE indexname ~ '_name(lower|wide)$'"
                     : "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                       "name LIKE '%\\_Name%' ESCAPE '\\'";
    QCOMPARE(rowsOf(c.dm->database(), count), QStringList{"8"});
    QSqlQuery q(c.dm->database());
    // Each index is dropped under the name sqlName gives, so the same names work on both engines;
    // the zero count confirms all eight are gone before reopening.
    for (const char* t : {"Applications", "Members", "Contacts", "Friends"})
        for (const char* kind : {"NameLower", "NameWide"})
            QVERIFY(q.exec(QStringLiteral("DROP INDEX %1")
                               .arg(sqlName(*c.dm, QStringLiteral("%1_%2").arg(t, kind)))));
    QCOMPARE(rowsOf(c.dm->database(), count), QStringList{"0"});
    QString error;
    // Opening again on the same chapter is what restores the indexes; the count going from 0 back
    // to 8 shows that openDatabase adds every missing name index and none twice.
    QVERIFY2(c.dm->openDatabase(&error), qPrintable(error));
    QCOMPARE(rowsOf(c.dm->database(), count), QStringList{"8"});
}

// In each row the second statement repeats a key of the first. In the course row the CourseID
// differs and only the Course name repeats, so the row shows that course names are unique apart
// from the numeric id.
void TestStore::keysAreUnique_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("member id") << "INSERT INTO Members (MemberID, LastName) VALUES (1, 'A')"
                               << "INSERT INTO Members (MemberID, LastName) VALUES (1, 'B')";
    QTest::newRow("course name") << "INSERT INTO Courses (CourseID, Course) VALUES (1, 'C')"
                                 << "INSERT INTO Courses (CourseID, Course) VALUES (2, 'C')";
    QTest::newRow("class key") << "INSERT INTO Classes (Class) VALUES ('K 1/2/2020')"
                               << "INSERT INTO Classes (Class) VALUES ('K 1/2/2020')";
    QTest::newRow("meeting date") << "INSERT INTO BoardMeetings (Meeting) VALUES ('2020-01-02')"
                                  << "INSERT INTO BoardMeetings (Meeting) VALUES ('2020-01-02')";
    QTest::newRow("event type") << "INSERT INTO VolunteerEventsType VALUES ('Trail')"
                                << "INSERT INTO VolunteerEventsType VALUES ('Trail')";
    QTest::newRow("state code") << "INSERT INTO States VALUES ('ZZ', 'x')"
                                << "INSERT INTO States VALUES ('ZZ', 'y')";
}

// The first insert must pass, so a failure of the second can only come from the repeated key. The
// refusal is then recognised by the word "unique" anywhere in the engine's error text, in any
// letter case.
void TestStore::keysAreUnique() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    Chapter c;
    QSqlQuery q(c.dm->database());
    QVERIFY2(q.exec(first), qPrintable(q.lastError().text()));
    QVERIFY(!q.exec(second));
    QVERIFY2(q.lastError().text().contains("unique", Qt::CaseInsensitive),
             qPrintable(q.lastError().text()));
}

namespace {
// Runs one statement on the chapter's connection, and on failure reports the statement together
// with the engine's error text through QFAIL.
void exec(Chapter& c, const QString& sql) {
    QSqlQuery q(c.dm->database());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + ": " + q.lastError().text()));
}

// A small chapter: one member, one contact, one friend, a course with a
// class, every kind of activity and a row of each participation.
void fill(Chapter& c) {
    // Member 2 gets a row in every table that fill gives member 2 a row in, so deletion tests can
    // show that rows of the surviving member stay. InterestLevels gets a row for member 1 only,
    // with level 3, which pendingDetailRow expects as the stored value.
    for (const char* s : {
             "INSERT INTO Members (MemberID, FirstName, LastName) VALUES (1, 'Ann', 'Lee')",
             "INSERT INTO Members (MemberID, FirstName, LastName) VALUES (2, 'Bo', 'Ray')",
             "INSERT INTO Contacts (ContactID, FirstName, LastName) VALUES (1, 'Cy', 'Po')",
             "INSERT INTO Friends (FriendID, FirstName, LastName) VALUES (1, 'Di', 'Ma')",
             "INSERT INTO Donations VALUES (1, '2020-01-01', 'Seeds', 5)",
             "INSERT INTO ContactExpertise VALUES (1, 'Birds')",
             "INSERT INTO ContactExpertiseLevels VALUES (1, 'Birds', 2)",
             "INSERT INTO Interests VALUES (1, 'Trees')",
             "INSERT INTO InterestLevels VALUES (1, 'Trees', 3)",
             "INSERT INTO Courses (CourseID, Course) VALUES (1, 'Fall 2020')",
             "INSERT INTO Classes (Course, Class) VALUES ('Fall 2020', 'Soils 9/1/2020')",
             "INSERT INTO Classes (Course, Class) VALUES ('Fall 2020', 'Water 9/8/2020')",
             "INSERT INTO AdvancedTraining (Training) VALUES ('Moths 3/3/2021')",
             "INSERT INTO FieldTrips (Trip) VALUES ('Marsh 4/4/2021')",
             "INSERT INTO VolunteerEvents (Event) VALUES ('Cleanup 5/5/2021')",
             "INSERT INTO MonthlyMeetings (Meeting) VALUES ('2021-06-01')",
             "INSERT INTO BoardMeetings (Meeting) VALUES ('2021-06-02')",
         })
        exec(c, s);
    // Both members get one row in each participation table, which is why the cascade counts for
    // trainings, trips, events and meetings start at 2. Each ClassMakeUp row names Water as the
    // class made up and Soils as the original.
    for (int m : {1, 2}) {
        const QString id = QString::number(m);
        for (const QString& s : {
                 "INSERT INTO ClassParticipation VALUES (" + id + ", 'Soils 9/1/2020', 'Y')",
                 "INSERT INTO ClassMakeUp VALUES (" + id + ", 'Water 9/8/2020', 'Soils 9/1/2020')",
                 "INSERT INTO AdvancedTrainingParticipation VALUES (" + id +
                     ", 'Moths 3/3/2021', NULL)",
                 "INSERT INTO FieldTripParticipation VALUES (" + id + ", 'Marsh 4/4/2021', NULL)",
                 "INSERT INTO VolunteerEventsParticipation VALUES (" + id +
                     ", 'Cleanup 5/5/2021', '2021-05-05', 2, 1, NULL)",
                 "INSERT INTO MonthlyMeetingParticipation VALUES (" + id + ", '2021-06-01')",
                 "INSERT INTO BoardMeetingParticipation VALUES (" + id + ", '2021-06-02')",
                 "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) VALUES (" + id +
                     ", 'Transfer', 'Volunteer', '2020-01-01', 4)",
                 "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers) VALUES (" +
                     id + ", 'Cleanup 5/5/2021', '2021-05-05', 3)",
                 "INSERT INTO MemberCertifications VALUES (" + id + ", 2021, '2021-06-01')",
                 "INSERT INTO MemberMilestones VALUES (" + id + ", 'Bronze', '2021-06-01')",
                 "INSERT INTO VolunteerEventsAlt (Event, MemberID) VALUES ('Cleanup 5/5/2021', " +
                     id + ")",
                 "INSERT INTO AdvancedTrainingAlt (Training, MemberID) VALUES ('Moths 3/3/2021', " +
                     id + ")",
             })
            exec(c, s);
    }
}
} // namespace

// The before counts are traced from fill. Deleting the course removes 2 classes, 2
// ClassParticipation rows and 2 ClassMakeUp rows, 6 in all. Deleting the Soils class removes 2
// participations and both make-ups, which point at it through OriginalClass, 4 in all.
void TestStore::deletingParentCascades_data() {
    QTest::addColumn<QString>("deleteSql");
    QTest::addColumn<QString>("countSql");
    QTest::addColumn<int>("before");
    QTest::newRow("contact") << "DELETE FROM Contacts WHERE ContactID = 1"
                             << "SELECT count(*) FROM ContactExpertiseLevels" << 1;
    QTest::newRow("friend") << "DELETE FROM Friends"
                            << "SELECT count(*) FROM Donations" << 1;
    QTest::newRow("course") << "DELETE FROM Courses"
                            << "SELECT (SELECT count(*) FROM Classes) + (SELECT count(*) FROM "
                               "ClassParticipation) + (SELECT count(*) FROM ClassMakeUp)"
                            << 6;
    QTest::newRow("class")
        << "DELETE FROM Classes WHERE Class = 'Soils 9/1/2020'"
        << "SELECT (SELECT count(*) FROM ClassParticipation) + (SELECT count(*) FROM ClassMakeUp)"
        << 4;
    QTest::newRow("training") << "DELETE FROM AdvancedTraining"
                              << "SELECT count(*) FROM AdvancedTrainingParticipation" << 2;
    QTest::newRow("trip") << "DELETE FROM FieldTrips"
                          << "SELECT count(*) FROM FieldTripParticipation" << 2;
    QTest::newRow("event") << "DELETE FROM VolunteerEvents"
                           << "SELECT count(*) FROM VolunteerEventsParticipation" << 2;
    QTest::newRow("monthly meeting") << "DELETE FROM MonthlyMeetings"
                                     << "SELECT count(*) FROM MonthlyMeetingParticipation" << 2;
    QTest::newRow("board meeting") << "DELETE FROM BoardMeetings"
                                   << "SELECT count(*) FROM BoardMeetingParticipation" << 2;
    QTest::newRow("interest") << "DELETE FROM Interests"
                              << "SELECT count(*) FROM InterestLevels" << 1;
    QTest::newRow("expertise") << "DELETE FROM ContactExpertise"
                               << "SELECT count(*) FROM ContactExpertiseLevels" << 1;
}

// Checking the count before the delete shows the rows were there, so the later 0 comes from the
// cascade and not from an empty fill.
void TestStore::deletingParentCascades() {
    QFETCH(QString, deleteSql);
    QFETCH(QString, countSql);
    QFETCH(int, before);
    Chapter c;
    fill(c);
    QCOMPARE(rowsOf(c.dm->database(), countSql), QStringList{QString::number(before)});
    exec(c, deleteSql);
    QCOMPARE(rowsOf(c.dm->database(), countSql), QStringList{"0"});
}

// Deleting member 1 through the table object must clear every table that has a MemberID column,
// whether the engine's cascade or the table object does the work.
void TestStore::deletedMemberLeavesNothing() {
    Chapter c;
    fill(c);
    // Deleting through the table object, as every screen does.
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    QVERIFY(m.locate("MemberID", 1));
    QVERIFY(m.remove());
    for (const auto& t : schemaTables()) {
        // Members itself is skipped. InterestLevels is skipped because fill gives member 2 no row
        // there, so the check that member 2 keeps its rows could not hold. A new table with a
        // MemberID column needs a member-2 row in fill, or the check for member 2 fails.
        if (t.indexOf("MemberID") < 0 || t.name == "Members" || t.name == "InterestLevels")
            continue;
        QCOMPARE(rowsOf(c.dm->database(),
                        QString("SELECT count(*) FROM %1 WHERE MemberID = 1").arg(t.name)),
                 QStringList{"0"});
        // The other member keeps its rows.
        QVERIFY2(rowsOf(c.dm->database(),
                        QString("SELECT count(*) FROM %1 WHERE MemberID = 2").arg(t.name)) !=
                     QStringList{"0"},
                 qPrintable(t.name));
    }
}

// Renaming a parent key must carry into every referencing column, including ClassMakeUp's
// OriginalClass and the Course column of Classes; DISTINCT returning the single new value shows no
// row kept the old one.
void TestStore::keyChangeCascades() {
    Chapter c;
    fill(c);
    exec(c, "UPDATE Classes SET Class = 'Soils 9/2/2020' WHERE Class = 'Soils 9/1/2020'");
    QCOMPARE(rowsOf(c.dm->database(), "SELECT DISTINCT Class FROM ClassParticipation"),
             QStringList{"Soils 9/2/2020"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT DISTINCT OriginalClass FROM ClassMakeUp"),
             QStringList{"Soils 9/2/2020"});
    exec(c, "UPDATE Courses SET Course = 'Autumn 2020'");
    QCOMPARE(rowsOf(c.dm->database(), "SELECT DISTINCT Course FROM Classes"),
             QStringList{"Autumn 2020"});
    exec(c, "UPDATE VolunteerEvents SET Event = 'Cleanup 5/6/2021'");
    QCOMPARE(rowsOf(c.dm->database(), "SELECT DISTINCT Event FROM VolunteerEventsParticipation"),
             QStringList{"Cleanup 5/6/2021"});
    exec(c, "UPDATE MonthlyMeetings SET Meeting = '2021-06-03'");
    QCOMPARE(rowsOf(c.dm->database(), "SELECT DISTINCT Meeting FROM MonthlyMeetingParticipation"),
             QStringList{"2021-06-03"});
}

// Transfer's Event column is 10 wide (see columnsInOrder), so the 11-character "Field Trips" is
// stored and read back as "Field Trip". MemberID is never set here: it comes from the Members row
// located just before, through the master link.
void TestStore::textCutToWidth() {
    Chapter c;
    fill(c);
    Table& t = c.dm->TableTransfer;
    QVERIFY(c.dm->TableMembers.open());
    QVERIFY(c.dm->TableMembers.locate("MemberID", 1));
    QVERIFY(t.open());
    QVERIFY(t.append());
    t.setValue("Type", "Exception");
    t.setValue("Event", "Field Trips");
    t.setValue("Date", QDate(2021, 1, 1));
    QVERIFY(t.post());
    QCOMPARE(t.text("Event"), QString("Field Trip"));
    QCOMPARE(t.value("MemberID").toInt(), 1);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Event FROM Transfer WHERE Type = 'Exception'"),
             QStringList{"Field Trip"});
}

// Prefix is set to empty text and Suffix to a null QVariant; the casts to integer make both
// engines report the three tests as 0|1|1. After reopening, the read side must keep the same
// difference.
void TestStore::nullKeptApartFromEmptyText() {
    Chapter c;
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    QVERIFY(m.append());
    m.setValue("MemberID", 7);
    m.setValue("Prefix", QString(""));
    m.setValue("Suffix", QVariant());
    QVERIFY(m.post());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT cast(Prefix IS NULL as integer), cast(Prefix = '' as "
                                      "integer), cast(Suffix IS NULL as integer) FROM Members"),
             QStringList{"0|1|1"});
    c.reopen();
    QVERIFY(c.dm->TableMembers.open());
    QVERIFY(!c.dm->TableMembers.isNull("Prefix"));
    QCOMPARE(c.dm->TableMembers.text("Prefix"), QString(""));
    QVERIFY(c.dm->TableMembers.isNull("Suffix"));
}

// The last name mixes an apostrophe, double quotes, a percent sign and a non-ASCII letter, and
// must come back unchanged. Booleans are expected as 1 and 0 in the query text, and as a
// Bool-typed value when read through the table.
void TestStore::typesRoundTrip() {
    Chapter c;
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    QVERIFY(m.append());
    m.setValue("MemberID", 3);
    m.setValue("LastName", "O'Br \"Bo\" 9% Zoë");
    m.setValue("DateJoined", QDate(2007, 3, 9));
    m.setValue("Graduated", true);
    m.setValue("Active", false);
    QVERIFY(m.post());
    QCOMPARE(
        rowsOf(c.dm->database(), "SELECT LastName, DateJoined, Graduated, Active FROM Members"),
        QStringList{"O'Br \"Bo\" 9% Zoë|2007-03-09|1|0"});
    c.reopen();
    Table& m2 = c.dm->TableMembers;
    QVERIFY(m2.open());
    QCOMPARE(m2.value("DateJoined").toDate(), QDate(2007, 3, 9));
    QCOMPARE(m2.value("Graduated").typeId(), QMetaType::Bool);
    QVERIFY(m2.value("Graduated").toBool());
    // A year of fewer than four digits is the year typed on either engine
    // (a server reads "12-03-04" as 2012).
    QVERIFY(m2.edit());
    m2.setValue("DateJoined", QDate(12, 3, 4));
    m2.setValue("DateOfBirth", QDate(999, 7, 4));
    QVERIFY(m2.post());
    c.reopen();
    Table& m3 = c.dm->TableMembers;
    QVERIFY(m3.open());
    // Both dates are read after a reopen, so years 12 and 999 must survive both the write and the
    // later read without being taken as two-digit years or padded to another value.
    QCOMPARE(m3.value("DateJoined").toDate(), QDate(12, 3, 4));
    QCOMPARE(m3.value("DateOfBirth").toDate(), QDate(999, 7, 4));
}

void TestStore::defaultOrders() {
    Chapter c;
    for (const char* s :
         {"INSERT INTO Members (MemberID, FirstName, LastName) VALUES (1, 'Zed', 'Brown')",
          "INSERT INTO Members (MemberID, FirstName, LastName) VALUES (2, 'amy', 'brown')",
          "INSERT INTO Members (MemberID, FirstName, LastName) VALUES (3, 'Al', 'Adams')"})
        exec(c, s);
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    QStringList ids;
    // Default order is LastName then FirstName, ignoring letter case: Adams (3) comes first, then
    // amy brown (2) before Zed Brown (1). Comparing by character code would put 'B' before 'b' and
    // 'Z' before 'a', giving 3, 1, 2 instead.
    for (m.first(); !m.eof(); m.next())
        ids << m.text("MemberID");
    QCOMPARE(ids, QStringList({"3", "2", "1"}));
    // A new row takes its place in the order once written.
    QVERIFY(m.append());
    m.setValue("MemberID", 4);
    m.setValue("LastName", "Carter");
    QVERIFY(m.post());
    // recNo counts from 0: Carter sorts after Adams, brown and Brown, so the new row sits at 3.
    // After ordering by MemberID, 1 to 4, the cursor stays on member 4, which is again at 3.
    QCOMPARE(m.recNo(), 3);
    m.setOrder({"MemberID"});
    QCOMPARE(m.text("MemberID"), QString("4"));
    QCOMPARE(m.recNo(), 3);
    m.restoreDefaultOrder();
    QCOMPARE(m.order(), QStringList({"LastName", "FirstName"}));
    // setIndexName sets the order to the named column, as the order() check after it shows.
    c.dm->TableContactExpertise.setIndexName("Expertise");
    QCOMPARE(c.dm->TableContactExpertise.order(), QStringList{"Expertise"});
}

void TestStore::masterLink() {
    Chapter c;
    fill(c);
    Table& m = c.dm->TableMembers;
    Table& p = c.dm->TableVolunteerEventsParticipation;
    QVERIFY(m.open());
    QVERIFY(p.open());
    QVERIFY(m.locate("MemberID", 2));
    // The participation table shows only the current member's rows: one for member 2 from fill. An
    // appended row takes MemberID from the master before anything is set, and after posting the
    // member shows 2 rows while member 1 still shows 1.
    QCOMPARE(p.recordCount(), 1);
    QCOMPARE(p.value("MemberID").toInt(), 2);
    QVERIFY(p.append());
    QCOMPARE(p.value("MemberID").toInt(), 2);
    p.setValue("Event", "Cleanup 5/5/2021");
    p.setValue("EventDate", QDate(2021, 5, 6));
    QVERIFY(p.post());
    QCOMPARE(p.recordCount(), 2);
    QVERIFY(m.locate("MemberID", 1));
    QCOMPARE(p.recordCount(), 1);
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT count(*) FROM VolunteerEventsParticipation WHERE MemberID = 2"),
             QStringList{"2"});
    // Classes follow the current course.
    QVERIFY(c.dm->TableCourses.open());
    QVERIFY(c.dm->TableClasses.open());
    // Opening Courses puts it on its only course, Fall 2020, and Classes then shows that course's
    // two classes from fill.
    QCOMPARE(c.dm->TableClasses.recordCount(), 2);
}

namespace {
// The master actions that must not lose a detail's pending row.
void masterAction(Table& m, const QString& action) {
    // Maps a test row's action name to one master call. Return values are ignored:
    // pendingDetailRow judges each action only by the states and stored values afterwards. "locate
    // row id" moves to the row id of the last loaded row.
    if (action == "next")
        m.next();
    else if (action == "prior")
        m.prior();
    else if (action == "first")
        m.first();
    else if (action == "last")
        m.last();
    else if (action == "locate")
        m.locate("MemberID", 2);
    else if (action == "locate row id")
        m.locateRowid(m.rows().last().rowid);
    else if (action == "post")
        m.post();
    else if (action == "check browse mode")
        m.checkBrowseMode();
    else if (action == "refresh")
        m.refresh();
    else if (action == "order")
        m.setOrder({"MemberID"});
    else
        QFAIL(qPrintable("unknown action " + action));
}

} // namespace

// Nine plain master moves plus two cases with a pending master edit, each run with and without a
// refusing detail rule: 22 rows.
void TestStore::pendingDetailRow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("masterEditing");
    QTest::addColumn<bool>("refused");
    for (bool refused : {false, true}) {
        const char* how = refused ? ", refused" : "";
        for (const char* a : {"next", "prior", "first", "last", "locate", "locate row id",
                              "check browse mode", "refresh", "order"})
            QTest::addRow("%s%s", a, how) << QString(a) << false << refused;
        QTest::addRow("post of an edited master%s", how) << "post" << true << refused;
        QTest::addRow("next from an edited master%s", how) << "next" << true << refused;
    }
}

// A member's interest level changed and not yet written: whatever the
// member table does next, the level is written first, not thrown away.
// When the detail's rules refuse it, the master stays on its row (and keeps
// its own pending edit), the refusal is reported, and the detail row stays
// in editing with what was typed.
void TestStore::pendingDetailRow() {
    QFETCH(QString, action);
    QFETCH(bool, masterEditing);
    QFETCH(bool, refused);
    Chapter c;
    fill(c);
    Table& m = c.dm->TableMembers;
    Table& levels = c.dm->TableInterestLevels;
    // The refusing rule reports an error and throws Abort; the refused half of the test expects
    // exactly that one message and no write of the level.
    if (refused)
        levels.beforePost.add([&](Dataset&) {
            c.dm->messages()->error("Level refused");
            throw Abort{};
        });
    QVERIFY(m.open());
    QVERIFY(levels.open());
    QVERIFY(m.locate("MemberID", 1));
    // The master's position is saved before the action so the refused case can show that the
    // master did not move, even for actions such as next or locate 2 that would leave member 1.
    const int recNo = m.recNo();
    QVERIFY(levels.edit());
    levels.setValue("InterestLevel", 5);
    if (masterEditing) {
        QVERIFY(m.edit());
        m.setValue("Notes", "pending too");
    }
    masterAction(m, action);
    // Both values are read straight from the database, not through the table objects, so they show
    // only what was written.
    const QStringList level =
        rowsOf(c.dm->database(), "SELECT InterestLevel FROM InterestLevels WHERE MemberID = 1");
    const QStringList notes =
        rowsOf(c.dm->database(), "SELECT coalesce(Notes, '') FROM Members WHERE MemberID = 1");
    // Without a refusal the level is written (5), the detail is back in browse mode, and a pending
    // master note is written too.
    if (!refused) {
        QVERIFY(c.messages.errors.isEmpty());
        QCOMPARE(levels.state(), DataSetState::Browse);
        QCOMPARE(level, QStringList{"5"});
        QCOMPARE(notes, QStringList{masterEditing ? "pending too" : ""});
        return;
    }
    QCOMPARE(c.messages.errors, QStringList{"Level refused"});
    QCOMPARE(m.recNo(), recNo);
    QCOMPARE(m.value("MemberID").toInt(), 1);
    QCOMPARE(m.state(), masterEditing ? DataSetState::Edit : DataSetState::Browse);
    QCOMPARE(levels.state(), DataSetState::Edit);
    QCOMPARE(levels.value("InterestLevel").toInt(), 5);
    // Refused: the stored level is still fill's 3 and the pending master note is not written
    // either, so a refused detail row also stops the master's own write.
    QCOMPARE(level, QStringList{"3"});
    QCOMPARE(notes, QStringList{""});
}

void TestStore::movesCountFromWrittenRow_data() {
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("landsOn");
    // Rows in name order: Bell, Cole, Dunn, Fox.
    QTest::newRow("next after a move up") << "Dunn"
                                          << "Able"
                                          << "next"
                                          << "Bell";
    QTest::newRow("prior after a move down") << "Cole"
                                             << "Gray"
                                             << "prior"
                                             << "Fox";
    QTest::newRow("next at the new end stays") << "Bell"
                                               << "Zorn"
                                               << "next"
                                               << "Zorn";
    QTest::newRow("row id after a move") << "Bell"
                                         << "Zorn"
                                         << "locate Dunn by row id"
                                         << "Dunn";
}

// A write that moves the row in the order: next and prior count from where
// it lands, and a move by identity lands on that very row.
void TestStore::movesCountFromWrittenRow() {
    QFETCH(QString, renamed);
    QFETCH(QString, newName);
    QFETCH(QString, action);
    QFETCH(QString, landsOn);
    Chapter c;
    int id = 0;
    // Members are inserted as Fox, Dunn, Bell, Cole with ids 1 to 4, so stored order differs from
    // the name order the table shows.
    for (const char* name : {"Fox", "Dunn", "Bell", "Cole"})
        exec(c,
             QString("INSERT INTO Members (MemberID, FirstName, LastName) VALUES (%1, 'A', '%2')")
                 .arg(++id)
                 .arg(name));
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    qint64 dunn = -1;
    // Dunn's row id is taken before any edit, so locateRowid must still find that row after
    // another row's rename has moved rows around.
    for (const Row& r : m.rows())
        if (r.values[m.fieldIndex("LastName")].toString() == "Dunn")
            dunn = r.rowid;
    QVERIFY(m.locate("LastName", renamed));
    QVERIFY(m.edit());
    m.setValue("LastName", newName);
    // The rename is left pending; each move must write it first, which is why the state is Browse
    // afterwards.
    if (action == "next")
        m.next();
    else if (action == "prior")
        m.prior();
    else
        QVERIFY(m.locateRowid(dunn));
    QCOMPARE(m.state(), DataSetState::Browse);
    QCOMPARE(m.text("LastName"), landsOn);
}

void TestStore::writeWhileAnotherProgramWrites_data() {
    QTest::addColumn<bool>("insideUnit");
    QTest::newRow("a row of its own") << false;
    QTest::newRow("inside a unit of work") << true;
}

// Another program holds the file's write lock: a write (whose rules read
// first) waits, then says the database is in use, and the row stays in
// editing; once the other program is done the same row is written.
void TestStore::writeWhileAnotherProgramWrites() {
    QFETCH(bool, insideUnit);
    // The variable is set only while the chapter is built and removed straight after, so later
    // chapters in the run are built without it.
    qputenv("QUILLFERN_BUSY_TIMEOUT_MS", "200");
    Chapter c;
    qunsetenv("QUILLFERN_BUSY_TIMEOUT_MS");
    fill(c);
    Table& m = c.dm->TableMembers;
    // A rule that reads the table before each write, so the write that meets the lock does a read
    // first; its error is ignored.
    m.beforePost.add([&](Dataset&) {
        QString error;
        scalar(c.dm->database(), "SELECT count(*) FROM Members", {}, &error);
    });
    QVERIFY(m.open());
    QVERIFY(m.locate("MemberID", 1));
    {
        // The other program: on a file it holds the write lock, on a server
        // the row itself.
        QSqlQuery lock;
        QString error;
        if (c.onServer()) {
            // On a server the other program is a second connection that locks member 1's row with
            // FOR UPDATE in an open transaction; beginning a unit still succeeds, since only
            // writing that row has to wait.
            QVERIFY2(openServerConnection("otherProgram", c.path, OpenMode::ReadWrite, &error),
                     qPrintable(error));
            lock = QSqlQuery(QSqlDatabase::database("otherProgram"));
            QVERIFY(lock.exec("BEGIN"));
            QVERIFY(lock.exec("SELECT * FROM Members WHERE MemberID = 1 FOR UPDATE"));
            if (insideUnit)
                QVERIFY(c.dm->beginTransaction());
        } else {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherProgram");
            other.setDatabaseName(c.path);
            QVERIFY(other.open());
            lock = QSqlQuery(other);
            // On a file BEGIN IMMEDIATE takes the write lock at once, so beginning a unit on the
            // chapter must fail here, and no unit is left open.
            QVERIFY(lock.exec("BEGIN IMMEDIATE"));
            if (insideUnit)
                QVERIFY(!c.dm->beginTransaction());
        }
        QVERIFY(m.edit());
        m.setValue("FirstName", "Anna");
        QVERIFY(!m.post());
        QCOMPARE(m.state(), DataSetState::Edit);
        QVERIFY(!c.messages.errors.isEmpty());
        // Every reported error must be the busy message, whatever number of them the read and the
        // write produce.
        for (const QString& e : c.messages.errors)
            QCOMPARE(e, QString(BusyMessage));
        // The lock is released, the query finished and replaced before closing, so the other
        // connection holds no active query when it is removed.
        QVERIFY(lock.exec("ROLLBACK"));
        lock.finish();
        lock = QSqlQuery();
        closeConnection("otherProgram");
        if (insideUnit && c.onServer())
            c.dm->rollback(); // a server's unit waited for the row, not at its start
    }
    // Messages are cleared so the final check sees only errors from the retry; the unit begins
    // afresh on both engines, since the file never started one and the server's was rolled back.
    c.messages.clear();
    if (insideUnit)
        QVERIFY(c.dm->beginTransaction());
    QVERIFY(m.post());
    if (insideUnit)
        QVERIFY(c.dm->commit());
    QVERIFY(c.messages.errors.isEmpty());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT FirstName FROM Members WHERE MemberID = 1"),
             QStringList{"Anna"});
}

// expectId 0 means no row may match. Both members have a null Prefix, so null with Ray finds
// member 2 and empty text finds nobody. "2" as text still finds the integer key 2.
void TestStore::locate_data() {
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<int>("expectId");
    QTest::newRow("exact") << QStringList{"LastName"} << QVariantList{"Lee"} << false << 1;
    QTest::newRow("wrong case refused")
        << QStringList{"LastName"} << QVariantList{"lee"} << false << 0;
    QTest::newRow("ignoring case") << QStringList{"LastName"} << QVariantList{"LEE"} << true << 1;
    QTest::newRow("two columns") << QStringList{"FirstName", "LastName"}
                                 << QVariantList{"Bo", "Ray"} << false << 2;
    QTest::newRow("two columns no match")
        << QStringList{"FirstName", "LastName"} << QVariantList{"Ann", "Ray"} << false << 0;
    QTest::newRow("null matches null")
        << QStringList{"Prefix", "LastName"} << QVariantList{QVariant(), "Ray"} << false << 2;
    QTest::newRow("empty text is not null")
        << QStringList{"Prefix"} << QVariantList{QString("")} << false << 0;
    QTest::newRow("number as text") << QStringList{"MemberID"} << QVariantList{"2"} << false << 2;
}

void TestStore::locate() {
    QFETCH(QStringList, columns);
    QFETCH(QVariantList, values);
    QFETCH(bool, ignoreCase);
    QFETCH(int, expectId);
    Chapter c;
    fill(c);
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    // Starting on member 2 keeps the cursor off member 1, so a match on member 1 shows that the
    // search really moved the cursor there.
    QVERIFY(m.locate("MemberID", 2));
    const bool found =
        m.locate(columns, values, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QCOMPARE(found, expectId != 0);
    if (found)
        QCOMPARE(m.value("MemberID").toInt(), expectId);
}

void TestStore::locateAfterWrites_data() {
    QTest::addColumn<QString>("action");
    for (const char* a :
         {"nothing", "append last", "append in the middle", "edit in place", "edit that moves",
          "change the key", "delete", "refresh", "duplicate name", "locate writes the pending row"})
        QTest::newRow(a) << QString(a);
}

// A chapter large enough that look-ups go through the table's index: after
// each kind of write every member is found where a search of the rows finds
// it (the first row that matches), and a number no longer there is not.
void TestStore::locateAfterWrites() {
    QFETCH(QString, action);
    Chapter c;
    // Last names are NameNN with NN = i*7 mod 60 in two digits. Since 7 and 60 share no factor,
    // ids 1 to 60 give each of 00 to 59 once; for example id 10 gives Name10 and id 40 gives
    // Name40.
    for (int i = 1; i <= 60; ++i)
        exec(c, QStringLiteral("INSERT INTO Members (MemberID, FirstName, LastName) VALUES "
                               "(%1, 'F%1', 'Name%2')")
                    .arg(i)
                    .arg(i * 7 % 60, 2, 10, QChar('0')));
    Table& m = c.dm->TableMembers; // in name order
    QVERIFY(m.open());
    QVERIFY(m.locate("MemberID", 30)); // the index is built here
    QVERIFY(m.locate("LastName", "name10", Qt::CaseInsensitive));
    auto write = [&](int id, const QString& col, const QVariant& v) {
        QVERIFY(m.locate("MemberID", id));
        QVERIFY(m.edit());
        m.setValue(col, v);
        QVERIFY(m.post());
    };
    auto add = [&](int id, const QString& last) {
        QVERIFY(m.append());
        m.setValue("MemberID", id);
        m.setValue("FirstName", "New");
        m.setValue("LastName", last);
        QVERIFY(m.post());
    };
    // "append in the middle" adds a second Name10, and "duplicate name" turns member 40 into
    // NAME10, leaving no Name40. After either, a lookup of Name10 ignoring case has two candidates
    // and must land on the first in order.
    if (action == "append last")
        add(61, "Zz");
    else if (action == "append in the middle")
        add(61, "Name10");
    else if (action == "edit in place")
        write(12, "FirstName", "Other");
    else if (action == "edit that moves")
        write(12, "LastName", "Aa");
    else if (action == "change the key")
        write(12, "MemberID", 99);
    else if (action == "delete") {
        QVERIFY(m.locate("MemberID", 12));
        QVERIFY(m.remove());
    } else if (action == "refresh") {
        exec(c, "INSERT INTO Members (MemberID, FirstName, LastName) VALUES (70, 'A', 'Aaa')");
        exec(c, "DELETE FROM Members WHERE MemberID = 12");
        QVERIFY(m.refresh());
    } else if (action == "duplicate name") {
        write(40, "LastName", "NAME10");
    } else if (action == "locate writes the pending row") {
        // The pending edit is written by the locate itself.
        QVERIFY(m.locate("MemberID", 5));
        QVERIFY(m.edit());
        m.setValue("MemberID", 98);
        QVERIFY(m.locate("MemberID", 7));
    }
    QCOMPARE(m.state(), DataSetState::Browse);
    const QStringList stored = rowsOf(c.dm->database(), "SELECT MemberID FROM Members");
    // Ids 1 to 100 cover every key the actions add (61, 70, 98, 99) and remove (5, 12); each is
    // judged against what the database holds.
    for (int id = 1; id <= 100; ++id) {
        const bool there = stored.contains(QString::number(id));
        QCOMPARE(m.locate("MemberID", id), there);
        if (there)
            QCOMPARE(m.value("MemberID").toInt(), id);
    }
    // Every fifth name is checked. The expected position is the first row whose name matches
    // ignoring case; if none matches, as for Name40 after "duplicate name", locate must fail.
    for (int n = 0; n < 60; n += 5) {
        const QString name = QStringLiteral("NAME%1").arg(n, 2, 10, QChar('0'));
        int first = -1;
        for (int r = 0; r < m.recordCount() && first < 0; ++r)
            if (m.rows()[r].values[m.fieldIndex("LastName")].toString().compare(
                    name, Qt::CaseInsensitive) == 0)
                first = r;
        QCOMPARE(m.locate("LastName", name, Qt::CaseInsensitive), first >= 0);
        if (first >= 0)
            QCOMPARE(m.recNo(), first);
        // Lowercase "nameNN" never equals a stored name, which all begin with "Name" or "NAME"
        // apart from the appended or moved Zz, Aa and Aaa, so a case-sensitive search must fail.
        QVERIFY(!m.locate("LastName", name.toLower())); // letter case counts here
    }
    // By row id, in name order and in stored order (row ids ascending),
    // every row is found where it is, and a row id not stored is not.
    for (const QStringList& order : {m.order(), QStringList()}) {
        m.setOrder(order);
        for (int r = 0; r < m.recordCount(); ++r) {
            QVERIFY(m.locateRowid(m.rows()[r].rowid));
            QCOMPARE(m.recNo(), r);
        }
        QVERIFY(!m.locateRowid(100000));
        QVERIFY(!m.locateRowid(-5));
    }
}

void TestStore::unitKinds_data() {
    QTest::addColumn<bool>("allOrNothing");
    QTest::newRow("row by row") << false;
    QTest::newRow("all or nothing") << true;
}

// A refused row inside a unit: row by row it is undone alone and the unit
// goes on; a unit that is all or nothing is rolled back whole, and either
// way a refused unit leaves no row behind.
void TestStore::unitKinds() {
    // The refusal comes after the row's own write, in afterPost, and is chosen by the last name
    // "Refused".
    QFETCH(bool, allOrNothing);
    Chapter c;
    Table& m = c.dm->TableMembers;
    m.afterPost.add([&](Dataset& ds) {
        if (ds.text("LastName") == "Refused") {
            c.dm->messages()->error("refused");
            throw Abort{};
        }
    });
    QVERIFY(m.open());
    QVERIFY(c.dm->beginTransaction(allOrNothing ? UnitKind::AllOrNothing : UnitKind::RowByRow));
    // A refused row is cancelled straight away, so the next append starts from browse mode and not
    // from the refused buffer.
    auto add = [&](int id, const QString& last) {
        if (!m.append())
            return false;
        m.setValue("MemberID", id);
        m.setValue("FirstName", "A");
        m.setValue("LastName", last);
        const bool ok = m.post();
        if (!ok)
            m.cancel();
        return ok;
    };
    QVERIFY(add(1, "Kept"));
    QVERIFY(!add(2, "Refused"));
    // All or nothing: after the refusal the test rolls back and expects no rows, so row 1 is gone
    // too. Row by row: the unit goes on and commits rows 1 and 3 only.
    if (allOrNothing) {
        c.dm->rollback();
        QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"0"});
    } else {
        QVERIFY(add(3, "Also"));
        QVERIFY(c.dm->commit());
        QCOMPARE(rowsOf(c.dm->database(), "SELECT MemberID FROM Members ORDER BY 1"),
                 (QStringList{"1", "3"}));
    }
    // A write after the unit is a transaction of its own again.
    QVERIFY(add(4, "Alone"));
    // Outside a unit the refused row 5 is undone on its own while 4 stays, so the count of the two
    // ids is 1.
    QVERIFY(!add(5, "Refused"));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members WHERE MemberID IN (4, 5)"),
             QStringList{"1"});
}

void TestStore::refusingHookLeavesRowEditing() {
    Chapter c;
    Table& m = c.dm->TableMembers;
    // Clears any hooks already there, so this refusal is the only rule run on the post.
    m.beforePost.clear();
    m.beforePost.add([&](Dataset& ds) {
        ds.setValue("WholeName", "changed by hook");
        ds.setNull("LastName");
        c.dm->messages()->error("Last name required");
        throw Abort{};
    });
    QVERIFY(m.open());
    QVERIFY(m.append());
    m.setValue("MemberID", 5);
    m.setValue("FirstName", "Eve");
    m.setValue("LastName", "Ng");
    // The hook changes WholeName and empties LastName before refusing; the test expects those
    // changes kept in the buffer along with the typed FirstName, the row still in Insert, and
    // nothing stored.
    QVERIFY(!m.post());
    QCOMPARE(m.state(), DataSetState::Insert);
    QCOMPARE(m.text("FirstName"), QString("Eve"));
    QCOMPARE(m.text("WholeName"), QString("changed by hook"));
    QVERIFY(m.isNull("LastName"));
    QCOMPARE(c.messages.errors, QStringList{"Last name required"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"0"});
    // Navigation does not move away from a refused row either.
    QVERIFY(!m.first());
    QCOMPARE(m.state(), DataSetState::Insert);
}

void TestStore::refusedAfterPostUndoesWrite() {
    Chapter c;
    fill(c);
    Table& m = c.dm->TableMembers;
    // An after-post step that changes other rows and then fails: neither the
    // row nor the other change may stay.
    m.afterPost.add([&](Dataset&) {
        // The first statement changes Courses and the second fails on a table that does not exist;
        // the test then expects the member's change and the Courses change both undone, with one
        // error naming the table.
        c.dm->QueryCommand.execOrAbort("UPDATE Courses SET Committee1 = ?", {"Ann Lee"});
        c.dm->QueryCommand.execOrAbort("UPDATE NoSuchTable SET x = 1");
    });
    QVERIFY(m.open());
    QVERIFY(m.locate("MemberID", 1));
    QVERIFY(m.edit());
    m.setValue("FirstName", "Anna");
    QVERIFY(!m.post());
    QCOMPARE(m.state(), DataSetState::Edit);
    QCOMPARE(m.text("FirstName"), QString("Anna"));
    QCOMPARE(c.messages.errors.size(), 1);
    // The engine's own words name the table (a server in small letters).
    QVERIFY2(c.messages.errors[0].contains("NoSuchTable", Qt::CaseInsensitive),
             qPrintable(c.messages.errors[0]));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT FirstName FROM Members WHERE MemberID = 1"),
             QStringList{"Ann"});
    // "<null>" is how rowsOf shows a null here, so Committee1 has gone back to its state from
    // fill.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Committee1 FROM Courses"), QStringList{"<null>"});
    // Cancelling drops the refused edit, returning the buffer to the stored "Ann".
    m.cancel();
    QCOMPARE(m.text("FirstName"), QString("Ann"));
}

// A refusal shown in a message box runs the window's events; whatever they
// ask of the row meanwhile (write it, drop it, begin another) must leave the
// refused row in editing with its values, and nothing written.
void TestStore::writesWhileRefusing_data() {
    // Each row names the call the hook makes on the same row while refusing it.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("post") << "post";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("append") << "append";
    QTest::newRow("remove") << "remove";
}

void TestStore::writesWhileRefusing() {
    QFETCH(QString, meanwhile);
    Chapter c;
    Table& m = c.dm->TableMembers;
    bool refuse = true;
    m.beforePost.add([&](Dataset& ds) {
        if (!refuse)
            return;
        // The flag is cleared before the nested call, so that call and the final post both pass
        // this rule; only the outer post is refused.
        refuse = false; // the row asked for meanwhile would pass
        if (meanwhile == "post")
            ds.post();
        else if (meanwhile == "cancel")
            ds.cancel();
        else if (meanwhile == "append")
            ds.append();
        else
            ds.remove();
        c.dm->messages()->error("refused");
        throw Abort{};
    });
    QVERIFY(m.open());
    QVERIFY(m.append());
    m.setValue("MemberID", 5);
    m.setValue("FirstName", "Eve");
    m.setValue("LastName", "Ng");
    // The outer post must still fail and leave the row in Insert with Eve, whatever the nested
    // call did.
    QVERIFY(!m.post());
    QCOMPARE(m.state(), DataSetState::Insert);
    QCOMPARE(m.text("FirstName"), QString("Eve"));
    m.setValue("FirstName", "Eva"); // the edit buffer is whole
    QCOMPARE(m.text("FirstName"), QString("Eva"));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"0"});
    // The buffer still takes edits, and once the rule lets it pass the row is written once, as
    // Eva.
    QVERIFY(m.post());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT FirstName FROM Members"), QStringList{"Eva"});
}

void TestStore::cancelAndDelete() {
    Chapter c;
    fill(c);
    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    QCOMPARE(m.recordCount(), 2);
    QVERIFY(m.append());
    // Cancelling an appended row that was never written leaves the count at 2.
    m.cancel();
    QCOMPARE(m.recordCount(), 2);
    m.beforeDelete.add([&](Dataset& ds) {
        if (ds.value("MemberID").toInt() == 2) {
            c.dm->messages()->error("not this one");
            throw Abort{};
        }
    });
    QVERIFY(m.locate("MemberID", 2));
    // The refusing beforeDelete leaves member 2 and the count; deleting member 1 then leaves one
    // row, with the cursor on member 2.
    QVERIFY(!m.remove());
    QCOMPARE(m.recordCount(), 2);
    QVERIFY(m.locate("MemberID", 1));
    QVERIFY(m.remove());
    QCOMPARE(m.recordCount(), 1);
    QCOMPARE(m.value("MemberID").toInt(), 2);
}

void TestStore::setRowValuesByPosition() {
    Chapter c;
    Table& f = c.dm->TableFriends;
    QVERIFY(f.open());
    QVERIFY(f.append());
    // Values go in by column position. Friends has Suffix at 4 and Organization at 5, so "Jr." and
    // "Oak Club" land there, as the query shows.
    f.setRowValues({9, "Mr.", "Sam", "Oak", "Jr.", "Oak Club"});
    QVERIFY(f.post());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT FriendID, Organization, Suffix FROM Friends"),
             QStringList{"9|Oak Club|Jr."});
}

void TestStore::derivedHours() {
    Chapter c;
    fill(c);
    // Every class is given 2.5 hours, so a participation row reads Hours as 2.5 whichever class it
    // names.
    exec(c, "UPDATE Classes SET ClassHours = 2.5");
    Table& m = c.dm->TableMembers;
    Table& p = c.dm->TableClassParticipation;
    QVERIFY(m.open());
    QVERIFY(m.locate("MemberID", 1));
    QVERIFY(p.open());
    // Checked on the row from fill and again on a new row for the Water class after it is posted.
    QCOMPARE(p.value("Hours").toDouble(), 2.5);
    QVERIFY(p.append());
    p.setValue("Class", "Water 9/8/2020");
    QVERIFY(p.post());
    QCOMPARE(p.value("Hours").toDouble(), 2.5);
}

void TestStore::packThroughDataModule() {
    Chapter c;
    fill(c);
    QVERIFY(c.dm->TableMembers.open());
    // The pack returns its result text and also reports it as an information message; afterwards
    // the chapter is connected again with its rows.
    QCOMPARE(c.dm->DatabasePack(), QString("Compression and repair successful."));
    QCOMPARE(c.messages.informations, QStringList{"Compression and repair successful."});
    // The connection is open again and the data is all there.
    QVERIFY(c.dm->isConnected());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"2"});
    if (!c.onServer())
        QCOMPARE(rowsOf(c.dm->database(), "PRAGMA foreign_keys"), QStringList{"1"});
}

// Builds main with a QCoreApplication and no GUI, then runs every slot of TestStore.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
