// The activity rules: keys, tidy names, people who must exist, event dates,
// types and counts, renames carried into the rows that repeat a name, the
// officers' year, numbering of lists and the level-row guards.

#include "rules/rulelookup.h"
#include "ruletests.h"

using namespace qf;
using namespace qf::test;

namespace {

// Members and contacts the activities name, a type of event and a course.
void fixture(Chapter& c) {
    // The names carry diacritics and an apostrophe, doubled inside the SQL literal, so the rows
    // below can check case-blind matching beyond ASCII as well as quoting. Members 2 and 3 have no
    // join date.
    QVERIFY(sql(c, "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, DateJoined) "
                   "VALUES (1, 'Ann', 'Lee', 'Ann Lee', '2020-03-05'), "
                   "(2, 'Zoë', 'Ångström', 'Zoë Ångström', NULL), "
                   "(3, 'Pat', 'O''Neil', 'Pat O''Neil', NULL)"));
    // Contacts are a separate set from members: Bob Ray is only a contact and Ann Lee only a
    // member, which several rows use to show a name looked up in the other table.
    QVERIFY(sql(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, WholeName) "
                   "VALUES (1, 'Bob', 'Ray', 'Bob Ray'), (2, 'Éva', 'Öst', 'Éva Öst')"));
    // The only stored event type; "Miscellaneous" is accepted without a row of its own, as the
    // "event type default always known" row shows.
    QVERIFY(sql(c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('Work Day')"));
    // Course 7, "Spring", is the course the class rows belong to, and the next course written is
    // numbered 8.
    QVERIFY(sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) "
                   "VALUES (7, 'Spring', '2020-01-10', 40)"));
}

using Values = QVariantMap;

// These messages are shared by every table that checks its committee members against Members.
const QString Committee1Missing = "Committee 1 name does not exist in Members!";
const QString Committee2Missing = "Committee 2 name does not exist in Members!";

// An event with the columns every event row needs.
Values anEvent(Values extra) {
    // extra overrides or adds keys on top of the name and start, so passing EventStart in extra
    // replaces the default start.
    Values v{{"EventName", "bird count"}, {"EventStart", d("2009-03-03")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v[it.key()] = it.value();
    return v;
}

} // namespace

// Each test builds its own Chapter and fills it with fixture(), so no state carries from one row
// to the next.
class TestRulesActivities : public QObject {
    Q_OBJECT

private slots:
    // QtTest's global-data hook, filled by qf::test::engineRows(), so each test runs once per
    // global row.
    void initTestCase_data() { qf::test::engineRows(); }
    void capitalisation_data();
    void capitalisation();
    void writeRow_data();
    void writeRow();
    void upgradeRunningSkipsChecks_data();
    void upgradeRunningSkipsChecks();
    void courseRenameCarriedIntoPeople();
    void newCourseRenamesNothing();
    void failedRenameUndoesTheWrite();
    void eventKeyChangeCarriedIntoNonMembers();
    void newEventMovesNothing();
    void eventDeletionTakesItsRows();
    void eventTypeRenameCarriedIntoEvents_data();
    void eventTypeRenameCarriedIntoEvents();
    void newEventTypeMovesNothing();
    void activityKeyChangeFollowedByParticipation_data();
    void activityKeyChangeFollowedByParticipation();
    void keyBeforeEdit();
    void officerYear_data();
    void officerYear();
    void officersReadAgainAfterWrite();
    void numbering_data();
    void numbering();
    void levelRowGuards_data();
    void levelRowGuards();
};

// capitalised raises only a first letter from a to z, leaves the rest as typed, and cuts to n
// characters.
void TestRulesActivities::capitalisation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first letter") << "bird count" << 50 << "Bird count";
    QTest::newRow("rest unchanged") << "bIRD cOUNT" << 50 << "BIRD cOUNT";
    // "abcdef" with n 3 is cut to "abc" and then raised to "Abc".
    QTest::newRow("cut") << "abcdef" << 3 << "Abc";
    QTest::newRow("a to z only") << "élan" << 50 << "élan";
    QTest::newRow("digit first") << "4-h fair" << 50 << "4-h fair";
    QTest::newRow("empty") << "" << 5 << "";
}

// The function is free, called through rules::, so no Chapter is needed here.
void TestRulesActivities::capitalisation() {
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(rules::capitalised(text, n), expected);
}

// One row written through a table object: whether it is stored, the
// messages shown, and the columns afterwards (of the stored row, or of the
// refused row still in editing).
void TestRulesActivities::writeRow_data() {
    // expected lists only the columns a row cares about; other columns are not compared.
    QTest::addColumn<QString>("table");
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<Values>("expected");

    // Courses
    QTest::newRow("course numbered, tidied, 40 hours")
        << "Courses"
        << Values{{"Course", "fall"}, {"CourseDate", d("2021-09-01")}, {"ClassHours", 30}} << true
        << QStringList{} << Values{{"CourseID", 8}, {"Course", "Fall"}, {"ClassHours", 40}};
    // The previous row shows a new course numbered one above the highest (7 in the fixture gives
    // 8) and 30 hours raised to 40. Here missing hours also become 40, and the next row keeps 45,
    // so 40 is a floor.
    QTest::newRow("course without hours gets 40")
        << "Courses" << Values{{"Course", "Fall"}, {"CourseDate", d("2021-09-01")}} << true
        << QStringList{} << Values{{"ClassHours", 40}};
    QTest::newRow("course keeps more hours")
        << "Courses"
        << Values{{"Course", "Fall"}, {"CourseDate", d("2021-09-01")}, {"ClassHours", 45}} << true
        << QStringList{} << Values{{"ClassHours", 45}};
    // The name is cut to 25 characters once the first letter is raised: "A course with a very
    // long" is 25.
    QTest::newRow("course name cut to 25")
        << "Courses"
        << Values{{"Course", "a course with a very long name indeed"},
                  {"CourseDate", d("2021-09-01")}}
        << true << QStringList{} << Values{{"Course", "A course with a very long"}};
    // A missing name, an empty name text and a missing date all give one and the same message.
    QTest::newRow("course without name")
        << "Courses" << Values{{"CourseDate", d("2021-09-01")}} << false
        << QStringList{"Course name and date is required!"} << Values{};
    QTest::newRow("course with empty name text")
        << "Courses" << Values{{"Course", ""}, {"CourseDate", d("2021-09-01")}} << false
        << QStringList{"Course name and date is required!"} << Values{};
    QTest::newRow("course without date")
        << "Courses" << Values{{"Course", "Fall"}} << false
        << QStringList{"Course name and date is required!"} << Values{};
    // Committee names are matched regardless of letter case, including Ë and Å, and are stored as
    // the member's WholeName.
    QTest::newRow("course committee other case")
        << "Courses"
        << Values{{"Course", "Fall"},
                  {"CourseDate", d("2021-09-01")},
                  {"Committee1", "ann lee"},
                  {"Committee2", "zoË ånGström"}}
        << true << QStringList{}
        << Values{{"Committee1", "Ann Lee"}, {"Committee2", "Zoë Ångström"}};
    // For courses an unknown committee member stops the write; the field is cleared while the row
    // stays in editing.
    QTest::newRow("course committee 1 unknown")
        << "Courses"
        << Values{{"Course", "Fall"}, {"CourseDate", d("2021-09-01")}, {"Committee1", "Al Nobody"}}
        << false << QStringList{Committee1Missing} << Values{{"Committee1", QVariant()}};
    // A name with quotes and OR in it is matched as plain text, finds no member and is cleared
    // like any other unknown name. Committee1, found, keeps its value.
    QTest::newRow("course committee 2 unknown")
        << "Courses"
        << Values{{"Course", "Fall"},
                  {"CourseDate", d("2021-09-01")},
                  {"Committee1", "Ann Lee"},
                  {"Committee2", "x' OR '1'='1"}}
        << false << QStringList{Committee2Missing}
        << Values{{"Committee1", "Ann Lee"}, {"Committee2", QVariant()}};

    // Classes, advanced trainings, field trips
    QTest::newRow("class key") << "Classes"
                               << Values{{"Course", "Spring"},
                                         {"ClassName", "bird count"},
                                         {"ClassDate", d("2009-03-03")},
                                         {"Location", "north marsh"}}
                               << true << QStringList{}
                               << Values{{"ClassName", "Bird count"},
                                         {"Class", "Bird count 3/3/2009"},
                                         {"Location", "North marsh"},
                                         {"ClassHours", QVariant()}};
    // Missing name or missing date gives the same message for classes.
    QTest::newRow("class without name")
        << "Classes" << Values{{"Course", "Spring"}, {"ClassDate", d("2009-03-03")}} << false
        << QStringList{"Class Name Date must be filled out before posting the record!"} << Values{};
    QTest::newRow("class without date")
        << "Classes" << Values{{"Course", "Spring"}, {"ClassName", "Birds"}} << false
        << QStringList{"Class Name Date must be filled out before posting the record!"} << Values{};
    // Committees are looked up in Members and Contact1 to Contact4 in Contacts, each regardless of
    // letter case, and stored in the stored spelling.
    QTest::newRow("class people found")
        << "Classes" << Values{{"Course", "Spring"},           {"ClassName", "Birds"},
                               {"ClassDate", d("2009-03-03")}, {"Committee1", "ann lee"},
                               {"Committee2", "PAT O'NEIL"},   {"Contact1", "bob ray"},
                               {"Contact4", "éva öst"}}
        << true << QStringList{}
        << Values{{"Committee1", "Ann Lee"},
                  {"Committee2", "Pat O'Neil"},
                  {"Contact1", "Bob Ray"},
                  {"Contact4", "Éva Öst"}};
    // For classes an unknown person does not stop the write: each gives a message and is cleared,
    // and the row is stored. Contact2's message calls it Instructor 2, and Ann Lee, a member but
    // not a contact, counts as unknown there.
    QTest::newRow("class people not found go on without them")
        << "Classes" << Values{{"Course", "Spring"},           {"ClassName", "Birds"},
                               {"ClassDate", d("2009-03-03")}, {"Committee1", "Al Nobody"},
                               {"Contact2", "Ann Lee"},        {"Contact3", "Bob Ray"}}
        << true << QStringList{Committee1Missing, "Instructor 2 name does not exist in Contacts"}
        << Values{{"Committee1", QVariant()},
                  {"Contact2", QVariant()},
                  {"Contact3", "Bob Ray"},
                  {"Class", "Birds 3/3/2009"}};
    // Training hours keep their fraction, and the key is built as for classes.
    QTest::newRow("training key") << "AdvancedTraining"
                                  << Values{{"TrainingName", "owls"},
                                            {"TrainingDate", d("2010-11-09")},
                                            {"TrainingHours", 2.5}}
                                  << true << QStringList{}
                                  << Values{{"TrainingName", "Owls"},
                                            {"Training", "Owls 11/9/2010"},
                                            {"TrainingHours", 2.5}};
    QTest::newRow("training without date")
        << "AdvancedTraining" << Values{{"TrainingName", "Owls"}} << false
        << QStringList{"Name and Date must be filled out before posting the record"} << Values{};
    // Training, like classes, stores the row despite unknown people, with one message each in
    // field order.
    QTest::newRow("training instructors")
        << "AdvancedTraining"
        << Values{{"TrainingName", "Owls"},
                  {"TrainingDate", d("2010-11-09")},
                  {"Committee2", "Nobody"},
                  {"Contact3", "Nobody"},
                  {"Contact4", "Nobody"}}
        << true
        << QStringList{Committee2Missing, "Instructor 3 name does not exist in Contacts",
                       "Instructor 4 name does not exist in Contacts"}
        << Values{{"Committee2", QVariant()}, {"Contact3", QVariant()}, {"Contact4", QVariant()}};
    // Apostrophes and a percent sign pass into the key unchanged; only the first letter is raised.
    QTest::newRow("trip key with apostrophe")
        << "FieldTrips"
        << Values{{"TripName", "o'Hare's 100% marsh"}, {"TripDate", d("2011-12-25")}} << true
        << QStringList{} << Values{{"Trip", "O'Hare's 100% marsh 12/25/2011"}};
    QTest::newRow("trip without name")
        << "FieldTrips" << Values{{"TripName", ""}, {"TripDate", d("2011-12-25")}} << false
        << QStringList{"Name and Date must be filled out before posting the record"} << Values{};

    // Volunteer events
    QTest::newRow("event key and defaults")
        << "VolunteerEvents" << anEvent({}) << true << QStringList{}
        << Values{{"EventName", "Bird count"},
                  {"Event", "Bird count 3/3/2009"},
                  {"EventType", "Miscellaneous"},
                  {"EventCompleted", "N"},
                  {"Miles", 0.0},
                  {"Acres", 0.0},
                  {"NumberReached", 0},
                  {"Asians", 0},
                  {"Indians", 0}};
    // The row above shows the defaults a new event gets: type Miscellaneous, not completed, and
    // zero for miles, acres, the number reached and the group counts.
    QTest::newRow("event without name")
        << "VolunteerEvents" << Values{{"EventStart", d("2009-03-03")}} << false
        << QStringList{"Event Name and Event Start must be filled out before posting the record!"}
        << Values{};
    QTest::newRow("event without start")
        << "VolunteerEvents" << Values{{"EventName", "Birds"}} << false
        << QStringList{"Event Name and Event Start must be filled out before posting the record!"}
        << Values{};
    // A start after the end refuses the row and clears EventEnd, leaving the start as typed.
    QTest::newRow("event start after end")
        << "VolunteerEvents"
        << anEvent({{"EventStart", d("2009-03-10")}, {"EventEnd", d("2009-03-09")}}) << false
        << QStringList{"Start date cannot be after end date!"} << Values{{"EventEnd", QVariant()}};
    // EventCompleted is worked out from EventEnd: Y when an end is given and is not after today,
    // where today is the date in the "ending today" row. The next day counts as not completed.
    QTest::newRow("event one day") << "VolunteerEvents" << anEvent({{"EventEnd", d("2009-03-03")}})
                                   << true << QStringList{} << Values{{"EventCompleted", "Y"}};
    QTest::newRow("event ending today completed")
        << "VolunteerEvents" << anEvent({{"EventEnd", d("2026-12-12")}}) << true << QStringList{}
        << Values{{"EventCompleted", "Y"}};
    QTest::newRow("event ending tomorrow not completed")
        << "VolunteerEvents" << anEvent({{"EventEnd", d("2026-12-13")}}) << true << QStringList{}
        << Values{{"EventCompleted", "N"}};
    // With no end the row is not completed, even though the caller wrote Y.
    QTest::newRow("event without end not completed")
        << "VolunteerEvents" << anEvent({{"EventStart", d("2001-01-01")}, {"EventCompleted", "Y"}})
        << true << QStringList{} << Values{{"EventCompleted", "N"}};
    // A known type in any letter case is stored as spelled in the types table.
    QTest::newRow("event type as stored")
        << "VolunteerEvents" << anEvent({{"EventType", "work DAY"}}) << true << QStringList{}
        << Values{{"EventType", "Work Day"}};
    QTest::newRow("event type default always known")
        << "VolunteerEvents" << anEvent({{"EventType", "MISCELLANEOUS"}}) << true << QStringList{}
        << Values{{"EventType", "Miscellaneous"}};
    // An unknown type refuses the row and clears EventType.
    QTest::newRow("event type unknown")
        << "VolunteerEvents" << anEvent({{"EventType", "Picnic"}}) << false
        << QStringList{"Event type does not match a known type!"}
        << Values{{"EventType", QVariant()}};
    // An event's Contact is looked up in Contacts and its committees in Members. Bob Ray is only a
    // contact, so Committee2 is cleared with a message, yet the row is stored.
    QTest::newRow("event people") << "VolunteerEvents"
                                  << anEvent({{"Contact", "BOB RAY"},
                                              {"Committee1", "zoë ångström"},
                                              {"Committee2", "Bob Ray"}})
                                  << true << QStringList{Committee2Missing}
                                  << Values{{"Contact", "Bob Ray"},
                                            {"Committee1", "Zoë Ångström"},
                                            {"Committee2", QVariant()}};
    QTest::newRow("event contact unknown")
        << "VolunteerEvents" << anEvent({{"Contact", "Ann Lee"}}) << true
        << QStringList{"Contact name does not exist in Contacts"}
        << Values{{"Contact", QVariant()}};
    // NumberReached is raised to at least each group's total: males 12 plus females 15 is 27,
    // which exceeds the 20 given.
    QTest::newRow("reached at least males and females")
        << "VolunteerEvents" << anEvent({{"Males", 12}, {"Females", 15}, {"NumberReached", 20}})
        << true << QStringList{} << Values{{"NumberReached", 27}};
    // Adults plus juveniles, 40, beats males plus females, 27, so the largest total wins even when
    // NumberReached was not given.
    QTest::newRow("reached at least adults and juveniles")
        << "VolunteerEvents"
        << anEvent({{"Adults", 10}, {"Juveniles", 30}, {"Males", 12}, {"Females", 15}}) << true
        << QStringList{} << Values{{"NumberReached", 40}};
    // The five group counts add up to 1+2+3+4+5 = 15, which raises 14 to 15.
    QTest::newRow("reached at least the groups")
        << "VolunteerEvents"
        << anEvent({{"Asians", 1},
                    {"Blacks", 2},
                    {"Caucasians", 3},
                    {"Hispanics", 4},
                    {"Indians", 5},
                    {"NumberReached", 14}})
        << true << QStringList{} << Values{{"NumberReached", 15}};
    // 100 stays because one male is less, and Females, not given, becomes 0.
    QTest::newRow("reached kept when larger")
        << "VolunteerEvents" << anEvent({{"Males", 1}, {"NumberReached", 100}}) << true
        << QStringList{} << Values{{"NumberReached", 100}, {"Females", 0}};

    // Event types
    QTest::newRow("event type tidied")
        << "VolunteerEventsType" << Values{{"EventType", "school visit with a long name"}} << true
        << QStringList{} << Values{{"EventType", "School visit with a long "}};
    // Event types are cut to 25 characters with a trailing space kept, as the previous row shows:
    // "School visit with a long " is 25. Missing or empty text is refused.
    QTest::newRow("event type empty")
        << "VolunteerEventsType" << Values{} << false
        << QStringList{"Event type must be filled out before posting the record!"} << Values{};
    QTest::newRow("event type empty text")
        << "VolunteerEventsType" << Values{{"EventType", ""}} << false
        << QStringList{"Event type must be filled out before posting the record!"} << Values{};

    // Meetings
    QTest::newRow("monthly meeting")
        << "MonthlyMeetings"
        << Values{{"Meeting", d("2020-05-01")}, {"ProgramTitle", "owls"}, {"Speaker", "éVA öST"}}
        << true << QStringList{} << Values{{"ProgramTitle", "Owls"}, {"Speaker", "Éva Öst"}};
    // Speaker is looked up in Contacts. Ann Lee is only a member, so the row is refused and
    // Speaker cleared, while ProgramTitle has already been tidied.
    QTest::newRow("monthly meeting speaker unknown")
        << "MonthlyMeetings"
        << Values{{"Meeting", d("2020-05-01")}, {"ProgramTitle", "owls"}, {"Speaker", "Ann Lee"}}
        << false << QStringList{"Speaker name does not exist in Contacts!"}
        << Values{{"Speaker", QVariant()}, {"ProgramTitle", "Owls"}};
    QTest::newRow("monthly meeting without date")
        << "MonthlyMeetings" << Values{{"ProgramTitle", "Owls"}} << false
        << QStringList{"Meeting date must be filled out before posting the record!"} << Values{};
    // Board meetings have no speaker, and their title is tidied like the monthly meetings' title.
    QTest::newRow("board meeting")
        << "BoardMeetings" << Values{{"Meeting", d("2020-05-02")}, {"ProgramTitle", "budget"}}
        << true << QStringList{} << Values{{"ProgramTitle", "Budget"}};
    QTest::newRow("board meeting without title")
        << "BoardMeetings" << Values{{"Meeting", d("2020-05-02")}} << true << QStringList{}
        << Values{{"ProgramTitle", QVariant()}};

    // Officers and committees (dates: an empty date is the earliest)
    const Values officer{{"Office", "treasurer"}, {"Member", "pat o'neil"}};
    // A null QVariant stands for an empty date here.
    auto withDates = [](Values v, const QVariant& start, const QVariant& end) {
        v["StartDate"] = start;
        v["EndDate"] = end;
        return v;
    };
    // Both officers and committees use this message for dates in the wrong order.
    const QString datesWrong = "Start date must be before end date!";
    QTest::newRow("officer") << "Officers" << withDates(officer, d("2008-01-01"), d("2008-12-31"))
                             << true << QStringList{}
                             << Values{{"Office", "Treasurer"}, {"Member", "Pat O'Neil"}};
    // Equal start and end dates are accepted.
    QTest::newRow("officer same day")
        << "Officers" << withDates(officer, d("2008-01-01"), d("2008-01-01")) << true
        << QStringList{} << Values{};
    QTest::newRow("officer end before start")
        << "Officers" << withDates(officer, d("2008-02-01"), d("2008-01-31")) << false
        << QStringList{datesWrong} << Values{{"EndDate", QVariant()}};
    // A start with no end is refused, since the empty end counts as earliest and so falls before
    // the start. An end with no start, in the next row, is accepted for the same reason.
    QTest::newRow("officer start without end")
        << "Officers" << withDates(officer, d("2008-02-01"), QVariant()) << false
        << QStringList{datesWrong} << Values{{"EndDate", QVariant()}};
    QTest::newRow("officer end without start")
        << "Officers" << withDates(officer, QVariant(), d("2008-02-01")) << true << QStringList{}
        << Values{};
    QTest::newRow("officer without dates")
        << "Officers" << withDates(officer, QVariant(), QVariant()) << true << QStringList{}
        << Values{};
    // Member is looked up in Members; Bob Ray is only a contact.
    QTest::newRow("officer member unknown")
        << "Officers" << Values{{"Office", "Chair"}, {"Member", "Bob Ray"}} << false
        << QStringList{"Member name does not exist in Members!"} << Values{{"Member", QVariant()}};
    QTest::newRow("officer without member")
        << "Officers" << Values{{"Office", "Chair"}} << false
        << QStringList{"Office and member must be filled out before posting the record!"}
        << Values{};
    // Committees tidy their name and look up Member as officers do.
    QTest::newRow("committee") << "Committees"
                               << Values{{"Committee", "newsletter"},
                                         {"Member", "ANN LEE"},
                                         {"StartDate", d("2008-01-01")},
                                         {"EndDate", d("2008-06-30")}}
                               << true << QStringList{}
                               << Values{{"Committee", "Newsletter"}, {"Member", "Ann Lee"}};
    QTest::newRow("committee end before start")
        << "Committees"
        << Values{{"Committee", "Newsletter"},
                  {"Member", "Ann Lee"},
                  {"StartDate", d("2008-07-01")},
                  {"EndDate", d("2008-06-30")}}
        << false << QStringList{datesWrong} << Values{{"EndDate", QVariant()}};
    QTest::newRow("committee without name")
        << "Committees" << Values{{"Member", "Ann Lee"}} << false
        << QStringList{"Committee and member must be filled out before posting the record!"}
        << Values{};
}

// Each row writes one record through the table object and checks the result, the messages, the
// stored count and the column values.
void TestRulesActivities::writeRow() {
    QFETCH(QString, table);
    QFETCH(Values, values);
    QFETCH(bool, ok);
    QFETCH(QStringList, errors);
    QFETCH(Values, expected);
    Chapter c;
    fixture(c);
    // tableFor maps the table name to the data module's table object; a null pointer stops the row
    // here.
    Table* t = c.dm->tableFor(table);
    QVERIFY(t);
    if (table == "Classes") { // classes show the current course's rows
        QVERIFY(c.dm->TableCourses.open());
        QVERIFY(c.dm->TableCourses.locate("Course", "Spring"));
    }
    // sqlName gives the table's name as the statement needs it. The count before and after shows
    // whether a row reached the database.
    const QString count = QString("SELECT count(*) FROM %1").arg(sqlName(*c.dm, table));
    const int before = stored(c, count).toInt();
    // The messages are compared whole, so an extra message, a missing one or a different order
    // fails the row.
    QCOMPARE(addRow(*t, values), ok);
    QCOMPARE(c.messages.errors, errors);
    const int after = stored(c, count).toInt();
    QCOMPARE(after, before + (ok ? 1 : 0));
    // A refused row stays in editing with its values.
    QCOMPARE(t->state(), ok ? DataSetState::Browse : DataSetState::Insert);
    // Values are read from the table object while it is in its final state, so for a refused row
    // this is the edit buffer with its cleared fields.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(
            t->value(it.key()) == it.value(),
            qPrintable(QString("%1: %2, expected %3")
                           .arg(it.key(), t->value(it.key()).toString(), it.value().toString())));
    if (ok) {
        // What the table object shows is what was stored.
        t->refresh();
        // Read again after refresh, so the values are shown to have come from the database, not
        // just from the edit buffer.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(t->value(it.key()) == it.value(), qPrintable(it.key()));
    }
}

// While an upgrade copies rows, the rows are stored as they come.
void TestRulesActivities::upgradeRunningSkipsChecks_data() {
    // Each row carries a hand-made key or a value the rules would refuse, such as an unknown
    // person or type, or dates in the wrong order.
    QTest::addColumn<QString>("table");
    QTest::addColumn<Values>("values");
    QTest::newRow("class") << "Classes"
                           << Values{{"Course", "Spring"},
                                     {"Class", "old key"},
                                     {"ClassName", "birds"},
                                     {"Committee1", "Nobody"}};
    QTest::newRow("training") << "AdvancedTraining"
                              << Values{{"Training", "old key"}, {"Contact1", "Nobody"}};
    QTest::newRow("trip") << "FieldTrips" << Values{{"Trip", "old key"}, {"TripName", "marsh"}};
    QTest::newRow("event") << "VolunteerEvents"
                           << Values{{"Event", "old key"},
                                     {"EventType", "Picnic"},
                                     {"EventStart", d("2009-03-10")},
                                     {"EventEnd", d("2009-03-01")}};
    // Year 1999 is kept although 2008 is the year shown, unlike officerYear, where the shown year
    // wins.
    QTest::newRow("officer") << "Officers"
                             << Values{{"Year", 1999},
                                       {"Office", "chair"},
                                       {"Member", "Nobody"},
                                       {"StartDate", d("2009-03-10")}};
    QTest::newRow("committee") << "Committees"
                               << Values{{"Year", 1999}, {"Committee", "x"}, {"Member", "Nobody"}};
}

// Every write here would be refused or changed by the rules in normal operation.
void TestRulesActivities::upgradeRunningSkipsChecks() {
    QFETCH(QString, table);
    QFETCH(Values, values);
    Chapter c;
    fixture(c);
    // UpgradeRunning is the state switch under which the rules leave rows as they come.
    c.dm->state.UpgradeRunning = true;
    // A shown officer year is set, so that keeping the given Year proves the year rule is skipped
    // as well.
    c.dm->state.SelectedOfficerYear = 2008;
    Table* t = c.dm->tableFor(table);
    QVERIFY(addRow(*t, values));
    QVERIFY(c.messages.errors.isEmpty());
    // Every given value, keys included, is read back unchanged: no tidying, no new key, no lookup.
    for (auto it = values.begin(); it != values.end(); ++it)
        QCOMPARE(t->value(it.key()), it.value());
}

void TestRulesActivities::courseRenameCarriedIntoPeople() {
    Chapter c;
    fixture(c);
    // Quotes, a percent sign and non-ASCII letters in both names check that the rename carries
    // such names unchanged.
    const QString oldName = "Spring 'Zoë' 100%";
    const QString newName = "Spring O'Hare \"Ö\"";
    // The fixture's only course takes the old name.
    QVERIFY(sql(c, "UPDATE Courses SET Course = ?", {oldName}));
    QVERIFY(sql(c,
                "INSERT INTO Classes (Course, Class, ClassName, ClassDate) VALUES (?, 'Birds "
                "1/1/2020', 'Birds', '2020-01-01')",
                {oldName}));
    QVERIFY(sql(c, "UPDATE Members SET Course = ? WHERE MemberID IN (1, 2)", {oldName}));
    QVERIFY(sql(c, "UPDATE Members SET Course = 'Fall' WHERE MemberID = 3"));
    // Application 12 holds the old name in upper case, which must not be renamed.
    QVERIFY(sql(c,
                "INSERT INTO Applications (ApplicationID, WholeName, Course) VALUES "
                "(10, 'A', ?), (11, 'B', 'Fall'), (12, 'C', ?)",
                {oldName, oldName.toUpper()}));

    Table& courses = c.dm->TableCourses;
    QVERIFY(courses.open());
    // Renaming the course carries the new name into Members, Applications and Classes wherever the
    // exact old name is held.
    QVERIFY(editRow(courses, {{"Course", newName}}));
    QVERIFY(c.messages.errors.isEmpty());
    const auto db = c.dm->database();
    QCOMPARE(rowsOf(db, "SELECT MemberID, Course FROM Members ORDER BY MemberID"),
             QStringList({"1|" + newName, "2|" + newName, "3|Fall"}));
    // Exact names only: another letter case names another course.
    QCOMPARE(rowsOf(db, "SELECT ApplicationID, Course FROM Applications ORDER BY 1"),
             QStringList({"10|" + newName, "11|Fall", "12|" + oldName.toUpper()}));
    QCOMPARE(rowsOf(db, "SELECT Course FROM Classes"), QStringList{newName});

    // Saving without a change of name runs no statement.
    QVERIFY(sql(c, "UPDATE Members SET Course = ? WHERE MemberID = 3", {oldName}));
    QVERIFY(editRow(courses, {{"ClassHours", 50}}));
    // Member 3 was given the old name again, and the edit, which leaves Course alone, does not
    // touch it.
    QCOMPARE(stored(c, "SELECT Course FROM Members WHERE MemberID = 3").toString(), oldName);
}

// KeyBeforeEdit in the shared state holds the former key between edit and post, and a new row must
// never use it.
void TestRulesActivities::newCourseRenamesNothing() {
    Chapter c;
    fixture(c);
    QVERIFY(sql(c, "UPDATE Members SET Course = 'Spring'"));
    Table& courses = c.dm->TableCourses;
    QVERIFY(courses.open());
    QVERIFY(courses.edit()); // KeyBeforeEdit := Spring
    courses.cancel();
    // cancel leaves the key recorded by edit in place; adding a new course clears it.
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString("Spring"));
    QVERIFY(addRow(courses, {{"Course", "Fall"}, {"CourseDate", d("2021-09-01")}}));
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString());
    // Even a stale former name left by another table moves nobody.
    c.dm->state.KeyBeforeEdit = "Spring";
    QVERIFY(courses.append());
    // Set again after append, which clears it, so the stale name is present when post runs; the
    // new row must still rename nothing.
    c.dm->state.KeyBeforeEdit = "Spring";
    courses.setValue("Course", "Winter");
    courses.setValue("CourseDate", d("2022-01-01"));
    QVERIFY(courses.post());
    // Members still hold Spring only, so posting a new row carried nothing.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT DISTINCT Course FROM Members"),
             QStringList{"Spring"});
}

// A rename and what it carries along succeed or fail together.
void TestRulesActivities::failedRenameUndoesTheWrite() {
    Chapter c;
    fixture(c);
    QVERIFY(sql(c, "UPDATE Members SET Course = 'Spring'"));
    QVERIFY(sql(c, "INSERT INTO Applications (ApplicationID, Course) VALUES (10, 'Spring')"));
    // refuseUpdates makes any change to Course in Applications fail with that text, so the carried
    // rename fails partway.
    QVERIFY(refuseUpdates(c, "Applications", "Course", "applications are locked"));
    Table& courses = c.dm->TableCourses;
    QVERIFY(courses.open());
    // The edit fails, and the only message is the refusal's own text.
    QVERIFY(!editRow(courses, {{"Course", "Summer"}}));
    QCOMPARE(c.messages.errors, QStringList{"applications are locked"});
    // The course stays in Edit with the new name, so it can be posted again or cancelled.
    QCOMPARE(courses.state(), DataSetState::Edit);
    QCOMPARE(courses.value("Course").toString(), QString("Summer"));
    const auto db = c.dm->database();
    QCOMPARE(rowsOf(db, "SELECT Course FROM Courses"), QStringList{"Spring"});
    // Members keep Spring although the failure came from Applications, so the course write and all
    // its carried updates were undone together.
    QCOMPARE(rowsOf(db, "SELECT DISTINCT Course FROM Members"), QStringList{"Spring"});
}

// The event key is rebuilt from the tidied name and the start date, and a changed key follows into
// the rows that name the event.
void TestRulesActivities::eventKeyChangeCarriedIntoNonMembers() {
    Chapter c;
    fixture(c);
    Table& events = c.dm->TableVolunteerEvents;
    // The key keeps the apostrophes and double quotes of the name; only the first letter is
    // raised.
    QVERIFY(
        addRow(events, {{"EventName", "o'Hare's \"big\" count"}, {"EventStart", d("2009-03-03")}}));
    const QString oldKey = "O'Hare's \"big\" count 3/3/2009";
    QCOMPARE(events.value("Event").toString(), oldKey);
    QVERIFY(addRow(events, {{"EventName", "Other"}, {"EventStart", d("2009-03-03")}}));
    // Member 1 has rows for both events; only those holding the old key may move.
    QVERIFY(sql(c,
                "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers) VALUES "
                "(1, ?, '2009-03-03', 2), (2, ?, '2009-03-03', 3), (1, 'Other 3/3/2009', "
                "'2009-03-03', 4)",
                {oldKey, oldKey}));
    QVERIFY(sql(c,
                "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate) VALUES "
                "(1, ?, '2009-03-04')",
                {oldKey}));

    // Changing the start changes the key, which must be carried into NonMembers and
    // VolunteerEventsParticipation.
    QVERIFY(events.locate("Event", oldKey));
    QVERIFY2(editRow(events, {{"EventStart", d("2009-03-04")}}),
             qPrintable(c.messages.errors.join('\n')));
    const QString newKey = "O'Hare's \"big\" count 3/4/2009";
    QCOMPARE(events.value("Event").toString(), newKey);
    const auto db = c.dm->database();
    // Ordered by hours 2, 3 and 4: both rows of the edited event moved, and member 1's Other row
    // did not.
    QCOMPARE(rowsOf(db, "SELECT MemberID, Event FROM NonMembers ORDER BY HoursVolunteers"),
             QStringList({"1|" + newKey, "2|" + newKey, "1|Other 3/3/2009"}));
    QCOMPARE(rowsOf(db, "SELECT Event FROM VolunteerEventsParticipation"), QStringList{newKey});
}

// As with courses, a key left in KeyBeforeEdit must not be carried by posting a new event.
void TestRulesActivities::newEventMovesNothing() {
    Chapter c;
    fixture(c);
    Table& events = c.dm->TableVolunteerEvents;
    QVERIFY(addRow(events, {{"EventName", "Count"}, {"EventStart", d("2009-03-03")}}));
    QVERIFY(sql(c, "INSERT INTO NonMembers (MemberID, Event, EventDate) VALUES "
                   "(1, 'Count 3/3/2009', '2009-03-03')"));
    QVERIFY(events.edit()); // KeyBeforeEdit := the key
    events.cancel();
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString("Count 3/3/2009"));
    // append clears the former key, and the stale one set next must not be carried by posting a
    // new row.
    QVERIFY(events.append());
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString());
    c.dm->state.KeyBeforeEdit = "Count 3/3/2009"; // left by another table
    events.setValue("EventName", "New");
    events.setValue("EventStart", d("2010-01-01"));
    QVERIFY(events.post());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Event FROM NonMembers"),
             QStringList{"Count 3/3/2009"});
}

// Removing an event deletes the rows that hold its exact key and no others.
void TestRulesActivities::eventDeletionTakesItsRows() {
    Chapter c;
    fixture(c);
    Table& events = c.dm->TableVolunteerEvents;
    const QString key = "Zoë's 'walk' 3/3/2009";
    QVERIFY(addRow(events, {{"EventName", "Zoë's 'walk'"}, {"EventStart", d("2009-03-03")}}));
    QVERIFY(addRow(events, {{"EventName", "Other"}, {"EventStart", d("2009-03-03")}}));
    QVERIFY(sql(c,
                "INSERT INTO NonMembers (MemberID, Event, EventDate) VALUES "
                "(1, ?, '2009-03-03'), (1, 'Other 3/3/2009', '2009-03-03')",
                {key}));
    QVERIFY(sql(c,
                "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate) VALUES "
                "(1, ?, '2009-03-03'), (2, 'Other 3/3/2009', '2009-03-03')",
                {key}));
    // Removing the event deletes its NonMembers and participation rows; rows of Other stay,
    // whichever member holds them.
    QVERIFY(events.locate("Event", key));
    QVERIFY(events.remove());
    const auto db = c.dm->database();
    QCOMPARE(rowsOf(db, "SELECT Event FROM VolunteerEvents"), QStringList{"Other 3/3/2009"});
    QCOMPARE(rowsOf(db, "SELECT Event FROM NonMembers"), QStringList{"Other 3/3/2009"});
    QCOMPARE(rowsOf(db, "SELECT Event FROM VolunteerEventsParticipation"),
             QStringList{"Other 3/3/2009"});
}

// A renamed type goes with its events, in whatever letter case they hold
// it, and they can be written again; other types' events stay. Beside a
// type of other letter case only the exact spelling is sure to be the
// renamed type's.
void TestRulesActivities::eventTypeRenameCarriedIntoEvents_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("beside"); // a type "WORK DAY" and its event D
    QTest::addColumn<QStringList>("expected");
    // "field day" is tidied to "Field day" before it is carried, and A and B, holding the type in
    // either letter case, both take it.
    QTest::newRow("new name") << "Work Day"
                              << "field day" << false
                              << QStringList{"A|Field day", "B|Field day", "C|Survey"};
    // A change of letter case alone is carried too.
    QTest::newRow("letter case alone")
        << "Work Day"
        << "Work day" << false << QStringList{"A|Work day", "B|Work day", "C|Survey"};
    QTest::newRow("apostrophes") << "Work Day"
                                 << "Pat's \"day\"" << false
                                 << QStringList{"A|Pat's \"day\"", "B|Pat's \"day\"", "C|Survey"};
    // With both "Work Day" and "WORK DAY" stored as types, renaming "WORK DAY" moves only D, which
    // holds that exact spelling; A and B keep theirs.
    QTest::newRow("beside a type of other letter case")
        << "WORK DAY"
        << "Shift" << true << QStringList{"A|Work Day", "B|work day", "C|Survey", "D|Shift"};
}

// After the rename every event is written again, so the types they now hold must still pass the
// known-type check.
void TestRulesActivities::eventTypeRenameCarriedIntoEvents() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, beside);
    QFETCH(QStringList, expected);
    Chapter c;
    fixture(c);
    // "work day" is how an older event holds the type "Work Day".
    QVERIFY(sql(c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('Survey')"));
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
                   "('A 3/3/2009', 'A', '2009-03-03', 'Work Day'), "
                   "('B 3/3/2009', 'B', '2009-03-03', 'work day'), "
                   "('C 3/3/2009', 'C', '2009-03-03', 'Survey')"));
    if (beside) {
        QVERIFY(sql(c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('WORK DAY')"));
        QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) "
                       "VALUES ('D 3/3/2009', 'D', '2009-03-03', 'WORK DAY')"));
    }
    Table& types = c.dm->TableVolunteerEventsType;
    QVERIFY(types.open());
    // locate finds the type row to rename by the spelling in from.
    QVERIFY(types.locate("EventType", from));
    QVERIFY2(editRow(types, {{"EventType", to}}), qPrintable(c.messages.errors.join('\n')));
    const QString events = "SELECT EventName, EventType FROM VolunteerEvents ORDER BY EventName";
    QCOMPARE(rowsOf(c.dm->database(), events), expected);
    // Every event can be written again.
    Table& t = c.dm->TableVolunteerEvents;
    QVERIFY(t.open());
    // Each event is written again with only a Sponsor change, and a refused write fails the row
    // with its messages.
    for (t.first(); !t.eof(); t.next())
        QVERIFY2(editRow(t, {{"Sponsor", "Club"}}), qPrintable(c.messages.errors.join('\n')));
    // Only without the other-case type is the list required to stay as it was after the rewrite.
    if (!beside)
        QCOMPARE(rowsOf(c.dm->database(), events), expected);
}

// A type posted as new renames no events, even right after an edit of another type was cancelled.
void TestRulesActivities::newEventTypeMovesNothing() {
    Chapter c;
    fixture(c);
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
                   "('A 3/3/2009', 'A', '2009-03-03', 'Work Day')"));
    Table& types = c.dm->TableVolunteerEventsType;
    QVERIFY(types.open());
    QVERIFY(types.edit()); // the type before the edit is "Work Day"
    types.cancel();
    // The new type "Work day 2" differs from the type seen before, and the event keeps "Work Day".
    QVERIFY(addRow(types, {{"EventType", "work day 2"}}));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT EventType FROM VolunteerEvents"),
             QStringList{"Work Day"});
}

// The database carries a changed activity key into the rows that name it.
void TestRulesActivities::activityKeyChangeFollowedByParticipation_data() {
    // Each row gives an activity table, its date column, its participation table and the key
    // column both share.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("dateColumn");
    QTest::addColumn<QString>("participation");
    QTest::addColumn<QString>("keyColumn");
    QTest::newRow("class") << "Classes"
                           << "ClassDate"
                           << "ClassParticipation"
                           << "Class";
    QTest::newRow("training") << "AdvancedTraining"
                              << "TrainingDate"
                              << "AdvancedTrainingParticipation"
                              << "Training";
    QTest::newRow("trip") << "FieldTrips"
                          << "TripDate"
                          << "FieldTripParticipation"
                          << "Trip";
}

void TestRulesActivities::activityKeyChangeFollowedByParticipation() {
    QFETCH(QString, table);
    QFETCH(QString, dateColumn);
    QFETCH(QString, participation);
    QFETCH(QString, keyColumn);
    Chapter c;
    fixture(c);
    Table* t = c.dm->tableFor(table);
    // Classes name their column ClassName; the others are the key column plus Name, as in
    // TrainingName and TripName.
    const QString nameColumn = keyColumn == "Class" ? "ClassName" : keyColumn + "Name";
    Values values{{nameColumn, "Pat's walk"}, {dateColumn, d("2020-04-01")}};
    if (table == "Classes")
        values["Course"] = "Spring";
    QVERIFY(addRow(*t, values));
    Values other = values;
    other[nameColumn] = "Other";
    QVERIFY(addRow(*t, other));
    QVERIFY(sql(c,
                QString("INSERT INTO %1 (MemberID, %2) VALUES (1, ?), (2, ?), (3, ?)")
                    .arg(participation, keyColumn),
                {"Pat's walk 4/1/2020", "Pat's walk 4/1/2020", "Other 4/1/2020"}));
    QVERIFY(t->locate(keyColumn, "Pat's walk 4/1/2020"));
    // The lower-case name is tidied back, and the date change gives the new key "Pat's walk
    // 4/2/2020", which is carried into the participation rows.
    QVERIFY(editRow(*t, {{dateColumn, d("2020-04-02")}, {nameColumn, "pat's walk"}}));
    QCOMPARE(t->value(keyColumn).toString(), QString("Pat's walk 4/2/2020"));
    QCOMPARE(rowsOf(c.dm->database(), QString("SELECT MemberID, %1 FROM %2 ORDER BY MemberID")
                                          .arg(keyColumn, participation)),
             QStringList({"1|Pat's walk 4/2/2020", "2|Pat's walk 4/2/2020", "3|Other 4/1/2020"}));
    // A second activity with the same name and date is refused by the
    // table's key, and nothing changes.
    QVERIFY(t->locate(keyColumn, "Other 4/1/2020"));
    QVERIFY(!editRow(*t, {{dateColumn, d("2020-04-02")}, {nameColumn, "Pat's walk"}}));
    // Exactly one message is shown for the duplicate key.
    QCOMPARE(c.messages.errors.size(), 1);
    // cancel drops the refused edit, so the table is back in browse with the old key.
    t->cancel();
    QCOMPARE(rowsOf(c.dm->database(), QString("SELECT MemberID, %1 FROM %2 ORDER BY MemberID")
                                          .arg(keyColumn, participation)),
             QStringList({"1|Pat's walk 4/2/2020", "2|Pat's walk 4/2/2020", "3|Other 4/1/2020"}));
}

// edit records the current row's key in state.KeyBeforeEdit, and append clears it.
void TestRulesActivities::keyBeforeEdit() {
    Chapter c;
    fixture(c);
    auto& state = c.dm->state;
    Table& courses = c.dm->TableCourses;
    QVERIFY(courses.open());
    QVERIFY(courses.edit());
    // For courses the recorded key is the Course name.
    QCOMPARE(state.KeyBeforeEdit, QString("Spring"));
    courses.cancel();
    QVERIFY(courses.append());
    QCOMPARE(state.KeyBeforeEdit, QString());
    courses.cancel();

    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) VALUES "
                   "('Walk 1/1/2020', 'Walk', '2020-01-01'), ('', '', '2020-01-02')"));
    Table& events = c.dm->TableVolunteerEvents;
    QVERIFY(events.open());
    QVERIFY(events.locate("Event", "Walk 1/1/2020"));
    QVERIFY(events.edit());
    QCOMPARE(state.KeyBeforeEdit, QString("Walk 1/1/2020"));
    events.cancel();
    QVERIFY(events.locate("Event", ""));
    QVERIFY(events.edit());
    // An edit that starts from an empty key records nothing, so there is no former key to carry.
    QCOMPARE(state.KeyBeforeEdit, QString());
    events.cancel();
}

// Officer and committee rows take the year shown on the officers screen;
// before that screen has shown a year they keep their own.
void TestRulesActivities::officerYear_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<int>("expected");
    // Three rows per table: a shown year overrides the given one, with no year shown (0) the given
    // year stays, and with neither one the current year, 2026, is used.
    for (const QString t : {"Officers", "Committees"}) {
        QTest::addRow("%s shown year", qPrintable(t)) << t << 2008 << QVariant(2010) << 2008;
        QTest::addRow("%s no year shown", qPrintable(t)) << t << 0 << QVariant(2010) << 2010;
        QTest::addRow("%s no year at all", qPrintable(t)) << t << 0 << QVariant() << 2026;
    }
}

void TestRulesActivities::officerYear() {
    QFETCH(QString, table);
    QFETCH(int, selected);
    QFETCH(QVariant, given);
    QFETCH(int, expected);
    Chapter c;
    fixture(c);
    c.dm->state.SelectedOfficerYear = selected;
    const QString name = table == "Officers" ? "Office" : "Committee";
    QVERIFY(
        addRow(*c.dm->tableFor(table), {{name, "Chair"}, {"Member", "Ann Lee"}, {"Year", given}}));
    // The stored Year is read straight from the database, not from the table object.
    QCOMPARE(stored(c, QString("SELECT Year FROM %1").arg(table)).toInt(), expected);
}

// The officer and committee table objects read their rows again after each write.
void TestRulesActivities::officersReadAgainAfterWrite() {
    Chapter c;
    fixture(c);
    c.dm->state.SelectedOfficerYear = 2008;
    // The same steps run for officers and committees, both with the year 2008 shown.
    for (Table* t : {&c.dm->TableOfficers, &c.dm->TableCommittee}) {
        QVERIFY(t->open());
        const QString name = t == &c.dm->TableOfficers ? "Office" : "Committee";
        // A row written behind the table object's back shows after the next write.
        QVERIFY(sql(c, QString("INSERT INTO %1 (Year, %2, Member) VALUES (2008, 'Aide', 'Ann Lee')")
                           .arg(t->tableName(), name)));
        // The raw insert is not seen until the table reads again.
        QCOMPARE(t->recordCount(), 0);
        QVERIFY(addRow(*t, {{name, "Chair"}, {"Member", "Pat O'Neil"}}));
        // After addRow the table holds both rows and stays on the one just added.
        QCOMPARE(t->recordCount(), 2);
        QCOMPARE(t->value(name).toString(), QString("Chair"));
    }
}

void TestRulesActivities::numbering_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idColumn");
    QTest::addColumn<QString>("nameColumn");
    QTest::newRow("expertise") << "ContactExpertise"
                               << "ExpertiseID"
                               << "Expertise";
    QTest::newRow("interests") << "Interests"
                               << "InterestID"
                               << "Interest";
}

// New rows are numbered one above the highest number stored, and a number given by the caller is
// kept.
void TestRulesActivities::numbering() {
    QFETCH(QString, table);
    QFETCH(QString, idColumn);
    QFETCH(QString, nameColumn);
    Chapter c;
    Table* t = c.dm->tableFor(table);
    // On an empty table the first number is 1.
    QVERIFY(addRow(*t, {{nameColumn, "Birds"}}));
    QCOMPARE(t->value(idColumn).toInt(), 1);
    // A raw row numbered 41 pushes the next number to 42, one above the highest, not one above the
    // count.
    QVERIFY(sql(
        c,
        QString("INSERT INTO %1 (%2, %3) VALUES (41, 'Owls')").arg(table, idColumn, nameColumn)));
    QVERIFY(addRow(*t, {{nameColumn, "Plants"}}));
    QCOMPARE(t->value(idColumn).toInt(), 42);
    // A number given by the caller is kept.
    QVERIFY(t->append());
    t->setValue(idColumn, 7);
    QVERIFY(t->post());
    QCOMPARE(
        stored(c, QString("SELECT count(*) FROM %1 WHERE %2 = 7").arg(table, idColumn)).toInt(), 1);
}

// Level rows come and go in bulk with their member, contact, interest or
// expertise; one by one only while a screen raises the switch.
void TestRulesActivities::levelRowGuards_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("deleteMessage");
    QTest::newRow("interests") << "InterestLevels"
                               << "Individual member interests levels cannot be deleted!";
    QTest::newRow("expertise") << "ContactExpertiseLevels"
                               << "Individual contact expertise levels cannot be deleted!";
}

// The same guards are run on member interest levels and contact expertise levels, chosen by the
// table name.
void TestRulesActivities::levelRowGuards() {
    QFETCH(QString, table);
    QFETCH(QString, deleteMessage);
    Chapter c;
    fixture(c);
    const bool interests = table == "InterestLevels";
    auto& state = c.dm->state;
    // References to this table's switches, so setting them below changes the shared state
    // directly.
    bool& allowInsert =
        interests ? state.AllowInterestLevelInsert : state.AllowExpertiseLevelInsert;
    bool& allowDelete =
        interests ? state.AllowInterestLevelDelete : state.AllowExpertiseLevelDelete;
    Table& master = interests ? c.dm->TableMembers : c.dm->TableContacts;
    Table* t = c.dm->tableFor(table);
    const QString name = interests ? "Interest" : "Expertise";
    // Two interests or expertises, so the chosen master row can take a level row for each.
    QVERIFY(sql(c, interests ? "INSERT INTO Interests VALUES (1, 'Birds'), (2, 'Owls')"
                             : "INSERT INTO ContactExpertise VALUES (1, 'Birds'), (2, 'Owls')"));
    QVERIFY(master.open());
    // Level rows are added while member or contact 1 is the master's current row.
    QVERIFY(master.locate(interests ? "MemberID" : "ContactID", 1));
    QVERIFY(t->open());

    // Inserting one row is abandoned without a word.
    QVERIFY(!t->append());
    // The refused append leaves the table in browse with no message and nothing added.
    QCOMPARE(t->state(), DataSetState::Browse);
    QVERIFY(c.messages.errors.isEmpty());
    // With the insert switch raised, rows can be added; the second one also sets its level.
    allowInsert = true;
    QVERIFY(addRow(*t, {{name, "Birds"}}));
    QVERIFY(addRow(*t, {{name, "Owls"}, {interests ? "InterestLevel" : "ExpertiseLevel", 3}}));
    allowInsert = false;
    QCOMPARE(t->recordCount(), 2);

    // Deleting one is refused with a message and the row stays.
    QVERIFY(t->locate(name, "Birds"));
    QVERIFY(!t->remove());
    // The refusal message is the only one shown, and the count, in the table object and in the
    // database, is still 2.
    QCOMPARE(c.messages.errors, QStringList{deleteMessage});
    QCOMPARE(t->recordCount(), 2);
    QCOMPARE(stored(c, QString("SELECT count(*) FROM %1").arg(table)).toInt(), 2);
    // With the delete switch raised, the same row can be removed.
    allowDelete = true;
    QVERIFY(t->locate(name, "Birds"));
    QVERIFY(t->remove());
    QCOMPARE(rowsOf(c.dm->database(), QString("SELECT %1 FROM %2").arg(name, table)),
             QStringList{"Owls"});
    // Changing a level is always allowed.
    allowDelete = false;
    // The level of the remaining row changes with both switches down.
    QVERIFY(editRow(*t, {{interests ? "InterestLevel" : "ExpertiseLevel", 5}}));
}

// Runs without a GUI application object, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestRulesActivities)
#include "tst_rules_activities.moc"
