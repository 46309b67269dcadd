// The participation rules: the activity a row names must exist (its key is
// written as stored), the member must have joined by then, volunteer hours
// fall within their event, make-up classes replace a missed class, meetings
// and carried-over hours are complete; an upgrade copies rows as they were.

#include "ruletests.h"

using namespace qf;
using namespace qf::test;

namespace {

using Values = QVariantMap;

// Ann (1) joined on 5 March 2020, Bo (2) has no joining date, Cy (3) joined
// on 6 March 2020.
void fixture(Chapter& c) {
    // Member 2 has no joining date, so the joining rules never refuse that member's rows. Member 1
    // joined one day before member 3.
    QVERIFY(sql(c, "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, DateJoined) "
                   "VALUES (1, 'Ann', 'Lee', 'Ann Lee', '2020-03-05'), "
                   "(2, 'Bo', 'Ray', 'Bo Ray', NULL), (3, 'Cy', 'Po', 'Cy Po', '2020-03-06')"));
    QVERIFY(sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES (1, 'Spring', "
                   "'2020-01-01')"));
    // Class keys combine the name and the date. Two classes share one day for the make-up cases,
    // and one key uses accented letters and an escaped quote to test case-blind matching beyond
    // ASCII.
    QVERIFY(sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
                   "('Spring', 'Botany 3/4/2020', 'Botany', '2020-03-04', 3), "
                   "('Spring', 'Botany 3/5/2020', 'Botany', '2020-03-05', 3), "
                   "('Spring', 'Soils 3/10/2020', 'Soils', '2020-03-10', 3), "
                   "('Spring', 'Ferns 3/10/2020', 'Ferns', '2020-03-10', 3), "
                   "('Spring', 'Trees 3/20/2020', 'Trees', '2020-03-20', 3), "
                   "('Spring', 'Étude d''été 3/12/2020', 'Étude d''été', '2020-03-12', 3)"));
    // One training key holds both an apostrophe and double quotes. It checks that such keys are
    // matched and written back exactly as stored.
    QVERIFY(sql(c,
                "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate) VALUES "
                "('Owls 3/4/2020', 'Owls', '2020-03-04'), ('Owls 3/5/2020', 'Owls', '2020-03-05'), "
                "('Pat''s \"owls\" 4/1/2020', 'Pat''s \"owls\"', '2020-04-01')"));
    // The two trips fall the day before and on member 1's joining day.
    QVERIFY(sql(c, "INSERT INTO FieldTrips (Trip, TripName, TripDate) VALUES "
                   "('Marsh 3/4/2020', 'Marsh', '2020-03-04'), ('Marsh 3/5/2020', 'Marsh', "
                   "'2020-03-05')"));
    // Open has a NULL end, so only its start limits dates. Old ends the day before member 1 joins,
    // and Edge ends on the joining day. The last key holds apostrophes.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) VALUES "
                   "('Cleanup 3/1/2020', 'Cleanup', '2020-03-01', '2020-03-03'), "
                   "('Open 2/1/2020', 'Open', '2020-02-01', NULL), "
                   "('Old 1/1/2020', 'Old', '2020-01-01', '2020-03-04'), "
                   "('Edge 1/1/2020', 'Edge', '2020-01-01', '2020-03-05'), "
                   "('O''Hare''s 5/1/2020', 'O''Hare''s', '2020-05-01', '2020-05-02')"));
    // Both meeting tables get a meeting the day before member 1 joined and one on the joining day.
    for (const char* t : {"MonthlyMeetings", "BoardMeetings"})
        QVERIFY(sql(
            c, QString("INSERT INTO %1 (Meeting) VALUES ('2020-03-04'), ('2020-03-05')").arg(t)));
    // Attended classes of Ann and Cy (Cy's first one from before joining,
    // as an upgrade may have copied it).
    QVERIFY(sql(c, "INSERT INTO ClassParticipation (MemberID, Class) VALUES "
                   "(1, 'Botany 3/5/2020'), (1, 'Soils 3/10/2020'), (3, 'Botany 3/5/2020')"));
}

// Writes one row for a member through the table object, as the member's
// participation screen does.
bool write(Chapter& c, const QString& table, int member, const Values& values) {
    // If the member cannot be selected, nothing is added and the result is false. Otherwise the
    // table's own post result is returned.
    if (!selectMember(c, member))
        return false;
    return addRow(*c.dm->tableFor(table), values);
}

// Only the columns listed are checked, so an empty map checks nothing. A null QVariant expects the
// column to be null, and a failure message shows the key, the actual value and the expected value.
void compareColumns(Table& t, const Values& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(
            t.value(it.key()) == it.value(),
            qPrintable(QString("%1: \"%2\", expected \"%3\"")
                           .arg(it.key(), t.value(it.key()).toString(), it.value().toString())));
}

// Classes, trainings and make-up classes share this message. Field trips, events and meetings have
// their own wording.
const QString ClassBeforeJoining =
    "Cannot attend a class that occurred before they became a member. Please reselect class.";

} // namespace

// Each slot writes participation rows through the table objects and checks the stored count, the
// messages, and the columns of the row left in the table.
class TestRulesParticipation : public QObject {
    Q_OBJECT

private slots:
    // Every test runs once per engine row from engineRows.
    void initTestCase_data() { qf::test::engineRows(); }
    void writeRow_data();
    void writeRow();
    void makeUp_data();
    void makeUp();
    void memberIsTheCurrentOne();
    void fieldTripDeleteKeepsMember();
    void upgradeRunningCopiesAsIs_data();
    void upgradeRunningCopiesAsIs();
    void transferCheckedDuringUpgrade();
    void repeatedParticipation_data();
    void repeatedParticipation();
    void editKeepingIdentity();
};

// One row written for a member: whether it is stored, the messages, and the
// columns afterwards (stored, or of the refused row still in editing).
void TestRulesParticipation::writeRow_data() {
    // Columns: the table, the selected member, the values typed, whether the write succeeds, the
    // single message, and the columns expected afterwards.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("member");
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    // For a refused row, expected describes the row still in Insert. For an accepted row, it is
    // checked again after a refresh.
    QTest::addColumn<Values>("expected");

    // Classes, advanced trainings, field trips
    QTest::newRow("class in stored letter case")
        << "ClassParticipation" << 1 << Values{{"Class", "FERNS 3/10/2020"}} << true << ""
        << Values{{"Class", "Ferns 3/10/2020"}, {"Hours", 3.0}};
    // Class keys are matched ignoring letter case, also for accented capitals, and the key is
    // written back in its stored spelling. The row before also shows Hours taken from the class's
    // ClassHours, 3.
    QTest::newRow("class other alphabet letter case")
        << "ClassParticipation" << 1 << Values{{"Class", "éTUDE D'ÉTÉ 3/12/2020"}} << true << ""
        << Values{{"Class", "Étude d'été 3/12/2020"}};
    // Empty text counts as no class, so this gets the must-be-entered message rather than the
    // no-match one.
    QTest::newRow("class empty") << "ClassParticipation" << 1 << Values{{"Class", ""}} << false
                                 << "Class must be entered before posting record!" << Values{};
    // An unknown key is refused, and the Class column of the row left in editing is cleared to
    // null.
    QTest::newRow("class unknown")
        << "ClassParticipation" << 1 << Values{{"Class", "Botany 3/6/2020"}} << false
        << "Class entered does not match any known class!" << Values{{"Class", QVariant()}};
    // Quote characters are compared as part of the text, so this matches no class and is refused
    // like any unknown key.
    QTest::newRow("class quote is no wildcard")
        << "ClassParticipation" << 1 << Values{{"Class", "x' OR '1'='1"}} << false
        << "Class entered does not match any known class!" << Values{{"Class", QVariant()}};
    // Member 1 joined after this class, so it is refused and Class is cleared.
    QTest::newRow("class before joining")
        << "ClassParticipation" << 1 << Values{{"Class", "Botany 3/4/2020"}} << false
        << ClassBeforeJoining << Values{{"Class", QVariant()}};
    // Member 3 joined before this class, so it is written.
    QTest::newRow("class on joining day")
        << "ClassParticipation" << 3 << Values{{"Class", "Soils 3/10/2020"}} << true << ""
        << Values{};
    // Member 2 has no joining date, so a class from any date is accepted.
    QTest::newRow("class without joining date")
        << "ClassParticipation" << 2 << Values{{"Class", "Botany 3/4/2020"}} << true << ""
        << Values{{"Class", "Botany 3/4/2020"}};
    // Recommend is stored upper-case, so "y" becomes "Y".
    QTest::newRow("recommend y") << "ClassParticipation" << 2
                                 << Values{{"Class", "Botany 3/4/2020"}, {"Recommend", "y"}} << true
                                 << "" << Values{{"Recommend", "Y"}};
    // A Recommend letter other than Y or N is dropped to null, and the row is still written.
    QTest::newRow("recommend x") << "ClassParticipation" << 2
                                 << Values{{"Class", "Botany 3/4/2020"}, {"Recommend", "x"}} << true
                                 << "" << Values{{"Recommend", QVariant()}};
    QTest::newRow("recommend empty")
        << "ClassParticipation" << 2 << Values{{"Class", "Botany 3/4/2020"}} << true << ""
        << Values{{"Recommend", QVariant()}};
    // Training keys are also matched ignoring case, quotes included, and Recommend "n" is stored
    // as "N".
    QTest::newRow("training") << "AdvancedTrainingParticipation" << 1
                              << Values{{"Training", "pat's \"OWLS\" 4/1/2020"}, {"Recommend", "n"}}
                              << true << ""
                              << Values{{"Training", "Pat's \"owls\" 4/1/2020"},
                                        {"Recommend", "N"}};
    QTest::newRow("training empty")
        << "AdvancedTrainingParticipation" << 1 << Values{} << false
        << "Training class must be selected before posting!" << Values{};
    // A training name without its date part is not a key, so it matches nothing.
    QTest::newRow("training unknown")
        << "AdvancedTrainingParticipation" << 1 << Values{{"Training", "Owls"}} << false
        << "Training class entered does not match any known class!"
        << Values{{"Training", QVariant()}};
    QTest::newRow("training before joining")
        << "AdvancedTrainingParticipation" << 1 << Values{{"Training", "owls 3/4/2020"}} << false
        << ClassBeforeJoining << Values{{"Training", QVariant()}};
    // The joining day itself counts as joined, so a training held that day is accepted.
    QTest::newRow("training on joining day")
        << "AdvancedTrainingParticipation" << 1 << Values{{"Training", "owls 3/5/2020"}} << true
        << "" << Values{{"Training", "Owls 3/5/2020"}};
    QTest::newRow("trip") << "FieldTripParticipation" << 1
                          << Values{{"Trip", "Marsh 3/5/2020"}, {"Recommend", "Y"}} << true << ""
                          << Values{{"Trip", "Marsh 3/5/2020"}, {"Recommend", "Y"}};
    // Unlike classes and trainings, trip keys are matched with letter case, so the lower-case
    // spelling is refused.
    QTest::newRow("trip letter case counts")
        << "FieldTripParticipation" << 1 << Values{{"Trip", "marsh 3/5/2020"}} << false
        << "Field trip entered does not match any known trip!" << Values{{"Trip", QVariant()}};
    QTest::newRow("trip empty") << "FieldTripParticipation" << 1 << Values{} << false
                                << "Trip must be selected before posting!" << Values{};
    // Trips use their own before-joining message, not ClassBeforeJoining.
    QTest::newRow("trip before joining")
        << "FieldTripParticipation" << 1 << Values{{"Trip", "Marsh 3/4/2020"}} << false
        << "Cannot attend a field trip that occurred before they became a member. Please reselect "
           "field trip."
        << Values{{"Trip", QVariant()}};

    // Volunteer hours
    const QString vep = "VolunteerEventsParticipation";
    // Missing event and travel hours are written as 0.0. The event is matched ignoring case, and a
    // date on the event's last day is inside it.
    QTest::newRow("hours default to 0")
        << vep << 2 << Values{{"Event", "cleanup 3/1/2020"}, {"EventDate", d("2020-03-03")}} << true
        << ""
        << Values{{"Event", "Cleanup 3/1/2020"},
                  {"EventHours", 0.0},
                  {"TravelHours", 0.0},
                  {"Recommend", QVariant()}};
    // Given hours are kept as typed, and Recommend is upper-cased.
    QTest::newRow("hours kept") << vep << 2
                                << Values{{"Event", "Cleanup 3/1/2020"},
                                          {"EventDate", d("2020-03-01")},
                                          {"EventHours", 3.5},
                                          {"TravelHours", 1.25},
                                          {"Recommend", "n"}}
                                << true << ""
                                << Values{{"EventHours", 3.5},
                                          {"TravelHours", 1.25},
                                          {"Recommend", "N"}};
    QTest::newRow("hours with apostrophes")
        << vep << 2 << Values{{"Event", "o'hare's 5/1/2020"}, {"EventDate", d("2020-05-02")}}
        << true << "" << Values{{"Event", "O'Hare's 5/1/2020"}};
    // A date after the event's end is refused. EventDate is cleared while the Event key stays in
    // the row.
    QTest::newRow("hours after event end")
        << vep << 2 << Values{{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-04")}}
        << false << "Event date cannot be after event end!"
        << Values{{"EventDate", QVariant()}, {"Event", "Cleanup 3/1/2020"}};
    QTest::newRow("hours before event start")
        << vep << 2 << Values{{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-02-29")}}
        << false << "Event date cannot be before event start!" << Values{{"EventDate", QVariant()}};
    // An event with no end has no upper bound, so any date after its start is accepted.
    QTest::newRow("open event any later date")
        << vep << 2 << Values{{"Event", "Open 2/1/2020"}, {"EventDate", d("2030-01-01")}} << true
        << "" << Values{};
    QTest::newRow("open event not before start")
        << vep << 2 << Values{{"Event", "Open 2/1/2020"}, {"EventDate", d("2020-01-31")}} << false
        << "Event date cannot be before event start!" << Values{{"EventDate", QVariant()}};
    // Here the event's end, not its start, is compared with the joining date. The refused row
    // clears Event but keeps EventDate.
    QTest::newRow("event ended before joining")
        << vep << 1 << Values{{"Event", "Old 1/1/2020"}, {"EventDate", d("2020-02-01")}} << false
        << "Cannot attend event that ended before they became a member. Please reselect class."
        << Values{{"Event", QVariant()}, {"EventDate", d("2020-02-01")}};
    // An event that ended on the joining day is accepted; the comparison is inclusive.
    QTest::newRow("event ended on joining day")
        << vep << 1 << Values{{"Event", "Edge 1/1/2020"}, {"EventDate", d("2020-02-01")}} << true
        << "" << Values{};
    // An open event that began before the member joined is accepted, because it has no end to
    // compare.
    QTest::newRow("open event began before joining")
        << vep << 1 << Values{{"Event", "Open 2/1/2020"}, {"EventDate", d("2020-02-10")}} << true
        << "" << Values{};
    // Even a refused row has the hour defaults and the upper-cased Recommend applied in the row
    // left in editing.
    QTest::newRow("hours without event")
        << vep << 2 << Values{{"EventDate", d("2020-03-01")}, {"Recommend", "y"}} << false
        << "Event and date cannot be blank!"
        << Values{{"EventHours", 0.0}, {"TravelHours", 0.0}, {"Recommend", "Y"}};
    QTest::newRow("hours without date") << vep << 2 << Values{{"Event", "Cleanup 3/1/2020"}}
                                        << false << "Event and date cannot be blank!" << Values{};
    // The event name alone is not a key; keys include the date.
    QTest::newRow("hours unknown event")
        << vep << 2 << Values{{"Event", "Cleanup"}, {"EventDate", d("2020-03-01")}} << false
        << "Event does not match any known volunteer event!" << Values{{"Event", QVariant()}};

    // Meetings
    const QString beforeJoining = "Cannot attend a meeting that occurred before they became a "
                                  "member. Please reselect meeting.";
    // The same cases run for both meeting tables. Row names take the first five characters of the
    // table name to tell them apart.
    for (const QString t : {"MonthlyMeetingParticipation", "BoardMeetingParticipation"}) {
        const QByteArray n = t.left(5).toLatin1();
        QTest::addRow("%s meeting before joining", n.data())
            << t << 1 << Values{{"Meeting", d("2020-03-04")}} << false << beforeJoining
            << Values{{"Meeting", QVariant()}};
        QTest::addRow("%s meeting on joining day", n.data())
            << t << 1 << Values{{"Meeting", d("2020-03-05")}} << true << "" << Values{};
        // For a member with a joining date, an empty meeting gets the before-joining message, not
        // the must-be-selected one.
        QTest::addRow("%s no meeting with joining date", n.data())
            << t << 1 << Values{} << false << beforeJoining << Values{};
        // Without a joining date, an empty meeting gets the must-be-selected message.
        QTest::addRow("%s no meeting without joining date", n.data())
            << t << 2 << Values{} << false
            << "A meeting must be selected before posting the record!" << Values{};
        QTest::addRow("%s meeting without joining date", n.data())
            << t << 2 << Values{{"Meeting", d("2020-03-04")}} << true << "" << Values{};
        // A date with no meeting in that table is refused, and Meeting is cleared.
        QTest::addRow("%s meeting that was not held", n.data())
            << t << 2 << Values{{"Meeting", d("2020-03-06")}} << false
            << "Meeting entered does not match any known meeting!"
            << Values{{"Meeting", QVariant()}};
    }

    // Hours carried over
    const Values transfer{
        {"Type", "Transfer"}, {"Event", "Volunteer"}, {"Date", d("2019-12-31")}, {"Hours", 12.5}};
    // One message covers any missing Transfer column, whichever of the four it is.
    const QString incomplete =
        "Type, Event, Date, and Hours cannot be null. Please enter a value or cancel the edit.";
    // A complete transfer is accepted, and all four columns read back exactly as given.
    QTest::newRow("transfer") << "Transfer" << 1 << transfer << true << "" << transfer;
    // Types and kinds in other letters are stored as offered, so that the
    // evaluation counts them; anything else stays as typed.
    const struct {
        // The name used in the row name.
        const char* name;
        // The Type text as typed.
        const char* type;
        // The Event text as typed.
        const char* event;
        // The Type expected in the stored row.
        const char* storedType;
        // The Event expected in the stored row.
        const char* storedEvent;
    } spellings[] = {{"lower case", "transfer", "volunteer", "Transfer", "Volunteer"},
                     // The column holds ten characters.
                     {"upper case", "EXCEPTION", "FIELD TRIPS", "Exception", "Field Trip"},
                     {"mixed case", "tRaNsFeR", "classes", "Transfer", "Classes"},
                     {"not offered", "Grant", "Outreach", "Grant", "Outreach"}};
    // Each spelling is accepted. Offered kinds are written in their offered spelling, and anything
    // else keeps the typed text.
    for (const auto& sp : spellings) {
        Values v = transfer;
        v["Type"] = sp.type;
        v["Event"] = sp.event;
        QTest::addRow("transfer kind in %s", sp.name)
            << "Transfer" << 1 << v << true << ""
            << Values{{"Type", sp.storedType}, {"Event", sp.storedEvent}};
    }
    // Each of the four columns is removed in turn. The row is refused, and the removed column
    // stays null in the row left in editing.
    for (const char* col : {"Type", "Event", "Date", "Hours"}) {
        Values v = transfer;
        v.remove(col);
        QTest::addRow("transfer without %s", col)
            << "Transfer" << 1 << v << false << incomplete << Values{{col, QVariant()}};
    }
    // An empty Type text counts as missing, just as a column never given does.
    Values emptyType = transfer;
    emptyType["Type"] = "";
    QTest::newRow("transfer empty type text")
        << "Transfer" << 1 << emptyType << false << incomplete << Values{};
}

void TestRulesParticipation::writeRow() {
    QFETCH(QString, table);
    QFETCH(int, member);
    QFETCH(Values, values);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(Values, expected);
    Chapter c;
    fixture(c);
    // The count is limited to the selected member with a bound parameter, so the fixture's rows
    // for other members do not affect it.
    const QString count = QString("SELECT count(*) FROM %1 WHERE MemberID = ?").arg(table);
    const int before = stored(c, count, {member}).toInt();
    QCOMPARE(write(c, table, member, values), ok);
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    QCOMPARE(stored(c, count, {member}).toInt(), before + (ok ? 1 : 0));
    Table& t = *c.dm->tableFor(table);
    // A refused row stays in Insert state. An accepted row returns to Browse.
    QCOMPARE(t.state(), ok ? DataSetState::Browse : DataSetState::Insert);
    // MemberID comes from the selected member, even in a refused row that was never stored.
    QCOMPARE(t.value("MemberID").toInt(), member);
    compareColumns(t, expected);
    // After a refresh the columns are read from the database, which proves the stored values and
    // not only the edit buffer.
    if (ok) {
        t.refresh();
        compareColumns(t, expected);
    }
}

// Each row gives an original class and a make-up class for one member, the expected message, and
// both columns of the row afterwards.
void TestRulesParticipation::makeUp_data() {
    QTest::addColumn<int>("member");
    QTest::addColumn<QVariant>("original");
    QTest::addColumn<QVariant>("makeUp");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariant>("originalAfter");
    QTest::addColumn<QVariant>("makeUpAfter");
    const QVariant none;
    // Member 1 attended Soils but not the original class. Both keys are matched ignoring case and
    // written in their stored spelling. The original class falls before the member's joining date
    // and is still accepted, because only the make-up class is checked against it.
    QTest::newRow("accepted, keys as stored")
        << 1 << QVariant("botany 3/4/2020") << QVariant("SOILS 3/10/2020") << ""
        << QVariant("Botany 3/4/2020") << QVariant("Soils 3/10/2020");
    // Classes on the same day pass the order rule, so only an original dated after the make-up
    // class is refused.
    QTest::newRow("same day") << 1 << QVariant("Ferns 3/10/2020") << QVariant("Soils 3/10/2020")
                              << "" << QVariant("Ferns 3/10/2020") << QVariant("Soils 3/10/2020");
    const QString both = "Both original and make-up classes most be filled in prior to posting!";
    QTest::newRow("no original") << 1 << none << QVariant("Soils 3/10/2020") << both << none
                                 << QVariant("Soils 3/10/2020");
    // Empty make-up text counts as missing. Both columns keep what was typed.
    QTest::newRow("no make-up") << 1 << QVariant("Ferns 3/10/2020") << QVariant("") << both
                                << QVariant("Ferns 3/10/2020") << QVariant("");
    // The make-up class that matches nothing is cleared, and the original is kept.
    QTest::newRow("make-up unknown") << 1 << QVariant("Ferns 3/10/2020") << QVariant("Soils")
                                     << "Make-up class entered does not match any known class!"
                                     << QVariant("Ferns 3/10/2020") << none;
    // The make-up class exists but member 1 has no ClassParticipation row for it, so it is refused
    // and cleared.
    QTest::newRow("make-up not attended")
        << 1 << QVariant("Ferns 3/10/2020") << QVariant("Trees 3/20/2020")
        << "This class has not been entered as Attended!" << QVariant("Ferns 3/10/2020") << none;
    QTest::newRow("original unknown") << 1 << QVariant("Ferns") << QVariant("Soils 3/10/2020")
                                      << "Original class entered does not match any known class!"
                                      << none << QVariant("Soils 3/10/2020");
    // An original class the member attended, matched ignoring case, is refused. It is the original
    // that gets cleared.
    QTest::newRow("original attended")
        << 1 << QVariant("botany 3/5/2020") << QVariant("Soils 3/10/2020")
        << "This class has already been entered as Attended!" << none
        << QVariant("Soils 3/10/2020");
    // An original dated after the make-up is refused, and the make-up column is the one cleared.
    QTest::newRow("original after make-up")
        << 1 << QVariant("Trees 3/20/2020") << QVariant("Botany 3/5/2020")
        << "Original class must have occured before the make-up class!"
        << QVariant("Trees 3/20/2020") << none;
    // Member 3's attended class comes from the fixture but falls before their joining date. As a
    // make-up class it is refused with the shared class message.
    QTest::newRow("make-up before joining")
        << 3 << QVariant("Botany 3/4/2020") << QVariant("Botany 3/5/2020") << ClassBeforeJoining
        << QVariant("Botany 3/4/2020") << none;
}

void TestRulesParticipation::makeUp() {
    QFETCH(int, member);
    QFETCH(QVariant, original);
    QFETCH(QVariant, makeUp);
    QFETCH(QString, error);
    QFETCH(QVariant, originalAfter);
    QFETCH(QVariant, makeUpAfter);
    Chapter c;
    fixture(c);
    const bool ok = error.isEmpty();
    QCOMPARE(
        write(c, "ClassMakeUp", member, {{"OriginalClass", original}, {"MakeUpClass", makeUp}}),
        ok);
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    Table& t = c.dm->TableClassMakeUp;
    // The row left in the table shows which column a refusal cleared, or the stored spelling after
    // an accepted write.
    QCOMPARE(t.value("OriginalClass"), originalAfter);
    QCOMPARE(t.value("MakeUpClass"), makeUpAfter);
    // At most one ClassMakeUp row exists, and only after an accepted write.
    QCOMPARE(stored(c, "SELECT count(*) FROM ClassMakeUp").toInt(), ok ? 1 : 0);
    // Nothing else is written.
    QCOMPARE(stored(c, "SELECT count(*) FROM ClassParticipation").toInt(), 3);
}

// The joining date is that of the member whose rows the screen shows.
void TestRulesParticipation::memberIsTheCurrentOne() {
    Chapter c;
    fixture(c);
    Table& classes = c.dm->TableClassParticipation;
    // Member 2 has no joining date, so this class is accepted. Member 1 joined after it, so the
    // same class is refused next.
    QVERIFY(write(c, "ClassParticipation", 2, {{"Class", "Botany 3/4/2020"}}));
    QVERIFY(!write(c, "ClassParticipation", 1, {{"Class", "Botany 3/4/2020"}}));
    // Cancelling the refused insert leaves ClassParticipation free for the appends below.
    classes.cancel();
    // A joining date being edited on the member's row counts at once.
    Table& members = c.dm->TableMembers;
    // Member 2's row is put into edit with a joining date that is never posted.
    QVERIFY(members.locate("MemberID", 2));
    QVERIFY(members.edit());
    members.setValue("DateJoined", d("2020-03-11"));
    QVERIFY(classes.append());
    classes.setValue("Class", "Ferns 3/10/2020");
    // The rule reads the joining date from the Members row being edited, so a class before that
    // unposted date is refused.
    QVERIFY(!classes.post());
    QCOMPARE(c.messages.errors.last(), ClassBeforeJoining);
    classes.setValue("Class", "Étude d'été 3/12/2020");
    // A class after the edited date passes the same check and is stored.
    QVERIFY(classes.post());
    // Cancelling the member edit leaves the joining date unstored, but the posted class stays.
    members.cancel();
    // Only the two accepted classes are stored for member 2; the refused class is not among them.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Class FROM ClassParticipation WHERE MemberID = 2 "
                                      "ORDER BY Class"),
             QStringList({"Botany 3/4/2020", "Étude d'été 3/12/2020"}));
}

void TestRulesParticipation::fieldTripDeleteKeepsMember() {
    Chapter c;
    fixture(c);
    // The trip row is inserted with raw SQL, so no rule runs on it.
    QVERIFY(
        sql(c, "INSERT INTO FieldTripParticipation (MemberID, Trip) VALUES (3, 'Marsh 3/5/2020')"));
    QVERIFY(selectMember(c, 3));
    // CurrentPersonID is cleared by hand before the delete, so the check below shows what the
    // delete itself sets.
    c.dm->state.CurrentPersonID = 0;
    Table& trips = c.dm->TableFieldTripParticipation;
    QVERIFY(trips.open());
    QCOMPARE(trips.recordCount(), 1);
    QVERIFY(trips.remove());
    // Deleting the trip sets CurrentPersonID to 3, the member whose row it was and who is
    // selected.
    QCOMPARE(c.dm->state.CurrentPersonID, 3);
    QCOMPARE(stored(c, "SELECT count(*) FROM FieldTripParticipation").toInt(), 0);
}

// Each row would be refused outside an upgrade: a date before member 1 joined, an attended
// original class, or a date after the event ended.
void TestRulesParticipation::upgradeRunningCopiesAsIs_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<Values>("values");
    QTest::newRow("class before joining")
        << "ClassParticipation" << Values{{"Class", "Botany 3/4/2020"}, {"Recommend", "x"}};
    QTest::newRow("training before joining")
        << "AdvancedTrainingParticipation" << Values{{"Training", "Owls 3/4/2020"}};
    QTest::newRow("trip before joining")
        << "FieldTripParticipation" << Values{{"Trip", "Marsh 3/4/2020"}, {"Recommend", "q"}};
    QTest::newRow("make-up of an attended class")
        << "ClassMakeUp"
        << Values{{"OriginalClass", "Botany 3/5/2020"}, {"MakeUpClass", "Trees 3/20/2020"}};
    QTest::newRow("hours outside the event")
        << "VolunteerEventsParticipation"
        << Values{{"Event", "Old 1/1/2020"}, {"EventDate", d("2021-01-01")}, {"Recommend", "y"}};
    QTest::newRow("monthly meeting before joining")
        << "MonthlyMeetingParticipation" << Values{{"Meeting", d("2020-03-04")}};
    QTest::newRow("board meeting before joining")
        << "BoardMeetingParticipation" << Values{{"Meeting", d("2020-03-04")}};
}

void TestRulesParticipation::upgradeRunningCopiesAsIs() {
    QFETCH(QString, table);
    QFETCH(Values, values);
    Chapter c;
    fixture(c);
    c.dm->state.UpgradeRunning = true;
    // All rows are written for member 1, whose joining date makes the normal rules refuse them.
    QVERIFY(write(c, table, 1, values));
    QVERIFY(c.messages.errors.isEmpty());
    Table& t = *c.dm->tableFor(table);
    t.refresh();
    // The columns are stored as given, so Recommend letters such as "x", "q" or lower-case "y" are
    // not normalised during an upgrade.
    compareColumns(t, values);
    // No default of 0 is filled in during an upgrade, so EventHours stays null.
    if (table == "VolunteerEventsParticipation")
        QVERIFY(t.isNull("EventHours"));
    // The field-trip delete rule stands aside too.
    if (table == "FieldTripParticipation") {
        // During an upgrade the delete leaves CurrentPersonID at 0, so the delete rule does not
        // run.
        c.dm->state.CurrentPersonID = 0;
        QVERIFY(t.remove());
        QCOMPARE(c.dm->state.CurrentPersonID, 0);
    }
}

void TestRulesParticipation::transferCheckedDuringUpgrade() {
    Chapter c;
    fixture(c);
    c.dm->state.UpgradeRunning = true;
    // Transfer completeness is still checked during an upgrade, so a row without Hours is refused.
    QVERIFY(!write(c, "Transfer", 1,
                   {{"Type", "Transfer"}, {"Event", "Volunteer"}, {"Date", d("2019-01-01")}}));
    QCOMPARE(c.messages.errors,
             QStringList{"Type, Event, Date, and Hours cannot be null. Please enter a value or "
                         "cancel the edit."});
}

// A second row of a member for the same activity (for volunteer hours the
// same day too) is refused and leaves the table as it was; the same activity
// for another member, or another day of an event, is a row of its own.
void TestRulesParticipation::repeatedParticipation_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("member");
    QTest::addColumn<Values>("first");
    QTest::addColumn<Values>("second");
    QTest::addColumn<QString>("error"); // empty: the second row is written

    // A repeat is found ignoring letter case. The message names the member by WholeName and the
    // class by its stored key.
    QTest::newRow("class in other letter case")
        << "ClassParticipation" << 2 << Values{{"Class", "Botany 3/4/2020"}}
        << Values{{"Class", "BOTANY 3/4/2020"}, {"Recommend", "Y"}}
        << "Bo Ray is already entered for class Botany 3/4/2020.";
    // Another class for the same member is a row of its own, and is written.
    QTest::newRow("class of another member")
        << "ClassParticipation" << 2 << Values{{"Class", "Soils 3/10/2020"}}
        << Values{{"Class", "Botany 3/5/2020"}} << "";
    QTest::newRow("training") << "AdvancedTrainingParticipation" << 1
                              << Values{{"Training", "Owls 3/5/2020"}}
                              << Values{{"Training", "owls 3/5/2020"}}
                              << "Ann Lee is already entered for training Owls 3/5/2020.";
    QTest::newRow("field trip") << "FieldTripParticipation" << 1
                                << Values{{"Trip", "Marsh 3/5/2020"}}
                                << Values{{"Trip", "Marsh 3/5/2020"}}
                                << "Ann Lee is already entered for field trip Marsh 3/5/2020.";
    // A repeat is judged by the make-up class alone, so a different original with the same make-up
    // class, in another letter case, is refused.
    QTest::newRow("make-up class")
        << "ClassMakeUp" << 1
        << Values{{"OriginalClass", "Ferns 3/10/2020"}, {"MakeUpClass", "Soils 3/10/2020"}}
        << Values{{"OriginalClass", "Botany 3/4/2020"}, {"MakeUpClass", "soils 3/10/2020"}}
        << "Ann Lee is already entered for make-up class Soils 3/10/2020.";
    const QString vep = "VolunteerEventsParticipation";
    // For volunteer hours the day is part of the identity, and the message shows the date as
    // month/day/year without leading zeros.
    QTest::newRow("hours on the same day")
        << vep << 2 << Values{{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-02")}}
        << Values{{"Event", "cleanup 3/1/2020"},
                  {"EventDate", d("2020-03-02")},
                  {"EventHours", 2.0}}
        << "Bo Ray is already entered for event Cleanup 3/1/2020 on 3/2/2020.";
    // The same event on another day is a separate row and is written.
    QTest::newRow("hours on another day")
        << vep << 2 << Values{{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-02")}}
        << Values{{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-03")}} << "";
    QTest::newRow("monthly meeting")
        << "MonthlyMeetingParticipation" << 1 << Values{{"Meeting", d("2020-03-05")}}
        << Values{{"Meeting", d("2020-03-05")}}
        << "Ann Lee is already entered for the monthly meeting of 3/5/2020.";
    QTest::newRow("board meeting")
        << "BoardMeetingParticipation" << 2 << Values{{"Meeting", d("2020-03-04")}}
        << Values{{"Meeting", d("2020-03-04")}}
        << "Bo Ray is already entered for the board meeting of 3/4/2020.";
}

void TestRulesParticipation::repeatedParticipation() {
    QFETCH(QString, table);
    QFETCH(int, member);
    QFETCH(Values, first);
    QFETCH(Values, second);
    QFETCH(QString, error);
    Chapter c;
    fixture(c);
    // The first row must be accepted, so that the second write is tested against a stored row.
    QVERIFY(write(c, table, member, first));
    const QString count = QString("SELECT count(*) FROM %1").arg(table);
    const int before = stored(c, count).toInt();
    const bool ok = error.isEmpty();
    QCOMPARE(write(c, table, member, second), ok);
    QCOMPARE(c.messages.errors, ok ? QStringList{} : QStringList{error});
    // A refused repeat leaves the row count unchanged; an accepted second row adds one.
    QCOMPARE(stored(c, count).toInt(), before + (ok ? 1 : 0));
}

// Editing a row without changing what it names is no repeat; moving it onto
// another row's day is.
void TestRulesParticipation::editKeepingIdentity() {
    Chapter c;
    fixture(c);
    const QString vep = "VolunteerEventsParticipation";
    // Two rows for one event on consecutive days give the edit below a day it could collide with.
    QVERIFY(write(c, vep, 2, {{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-02")}}));
    QVERIFY(write(c, vep, 2, {{"Event", "Cleanup 3/1/2020"}, {"EventDate", d("2020-03-03")}}));
    Table& t = c.dm->TableVolunteerEventsParticipation;
    // The table is positioned on the first day's row before the edits.
    QVERIFY(t.locate("EventDate", d("2020-03-02")));
    // Changing the hours and retyping the event in another case keeps the row's own day, so it is
    // not taken as a repeat of itself.
    QVERIFY(editRow(t, {{"EventHours", 4.0}, {"Event", "CLEANUP 3/1/2020"}}));
    // Moving the date onto the other row's day makes it a repeat, and the edit is refused.
    QVERIFY(!editRow(t, {{"EventDate", d("2020-03-03")}}));
    QCOMPARE(c.messages.errors,
             QStringList{"Bo Ray is already entered for event Cleanup 3/1/2020 on 3/3/2020."});
    t.cancel();
    // Rows are read back as text joined by "|". The first row has 4 hours and its original day,
    // and the second still has the default 0.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT EventDate, EventHours FROM "
                                      "VolunteerEventsParticipation ORDER BY EventDate"),
             QStringList({"2020-03-02|4", "2020-03-03|0"}));
}

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRulesParticipation)
#include "tst_rules_participation.moc"
