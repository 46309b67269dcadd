// The numbers every table object writes: real columns hold finite numbers,
// hours columns no negative amounts, whole-number columns values their type
// can keep, whoever writes the row.

#include "ruletests.h"
#include "store/typednumber.h"
#include "store/valuetext.h"

#include <cmath>
#include <limits>

using namespace qf;
using namespace qf::test;

namespace {

using Values = QVariantMap;

// A member, one thing of each kind to take part in, and a course.
void fixture(Chapter& c) {
    // The fixture writes its rows with plain SQL straight into the database, so the number rules
    // under test do not run on it. Each row supplies a key that rowOf and write rely on: member 1,
    // friend 1, the course named in the Classes row, and the event key of the participation rows.
    QVERIFY(sql(c, "INSERT INTO Members (MemberID, FirstName, LastName, WholeName) "
                   "VALUES (1, 'Ann', 'Lee', 'Ann Lee')"));
    // Friend 1 is the friend that write locates in the Friends table before it adds a Donations
    // row.
    QVERIFY(sql(c, "INSERT INTO Friends (FriendID, FirstName, LastName, WholeName) "
                   "VALUES (1, 'Bo', 'Ray', 'Bo Ray')"));
    // The Classes row from rowOf names this course by its Course text, so the class row always has
    // a known course.
    QVERIFY(sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) "
                   "VALUES (1, 'Spring', '2020-01-01', 40)"));
    // The Event key must match the Event column of the VolunteerEventsParticipation and NonMembers
    // rows in rowOf. Their EventDate falls the day after EventStart, so the date rules pass and
    // only the number under test decides whether the row is written.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) "
                   "VALUES ('Cleanup 3/1/2020', 'Cleanup', '2020-03-01')"));
}

// The tests feed these into QVariant both as hours and as plain real values, and compare them
// against the finite-number rules.
const double Inf = std::numeric_limits<double>::infinity();
// A quiet NaN is never equal to itself, so writeNumber checks it with std::isnan rather than by
// comparing values.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The tests compare messages exactly, so this text must match the rules' wording word for word.
// For example, hoursMessage("EventHours") gives "EventHours must be a finite number of 0 or more."
QString hoursMessage(const char* column) {
    return QString("%1 must be a finite number of 0 or more.").arg(column);
}

// Rows of each kind with every column they need; the case adds or replaces
// the number under test.
Values rowOf(const QString& table) {
    // Participation rows name member 1 and the fixture's event by its stored key, with a date
    // inside the event, so that only the number under test can make the row fail.
    if (table == "VolunteerEventsParticipation")
        return {{"MemberID", 1}, {"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-02")}};
    // A Transfer row needs Type, Event, Date and Hours all set, so every column is filled here.
    // The case then replaces the 1.0 in Hours.
    if (table == "Transfer")
        return {{"MemberID", 1},
                {"Type", "Transfer"},
                {"Event", "Volunteer"},
                {"Date", d("2020-01-01")},
                {"Hours", 1.0}};
    if (table == "NonMembers")
        return {{"MemberID", 1}, {"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-02")}};
    if (table == "Classes")
        return {{"Course", "Spring"}, {"ClassName", "Botany"}, {"ClassDate", d("2020-03-04")}};
    if (table == "AdvancedTraining")
        return {{"TrainingName", "Owls"}, {"TrainingDate", d("2020-03-04")}};
    if (table == "FieldTrips")
        return {{"TripName", "Marsh"}, {"TripDate", d("2020-03-04")}};
    if (table == "VolunteerEvents")
        return {{"EventName", "Walk"}, {"EventStart", d("2020-04-01")}};
    // Donation rows name friend 1. Value is left out, so the case supplies it.
    if (table == "Donations")
        return {{"FriendID", 1}, {"Date", d("2020-01-01")}, {"DonatedItem", "Seeds"}};
    if (table == "MonthlyMeetings")
        return {{"Meeting", d("2020-03-04")}};
    // A table with no entry gives an empty map, and the case then writes only its own column.
    return {};
}

// The row goes through the table object, so its rules run. The result is false if the member
// cannot be selected or friend 1 cannot be found, before any row is added. Callers also compare
// the messages, which keeps a setup failure apart from a refused row.
bool write(Chapter& c, const QString& table, const Values& values) {
    // The pointer that tableFor returns is dereferenced directly, so table must be a name it
    // knows.
    Table& t = *c.dm->tableFor(table);
    // Rows that carry a MemberID are added while that member is selected, as the participation
    // screens do.
    if (values.contains("MemberID") && !selectMember(c, values["MemberID"].toInt()))
        return false;
    // Donation rows are added with the Friends table open and positioned on friend 1, the friend
    // the fixture inserted.
    if (table == "Donations") {
        Table& friends = c.dm->TableFriends;
        if (!friends.open() || !friends.locate("FriendID", 1))
            return false;
    }
    return addRow(t, values);
}

} // namespace

// Each slot checks one group of number rules: a refused write stays in editing and stores nothing,
// while an accepted write adds exactly one row.
class TestRulesNumbers : public QObject {
    Q_OBJECT

private slots:
    // The global data from engineRows runs every test once per row it adds. storedTextKeptAsItWas
    // skips itself on any driver other than QSQLITE.
    void initTestCase_data() { qf::test::engineRows(); }
    void writeNumber_data();
    void writeNumber();
    void editedHoursChecked();
    void storedTextKeptAsItWas();
    void upgradeKeepsNegativeHours();
    void wholeNumbersNeverWrapped_data();
    void wholeNumbersNeverWrapped();
    void readTypedNumber_data();
    void readTypedNumber();
    void dayOfHoursWithTravel_data();
    void dayOfHoursWithTravel();
    void storedRowsNotRefused();
};

// Each row names a table, a column, the value to write and the single message expected. An empty
// message means the row must be written.
void TestRulesNumbers::writeNumber_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error"); // empty: written

    const QString vep = "VolunteerEventsParticipation";
    // Infinity, NaN and negative values share one hours message. Only text that is not a number
    // gets a message of its own.
    QTest::newRow("event hours infinite")
        << vep << "EventHours" << QVariant(Inf) << hoursMessage("EventHours");
    QTest::newRow("event hours not a number")
        << vep << "EventHours" << QVariant(NaN) << hoursMessage("EventHours");
    QTest::newRow("event hours negative")
        << vep << "EventHours" << QVariant(-5.0) << hoursMessage("EventHours");
    // A text that cannot be read as a number is refused with a message that quotes the text, not
    // with the finite-number message.
    QTest::newRow("event hours a text")
        << vep << "EventHours" << QVariant("lots") << "EventHours: lots is not a valid number.";
    // Numeric text is read as a number, so "2.5" is written like the real 2.5.
    QTest::newRow("event hours a number as text") << vep << "EventHours" << QVariant("2.5") << "";
    // Zero is the inclusive lower bound for hours.
    QTest::newRow("event hours 0") << vep << "EventHours" << QVariant(0.0) << "";
    QTest::newRow("event hours some") << vep << "EventHours" << QVariant(2.5) << "";
    QTest::newRow("travel hours negative")
        << vep << "TravelHours" << QVariant(-0.25) << hoursMessage("TravelHours");
    // Negative infinity fails both the finiteness rule and the sign rule, yet only the one hours
    // message appears.
    QTest::newRow("travel hours infinitely negative")
        << vep << "TravelHours" << QVariant(-Inf) << hoursMessage("TravelHours");
    // The hours rule covers every hours column named below, across Transfer, NonMembers, Classes,
    // AdvancedTraining and FieldTrips.
    QTest::newRow("carried-over hours negative")
        << "Transfer"
        << "Hours" << QVariant(-12.0) << hoursMessage("Hours");
    QTest::newRow("carried-over hours infinite")
        << "Transfer"
        << "Hours" << QVariant(Inf) << hoursMessage("Hours");
    QTest::newRow("non-member hours not a number")
        << "NonMembers"
        << "HoursVolunteers" << QVariant(NaN) << hoursMessage("HoursVolunteers");
    QTest::newRow("class hours negative")
        << "Classes"
        << "ClassHours" << QVariant(-3.0) << hoursMessage("ClassHours");
    QTest::newRow("training hours infinite")
        << "AdvancedTraining"
        << "TrainingHours" << QVariant(Inf) << hoursMessage("TrainingHours");
    QTest::newRow("trip hours not a number")
        << "FieldTrips"
        << "TripHours" << QVariant(NaN) << hoursMessage("TripHours");
    QTest::newRow("trip hours") << "FieldTrips"
                                << "TripHours" << QVariant(4.0) << "";

    // Other numbers: finite, of any sign.
    QTest::newRow("acres infinite") << "VolunteerEvents"
                                    << "Acres" << QVariant(Inf) << "Acres must be a finite number.";
    // Non-hours reals such as Miles only have to be finite. A negative value would pass here.
    QTest::newRow("miles not a number")
        << "VolunteerEvents"
        << "Miles" << QVariant(NaN) << "Miles must be a finite number.";
    QTest::newRow("donation not a number")
        << "Donations"
        << "Value" << QVariant(NaN) << "Value must be a finite number.";
    // A negative donation has its own rule, and the message shows the value as money, e.g. -25.0
    // becomes "-$25.00".
    QTest::newRow("donation negative")
        << "Donations"
        << "Value" << QVariant(-25.0) << "A donation's value cannot be negative (-$25.00).";
    // A donation of zero passes; only values below zero are refused.
    QTest::newRow("donation nothing") << "Donations"
                                      << "Value" << QVariant(0.0) << "";

    // One day's volunteer row: event and travel hours fit in 24 hours.
    QTest::newRow("event hours a whole day") << vep << "EventHours" << QVariant(24.0) << "";
    // TravelHours is absent from this row, so it counts as 0.00. The message shows both parts and
    // their sum, each with two decimals: 99999999999.00 + 0.00 = 99999999999.00.
    QTest::newRow("event hours beyond a day")
        << vep << "EventHours" << QVariant(99999999999.0)
        << "One day's row holds at most 24 hours: 99999999999.00 event hours and 0.00 travel "
           "hours make 99999999999.00.";
    // One hundredth over the limit is refused, so the comparison is at least as fine as
    // hundredths: 24.01 + 0.00 = 24.01 > 24.
    QTest::newRow("event hours a hundredth beyond a day")
        << vep << "EventHours" << QVariant(24.01)
        << "One day's row holds at most 24 hours: 24.01 event hours and 0.00 travel hours make "
           "24.01.";

    // Whole numbers beyond their type.
    QTest::newRow("attendance beyond 16 bits")
        << "MonthlyMeetings"
        << "Attendance" << QVariant(40000)
        << "Attendance must be a whole number from -32768 to 32767.";
    // 5000000000 is outside the 32-bit range, so it is refused with the range message rather than
    // stored as a wrapped value.
    QTest::newRow("count beyond 32 bits")
        << "VolunteerEvents"
        << "Males" << QVariant(qlonglong(5000000000))
        << "Males must be a whole number from -2147483648 to 2147483647.";
    // Infinity in a whole-number column gets the range message, not the finite-number message that
    // real columns use.
    QTest::newRow("count infinite")
        << "VolunteerEvents"
        << "Females" << QVariant(Inf)
        << "Females must be a whole number from -2147483648 to 2147483647.";
}

// A refused row stays in editing with the number as given, and nothing is
// written.
void TestRulesNumbers::writeNumber() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, error);
    // Each row builds a fresh Chapter and fixture, so no earlier row's writes or messages carry
    // over.
    Chapter c;
    fixture(c);
    Values values = rowOf(table);
    // This either adds the column or replaces rowOf's value, as in the Transfer Hours case.
    values[column] = value;
    const QString count = QString("SELECT count(*) FROM %1").arg(table);
    // Rows are counted before and after the write, so the test proves that an accepted write adds
    // exactly one row and a refused one adds none.
    const int before = stored(c, count).toInt();
    const bool ok = error.isEmpty();
    QCOMPARE(write(c, table, values), ok);
    // The messages must be exactly the one expected error, or none at all when the write is
    // accepted.
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    QCOMPARE(stored(c, count).toInt(), before + (ok ? 1 : 0));
    Table& t = *c.dm->tableFor(table);
    // A refused row is left in Insert state for the user to correct. An accepted row returns to
    // Browse.
    QCOMPARE(t.state(), ok ? DataSetState::Browse : DataSetState::Insert);
    if (!ok && value.typeId() == QMetaType::Double && std::isnan(value.toDouble()))
        QVERIFY(std::isnan(t.value(column).toDouble()));
    else if (!ok)
        QCOMPARE(t.value(column).toDouble(), value.toDouble());
}

// An edit is checked as a new row is: hours once written stay sound.
void TestRulesNumbers::editedHoursChecked() {
    Chapter c;
    fixture(c);
    Values values = rowOf("VolunteerEventsParticipation");
    values["EventHours"] = 3.0;
    // The 3.0 hours are stored first, so the edit below has a real stored value to try to replace.
    QVERIFY(write(c, "VolunteerEventsParticipation", values));
    Table& t = c.dm->TableVolunteerEventsParticipation;
    // An edit goes through the same hours rule as a new row, so -3.0 is refused with the same
    // message.
    QVERIFY(!editRow(t, {{"EventHours", -3.0}}));
    QCOMPARE(c.messages.errors, QStringList{hoursMessage("EventHours")});
    // Cancelling drops the refused edit. The stored value read afterwards proves that nothing was
    // written.
    t.cancel();
    QCOMPARE(stored(c, "SELECT EventHours FROM VolunteerEventsParticipation").toDouble(), 3.0);
}

// A stored text that is no number is shown as it is, never as 0, and the
// row keeps it when another of its columns is changed.
void TestRulesNumbers::storedTextKeptAsItWas() {
    Chapter c;
    fixture(c);
    Values values = rowOf("VolunteerEventsParticipation");
    values["EventHours"] = 3.0;
    QVERIFY(write(c, "VolunteerEventsParticipation", values));
    // Only SQLite lets a text value sit in a number column, so the case is skipped on other
    // drivers.
    if (c.dm->database().driverName() != QLatin1String("QSQLITE"))
        QSKIP("a server's number column holds no text; only a file can");
    // This raw UPDATE bypasses the rules to put non-numeric text into the number column.
    QVERIFY(sql(c, "UPDATE VolunteerEventsParticipation SET EventHours = 'lots'"));
    Table& t = c.dm->TableVolunteerEventsParticipation;
    // refresh rereads the row, so the value checked is what the database holds and not the earlier
    // buffer.
    t.refresh();
    QCOMPARE(t.value("EventHours"), QVariant("lots"));
    // Export passes the text through as it is, and does not turn it into 0.
    QCOMPARE(exportValue(t.fieldDef("EventHours"), t.value("EventHours")), QVariant("lots"));
    // Changing another column is accepted, and the stored text in EventHours is written back
    // unchanged.
    QVERIFY(editRow(t, {{"TravelHours", 1.5}}));
    QCOMPARE(stored(c, "SELECT EventHours FROM VolunteerEventsParticipation"), QVariant("lots"));
    // Typing a new non-numeric text into EventHours is refused, because only a changed value is
    // checked.
    QVERIFY(!editRow(t, {{"EventHours", "more"}}));
    QCOMPARE(c.messages.errors, QStringList{"EventHours: more is not a valid number."});
    t.cancel();
}

// The upgrade copies older rows as they were, negative hours included, but
// never a number that is none.
void TestRulesNumbers::upgradeKeepsNegativeHours() {
    Chapter c;
    fixture(c);
    // With UpgradeRunning set, the hours range rule stands aside, so the negative hours are
    // stored. The finiteness rule still runs.
    c.dm->state.UpgradeRunning = true;
    Values values = rowOf("VolunteerEventsParticipation");
    values["EventHours"] = -2.0;
    QVERIFY(write(c, "VolunteerEventsParticipation", values));
    Values transfer = rowOf("Transfer");
    transfer["Hours"] = Inf;
    // Infinite hours are refused even during an upgrade, with the plain finite-number message
    // instead of the hours message.
    QVERIFY(!write(c, "Transfer", transfer));
    QCOMPARE(c.messages.errors, QStringList{"Hours must be a finite number."});
}

// A number that a whole-number column cannot hold is kept as given, so that
// it is refused as it is, never cut to a number that happens to fit.
void TestRulesNumbers::wholeNumbersNeverWrapped_data() {
    // given is the value passed to toFieldValue. held is the value expected back, and its type is
    // checked as well as its value.
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("held");
    // 70000 does not fit 16 bits, but it comes back as a plain int, not cut down. The range is
    // left for the record rules.
    QTest::newRow("fits") << QVariant(qlonglong(70000)) << QVariant(70000);
    // 4294967297 is 2^32 + 1. Cutting it to 32 bits would give 1, so it must stay a qlonglong.
    QTest::newRow("2^32 + 1") << QVariant(qlonglong(4294967297)) << QVariant(qlonglong(4294967297));
    // Text holding a number beyond 32 bits is read into a qlonglong with the full value.
    QTest::newRow("text 2^32 + 1") << QVariant("4294967297") << QVariant(qlonglong(4294967297));
    // A large real stays a double here; the range check comes later, at write time.
    QTest::newRow("large real") << QVariant(1e12) << QVariant(1e12);
    QTest::newRow("infinite") << QVariant(Inf) << QVariant(Inf);
    // A fractional real is rounded to the nearest whole number, so 3.75 becomes 4, not 3.
    QTest::newRow("real rounded") << QVariant(3.75) << QVariant(4);
}

void TestRulesNumbers::wholeNumbersNeverWrapped() {
    QFETCH(QVariant, given);
    QFETCH(QVariant, held);
    // The same expectation holds for both widths, so the result depends only on the given value
    // and never on the column's range.
    for (FieldType type : {FieldType::Int16, FieldType::Int32}) {
        const QVariant v = toFieldValue(FieldDef{"MemberID", type}, given);
        // The type is compared first because QVariant(70000) and a qlonglong 70000 may compare
        // equal even though their types differ.
        QCOMPARE(v.typeId(), held.typeId());
        QCOMPARE(v, held);
    }
}

// Numbers as people type them: the program's format, a decimal comma when
// there is no point, and nothing else turned into a number.
void TestRulesNumbers::readTypedNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("real");  // null: refused
    QTest::addColumn<QVariant>("whole"); // null: refused
    QTest::addColumn<QString>("error");  // for a whole-number column
    // A null QVariant marks a text that must be refused as a real, or as a whole number.
    const QVariant no;
    const QString invalid = " is not a valid number";
    QTest::newRow("plain") << "7" << QVariant(7.0) << QVariant(7) << "";
    // Blanks around the text are trimmed, and the whole-number message quotes the trimmed text,
    // "7.25".
    QTest::newRow("blanks around")
        << " 7.25 " << QVariant(7.25) << no << "7.25 is not a whole number";
    // With no point in the text, a single comma acts as a decimal separator: "1,5" is read as 1.5.
    QTest::newRow("decimal comma") << "1,5" << QVariant(1.5) << no << "1,5 is not a whole number";
    QTest::newRow("decimal comma, two places")
        << "12,50" << QVariant(12.5) << no << "12,50 is not a whole number";
    // "1,000" is a thousand to a spreadsheet and one to a decimal comma.
    QTest::newRow("comma before three digits is refused")
        << "1,000" << no << no
        << "1,000" + invalid +
               " (a thousands comma or a decimal comma? Type it without the comma, or with a "
               "point)";
    // The comma is refused only before exactly three digits. Before two digits, as in "10,25", it
    // is a decimal comma.
    QTest::newRow("comma before two digits is decimal")
        << "10,25" << QVariant(10.25) << no << "10,25 is not a whole number";
    // When a point follows, the comma is taken as grouping, so "1,234.5" is read as 1234.5.
    QTest::newRow("grouping with a point")
        << "1,234.5" << QVariant(1234.5) << no << "1,234.5 is not a whole number";
    // Two groups of three digits after commas are read as grouping, which gives 1234567. That is
    // whole, so the integer read accepts it too.
    QTest::newRow("grouping twice")
        << "1,234,567" << QVariant(1234567.0) << QVariant(1234567) << "";
    // A group of two digits before the point is not valid grouping, so "12,34.5" is refused.
    QTest::newRow("grouping in the wrong place") << "12,34.5" << no << no << "12,34.5" + invalid;
    QTest::newRow("two commas not grouping") << "1,5,0" << no << no << "1,5,0" + invalid;
    // A point followed by a comma is refused rather than read as the other convention's grouping.
    QTest::newRow("point then comma") << "1.000,5" << no << no << "1.000,5" + invalid;
    QTest::newRow("two points") << "1.2.3" << no << no << "1.2.3" + invalid;
    // Exponent notation is refused although the plain digits of 1e12 would be accepted.
    QTest::newRow("exponent") << "1e12" << no << no << "1e12" + invalid;
    QTest::newRow("letter first") << "x1" << no << no << "x1" + invalid;
    QTest::newRow("letter last") << "1x" << no << no << "1x" + invalid;
    QTest::newRow("blank inside") << "1 5" << no << no << "1 5" + invalid;
    QTest::newRow("comma last") << "1," << no << no << "1," + invalid;
    // A sign with no digits is refused.
    QTest::newRow("sign only") << "-" << no << no << "-" + invalid;
    QTest::newRow("negative") << "-3" << QVariant(-3.0) << QVariant(-3) << "";
    // A leading point reads as 0.5, which is not whole.
    QTest::newRow("point first") << ".5" << QVariant(0.5) << no << ".5 is not a whole number";
    // A trailing point is accepted, and "5." is whole.
    QTest::newRow("point last") << "5." << QVariant(5.0) << QVariant(5) << "";
    // Zero decimals still count as whole, so "3.00" gives 3 for the Int16 column.
    QTest::newRow("whole with zero decimals") << "3.00" << QVariant(3.0) << QVariant(3) << "";
    // A whole number beyond its column is taken as typed, for the record
    // rules to refuse, never cut.
    QTest::newRow("beyond 16 bits") << "99999" << QVariant(99999.0) << QVariant(99999) << "";
    // The grouped digits come back as a qlonglong 99999999999, above the 32-bit range, with no
    // error.
    QTest::newRow("beyond 32 bits")
        << "99,999,999,999" << QVariant(99999999999.0) << QVariant(qlonglong(99999999999)) << "";
}

void TestRulesNumbers::readTypedNumber() {
    QFETCH(QString, typed);
    QFETCH(QVariant, real);
    QFETCH(QVariant, whole);
    QFETCH(QString, error);
    // x is only compared when the text is accepted, so its starting 0 never matters to the
    // outcome.
    double x = 0;
    QCOMPARE(qf::readTypedNumber(typed, &x), !real.isNull());
    if (!real.isNull())
        QCOMPARE(x, real.toDouble());
    QVariant v;
    QString why;
    // The Real column accepts exactly the texts that readTypedNumber accepts, and gives the same
    // value.
    QCOMPARE(readTypedValue(FieldType::Real, typed, &v, &why), !real.isNull());
    if (!real.isNull())
        QCOMPARE(v, real);
    // v and why are reused across the calls. why is compared only on refusal, where it must hold
    // the message for a whole-number column.
    QCOMPARE(readTypedValue(FieldType::Int16, typed, &v, &why), !whole.isNull());
    if (whole.isNull())
        QCOMPARE(why, error);
    else
        QCOMPARE(v, whole);
    // Blank text is no value at all.
    QVERIFY(readTypedValue(FieldType::Real, "  ", &v, &why));
    // Blank text counts as success with a null value, not as a refusal.
    QVERIFY(v.isNull());
}

// Event and travel hours of one day together.
void TestRulesNumbers::dayOfHoursWithTravel_data() {
    QTest::addColumn<double>("event");
    QTest::addColumn<double>("travel");
    QTest::addColumn<QString>("error");
    // The day limit applies to the sum of both columns: 20 + 4 = 24 is allowed.
    QTest::newRow("a day") << 20.0 << 4.0 << "";
    // Tenths that add up to the limit, 23.9 + 0.1 = 24, are accepted.
    QTest::newRow("tenths to a day") << 23.9 << 0.1 << "";
    // 20 + 4.5 = 24.5 is over the limit, and the message shows each part and the total with two
    // decimals.
    QTest::newRow("more than a day")
        << 20.0 << 4.5
        << "One day's row holds at most 24 hours: 20.00 event hours and 4.50 travel hours make "
           "24.50.";
}

void TestRulesNumbers::dayOfHoursWithTravel() {
    QFETCH(double, event);
    QFETCH(double, travel);
    QFETCH(QString, error);
    Chapter c;
    fixture(c);
    Values values = rowOf("VolunteerEventsParticipation");
    values["EventHours"] = event;
    values["TravelHours"] = travel;
    // The write is accepted exactly when no message is expected, and the messages must then be
    // empty.
    QCOMPARE(write(c, "VolunteerEventsParticipation", values), error.isEmpty());
    QCOMPARE(c.messages.errors, error.isEmpty() ? QStringList{} : QStringList{error});
}

// Rows stored before the limits (or carried over from an older file) keep
// what they hold: only a value entered or changed is refused.
void TestRulesNumbers::storedRowsNotRefused() {
    Chapter c;
    fixture(c);
    // Raw SQL stores a row the rules would refuse: 30 hours in one day.
    QVERIFY(sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                   "EventHours, TravelHours) VALUES (1, 'Cleanup 3/1/2020', '2020-03-02', 30, 0)"));
    // A negative donation is stored the same way, bypassing the sign rule.
    QVERIFY(sql(c, "INSERT INTO Donations (FriendID, Date, DonatedItem, Value) VALUES "
                   "(1, '2020-01-01', 'Refund', -10)"));
    // The participation table is opened with member 1 selected, so the raw row for that member is
    // the one it holds.
    QVERIFY(selectMember(c, 1));
    Table& hours = c.dm->TableVolunteerEventsParticipation;
    QVERIFY(hours.open() && hours.recordCount() == 1);
    // Editing an unrelated column is accepted although the stored hours are over the limit.
    QVERIFY(editRow(hours, {{"Recommend", "Y"}}));
    // Changing TravelHours brings the day total into the check, 30 + 1 = 31 > 24, so the edit is
    // refused.
    QVERIFY(!editRow(hours, {{"TravelHours", 1.0}}));
    hours.cancel();
    Table& friends = c.dm->TableFriends;
    // Donations are opened with friend 1 located, as write does.
    QVERIFY(friends.open() && friends.locate("FriendID", 1));
    Table& donations = c.dm->TableDonations;
    QVERIFY(donations.open() && donations.recordCount() == 1);
    // Changing only the donated item leaves the stored negative value alone, and the edit is
    // accepted.
    QVERIFY(editRow(donations, {{"DonatedItem", "Refund of seeds"}}));
    // A newly entered negative value is refused, even though the row already held one.
    QVERIFY(!editRow(donations, {{"Value", -11.0}}));
    donations.cancel();
    // Exactly two errors are expected, one for each refused edit.
    QCOMPARE(c.messages.errors.size(), 2);
    // An upgrade copies such rows as they were.
    c.messages.clear();
    // During an upgrade the day limit stands aside, so a new row with 30 hours is written.
    c.dm->state.UpgradeRunning = true;
    Values day = rowOf("VolunteerEventsParticipation");
    day["EventHours"] = 30.0;
    QVERIFY(write(c, "VolunteerEventsParticipation", day));
    QVERIFY(c.messages.errors.isEmpty());
}

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRulesNumbers)
#include "tst_rules_numbers.moc"
