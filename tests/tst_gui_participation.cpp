// The participation screens driven through their widgets: positioning on
// the remembered member, the find box and the member navigator, new rows
// and the footer totals, rows refused by the record rules and left in
// editing, make-up classes, the arrow, Tab and Delete rules of the grids,
// meeting attendance, non-member hours and transfer hours with their
// Comments box, and the folder items that open the screens.

#include "guisupport.h"
#include "screencatalogue.h"

#include "screens/participation/formtransfer.h"
#include "screens/participation/participationform.h"
#include "screens/people/formmembermain.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/datagrid.h"
#include "toolkit/screenregistry.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// The seven participation screen classes. Several data functions add one row per entry.
// folderItemsOpenAfterFindingOnMembers_data pairs the entries with its slug list by position, so
// that list must keep the same order.
const QStringList AllScreens = {"TFormClasswork",         "TFormTrainingParticipation",
                                "TFormTripParticipation", "TFormEventParticipation",
                                "TFormMeetingAttendance", "TFormNonMembers",
                                "TFormTransfer"};

// Ann Lee (1) joined on 1/20/2026 and has two rows in every grid; Bob Adams
// (2) has none and no joining date; Cy Young (3) has none.
void seed(Chapter& c) {
    // Ann's joining date, 2026-01-20, is the limit the "before joining" rows hit: Birds on 1/17,
    // Early on 1/5, Frost on 1/2, the 1/13 meeting, and Old Count, which ends on 1/4.
    addMember(c, 1, "Ann", "Lee",
              "DateJoined = '2026-01-20', Address = '12 Elm St', "
              "City = 'Fernley', State = 'NV', ZipCode = '89408'");
    // Adams comes first in last-name order (Adams, Lee, Young). That is why a screen with no
    // remembered member, or an unknown one, opens on member 2.
    addMember(c, 2, "Bob", "Adams");
    // Young follows Lee in last-name order. So the member navigator's Next moves from Ann (1) to
    // Cy (3), and Cy has no participation rows.
    addMember(c, 3, "Cy", "Young");
    // The classes below belong to this course name.
    addCourse(c, 1, "Spring 2026", "2026-01-10");
    // The class hours are 3, 4, 2, 1.5 and 1. Ann attends Trees (4) and Soils (2), so her footer
    // starts at 6.00. Adding Ferns (1.5) makes 7.50. Only Birds falls before her joining date.
    sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
           "('Spring 2026', 'Birds 1/17/2026', 'Birds', '2026-01-17', 3), "
           "('Spring 2026', 'Trees 1/24/2026', 'Trees', '2026-01-24', 4), "
           "('Spring 2026', 'Soils 1/31/2026', 'Soils', '2026-01-31', 2), "
           "('Spring 2026', 'Ferns 2/7/2026', 'Ferns', '2026-02-07', 1.5), "
           "('Spring 2026', 'Moss 2/14/2026', 'Moss', '2026-02-14', 1)");
    // Ann attends Owls (3) and Moths (2), giving 5.00. Bees adds 1.25 for 6.25. Early (1/5) is
    // before she joined.
    sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, TrainingHours) "
           "VALUES ('Early 1/5/2026', 'Early', '2026-01-05', 1), "
           "('Owls 2/2/2026', 'Owls', '2026-02-02', 3), "
           "('Moths 3/3/2026', 'Moths', '2026-03-03', 2), "
           "('Bees 4/1/2026', 'Bees', '2026-04-01', 1.25)");
    // Ann's trips are Marsh (5) and Dunes (6), giving 11.00. Pond adds 2.5 for 13.50. Frost (1/2)
    // is before she joined.
    sql(c, "INSERT INTO FieldTrips (Trip, TripName, TripDate, TripHours) VALUES "
           "('Frost 1/2/2026', 'Frost', '2026-01-02', 2), "
           "('Marsh 4/4/2026', 'Marsh', '2026-04-04', 5), "
           "('Dunes 5/5/2026', 'Dunes', '2026-05-05', 6), "
           "('Pond 6/6/2026', 'Pond', '2026-06-06', 2.5)");
    // Old Count ended on 1/4, before Ann joined. Bird Walk ends on 5/3, so an event date of 5/4 is
    // past its end. Cleanup has no end, so a date such as 7/1 is accepted.
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) VALUES "
           "('Old Count 1/3/2026', 'Old Count', '2026-01-03', '2026-01-04'), "
           "('Bird Walk 5/1/2026', 'Bird Walk', '2026-05-01', '2026-05-03'), "
           "('Cleanup 6/1/2026', 'Cleanup', '2026-06-01', NULL)");
    // The 1/13 meeting precedes Ann's joining date. She attends only the 2/10 one, so the monthly
    // grid shows one row for her.
    sql(c, "INSERT INTO MonthlyMeetings (Meeting) VALUES ('2026-01-13'), ('2026-02-10'), "
           "('2026-03-10')");
    // Ann attends no board meeting, so the second meeting grid starts empty. 3/20 is a meeting she
    // can still be entered for.
    sql(c, "INSERT INTO BoardMeetings (Meeting) VALUES ('2026-02-20'), ('2026-03-20')");
    // Ann has two rows here and in each of the next activity tables. That is the two-row count the
    // grid checks expect.
    sql(c, "INSERT INTO ClassParticipation (MemberID, Class) VALUES (1, 'Trees 1/24/2026'), "
           "(1, 'Soils 1/31/2026')");
    sql(c, "INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES "
           "(1, 'Owls 2/2/2026'), (1, 'Moths 3/3/2026')");
    sql(c, "INSERT INTO FieldTripParticipation (MemberID, Trip) VALUES (1, 'Marsh 4/4/2026'), "
           "(1, 'Dunes 5/5/2026')");
    // Event hours total 3 + 2 = 5.00 and travel hours 1 + 0.5 = 1.50. A new row with 4 and 1
    // brings them to 9.00 and 2.50.
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (1, 'Bird Walk 5/1/2026', '2026-05-02', 3, 1), "
           "(1, 'Cleanup 6/1/2026', '2026-06-02', 2, 0.5)");
    sql(c, "INSERT INTO MonthlyMeetingParticipation (MemberID, Meeting) VALUES (1, '2026-02-10')");
    // These are Ann's two non-member rows; that screen's grid shows no totals for them.
    sql(c, "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers, "
           "NumberVolunteers) VALUES (1, 'Bird Walk 5/1/2026', '2026-05-02', 10, 4), "
           "(1, 'Cleanup 6/1/2026', '2026-06-03', 6, 2)");
    // The two transfer rows differ in Type, so a query on MemberID and Type finds exactly one of
    // them. One has a note and one has a NULL note.
    sql(c, "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours, Notes) VALUES "
           "(1, 'Transfer', 'Classes', '2025-06-01', 10, 'From the north chapter'), "
           "(1, 'Exception', 'Volunteer', '2025-07-01', 5, NULL)");
}

// One screen on a seeded chapter, shown as the main window would.
struct Screen {
    // The chapter supplies the data module (dm) and the recorded messages that the checks read.
    Chapter c;
    // Declared after the chapter, so C++ destroys the form before the chapter it was built on.
    std::unique_ptr<TParticipationForm> form;

    // The chapter is seeded and the remembered member set before the screen is built, so the
    // screen can position on that member when shown. The static_cast relies on every class passed
    // in building a TParticipationForm.
    explicit Screen(const QString& cls, int currentPerson = 1) {
        seed(c);
        c.dm->state.CurrentPersonID = currentPerson;
        form.reset(static_cast<TParticipationForm*>(screenFactory(cls)(*c.dm, nullptr)));
    }
    bool show() { return showActive(form.get()); }
    Table& table(int g) const { return form->table(g); }
    DataGrid* grid(int g) const { return form->grid(g); }
    // The member the screen stands on, read from the Members table's current row rather than from
    // any widget.
    int member() const { return c.dm->TableMembers.value("MemberID").toInt(); }
    // Puts the cursor into a cell and replaces its text by typing.
    void typeInto(int g, int column, const QString& text) {
        // Focus is moved to the grid's view only when it is outside the grid. Typing a second cell
        // of the same row then keeps whatever widget inside the grid already has the focus.
        if (!grid(g)->isAncestorOf(QApplication::focusWidget()))
            focusOn(grid(g)->view());
        // Ctrl+A after choosing the column selects the cell's present text, so the typed text
        // replaces it instead of being appended.
        grid(g)->selectColumn(column);
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    // A new row through the navigator's Insert, its cells typed, Post.
    void newRow(int g, const QStringList& cells) {
        // The grid is focused before Insert, so the new row starts with the grid ready for typing.
        focusOn(grid(g)->view());
        form->navigator(g)->click(NavButton::Insert);
        // A null entry (written {} in the data) leaves its column untouched, while an empty string
        // would be typed. For example, {"ferns 2/7/2026", {}, "y"} skips column 1, the looked-up
        // Hours.
        for (int i = 0; i < cells.size(); ++i)
            if (!cells[i].isNull())
                typeInto(g, i, cells[i]);
        // After Post, a refused row stays in Insert with its message recorded; an accepted row is
        // written and the table returns to Browse.
        form->navigator(g)->click(NavButton::Post);
    }
    // Each result row comes back as one string with the columns joined by '|', as the expected
    // lists such as "Birds 1/17/2026|Ferns 2/7/2026" show.
    QStringList db(const QString& statement, const QVariantList& binds = {}) const {
        return rowsOf(c.dm->database(), statement, binds);
    }
    // The table name is pasted into the statement. Callers pass literal names or names taken from
    // a table definition.
    int count(const QString& tableName) const {
        return db("SELECT count(*) FROM " + tableName).value(0).toInt();
    }
};

} // namespace

class TestGuiParticipation : public QObject {
    Q_OBJECT
private slots:
    // Global data: every test function runs once for each row engineRows adds.
    void initTestCase_data() { qf::test::engineRows(); }
    // Set per test function, so any warning matching this text fails whichever test produced it.
    void init() { QTest::failOnWarning(QRegularExpression("commitData called with an editor")); }
    // Without registration, screenFactory cannot build the screen classes named in the data rows.
    void initTestCase() { registerAllScreens(); }
    void opensOnRememberedMember_data();
    void opensOnRememberedMember();
    void columnsFitTheGrid_data();
    void columnsFitTheGrid();
    void findAndNavigateMembers_data();
    void findAndNavigateMembers();
    void emptyMemberShowsZeroTotals_data();
    void emptyMemberShowsZeroTotals();
    void newRowUpdatesTotals_data();
    void newRowUpdatesTotals();
    void refusedRowStaysInEditing_data();
    void refusedRowStaysInEditing();
    void makeUpClasses();
    void arrowsWrapBetweenRows_data();
    void arrowsWrapBetweenRows();
    void tabInWrapColumn_data();
    void tabInWrapColumn();
    void transferTabIntoComments();
    void transferCommentOnItsOwnRow();
    void typedNumbersInGrids_data();
    void typedNumbersInGrids();
    void typedOverStoredHours_data();
    void typedOverStoredHours();
    void deleteInDateColumns_data();
    void deleteInDateColumns();
    void ctrlDeleteAsksTheGenericQuestion_data();
    void ctrlDeleteAsksTheGenericQuestion();
    void meetingAttendance();
    void nonMemberHours();
    void titleSortKeepsTheMember();
    void folderItemsOpenAfterFindingOnMembers_data();
    void folderItemsOpenAfterFindingOnMembers();
};

void TestGuiParticipation::opensOnRememberedMember_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("findFocused");
    for (const QString& cls : AllScreens) {
        // The remembered member exists, so the screen opens on Ann and the focus is not put into
        // the find box.
        QTest::addRow("%s, Ann", qPrintable(cls)) << cls << 1 << 1 << false;
        // Nobody remembered (or a number that is no member): the first
        // member in last-name order, the focus in the find box.
        QTest::addRow("%s, none", qPrintable(cls)) << cls << 0 << 2 << true;
        // Number 77 belongs to no member. It is handled like no remembered member at all: Adams
        // (2) is shown and the find box has the focus.
        QTest::addRow("%s, unknown", qPrintable(cls)) << cls << 77 << 2 << true;
    }
}

void TestGuiParticipation::opensOnRememberedMember() {
    QFETCH(QString, cls);
    QFETCH(int, remembered);
    QFETCH(int, shown);
    QFETCH(bool, findFocused);
    Screen s(cls, remembered);
    QVERIFY(s.show());
    // member() reads the Members table, while the next two lines check what the labels show. The
    // screen must agree in both places.
    QCOMPARE(s.member(), shown);
    QCOMPARE(s.form->idLabel()->text(), QString::number(shown));
    // Only members 1 and 2 occur as shown values in the data, so the other name is Adams.
    QCOMPARE(s.form->memberField("LastName")->text(), shown == 1 ? "Lee" : "Adams");
    QCOMPARE(s.form->findBox()->hasFocus(), findFocused);
    if (shown == 1) {
        QCOMPARE(s.form->memberField("City")->text(), QString("Fernley"));
        QCOMPARE(s.form->memberField("ZipCode")->text(), QString("89408"));
    }
    // Every grid shows the member's rows only.
    for (int g = 0; g < s.form->gridCount(); ++g) {
        // The grid shows exactly the table's records, and the next loop checks each of them
        // belongs to the shown member.
        QCOMPARE(s.grid(g)->model()->rowCount(), s.table(g).recordCount());
        for (const Row& r : s.table(g).rows())
            QCOMPARE(r.values.value(s.table(g).fieldIndex("MemberID")).toInt(), shown);
    }
    QVERIFY(s.form->closeForm());
    // Closing the screen must also close the Members table it positioned.
    QVERIFY(!s.c.dm->TableMembers.isOpen());
}

void TestGuiParticipation::columnsFitTheGrid_data() {
    QTest::addColumn<QString>("cls");
    for (const QString& cls : AllScreens)
        QTest::newRow(qPrintable(cls)) << cls;
}

// Every column stays in view, on opening and after moving to a member
// with no rows.
void TestGuiParticipation::columnsFitTheGrid() {
    QFETCH(QString, cls);
    Screen s(cls);
    QVERIFY(s.show());
    auto fits = [&](const char* when) {
        // Pending layout events are handled first, so the header and viewport sizes are the ones
        // actually shown.
        QApplication::processEvents();
        for (int g = 0; g < s.form->gridCount(); ++g) {
            QTableView* v = s.grid(g)->view();
            const int length = v->horizontalHeader()->length();
            const int room = v->viewport()->width();
            // The columns must fill the viewport to within 4 px without exceeding it. For example,
            // a 600 px viewport accepts header lengths from 596 to 600.
            QVERIFY2(length <= room && length >= room - 4,
                     qPrintable(QString("%1, grid %2: columns %3 px in %4 px")
                                    .arg(when)
                                    .arg(g)
                                    .arg(length)
                                    .arg(room)));
        }
    };
    fits("opened");
    // Cy has no rows. This checks that the column widths still fill the grid when it is empty.
    s.form->memberNavigator()->click(NavButton::Next);
    QCOMPARE(s.member(), 3);
    fits("next member");
}

void TestGuiParticipation::findAndNavigateMembers_data() {
    QTest::addColumn<QString>("cls");
    for (const QString& cls : AllScreens)
        QTest::newRow(qPrintable(cls)) << cls;
}

void TestGuiParticipation::findAndNavigateMembers() {
    QFETCH(QString, cls);
    // Member 0 is remembered, so the screen opens on Adams with the focus in the find box, which
    // the next lines depend on.
    Screen s(cls, 0);
    QVERIFY(s.show());
    FindBox* find = s.form->findBox();
    QVERIFY(find->hasFocus());
    // Letter case does not matter; the whole name must match.
    find->setEditText("lee, ann");
    QVERIFY(find->findNow());
    QCOMPARE(s.member(), 1);
    QCOMPARE(s.c.dm->state.CurrentPersonID, 1);
    QVERIFY(s.grid(0)->isAncestorOf(QApplication::focusWidget()));
    // The first meeting grid holds Ann's single monthly meeting; every other screen's first grid
    // holds her two rows.
    QCOMPARE(s.grid(0)->model()->rowCount(), cls == "TFormMeetingAttendance" ? 1 : 2);
    find->setEditText("Lee");
    // A last name alone is no whole-name match. The search fails with an error message and leaves
    // the member where it was.
    QVERIFY(!find->findNow());
    QCOMPARE(s.c.messages.errors, QStringList{"Lee was not found!"});
    QCOMPARE(s.member(), 1);
    // The member navigator moves and remembers.
    s.form->memberNavigator()->click(NavButton::Next);
    QCOMPARE(s.member(), 3);
    QCOMPARE(s.c.dm->state.CurrentPersonID, 3);
    QCOMPARE(s.grid(0)->model()->rowCount(), 0);
    // The member navigator only moves between members; its Insert button is hidden.
    QVERIFY(s.form->memberNavigator()->button(NavButton::Insert)->isHidden());
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::emptyMemberShowsZeroTotals_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QList<int>>("columns");
    // These single-total screens sum hours in column 1.
    QTest::newRow("classes") << "TFormClasswork" << QList<int>{1};
    QTest::newRow("training") << "TFormTrainingParticipation" << QList<int>{1};
    QTest::newRow("trips") << "TFormTripParticipation" << QList<int>{1};
    // The events screen sums event hours in column 2 and travel hours in column 3.
    QTest::newRow("events") << "TFormEventParticipation" << QList<int>{2, 3};
}

void TestGuiParticipation::emptyMemberShowsZeroTotals() {
    QFETCH(QString, cls);
    QFETCH(QList<int>, columns);
    // Member 2 has no rows, so each total column must show 0.00 rather than stay blank. Column 0
    // carries no total.
    Screen s(cls, 2);
    QVERIFY(s.show());
    QCOMPARE(s.grid(0)->model()->rowCount(), 0);
    for (int col : columns)
        QCOMPARE(s.grid(0)->footerText(col), QString("0.00"));
    QVERIFY(s.grid(0)->footerText(0).isEmpty());
}

void TestGuiParticipation::newRowUpdatesTotals_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("before"); // footer of the total columns
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("stored"); // the new row as the database has it
    // Keys typed in another letter case are stored as the activity has them
    // (field trips match exactly).
    QTest::newRow("classes") << "TFormClasswork" << QStringList{"ferns 2/7/2026", {}, "y"}
                             << QStringList{"6.00"} << QStringList{"7.50"}
                             << "SELECT Class, Recommend FROM ClassParticipation WHERE MemberID = "
                                "1 AND lower(Class) LIKE 'ferns%'|Ferns 2/7/2026|Y";
    // "BEES" is stored as "Bees 4/1/2026" and "n" as "N". Bees' 1.25 hours take 5.00 to 6.25.
    QTest::newRow("training")
        << "TFormTrainingParticipation" << QStringList{"BEES 4/1/2026", {}, "n"}
        << QStringList{"5.00"} << QStringList{"6.25"}
        << "SELECT Training, Recommend FROM AdvancedTrainingParticipation "
           "WHERE MemberID = 1 AND lower(Training) LIKE 'bees%'|Bees 4/1/2026|N";
    // Trip keys are typed in their exact case. A Recommend of "x" is not stored at all, so
    // coalesce shows 'empty'. Pond's 2.5 hours take 11.00 to 13.50.
    QTest::newRow("trips") << "TFormTripParticipation" << QStringList{"Pond 6/6/2026", {}, "x"}
                           << QStringList{"11.00"} << QStringList{"13.50"}
                           << "SELECT Trip, coalesce(Recommend, 'empty') FROM "
                              "FieldTripParticipation WHERE MemberID = 1 AND lower(Trip) LIKE "
                              "'pond%'|Pond 6/6/2026|empty";
    // The new row adds 4 event hours and 1 travel hour: 5.00 becomes 9.00 and 1.50 becomes 2.50.
    // The date 7/1/2026 is stored as 2026-07-01.
    QTest::newRow("events") << "TFormEventParticipation"
                            << QStringList{"cleanup 6/1/2026", "7/1/2026", "4", "1", "Y"}
                            << QStringList{"5.00", "1.50"} << QStringList{"9.00", "2.50"}
                            << "SELECT Event, EventDate, EventHours FROM "
                               "VolunteerEventsParticipation WHERE MemberID = 1 AND EventDate = "
                               "'2026-07-01'|Cleanup 6/1/2026|2026-07-01|4";
}

void TestGuiParticipation::newRowUpdatesTotals() {
    QFETCH(QString, cls);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, stored);
    Screen s(cls);
    QVERIFY(s.show());
    // The number of expected footers picks the total columns: one footer means column 1, two mean
    // event and travel hours in columns 2 and 3.
    const QList<int> totalColumns = before.size() == 1 ? QList<int>{1} : QList<int>{2, 3};
    for (int i = 0; i < totalColumns.size(); ++i)
        QCOMPARE(s.grid(0)->footerText(totalColumns[i]), before[i]);
    s.newRow(0, cells);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.table(0).state(), DataSetState::Browse);
    for (int i = 0; i < totalColumns.size(); ++i)
        QCOMPARE(s.grid(0)->footerText(totalColumns[i]), after[i]);
    // The text before the first '|' is the query; section('|', 1) returns everything after it,
    // which is the expected row with its own '|' separators.
    const QString statement = stored.section('|', 0, 0);
    QCOMPARE(s.db(statement), QStringList{stored.section('|', 1)});
    // The Hours column of an attended activity shows the activity's hours.
    if (totalColumns.size() == 1) {
        // The new row is current after Post. Its Hours cell shows the activity's own hours: Ferns
        // 1.50, Pond 2.50, Bees 1.25.
        const int row = s.grid(0)->model()->currentRow();
        QCOMPARE(s.grid(0)->model()->displayText(row, 1), cls == "TFormClasswork" ? "1.50"
                                                          : cls == "TFormTripParticipation"
                                                              ? "2.50"
                                                              : "1.25");
    }
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::refusedRowStaysInEditing_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("grid");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("kept"); // field:value still in the row
    // Birds (1/17) falls before Ann joined on 1/20. Class is emptied, while the typed Recommend
    // "Y" stays in the row.
    QTest::newRow("class before joining")
        << "TFormClasswork" << 0 << QStringList{"Birds 1/17/2026", {}, "Y"}
        << "Cannot attend a class that occurred before they became a member. Please reselect "
           "class."
        << "Class"
        << "Recommend:Y";
    // Bats matches no class at all. The message differs from the before-joining one, and Class is
    // emptied all the same.
    QTest::newRow("unknown class") << "TFormClasswork" << 0 << QStringList{"Bats 1/1/2026"}
                                   << "Class entered does not match any known class!"
                                   << "Class"
                                   << "";
    QTest::newRow("training before joining")
        << "TFormTrainingParticipation" << 0 << QStringList{"Early 1/5/2026", {}, "N"}
        << "Cannot attend a class that occurred before they became a member. Please reselect "
           "class."
        << "Training"
        << "Recommend:N";
    QTest::newRow("trip before joining")
        << "TFormTripParticipation" << 0 << QStringList{"Frost 1/2/2026"}
        << "Cannot attend a field trip that occurred before they became a member. Please "
           "reselect field trip."
        << "Trip"
        << "";
    // Pond exists, but trip keys must match in letter case, so "pond" is refused as unknown.
    QTest::newRow("trip in another letter case")
        << "TFormTripParticipation" << 0 << QStringList{"pond 6/6/2026"}
        << "Field trip entered does not match any known trip!"
        << "Trip"
        << "";
    // Old Count ended on 1/4, before the 1/20 joining date. The typed EventHours of 2 stay in the
    // row.
    QTest::newRow("event ended before joining")
        << "TFormEventParticipation" << 0 << QStringList{"Old Count 1/3/2026", "1/3/2026", "2"}
        << "Cannot attend event that ended before they became a member. Please reselect class."
        << "Event"
        << "EventHours:2";
    // Bird Walk ends on 5/3, so 5/4 is refused. Only EventDate is emptied; the Event stays.
    QTest::newRow("event date after its end")
        << "TFormEventParticipation" << 0 << QStringList{"Bird Walk 5/1/2026", "5/4/2026", "3"}
        << "Event date cannot be after event end!"
        << "EventDate"
        << "Event:Bird Walk 5/1/2026";
    QTest::newRow("meeting before joining")
        << "TFormMeetingAttendance" << 0 << QStringList{"1/13/2026"}
        << "Cannot attend a meeting that occurred before they became a member. Please reselect "
           "meeting."
        << "Meeting"
        << "";
    // Hours was left untyped, so the row is refused for a missing value. Hours is the empty field
    // and the typed Event stays.
    QTest::newRow("transfer without hours")
        << "TFormTransfer" << 0 << QStringList{"Transfer", "Training", "3/1/2025"}
        << "Type, Event, Date, and Hours cannot be null. Please enter a value or cancel the edit."
        << "Hours"
        << "Event:Training";
}

void TestGuiParticipation::refusedRowStaysInEditing() {
    QFETCH(QString, cls);
    QFETCH(int, grid);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    QFETCH(QString, emptied);
    QFETCH(QString, kept);
    Screen s(cls);
    QVERIFY(s.show());
    const QString tableName = s.table(grid).tableDef()->name;
    const int before = s.count(tableName);
    // Columns 1 and 2 cover the total columns of every screen in the data. On screens without
    // totals both are simply compared as they are.
    const QStringList footerBefore = {s.grid(grid)->footerText(1), s.grid(grid)->footerText(2)};
    s.newRow(grid, cells);
    QCOMPARE(s.c.messages.errors, QStringList{error});
    // A refused row stays in Insert with the offending field emptied, so the user can correct it.
    QCOMPARE(s.table(grid).state(), DataSetState::Insert);
    QVERIFY(s.table(grid).isNull(emptied));
    if (!kept.isEmpty())
        QCOMPARE(s.table(grid).text(kept.section(':', 0, 0)), kept.section(':', 1));
    QCOMPARE(s.count(tableName), before);
    // The member stays while the row is refused again on the way.
    s.c.messages.clear();
    // Moving to another member tries to post the pending row again. It is refused a second time
    // (one more error), and the screen stays on member 1.
    s.form->memberNavigator()->click(NavButton::Next);
    QCOMPARE(s.member(), 1);
    QCOMPARE(s.c.messages.errors.size(), 1);
    // Only Cancel gets rid of the refused row. The footers return to their values from before the
    // attempt.
    s.form->navigator(grid)->click(NavButton::Cancel);
    QCOMPARE(s.table(grid).state(), DataSetState::Browse);
    QCOMPARE((QStringList{s.grid(grid)->footerText(1), s.grid(grid)->footerText(2)}), footerBefore);
    QVERIFY(s.form->closeForm());
    // Closing after Cancel writes nothing, so the row count is unchanged.
    QCOMPARE(s.count(tableName), before);
}

void TestGuiParticipation::makeUpClasses() {
    Screen s("TFormClasswork");
    QVERIFY(s.show());
    Table& makeUp = s.table(1);
    QCOMPARE(s.form->gridCount(), 2);
    // The make-up grid has two columns, OriginalClass and MakeUpClass.
    QCOMPARE(s.grid(1)->model()->columns().size(), 2);
    // Making up Birds (missed) with Ferns, not yet attended: refused, the
    // make-up class emptied.
    s.newRow(1, {"Birds 1/17/2026", "ferns 2/7/2026"});
    QCOMPARE(s.c.messages.errors, QStringList{"This class has not been entered as Attended!"});
    QCOMPARE(makeUp.state(), DataSetState::Insert);
    QVERIFY(makeUp.isNull("MakeUpClass"));
    QCOMPARE(makeUp.text("OriginalClass"), QString("Birds 1/17/2026"));
    s.form->navigator(1)->click(NavButton::Cancel);
    // Ferns recorded as attended first; a make-up of an attended class is
    // refused; Birds made up with Ferns is written in the stored case.
    s.c.messages.clear();
    // Ferns entered as attended raises the class total from 6.00 to 7.50 and makes it usable as a
    // make-up.
    s.newRow(0, {"Ferns 2/7/2026"});
    QVERIFY(s.c.messages.errors.isEmpty());
    QCOMPARE(s.grid(0)->footerText(1), QString("7.50"));
    // Trees is already attended, so it cannot be an original missed class. This time OriginalClass
    // is the field emptied.
    s.newRow(1, {"trees 1/24/2026", "Ferns 2/7/2026"});
    QCOMPARE(s.c.messages.errors, QStringList{"This class has already been entered as Attended!"});
    QVERIFY(makeUp.isNull("OriginalClass"));
    s.c.messages.clear();
    // Only column 0 is retyped, and Ferns is still in column 1 from the previous attempt. The
    // lower-case "birds" is written in the stored case.
    s.typeInto(1, 0, "birds 1/17/2026");
    s.form->navigator(1)->click(NavButton::Post);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.db("SELECT OriginalClass, MakeUpClass FROM ClassMakeUp WHERE MemberID = 1"),
             QStringList{"Birds 1/17/2026|Ferns 2/7/2026"});
    // A make-up row adds no hours.
    QCOMPARE(s.grid(0)->footerText(1), QString("7.50"));
    // A missed class later than its make-up: refused, make-up emptied.
    s.newRow(1, {"Moss 2/14/2026", "Trees 1/24/2026"});
    QCOMPARE(s.c.messages.errors,
             QStringList{"Original class must have occured before the make-up class!"});
    QVERIFY(makeUp.isNull("MakeUpClass"));
    s.form->navigator(1)->click(NavButton::Cancel);
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::arrowsWrapBetweenRows_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("wrap");
    // The wrap column is where Right moves to the next row. For the three single-total screens it
    // is column 1, although a Recommend column follows it.
    QTest::newRow("classes") << "TFormClasswork" << 0 << 1;
    QTest::newRow("training") << "TFormTrainingParticipation" << 0 << 1;
    QTest::newRow("trips") << "TFormTripParticipation" << 0 << 1;
    QTest::newRow("events") << "TFormEventParticipation" << 0 << 4;
    QTest::newRow("transfer") << "TFormTransfer" << 0 << 3;
}

void TestGuiParticipation::arrowsWrapBetweenRows() {
    QFETCH(QString, cls);
    QFETCH(int, grid);
    QFETCH(int, wrap);
    Screen s(cls);
    QVERIFY(s.show());
    DataGrid* g = s.grid(grid);
    QCOMPARE(g->wrapColumn(), wrap);
    // The wrap checks need exactly Ann's two rows, one to move from and one to move to.
    QCOMPARE(g->model()->rowCount(), 2);
    focusOn(g->view());
    g->selectColumn(wrap);
    // Right in the wrap column goes on in column 0 of the next row.
    key(Qt::Key_Right);
    QCOMPARE(g->model()->currentRow(), 1);
    QCOMPARE(g->currentColumn(), 0);
    // Left in column 0 goes back to the wrap column of the row before.
    key(Qt::Key_Left);
    QCOMPARE(g->model()->currentRow(), 0);
    QCOMPARE(g->currentColumn(), wrap);
    // On the first row Left keeps the row and still selects the wrap column.
    g->selectColumn(0);
    // There is no row before the first, so Left stays on row 0 but still jumps to the wrap column.
    // The checks after it confirm that no edit or message resulted.
    key(Qt::Key_Left);
    QCOMPARE(g->model()->currentRow(), 0);
    QCOMPARE(g->currentColumn(), wrap);
    QCOMPARE(s.table(grid).state(), DataSetState::Browse);
    QVERIFY(s.c.messages.errors.isEmpty());
    // Down from the last row begins a clean new row in column 0.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(s.table(grid).state(), DataSetState::Insert);
    QCOMPARE(g->currentColumn(), 0);
    // Another member: the untouched new row goes without a message.
    s.form->memberNavigator()->click(NavButton::Next);
    QCOMPARE(s.member(), 3);
    QVERIFY(s.c.messages.errors.isEmpty());
    s.form->memberNavigator()->click(NavButton::Prior);
    QCOMPARE(s.member(), 1);
    // Down is pressed enough times to pass Ann's last row again; the check below requires an
    // untouched new row in Insert.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(s.table(grid).state(), DataSetState::Insert);
    // Closing the screen drops the untouched new row rather than refusing
    // it for its empty key.
    QVERIFY(s.form->closeForm());
    QVERIFY(s.c.messages.errors.isEmpty());
    // Only Ann's two seeded rows remain after the close.
    QCOMPARE(s.db("SELECT count(*) FROM " + s.table(grid).tableDef()->name + " WHERE MemberID = 1"),
             QStringList{"2"});
}

void TestGuiParticipation::tabInWrapColumn_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // With the wrap column before Recommend, Tab reaches Recommend.
    QTest::newRow("classes") << "TFormClasswork" << 1 << 2;
    QTest::newRow("training") << "TFormTrainingParticipation" << 1 << 2;
    QTest::newRow("trips") << "TFormTripParticipation" << 1 << 2;
    // For events the wrap column is 4, so Tab from travel hours (3) lands in column 4.
    QTest::newRow("events") << "TFormEventParticipation" << 3 << 4;
}

void TestGuiParticipation::tabInWrapColumn() {
    QFETCH(QString, cls);
    QFETCH(int, from);
    QFETCH(int, to);
    Screen s(cls);
    QVERIFY(s.show());
    focusOn(s.grid(0)->view());
    s.grid(0)->selectColumn(from);
    key(Qt::Key_Tab);
    // Tab stays on row 0 and the focus stays inside the grid, as the next two checks require.
    QCOMPARE(s.grid(0)->currentColumn(), to);
    QVERIFY(s.grid(0)->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(s.grid(0)->model()->currentRow(), 0);
}

void TestGuiParticipation::transferTabIntoComments() {
    Screen s("TFormTransfer");
    QVERIFY(s.show());
    auto* form = static_cast<TFormTransfer*>(s.form.get());
    DataGrid* g = s.grid(0);
    Table& t = s.table(0);
    QCOMPARE(g->model()->rowCount(), 2);
    // Column 3 of the transfer grid holds Hours, which has no footer total.
    QVERIFY(g->footerText(3).isEmpty());
    focusOn(g->view());
    // Down moves the cursor to a row, and the form remembers that row's Type and Event as the next
    // two lines check.
    key(Qt::Key_Down);
    const QString rowType = t.text("Type");
    QCOMPARE(form->rememberedType(), rowType);
    QCOMPARE(form->rememberedEvent(), t.text("Event"));
    g->selectColumn(3);
    // Tab in Hours: the Comments box of the same row.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->comments());
    QCOMPARE(t.text("Type"), rowType);
    type("Granted by the board");
    // Leaving the box: column 0 of the same row; the comment is written.
    key(Qt::Key_Tab);
    QVERIFY(g->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(g->currentColumn(), 0);
    QCOMPARE(t.text("Type"), rowType);
    s.form->navigator(0)->click(NavButton::Post);
    // The two seeded rows differ in Type, so binding the remembered Type selects only the row that
    // was commented.
    QCOMPARE(s.db("SELECT Notes FROM Transfer WHERE MemberID = 1 AND Type = ?", {rowType}),
             QStringList{"Granted by the board"});
    // A new row typed in the grid with its comment.
    s.c.messages.clear();
    // "8/1/2025" is stored as 2025-08-01 and "2.5" as 2.5, as the query below expects.
    s.newRow(0, {"Exception", "Training", "8/1/2025", "2.5"});
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.db("SELECT Type, Event, Date, Hours FROM Transfer WHERE MemberID = 1 AND Event = "
                  "'Training'"),
             QStringList{"Exception|Training|2025-08-01|2.5"});
    QVERIFY(s.form->closeForm());
}

// Two rows of the same Type and Activity: Tab from Hours goes to the
// Comments of the row the cursor is on, and the comment is saved there.
void TestGuiParticipation::transferCommentOnItsOwnRow() {
    Screen s("TFormTransfer");
    // This row shares Type 'Transfer' and Event 'Classes' with a seeded row. Only its Date tells
    // the two apart.
    sql(s.c, "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) VALUES "
             "(1, 'Transfer', 'Classes', '2025-08-01', 3)");
    QVERIFY(s.show());
    auto* form = static_cast<TFormTransfer*>(s.form.get());
    DataGrid* g = s.grid(0);
    Table& t = s.table(0);
    QCOMPARE(g->model()->rowCount(), 3);
    focusOn(g->view());
    // At most three Downs stop on the 8/1/2025 row, whatever order the grid shows the three rows
    // in.
    for (int i = 0; i < 3 && t.value("Date").toDate() != QDate(2025, 8, 1); ++i)
        key(Qt::Key_Down);
    QCOMPARE(t.value("Date").toDate(), QDate(2025, 8, 1));
    g->selectColumn(3);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->comments());
    QCOMPARE(t.value("Date").toDate(), QDate(2025, 8, 1));
    type("Second course");
    key(Qt::Key_Tab);
    QVERIFY(g->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(t.value("Date").toDate(), QDate(2025, 8, 1));
    s.form->navigator(0)->click(NavButton::Post);
    // The older row keeps its note and the new one gets the comment. coalesce turns a NULL note
    // into '' so a missing comment compares as empty.
    QCOMPARE(s.db("SELECT Date, coalesce(Notes, '') FROM Transfer WHERE MemberID = 1 AND Event = "
                  "'Classes' ORDER BY Date"),
             (QStringList{"2025-06-01|From the north chapter", "2025-08-01|Second course"}));
    QVERIFY(s.form->closeForm());
}

// Numbers typed into the hours cells of the participation grids: read as
// typed (a decimal comma when there is no point) or refused with a message,
// as are more hours than a day holds; offered kinds typed in other letters
// are saved as offered.
void TestGuiParticipation::typedNumbersInGrids_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");  // empty: written
    QTest::addColumn<QString>("stored"); // statement|the new row as stored
    const QString events = "TFormEventParticipation";
    // Without a '|' part this same statement is also the expected-empty query of the refused rows
    // below.
    const QString eventRow = "SELECT Event, EventHours, TravelHours FROM "
                             "VolunteerEventsParticipation WHERE EventDate = '2026-07-01'";
    // With no point present, the commas are read as decimal commas: "1,5" becomes 1.5 and "0,25"
    // becomes 0.25. "cleanup" is stored as "Cleanup 6/1/2026".
    QTest::newRow("event hours with decimal commas")
        << events << QStringList{"cleanup 6/1/2026", "7/1/2026", "1,5", "0,25"} << ""
        << eventRow + "|Cleanup 6/1/2026|1.5|0.25";
    QTest::newRow("event hours with an exponent")
        << events << QStringList{"Cleanup 6/1/2026", "7/1/2026", "1e12"}
        << "1e12 is not a valid number" << eventRow;
    QTest::newRow("event hours as a time")
        << events << QStringList{"Cleanup 6/1/2026", "7/1/2026", "8:30"}
        << "8:30 is not a valid number" << eventRow;
    QTest::newRow("event hours with a unit")
        << events << QStringList{"Cleanup 6/1/2026", "7/1/2026", "2h"} << "2h is not a valid number"
        << eventRow;
    // Travel is left untyped and counts as 0.00. The message shows the sum as 99999999999.00,
    // above the 24 hour limit.
    QTest::newRow("event hours beyond a day")
        << events << QStringList{"Cleanup 6/1/2026", "7/1/2026", "99999999999"}
        << "One day's row holds at most 24 hours: 99999999999.00 event hours and 0.00 travel "
           "hours make 99999999999.00."
        << eventRow;
    // 20 + 4.50 = 24.50, just over the 24 hours one day's row may hold.
    QTest::newRow("event and travel hours beyond a day")
        << events << QStringList{"Cleanup 6/1/2026", "7/1/2026", "20", "4,5"}
        << "One day's row holds at most 24 hours: 20.00 event hours and 4.50 travel hours make "
           "24.50."
        << eventRow;
    const QString transferRow = "SELECT Type, Event, Hours FROM Transfer WHERE Date = '2025-08-01'";
    // "exception" and "volunteer" are stored in the offered letter case, and "2,5" is stored as
    // 2.5.
    QTest::newRow("transfer in small letters, decimal comma")
        << "TFormTransfer" << QStringList{"exception", "volunteer", "8/1/2025", "2,5"} << ""
        << transferRow + "|Exception|Volunteer|2.5";
    QTest::newRow("transfer hours with a letter")
        << "TFormTransfer" << QStringList{"Exception", "Volunteer", "8/1/2025", "2x"}
        << "2x is not a valid number" << transferRow;
}

void TestGuiParticipation::typedNumbersInGrids() {
    QFETCH(QString, cls);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    QFETCH(QString, stored);
    Screen s(cls);
    QVERIFY(s.show());
    s.newRow(0, cells);
    QCOMPARE(s.c.messages.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    // A refused row writes nothing, so its query must return no rows at all.
    const QStringList want = error.isEmpty() ? QStringList{stored.section('|', 1)} : QStringList{};
    QCOMPARE(s.db(stored.section('|', 0, 0)), want);
    if (!error.isEmpty()) {
        // The refused row is still in Insert and is cancelled, so closing the form is not refused.
        QCOMPARE(s.table(0).state(), DataSetState::Insert);
        s.form->navigator(0)->click(NavButton::Cancel);
    }
    QVERIFY(s.form->closeForm());
}

// Text that is no number typed over a stored row's hours, then Return and
// Post, or a click on another row: the row keeps its stored hours and the
// user is told, never a number made of the text's first digits.
void TestGuiParticipation::typedOverStoredHours_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clickAnotherRow");
    // "8:30" must be refused outright, not read as 8.
    QTest::newRow("a time, Post") << "8:30" << false;
    QTest::newRow("a unit, Post") << "2h" << false;
    QTest::newRow("an exponent, another row") << "1e3" << true;
    QTest::newRow("both separators, another row") << "1.234,5" << true;
}

void TestGuiParticipation::typedOverStoredHours() {
    QFETCH(QString, typed);
    QFETCH(bool, clickAnotherRow);
    Screen s("TFormEventParticipation");
    QVERIFY(s.show());
    const QString stored = "SELECT EventHours FROM VolunteerEventsParticipation WHERE EventDate = "
                           "'2026-05-02'";
    // Bird Walk on 5/2 holds 3 event hours before anything is typed.
    QCOMPARE(s.db(stored), QStringList{"3"});
    QVERIFY(s.table(0).locate("EventDate", QDate(2026, 5, 2)));
    // A click on the cell, the text typed, Return; then a click on the
    // navigator's Post or on another row, as a person does it.
    QTableView* view = s.grid(0)->view();
    // The located record's number is used as the grid row to click, so the clicks land on that
    // stored row.
    const int row = s.table(0).recNo();
    // Column 2 holds EventHours.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 2)).center());
    type(typed);
    key(Qt::Key_Return);
    // The cell opened again on the text (a double-click, as Return does in
    // some windows) hands it back as typed.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(row, 2)).center());
    if (clickAnotherRow) {
        // Ann has two rows, so the other row is whichever of 0 and 1 is not current.
        const int other = row == 0 ? 1 : 0;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(other, 0)).center());
    } else {
        QTest::mouseClick(s.form->navigator(0)->button(NavButton::Post), Qt::LeftButton);
    }
    // contains() is used rather than an exact list, since more messages may be recorded along the
    // way.
    QVERIFY2(s.c.messages.errors.contains(typed + " is not a valid number"),
             qPrintable(s.c.messages.errors.join('\n')));
    // The stored 3 hours survive; nothing derived from the typed text was written.
    QCOMPARE(s.db(stored), QStringList{"3"});
    // Cancel only if the row is still in editing, so closing the form is not held up by it.
    if (s.table(0).isEditing())
        s.form->navigator(0)->click(NavButton::Cancel);
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::deleteInDateColumns_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("emptied");
    // Delete in the event Date column empties EventDate and puts the row into Edit.
    QTest::newRow("event Date") << "TFormEventParticipation" << 1 << "EventDate" << true;
    // Delete in the Hours column also puts the row into Edit, but EventDate stays filled.
    QTest::newRow("event Hours") << "TFormEventParticipation" << 2 << "EventDate" << false;
    QTest::newRow("transfer Date") << "TFormTransfer" << 2 << "Date" << true;
    QTest::newRow("transfer Type") << "TFormTransfer" << 0 << "Date" << false;
}

void TestGuiParticipation::deleteInDateColumns() {
    QFETCH(QString, cls);
    QFETCH(int, column);
    QFETCH(QString, date);
    QFETCH(bool, emptied);
    Screen s(cls);
    QVERIFY(s.show());
    focusOn(s.grid(0)->view());
    s.grid(0)->selectColumn(column);
    key(Qt::Key_Delete);
    // Every row of the data, date column or not, must leave Delete with the table in Edit.
    QCOMPARE(s.table(0).state(), DataSetState::Edit);
    QCOMPARE(s.table(0).isNull(date), emptied);
    // Cancel must bring the date back, as the next line checks.
    s.form->navigator(0)->click(NavButton::Cancel);
    QVERIFY(!s.table(0).isNull(date));
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::ctrlDeleteAsksTheGenericQuestion_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("footerColumn"); // -1: no totals
    QTest::addColumn<QString>("footerAfter");
    // Deleting the current row leaves 4.00. Of Trees (4) and Soils (2), Soils is the one removed.
    QTest::newRow("classes") << "TFormClasswork" << 0 << 1 << "4.00";
    // Owls (3) stays and Moths (2) goes, so 5.00 becomes 3.00.
    QTest::newRow("training") << "TFormTrainingParticipation" << 0 << 1 << "3.00";
    // Marsh (5) stays and Dunes (6) goes, so 11.00 becomes 5.00.
    QTest::newRow("trips") << "TFormTripParticipation" << 0 << 1 << "5.00";
    // Cleanup's 2 event hours remain of 5.00, so the Bird Walk row (3) is the one removed.
    QTest::newRow("events") << "TFormEventParticipation" << 0 << 2 << "2.00";
    QTest::newRow("monthly meetings") << "TFormMeetingAttendance" << 0 << -1 << "";
    QTest::newRow("non-members") << "TFormNonMembers" << 0 << -1 << "";
    QTest::newRow("transfer") << "TFormTransfer" << 0 << -1 << "";
}

// Ctrl+Delete asks "Delete record?"; Cancel keeps the row, OK deletes it
// and the totals follow.
void TestGuiParticipation::ctrlDeleteAsksTheGenericQuestion() {
    QFETCH(QString, cls);
    QFETCH(int, grid);
    QFETCH(int, footerColumn);
    QFETCH(QString, footerAfter);
    Screen s(cls);
    QVERIFY(s.show());
    const QString tableName = s.table(grid).tableDef()->name;
    const int before = s.count(tableName);
    focusOn(s.grid(grid)->view());
    // The answers are used in order: the first Ctrl+Delete is answered Cancel and the second OK.
    s.c.messages.answers = {false, true};
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(s.c.messages.confirmations, QStringList{"Delete record?"});
    // The question offers OK and Cancel buttons.
    QCOMPARE(s.c.messages.confirmButtons, QList<ConfirmButtons>{ConfirmButtons::OkCancel});
    QCOMPARE(s.count(tableName), before);
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(s.count(tableName), before - 1);
    // After the delete, the grid shows as many rows as the table still has.
    QCOMPARE(s.grid(grid)->model()->rowCount(), s.table(grid).recordCount());
    if (footerColumn >= 0)
        QCOMPARE(s.grid(grid)->footerText(footerColumn), footerAfter);
    QVERIFY(s.c.messages.errors.isEmpty());
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::meetingAttendance() {
    Screen s("TFormMeetingAttendance");
    QVERIFY(s.show());
    QCOMPARE(s.form->gridCount(), 2);
    for (int g = 0; g < 2; ++g) {
        DbNavigator* nav = s.form->navigator(g);
        // Both meeting navigators hide First but show Insert and Refresh.
        QVERIFY(nav->button(NavButton::First)->isHidden());
        QVERIFY(!nav->button(NavButton::Insert)->isHidden());
        QVERIFY(!nav->button(NavButton::Refresh)->isHidden());
    }
    QCOMPARE(s.grid(0)->model()->rowCount(), 1);
    QCOMPARE(s.grid(1)->model()->rowCount(), 0);
    // A board meeting added through its navigator; a click focuses its grid.
    focusOn(s.form->findBox());
    s.form->navigator(1)->click(NavButton::Insert);
    QVERIFY(s.grid(1)->isAncestorOf(QApplication::focusWidget()));
    // 3/20/2026 is a board meeting after Ann joined; it is stored as 2026-03-20.
    s.typeInto(1, 0, "3/20/2026");
    s.form->navigator(1)->click(NavButton::Post);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.db("SELECT MemberID, Meeting FROM BoardMeetingParticipation"),
             QStringList{"1|2026-03-20"});
    // The generic delete asks its question.
    s.c.messages.answers = {false};
    s.form->navigator(0)->click(NavButton::Delete);
    QCOMPARE(s.c.messages.confirmations, QStringList{"Delete record?"});
    QCOMPARE(s.count("MonthlyMeetingParticipation"), 1);
    s.c.messages.answers = {true};
    s.form->navigator(0)->click(NavButton::Delete);
    QCOMPARE(s.count("MonthlyMeetingParticipation"), 0);
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::nonMemberHours() {
    Screen s("TFormNonMembers");
    QVERIFY(s.show());
    DataGrid* g = s.grid(0);
    QCOMPARE(g->model()->rowCount(), 2);
    // The footer row is shown, without totals.
    for (int col = 0; col < 3; ++col)
        QVERIFY(g->footerText(col).isEmpty());
    QVERIFY(!g->findChildren<QWidget*>().isEmpty());
    // The hours cell is skipped, and the row is written with HoursVolunteers 0. The event name is
    // stored in the lower case it was typed in.
    s.newRow(0, {"bird walk 5/1/2026", "5/3/2026", {}});
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    // Hours default to 0.
    QCOMPARE(s.db("SELECT Event, HoursVolunteers FROM NonMembers WHERE EventDate = '2026-05-03'"),
             QStringList{"bird walk 5/1/2026|0"});
    QVERIFY(g->footerText(2).isEmpty());
    QVERIFY(s.form->closeForm());
}

void TestGuiParticipation::titleSortKeepsTheMember() {
    Screen s("TFormTripParticipation");
    QVERIFY(s.show());
    DataGrid* g = s.grid(0);
    // The order is saved so it can be checked again after the screen closes.
    const QStringList initial = s.table(0).order();
    g->titleSort(0);
    // A title sort keeps MemberID first, so the grid still shows only the current member's rows.
    // Dunes sorts before Marsh.
    QCOMPARE(s.table(0).order(), (QStringList{"MemberID", "Trip"}));
    QCOMPARE(g->model()->displayText(0, 0), QString("Dunes 5/5/2026"));
    // The looked-up Hours column sorts too.
    g->titleSort(1);
    // Sorting on the looked-up Hours puts Marsh (5.00) before Dunes (6.00).
    QCOMPARE(g->model()->displayText(0, 1), QString("5.00"));
    QCOMPARE(g->model()->rowCount(), 2);
    QVERIFY(s.form->closeForm());
    // Closing the screen restores the table's order from before the title sorts.
    QCOMPARE(s.table(0).order(), initial);
}

void TestGuiParticipation::folderItemsOpenAfterFindingOnMembers_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("slug"); // the item's picture is named after it
    // Slugs follow AllScreens position by position. Each gets the "participation-" prefix in the
    // row below.
    const QStringList slugs = {
        "classes",     "advanced-training",       "field-trips", "volunteer-events", "meetings",
        "non-members", "transfer-exception-hours"};
    for (int i = 0; i < AllScreens.size(); ++i)
        QTest::newRow(qPrintable(AllScreens[i])) << AllScreens[i] << "participation-" + slugs[i];
}

void TestGuiParticipation::folderItemsOpenAfterFindingOnMembers() {
    QFETCH(QString, cls);
    QFETCH(QString, slug);
    Chapter c;
    seed(c);
    TFormMain w(*c.dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int folder = -1, item = -1, membersItem = -1;
    // Every item of every folder is searched for the screen under test and for the members screen.
    // The last match found is kept for each.
    for (const ItemDef& def : itemDefs()) {
        const QList<ItemDef> items = folderItems(def.folder);
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].screenClass == cls) {
                folder = def.folder;
                item = i;
                // The item's slug must match the expected one for this screen.
                QCOMPARE(screenSlug(items[i]), slug);
            }
            if (items[i].screenClass == "TFormMemberMain")
                membersItem = i;
        }
    }
    QVERIFY(folder >= 0 && item >= 0 && membersItem >= 0);
    // The members screen is opened first, so the member found there is what the participation
    // screen opens on.
    QVERIFY(w.clickItem(membersItem));
    auto* members = qobject_cast<TFormMemberMain*>(w.openScreen());
    QVERIFY(members);
    // Finding Cy Young remembers member 3, as the next check confirms.
    members->findBox()->setEditText("Young, Cy");
    QVERIFY(members->findBox()->findNow());
    QCOMPARE(c.dm->state.CurrentPersonID, 3);
    // The folder button must be clicked before its item button can be clicked.
    QTest::mouseClick(w.folderBar()->folderButton(folder), Qt::LeftButton);
    FolderItemButton* button = w.folderBar()->itemButton(folder, item);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    auto* screen = qobject_cast<TParticipationForm*>(w.openScreen());
    QVERIFY(screen);
    QCOMPARE(w.openScreenClass(), cls);
    // The participation screen opens on member 3, found on the members screen, and shows no error.
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3);
    QCOMPARE(screen->idLabel()->text(), QString("3"));
    QVERIFY(c.messages.errors.isEmpty());
}

QTEST_MAIN(TestGuiParticipation)
#include "tst_gui_participation.moc"
