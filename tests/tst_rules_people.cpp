// The person record rules: numbering, required names, derived names and
// address line, defaults, duplicate names, and the rename cascades.

#include "rules/names.h"
#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::Chapter;
using qf::test::rowsOf;

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Maps a table name to its key column; every name not matched above, including "Friends" and any
// misspelled table, falls through to FriendID.
QString idColumnOf(const QString& table) {
    if (table == "Applications")
        return "ApplicationID";
    if (table == "Members")
        return "MemberID";
    if (table == "Contacts")
        return "ContactID";
    return "FriendID";
}

// Runs a statement straight on the database, past the rules (fixtures).
void exec(Chapter& c, const QString& sql, const QVariantList& binds = {}) {
    // Runs on the data module's own connection, so the rows it writes are the ones the tables
    // under test later read.
    QSqlQuery q(c.dm->database());
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    for (const auto& b : binds)
        q.addBindValue(b);
    // QVERIFY2 ends only this helper on failure; the failure is still recorded against the running
    // test, and the SQL text is put in front of the database error so the failing fixture can be
    // told apart.
    QVERIFY2(q.exec(), qPrintable(sql + ": " + q.lastError().text()));
}

// A stored person, written past the rules with the derived fields given.
void seedPerson(Chapter& c, const QString& table, int id, const QString& first, const QString& last,
                const QVariant& address = {}, const QVariant& cityStateZip = {}) {
    // Fills WholeName as "First Last" and ReverseName as "Last, First", the same shapes the rules
    // derive, so duplicate-name and rename lookups find seeded people as they would find people
    // entered through a table. Address and CityStateZip stay null unless given.
    exec(c,
         QString("insert into %1 (%2, FirstName, LastName, WholeName, ReverseName, Address, "
                 "CityStateZip) values (?, ?, ?, ?, ?, ?, ?)")
             .arg(table, idColumnOf(table)),
         {id, first, last, first + " " + last, last + ", " + first, address, cityStateZip});
}

// Starts a row, assigns the values and writes it. The row is left editing
// when refused.
bool addRow(Table& t, const Values& values) {
    // Opens the table only when it is closed, so a table already positioned by an earlier step
    // keeps its state. append() is the point where the rules draw a new person's number, before
    // any value below is assigned.
    if (!t.isOpen() && !t.open())
        return false;
    if (!t.append())
        return false;
    for (const auto& [col, v] : values)
        t.setValue(col, v);
    return t.post();
}

// Finds the row by its key, puts it into edit, assigns the values and writes it; a missing key or
// a refused edit returns false before any value is set.
bool editRow(Table& t, const QString& idColumn, int id, const Values& values) {
    if (!t.isOpen() && !t.open())
        return false;
    // If locate fails, edit() is never called and the table stays on its current row.
    if (!t.locate(idColumn, id) || !t.edit())
        return false;
    for (const auto& [col, v] : values)
        t.setValue(col, v);
    return t.post();
}

// Only the two required names; callers join further pairs onto this list with +.
Values named(const QString& first, const QString& last) {
    return {{"FirstName", first}, {"LastName", last}};
}

// Reads the first column of the first result row as a number. An empty result gives an empty text
// and so 0; the queries used here are count(*) queries, which return one row.
int count(Chapter& c, const QString& sql, const QVariantList& binds = {}) {
    return rowsOf(c.dm->database(), sql, binds).value(0).toInt();
}

// One row per table that refers to people by name, every name column
// holding `name`; `key` keeps the rows of different names apart.
void seedReferences(Chapter& c, const QString& key, const QString& name) {
    // CourseID is the current row count plus one, so the first call writes Course 1 and the second
    // Course 2 and the keys never clash. Both committee columns get the name.
    exec(c, "insert into Courses (CourseID, Course, Committee1, Committee2) values (?, ?, ?, ?)",
         {count(c, "select count(*) from Courses") + 1, "Course " + key, name, name});
    exec(c,
         "insert into Classes (Course, Class, Committee1, Committee2, Contact1, Contact2, "
         "Contact3, Contact4) values (?, ?, ?, ?, ?, ?, ?, ?)",
         {"Course " + key, "Class " + key, name, name, name, name, name, name});
    // AdvancedTraining and FieldTrips share one column layout and differ only in their key column,
    // so one insert text serves both. The name goes into all six person columns.
    for (const auto& [table, keyCol] :
         {QPair<QString, QString>{"AdvancedTraining", "Training"}, {"FieldTrips", "Trip"}})
        exec(c,
             QString("insert into %1 (%2, Committee1, Committee2, Contact1, Contact2, Contact3, "
                     "Contact4) values (?, ?, ?, ?, ?, ?, ?)")
                 .arg(table, keyCol),
             {key, name, name, name, name, name, name});
    exec(c,
         "insert into VolunteerEvents (Event, Committee1, Committee2, Contact) values (?, ?, ?, ?)",
         {key, name, name, name});
    // The Year is fixed and `key` is used as the committee or office, so the rows of the "a" and
    // "b" names stay distinct.
    exec(c, "insert into Committees (Year, Committee, Member) values (2026, ?, ?)", {key, name});
    exec(c, "insert into Officers (Year, Office, Member) values (2026, ?, ?)", {key, name});
    // The meeting key is built from the running row count plus one, padded to two digits: the
    // first call gets day 01, the second day 02, so every call adds a distinct meeting. In all,
    // one call fills 26 name columns across the eight tables.
    exec(c, "insert into MonthlyMeetings (Meeting, Speaker) values (?, ?)",
         {QString("2026-01-%1")
              .arg(count(c, "select count(*) from MonthlyMeetings") + 1, 2, 10, QChar('0')),
          name});
}

// How many of the listed columns hold `name` exactly, summed over rows.
int references(Chapter& c, const QList<rules::NameReference>& refs, const QString& name) {
    // Each column is counted with an exact, letter-case-sensitive comparison; a row that names the
    // person in two listed columns counts twice.
    int n = 0;
    for (const auto& r : refs)
        n += count(c, QString("select count(*) from %1 where %2 = ?").arg(r.table, r.column),
                   {name});
    return n;
}

} // namespace

// Each slot builds its own Chapter, so no data carries over from one test or data row to the next.
// The _data slots supply table-driven cases; every test drives the rules only through Table calls
// and checks what was written with direct SQL.
class TestRulesPeople : public QObject {
    Q_OBJECT

private slots:
    // Global data for initTestCase_data: QtTest runs every test function once for each row this
    // call adds.
    void initTestCase_data() { qf::test::engineRows(); }
    void sharedNumberSpace_data();
    void sharedNumberSpace();
    void contactsAndFriendsNumberedPerTable();
    void highestDeletedNumberIsReused();
    void emptiedNumberIsDrawnAgain();
    void applicantKeepsNumberAsMember();
    void numbersRunOut_data();
    void numbersRunOut();
    void givenNumber_data();
    void givenNumber();
    void changedNumber_data();
    void changedNumber();

    void requiredNames_data();
    void requiredNames();

    void derivedNames_data();
    void derivedNames();
    void derivedNameCutToWidth();

    void addressLine_data();
    void addressLine();

    void memberDefaults();
    void friendDonationAndNonMemberDefaults();

    void duplicateNames_data();
    void duplicateNames();
    void unchangedNameIsNoDuplicate();

    void nameBeforeEdit();

    void memberRenameCascade_data();
    void memberRenameCascade();
    void contactRenameCascade_data();
    void contactRenameCascade();
    void unchangedNameRunsNoCascade();
    void insertedPersonNeverCascades();
    void memberAndContactEditsKeepTheirOwnNames();
    void failedCascadeUndoesTheWrite();

    void newContactGetsExpertiseRows();
    void expertiseRowsNotAddedTwice();
    void cancelledContactLowersExpertiseFlag();
    void refusedContactGetsRowsWhenWritten();
};

// Identifiers ------------------------------------------------------------

void TestRulesPeople::sharedNumberSpace_data() {
    // The "applicants" and "members" lists are numbers seeded straight into the database before a
    // new person is added to "table".
    QTest::addColumn<QList<int>>("applicants");
    QTest::addColumn<QList<int>>("members");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("expected");
    // On an empty database the first number drawn is 1, for applicants and members alike.
    QTest::newRow("first applicant") << QList<int>{} << QList<int>{} << "Applications" << 1;
    QTest::newRow("first member") << QList<int>{} << QList<int>{} << "Members" << 1;
    // The highest number in use is 57 in Members and 40 in Applications, so a new applicant draws
    // 58: applicants and members count up from one shared highest number.
    QTest::newRow("applicant above members")
        << QList<int>{40} << QList<int>{57} << "Applications" << 58;
    QTest::newRow("member above members") << QList<int>{40} << QList<int>{57} << "Members" << 58;
    // Here Applications holds the highest, 60, so a new member draws 61.
    QTest::newRow("member above applicants") << QList<int>{60} << QList<int>{57} << "Members" << 61;
    // With members 1 and 5 the next member gets 6; the free numbers 2 to 4 are not reused.
    QTest::newRow("gaps are not filled") << QList<int>{} << QList<int>{1, 5} << "Members" << 6;
}

// Checks the drawn number in three places: on the table row, in state.CurrentPersonID, and as
// exactly one stored row with that key.
void TestRulesPeople::sharedNumberSpace() {
    QFETCH(QList<int>, applicants);
    QFETCH(QList<int>, members);
    QFETCH(QString, table);
    QFETCH(int, expected);
    Chapter c;
    // The surname is the number as text, so no two seeded people share a name and the
    // duplicate-name rule never interferes.
    for (int id : applicants)
        seedPerson(c, "Applications", id, "App", QString::number(id));
    for (int id : members)
        seedPerson(c, "Members", id, "Mem", QString::number(id));
    Table& t = *c.dm->tableFor(table);
    // Ann Lee is never among the seeded names, so only the numbering rule can refuse this row.
    QVERIFY(addRow(t, named("Ann", "Lee")));
    QCOMPARE(t.value(idColumnOf(table)).toInt(), expected);
    // The rules publish the number they drew as the current person, which the other screens
    // follow.
    QCOMPARE(c.dm->state.CurrentPersonID, expected);
    QCOMPARE(count(c, QString("select count(*) from %1 where %2 = ?").arg(table, idColumnOf(table)),
                   {expected}),
             1);
}

// Member 10 and friend 3 are present, yet the first contact gets 1: contacts are numbered within
// their own table, unlike applicants and members.
void TestRulesPeople::contactsAndFriendsNumberedPerTable() {
    Chapter c;
    seedPerson(c, "Members", 10, "Mem", "Ten");
    seedPerson(c, "Friends", 3, "Fri", "Three");
    // Contact 1 is written first, so the next one draws 2.
    QVERIFY(addRow(c.dm->TableContacts, named("Ann", "Lee")));
    QCOMPARE(c.dm->TableContacts.value("ContactID").toInt(), 1);
    QCOMPARE(c.dm->state.CurrentPersonID, 1);
    QVERIFY(addRow(c.dm->TableContacts, named("Bo", "Ray")));
    QCOMPARE(c.dm->TableContacts.value("ContactID").toInt(), 2);
    // The number is drawn when the row is started.
    QVERIFY(c.dm->TableFriends.open());
    QVERIFY(c.dm->TableFriends.append());
    // Friend 3 is the highest friend, so the row started here is given 4 at append(), before any
    // name is entered; cancel() then drops it without writing.
    QCOMPARE(c.dm->TableFriends.value("FriendID").toInt(), 4);
    QCOMPARE(c.dm->state.CurrentPersonID, 4);
    c.dm->TableFriends.cancel();
}

// Numbers are one more than the highest left, so deleting the top number frees it again while
// deleting one below the top does not.
void TestRulesPeople::highestDeletedNumberIsReused() {
    Chapter c;
    Table& m = c.dm->TableMembers;
    for (const auto& n : {"Ann", "Bo", "Cy"})
        QVERIFY(addRow(m, named(n, "Lee")));
    // Members 1, 2 and 3 exist; with 3 removed the highest is 2, so the next member draws 3.
    QVERIFY(m.locate("MemberID", 3) && m.remove());
    QVERIFY(addRow(m, named("Di", "Lee")));
    QCOMPARE(m.value("MemberID").toInt(), 3);
    // Removing 2 leaves 1 and 3; the highest is still 3, so the next member draws 4 and the gap at
    // 2 stays open.
    QVERIFY(m.locate("MemberID", 2) && m.remove());
    QVERIFY(addRow(m, named("Ed", "Lee")));
    QCOMPARE(m.value("MemberID").toInt(), 4);
}

// A key set back to null before writing is drawn again at post(), so no row is ever stored with a
// null key.
void TestRulesPeople::emptiedNumberIsDrawnAgain() {
    Chapter c;
    seedPerson(c, "Contacts", 7, "Con", "Seven");
    seedPerson(c, "Friends", 2, "Fri", "Two");
    seedPerson(c, "Applications", 9, "App", "Nine");
    for (const QString table : {"Contacts", "Friends", "Applications"}) {
        Table& t = *c.dm->tableFor(table);
        // The null key is assigned after append() has already drawn a number, so the rules have to
        // fill it again while writing.
        QVERIFY(addRow(t, Values{{idColumnOf(table), QVariant()}} + named("Ann", "Lee")));
        QVERIFY2(!t.isNull(idColumnOf(table)), qPrintable(table));
        QCOMPARE(count(c, QString("select count(*) from %1 where %2 is null")
                              .arg(table, idColumnOf(table))),
                 0);
    }
    // Each table draws one above its own seeded highest: contacts 7 to 8, friends 2 to 3,
    // applications 9 to 10.
    QCOMPARE(c.dm->TableContacts.value("ContactID").toInt(), 8);
    QCOMPARE(c.dm->TableFriends.value("FriendID").toInt(), 3);
    QCOMPARE(c.dm->TableApplicants.value("ApplicationID").toInt(), 10);
}

// An applicant's number can be handed on to the member made from that applicant, while later
// applicants still draw above both tables.
void TestRulesPeople::applicantKeepsNumberAsMember() {
    Chapter c;
    seedPerson(c, "Members", 57, "Mem", "Top");
    QVERIFY(addRow(c.dm->TableApplicants, named("Ann", "Lee")));
    const int id = c.dm->TableApplicants.value("ApplicationID").toInt();
    // Member 57 is the highest across the shared space, so the applicant draws 58.
    QCOMPARE(id, 58);
    // The member made from the applicant has the same number and name.
    QVERIFY(addRow(c.dm->TableMembers, Values{{"MemberID", id}} + named("Ann", "Lee")));
    // The member row takes number 58 under the same name, and neither the number-in-use check nor
    // the duplicate-name check objects.
    QVERIFY(c.messages.errors.isEmpty());
    // A later applicant draws above both.
    QVERIFY(addRow(c.dm->TableApplicants, named("Bo", "Ray")));
    // Both tables now hold 58, so the next applicant draws 59.
    QCOMPARE(c.dm->TableApplicants.value("ApplicationID").toInt(), 59);
}

// Numbers are 16-bit: a new person's number is one more than the highest,
// so at 32767 they are used up, gaps or not; a number can still be given.
void TestRulesPeople::numbersRunOut_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("highestIn"); // where 32767 is
    QTest::addColumn<QVariant>("given");    // the number given, if any
    QTest::addColumn<QString>("error");
    const QString shared = "All member and applicant numbers up to 32767 are in use.";
    QTest::newRow("member") << "Members"
                            << "Members" << QVariant() << shared;
    QTest::newRow("member after applicants") << "Members"
                                             << "Applications" << QVariant() << shared;
    QTest::newRow("applicant") << "Applications"
                               << "Members" << QVariant() << shared;
    QTest::newRow("contact") << "Contacts"
                             << "Contacts" << QVariant()
                             << "All contact numbers up to 32767 are in use.";
    QTest::newRow("friend") << "Friends"
                            << "Friends" << QVariant()
                            << "All friend numbers up to 32767 are in use.";
    QTest::newRow("member given a free number") << "Members"
                                                << "Members" << QVariant(5) << "";
    QTest::newRow("contact given a free number") << "Contacts"
                                                 << "Contacts" << QVariant(5) << "";
}

// Seeds numbers 1 and 32767 in the table named by highestIn, then starts a new row in `table` and
// expects the write to fail with the table's message unless a free number is given.
void TestRulesPeople::numbersRunOut() {
    QFETCH(QString, table);
    QFETCH(QString, highestIn);
    QFETCH(QVariant, given);
    QFETCH(QString, error);
    Chapter c;
    // Number 1 is seeded as well, so the free numbers 2 to 32766 show that gaps are not used once
    // the top is reached.
    seedPerson(c, highestIn, 1, "Al", "One");
    seedPerson(c, highestIn, 32767, "Al", "Last");
    Table& t = *c.dm->tableFor(table);
    const QString id = idColumnOf(table);
    const int before = count(c, "select count(*) from " + table);
    QVERIFY(t.open());
    QVERIFY(t.append()); // the row can be started, but gets no number
    QVERIFY(t.isNull(id));
    // A given number replaces the missing one; 5 is free in every case, so that row is written
    // with no error.
    if (!given.isNull())
        t.setValue(id, given);
    t.setValue("FirstName", "Ann");
    t.setValue("LastName", "Lee");
    const bool ok = error.isEmpty();
    // post() returns false exactly when an error is expected, and the message list then holds that
    // one message and nothing else.
    QCOMPARE(t.post(), ok);
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    QCOMPARE(count(c, "select count(*) from " + table), before + (ok ? 1 : 0));
    // No row may end up with a number past the 16-bit top, whether the write was accepted or
    // refused.
    QCOMPARE(count(c, QString("select count(*) from %1 where %2 > 32767").arg(table, id)), 0);
}

// A number given with a new row must be in range and nobody else's; an
// applicant's number is the member's made from it.
void TestRulesPeople::givenNumber_data() {
    // Each row gives a number for a new person in `table`; an empty error means the row must be
    // written.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("first"); // of the new person, Zed Zu unless said
    for (const QString table : {"Members", "Applications", "Contacts", "Friends"}) {
        const QByteArray t = table.toLatin1();
        // The range message begins with the key column's own name, so it differs per table.
        const QString range = idColumnOf(table) + " must be a whole number from 1 to 32767.";
        QTest::addRow("%s 32768", t.data()) << table << QVariant(32768) << range << "Zed";
        QTest::addRow("%s 0", t.data()) << table << QVariant(0) << range << "Zed";
        QTest::addRow("%s -1", t.data()) << table << QVariant(-1) << range << "Zed";
        // 4294967297 is 2^32 + 1, whose low 32 bits alone are 1, a free and valid number; the row
        // expects the range error, so the full value has to be checked.
        QTest::addRow("%s 2^32 + 1", t.data())
            << table << QVariant(qlonglong(4294967297)) << range << "Zed";
        QTest::addRow("%s 32767", t.data()) << table << QVariant(32767) << ""
                                            << "Zed";
    }
    QTest::newRow("another member's")
        << "Members" << QVariant(2) << "Number 2 is already in use by member Bo Ray."
        << "Zed";
    QTest::newRow("another applicant's")
        << "Members" << QVariant(5) << "Number 5 is already in use by applicant Di Xu."
        << "Zed";
    // Applicant 4 is Ann Lee, so a new member Ann Lee given 4 is the member made from that
    // application and is accepted; the "first" column switches the name to Ann for this row only.
    QTest::newRow("the member's own application") << "Members" << QVariant(4) << ""
                                                  << "Ann";
    QTest::newRow("a member's, for an applicant")
        << "Applications" << QVariant(2) << "Number 2 is already in use by member Bo Ray."
        << "Zed";
    QTest::newRow("another contact's")
        << "Contacts" << QVariant(2) << "Number 2 is already in use by contact Flo Nye."
        << "Zed";
    QTest::newRow("another friend's")
        << "Friends" << QVariant(2) << "Number 2 is already in use by friend Hal Pyle."
        << "Zed";
}

// People of every kind: member 1 with the application (1) it was made
// from, and an applicant (4) who is about to become a member.
void seedNumbered(Chapter& c) {
    seedPerson(c, "Members", 1, "Cy", "Po");
    seedPerson(c, "Members", 2, "Bo", "Ray");
    seedPerson(c, "Applications", 1, "Cy", "Po");
    seedPerson(c, "Applications", 4, "Ann", "Lee");
    seedPerson(c, "Applications", 5, "Di", "Xu");
    seedPerson(c, "Contacts", 1, "Eve", "Moss");
    seedPerson(c, "Contacts", 2, "Flo", "Nye");
    seedPerson(c, "Friends", 1, "Gus", "Orr");
    seedPerson(c, "Friends", 2, "Hal", "Pyle");
}

// Adds one person with a given number to the seedNumbered data and checks the result, the message
// list and the row count together.
void TestRulesPeople::givenNumber() {
    QFETCH(QString, table);
    QFETCH(QVariant, number);
    QFETCH(QString, error);
    QFETCH(QString, first);
    Chapter c;
    seedNumbered(c);
    Table& t = *c.dm->tableFor(table);
    const int before = count(c, "select count(*) from " + table);
    const bool ok = error.isEmpty();
    // Every row but "the member's own application" uses Zed Zu, a name nobody holds, so only the
    // number can be refused.
    const Values name = first == "Ann" ? named("Ann", "Lee") : named("Zed", "Zu");
    // The key is assigned first and the names after, all before post(), so the rules see the given
    // number together with the names.
    QCOMPARE(addRow(t, Values{{idColumnOf(table), number}} + name), ok);
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    QCOMPARE(count(c, "select count(*) from " + table), before + (ok ? 1 : 0));
}

// An edit may give a person another number that nobody has: the rows that
// hang off the person follow it. Another person's number is refused as in
// use, never as a duplicate name.
void TestRulesPeople::changedNumber_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("member to a free number") << "Members" << 1 << 3 << "";
    QTest::newRow("member to another member's")
        << "Members" << 1 << 2 << "Number 2 is already in use by member Bo Ray.";
    QTest::newRow("member to another applicant's")
        << "Members" << 1 << 5 << "Number 5 is already in use by applicant Di Xu.";
    QTest::newRow("member beyond 16 bits")
        << "Members" << 1 << 32768 << "MemberID must be a whole number from 1 to 32767.";
    QTest::newRow("applicant to a free number") << "Applications" << 5 << 9 << "";
    QTest::newRow("applicant to a member's")
        << "Applications" << 5 << 2 << "Number 2 is already in use by member Bo Ray.";
    QTest::newRow("applicant to another applicant's")
        << "Applications" << 4 << 1 << "Number 1 is already in use by applicant Cy Po.";
    QTest::newRow("contact to a free number") << "Contacts" << 1 << 7 << "";
    QTest::newRow("contact to another contact's")
        << "Contacts" << 1 << 2 << "Number 2 is already in use by contact Flo Nye.";
    QTest::newRow("friend to a free number") << "Friends" << 1 << 7 << "";
    QTest::newRow("friend to another friend's")
        << "Friends" << 1 << 2 << "Number 2 is already in use by friend Hal Pyle.";
}

// Every case edits one seeded person's key; afterwards the person, and the row that depends on it,
// must carry the new number, or the old one when refused.
void TestRulesPeople::changedNumber() {
    QFETCH(QString, table);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, error);
    Chapter c;
    seedNumbered(c);
    // Every person numbered 1 has a row hanging off it.
    exec(c, "insert into Transfer (MemberID, Type, Event, Date, Hours) "
            "values (1, 'Transfer', 'Volunteer', '2020-01-01', 5)");
    // ContactExpertise is written before the level row, which names its expertise "Soils".
    exec(c, "insert into ContactExpertise (ExpertiseID, Expertise) values (1, 'Soils')");
    exec(c, "insert into ContactExpertiseLevels (ContactID, Expertise) values (1, 'Soils')");
    exec(c,
         "insert into Donations (FriendID, Date, DonatedItem) values (1, '2020-01-01', 'Seeds')");
    const QString id = idColumnOf(table);
    // The name is read before the edit so it can be looked up again under whichever number the
    // person holds afterwards.
    const QString name =
        rowsOf(c.dm->database(), QString("select WholeName from %1 where %2 = ?").arg(table, id),
               {from})
            .value(0);
    Table& t = *c.dm->tableFor(table);
    const bool ok = error.isEmpty();
    QCOMPARE(editRow(t, id, from, {{id, to}}), ok);
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    // A refused edit leaves the row in edit; cancelling drops the changed key so the check below
    // reads the stored row.
    if (!ok)
        t.cancel();
    // On success the person must be found under the new number, otherwise still under the old one,
    // and in both cases with the same whole name.
    const int now = ok ? to : from;
    QCOMPARE(rowsOf(c.dm->database(),
                    QString("select WholeName from %1 where %2 = ?").arg(table, id), {now}),
             QStringList{name});
    // The member and contact screens stay on the person.
    if (ok && (table == "Members" || table == "Contacts"))
        QCOMPARE(c.dm->state.CurrentPersonID, to);
    // The rows that hang off the person carry its number.
    const QString dependent = table == "Members"    ? "Transfer"
                              : table == "Contacts" ? "ContactExpertiseLevels"
                              : table == "Friends"  ? "Donations"
                                                    : QString();
    if (!dependent.isEmpty())
        QCOMPARE(
            count(c, QString("select count(*) from %1 where %2 = ?").arg(dependent, id), {now}), 1);
}

// Required names ------------------------------------------------------------

void TestRulesPeople::requiredNames_data() {
    // Each row leaves at least one of the two names null, empty or blank.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("last");
    for (const QString table : {"Applications", "Members", "Contacts", "Friends"}) {
        const QByteArray t = table.toUtf8();
        QTest::newRow(t + " no first name") << table << QVariant() << QVariant("Lee");
        QTest::newRow(t + " empty last name") << table << QVariant("Ann") << QVariant("");
        // A first name of spaces only is refused like a missing one.
        QTest::newRow(t + " blank first name") << table << QVariant("  ") << QVariant("Lee");
        QTest::newRow(t + " no names") << table << QVariant() << QVariant();
    }
}

// A refused write must keep everything entered, including the number drawn at append(), and the
// same row must then post once the names are filled in.
void TestRulesPeople::requiredNames() {
    QFETCH(QString, table);
    QFETCH(QVariant, first);
    QFETCH(QVariant, last);
    Chapter c;
    Table& t = *c.dm->tableFor(table);
    // City is given alongside the names to show that other entered values survive the refusal too.
    QVERIFY(!addRow(t, {{"FirstName", first}, {"LastName", last}, {"City", "Riverton"}}));
    QCOMPARE(c.messages.errors, QStringList{"First and Last Names must be filled in!"});
    // Nothing written; the row stays editing with what was entered.
    QCOMPARE(count(c, "select count(*) from " + table), 0);
    // The row stays in Insert state, not cancelled, so the user can correct it.
    QCOMPARE(t.state(), DataSetState::Insert);
    QCOMPARE(t.value("FirstName"), first);
    QCOMPARE(t.value("LastName"), last);
    QCOMPARE(t.text("City"), QString("Riverton"));
    // The number drawn for the new person stays with the row.
    QCOMPARE(t.value(idColumnOf(table)).toInt(), 1);
    // The database is empty, so the number drawn at append() and kept through the refusal is 1.
    QCOMPARE(c.dm->state.CurrentPersonID, 1);
    // Filling in the names lets the same row through.
    t.setValue("FirstName", "Ann");
    t.setValue("LastName", "Lee");
    QVERIFY(t.post());
    QCOMPARE(count(c, "select count(*) from " + table), 1);
}

// Derived names and address line ---------------------------------------------

void TestRulesPeople::derivedNames_data() {
    // For each table and title/suffix pair, the stored ReverseName, WholeName and PrefixName are
    // given in that order.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("prefix");
    QTest::addColumn<QVariant>("suffix");
    QTest::addColumn<QString>("reverse");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("prefixed");
    for (const QString table : {"Applications", "Members", "Contacts", "Friends"}) {
        const QByteArray t = table.toUtf8();
        // Only Friends put a comma before the suffix in WholeName and PrefixName; ReverseName has
        // the same shape in all four tables.
        const bool friends = table == "Friends";
        QTest::newRow(t + " plain") << table << QVariant() << QVariant() << "Lee, Ann"
                                    << "Ann Lee"
                                    << "Ann Lee";
        QTest::newRow(t + " suffix") << table << QVariant() << QVariant("III") << "Lee, Ann III"
                                     << (friends ? "Ann Lee, III" : "Ann Lee III")
                                     << (friends ? "Ann Lee, III" : "Ann Lee III");
        QTest::newRow(t + " prefix") << table << QVariant("Dr.") << QVariant() << "Lee, Ann"
                                     << "Ann Lee"
                                     << "Dr. Ann Lee";
        QTest::newRow(t + " both") << table << QVariant("Dr.") << QVariant("Jr.") << "Lee, Ann Jr."
                                   << (friends ? "Ann Lee, Jr." : "Ann Lee Jr.")
                                   << (friends ? "Dr. Ann Lee, Jr." : "Dr. Ann Lee Jr.");
        // An empty-text title or suffix is no title or suffix: no stray blank.
        QTest::newRow(t + " empty texts") << table << QVariant("") << QVariant("") << "Lee, Ann"
                                          << "Ann Lee"
                                          << "Ann Lee";
    }
}

// Reads the three derived columns back as one "|"-joined row, then changes the first name and
// checks that the derived names follow.
void TestRulesPeople::derivedNames() {
    QFETCH(QString, table);
    QFETCH(QVariant, prefix);
    QFETCH(QVariant, suffix);
    QFETCH(QString, reverse);
    QFETCH(QString, whole);
    QFETCH(QString, prefixed);
    Chapter c;
    Table& t = *c.dm->tableFor(table);
    QVERIFY(addRow(t, named("Ann", "Lee") + Values{{"Prefix", prefix}, {"Suffix", suffix}}));
    // The table starts empty, so the one row returned is the person just written.
    QCOMPARE(rowsOf(c.dm->database(), "select ReverseName, WholeName, PrefixName from " + table),
             QStringList{reverse + "|" + whole + "|" + prefixed});
    // Derived again from what is entered when the row is changed.
    const int id = t.value(idColumnOf(table)).toInt();
    // Only FirstName is changed; the title and suffix stay, so the expected names are the old ones
    // with Ann replaced by Anne.
    QVERIFY(editRow(t, idColumnOf(table), id, {{"FirstName", "Anne"}}));
    QCOMPARE(t.text("WholeName"), QString(whole).replace("Ann ", "Anne "));
    QCOMPARE(t.text("ReverseName"), QString(reverse).replace(", Ann", ", Anne"));
}

// PrefixName is cut to 50 characters while WholeName is kept whole.
void TestRulesPeople::derivedNameCutToWidth() {
    Chapter c;
    const QString first = QString(20, 'F'), last = QString(20, 'L');
    QVERIFY(addRow(c.dm->TableContacts,
                   named(first, last) + Values{{"Prefix", "Prof."}, {"Suffix", "Esq."}}));
    // 20 + 1 + 20 + 5 = 46 characters, which WholeName holds in full.
    const QString whole = first + " " + last + " Esq.";
    QCOMPARE(c.dm->TableContacts.text("WholeName"), whole);
    // "Prof. " adds 6 characters for 52, so left(50) drops the last two and the stored PrefixName
    // ends in " Es".
    QCOMPARE(c.dm->TableContacts.text("PrefixName"), ("Prof. " + whole).left(50));
}

// chapterState is the chapter's default state; storedState and line are the State and CityStateZip
// expected after writing, with null meaning no value.
void TestRulesPeople::addressLine_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("chapterState");
    QTest::addColumn<QVariant>("city");
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<QVariant>("zip");
    QTest::addColumn<QVariant>("storedState");
    QTest::addColumn<QVariant>("line");
    for (const QString table : {"Applications", "Members", "Contacts", "Friends"}) {
        const QByteArray t = table.toUtf8();
        // A missing state takes the chapter's, and the zip is copied as typed, trailing blanks
        // included.
        QTest::newRow(t + " chapter state")
            << table << "OR" << QVariant("Riverton") << QVariant() << QVariant("97301-    ")
            << QVariant("OR") << QVariant("Riverton, OR 97301-    ");
        QTest::newRow(t + " empty-text state")
            << table << "OR" << QVariant("Riverton") << QVariant("") << QVariant("97301")
            << QVariant("OR") << QVariant("Riverton, OR 97301");
        QTest::newRow(t + " own state")
            << table << "OR" << QVariant("Vancouver") << QVariant("WA") << QVariant("98660")
            << QVariant("WA") << QVariant("Vancouver, WA 98660");
        // Without a city no line is built, though the given state WA is still stored.
        QTest::newRow(t + " no city") << table << "OR" << QVariant() << QVariant("WA")
                                      << QVariant("98660") << QVariant("WA") << QVariant();
        // An empty-text city counts as none; the missing state is still filled from the chapter.
        QTest::newRow(t + " empty-text city") << table << "OR" << QVariant("") << QVariant()
                                              << QVariant("98660") << QVariant("OR") << QVariant();
        QTest::newRow(t + " no zip") << table << "OR" << QVariant("Riverton") << QVariant()
                                     << QVariant() << QVariant("OR") << QVariant();
        // With an empty chapter state and no state given, State stays null and so does the line.
        QTest::newRow(t + " no state anywhere") << table << "" << QVariant("Riverton") << QVariant()
                                                << QVariant("97301") << QVariant() << QVariant();
    }
}

// Sets the chapter's state before writing, then checks State and CityStateZip both on the row and
// in the database.
void TestRulesPeople::addressLine() {
    QFETCH(QString, table);
    QFETCH(QString, chapterState);
    QFETCH(QVariant, city);
    QFETCH(QVariant, state);
    QFETCH(QVariant, zip);
    QFETCH(QVariant, storedState);
    QFETCH(QVariant, line);
    Chapter c;
    // The option is set on this Chapter's own data module, so it holds only for this test.
    c.dm->state.options.ChapterState = chapterState;
    Table& t = *c.dm->tableFor(table);
    QVERIFY(addRow(t, named("Ann", "Lee") +
                          Values{{"City", city}, {"State", state}, {"ZipCode", zip}}));
    QCOMPARE(t.value("State"), storedState);
    QCOMPARE(t.value("CityStateZip"), line);
    // rowsOf shows a null column as "<null>", so a null line is compared as that text.
    QCOMPARE(rowsOf(c.dm->database(), "select CityStateZip from " + table),
             QStringList{line.isNull() ? "<null>" : line.toString()});
}

// Defaults ------------------------------------------------------------------

void TestRulesPeople::memberDefaults() {
    // A new member gets defaults for every field left empty, while given values are kept.
    Chapter c;
    Table& m = c.dm->TableMembers;
    // Race given as empty text is replaced by the default like a missing value.
    QVERIFY(addRow(m, named("Ann", "Lee") + Values{{"Race", ""}}));
    // Text fields default to "Unknown", the level and the yes/no flags to 0, while MemberLeft,
    // BackgroundCheck and MemberPaid stay null.
    QCOMPARE(rowsOf(c.dm->database(),
                    "select Race, Gender, Education, MilestoneLevel, Active, Graduated, "
                    "Certified, CurrentWaiver, MemberLeft, BackgroundCheck, MemberPaid "
                    "from Members"),
             QStringList{"Unknown|Unknown|Unknown|0|0|0|0|0|<null>|<null>|<null>"});
    // Given values are kept.
    QVERIFY(addRow(m, named("Bo", "Ray") + Values{{"Race", "Asian"},
                                                  {"Gender", "Male"},
                                                  {"Education", "College"},
                                                  {"MilestoneLevel", "Gold"},
                                                  {"Active", true},
                                                  {"Certified", true}}));
    // Graduated was not given and still defaults to 0, next to the given values.
    QCOMPARE(rowsOf(c.dm->database(),
                    "select Race, Gender, Education, MilestoneLevel, Active, Graduated, Certified "
                    "from Members where MemberID = 2"),
             QStringList{"Asian|Male|College|Gold|1|0|1"});
}

// Friends, donations and non-member entries each get defaults, and detail rows take their key from
// the current friend or member.
void TestRulesPeople::friendDonationAndNonMemberDefaults() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableFriends, named("Ann", "Lee")));
    // Newsletter not given is stored as 0.
    QCOMPARE(rowsOf(dm.database(), "select Newsletter from Friends"), QStringList{"0"});
    QVERIFY(addRow(dm.TableFriends, named("Bo", "Ray") + Values{{"Newsletter", true}}));
    QCOMPARE(rowsOf(dm.database(), "select Newsletter from Friends where FriendID = 2"),
             QStringList{"1"});

    // After Bo is added the current friend is 2; moving back to 1 decides which friend the
    // donations below belong to.
    QVERIFY(dm.TableFriends.locate("FriendID", 1));
    // No FriendID is given: it comes from the current friend row, and a missing Value is stored as
    // 0.
    QVERIFY(addRow(dm.TableDonations, {{"Date", QDate(2026, 3, 1)}, {"DonatedItem", "Seeds"}}));
    QVERIFY(addRow(dm.TableDonations,
                   {{"Date", QDate(2026, 3, 2)}, {"DonatedItem", "Cash"}, {"Value", 25.5}}));
    QCOMPARE(
        rowsOf(dm.database(), "select FriendID, DonatedItem, Value from Donations order by Date"),
        (QStringList{"1|Seeds|0", "1|Cash|25.5"}));

    // Members are numbered apart from friends, so Cy Po is member 1, and locating member 1 makes
    // it the current member for the NonMembers rows.
    QVERIFY(addRow(dm.TableMembers, named("Cy", "Po")));
    QVERIFY(dm.TableMembers.locate("MemberID", 1));
    QVERIFY(addRow(dm.TableNonMembers, {{"Event", "Cleanup"}, {"EventDate", QDate(2026, 4, 1)}}));
    QVERIFY(
        addRow(dm.TableNonMembers,
               {{"Event", "Walk"}, {"EventDate", QDate(2026, 4, 2)}, {"HoursVolunteers", 3.0}}));
    QCOMPARE(rowsOf(dm.database(),
                    "select MemberID, Event, HoursVolunteers from NonMembers order by EventDate"),
             (QStringList{"1|Cleanup|0", "1|Walk|3"}));
}

// Duplicate names -------------------------------------------------------------

void TestRulesPeople::duplicateNames_data() {
    // existingTable, existingId, existingFirst, address and line describe a person seeded with
    // surname Lee; table, id and first describe the new person added next.
    QTest::addColumn<QString>("existingTable");
    QTest::addColumn<int>("existingId");
    QTest::addColumn<QString>("existingFirst");
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QVariant>("line");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("message"); // empty: accepted

    // Both prefixes are followed by the stored person's name and address, not by the name just
    // typed.
    const QString member = "A member with this name already exists. Name = ";
    const QString applicant = "An applicant with this name already exists. Name = ";
    const QVariant none;
    // The message names the stored address and line as stored.
    const QString full = ", Address = 1 Elm St, CityStateZip = Riverton, OR 97301";
    const QVariant elm("1 Elm St"), riverton("Riverton, OR 97301");

    QTest::newRow("member, other case") << "Members" << 1 << "Ann" << elm << riverton << "Members"
                                        << none << "ann" << member + "Ann Lee" + full;
    // A null address and an empty-text line are both reported as Unknown.
    QTest::newRow("member, unknown address")
        << "Members" << 1 << "Ann" << none << QVariant("") << "Members" << none << "ANN"
        << member + "Ann Lee, Address = Unknown, CityStateZip = Unknown";
    QTest::newRow("member against applicant")
        << "Applications" << 3 << "Ann" << elm << riverton << "Members" << none << "Ann"
        << applicant + "Ann Lee" + full;
    // Giving the applicant's own number 3 marks the member as made from that application, so the
    // shared name is accepted.
    QTest::newRow("member made from the applicant")
        << "Applications" << 3 << "Ann" << elm << riverton << "Members" << QVariant(3) << "Ann"
        << "";
    QTest::newRow("applicant against applicant")
        << "Applications" << 3 << "Ann" << elm << riverton << "Applications" << none << "aNN"
        << applicant + "Ann Lee" + full;
    QTest::newRow("applicant against member")
        << "Members" << 3 << "Ann" << elm << riverton << "Applications" << none << "Ann"
        << member + "Ann Lee" + full;
    QTest::newRow("contact against contact")
        << "Contacts" << 1 << "Ann" << elm << riverton << "Contacts" << none << "ann"
        << "A contact with this name already exists. Name = Ann Lee" + full;
    QTest::newRow("friend against friend")
        << "Friends" << 1 << "Ann" << elm << riverton << "Friends" << none << "ann"
        << "A friend with this name already exists. Name = Ann Lee" + full;
    // Contacts and friends are checked only against their own table, so sharing a member's or
    // applicant's name is allowed.
    QTest::newRow("contact may share a member's name")
        << "Members" << 1 << "Ann" << elm << riverton << "Contacts" << none << "Ann"
        << "";
    QTest::newRow("friend may share an applicant's name")
        << "Applications" << 1 << "Ann" << elm << riverton << "Friends" << none << "Ann"
        << "";
    QTest::newRow("letters beyond ASCII")
        << "Members" << 1 << "José" << elm << riverton << "Members" << none << "JOSÉ"
        << member + "José Lee" + full;
    // The Kelvin sign folds to an ASCII k: a stored name beyond ASCII can
    // match a new name of ASCII letters alone.
    const QString kelvin = QString(QChar(0x212A)) + "im";
    QTest::newRow("stored letter folding to ASCII")
        << "Members" << 1 << kelvin << elm << riverton << "Applications" << none << "kim"
        << member + kelvin + " Lee" + full;
    QTest::newRow("apostrophe") << "Members" << 1 << "D'Arcy" << elm << riverton << "Applications"
                                << none << "d'arcy" << member + "D'Arcy Lee" + full;
    QTest::newRow("other name") << "Members" << 1 << "Ann" << elm << riverton << "Members" << none
                                << "Anne"
                                << "";
}

// Seeds one person, adds another with surname Lee, and checks either success or the one message,
// the row left in Insert and the table's row count.
void TestRulesPeople::duplicateNames() {
    QFETCH(QString, existingTable);
    QFETCH(int, existingId);
    QFETCH(QString, existingFirst);
    QFETCH(QVariant, address);
    QFETCH(QVariant, line);
    QFETCH(QString, table);
    QFETCH(QVariant, id);
    QFETCH(QString, first);
    QFETCH(QString, message);
    Chapter c;
    seedPerson(c, existingTable, existingId, existingFirst, "Lee", address, line);
    Table& t = *c.dm->tableFor(table);
    Values v = named(first, "Lee");
    // The key is appended after the names, so only the member-from-applicant row gives a number.
    if (!id.isNull())
        v << QPair<QString, QVariant>{idColumnOf(table), id};
    const bool ok = addRow(t, v);
    if (message.isEmpty()) {
        QVERIFY2(ok, qPrintable(c.messages.errors.join('\n')));
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(c.messages.errors, QStringList{message});
    // The refused row stays in Insert so it can be corrected.
    QCOMPARE(t.state(), DataSetState::Insert);
    QCOMPARE(t.text("WholeName"), first + " Lee"); // derived values stay in the row
    // The refused row is never written, so the table holds only the seeded person, and only when
    // both are in the same table.
    QCOMPARE(count(c, "select count(*) from " + table), existingTable == table ? 1 : 0);
}

// An edit is checked against every person except the row being edited.
void TestRulesPeople::unchangedNameIsNoDuplicate() {
    Chapter c;
    Table& m = c.dm->TableMembers;
    QVERIFY(addRow(m, named("Ann", "Lee")));
    QVERIFY(addRow(m, named("Bo", "Ray")));
    QVERIFY(editRow(m, "MemberID", 1, {{"HomePhone", "555-1234"}}));
    // The row's own name in another letter case is still the same person.
    QVERIFY(editRow(m, "MemberID", 1, {{"FirstName", "ANN"}}));
    // Renaming onto another member is refused, the member searched first.
    exec(c, "insert into Applications (ApplicationID, FirstName, LastName, WholeName) "
            "values (9, 'Bo', 'Ray', 'Bo Ray')");
    // Bo Ray is both member 2 and applicant 9; the error names the member.
    QVERIFY(!editRow(m, "MemberID", 1, {{"FirstName", "Bo"}, {"LastName", "Ray"}}));
    // Neither member has an address, so both address fields are reported as Unknown.
    QCOMPARE(c.messages.errors,
             QStringList{"A member with this name already exists. Name = Bo Ray, Address = "
                         "Unknown, CityStateZip = Unknown"});
    QCOMPARE(m.state(), DataSetState::Edit);
    // The refused rename is not written; the stored name is the "ANN Lee" from the accepted edit
    // before.
    QCOMPARE(rowsOf(c.dm->database(), "select WholeName from Members where MemberID = 1"),
             QStringList{"ANN Lee"});
}

// state.NameBeforeEdit is taken from the stored WholeName when a member or contact edit begins,
// and set to empty text when a row is started.
void TestRulesPeople::nameBeforeEdit() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableMembers, named("Ann", "Lee")));
    QVERIFY(addRow(dm.TableContacts, named("Cy", "Po")));
    // The current member row is Ann Lee, written just before.
    QVERIFY(dm.TableMembers.edit());
    QCOMPARE(dm.state.NameBeforeEdit, QString("Ann Lee"));
    dm.TableMembers.cancel();
    QVERIFY(dm.TableContacts.edit());
    QCOMPARE(dm.state.NameBeforeEdit, QString("Cy Po"));
    dm.TableContacts.cancel();
    QVERIFY(dm.TableMembers.append());
    // A new member row has no earlier name, so the empty text replaces the contact's name left
    // from before.
    QCOMPARE(dm.state.NameBeforeEdit, QString(""));
    dm.TableMembers.cancel();
    QVERIFY(dm.TableContacts.edit());
    dm.TableContacts.cancel();
    QVERIFY(dm.TableContacts.append());
    QCOMPARE(dm.state.NameBeforeEdit, QString(""));
    dm.TableContacts.cancel();
    // A stored row without a name gives the empty text.
    exec(c, "update Members set WholeName = null");
    QVERIFY(dm.TableMembers.refresh());
    QVERIFY(dm.TableMembers.edit());
    QCOMPARE(dm.state.NameBeforeEdit, QString(""));
    // A null WholeName is stored as an empty, non-null text, so callers can compare it without a
    // null check.
    QVERIFY(!dm.state.NameBeforeEdit.isNull());
}

// Rename cascades ---------------------------------------------------------------

namespace {
// Shared rename cases for members and contacts, covering apostrophes, a change of letter case
// alone, double quotes, % and _, and accented letters.
void renameData() {
    QTest::addColumn<QString>("oldFirst");
    QTest::addColumn<QString>("oldLast");
    QTest::addColumn<QString>("newFirst");
    QTest::addColumn<QString>("newLast");
    QTest::newRow("first name") << "Ann"
                                << "Lee"
                                << "Anne"
                                << "Lee";
    // Both names contain a single quote, which must reach the database as data, not as part of the
    // SQL text.
    QTest::newRow("apostrophes") << "Pat"
                                 << "O'Brien"
                                 << "D'Arcy"
                                 << "O'Neil";
    // Only the letter case changes, which still counts as a rename and is carried into the
    // references.
    QTest::newRow("letter case only") << "Ann"
                                      << "Lee"
                                      << "Ann"
                                      << "LEE";
    // % and _ are SQL LIKE wildcards and the old name holds double quotes; only the exact old name
    // may be replaced.
    QTest::newRow("quotes and percent") << "Ann \"Red\""
                                        << "Lee"
                                        << "Ann 100%"
                                        << "Lee_";
    // Both old and new names use letters beyond ASCII.
    QTest::newRow("accents") << "José"
                             << "Lee"
                             << "Zoë"
                             << "Lee";
}
} // namespace

// Same data as the contact cascade.
void TestRulesPeople::memberRenameCascade_data() {
    renameData();
}

// Renaming member 1 rewrites the member-name columns holding the old name and leaves the
// contact-name columns alone, even though a contact bears the same old name.
void TestRulesPeople::memberRenameCascade() {
    QFETCH(QString, oldFirst);
    QFETCH(QString, oldLast);
    QFETCH(QString, newFirst);
    QFETCH(QString, newLast);
    const QString oldName = oldFirst + " " + oldLast, newName = newFirst + " " + newLast;
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableMembers, named(oldFirst, oldLast)));
    QVERIFY(addRow(dm.TableMembers, named("Bo", "Ray")));
    // The contact of the same name lets the test show that a member rename does not reach the
    // contact-name columns.
    QVERIFY(addRow(dm.TableContacts, named(oldFirst, oldLast))); // a contact of the same name
    seedReferences(c, "a", oldName);
    seedReferences(c, "b", "Bo Ray");
    const auto& memberRefs = rules::memberNameReferences();
    // seedReferences fills 26 columns per name; the test expects 12 of them on the member list,
    // and 14 on the contact list below.
    QCOMPARE(references(c, memberRefs, oldName), 12);

    // The name is changed only after the references exist, so the cascade must move all 12.
    QVERIFY(editRow(dm.TableMembers, "MemberID", 1, named(newFirst, newLast)));
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(dm.state.CurrentPersonID, 1);
    QCOMPARE(references(c, memberRefs, newName), 12);
    QCOMPARE(references(c, memberRefs, oldName), 0);
    QCOMPARE(references(c, memberRefs, "Bo Ray"), 12);
    // The contact columns name the contact, not the member.
    QCOMPARE(references(c, rules::contactNameReferences(), oldName), 14);
    QCOMPARE(references(c, rules::contactNameReferences(), newName), 0);
}

void TestRulesPeople::contactRenameCascade_data() {
    renameData();
}

// Mirror of the member case: contact 2 is renamed while a member keeps the old name, and only the
// contact-name columns change.
void TestRulesPeople::contactRenameCascade() {
    QFETCH(QString, oldFirst);
    QFETCH(QString, oldLast);
    QFETCH(QString, newFirst);
    QFETCH(QString, newLast);
    const QString oldName = oldFirst + " " + oldLast, newName = newFirst + " " + newLast;
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableContacts, named("Bo", "Ray")));
    QVERIFY(addRow(dm.TableContacts, named(oldFirst, oldLast)));
    QVERIFY(addRow(dm.TableMembers, named(oldFirst, oldLast)));
    seedReferences(c, "a", oldName);
    seedReferences(c, "b", "Bo Ray");
    const auto& contactRefs = rules::contactNameReferences();
    const int n = references(c, contactRefs, oldName);
    QCOMPARE(n, 14);

    // Contact 2 carries the old name; contact 1, Bo Ray, is the bystander whose references must
    // stay.
    QVERIFY(editRow(dm.TableContacts, "ContactID", 2, named(newFirst, newLast)));
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(dm.state.CurrentPersonID, 2);
    QCOMPARE(references(c, contactRefs, newName), n);
    QCOMPARE(references(c, contactRefs, oldName), 0);
    QCOMPARE(references(c, contactRefs, "Bo Ray"), n);
    // All 12 member-name columns keep the old name, which is still the member's.
    QCOMPARE(references(c, rules::memberNameReferences(), oldName), 12);
}

// A write whose name is unchanged leaves references alone, even those spelled in another letter
// case, while a real rename replaces them whatever their case.
void TestRulesPeople::unchangedNameRunsNoCascade() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableMembers, named("Ann", "Lee")));
    // An older database may spell a reference in another letter case; a
    // write that leaves the name alone must not touch it.
    exec(c, "insert into Officers (Year, Office, Member) values (2026, 'Chair', 'ANN LEE')");
    QVERIFY(editRow(dm.TableMembers, "MemberID", 1, {{"HomePhone", "555-0000"}}));
    // A phone change alone must leave the upper-case spelling as it is.
    QCOMPARE(rowsOf(dm.database(), "select Member from Officers"), QStringList{"ANN LEE"});
    // A real rename carries into that spelling as well.
    QVERIFY(editRow(dm.TableMembers, "MemberID", 1, {{"FirstName", "Anne"}}));
    QCOMPARE(rowsOf(dm.database(), "select Member from Officers"), QStringList{"Anne Lee"});
}

// NameBeforeEdit is left as "Ann Lee" by the cancelled edit; writing a new member must not treat
// that as the name being changed.
void TestRulesPeople::insertedPersonNeverCascades() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableMembers, named("Ann", "Lee")));
    exec(c, "insert into Officers (Year, Office, Member) values (2026, 'Chair', 'Ann Lee')");
    // Editing a member, then starting another: the new row has no old name.
    QVERIFY(dm.TableMembers.edit());
    dm.TableMembers.cancel();
    QVERIFY(addRow(dm.TableMembers, named("Bo", "Ray")));
    // The officer row still names Ann Lee, so writing Bo Ray ran no rename.
    QCOMPARE(rowsOf(dm.database(), "select Member from Officers"), QStringList{"Ann Lee"});
}

// Member and contact edits share NameBeforeEdit; each write must use the name of its own row.
void TestRulesPeople::memberAndContactEditsKeepTheirOwnNames() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableMembers, named("Ann", "Lee")));
    QVERIFY(addRow(dm.TableContacts, named("Cy", "Po")));
    exec(c, "insert into Officers (Year, Office, Member) values (2026, 'Chair', 'Cy Po')");
    // A member edit begins, a contact is edited and written meanwhile, then
    // the member is written: the member's write must not rename "Cy Po".
    QVERIFY(dm.TableMembers.locate("MemberID", 1) && dm.TableMembers.edit());
    QVERIFY(editRow(dm.TableContacts, "ContactID", 1, {{"HomePhone", "555"}}));
    dm.TableMembers.setValue("HomePhone", "555");
    QVERIFY(dm.TableMembers.post());
    // The member write compares against its own name and leaves the contact's officer row alone.
    QCOMPARE(rowsOf(dm.database(), "select Member from Officers"), QStringList{"Cy Po"});
}

// A rename cascade runs with the row's write as one unit: if any update fails, nothing is kept and
// the row stays in edit with the entered values.
void TestRulesPeople::failedCascadeUndoesTheWrite() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(addRow(dm.TableMembers, named("Ann", "Lee")));
    seedReferences(c, "a", "Ann Lee");
    // Updates to Officers are made to fail, with the given text expected in the reported error.
    QVERIFY(refuseUpdates(c, "Officers", {}, "officers are locked"));
    QVERIFY(!editRow(dm.TableMembers, "MemberID", 1, {{"FirstName", "Anne"}}));
    QVERIFY2(c.messages.errors.join('\n').contains("officers are locked"),
             qPrintable(c.messages.errors.join('\n')));
    // Neither the member row nor the statements before the failing one stay.
    QCOMPARE(rowsOf(dm.database(), "select WholeName from Members"), QStringList{"Ann Lee"});
    // All 12 references still hold the old name, so the updates run before the failing one were
    // undone too.
    QCOMPARE(references(c, rules::memberNameReferences(), "Ann Lee"), 12);
    QCOMPARE(dm.TableMembers.state(), DataSetState::Edit);
    QCOMPARE(dm.TableMembers.text("FirstName"), QString("Anne"));
    // Once the obstacle is gone the same edit goes through whole.
    QVERIFY(allowUpdates(c, "Officers"));
    QVERIFY(dm.TableMembers.post());
    QCOMPARE(rowsOf(dm.database(), "select WholeName from Members"), QStringList{"Anne Lee"});
    QCOMPARE(references(c, rules::memberNameReferences(), "Anne Lee"), 12);
}

// Expertise rows of a new contact ------------------------------------------------

void TestRulesPeople::newContactGetsExpertiseRows() {
    // One ContactExpertiseLevels row, with no level, is added for each expertise when a new
    // contact is first written, and only then.
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    // The expertises are inserted as Birds, Ants, Cats, yet the rows below are expected in Ants,
    // Birds, Cats order, so they are added by expertise name.
    for (const auto& [id, e] : {QPair<int, QString>{1, "Birds"}, {2, "Ants"}, {3, "Cats"}})
        exec(c, "insert into ContactExpertise (ExpertiseID, Expertise) values (?, ?)", {id, e});
    QVERIFY(dm.TableContacts.open() && dm.TableContacts.append());
    // append() on a contact raises AllowExpertiseLevelInsert, and a successful write lowers it.
    QVERIFY(dm.state.AllowExpertiseLevelInsert);
    dm.TableContacts.setValue("FirstName", "Cy");
    dm.TableContacts.setValue("LastName", "O'Po");
    QVERIFY(dm.TableContacts.post());
    QVERIFY(!dm.state.AllowExpertiseLevelInsert);
    // Ordering by rowid shows the order in which the rows were added.
    QCOMPARE(rowsOf(dm.database(),
                    "select ContactID, Expertise, ExpertiseLevel from ContactExpertiseLevels "
                    "order by rowid"),
             (QStringList{"1|Ants|<null>", "1|Birds|<null>", "1|Cats|<null>"}));
    // The detail object shows them for the contact.
    QVERIFY(dm.TableContactExpertiseLevels.open());
    // The detail table shows the three rows for contact 1, the one just written.
    QCOMPARE(dm.TableContactExpertiseLevels.recordCount(), 3);
}

// Only writing a new contact adds expertise rows; edits add none, whatever the flag says.
void TestRulesPeople::expertiseRowsNotAddedTwice() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    exec(c, "insert into ContactExpertise (ExpertiseID, Expertise) values (1, 'Birds')");
    QVERIFY(addRow(dm.TableContacts, named("Cy", "Po")));
    QVERIFY(editRow(dm.TableContacts, "ContactID", 1, {{"HomePhone", "555"}}));
    QCOMPARE(count(c, "select count(*) from ContactExpertiseLevels"), 1);
    // Rows removed on purpose do not come back when the contact is edited,
    // even with the flag raised by another screen.
    exec(c, "delete from ContactExpertiseLevels");
    // The flag is raised by hand, as another screen might leave it.
    dm.state.AllowExpertiseLevelInsert = true;
    QVERIFY(editRow(dm.TableContacts, "ContactID", 1, {{"FirstName", "Cyd"}}));
    QCOMPARE(count(c, "select count(*) from ContactExpertiseLevels"), 0);
    // The contact edit neither used the flag nor lowered it.
    QVERIFY(dm.state.AllowExpertiseLevelInsert);
}

// Cancelling a new contact lowers the flag its append() raised; cancelling an edit does not touch
// it.
void TestRulesPeople::cancelledContactLowersExpertiseFlag() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    QVERIFY(dm.TableContacts.open() && dm.TableContacts.append());
    QVERIFY(dm.state.AllowExpertiseLevelInsert);
    // The insert was cancelled, so no expertise rows are due for it.
    dm.TableContacts.cancel();
    QVERIFY(!dm.state.AllowExpertiseLevelInsert);
    // Cancelling an edit leaves a flag raised by someone else alone.
    QVERIFY(addRow(dm.TableContacts, named("Cy", "Po")));
    dm.state.AllowExpertiseLevelInsert = true;
    QVERIFY(dm.TableContacts.edit());
    dm.TableContacts.cancel();
    QVERIFY(dm.state.AllowExpertiseLevelInsert);
}

// A contact refused as a duplicate gets no expertise rows; once corrected and written it gets them
// like any new contact.
void TestRulesPeople::refusedContactGetsRowsWhenWritten() {
    Chapter c;
    TDataModuleQF& dm = *c.dm;
    exec(c, "insert into ContactExpertise (ExpertiseID, Expertise) values (1, 'Birds')");
    QVERIFY(addRow(dm.TableContacts, named("Cy", "Po")));
    // "cy po" matches Cy Po regardless of letter case, so the write is refused and the row stays
    // in Insert.
    QVERIFY(!addRow(dm.TableContacts, named("cy", "po")));
    QCOMPARE(count(c, "select count(*) from ContactExpertiseLevels"), 1);
    dm.TableContacts.setValue("FirstName", "Di");
    QVERIFY(dm.TableContacts.post());
    // Contact 1 got its row at its first write and contact 2, the corrected row, got its row at
    // its own.
    QCOMPARE(rowsOf(dm.database(), "select ContactID from ContactExpertiseLevels order by rowid"),
             (QStringList{"1", "2"}));
}

// Builds main() with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestRulesPeople)
#include "tst_rules_people.moc"
