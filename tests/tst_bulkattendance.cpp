// The bulk attendance actions: one activity recorded, re-recorded or taken
// back for several members at once, every member or none; the three member
// attributes set for several members; the members offered for an activity.

#include "rules/bulkattendance.h"
#include "rules/ruleutil.h"
#include "ruletests.h"

using namespace qf;
using namespace qf::test;

// Registers the two enums with Qt's meta-type system so they can travel in a QVariant, which
// QTest::addColumn and QFETCH need for the data-driven rows below.
Q_DECLARE_METATYPE(qf::BulkType)
Q_DECLARE_METATYPE(qf::BulkAction)

namespace {

// Ann (1) joined on 5 March 2020, Bo (2) has no joining date, Cy (3) joined
// on 6 March 2020, Di (4) joined on 1 March 2020 and has left; Ann and Di
// are of the Spring course, Cy of the Fall one.
void fixture(Chapter& c) {
    // The dates sit around the activities of 10 March: Cy joined on the 6th, so anything dated 5
    // March is refused for him, while Ann joined on the 5th exactly. Cy's MemberLeft is NULL and
    // Di's is 1, and the eligible test expects Cy offered and Di not.
    QVERIFY(sql(c, "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, "
                   "DateJoined, Course, MemberLeft) VALUES "
                   "(1, 'Ann', 'Lee', 'Ann Lee', 'Lee, Ann', '2020-03-05', 'Spring', 0), "
                   "(2, 'Bo', 'Ray', 'Bo Ray', 'Ray, Bo', NULL, NULL, 0), "
                   "(3, 'Cy', 'Po', 'Cy Po', 'Po, Cy', '2020-03-06', 'Fall', NULL), "
                   "(4, 'Di', 'Su', 'Di Su', 'Su, Di', '2020-03-01', 'Spring', 1)"));
    QVERIFY(sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES "
                   "(1, 'Spring', '2020-01-01'), (2, 'Fall', '2020-09-01')"));
    // Botany falls on Ann's joining day and before Cy's; Soils falls after both and is the class
    // the tests record by default.
    QVERIFY(sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
                   "('Spring', 'Botany 3/5/2020', 'Botany', '2020-03-05', 3), "
                   "('Spring', 'Soils 3/10/2020', 'Soils', '2020-03-10', 3)"));
    QVERIFY(sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate) VALUES "
                   "('Owls 3/10/2020', 'Owls', '2020-03-10')"));
    QVERIFY(sql(c, "INSERT INTO FieldTrips (Trip, TripName, TripDate) VALUES "
                   "('Marsh 3/10/2020', 'Marsh', '2020-03-10')"));
    // The event runs from 10 to 12 March, so ServiceDate (11 March) lies inside it and the 12th is
    // free for a second row of the same member.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) VALUES "
                   "('Cleanup 3/10/2020', 'Cleanup', '2020-03-10', '2020-03-12')"));
    // Both meeting tables get the same two dates; a meeting is named by its date, so its key in
    // kinds() is only "3/10/2020".
    for (const char* t : {"MonthlyMeetings", "BoardMeetings"})
        QVERIFY(sql(
            c, QString("INSERT INTO %1 (Meeting) VALUES ('2020-03-05'), ('2020-03-10')").arg(t)));
}

// One activity kind as the tests see it: the bulk type to pass, the participation table its rows
// land in, the key naming its 10 March activity, and whether it is a meeting, whose rows carry a
// date and no recommendation.
struct Kind {
    BulkType type;
    QString table, key;
    bool meeting;
};

// Data rows store a position in this list, not the Kind, so the order is fixed: 0 training, 1
// board meeting, 2 class, 3 field trip, 4 monthly meeting, 5 volunteer event; the _data functions
// name kinds by these numbers.
const QList<Kind>& kinds() {
    static const QList<Kind> all{
        {BulkType::AdvancedTraining, "AdvancedTrainingParticipation", "Owls 3/10/2020", false},
        {BulkType::BoardMeeting, "BoardMeetingParticipation", "3/10/2020", true},
        {BulkType::Class, "ClassParticipation", "Soils 3/10/2020", false},
        {BulkType::FieldTrip, "FieldTripParticipation", "Marsh 3/10/2020", false},
        {BulkType::MonthlyMeeting, "MonthlyMeetingParticipation", "3/10/2020", true},
        {BulkType::VolunteerEvent, "VolunteerEventsParticipation", "Cleanup 3/10/2020", false},
    };
    return all;
}

// Day of service passed with the calls; the volunteer rows expected by record_data carry it as
// their EventDate, 2020-03-11.
const QDate ServiceDate(2020, 3, 11);

// Every participation row of the table, as "member|recommend" (meetings:
// "member|date"; volunteer hours: "member|date|hours|travel|recommend").
QStringList rowsIn(Chapter& c, const QString& table) {
    // A NULL recommendation reads as empty text, so the Blank button and a NULL column compare
    // equal to the same expected string.
    QString columns = "MemberID, coalesce(Recommend, '')";
    // The suffix catches both MonthlyMeetingParticipation and BoardMeetingParticipation.
    if (table.endsWith("MeetingParticipation"))
        columns = "MemberID, Meeting";
    else if (table == "VolunteerEventsParticipation")
        columns = "MemberID, EventDate, EventHours, TravelHours, coalesce(Recommend, '')";
    // Ordering by rowid within a member keeps a member's several rows in insertion order, which
    // the expected lists with two rows for Ann rely on.
    return rowsOf(c.dm->database(),
                  QString("SELECT %1 FROM %2 ORDER BY MemberID, rowid").arg(columns, table));
}

// Every participation table of kinds() in one list, so comparing it before and after a call shows
// whether anything was written to any of them.
QStringList allParticipation(Chapter& c) {
    QStringList out;
    for (const Kind& k : kinds())
        out << rowsIn(c, k.table);
    return out;
}

} // namespace

class TestBulkAttendance : public QObject {
    Q_OBJECT

private slots:
    void record_data();
    void record();
    void updatesExistingRow_data();
    void updatesExistingRow();
    void didNotAttendDeletesListedOnly_data();
    void didNotAttendDeletesListedOnly();
    void refusedRowWritesNothing_data();
    void refusedRowWritesNothing();
    void refusedInsideLargerUnit();
    void screenTablesKeepTheirMember();
    void missingChoices_data();
    void missingChoices();
    void attributes_data();
    void attributes();
    void refusedAttributeWritesNothing();
    void eligible_data();
    void eligible();
};

// Each button for each kind, for Ann and Bo: the rows made, and the same
// rows after pressing the button a second time.
void TestBulkAttendance::record_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<BulkAction>("action");
    QTest::addColumn<QStringList>("expected");

    // Each button with the Recommend letter it should store; Blank stores nothing, which rowsIn
    // shows as an empty string.
    const QList<QPair<BulkAction, QString>> buttons{
        {BulkAction::Recommended, "Y"}, {BulkAction::NotRecommended, "N"}, {BulkAction::Blank, ""}};
    // Six kinds times three buttons gives eighteen rows; each carries the index i so record can
    // look its Kind up again.
    for (int i = 0; i < kinds().size(); ++i) {
        const Kind& k = kinds().at(i);
        for (const auto& [action, letter] : buttons) {
            QStringList expected;
            for (int member : {1, 2}) {
                // Meeting rows show only the meeting date, volunteer rows the service date with
                // zero event and travel hours, the rest only the letter.
                if (k.meeting)
                    expected << QString("%1|2020-03-10").arg(member);
                else if (k.type == BulkType::VolunteerEvent)
                    expected << QString("%1|2020-03-11|0|0|%2").arg(member).arg(letter);
                else
                    expected << QString("%1|%2").arg(member).arg(letter);
            }
            // Rows are named after table and letter, e.g. "ClassParticipation Y"; the empty letter
            // is named blank.
            QTest::addRow("%s %s", qPrintable(k.table),
                          letter.isEmpty() ? "blank" : qPrintable(letter))
                << i << action << expected;
        }
    }
}

void TestBulkAttendance::record() {
    QFETCH(int, kind);
    QFETCH(BulkAction, action);
    QFETCH(QStringList, expected);
    Chapter c;
    fixture(c);
    const Kind& k = kinds().at(kind);
    // Bo has no joining date and is still given a row here, unlike Cy in refusedRowWritesNothing,
    // whose joining date falls after the activity.
    QVERIFY(recordBulkAttendance(*c.dm, k.type, k.key, {1, 2}, action, ServiceDate));
    QCOMPARE(rowsIn(c, k.table), expected);
    QCOMPARE(c.messages.errors, QStringList());
    // Only volunteer events leave an information message, the reminder that the rows just made
    // hold zero event and travel hours; other kinds leave none.
    QCOMPARE(c.messages.informations,
             k.type == BulkType::VolunteerEvent
                 ? QStringList{"Please remember to set the event hours and travel hours for "
                               "each individual"}
                 : QStringList());
    // Pressing it again adds nothing.
    QVERIFY(recordBulkAttendance(*c.dm, k.type, k.key, {2, 1}, action, ServiceDate));
    // The members came in reverse order this time, and the rows still match expected in MemberID
    // order with no duplicate.
    QCOMPARE(rowsIn(c, k.table), expected);
    QCOMPARE(c.messages.errors, QStringList());
}

// Rows already there: the recommendation changes, nothing else does, and
// members without a row get one.
void TestBulkAttendance::updatesExistingRow_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    // Ann's Y row for the training turns to N, and Bo, who had none, gets a new N row.
    QTest::newRow("training") << "INSERT INTO AdvancedTrainingParticipation (MemberID, Training, "
                                 "Recommend) VALUES (1, 'Owls 3/10/2020', 'Y')"
                              << 0 << QStringList{"1|N", "2|N"};
    // Ann's NULL row for Soils becomes N, while her Y row for Botany, a different class, is left
    // as it was.
    QTest::newRow("class") << "INSERT INTO ClassParticipation (MemberID, Class, Recommend) VALUES "
                              "(1, 'Soils 3/10/2020', NULL), (1, 'Botany 3/5/2020', 'Y')"
                           << 2 << QStringList{"1|N", "1|Y", "2|N"};
    // Only Ann's row on the service date changes: its recommendation becomes N but its 3.5 event
    // hours and 1 travel hour stay; her 12 March row stays Y, and Bo's new row gets zero hours.
    QTest::newRow("volunteer hours kept")
        << "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours, Recommend) VALUES (1, 'Cleanup 3/10/2020', '2020-03-11', 3.5, 1, 'Y'), "
           "(1, 'Cleanup 3/10/2020', '2020-03-12', 2, 0, 'Y')"
        << 5 << QStringList{"1|2020-03-11|3.5|1|N", "1|2020-03-12|2|0|Y", "2|2020-03-11|0|0|N"};
    // Meeting rows have no recommendation to change, so Ann keeps her single row and only Bo gets
    // one.
    QTest::newRow("meeting left alone")
        << "INSERT INTO MonthlyMeetingParticipation (MemberID, Meeting) VALUES (1, '2020-03-10')"
        << 4 << QStringList{"1|2020-03-10", "2|2020-03-10"};
}

void TestBulkAttendance::updatesExistingRow() {
    QFETCH(QString, existing);
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    Chapter c;
    fixture(c);
    QVERIFY(sql(c, existing));
    const Kind& k = kinds().at(kind);
    QVERIFY(recordBulkAttendance(*c.dm, k.type, k.key, {1, 2}, BulkAction::NotRecommended,
                                 ServiceDate));
    QCOMPARE(rowsIn(c, k.table), expected);
}

// "Did Not Attend" deletes the listed members' rows of that activity (and
// day of service), and passes over members without one.
void TestBulkAttendance::didNotAttendDeletesListedOnly_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    for (int i = 0; i < kinds().size(); ++i) {
        const Kind& k = kinds().at(i);
        // Rows left after the test body: Recommended for Ann and Cy, then an extra row of Ann's
        // for another activity or day, then Did Not Attend for Ann and Bo, which leaves Cy (not
        // listed) and Ann's extra row; training and field trip get no extra row, so only Cy's
        // remains.
        QStringList left;
        if (k.meeting)
            left << "1|2020-03-05"
                 << "3|2020-03-10";
        else if (k.type == BulkType::VolunteerEvent)
            left << "1|2020-03-12|0|0|Y"
                 << "3|2020-03-11|0|0|Y";
        else if (k.type == BulkType::Class)
            left << "1|Y"
                 << "3|Y";
        else
            left << "3|Y";
        QTest::newRow(qPrintable(k.table)) << i << left;
    }
}

void TestBulkAttendance::didNotAttendDeletesListedOnly() {
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    Chapter c;
    fixture(c);
    const Kind& k = kinds().at(kind);
    // Ann and Cy get rows first, so Did Not Attend below meets one listed member with a row (Ann)
    // and one without (Bo).
    QVERIFY(
        recordBulkAttendance(*c.dm, k.type, k.key, {1, 3}, BulkAction::Recommended, ServiceDate));
    // Another activity (or day) of Ann's stays.
    if (k.meeting)
        QVERIFY(sql(
            c,
            QString("INSERT INTO %1 (MemberID, Meeting) VALUES (1, '2020-03-05')").arg(k.table)));
    else if (k.type == BulkType::VolunteerEvent)
        QVERIFY(sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                       "EventHours, TravelHours, Recommend) VALUES "
                       "(1, 'Cleanup 3/10/2020', '2020-03-12', 0, 0, 'Y')"));
    else if (k.type == BulkType::Class)
        QVERIFY(sql(c, "INSERT INTO ClassParticipation (MemberID, Class, Recommend) VALUES "
                       "(1, 'Botany 3/5/2020', 'Y')"));
    // Clearing here drops the volunteer reminder of the first call, so the checks below see only
    // what Did Not Attend reports: no reminder and no error for Bo's missing row.
    c.messages.clear();
    QVERIFY(
        recordBulkAttendance(*c.dm, k.type, k.key, {1, 2}, BulkAction::DidNotAttend, ServiceDate));
    QCOMPARE(rowsIn(c, k.table), expected);
    QCOMPARE(c.messages.errors, QStringList());
    QCOMPARE(c.messages.informations, QStringList());
}

// A member whose row the rules refuse: nothing of the call is kept, the
// rule says why and the member is named.
void TestBulkAttendance::refusedRowWritesNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<BulkAction>("action");
    QTest::addColumn<QString>("ruleMessage");
    // The test body swaps Soils for Botany 3/5/2020, the day before Cy joined, so his row is
    // refused while Ann's (joined that day) and Bo's (no date) would pass.
    QTest::newRow("class before joining")
        << 2 << BulkAction::Recommended
        << "Cannot attend a class that occurred before they became a member. Please reselect "
           "class.";
    // The monthly meeting key becomes 3/5/2020 for the same reason.
    QTest::newRow("meeting before joining")
        << 4 << BulkAction::Recommended
        << "Cannot attend a meeting that occurred before they became a member. Please reselect "
           "meeting.";
    // For the field trip Ann and Cy already hold Y rows; Not Recommended updates Cy's row and the
    // beforePost hook refuses it.
    QTest::newRow("update refused by a hook") << 3 << BulkAction::NotRecommended << "No, not Cy.";
    // Did Not Attend deletes Cy's row, which the beforeDelete hook refuses with the same text.
    QTest::newRow("delete refused by a hook") << 3 << BulkAction::DidNotAttend << "No, not Cy.";
}

void TestBulkAttendance::refusedRowWritesNothing() {
    QFETCH(int, kind);
    QFETCH(BulkAction, action);
    QFETCH(QString, ruleMessage);
    Chapter c;
    fixture(c);
    // A copy, not a reference, so changing key leaves the shared list of kinds() untouched for
    // later rows.
    Kind k = kinds().at(kind);
    if (k.type == BulkType::Class || k.meeting) {
        // Dated the day before Cy joined.
        k.key = k.meeting ? "3/5/2020" : "Botany 3/5/2020";
    } else {
        QVERIFY(sql(c, "INSERT INTO FieldTripParticipation (MemberID, Trip, Recommend) VALUES "
                       "(1, 'Marsh 3/10/2020', 'Y'), (3, 'Marsh 3/10/2020', 'Y')"));
        // Registered on both beforePost and beforeDelete, so one hook covers the update and the
        // delete cases; it refuses only the row of MemberID 3.
        auto refuseCy = [&c](Dataset& ds) {
            if (ds.value("MemberID").toInt() == 3)
                rules::refuse(*c.dm, "No, not Cy.");
        };
        c.dm->TableFieldTripParticipation.beforePost.add(refuseCy);
        c.dm->TableFieldTripParticipation.beforeDelete.add(refuseCy);
    }
    // Snapshot of all participation tables, including the two field-trip rows inserted above.
    const QStringList before = allParticipation(c);
    QVERIFY(!recordBulkAttendance(*c.dm, k.type, k.key, {1, 2, 3}, action, ServiceDate));
    // Nothing changed anywhere, not even the rows of Ann and Bo, which the rules alone would have
    // accepted.
    QCOMPARE(allParticipation(c), before);
    // Two errors in this order: the rule's own message, then the summary naming the member by
    // WholeName.
    QCOMPARE(c.messages.errors,
             (QStringList{ruleMessage, "Nothing was recorded: the row of Cy Po was refused."}));
    // The table objects show what is stored: a later call works on them.
    QVERIFY(recordBulkAttendance(*c.dm, k.type, k.key, {1, 2}, action, ServiceDate));
    // The retry without Cy must really change the tables, so its success above is not a no-op.
    QVERIFY(allParticipation(c) != before);
}

// Inside a larger unit of work only the refused call is taken back.
void TestBulkAttendance::refusedInsideLargerUnit() {
    Chapter c;
    fixture(c);
    QVERIFY(c.dm->beginTransaction());
    QVERIFY(recordBulkAttendance(*c.dm, BulkType::Class, "Soils 3/10/2020", {1, 3},
                                 BulkAction::Recommended));
    // Botany on 5 March is refused for Cy; Ann's row of that call goes too, yet the Soils rows of
    // the earlier call survive the commit below.
    QVERIFY(!recordBulkAttendance(*c.dm, BulkType::Class, "Botany 3/5/2020", {1, 3},
                                  BulkAction::Recommended));
    QVERIFY(c.dm->commit());
    QCOMPARE(rowsIn(c, "ClassParticipation"), (QStringList{"1|Y", "3|Y"}));
}

// A member screen open on Bo stays on Bo and shows his new row; tables the
// action opened are closed again.
void TestBulkAttendance::screenTablesKeepTheirMember() {
    Chapter c;
    fixture(c);
    // Makes Bo the current member; the field-trip table opened next is checked against him after
    // the bulk call.
    QVERIFY(selectMember(c, 2));
    Table& trips = c.dm->TableFieldTripParticipation;
    QVERIFY(trips.open());
    QVERIFY(recordBulkAttendance(*c.dm, BulkType::FieldTrip, "Marsh 3/10/2020", {1, 2, 3},
                                 BulkAction::Recommended));
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 2);
    // Three rows were written, yet the open table shows one, Bo's, so it stays on the current
    // member and holds his new row.
    QCOMPARE(trips.recordCount(), 1);
    QCOMPARE(trips.value("Trip").toString(), QString("Marsh 3/10/2020"));
    QVERIFY(!c.dm->TableClassParticipation.isOpen());
    QVERIFY(
        recordBulkAttendance(*c.dm, BulkType::Class, "Soils 3/10/2020", {1}, BulkAction::Blank));
    // The class call leaves ClassParticipation closed, as it was before, and the current member is
    // still Bo.
    QVERIFY(!c.dm->TableClassParticipation.isOpen());
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 2);
}

void TestBulkAttendance::missingChoices_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<int>>("members");
    QTest::addColumn<QDate>("serviceDate");
    QTest::addColumn<QString>("error");
    // Each case breaks exactly one choice and expects exactly one error.
    QTest::newRow("no type") << BulkType::None << "Owls 3/10/2020" << QList<int>{1} << QDate()
                             << "Please choose an event type first.";
    // An attribute type is refused as if no type were chosen, with the same message.
    QTest::newRow("attribute type") << BulkType::Waivers << "Owls 3/10/2020" << QList<int>{1}
                                    << QDate() << "Please choose an event type first.";
    QTest::newRow("no activity") << BulkType::AdvancedTraining << "" << QList<int>{1} << QDate()
                                 << "Please choose an event first.";
    // An empty meeting date counts as a missing event and gets the same message.
    QTest::newRow("no meeting date") << BulkType::MonthlyMeeting << "" << QList<int>{1} << QDate()
                                     << "Please choose an event first.";
    QTest::newRow("nobody") << BulkType::AdvancedTraining << "Owls 3/10/2020" << QList<int>{}
                            << QDate() << "At least one person must be selected.";
    // The other rows pass an invalid QDate too, yet report only their own error; here it is the
    // sole fault.
    QTest::newRow("no service date") << BulkType::VolunteerEvent << "Cleanup 3/10/2020"
                                     << QList<int>{1} << QDate() << "Please select date first!";
}

void TestBulkAttendance::missingChoices() {
    QFETCH(BulkType, type);
    QFETCH(QString, key);
    QFETCH(QList<int>, members);
    QFETCH(QDate, serviceDate);
    QFETCH(QString, error);
    Chapter c;
    fixture(c);
    QVERIFY(!recordBulkAttendance(*c.dm, type, key, members, BulkAction::Recommended, serviceDate));
    QCOMPARE(c.messages.errors, QStringList{error});
    // No participation table gains a row, and the fixture holds none to begin with.
    QCOMPARE(allParticipation(c), QStringList());
}

void TestBulkAttendance::attributes_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("value");
    // Each attribute type with the Members column it writes; a yes and a no row per type make six
    // rows.
    const QList<QPair<BulkType, QString>> types{{BulkType::BackgroundCheck, "BackgroundCheck"},
                                                {BulkType::MembershipFees, "MemberPaid"},
                                                {BulkType::Waivers, "CurrentWaiver"}};
    for (const auto& [type, column] : types) {
        QTest::addRow("%s yes", qPrintable(column)) << type << column << true;
        QTest::addRow("%s no", qPrintable(column)) << type << column << false;
    }
}

void TestBulkAttendance::attributes() {
    QFETCH(BulkType, type);
    QFETCH(QString, column);
    QFETCH(bool, value);
    Chapter c;
    fixture(c);
    // Every member starts with the opposite value, Di with none.
    QVERIFY(sql(c, QString("UPDATE Members SET %1 = ? WHERE MemberID < 4").arg(column), {!value}));
    QVERIFY(setBulkAttribute(*c.dm, type, {1, 3}, value));
    // v is the stored form of value and o of its opposite: for value true, v is "1" and o is "0".
    const QString v = value ? "1" : "0", o = value ? "0" : "1";
    // Ann and Cy, the listed members, hold v; Bo keeps o and Di stays NULL, read as empty through
    // coalesce.
    QCOMPARE(rowsOf(c.dm->database(),
                    QString("SELECT MemberID, coalesce(%1, '') FROM Members ORDER BY MemberID")
                        .arg(column)),
             (QStringList{"1|" + v, "2|" + o, "3|" + v, "4|"}));
    QCOMPARE(c.messages.errors, QStringList());
}

void TestBulkAttendance::refusedAttributeWritesNothing() {
    Chapter c;
    fixture(c);
    // The hook refuses only Bo, the second of the three members passed below.
    c.dm->TableMembers.beforePost.add([&c](Dataset& ds) {
        if (ds.value("MemberID").toInt() == 2)
            rules::refuse(*c.dm, "No, not Bo.");
    });
    QVERIFY(!setBulkAttribute(*c.dm, BulkType::Waivers, {1, 2, 3}, true));
    // No member has a nonzero CurrentWaiver, so Ann, listed before Bo, was not kept either.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT MemberID FROM Members WHERE coalesce(CurrentWaiver, 0) <> 0"),
             QStringList());
    QCOMPARE(c.messages.errors,
             (QStringList{"No, not Bo.", "Nothing was recorded: the row of Bo Ray was refused."}));
    c.messages.clear();
    // A dated activity type is not an attribute; this message has no final period, unlike
    // recordBulkAttendance's.
    QVERIFY(!setBulkAttribute(*c.dm, BulkType::Class, {1}, true));
    QCOMPARE(c.messages.errors, QStringList{"Please choose an activity type first"});
    c.messages.clear();
    QVERIFY(!setBulkAttribute(*c.dm, BulkType::Waivers, {}, true));
    QCOMPARE(c.messages.errors, QStringList{"At least one person must be selected"});
}

// Members offered: joined on or before the activity's day, not left; for
// the attribute types every member who has not left.
void TestBulkAttendance::eligible_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<bool>("limitToCourse");
    QTest::addColumn<QStringList>("expected");
    // Botany is on Ann's joining day and she is offered; Bo with no joining date, Cy who joined
    // later and Di who left are not.
    QTest::newRow("class on Ann's joining day")
        << BulkType::Class << QVariant("Botany 3/5/2020") << false << QStringList{"Lee, Ann"};
    // Soils belongs to Spring, so with the course limit Cy, of the Fall course, drops out.
    QTest::newRow("class of the course")
        << BulkType::Class << QVariant("Soils 3/10/2020") << true << QStringList{"Lee, Ann"};
    QTest::newRow("class of any course") << BulkType::Class << QVariant("Soils 3/10/2020") << false
                                         << QStringList{"Lee, Ann", "Po, Cy"};
    // limitToCourse is true for the remaining rows, yet Cy is still offered, so in these rows the
    // limit narrows only classes.
    QTest::newRow("training") << BulkType::AdvancedTraining << QVariant("Owls 3/10/2020") << true
                              << QStringList{"Lee, Ann", "Po, Cy"};
    QTest::newRow("volunteer event") << BulkType::VolunteerEvent << QVariant("Cleanup 3/10/2020")
                                     << true << QStringList{"Lee, Ann", "Po, Cy"};
    // The key is a QVariant, so a meeting can be named by text or by a QDate; both are read as the
    // meeting's day.
    QTest::newRow("meeting as text")
        << BulkType::BoardMeeting << QVariant("3/5/2020") << true << QStringList{"Lee, Ann"};
    QTest::newRow("meeting as date") << BulkType::MonthlyMeeting << QVariant(QDate(2020, 3, 10))
                                     << true << QStringList{"Lee, Ann", "Po, Cy"};
    // No field trip is named Marsh 3/11/2020, so nobody is offered.
    QTest::newRow("unknown activity")
        << BulkType::FieldTrip << QVariant("Marsh 3/11/2020") << true << QStringList{};
    // Attribute types take no key and offer every member who has not left, Bo included; the
    // expected lists follow MemberID order, not alphabetical order of reverse names.
    QTest::newRow("waivers") << BulkType::Waivers << QVariant() << true
                             << QStringList{"Lee, Ann", "Ray, Bo", "Po, Cy"};
}

void TestBulkAttendance::eligible() {
    QFETCH(BulkType, type);
    QFETCH(QVariant, key);
    QFETCH(bool, limitToCourse);
    QFETCH(QStringList, expected);
    Chapter c;
    fixture(c);
    QStringList names;
    for (const EligibleMember& m : bulkEligibleMembers(*c.dm, type, key, limitToCourse))
        names << m.reverseName;
    QCOMPARE(names, expected);
}

// Runs the tests with a QCoreApplication and no GUI; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBulkAttendance)
#include "tst_bulkattendance.moc"
