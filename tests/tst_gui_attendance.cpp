// The bulk attendance screen driven as a user would: a type chosen, an
// activity selected, members moved across and a button pressed; every
// type recorded for several members, pressed twice, the members offered by
// joining date and course, the activity list's order and date range, the
// three member attributes, and a refused member that leaves every
// participation table as it was.

#include "guisupport.h"
#include "screencatalogue.h"

#include "rules/ruleutil.h"
#include "screens/participation/formattendance.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/screenregistry.h"
#include "toolkit/widgets/datebox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// Ann joined on 5 March 2020 (Spring course), Bo has no joining date, Cy
// joined on 6 March (Fall), Di joined on 1 March and has left, Ed joined on
// 1 March (Spring).
void seed(Chapter& c) {
    // The trailing text of addMember holds extra column settings for the new member, written as
    // SQL assignments; Bo gets none, so he has no joining date and no course, which keeps him off
    // every activity list but on the attribute lists.
    addMember(c, 1, "Ann", "Lee", "DateJoined = '2020-03-05', Course = 'Spring'");
    addMember(c, 2, "Bo", "Ray");
    addMember(c, 3, "Cy", "Po", "DateJoined = '2020-03-06', Course = 'Fall'");
    addMember(c, 4, "Di", "Su", "DateJoined = '2020-03-01', Course = 'Spring', MemberLeft = 1");
    addMember(c, 5, "Ed", "Fox", "DateJoined = '2020-03-01', Course = 'Spring'");
    // Spring and Fall are the two courses the classes belong to; the course box on the class type
    // decides whether a class's members must share its course, so Rocks (Fall) offers only Cy
    // while ticked.
    addCourse(c, 1, "Spring", "2020-01-01");
    addCourse(c, 2, "Fall", "2019-09-01");
    // Each class text packs the name and an m/d/yyyy date; that whole text is what the activity
    // list shows and what selectActivity matches, and what the participation rows store in their
    // Class column.
    sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
           "('Spring', 'Botany 3/5/2020', 'Botany', '2020-03-05', 3), "
           "('Spring', 'Soils 3/10/2020', 'Soils', '2020-03-10', 3), "
           "('Fall', 'Rocks 3/10/2020', 'Rocks', '2020-03-10', 2)");
    // The three trainings are dated so that name order (Alpha, Birds, Owls) and date order (Owls,
    // Alpha, Birds) differ, which lets each of the four sort choices produce a distinct list.
    sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate) VALUES "
           "('Owls 3/10/2020', 'Owls', '2020-03-10'), ('Alpha 6/1/2020', 'Alpha', '2020-06-01'), "
           "('Birds 2/1/2021', 'Birds', '2021-02-01')");
    sql(c, "INSERT INTO FieldTrips (Trip, TripName, TripDate) VALUES "
           "('Marsh 3/10/2020', 'Marsh', '2020-03-10')");
    // The event runs from 10 to 12 March, so a service date of 11 or 12 March is accepted and 13
    // March is refused as being after the end.
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) VALUES "
           "('Cleanup 3/10/2020', 'Cleanup', '2020-03-10', '2020-03-12')");
    // The later meeting is inserted first, so insertion order differs from date order; as text
    // "3/10/2020" sorts before "3/5/2020" ('1' before '5'), yet the tests expect 3/5 first,
    // showing that meetings are ordered by their date.
    for (const QString t : {"MonthlyMeetings", "BoardMeetings"})
        sql(c, "INSERT INTO " + t + " (Meeting) VALUES ('2020-03-10'), ('2020-03-05')");
}

// Every table that dump compares, including ClassMakeUp and Transfer, which no test here writes; a
// stray write to either would still make two dumps differ.
const QStringList ParticipationTables = {
    "ClassParticipation",           "AdvancedTrainingParticipation",
    "FieldTripParticipation",       "ClassMakeUp",
    "VolunteerEventsParticipation", "MonthlyMeetingParticipation",
    "BoardMeetingParticipation",    "Transfer"};

// Every row of every participation table, and the members' attributes.
QStringList dump(Chapter& c) {
    // Each line carries its table name so that equal rows from different tables cannot stand in
    // for each other when two dumps are compared.
    QStringList out;
    // Ordering by rowid gives the same line order on every call, so an unchanged table dumps
    // identically.
    for (const QString& t : ParticipationTables)
        for (const QString& row :
             rowsOf(c.dm->database(), "SELECT * FROM " + t + " ORDER BY rowid"))
            out << t + ": " + row;
    // The three attribute columns are appended so that presses of the attribute buttons are
    // covered by the same before/after comparison.
    out << rowsOf(c.dm->database(),
                  "SELECT MemberID, BackgroundCheck, MemberPaid, CurrentWaiver FROM Members "
                  "ORDER BY MemberID");
    return out;
}

// The entries' texts in their displayed order, so a comparison checks sorting as well as content.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The type group's button ids are the BulkType values, so the enum is cast to find the button; a
// click runs the form's handlers just as a user's choice would.
void chooseType(TFormAttendance& f, BulkType type) {
    f.typeGroup()->button(int(type))->click();
}

// A click on the activity of that name in "Activity Attended".
bool selectActivity(TFormAttendance& f, const QString& name) {
    // Fails unless exactly one entry has that exact text, so a duplicated or missing activity is
    // caught here rather than by a later check.
    QListWidget* l = f.eventsList();
    const auto found = l->findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on the
    // item rather than outside it.
    l->scrollToItem(found.first());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    // Success means the form itself took the click as the chosen activity, not just that the
    // list's current item changed.
    return f.selectedActivity() == name;
}

// Selects the named entries of "Select from these:" and presses ">".
void moveAcross(TFormAttendance& f, const QStringList& names) {
    for (const QString& n : names) {
        // Each name must be matched exactly once; several names are selected together and then
        // moved by a single press of ">".
        const auto found = f.allList()->findItems(n, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found.first()->setSelected(true);
    }
    f.buttonMoveOne()->click();
}

// The columns compared per type, joined by "|"; Recommend goes through coalesce so a missing
// recommendation reads as an empty field, e.g. "1|Owls 3/10/2020|" for a blank press.
QStringList rowsFor(Chapter& c, BulkType type) {
    // Rows are ordered by member and then rowid, so a second press that added duplicates would
    // show as repeated lines.
    switch (type) {
    case BulkType::AdvancedTraining:
        return rowsOf(c.dm->database(), "SELECT MemberID, Training, coalesce(Recommend, '') FROM "
                                        "AdvancedTrainingParticipation ORDER BY MemberID, rowid");
    case BulkType::Class:
        return rowsOf(c.dm->database(), "SELECT MemberID, Class, coalesce(Recommend, '') FROM "
                                        "ClassParticipation ORDER BY MemberID, rowid");
    case BulkType::FieldTrip:
        return rowsOf(c.dm->database(), "SELECT MemberID, Trip, coalesce(Recommend, '') FROM "
                                        "FieldTripParticipation ORDER BY MemberID, rowid");
    case BulkType::VolunteerEvent:
        return rowsOf(c.dm->database(),
                      "SELECT MemberID, Event, EventDate, EventHours, TravelHours, "
                      "coalesce(Recommend, '') FROM VolunteerEventsParticipation "
                      "ORDER BY MemberID, rowid");
    case BulkType::MonthlyMeeting:
        return rowsOf(c.dm->database(), "SELECT MemberID, Meeting FROM "
                                        "MonthlyMeetingParticipation ORDER BY MemberID, rowid");
    case BulkType::BoardMeeting:
        return rowsOf(c.dm->database(), "SELECT MemberID, Meeting FROM "
                                        "BoardMeetingParticipation ORDER BY MemberID, rowid");
    // The attribute types write to Members rather than to a participation table, so they have no
    // rows here.
    default:
        return {};
    }
}

QPushButton* buttonFor(TFormAttendance& f, BulkAction action) {
    // Maps each action to the button a user would press; DidNotAttend and any other value fall
    // through to the "Did Not Attend" button.
    switch (action) {
    case BulkAction::Recommended:
        return f.buttonYes();
    case BulkAction::NotRecommended:
        return f.buttonNo();
    case BulkAction::Blank:
        return f.buttonBlank();
    default:
        return f.buttonAbsent();
    }
}

// The information shown after each volunteer-event press; recordForSeveral presses twice and so
// expects it twice.
const QString Remember =
    "Please remember to set the event hours and travel hours for each individual";

} // namespace

// Needed so the two enums can be data columns read with QFETCH.
Q_DECLARE_METATYPE(qf::BulkType)
Q_DECLARE_METATYPE(qf::BulkAction)

class TestGuiAttendance : public QObject {
    Q_OBJECT
private slots:
    // Global data rows from engineRows make each test function run once for every one of those
    // rows.
    void initTestCase_data() { qf::test::engineRows(); }
    void opensFromParticipationFolder();
    void typeControls_data();
    void typeControls();
    void recordForSeveral_data();
    void recordForSeveral();
    void notRecommendedOnExistingRows();
    void namesakesBothRecorded();
    void didNotAttend_data();
    void didNotAttend();
    void eligibility_data();
    void eligibility();
    void activityOrderAndRange_data();
    void activityOrderAndRange();
    void rebuildClearsSelection_data();
    void rebuildClearsSelection();
    void moves();
    void attributes_data();
    void attributes();
    void refusedMemberChangesNothing_data();
    void refusedMemberChangesNothing();
    void missingChoices_data();
    void missingChoices();
};

// The folder item opens the screen under its heading; closing it closes
// the members' table it held open.
void TestGuiAttendance::opensFromParticipationFolder() {
    // Screens are registered before the main window is built, so that its folder items can open
    // them.
    registerAllScreens();
    Chapter c;
    seed(c);
    TFormMain w(*c.dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Both stay -1 if no item names the screen class, in which case the caption check below fails;
    // index is the item's position within its own folder.
    int folder = -1, index = -1;
    for (const ItemDef& item : itemDefs())
        if (item.screenClass == "TFormAttendance") {
            folder = item.folder;
            const QList<ItemDef> items = folderItems(folder);
            for (int i = 0; i < items.size(); ++i)
                if (items[i].screenClass == item.screenClass)
                    index = i;
        }
    QCOMPARE(folderDefs().value(folder).caption, QString("Participation"));
    w.setActiveFolder(folder);
    QVERIFY(w.clickItem(index));
    QCOMPARE(w.heading(), QString("ADD AND EDIT ATTENDANCE FOR MULTIPLE MEMBERS"));
    auto* f = qobject_cast<TFormAttendance*>(w.openScreen());
    QVERIFY(f);
    // Lets pending events run before the test checks that opening the screen opened the members'
    // table.
    QApplication::processEvents();
    QVERIFY(c.dm->TableMembers.isOpen());
    chooseType(*f, BulkType::BoardMeeting);
    QVERIFY(selectActivity(*f, "3/10/2020"));
    // Moving everyone for the 10 March meeting yields only Ann, Cy and Ed: Bo has no joining date
    // and Di has left.
    f->buttonMoveAll()->click();
    f->buttonYes()->click();
    QCOMPARE(rowsFor(c, BulkType::BoardMeeting),
             (QStringList{"1|2020-03-10", "3|2020-03-10", "5|2020-03-10"}));
    // Closing the screen must also close the members' table, which checks that the screen does not
    // leave it open.
    QVERIFY(w.CloseOpenForm());
    QVERIFY(!c.dm->TableMembers.isOpen());
}

// What each type shows: the activities (ascending name), the buttons and
// their captions, the course box and the service date.
void TestGuiAttendance::typeControls_data() {
    // One row per type, in the order the type buttons are named.
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QStringList>("activities");
    QTest::addColumn<QString>("yesCaption");
    // Visible: Yes No Blank Absent WaiverY WaiverN CheckBoxClass DateCourse
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QStringList>("members");
    // Meetings have no name of their own, so both meeting types list their dates as m/d/yyyy.
    const QStringList meetings{"3/5/2020", "3/10/2020"};
    const QStringList none;
    // Activity types offer no members until an activity is chosen, hence the empty member lists;
    // only the attribute types list members straight away.
    QTest::newRow("Advanced Training")
        << BulkType::AdvancedTraining
        << QStringList{"Alpha 6/1/2020", "Birds 2/1/2021", "Owls 3/10/2020"} << "Recommended"
        << "11110000" << none;
    // Attribute types show only the two waiver buttons; Di is missing because she left, Bo is
    // present without a joining date.
    QTest::newRow("Background Check")
        << BulkType::BackgroundCheck << none << "Recommended"
        << "00001100" << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy", "Ray, Bo"};
    // Meeting types show just the first and fourth buttons, with the first captioned "Attended".
    QTest::newRow("Board Meeting") << BulkType::BoardMeeting << meetings << "Attended"
                                   << "10010000" << none;
    // Only the class type shows the course box, and only the volunteer event shows the service
    // date (the last flag below).
    QTest::newRow("Class") << BulkType::Class
                           << QStringList{"Botany 3/5/2020", "Rocks 3/10/2020", "Soils 3/10/2020"}
                           << "Recommended"
                           << "11110010" << none;
    QTest::newRow("Field Trip") << BulkType::FieldTrip << QStringList{"Marsh 3/10/2020"}
                                << "Recommended"
                                << "11110000" << none;
    QTest::newRow("Membership Fees")
        << BulkType::MembershipFees << none << "Recommended"
        << "00001100" << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy", "Ray, Bo"};
    QTest::newRow("Monthly Meeting") << BulkType::MonthlyMeeting << meetings << "Attended"
                                     << "10010000" << none;
    QTest::newRow("Volunteer Event")
        << BulkType::VolunteerEvent << QStringList{"Cleanup 3/10/2020"} << "Recommended"
        << "11110001" << none;
    QTest::newRow("Waivers") << BulkType::Waivers << none << "Recommended"
                             << "00001100"
                             << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy", "Ray, Bo"};
}

void TestGuiAttendance::typeControls() {
    QFETCH(BulkType, type);
    QFETCH(QStringList, activities);
    QFETCH(QString, yesCaption);
    QFETCH(QString, visible);
    QFETCH(QStringList, members);
    Chapter c;
    seed(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    // A meeting type first, so that every caption and box is set back.
    chooseType(f, BulkType::MonthlyMeeting);
    QVERIFY(selectActivity(f, "3/10/2020"));
    chooseType(f, type);
    QCOMPARE(f.activityType(), type);
    QCOMPARE(f.selectedActivity(), QString());
    QCOMPARE(texts(f.eventsList()), activities);
    QCOMPARE(texts(f.allList()), members);
    QCOMPARE(f.selectedList()->count(), 0);
    QCOMPARE(f.buttonYes()->text(), yesCaption);
    // Builds a string of one flag per widget, in the same order as the column comment, so that a
    // single mismatch shows which widget is wrong.
    QString shown;
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.buttonYes(), f.buttonNo(), f.buttonBlank(), f.buttonAbsent(), f.buttonWaiverY(),
             f.buttonWaiverN(), f.limitToCourse(), f.dateService()})
        shown += w->isVisible() ? '1' : '0';
    QCOMPARE(shown, visible);
    // The service date's label must appear and disappear together with its date box.
    QCOMPARE(f.serviceLabel()->isVisible(), f.dateService()->isVisible());
    QCOMPARE(f.serviceLabel()->text(), QString("Date service occured:"));
    QCOMPARE(f.buttonNo()->text(), QString("Not\nRecommended"));
    QCOMPARE(f.buttonBlank()->text(), QString("Recommendation\nBlank"));
    QCOMPARE(f.buttonAbsent()->text(), QString("Did Not\nAttend"));
    // Any errors raised while switching types are joined by newlines (character 10) into the
    // failure message.
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join(QLatin1Char(10))));
}

// Each type recorded for several members, then pressed again: the same
// rows, no duplicates.
void TestGuiAttendance::recordForSeveral_data() {
    // Every activity type paired with each recommendation button, plus the two meeting types with
    // "Attended".
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<BulkAction>("action");
    QTest::addColumn<QStringList>("expected");
    const QList<QPair<BulkAction, QString>> actions{
        {BulkAction::Recommended, "Y"}, {BulkAction::NotRecommended, "N"}, {BulkAction::Blank, ""}};
    for (const auto& [action, r] : actions) {
        // An empty recommendation would give an empty row name, so "blank" is used there.
        const QString letter = r.isEmpty() ? "blank" : r;
        QTest::addRow("training %s", qPrintable(letter))
            << BulkType::AdvancedTraining << "Owls 3/10/2020" << action
            << QStringList{"1|Owls 3/10/2020|" + r, "3|Owls 3/10/2020|" + r,
                           "5|Owls 3/10/2020|" + r};
        // Soils belongs to Spring and the course box starts ticked, so Cy (Fall) is not offered
        // and only Ann and Ed get rows.
        QTest::addRow("class %s", qPrintable(letter))
            << BulkType::Class << "Soils 3/10/2020" << action
            << QStringList{"1|Soils 3/10/2020|" + r, "5|Soils 3/10/2020|" + r};
        QTest::addRow("field trip %s", qPrintable(letter))
            << BulkType::FieldTrip << "Marsh 3/10/2020" << action
            << QStringList{"1|Marsh 3/10/2020|" + r, "3|Marsh 3/10/2020|" + r,
                           "5|Marsh 3/10/2020|" + r};
        // The expected EventDate is the service date the test sets, with both hour fields 0.
        QTest::addRow("volunteer event %s", qPrintable(letter))
            << BulkType::VolunteerEvent << "Cleanup 3/10/2020" << action
            << QStringList{"1|Cleanup 3/10/2020|2020-03-11|0|0|" + r,
                           "3|Cleanup 3/10/2020|2020-03-11|0|0|" + r,
                           "5|Cleanup 3/10/2020|2020-03-11|0|0|" + r};
    }
    QTest::newRow("monthly meeting attended")
        << BulkType::MonthlyMeeting << "3/10/2020" << BulkAction::Recommended
        << QStringList{"1|2020-03-10", "3|2020-03-10", "5|2020-03-10"};
    QTest::newRow("board meeting attended")
        << BulkType::BoardMeeting << "3/10/2020" << BulkAction::Recommended
        << QStringList{"1|2020-03-10", "3|2020-03-10", "5|2020-03-10"};
}

void TestGuiAttendance::recordForSeveral() {
    QFETCH(BulkType, type);
    QFETCH(QString, activity);
    QFETCH(BulkAction, action);
    QFETCH(QStringList, expected);
    Chapter c;
    seed(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, type);
    QVERIFY(selectActivity(f, activity));
    // Only the volunteer event needs a service date; the other types leave the box alone.
    if (type == BulkType::VolunteerEvent)
        f.dateService()->setDate(QDate(2020, 3, 11));
    f.buttonMoveAll()->click();
    QCOMPARE(f.allList()->count(), 0);
    // One selected member per expected row, so each row traces back to a moved member.
    QCOMPARE(f.selectedMembers().size(), expected.size());
    // Two presses must leave exactly the same rows, proving that a repeated press updates rather
    // than adds.
    for (int press = 0; press < 2; ++press) {
        buttonFor(f, action)->click();
        QCOMPARE(rowsFor(c, type), expected);
    }
    QCOMPARE(c.messages.errors, QStringList());
    // Only the volunteer event adds an information message, one per press.
    QCOMPARE(c.messages.informations,
             (type == BulkType::VolunteerEvent ? QStringList{Remember, Remember} : QStringList()));
}

// "Not Recommended" for members who already have a row changes only their
// recommendation; a member without one gets a row.
void TestGuiAttendance::notRecommendedOnExistingRows() {
    Chapter c;
    seed(c);
    // Ann and Cy already have Owls rows (Cy's without a recommendation) and Ann also has an Alpha
    // row that must be left alone.
    sql(c, "INSERT INTO AdvancedTrainingParticipation (MemberID, Training, Recommend) VALUES "
           "(1, 'Owls 3/10/2020', 'Y'), (3, 'Owls 3/10/2020', NULL), (1, 'Alpha 6/1/2020', 'Y')");
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, BulkType::AdvancedTraining);
    QVERIFY(selectActivity(f, "Owls 3/10/2020"));
    moveAcross(f, {"Lee, Ann", "Po, Cy", "Fox, Ed"});
    f.buttonNo()->click();
    // Rowids 1 and 2 keep their rows with Recommend now N, Alpha keeps Y, and Ed's new row takes
    // rowid 4.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT rowid, MemberID, Training, Recommend FROM "
                                      "AdvancedTrainingParticipation ORDER BY rowid"),
             (QStringList{"1|1|Owls 3/10/2020|N", "2|3|Owls 3/10/2020|N", "3|1|Alpha 6/1/2020|Y",
                          "4|5|Owls 3/10/2020|N"}));
    QCOMPARE(c.messages.errors, QStringList());
}

// Two members listed under the same name are two entries, and each gets
// its own row (a look-up by name would find the first one twice).
void TestGuiAttendance::namesakesBothRecorded() {
    Chapter c;
    seed(c);
    // Member 6 has the same first and last name as Ann; the suffix does not appear in the list's
    // "Lee, Ann" text, so the two entries look identical.
    addMember(c, 6, "Ann", "Lee", "DateJoined = '2020-03-01', Course = 'Spring'");
    sql(c, "UPDATE Members SET Suffix = 'Jr.', WholeName = 'Ann Lee Jr.' WHERE MemberID = 6");
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, BulkType::FieldTrip);
    QVERIFY(selectActivity(f, "Marsh 3/10/2020"));
    // Both identical entries are selected, and both must reach the right-hand list.
    for (QListWidgetItem* item : f.allList()->findItems("Lee, Ann", Qt::MatchExactly))
        item->setSelected(true);
    f.buttonMoveOne()->click();
    QCOMPARE(texts(f.selectedList()), (QStringList{"Lee, Ann", "Lee, Ann"}));
    f.buttonYes()->click();
    // The rows go to members 1 and 6, so each entry keeps its own member id.
    QCOMPARE(rowsFor(c, BulkType::FieldTrip),
             (QStringList{"1|Marsh 3/10/2020|Y", "6|Marsh 3/10/2020|Y"}));
    QCOMPARE(c.messages.errors, QStringList());
}

// "Did Not Attend" deletes the moved members' rows of that activity only
// (for volunteer events, of that service date only), asking nothing.
void TestGuiAttendance::didNotAttend_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("expected");
    // Ann's Botany row is deleted; her Soils row and Ed's Botany row (Ed is not moved) stay.
    QTest::newRow("class") << BulkType::Class << "Botany 3/5/2020"
                           << "INSERT INTO ClassParticipation (MemberID, Class, Recommend) VALUES "
                              "(1, 'Botany 3/5/2020', 'Y'), (5, 'Botany 3/5/2020', 'Y'), "
                              "(1, 'Soils 3/10/2020', 'Y')"
                           << QStringList{"1|Soils 3/10/2020|Y", "5|Botany 3/5/2020|Y"};
    // Only Ann's 5 March row goes; her 10 March row is another meeting.
    QTest::newRow("board meeting")
        << BulkType::BoardMeeting << "3/5/2020"
        << "INSERT INTO BoardMeetingParticipation (MemberID, Meeting) VALUES "
           "(1, '2020-03-05'), (1, '2020-03-10')"
        << QStringList{"1|2020-03-10"};
    // Only the row dated 11 March (the service date set below) goes; the 12 March row of the same
    // event stays, and Ed, who has no row, causes no error.
    QTest::newRow("volunteer event, that day only")
        << BulkType::VolunteerEvent << "Cleanup 3/10/2020"
        << "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours, Recommend) VALUES (1, 'Cleanup 3/10/2020', '2020-03-11', 4, 1, 'Y'), "
           "(1, 'Cleanup 3/10/2020', '2020-03-12', 2, 0, 'Y')"
        << QStringList{"1|Cleanup 3/10/2020|2020-03-12|2|0|Y"};
}

void TestGuiAttendance::didNotAttend() {
    QFETCH(BulkType, type);
    QFETCH(QString, activity);
    QFETCH(QString, rows);
    QFETCH(QStringList, expected);
    Chapter c;
    seed(c);
    sql(c, rows);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, type);
    QVERIFY(selectActivity(f, activity));
    if (type == BulkType::VolunteerEvent)
        f.dateService()->setDate(QDate(2020, 3, 11));
    // Ann had the activity; Ed did not (volunteer event) or stays in the
    // left-hand list (class).
    moveAcross(f, type == BulkType::Class ? QStringList{"Lee, Ann"}
                                          : QStringList{"Lee, Ann", "Fox, Ed"});
    f.buttonAbsent()->click();
    QCOMPARE(rowsFor(c, type), expected);
    QCOMPARE(c.messages.errors, QStringList());
    QCOMPARE(c.messages.informations, QStringList());
    // No confirmation was asked for before the deletion.
    QCOMPARE(c.messages.confirmations, QStringList());
}

// Joined on the very day: offered; the day after: not; no joining date:
// never for an activity, always for an attribute; a member who left: never.
void TestGuiAttendance::eligibility_data() {
    // Each row names the members offered in the left-hand list once the activity is chosen.
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<QStringList>("offered");
    // Ann joined on the class's day and is offered; Cy joined a day later; Ed joined earlier; Di
    // left and Bo has no joining date, so neither appears.
    QTest::newRow("class on Ann's joining day, Cy joined the day after")
        << BulkType::Class << "Botany 3/5/2020" << false << QStringList{"Fox, Ed", "Lee, Ann"};
    QTest::newRow("meeting on Ann's joining day")
        << BulkType::MonthlyMeeting << "3/5/2020" << false << QStringList{"Fox, Ed", "Lee, Ann"};
    QTest::newRow("training after everyone joined")
        << BulkType::AdvancedTraining << "Owls 3/10/2020" << false
        << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy"};
    // The event starts on 10 March, after all three remaining members joined, so all of them are
    // offered.
    QTest::newRow("volunteer event by its start")
        << BulkType::VolunteerEvent << "Cleanup 3/10/2020" << false
        << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy"};
    // Rocks is a Fall class, so with the course box ticked only Cy, the one Fall member, is
    // offered.
    QTest::newRow("class limited to its course")
        << BulkType::Class << "Rocks 3/10/2020" << true << QStringList{"Po, Cy"};
    QTest::newRow("class of any course") << BulkType::Class << "Rocks 3/10/2020" << false
                                         << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy"};
    // An attribute needs no activity or joining date, so Bo is offered too.
    QTest::newRow("waivers: no joining date needed")
        << BulkType::Waivers << "" << false
        << QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy", "Ray, Bo"};
}

void TestGuiAttendance::eligibility() {
    QFETCH(BulkType, type);
    QFETCH(QString, activity);
    QFETCH(bool, limit);
    QFETCH(QStringList, offered);
    Chapter c;
    seed(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, type);
    if (!activity.isEmpty())
        QVERIFY(selectActivity(f, activity));
    if (type == BulkType::Class) {
        // For classes the course box starts ticked, so the "limited" row needs no change.
        QVERIFY(f.limitToCourse()->isChecked()); // ticked at first
        if (!limit) {
            // A changed tick lists the selected class's members again.
            moveAcross(f, {texts(f.allList()).first()});
            f.limitToCourse()->setChecked(false);
            QCOMPARE(f.selectedList()->count(), 0);
            // Unticking rebuilds the member lists but keeps the chosen class.
            QCOMPARE(f.selectedActivity(), activity);
        }
    }
    QCOMPARE(texts(f.allList()), offered);
}

void TestGuiAttendance::activityOrderAndRange_data() {
    QTest::addColumn<BulkType>("type");
    // Index of the sort choice: 0 ascending name, 1 descending name, 2 ascending date, 3
    // descending date.
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    const QString owls = "Owls 3/10/2020", alpha = "Alpha 6/1/2020", birds = "Birds 2/1/2021";
    QTest::newRow("ascending name") << BulkType::AdvancedTraining << 0 << ""
                                    << "" << QStringList{alpha, birds, owls};
    QTest::newRow("descending name") << BulkType::AdvancedTraining << 1 << ""
                                     << "" << QStringList{owls, birds, alpha};
    QTest::newRow("ascending date") << BulkType::AdvancedTraining << 2 << ""
                                    << "" << QStringList{owls, alpha, birds};
    QTest::newRow("descending date") << BulkType::AdvancedTraining << 3 << ""
                                     << "" << QStringList{birds, alpha, owls};
    // Both range ends include their own day: a start of 6/1/2020 keeps Alpha, dated that day.
    QTest::newRow("from a start") << BulkType::AdvancedTraining << 0 << "6/1/2020"
                                  << "" << QStringList{alpha, birds};
    // An end of 6/1/2020 keeps Alpha and Owls, listed in ascending name order.
    QTest::newRow("to an end") << BulkType::AdvancedTraining << 0 << ""
                               << "6/1/2020" << QStringList{alpha, owls};
    // Owls, on 10 March, falls before a start of 11 March; Birds, on the end day itself, is kept.
    QTest::newRow("between") << BulkType::AdvancedTraining << 2 << "3/11/2020"
                             << "2/1/2021" << QStringList{alpha, birds};
    QTest::newRow("meetings by name are by date") << BulkType::BoardMeeting << 0 << ""
                                                  << "" << QStringList{"3/5/2020", "3/10/2020"};
    QTest::newRow("meetings descending date") << BulkType::BoardMeeting << 3 << ""
                                              << "" << QStringList{"3/10/2020", "3/5/2020"};
    // A start of 6 March drops the 5 March meeting.
    QTest::newRow("meetings in range") << BulkType::MonthlyMeeting << 1 << "3/6/2020"
                                       << "" << QStringList{"3/10/2020"};
}

// The range is taken in when the focus leaves a date box; the order when a
// sort choice is clicked.
void TestGuiAttendance::activityOrderAndRange() {
    QFETCH(BulkType, type);
    QFETCH(int, sort);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    Chapter c;
    seed(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    // The first sort choice is checked when the screen opens.
    QVERIFY(f.sortGroup()->button(0)->isChecked());
    chooseType(f, type);
    f.sortGroup()->button(sort)->click();
    // Each box gets the focus, then its text, then loses the focus to the activity list, which is
    // what applies the range; an empty text leaves that end open.
    for (const auto& [box, text] : {std::pair{f.dateStart(), start}, std::pair{f.dateEnd(), end}}) {
        focusOn(box);
        QTest::keyClicks(box, text);
        focusOn(f.eventsList());
    }
    QCOMPARE(texts(f.eventsList()), expected);
    QCOMPARE(c.messages.errors, QStringList());
}

// Changing the sort choice or leaving a date box rebuilds the lists and
// forgets the selected activity.
void TestGuiAttendance::rebuildClearsSelection_data() {
    QTest::addColumn<bool>("byDateBox");
    QTest::newRow("sort choice") << false;
    QTest::newRow("leaving a date box") << true;
}

void TestGuiAttendance::rebuildClearsSelection() {
    QFETCH(bool, byDateBox);
    Chapter c;
    seed(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, BulkType::FieldTrip);
    QVERIFY(selectActivity(f, "Marsh 3/10/2020"));
    moveAcross(f, {"Po, Cy"});
    QCOMPARE(texts(f.selectedList()), QStringList{"Po, Cy"});
    if (byDateBox) {
        // Entering and leaving the date box without typing is enough to rebuild the lists.
        focusOn(f.dateEnd());
        focusOn(f.eventsList());
    } else {
        f.sortGroup()->button(1)->click();
    }
    QCOMPARE(f.selectedActivity(), QString());
    QCOMPARE(texts(f.eventsList()), QStringList{"Marsh 3/10/2020"});
    QVERIFY(f.eventsList()->selectedItems().isEmpty());
    // After a rebuild no activity is chosen, so both member lists stay empty until one is.
    QCOMPARE(f.allList()->count(), 0);
    QCOMPARE(f.selectedList()->count(), 0);
    // Pressing a button now must report the missing event and write no rows.
    f.buttonYes()->click();
    QCOMPARE(c.messages.errors, QStringList{"Please choose an event first."});
    QCOMPARE(rowsFor(c, BulkType::FieldTrip), QStringList());
}

// ">" and "<" move the selected entries, ">>" and "<<" all; both lists stay
// sorted.
void TestGuiAttendance::moves() {
    Chapter c;
    seed(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    // Waivers lists members without an activity being chosen, so moves can be tried straight away.
    chooseType(f, BulkType::Waivers);
    moveAcross(f, {"Ray, Bo", "Lee, Ann"});
    QCOMPARE(texts(f.allList()), (QStringList{"Fox, Ed", "Po, Cy"}));
    // The names were moved as Bo then Ann, yet the right-hand list is sorted.
    QCOMPARE(texts(f.selectedList()), (QStringList{"Lee, Ann", "Ray, Bo"}));
    // The selected ids follow the right-hand list's order: Ann (1), then Bo (2).
    QCOMPARE(f.selectedMembers(), (QList<int>{1, 2}));
    f.allList()->item(0)->setSelected(true);
    f.buttonMoveOne()->click();
    QCOMPARE(texts(f.selectedList()), (QStringList{"Fox, Ed", "Lee, Ann", "Ray, Bo"}));
    // Entry 1 of the right-hand list is now "Lee, Ann", so she is moved back to the left.
    f.selectedList()->item(1)->setSelected(true);
    f.buttonRemoveOne()->click();
    QCOMPARE(texts(f.allList()), (QStringList{"Lee, Ann", "Po, Cy"}));
    f.buttonMoveAll()->click();
    QCOMPARE(texts(f.allList()), QStringList());
    QCOMPARE(texts(f.selectedList()), (QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy", "Ray, Bo"}));
    // Ids follow the sorted names Fox, Lee, Po, Ray, giving 5, 1, 3, 2.
    QCOMPARE(f.selectedMembers(), (QList<int>{5, 1, 3, 2}));
    f.buttonRemoveAll()->click();
    QCOMPARE(texts(f.allList()), (QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy", "Ray, Bo"}));
    QCOMPARE(texts(f.selectedList()), QStringList());
}

void TestGuiAttendance::attributes_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("yes");
    // Each attribute type with the Members column it sets, each tried with Yes and No.
    const QList<QPair<BulkType, QString>> types{{BulkType::BackgroundCheck, "BackgroundCheck"},
                                                {BulkType::MembershipFees, "MemberPaid"},
                                                {BulkType::Waivers, "CurrentWaiver"}};
    for (const auto& [type, column] : types)
        for (bool yes : {true, false})
            QTest::addRow("%s %s", qPrintable(column), yes ? "Yes" : "No") << type << column << yes;
}

// Yes and No set the attribute of every moved member, the member without a
// joining date included, and of no one else.
void TestGuiAttendance::attributes() {
    QFETCH(BulkType, type);
    QFETCH(QString, column);
    QFETCH(bool, yes);
    Chapter c;
    seed(c);
    // Every member starts with the opposite value, so only the members the press changed show the
    // new one.
    sql(c, "UPDATE Members SET " + column + " = ?", {int(!yes)});
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, type);
    moveAcross(f, {"Lee, Ann", "Ray, Bo", "Po, Cy"});
    (yes ? f.buttonWaiverY() : f.buttonWaiverN())->click();
    // v is the value the press writes, o the value it must leave in place for Di (4) and Ed (5),
    // who were not moved.
    const QString v = yes ? "1" : "0", o = yes ? "0" : "1";
    QCOMPARE(
        rowsOf(c.dm->database(), "SELECT MemberID, " + column + " FROM Members ORDER BY MemberID"),
        (QStringList{"1|" + v, "2|" + v, "3|" + v, "4|" + o, "5|" + o}));
    QCOMPARE(c.messages.errors, QStringList());
}

// A member whose row is refused: nothing of the press is kept, in any
// participation table; the rule says why, then the member is named.
void TestGuiAttendance::refusedMemberChangesNothing_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<BulkAction>("action");
    QTest::addColumn<QDate>("serviceDate");
    QTest::addColumn<QStringList>("errors");
    // Cy's class row is refused by the hook installed in the test; the rule's message comes first,
    // then the summary naming him.
    QTest::newRow("class, Cy refused in the middle")
        << BulkType::Class << "Rocks 3/10/2020" << BulkAction::Recommended << QDate()
        << QStringList{"No, not Cy.", "Nothing was recorded: the row of Cy Po was refused."};
    // Ann and Cy already have Rocks rows, so Not Recommended updates theirs and adds Ed's; the
    // update of Cy's row is what is refused.
    QTest::newRow("class update, Cy refused")
        << BulkType::Class << "Rocks 3/10/2020" << BulkAction::NotRecommended << QDate()
        << QStringList{"No, not Cy.", "Nothing was recorded: the row of Cy Po was refused."};
    // Did Not Attend deletes Ann's and Cy's Rocks rows; the refusal comes from the delete hook.
    QTest::newRow("class delete, Cy refused")
        << BulkType::Class << "Rocks 3/10/2020" << BulkAction::DidNotAttend << QDate()
        << QStringList{"No, not Cy.", "Nothing was recorded: the row of Cy Po was refused."};
    // No hook is involved here: a service date past the event's 12 March end refuses Ed's row.
    QTest::newRow("service date after the event's end")
        << BulkType::VolunteerEvent << "Cleanup 3/10/2020" << BulkAction::Recommended
        << QDate(2020, 3, 13)
        << QStringList{"Event date cannot be after event end!",
                       "Nothing was recorded: the row of Ed Fox was refused."};
}

void TestGuiAttendance::refusedMemberChangesNothing() {
    QFETCH(BulkType, type);
    QFETCH(QString, activity);
    QFETCH(BulkAction, action);
    QFETCH(QDate, serviceDate);
    QFETCH(QStringList, errors);
    Chapter c;
    seed(c);
    // Rows of other tables and one of Ann's for the class, to be kept as
    // they are.
    sql(c, "INSERT INTO ClassParticipation (MemberID, Class, Recommend) VALUES "
           "(1, 'Rocks 3/10/2020', 'Y'), (3, 'Rocks 3/10/2020', 'Y'), (5, 'Soils 3/10/2020', 'Y')");
    sql(c, "INSERT INTO MonthlyMeetingParticipation (MemberID, Meeting) VALUES (1, '2020-03-10')");
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours, Recommend) VALUES (3, 'Cleanup 3/10/2020', '2020-03-12', 2, 1, 'Y')");
    // Refuses any class participation row for member 3, whether it is being posted or deleted.
    auto refuseCy = [&c](Dataset& ds) {
        if (ds.value("MemberID").toInt() == 3)
            rules::refuse(*c.dm, "No, not Cy.");
    };
    c.dm->TableClassParticipation.beforePost.add(refuseCy);
    c.dm->TableClassParticipation.beforeDelete.add(refuseCy);
    // Taken after the rows and hooks are in place, so any change made by the press, even one
    // undone only partly, shows against it.
    const QStringList before = dump(c);

    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    chooseType(f, type);
    // Unticking the course box lets Rocks (Fall) offer Ed and Ann as well as Cy.
    if (type == BulkType::Class)
        f.limitToCourse()->setChecked(false);
    QVERIFY(selectActivity(f, activity));
    // The class rows pass a null date; only the volunteer event uses it.
    f.dateService()->setDate(serviceDate);
    f.buttonMoveAll()->click();
    QCOMPARE(texts(f.selectedList()), (QStringList{"Fox, Ed", "Lee, Ann", "Po, Cy"}));
    buttonFor(f, action)->click();
    QCOMPARE(c.messages.errors, errors);
    QCOMPARE(c.messages.informations, QStringList());
    // Whatever was written for the other members before the refusal must be gone from every table.
    QCOMPARE(dump(c), before);
    // The screen keeps its choices for another try.
    QCOMPARE(f.selectedActivity(), activity);
    QCOMPARE(f.selectedList()->count(), 3);
    // Without Cy the same press goes through.
    f.selectedList()->findItems("Po, Cy", Qt::MatchExactly).first()->setSelected(true);
    f.buttonRemoveOne()->click();
    // The retry needs a service date inside the event, and 12 March is its end day.
    if (type == BulkType::VolunteerEvent)
        f.dateService()->setDate(QDate(2020, 3, 12));
    // Cleared so the check below sees only the retry's messages.
    c.messages.clear();
    buttonFor(f, action)->click();
    QCOMPARE(c.messages.errors, QStringList());
    // The retry must have changed at least one table.
    QVERIFY(dump(c) != before);
}

// Missing choices: the message, nothing written.
void TestGuiAttendance::missingChoices_data() {
    QTest::addColumn<BulkType>("type");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<bool>("moveSomeone");
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<QString>("error");
    // With no type chosen at all, the first button must still report the missing type.
    QTest::newRow("no type") << BulkType::None << "" << false << false
                             << "Please choose an event type first.";
    QTest::newRow("no activity") << BulkType::Class << "" << false << false
                                 << "Please choose an event first.";
    // An activity is chosen but no one is moved.
    QTest::newRow("nobody") << BulkType::MonthlyMeeting << "3/10/2020" << false << false
                            << "At least one person must be selected.";
    // Ann is moved but the service date is never set.
    QTest::newRow("no service date") << BulkType::VolunteerEvent << "Cleanup 3/10/2020" << true
                                     << false << "Please select date first!";
    // This message has no final period, unlike the activity one, and the comparison is exact.
    QTest::newRow("attribute for nobody")
        << BulkType::Waivers << "" << false << true << "At least one person must be selected";
}

void TestGuiAttendance::missingChoices() {
    QFETCH(BulkType, type);
    QFETCH(QString, activity);
    QFETCH(bool, moveSomeone);
    QFETCH(bool, attribute);
    QFETCH(QString, error);
    Chapter c;
    seed(c);
    const QStringList before = dump(c);
    TFormAttendance f(*c.dm);
    QVERIFY(showActive(&f));
    // BulkType::None stands for making no type choice, so the type buttons are left untouched.
    if (type != BulkType::None)
        chooseType(f, type);
    if (!activity.isEmpty())
        QVERIFY(selectActivity(f, activity));
    if (moveSomeone)
        moveAcross(f, {"Lee, Ann"});
    (attribute ? f.buttonWaiverY() : f.buttonYes())->click();
    // Exactly the one expected error, with nothing written to any table.
    QCOMPARE(c.messages.errors, QStringList{error});
    QCOMPARE(dump(c), before);
}

// QTEST_MAIN builds the application object the widgets need; the moc include is required because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestGuiAttendance)
#include "tst_gui_attendance.moc"
