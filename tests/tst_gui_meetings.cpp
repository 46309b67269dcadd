// The Meetings screen driven through its two groups: a new meeting typed
// in, Update Attendance counting the members recorded as present, the two
// questions of a delete, the date keys, and Tab into the Comments box and
// back to the meeting last visited.

#include "guisupport.h"

#include "screens/activities/formmeetings.h"
#include "toolkit/datagrid.h"
#include "toolkit/widgets/navigator.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// The first of the two questions a delete asks; deleteAsksTwice expects it, then "Delete record?",
// trimmed to as many questions as the answers allow.
const QString MeetingQuestion =
    "Deleting meeting will also delete associated meeting participation. Delete now?";

// Any group other than Board maps to MonthlyMeetings. The participation table is named by
// replacing "Meetings" with "MeetingParticipation", so BoardMeetings becomes
// BoardMeetingParticipation.
QString tableOf(TFormMeetings::Group g) {
    return g == TFormMeetings::Board ? "BoardMeetings" : "MonthlyMeetings";
}

// Three meetings in each table: two members at the first, one at the
// second, nobody at the third (whose stale count must become 0).
void seed(Chapter& c) {
    // Members 1 and 2 are the people whose participation is recorded below. The two contacts are
    // the only speakers offered, so the Speaker pick list is exactly "Al Bee" and "Cy Young".
    addMember(c, 1, "Ann", "Lee");
    addMember(c, 2, "Bob", "Adams");
    sql(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, WholeName, ReverseName) VALUES "
           "(1, 'Cy', 'Young', 'Cy Young', 'Young, Cy'), (2, 'Al', 'Bee', 'Al Bee', 'Bee, Al')");
    // Both tables get identical meetings, so a test on one group can prove the other kept its
    // seeded counts of NULL, 5 and 9.
    for (const QString t : {"BoardMeetings", "MonthlyMeetings"}) {
        sql(c, "INSERT INTO " + t +
                   " (Meeting, ProgramTitle, Attendance) VALUES ('2008-01-10', 'Budget', NULL), "
                   "('2008-02-14', 'Plans', 5), ('2008-03-13', 'Review', 9)");
        // Two rows for 2008-01-10, one for 2008-02-14 and none for 2008-03-13, so a recount in
        // date order gives 2, 1, 0.
        sql(c, "INSERT INTO " + QString(t).replace("Meetings", "MeetingParticipation") +
                   " (MemberID, Meeting) VALUES (1, '2008-01-10'), (2, '2008-01-10'), "
                   "(2, '2008-02-14')");
    }
}

} // namespace

class TestGuiMeetings : public QObject {
    Q_OBJECT
private slots:
    // Every test function below runs once for each global data row that engineRows adds.
    void initTestCase_data() { qf::test::engineRows(); }
    // A grid editor that the view has closed must not send its text again
    // (Qt says so with this warning): it would be meant for another row.
    void init() { QTest::failOnWarning(QRegularExpression("commitData called with an editor")); }
    void opensBothGroups();
    void newMeetingTypedAndWritten();
    void updateAttendance_data() { groups(); }
    void updateAttendance();
    void updateAttendanceOnEmptyTable_data() { groups(); }
    void updateAttendanceOnEmptyTable();
    void updateAttendanceAfterRetypedDate_data() { groups(); }
    void updateAttendanceAfterRetypedDate();
    void deleteAsksTwice_data();
    void deleteAsksTwice();
    void dateKeys_data();
    void dateKeys();
    void tabToCommentsAndBack();

private:
    // Shared data function: each test paired with it runs once for Board and once for Monthly,
    // with the group passed as an int column.
    void groups() {
        QTest::addColumn<int>("group");
        QTest::newRow("board") << int(TFormMeetings::Board);
        QTest::newRow("monthly") << int(TFormMeetings::Monthly);
    }
};

void TestGuiMeetings::opensBothGroups() {
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.groupBox(TFormMeetings::Board)->title(), QString("Board Meetings"));
    QCOMPARE(form.groupBox(TFormMeetings::Monthly)->title(), QString("Monthly Meetings"));
    QCOMPARE(form.updateButton(TFormMeetings::Board)->text(), QString("Update Attendance"));
    DatasetModel* board = form.grid(TFormMeetings::Board)->model();
    DatasetModel* monthly = form.grid(TFormMeetings::Monthly)->model();
    // All three seeded board meetings are loaded, and the date in column 1 shows as month/day/year
    // without leading zeros.
    QCOMPARE(board->rowCount(), 3);
    QCOMPARE(board->displayText(0, 1), QString("1/10/2008"));
    QCOMPARE(monthly->headerData(1, Qt::Horizontal).toString(), QString("Speaker"));
    // The Speaker column offers the contacts' whole names, Al Bee before Cy Young.
    QCOMPARE(monthly->columns()[1].pickItems, (QStringList{"Al Bee", "Cy Young"}));
    // Column 3 of the monthly grid (Attendance) is right-aligned; only the alignment bit is
    // tested.
    QVERIFY(monthly->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QCOMPARE(form.comments(TFormMeetings::Board)->toPlainText(), QString());
    // Board meetings come first in tab order.
    QVERIFY(form.groupBox(TFormMeetings::Board)->y() < form.groupBox(TFormMeetings::Monthly)->y());
    saveShot(&form, "activities-meetings");
    // Closing the form must also close every table it opened, including Contacts, which feeds the
    // speaker list.
    QVERIFY(form.closeForm());
    QVERIFY(!c.dm->TableBoardMeetings.isOpen());
    QVERIFY(!c.dm->TableMonthlyMeetings.isOpen());
    QVERIFY(!c.dm->TableContacts.isOpen());
}

void TestGuiMeetings::newMeetingTypedAndWritten() {
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    DataGrid* grid = form.grid(TFormMeetings::Monthly);
    focusOn(grid->view());
    // Insert starts a new row with the cursor in column 0, ProgramTitle.
    key(Qt::Key_Insert);
    QCOMPARE(c.dm->TableMonthlyMeetings.state(), DataSetState::Insert);
    QCOMPARE(grid->currentColumn(), 0);
    // Typed in lower case and written as "Bird songs", with its first letter raised.
    type("bird songs");
    key(Qt::Key_Tab);
    // Matches the pick item "Cy Young" without regard to case.
    type("cy young");
    key(Qt::Key_Tab);
    type("4/10/2008");
    key(Qt::Key_Tab); // a change of cell remembers the date
    QCOMPARE(form.rememberedMeeting(), QDate(2008, 4, 10));
    // Moving off the new row posts it. Attendance is left NULL because nothing was counted.
    key(Qt::Key_Up);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT ProgramTitle, Speaker, Attendance FROM "
                                      "MonthlyMeetings WHERE Meeting = '2008-04-10'"),
             QStringList{"Bird songs|Cy Young|<null>"});
    // A meeting without its date is refused and stays in editing.
    key(Qt::Key_Insert);
    type("Picnic");
    form.navigator(TFormMeetings::Monthly)->click(NavButton::Post);
    QCOMPARE(c.messages.errors,
             QStringList{"Meeting date must be filled out before posting the record!"});
    QCOMPARE(c.dm->TableMonthlyMeetings.state(), DataSetState::Insert);
    // Cancel discards the refused row, so closeForm has no pending insert to post.
    form.navigator(TFormMeetings::Monthly)->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

void TestGuiMeetings::updateAttendance() {
    QFETCH(int, group);
    const auto g = TFormMeetings::Group(group);
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    // Recounting one group must touch only that group's table: stale counts 9 and NULL are
    // overwritten, and the other table keeps NULL, 5, 9.
    QTest::mouseClick(form.updateButton(g), Qt::LeftButton);
    QCOMPARE(c.messages.informations, QStringList{"Attendance has been updated."});
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(c.messages.confirmations.isEmpty());
    const QString other =
        tableOf(g == TFormMeetings::Board ? TFormMeetings::Monthly : TFormMeetings::Board);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Attendance FROM " + tableOf(g) + " ORDER BY Meeting"),
             (QStringList{"2", "1", "0"}));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Attendance FROM " + other + " ORDER BY Meeting"),
             (QStringList{"<null>", "5", "9"}));
    // The grid shows the new count in its last column for the third meeting, so the recount
    // reaches the visible model as well as the database.
    QCOMPARE(form.grid(g)->model()->displayText(2, form.grid(g)->model()->columnCount() - 1),
             QString("0"));
    QVERIFY(form.closeForm());
}

void TestGuiMeetings::updateAttendanceOnEmptyTable() {
    QFETCH(int, group);
    const auto g = TFormMeetings::Group(group);
    Chapter c;
    // No seed, so both tables are empty.
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    // Entering the empty grid begins a new row; nothing typed, it is no
    // meeting to count.
    focusOn(form.grid(g)->view());
    QCOMPARE(form.grid(g)->dataset().state(), DataSetState::Insert);
    // The blank row that focusing the grid began must not be posted or counted; the table stays at
    // zero rows.
    QTest::mouseClick(form.updateButton(g), Qt::LeftButton);
    QCOMPARE(c.messages.informations, QStringList{"Attendance has been updated."});
    QVERIFY(c.messages.errors.isEmpty());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM " + tableOf(g)), QStringList{"0"});
    QVERIFY(form.closeForm());
}

// A meeting date retyped and not yet written, then Update Attendance: the
// participation rows follow the date when it is written, and are counted
// under the new date.
void TestGuiMeetings::updateAttendanceAfterRetypedDate() {
    QFETCH(int, group);
    const auto g = TFormMeetings::Group(group);
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    Table& t = *c.dm->tableFor(tableOf(g));
    // Makes the 2008-01-10 meeting current, the one with two participants.
    QVERIFY(t.locate("Meeting", QDate(2008, 1, 10)));
    // The new current row is announced before the grid is focused.
    DataSource::of(t)->notify();
    focusOn(form.grid(g)->view());
    // The date is column 1 in the board grid but column 2 in the monthly grid, where Speaker sits
    // at 1.
    form.grid(g)->selectColumn(g == TFormMeetings::Board ? 1 : 2); // the date column
    // Ctrl+A selects the editor's existing date so the typed date replaces it.
    key(Qt::Key_A, Qt::ControlModifier);
    type("1/11/2008");
    QCOMPARE(t.state(), DataSetState::Edit);
    // Clicked while the row is still in Edit. The expected result shows the new date written and
    // both participants counted under it, 2008-01-11 with 2.
    QTest::mouseClick(form.updateButton(g), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(c.messages.informations, QStringList{"Attendance has been updated."});
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT Meeting, Attendance FROM " + tableOf(g) + " ORDER BY Meeting"),
             (QStringList{"2008-01-11|2", "2008-02-14|1", "2008-03-13|0"}));
    QVERIFY(form.closeForm());
}

// answers are fed to the confirmations in order. questions is how many are expected to be asked: a
// No to the first question stops after one, and any Yes leads to the second.
void TestGuiMeetings::deleteAsksTwice_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    const auto board = int(TFormMeetings::Board), monthly = int(TFormMeetings::Monthly);
    QTest::newRow("board, navigator, No") << board << false << QList<bool>{false} << 1 << false;
    QTest::newRow("board, navigator, Yes then Cancel")
        << board << false << QList<bool>{true, false} << 2 << false;
    QTest::newRow("board, navigator, Yes then OK")
        << board << false << QList<bool>{true, true} << 2 << true;
    QTest::newRow("monthly, Ctrl+Delete, No")
        << monthly << true << QList<bool>{false} << 1 << false;
    QTest::newRow("monthly, Ctrl+Delete, Yes then OK")
        << monthly << true << QList<bool>{true, true} << 2 << true;
}

void TestGuiMeetings::deleteAsksTwice() {
    QFETCH(int, group);
    QFETCH(bool, byKey);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    const auto g = TFormMeetings::Group(group);
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    c.messages.answers = answers;
    if (byKey) {
        focusOn(form.grid(g)->view());
        key(Qt::Key_Delete, Qt::ControlModifier);
    } else {
        QTest::mouseClick(form.navigator(g)->button(NavButton::Delete), Qt::LeftButton);
    }
    // The expected questions are the first questions entries of the two-question list.
    const QStringList asked = QStringList{MeetingQuestion, "Delete record?"}.mid(0, questions);
    QCOMPARE(c.messages.confirmations, asked);
    // The first question is Yes/No and the second OK/Cancel, trimmed the same way.
    QCOMPARE(
        c.messages.confirmButtons,
        (QList<ConfirmButtons>{ConfirmButtons::YesNo, ConfirmButtons::OkCancel}.mid(0, questions)));
    QVERIFY(c.messages.errors.isEmpty());
    const QString participation = QString(tableOf(g)).replace("Meetings", "MeetingParticipation");
    const QSqlDatabase db = c.dm->database();
    // Deleting 2008-01-10 removes both of its participation rows, leaving only the one for
    // 2008-02-14, and the grid drops to two rows.
    if (deleted) {
        QCOMPARE(rowsOf(db, "SELECT Meeting FROM " + tableOf(g) + " ORDER BY Meeting"),
                 (QStringList{"2008-02-14", "2008-03-13"}));
        QCOMPARE(rowsOf(db, "SELECT Meeting FROM " + participation), QStringList{"2008-02-14"});
        QCOMPARE(form.grid(g)->model()->rowCount(), 2);
    } else {
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM " + tableOf(g)), QStringList{"3"});
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM " + participation), QStringList{"3"});
    }
    // The other group is untouched either way.
    const QString other =
        tableOf(g == TFormMeetings::Board ? TFormMeetings::Monthly : TFormMeetings::Board);
    QCOMPARE(rowsOf(db, "SELECT count(*) FROM " + other), QStringList{"3"});
    QVERIFY(form.closeForm());
}

// column is the date column of each grid (1 for Board, 2 for Monthly) or a neighbouring column.
// emptied says whether the keys should clear the Meeting field.
void TestGuiMeetings::dateKeys_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("emptied");
    const auto board = int(TFormMeetings::Board), monthly = int(TFormMeetings::Monthly);
    QTest::newRow("board, Date") << board << 1 << true;
    QTest::newRow("board, Attendance") << board << 2 << false;
    QTest::newRow("monthly, Date") << monthly << 2 << true;
    QTest::newRow("monthly, Speaker") << monthly << 1 << false;
}

void TestGuiMeetings::dateKeys() {
    QFETCH(int, group);
    QFETCH(int, column);
    QFETCH(bool, emptied);
    const auto g = TFormMeetings::Group(group);
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    DataGrid* grid = form.grid(g);
    focusOn(grid->view());
    grid->selectColumn(column);
    // End is sent straight to the focused widget and Delete through key(). Only in the date column
    // do they leave Meeting null.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    key(Qt::Key_Delete);
    QCOMPARE(grid->dataset().isNull("Meeting"), emptied);
    // The title is unchanged in every case, so plain Delete never removes the row, unlike
    // Ctrl+Delete.
    QCOMPARE(grid->dataset().text("ProgramTitle"), QString("Budget"));
    // Cancel undoes the edit so closeForm has nothing to post.
    form.navigator(g)->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

void TestGuiMeetings::tabToCommentsAndBack() {
    Chapter c;
    seed(c);
    TFormMeetings form(*c.dm);
    QVERIFY(showActive(&form));
    const auto board = TFormMeetings::Board;
    DataGrid* grid = form.grid(board);
    Table& t = c.dm->TableBoardMeetings;
    focusOn(grid->view());
    // Right arrow in the Attendance column: the next meeting, column 0.
    grid->selectColumn(2);
    key(Qt::Key_Right);
    QCOMPARE(t.text("ProgramTitle"), QString("Plans"));
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(form.rememberedMeeting(), QDate(2008, 2, 14));
    // Tab in the Attendance column: the Comments box, on the same meeting.
    grid->selectColumn(2);
    // Tab from the last column goes to the Comments box without changing the current meeting.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.comments(board));
    QCOMPARE(t.text("ProgramTitle"), QString("Plans"));
    type("Quorum reached");
    // Leaving it returns to column 0 of the grid on that meeting.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->parentWidget()->parentWidget(), grid->view());
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(t.text("ProgramTitle"), QString("Plans"));
    // The comment is held in the current row but not yet written.
    QCOMPARE(t.text("Comments"), QString("Quorum reached"));
    QVERIFY(c.messages.errors.isEmpty());
    // Closing the form posts the pending comment, which the query then finds in the database.
    QVERIFY(form.closeForm()); // writes the pending comment
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Comments FROM BoardMeetings WHERE Meeting = "
                                      "'2008-02-14'"),
             QStringList{"Quorum reached"});
}

QTEST_MAIN(TestGuiMeetings)
#include "tst_gui_meetings.moc"
