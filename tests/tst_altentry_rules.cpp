// The alternate entry rules through the staging table objects: a new row
// creating its activity and the member's participation, the checks and
// their messages, edits that update the activity and the member's row,
// refusals anywhere in the unit keeping nothing, deletes that take every
// member's rows, and loading that creates nothing. Every case ends with the
// database passing its integrity and foreign-key checks.

#include "rules/altentry.h"
#include "ruletests.h"

using namespace qf;
using namespace qf::test;

namespace {

using Values = QVariantMap;

// The duplicate-event message the rules are expected to report, word for word: refused cases
// compare the recorded errors against it exactly, so any change of wording in the rules must be
// made here too.
const QString EventDuplicate =
    "A volunteer event with this name and start date has already been created. To create a new "
    "record change the name and/or date. To add another participation record to the current "
    "class, use the member activity form.";
// The duplicate-training message, compared word for word in the same way as the event one.
const QString TrainingDuplicate =
    "An advanced training class with this name and date has already been created. To create a "
    "new record change the name and/or date. To add another participation record to the current "
    "class, use the member training form.";

// Three members (Bob joined in June 2026), a contact, two event types, an
// event that Ann and Cy worked at (Ann on two days) with non-member hours,
// and a training that Ann and Cy attended.
void fixture(Chapter& c) {
    // Bob joined on 2026-06-01, after every May activity, so rows for member 2 dated before June
    // are the refusal cases. Cy has no join date and is never refused.
    QVERIFY(sql(c, "INSERT INTO Members (MemberID, FirstName, LastName, ReverseName, WholeName, "
                   "DateJoined) VALUES (1, 'Ann', 'Lee', 'Lee, Ann', 'Ann Lee', '2020-03-05'), "
                   "(2, 'Bob', 'Ray', 'Ray, Bob', 'Bob Ray', '2026-06-01'), "
                   "(3, 'Cy', 'Fox', 'Fox, Cy', 'Cy Fox', NULL)"));
    QVERIFY(sql(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, ReverseName, "
                   "WholeName) VALUES (1, 'Carla', 'Diaz', 'Diaz, Carla', 'Carla Diaz')"));
    QVERIFY(sql(c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('Bird Count'), "
                   "('Trail Work')"));
    // The fixture's event, keyed as its name plus the start date written month/day/year. Its end,
    // type, comments and NumberReached of 10 are what loading is expected to copy into every
    // staging row of the event.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, "
                   "EventType, EventCompleted, NumberReached, Comments) VALUES "
                   "('Bird Walk 5/1/2026', 'Bird Walk', '2026-05-01', '2026-05-03', "
                   "'Bird Count', 'Y', 10, 'cold')"));
    // Ann worked two days and Cy one, so loading Ann gives two staging rows for one event and
    // loading Cy gives one. Cy's row is the "other member" whose rows must follow key changes and
    // deletes.
    QVERIFY(sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                   "EventHours, TravelHours) VALUES "
                   "(1, 'Bird Walk 5/1/2026', '2026-05-01', 3, 1), "
                   "(1, 'Bird Walk 5/1/2026', '2026-05-02', 2, 0), "
                   "(3, 'Bird Walk 5/1/2026', '2026-05-02', 4, 1)"));
    // The only non-member row, tied to the event's key: edits that move the key must carry it
    // along, and deleting the event must take it.
    QVERIFY(sql(c, "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers, "
                   "NumberVolunteers) VALUES (3, 'Bird Walk 5/1/2026', '2026-05-02', 10, 4)"));
    QVERIFY(sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, "
                   "TrainingHours, Comments) VALUES ('Owls 2/2/2026', 'Owls', '2026-02-02', 3, "
                   "'dusk')"));
    // Ann's recommendation is 'N' and Cy's is null, so the cases can tell an update of Ann's row
    // from a change that reached Cy's.
    QVERIFY(sql(c, "INSERT INTO AdvancedTrainingParticipation (MemberID, Training, Recommend) "
                   "VALUES (1, 'Owls 2/2/2026', 'N'), (3, 'Owls 2/2/2026', NULL)"));
}

// Only "events" selects the volunteer-event side; every other kind string, in practice
// "trainings", selects advanced training.
bool isEvents(const QString& kind) {
    return kind == "events";
}

// The staging table object the data module owns for the kind. Tests post, edit and delete through
// it, and the rules reach the real tables from there.
Table& staging(Chapter& c, const QString& kind) {
    return isEvents(kind) ? c.dm->TableVolunteerEventsAlt : c.dm->TableAdvancedTrainingAlt;
}

// Maps the test's kind string to the AltEntry value that loadAltEntry, emptyAltEntry and
// altEntryParticipants take.
AltEntry altKind(const QString& kind) {
    return isEvents(kind) ? AltEntry::VolunteerEvents : AltEntry::AdvancedTraining;
}

// The member's screen as the alternate entry screen opens it: the member
// current, the real tables open, the staging table loaded.
bool openFor(Chapter& c, const QString& kind, int memberId) {
    // The order matters: the member is made current first, then the activity and participation
    // tables are opened (only those not already open), and only then is the staging table loaded
    // for that member. Any failing step returns false at once. It may be called again for another
    // member; the new load replaces the staging rows.
    TDataModuleQF& dm = *c.dm;
    if (!selectMember(c, memberId))
        return false;
    // Each kind opens its activity table and its participation table, the two tables the staging
    // rules write through.
    const QList<Table*> tables =
        isEvents(kind)
            ? QList<Table*>{&dm.TableVolunteerEvents, &dm.TableVolunteerEventsParticipation}
            : QList<Table*>{&dm.TableAdvancedTraining, &dm.TableAdvancedTrainingParticipation};
    for (Table* t : tables)
        if (!t->isOpen() && !t->open())
            return false;
    // Loading is the last step and its result is the function's result, so a true return means the
    // staging table holds this member's rows.
    return loadAltEntry(dm, altKind(kind), memberId);
}

// The activity and participation rows of a kind, as text.
QStringList activities(Chapter& c, const QString& kind) {
    // Rows come back as "a|b|c" text with nulls shown as "<null>", which is the form the data
    // rows' expected strings use. ORDER BY keeps the result the same from one run to the next.
    return isEvents(kind)
               ? rowsOf(c.dm->database(),
                        "SELECT Event, EventName, EventStart, EventEnd, EventType, EventCompleted, "
                        "NumberReached, Comments FROM VolunteerEvents ORDER BY Event")
               : rowsOf(c.dm->database(),
                        "SELECT Training, TrainingName, TrainingDate, TrainingHours, Location, "
                        "Comments FROM AdvancedTraining ORDER BY Training");
}

// The event side also lists Recommend, so a change of recommendation on an event row shows up in
// the comparison.
QStringList participation(Chapter& c, const QString& kind) {
    return isEvents(kind)
               ? rowsOf(c.dm->database(),
                        "SELECT MemberID, Event, EventDate, EventHours, TravelHours, Recommend "
                        "FROM VolunteerEventsParticipation ORDER BY MemberID, Event, EventDate")
               : rowsOf(c.dm->database(),
                        "SELECT MemberID, Training, Recommend FROM AdvancedTrainingParticipation "
                        "ORDER BY MemberID, Training");
}

// The stored staging rows, as text (key and the member's own columns).
QStringList stagingRows(Chapter& c, const QString& kind) {
    // Only the key and the member's own columns are listed. The copies of the activity's columns
    // are checked separately in loadingCreatesNothing.
    return isEvents(kind)
               ? rowsOf(c.dm->database(), "SELECT MemberID, Event, EventDate, EventHours FROM "
                                          "VolunteerEventsAlt ORDER BY MemberID, Event, EventDate")
               : rowsOf(c.dm->database(), "SELECT MemberID, Training, Recommend FROM "
                                          "AdvancedTrainingAlt ORDER BY MemberID, Training");
}

void checkIntegrity(Chapter& c) {
    QCOMPARE(rowsOf(c.dm->database(), "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(rowsOf(c.dm->database(), "PRAGMA foreign_key_check"), QStringList{});
}

// The rows an open table object holds match what is stored.
void checkTableShows(Table& t, const QString& column, const QStringList& storedKeys) {
    // The check compares sets of distinct keys, not counts or order. For example, Ann's two Bird
    // Walk days in the participation table count as the one key "Bird Walk 5/1/2026".
    QStringList shown;
    const int i = t.fieldIndex(column);
    for (const Row& r : t.rows())
        shown << r.values.value(i).toString();
    shown.removeDuplicates();
    shown.sort();
    QStringList expected = storedKeys;
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(shown, expected);
}

// Keys in extra overwrite those in base, and a null QVariant is stored as a value. A case can
// therefore clear a column, as "event without end" does with EventEnd.
Values merged(Values base, const Values& extra) {
    for (auto it = extra.begin(); it != extra.end(); ++it)
        base[it.key()] = it.value();
    return base;
}

// A valid new event: the member's date of 7/5 lies between the start of 7/4 and the end of 7/5.
// The lower-case name is expected back as "Night hike", with the key "Night hike 7/4/2026".
const Values NewEvent{{"EventName", "night hike"},   {"EventStart", d("2026-07-04")},
                      {"EventEnd", d("2026-07-05")}, {"EventDate", d("2026-07-05")},
                      {"EventHours", 4.5},           {"TravelHours", 1}};
// A valid new training on 8/8/2026 whose expected key is "Moths 8/8/2026". Bob cannot take it,
// since he joined in June.
const Values NewTraining{
    {"TrainingName", "moths"}, {"TrainingDate", d("2026-08-08")}, {"TrainingHours", 2}};

} // namespace

// Every test builds its own Chapter and fixture, so no rows or data-module state pass from one
// test to the next.
class TestAltEntryRules : public QObject {
    Q_OBJECT

private slots:
    void newRow_data();
    void newRow();
    void editRow_data();
    void editRow();
    void refusedEditStandsForItsActivity_data();
    void refusedEditStandsForItsActivity();
    void deleteRow_data();
    void deleteRow();
    void loadingCreatesNothing_data();
    void loadingCreatesNothing();
    void staleDayKeepsTheEventsChanges();
    void keyBeforeEdit();
};

// A new staging row for the member (Ann unless said), posted: whether it was
// written, the messages, the column the rule emptied, and the activity and
// participation rows afterwards. A refused row keeps nothing: no activity,
// no participation, no staging row, and the open table objects show what
// is stored.
void TestAltEntryRules::newRow_data() {
    // Which side is exercised, "events" or "trainings"; it chooses the staging table, the real
    // tables and the queries.
    QTest::addColumn<QString>("kind");
    // The member made current before posting; 1 is Ann and 2 is Bob, who joined late.
    QTest::addColumn<int>("member");
    // The typed values of the new staging row, usually NewEvent or NewTraining with some columns
    // overridden.
    QTest::addColumn<Values>("values");
    // The messages expected in order. An empty list means the row must post.
    QTest::addColumn<QStringList>("errors");
    // A column the rule is expected to empty after a refusal; an empty string means no column is
    // checked.
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QStringList>("newActivities");    // rows added to the activities
    QTest::addColumn<QStringList>("newParticipation"); // rows added to participation

    // NumberReached is expected as 27, which is Males 12 plus Females 15, and not the typed 20.
    // The missing type is stored as Miscellaneous and "y" becomes "Y". The committee name "cy fox"
    // is accepted although the member is stored as "Cy Fox".
    QTest::newRow("event and one participation row")
        << "events" << 1
        << merged(NewEvent, {{"Males", 12},
                             {"Females", 15},
                             {"NumberReached", 20},
                             {"Recommend", "y"},
                             {"Comments", "owls heard"},
                             {"Committee1", "cy fox"}})
        << QStringList{} << QString()
        << QStringList{"Night hike 7/4/2026|Night hike|2026-07-04|2026-07-05|Miscellaneous|Y|27|"
                       "owls heard"}
        << QStringList{"1|Night hike 7/4/2026|2026-07-05|4.5|1|Y"};
    // With no end the event is expected with 'N' where the previous case has 'Y'. Null hours are
    // stored as 0 on the participation row, NumberReached as 0, and the type typed as "trail work"
    // as the stored "Trail Work".
    QTest::newRow("event without end, type as stored")
        << "events" << 1
        << merged(NewEvent, {{"EventEnd", QVariant()},
                             {"EventType", "trail work"},
                             {"EventHours", QVariant()},
                             {"TravelHours", QVariant()}})
        << QStringList{} << QString()
        << QStringList{"Night hike 7/4/2026|Night hike|2026-07-04|<null>|Trail Work|N|0|<null>"}
        << QStringList{"1|Night hike 7/4/2026|2026-07-05|0|0|<null>"};
    // "bird Walk" is stored capitalised as "Bird Walk" and, with the fixture's start of 5/1, gives
    // exactly the existing key.
    QTest::newRow("event of an existing name and start")
        << "events" << 1
        << merged(NewEvent, {{"EventName", "bird Walk"},
                             {"EventStart", d("2026-05-01")},
                             {"EventEnd", d("2026-05-03")},
                             {"EventDate", d("2026-05-03")}})
        << QStringList{EventDuplicate} << QString() << QStringList{} << QStringList{};
    // The participation rules find an event by its key ignoring letter
    // case: a key that differs only in case is taken.
    QTest::newRow("event of an existing name in other letter case")
        << "events" << 1
        << merged(NewEvent, {{"EventName", "bird walk"},
                             {"EventStart", d("2026-05-01")},
                             {"EventEnd", d("2026-05-03")},
                             {"EventDate", d("2026-05-03")}})
        << QStringList{EventDuplicate} << QString() << QStringList{} << QStringList{};
    // A missing member's date is reported with the same message as a missing name, start or end.
    QTest::newRow("event without the member's date")
        << "events" << 1 << merged(NewEvent, {{"EventDate", QVariant()}})
        << QStringList{"Name, Start, and End must be filled in."} << QString() << QStringList{}
        << QStringList{};
    // An empty name is refused like a null one. newRow skips its name comparison in this case,
    // because nothing was typed.
    QTest::newRow("event without name") << "events" << 1 << merged(NewEvent, {{"EventName", ""}})
                                        << QStringList{"Name, Start, and End must be filled in."}
                                        << QString() << QStringList{} << QStringList{};
    // The end is the column emptied, so the user retypes the end and keeps the start.
    QTest::newRow("event starting after its end")
        << "events" << 1 << merged(NewEvent, {{"EventEnd", d("2026-07-03")}})
        << QStringList{"Start date cannot be after end date!"} << "EventEnd" << QStringList{}
        << QStringList{};
    // The member's date is checked against the event's span and is the column emptied. Here 7/6 is
    // a day after the 7/5 end.
    QTest::newRow("member's date after the end")
        << "events" << 1 << merged(NewEvent, {{"EventDate", d("2026-07-06")}})
        << QStringList{"Event date must be between start and end dates!"} << "EventDate"
        << QStringList{} << QStringList{};
    // The same check on the other side: 7/3 is a day before the 7/4 start.
    QTest::newRow("member's date before the start")
        << "events" << 1 << merged(NewEvent, {{"EventDate", d("2026-07-03")}})
        << QStringList{"Event date must be between start and end dates!"} << "EventDate"
        << QStringList{} << QStringList{};
    // The type must match a stored VolunteerEventsType row regardless of letter case. "Parade"
    // matches none, so EventType is emptied.
    QTest::newRow("unknown event type")
        << "events" << 1 << merged(NewEvent, {{"EventType", "Parade"}})
        << QStringList{"Event type does not match a known type!"} << "EventType" << QStringList{}
        << QStringList{};
    // Committee names are looked up in Members; "Al Nobody" is not there.
    QTest::newRow("unknown committee member")
        << "events" << 1 << merged(NewEvent, {{"Committee2", "Al Nobody"}})
        << QStringList{"Committee 2 name does not exist in Members!"} << "Committee2"
        << QStringList{} << QStringList{};
    // "Ann Lee" is a member but not a contact. Contact columns are checked against Contacts only.
    QTest::newRow("unknown contact") << "events" << 1 << merged(NewEvent, {{"Contact", "Ann Lee"}})
                                     << QStringList{"Contact name does not exist in Contacts"}
                                     << "Contact" << QStringList{} << QStringList{};
    // The event row is written, then the member's row is refused: the
    // event goes too.
    QTest::newRow("participation refused: no event left")
        << "events" << 2
        << merged(NewEvent, {{"EventStart", d("2026-05-04")},
                             {"EventEnd", d("2026-05-05")},
                             {"EventDate", d("2026-05-05")}})
        << QStringList{"Cannot attend event that ended before they became a member. Please "
                       "reselect class."}
        << QString() << QStringList{} << QStringList{};
    // With no end, Bob's date of 5/1 falls before the 5/4 start. The start check reports first,
    // and the event row already written is removed again.
    QTest::newRow("participation refused without an end: no event left")
        << "events" << 2
        << merged(NewEvent, {{"EventStart", d("2026-05-04")},
                             {"EventEnd", QVariant()},
                             {"EventDate", d("2026-05-01")}})
        << QStringList{"Event date cannot be before event start!"} << QString() << QStringList{}
        << QStringList{};

    // "barn" is stored as "Barn". Instructor 3 "carla diaz" is matched to the stored contact Carla
    // Diaz regardless of letter case.
    QTest::newRow("training and one participation row")
        << "trainings" << 1
        << merged(NewTraining, {{"Location", "barn"},
                                {"Recommend", "Y"},
                                {"Contact3", "carla diaz"},
                                {"Comments", "bring a lamp"}})
        << QStringList{} << QString()
        << QStringList{"Moths 8/8/2026|Moths|2026-08-08|2|Barn|bring a lamp"}
        << QStringList{"1|Moths 8/8/2026|Y"};
    // A recommendation of "x" leaves Recommend null on the participation row. No location or
    // comments were typed, so both stay null on the training.
    QTest::newRow("training recommendation tidied")
        << "trainings" << 1 << merged(NewTraining, {{"Recommend", "x"}}) << QStringList{}
        << QString() << QStringList{"Moths 8/8/2026|Moths|2026-08-08|2|<null>|<null>"}
        << QStringList{"1|Moths 8/8/2026|<null>"};
    // "owls" becomes "Owls" and, with 2/2/2026, gives the fixture training's key.
    QTest::newRow("training of an existing name and date")
        << "trainings" << 1
        << merged(NewTraining, {{"TrainingName", "owls"}, {"TrainingDate", d("2026-02-02")}})
        << QStringList{TrainingDuplicate} << QString() << QStringList{} << QStringList{};
    // A training without a date is refused outright, and nothing is emptied.
    QTest::newRow("training without date")
        << "trainings" << 1 << merged(NewTraining, {{"TrainingDate", QVariant()}})
        << QStringList{"Event Name and Event Date must be filled out before posting the record!"}
        << QString() << QStringList{} << QStringList{};
    // "Bob Ray" is a member and not a contact, so instructor 4 is refused and its column emptied.
    QTest::newRow("unknown instructor")
        << "trainings" << 1 << merged(NewTraining, {{"Contact4", "Bob Ray"}})
        << QStringList{"Instructor 4 name does not exist in Contacts"} << "Contact4"
        << QStringList{} << QStringList{};
    // Bob joined in June, so a 5/5 class is refused. The training row already written is removed
    // with it.
    QTest::newRow("training participation refused: no training left")
        << "trainings" << 2 << merged(NewTraining, {{"TrainingDate", d("2026-05-05")}})
        << QStringList{"Cannot attend a class that occurred before they became a member. Please "
                       "reselect class."}
        << QString() << QStringList{} << QStringList{};
}

void TestAltEntryRules::newRow() {
    QFETCH(QString, kind);
    QFETCH(int, member);
    QFETCH(Values, values);
    QFETCH(QStringList, errors);
    QFETCH(QString, emptied);
    QFETCH(QStringList, newActivities);
    QFETCH(QStringList, newParticipation);
    // A default Chapter runs on a file, because this class has no engine rows; the chapter's today
    // is 2026-12-12.
    Chapter c;
    fixture(c);
    QVERIFY(openFor(c, kind, member));
    // The snapshots are taken after loading, so the expected rows are "before plus the data row's
    // additions".
    const QStringList activitiesBefore = activities(c, kind);
    const QStringList participationBefore = participation(c, kind);
    const QStringList stagingBefore = stagingRows(c, kind);
    Table& t = staging(c, kind);

    // Posts a new staging row with the values. The result is expected to say whether the post was
    // written.
    const bool ok = addRow(t, values);
    // The recording message sink collects every error the rules raise, in order.
    QCOMPARE(c.messages.errors, errors);
    QCOMPARE(ok, errors.isEmpty());
    // before plus new is not in key order, so both sides are sorted before they are compared.
    QStringList expectedActivities = activitiesBefore + newActivities;
    expectedActivities.sort();
    QStringList expectedParticipation = participationBefore + newParticipation;
    expectedParticipation.sort();
    QStringList gotActivities = activities(c, kind), gotParticipation = participation(c, kind);
    gotActivities.sort();
    gotParticipation.sort();
    QCOMPARE(gotActivities, expectedActivities);
    QCOMPARE(gotParticipation, expectedParticipation);
    // After a successful post the staging table is back in Browse, exactly one staging row was
    // stored, and KeyBeforeEdit was cleared.
    if (ok) {
        QCOMPARE(t.state(), DataSetState::Browse);
        QCOMPARE(stagingRows(c, kind).size(), stagingBefore.size() + 1);
        QVERIFY(c.dm->state.KeyBeforeEdit.isEmpty());
    } else {
        // The row stays in editing with what was typed; nothing is stored.
        QCOMPARE(t.state(), DataSetState::Insert);
        // The name is compared ignoring case because the rules capitalise it. A typed "bird Walk"
        // may show as "Bird Walk".
        const QString name = isEvents(kind) ? "EventName" : "TrainingName";
        if (!values.value(name).toString().isEmpty())
            QCOMPARE(t.text(name).toLower(), values.value(name).toString().toLower());
        // The column named by the data row must be null so that the user types it again.
        if (!emptied.isEmpty())
            QVERIFY(t.isNull(emptied));
        // A refused post must store no staging row at all.
        QCOMPARE(stagingRows(c, kind), stagingBefore);
    }
    // The open table objects show what is stored, also after a refusal
    // that undid rows written through them.
    Table& activity = isEvents(kind) ? c.dm->TableVolunteerEvents : c.dm->TableAdvancedTraining;
    // The participation table object is checked only against the member's stored rows, so it is
    // expected to hold just the current member's rows.
    Table& part = isEvents(kind) ? c.dm->TableVolunteerEventsParticipation
                                 : c.dm->TableAdvancedTrainingParticipation;
    // Events and trainings name their key column the same way in both the activity table and the
    // participation table.
    const QString key = isEvents(kind) ? "Event" : "Training";
    // Neither real table object may be left in an insert or edit, even after a refusal that undid
    // rows written through it.
    QCOMPARE(activity.state(), DataSetState::Browse);
    QCOMPARE(part.state(), DataSetState::Browse);
    checkTableShows(
        activity, key,
        rowsOf(c.dm->database(), QString("SELECT %1 FROM %2").arg(key, activity.tableName())));
    checkTableShows(
        part, key,
        rowsOf(c.dm->database(),
               QString("SELECT %1 FROM %2 WHERE MemberID = ?").arg(key, part.tableName()),
               {member}));
    // Ends with the file's integrity and foreign-key checks, so that an undo leaving orphan
    // participation rows would fail.
    checkIntegrity(c);
}

// A loaded staging row of Ann's, edited and posted: the activity and Ann's
// participation row afterwards, and Cy's rows (which follow a new key).
void TestAltEntryRules::editRow_data() {
    QTest::addColumn<QString>("kind");
    // Events are located by key and member's date, because a member has one staging row per day. A
    // training is located by its key alone.
    QTest::addColumn<QVariantList>("find"); // key (and the member's date)
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("expectedActivities");
    QTest::addColumn<QStringList>("expectedParticipation");

    // The fixture's event, unchanged, as most event edits expect it afterwards.
    const QStringList walk{
        "Bird Walk 5/1/2026|Bird Walk|2026-05-01|2026-05-03|Bird Count|Y|10|cold"};
    // Only the located 5/2 row changes, and its "y" is stored as "Y". Ann's 5/1 row and Cy's row
    // keep their values.
    QTest::newRow("hours only: the participation row updated")
        << "events" << QVariantList{"Bird Walk 5/1/2026", d("2026-05-02")}
        << Values{{"EventHours", 5}, {"TravelHours", 2}, {"Recommend", "y"}} << QStringList{}
        << walk
        << QStringList{"1|Bird Walk 5/1/2026|2026-05-01|3|1|<null>",
                       "1|Bird Walk 5/1/2026|2026-05-02|5|2|Y",
                       "3|Bird Walk 5/1/2026|2026-05-02|4|1|<null>"};
    // The participation row moves to 5/3 and keeps its hours of 2 and travel of 0.
    QTest::newRow("the member's day moved")
        << "events" << QVariantList{"Bird Walk 5/1/2026", d("2026-05-02")}
        << Values{{"EventDate", d("2026-05-03")}} << QStringList{} << walk
        << QStringList{"1|Bird Walk 5/1/2026|2026-05-01|3|1|<null>",
                       "1|Bird Walk 5/1/2026|2026-05-03|2|0|<null>",
                       "3|Bird Walk 5/1/2026|2026-05-02|4|1|<null>"};
    // Adults of 30 is expected as NumberReached 30, replacing the stored 10. The edit is made
    // through the 5/1 row but changes the one event row.
    QTest::newRow("event's columns and comments updated")
        << "events" << QVariantList{"Bird Walk 5/1/2026", d("2026-05-01")}
        << Values{{"EventEnd", d("2026-05-04")}, {"Comments", "windy"}, {"Adults", 30}}
        << QStringList{}
        << QStringList{"Bird Walk 5/1/2026|Bird Walk|2026-05-01|2026-05-04|Bird Count|Y|30|windy"}
        << QStringList{"1|Bird Walk 5/1/2026|2026-05-01|3|1|<null>",
                       "1|Bird Walk 5/1/2026|2026-05-02|2|0|<null>",
                       "3|Bird Walk 5/1/2026|2026-05-02|4|1|<null>"};
    // A new start date changes the key to "Bird Walk 4/30/2026". Every participation row follows
    // it, Cy's too, while the hours of 6 go only to the located 5/2 row.
    QTest::newRow("new start date moves the event and its key")
        << "events" << QVariantList{"Bird Walk 5/1/2026", d("2026-05-02")}
        << Values{{"EventStart", d("2026-04-30")}, {"EventHours", 6}} << QStringList{}
        << QStringList{"Bird Walk 4/30/2026|Bird Walk|2026-04-30|2026-05-03|Bird Count|Y|10|cold"}
        << QStringList{"1|Bird Walk 4/30/2026|2026-05-01|3|1|<null>",
                       "1|Bird Walk 4/30/2026|2026-05-02|6|0|<null>",
                       "3|Bird Walk 4/30/2026|2026-05-02|4|1|<null>"};
    // Changing only the case of the name rewrites the key in the new case and is not refused as a
    // duplicate of itself, although duplicates are found ignoring case.
    QTest::newRow("name's letter case changed: the same event")
        << "events" << QVariantList{"Bird Walk 5/1/2026", d("2026-05-02")}
        << Values{{"EventName", "Bird walk"}} << QStringList{}
        << QStringList{"Bird walk 5/1/2026|Bird walk|2026-05-01|2026-05-03|Bird Count|Y|10|cold"}
        << QStringList{"1|Bird walk 5/1/2026|2026-05-01|3|1|<null>",
                       "1|Bird walk 5/1/2026|2026-05-02|2|0|<null>",
                       "3|Bird walk 5/1/2026|2026-05-02|4|1|<null>"};
    // "Beach Day 5/2/2026" is inserted by editRow itself. The expected lists are empty because a
    // refused case compares against the snapshots instead.
    QTest::newRow("renamed onto another event's key")
        << "events" << QVariantList{"Bird Walk 5/1/2026", d("2026-05-02")}
        << Values{{"EventName", "Beach Day"}, {"EventStart", d("2026-05-02")}}
        << QStringList{EventDuplicate} << QStringList{} << QStringList{};

    // The fixture's training, with a null location, as the training edits expect it.
    const QStringList owls{"Owls 2/2/2026|Owls|2026-02-02|3|<null>|dusk"};
    // Only Ann's row takes the recommendation; Cy's stays null.
    QTest::newRow("recommendation only")
        << "trainings" << QVariantList{"Owls 2/2/2026"} << Values{{"Recommend", "Y"}}
        << QStringList{} << owls << QStringList{"1|Owls 2/2/2026|Y", "3|Owls 2/2/2026|<null>"};
    // "woods" is stored as "Woods"; the participation rows are untouched.
    QTest::newRow("training hours and comments")
        << "trainings" << QVariantList{"Owls 2/2/2026"}
        << Values{{"TrainingHours", 4}, {"Comments", "late"}, {"Location", "woods"}}
        << QStringList{} << QStringList{"Owls 2/2/2026|Owls|2026-02-02|4|Woods|late"}
        << QStringList{"1|Owls 2/2/2026|N", "3|Owls 2/2/2026|<null>"};
    // A new date moves the key to "Owls 2/3/2026" for both members, and Ann's "y" becomes "Y".
    QTest::newRow("new training date moves its key")
        << "trainings" << QVariantList{"Owls 2/2/2026"}
        << Values{{"TrainingDate", d("2026-02-03")}, {"Recommend", "y"}} << QStringList{}
        << QStringList{"Owls 2/3/2026|Owls|2026-02-03|3|<null>|dusk"}
        << QStringList{"1|Owls 2/3/2026|Y", "3|Owls 2/3/2026|<null>"};
    // "Bats 3/3/2026" is inserted by editRow, so this rename onto it is refused.
    QTest::newRow("training renamed onto another's key")
        << "trainings" << QVariantList{"Owls 2/2/2026"}
        << Values{{"TrainingName", "Bats"}, {"TrainingDate", d("2026-03-03")}}
        << QStringList{TrainingDuplicate} << QStringList{} << QStringList{};
}

void TestAltEntryRules::editRow() {
    QFETCH(QString, kind);
    QFETCH(QVariantList, find);
    QFETCH(Values, values);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, expectedActivities);
    QFETCH(QStringList, expectedParticipation);
    Chapter c;
    fixture(c);
    // Another activity, whose key the refused cases take.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) VALUES "
                   "('Beach Day 5/2/2026', 'Beach Day', '2026-05-02')"));
    QVERIFY(sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate) VALUES "
                   "('Bats 3/3/2026', 'Bats', '2026-03-03')"));
    // Every edit case is made as Ann, member 1.
    QVERIFY(openFor(c, kind, 1));
    const QStringList activitiesBefore = activities(c, kind);
    const QStringList participationBefore = participation(c, kind);
    // Kept so that a refused edit can be shown to leave the non-member hours alone.
    const QStringList nonMembersBefore = rowsOf(c.dm->database(), "SELECT Event FROM NonMembers");
    Table& t = staging(c, kind);
    const QString key = isEvents(kind) ? "Event" : "Training";
    const QStringList by =
        isEvents(kind) ? QStringList{"Event", "EventDate"} : QStringList{"Training"};
    // The staging row must be found before editing, or the case is meaningless.
    QVERIFY(t.locate(by, find));

    // The name is qualified because inside this class an unqualified editRow names the test slot
    // itself.
    const bool ok = qf::test::editRow(t, values);
    QCOMPARE(c.messages.errors, errors);
    QCOMPARE(ok, errors.isEmpty());
    QStringList got = activities(c, kind);
    if (ok) {
        // Only the fixture's activity is compared, since the extra Beach Day or Bats row stays as
        // it was. Case is ignored so that the "Bird walk" rename still matches.
        QCOMPARE(got.filter(isEvents(kind) ? "Bird Walk" : "Owls", Qt::CaseInsensitive),
                 expectedActivities);
        QCOMPARE(participation(c, kind), expectedParticipation);
        QVERIFY(c.dm->state.KeyBeforeEdit.isEmpty());
        // Non-member hours follow the event's key.
        if (isEvents(kind))
            QCOMPARE(rowsOf(c.dm->database(), "SELECT Event FROM NonMembers"),
                     QStringList{expectedActivities.value(0).section('|', 0, 0)});
    } else {
        // A refused edit leaves the activity, the participation rows and the non-member rows as
        // they were.
        QCOMPARE(got, activitiesBefore);
        QCOMPARE(participation(c, kind), participationBefore);
        QCOMPARE(rowsOf(c.dm->database(), "SELECT Event FROM NonMembers"), nonMembersBefore);
        // The row stays in Edit with the original key still in KeyBeforeEdit, so that a corrected
        // post updates the same activity.
        QCOMPARE(t.state(), DataSetState::Edit);
        QCOMPARE(c.dm->state.KeyBeforeEdit, find.value(0).toString());
    }
    checkIntegrity(c);
}

// A refused edit stays in editing and still stands for its activity: once
// put right, the same activity is updated, and no second one is created.
void TestAltEntryRules::refusedEditStandsForItsActivity_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("clash");
    QTest::addColumn<QString>("renamedKey");
    // The clash uses the fixture's start or date, because editing only the name keeps them.
    // renamedKey is the corrected "bird hike" as the rules store it, with that same date.
    QTest::newRow("events") << "events"
                            << "EventName"
                            << "Beach Day"
                            << "Bird hike 5/1/2026";
    QTest::newRow("trainings") << "trainings"
                               << "TrainingName"
                               << "Bats"
                               << "Bird hike 2/2/2026";
}

void TestAltEntryRules::refusedEditStandsForItsActivity() {
    QFETCH(QString, kind);
    QFETCH(QString, nameColumn);
    QFETCH(QString, clash);
    QFETCH(QString, renamedKey);
    Chapter c;
    fixture(c);
    // Beach Day starts on 5/1, the Bird Walk's start, so renaming the Bird Walk to Beach Day
    // collides.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) VALUES "
                   "('Beach Day 5/1/2026', 'Beach Day', '2026-05-01')"));
    // Bats is dated 2/2, the Owls' date, for the same collision on the training side.
    QVERIFY(sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate) VALUES "
                   "('Bats 2/2/2026', 'Bats', '2026-02-02')"));
    QVERIFY(openFor(c, kind, 1));
    Table& t = staging(c, kind);
    // Only the count is kept: a corrected post that created a second activity instead of renaming
    // would raise it.
    const int activitiesBefore = activities(c, kind).size();
    // Ann's first staging row always belongs to the fixture's activity, because she has no other.
    QVERIFY(t.first());
    // The refused edit leaves the row in Edit, and the correction below is made on it without
    // calling edit again.
    QVERIFY(!qf::test::editRow(t, {{nameColumn, clash}}));
    QCOMPARE(c.messages.errors, QStringList{isEvents(kind) ? EventDuplicate : TrainingDuplicate});
    t.setValue(nameColumn, "bird hike");
    QVERIFY(t.post());
    // The count is unchanged, the new key is there once and the old name is gone, so the activity
    // was renamed and not added.
    QCOMPARE(activities(c, kind).size(), activitiesBefore);
    QCOMPARE(activities(c, kind).filter(renamedKey).size(), 1);
    QCOMPARE(activities(c, kind).filter(isEvents(kind) ? "Bird Walk" : "Owls"), QStringList{});
    // Ann's participation follows the new key: two rows for her two event days, and one for the
    // training.
    QCOMPARE(participation(c, kind).filter("1|" + renamedKey).size(), isEvents(kind) ? 2 : 1);
    checkIntegrity(c);
}

// Deleting a staging row deletes the activity with every member's
// participation (and the event's non-member hours).
void TestAltEntryRules::deleteRow_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("events") << "events";
    QTest::newRow("trainings") << "trainings";
}

void TestAltEntryRules::deleteRow() {
    QFETCH(QString, kind);
    Chapter c;
    fixture(c);
    // Cy at Beach Day is a second event with its own participant, kept to show that a delete takes
    // only its own activity.
    QVERIFY(sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) VALUES "
                   "('Beach Day 5/2/2026', 'Beach Day', '2026-05-02')"));
    QVERIFY(sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate) "
                   "VALUES (3, 'Beach Day 5/2/2026', '2026-05-02')"));
    QVERIFY(openFor(c, kind, 1));
    const QString key = isEvents(kind) ? "Bird Walk 5/1/2026" : "Owls 2/2/2026";
    // Ann and Cy take part in the fixture activity, so the count is expected to be 2 before the
    // delete.
    QCOMPARE(altEntryParticipants(*c.dm, altKind(kind), key), 2);
    Table& t = staging(c, kind);
    // For events this finds one of Ann's two days. Removing that one staging row is expected to
    // take the whole event and every member's rows.
    QVERIFY(t.locate(isEvents(kind) ? "Event" : "Training", key));
    QVERIFY(t.remove());
    QVERIFY(c.messages.errors.isEmpty());
    QCOMPARE(activities(c, kind).filter(key), QStringList{});
    QCOMPARE(participation(c, kind).filter(key), QStringList{});
    QCOMPARE(altEntryParticipants(*c.dm, altKind(kind), key), 0);
    if (isEvents(kind)) {
        // The deleted event's non-member row was the only one, so none may remain.
        QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM NonMembers"), QStringList{"0"});
        // Another event keeps its rows.
        QCOMPARE(participation(c, kind),
                 QStringList{"3|Beach Day 5/2/2026|2026-05-02|<null>|<null>|<null>"});
    }
    // The open participation table object holds Ann's rows, and Ann had only the deleted activity,
    // so it must show no rows at all.
    checkTableShows(isEvents(kind) ? c.dm->TableVolunteerEventsParticipation
                                   : c.dm->TableAdvancedTrainingParticipation,
                    isEvents(kind) ? "Event" : "Training", {});
    checkIntegrity(c);
}

// Loading fills the staging table with the member's rows (one per day at an
// event) and creates or changes no real row; the next member's loading
// replaces every row.
void TestAltEntryRules::loadingCreatesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("ann");
    QTest::addColumn<QStringList>("cy");
    QTest::newRow("events") << "events"
                            << QStringList{"1|Bird Walk 5/1/2026|2026-05-01|3",
                                           "1|Bird Walk 5/1/2026|2026-05-02|2"}
                            << QStringList{"3|Bird Walk 5/1/2026|2026-05-02|4"};
    QTest::newRow("trainings") << "trainings" << QStringList{"1|Owls 2/2/2026|N"}
                               << QStringList{"3|Owls 2/2/2026|<null>"};
}

void TestAltEntryRules::loadingCreatesNothing() {
    QFETCH(QString, kind);
    QFETCH(QStringList, ann);
    QFETCH(QStringList, cy);
    Chapter c;
    fixture(c);
    // The snapshots are taken before the first load, so any real row that loading created or
    // changed would show in the later comparisons.
    const QStringList activitiesBefore = activities(c, kind);
    const QStringList participationBefore = participation(c, kind);
    QVERIFY(openFor(c, kind, 1));
    // The data module's ready flag is expected to be set after a successful load.
    QVERIFY(c.dm->state.AltEntryReady);
    QCOMPARE(stagingRows(c, kind), ann);
    // The staging table object must hold as many rows as were stored, one per day for Ann at the
    // event.
    QCOMPARE(staging(c, kind).recordCount(), ann.size());
    QCOMPARE(activities(c, kind), activitiesBefore);
    QCOMPARE(participation(c, kind), participationBefore);
    // The loaded rows carry the activity's columns.
    if (isEvents(kind))
        QCOMPARE(rowsOf(c.dm->database(),
                        "SELECT DISTINCT EventName, EventEnd, EventType, Comments, "
                        "NumberReached FROM VolunteerEventsAlt"),
                 QStringList{"Bird Walk|2026-05-03|Bird Count|cold|10"});

    // Loading Cy replaces Ann's rows completely. Loading Bob, who has no rows, leaves the staging
    // table empty.
    QVERIFY(openFor(c, kind, 3));
    QCOMPARE(stagingRows(c, kind), cy);
    QVERIFY(openFor(c, kind, 2));
    QCOMPARE(stagingRows(c, kind), QStringList{});
    QCOMPARE(activities(c, kind), activitiesBefore);
    QCOMPARE(participation(c, kind), participationBefore);
    QVERIFY(c.messages.errors.isEmpty());

    // Emptying the staging table clears its rows without touching participation.
    QVERIFY(emptyAltEntry(*c.dm, altKind(kind)));
    QCOMPARE(stagingRows(c, kind), QStringList{});
    QCOMPARE(participation(c, kind), participationBefore);
    checkIntegrity(c);
}

// Ann's two days at the bird walk are two staging rows read at once: a
// change of the event made through one is not put back by a later edit of
// the other, which still shows the event as it was read.
void TestAltEntryRules::staleDayKeepsTheEventsChanges() {
    Chapter c;
    fixture(c);
    QVERIFY(openFor(c, "events", 1));
    Table& t = c.dm->TableVolunteerEventsAlt;
    // Ann's 5/1 and 5/2 rows were both read when the staging table loaded. The first is changed
    // here, and the second still holds the old event values.
    QVERIFY(t.locate({"Event", "EventDate"}, {"Bird Walk 5/1/2026", d("2026-05-01")}));
    QVERIFY(qf::test::editRow(t, {{"EventEnd", d("2026-05-04")}, {"Sponsor", "Audubon"}}));
    QVERIFY(t.locate({"Event", "EventDate"}, {"Bird Walk 5/1/2026", d("2026-05-02")}));
    // The second day still shows the end as read, 5/3, after the event's end was changed to 5/4
    // through the other row.
    QCOMPARE(t.value("EventEnd"), QVariant(d("2026-05-03")));
    // Posting this stale row must write only what changed here, the comments and the hours. The
    // end of 5/4 and the sponsor set through the first day are kept.
    QVERIFY(qf::test::editRow(t, {{"EventHours", 7}, {"Comments", "geese"}}));
    QVERIFY(c.messages.errors.isEmpty());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT EventEnd, Sponsor, Comments FROM VolunteerEvents"),
             QStringList{"2026-05-04|Audubon|geese"});
    // Ann's first day is untouched, and the second takes hours of 7 while keeping its travel of 0.
    QCOMPARE(participation(c, "events").filter(QRegularExpression("^1\\|")),
             (QStringList{"1|Bird Walk 5/1/2026|2026-05-01|3|1|<null>",
                          "1|Bird Walk 5/1/2026|2026-05-02|7|0|<null>"}));
    checkIntegrity(c);
}

// KeyBeforeEdit: set when editing begins, emptied by a new row and by a
// completed write.
void TestAltEntryRules::keyBeforeEdit() {
    Chapter c;
    fixture(c);
    QVERIFY(openFor(c, "events", 1));
    Table& t = c.dm->TableVolunteerEventsAlt;
    QVERIFY(t.first());
    // Beginning an edit records the event's key, not the member's date.
    QVERIFY(t.edit());
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString("Bird Walk 5/1/2026"));
    t.cancel();
    // Appending a new row clears the key, so that its post cannot update the edited activity.
    QVERIFY(t.append());
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString());
    t.cancel();
    QVERIFY(t.first());
    // A completed post clears the key again.
    QVERIFY(qf::test::editRow(t, {{"TravelHours", 2}}));
    QCOMPARE(c.dm->state.KeyBeforeEdit, QString());
}

// Builds the test program's main function, which runs every slot of TestAltEntryRules.
QTEST_MAIN(TestAltEntryRules)
#include "tst_altentry_rules.moc"
