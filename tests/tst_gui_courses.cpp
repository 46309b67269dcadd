// The Courses screen driven through its grid and navigator: a new course
// typed in and written, refused rows, the delete question and what a
// delete or a rename takes with it, the date key, title sort.

#include "guisupport.h"

#include "screens/activities/formcourse.h"
#include "toolkit/datagrid.h"
#include "toolkit/widgets/navigator.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// The whole text of the delete question: deleteAsks compares the recorded confirmations against it
// word for word, so any change to the screen's wording has to be made here too.
const QString DeleteQuestion =
    "Deleting course will also delete associated classes and member class attendence. "
    "Delete now?";

// Types the cells of a row from the current column on, Tab between them.
void typeCells(const QStringList& cells) {
    // The first cell is typed into the column that is already current, and a Tab goes before each
    // later cell, so n cells take n-1 Tabs. For example, four cells typed from column 0 end in
    // column 3 (Committee 1).
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            key(Qt::Key_Tab);
        type(cells[i]);
    }
}

// Rows in other tables refer to a course by its name. Ann's member row and Cy's applicant row name
// Fall 2006, each class names its course, and participation and make-up rows name classes. A
// delete or a rename of Fall 2006 therefore has something to take or carry in each of those
// tables.
void seed(Chapter& c) {
    addMember(c, 1, "Ann", "Lee", "Course = 'Fall 2006'");
    addMember(c, 2, "Bob", "Adams");
    addApplicant(c, 7, "Cy", "Young", "Fall 2006");
    addCourse(c, 1, "Fall 2006", "2006-09-01");
    addCourse(c, 2, "Autumn 2008", "2008-09-01");
    // Every seeded course has 48 hours, so the Class Hours column holds a value on each row.
    sql(c, "UPDATE Courses SET ClassHours = 48");
    // Fall 2006 has two classes (Birds and Trees) and Autumn 2008 has one (Soil). The Class
    // strings are the keys that ClassParticipation and ClassMakeUp use.
    sql(c, "INSERT INTO Classes (Course, ClassName, ClassDate, Class, ClassHours) VALUES "
           "('Fall 2006', 'Birds', '2006-09-08', 'Birds 9/8/2006', 3), "
           "('Fall 2006', 'Trees', '2006-09-15', 'Trees 9/15/2006', 3), "
           "('Autumn 2008', 'Soil', '2008-09-05', 'Soil 9/5/2008', 3)");
    // Member 1 attends only a Fall 2006 class, and member 2 attends one class of each course.
    // After Fall 2006 is deleted, only the Soil row should remain.
    sql(c, "INSERT INTO ClassParticipation (MemberID, Class) VALUES (1, 'Birds 9/8/2006'), "
           "(2, 'Trees 9/15/2006'), (2, 'Soil 9/5/2008')");
    // The only make-up row names two Fall 2006 classes, so it should go with that course (count 0
    // after Yes).
    sql(c, "INSERT INTO ClassMakeUp (MemberID, MakeUpClass, OriginalClass) VALUES (1, 'Trees "
           "9/15/2006', 'Birds 9/8/2006')");
}

} // namespace

// Each test builds and seeds its own Chapter, so no database state carries from one test to the
// next.
class TestGuiCourses : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every test once for each global row that engineRows adds here.
    void initTestCase_data() { qf::test::engineRows(); }
    // A grid editor that the view has closed must not send its text again
    // (Qt says so with this warning): it would be meant for another row.
    void init() { QTest::failOnWarning(QRegularExpression("commitData called with an editor")); }
    void opensInDateOrderWithPickLists();
    void newCourseTypedAndWritten();
    void refusedRowStaysInEditing_data();
    void refusedRowStaysInEditing();
    void deleteAsks_data();
    void deleteAsks();
    void renameCarriedIntoClasses();
    void dateKeyEmptiesOnlyTheDate();
    void titleSortUntilClosed();
};

void TestGuiCourses::opensInDateOrderWithPickLists() {
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    DatasetModel* m = form.grid()->model();
    QCOMPARE(m->rowCount(), 2);
    // Fall 2006 comes first even though Autumn 2008 sorts first by name: the screen opens in date
    // order (2006-09-01 before 2008-09-01), with the cursor on row 0.
    QCOMPARE(m->displayText(0, 0), QString("Fall 2006"));
    // The stored date 2006-09-01 is shown as M/D/YYYY without leading zeros.
    QCOMPARE(m->displayText(0, 1), QString("9/1/2006"));
    QCOMPARE(c.dm->TableCourses.recNo(), 0);
    QStringList titles;
    for (int i = 0; i < m->columnCount(); ++i)
        titles << m->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Name", "Date", "Class Hours", "Committee 1", "Committee 2"}));
    // Only the hours title is right-aligned.
    for (int i = 0; i < m->columnCount(); ++i) {
        // The header's alignment role is read as flags, and only the AlignRight bit is tested, so
        // the vertical alignment bits do not matter.
        const int align = m->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        QCOMPARE(bool(align & Qt::AlignRight), i == 2);
    }
    // Both committee pick lists hold each member's first and last name joined by a space, in the
    // order Ann, Bob.
    QCOMPARE(m->columns()[3].pickItems, (QStringList{"Ann Lee", "Bob Adams"}));
    QCOMPARE(m->columns()[4].pickItems, (QStringList{"Ann Lee", "Bob Adams"}));
    // The committee cell edits through a list of the names.
    focusOn(form.grid()->view());
    // With the view focused, selecting column 3 leaves a cell editor with focus. That editor is
    // expected to be a combo box holding the two names.
    form.grid()->selectColumn(3);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    saveShot(&form, "activities-courses");
    // closeForm returns true when the screen closes. Closing also closes the Courses and Members
    // tables the screen used.
    QVERIFY(form.closeForm());
    QVERIFY(!c.dm->TableCourses.isOpen());
    QVERIFY(!c.dm->TableMembers.isOpen());
}

void TestGuiCourses::newCourseTypedAndWritten() {
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.grid()->view());
    form.grid()->selectColumn(2);
    // Down on the last row begins a new row, in column 0.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(c.dm->TableCourses.state(), DataSetState::Insert);
    QCOMPARE(form.grid()->currentColumn(), 0);
    // The lowercase text is stored as Spring 2009 and Bob Adams, and 3/2/2009 is stored as
    // 2009-03-02. The new row gets CourseID 3 after the seeded 1 and 2, and Committee 2 stays null
    // because it was never typed.
    typeCells({"spring 2009", "3/2/2009", "44", "bob adams"});
    key(Qt::Key_Up); // leaving the row writes it
    // QVERIFY2 prints the collected error messages if the row was refused.
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(c.dm->TableCourses.state(), DataSetState::Browse);
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT CourseID, Course, CourseDate, ClassHours, Committee1, Committee2 "
                    "FROM Courses WHERE CourseID = 3"),
             QStringList{"3|Spring 2009|2009-03-02|44|Bob Adams|<null>"});
    // The navigator's Insert starts another one in column 0; Cancel drops it.
    form.grid()->selectColumn(3);
    form.navigator()->click(NavButton::Insert);
    QCOMPARE(c.dm->TableCourses.state(), DataSetState::Insert);
    QCOMPARE(form.grid()->currentColumn(), 0);
    // Cell editors are children of the view's viewport, so a focus widget two parents below the
    // view is an open editor in this grid.
    QCOMPARE(QApplication::focusWidget()->parentWidget()->parentWidget(), form.grid()->view());
    form.navigator()->click(NavButton::Cancel);
    // Three rows remain: the two seeded ones and Spring 2009. The cancelled insert leaves no row
    // behind.
    QCOMPARE(form.grid()->model()->rowCount(), 3);
    QVERIFY(form.closeForm());
}

void TestGuiCourses::refusedRowStaysInEditing_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("emptied");
    // A row refused for a name that names nobody goes through once the name
    // is gone; a row without its date never does.
    QTest::addColumn<bool>("writtenOnClose");
    // Only the name is typed, so the date stays null. The error text is compared whole.
    QTest::newRow("no date") << QStringList{"Winter 2010"} << "Course name and date is required!"
                             << "CourseDate" << false;
    // Four cells reach Committee 1 with a name that matches no member.
    QTest::newRow("committee 1 names nobody")
        << QStringList{"Winter 2010", "1/5/2010", "40", "Nobody Here"}
        << "Committee 1 name does not exist in Members!"
        << "Committee1" << true;
    // Five cells reach Committee 2. Committee 1 holds a real member, so only the second committee
    // is at fault.
    QTest::newRow("committee 2 names nobody")
        << QStringList{"Winter 2010", "1/5/2010", "40", "Ann Lee", "Nobody Here"}
        << "Committee 2 name does not exist in Members!"
        << "Committee2" << true;
}

void TestGuiCourses::refusedRowStaysInEditing() {
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    QFETCH(QString, emptied);
    QFETCH(bool, writtenOnClose);
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.grid()->view());
    key(Qt::Key_Insert);
    QCOMPARE(c.dm->TableCourses.state(), DataSetState::Insert);
    typeCells(cells);
    // A refused Post leaves the row in Insert with the faulty field emptied and the name kept, and
    // nothing is written: Courses still has its two seeded rows.
    form.navigator()->click(NavButton::Post);
    QCOMPARE(c.messages.errors, QStringList{error});
    Table& t = c.dm->TableCourses;
    QCOMPARE(t.state(), DataSetState::Insert);
    QVERIFY(t.isNull(emptied));
    QCOMPARE(t.text("Course"), QString("Winter 2010"));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Courses"), QStringList{"2"});
    // Messages are cleared so that the checks after closing see only what the close itself
    // reported.
    c.messages.clear();
    // Closing writes the row once the bad name is gone. For Committee 1 both committee fields end
    // up null, since Committee 2 was never typed; for Committee 2 the row keeps Ann Lee.
    if (writtenOnClose) {
        QVERIFY(form.closeForm());
        QVERIFY(c.messages.errors.isEmpty());
        QCOMPARE(rowsOf(c.dm->database(),
                        "SELECT Course, Committee1, Committee2 FROM Courses WHERE CourseID = 3"),
                 QStringList{emptied == "Committee1" ? "Winter 2010|<null>|<null>"
                                                     : "Winter 2010|Ann Lee|<null>"});
        return;
    }
    // Closing stops at the refused row, the screen stays open.
    QVERIFY(!form.closeForm());
    QCOMPARE(c.messages.errors, QStringList{error});
    QVERIFY(t.isOpen());
    // Cancel drops the insert, so the second close has nothing to write and succeeds.
    form.navigator()->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

// Two ways to delete (navigator button, or Ctrl+Delete in the grid) are each crossed with both
// answers, giving four rows.
void TestGuiCourses::deleteAsks_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("answer");
    QTest::newRow("navigator, No") << false << false;
    QTest::newRow("navigator, Yes") << false << true;
    QTest::newRow("Ctrl+Delete, No") << true << false;
    QTest::newRow("Ctrl+Delete, Yes") << true << true;
}

void TestGuiCourses::deleteAsks() {
    QFETCH(bool, byKey);
    QFETCH(bool, answer);
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    // Fall 2006 is the current row, so it is the course that either kind of delete acts on.
    QCOMPARE(c.dm->TableCourses.text("Course"), QString("Fall 2006"));
    // This is the answer that the recorded confirmation will receive.
    c.messages.answers = {answer};
    if (byKey) {
        focusOn(form.grid()->view());
        key(Qt::Key_Delete, Qt::ControlModifier);
    } else {
        QTest::mouseClick(form.navigator()->button(NavButton::Delete), Qt::LeftButton);
    }
    // One question, no second one from the plain delete.
    QCOMPARE(c.messages.confirmations, QStringList{DeleteQuestion});
    // value(0) returns a default-constructed value if no question was recorded, so the comparison
    // fails cleanly instead of reading out of range.
    QCOMPARE(c.messages.confirmButtons.value(0), ConfirmButtons::YesNo);
    const QSqlDatabase db = c.dm->database();
    if (answer) {
        // On Yes, Fall 2006 goes with both of its classes, their participation rows and the
        // make-up row. Only Soil, of Autumn 2008, is left in each table.
        QCOMPARE(rowsOf(db, "SELECT Course FROM Courses"), QStringList{"Autumn 2008"});
        QCOMPARE(rowsOf(db, "SELECT Class FROM Classes"), QStringList{"Soil 9/5/2008"});
        QCOMPARE(rowsOf(db, "SELECT Class FROM ClassParticipation"), QStringList{"Soil 9/5/2008"});
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM ClassMakeUp"), QStringList{"0"});
        QCOMPARE(form.grid()->model()->rowCount(), 1);
    } else {
        // On No, every table keeps its seeded count: 2 courses, 3 classes, 3 participation rows
        // and 1 make-up row.
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM Courses"), QStringList{"2"});
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM Classes"), QStringList{"3"});
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM ClassParticipation"), QStringList{"3"});
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM ClassMakeUp"), QStringList{"1"});
    }
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(form.closeForm());
}

void TestGuiCourses::renameCarriedIntoClasses() {
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.grid()->view());
    // Focusing the view opens an editor on the current cell (row 0, Name), so the focus lands on
    // that editor rather than on the view.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != form.grid()->view());
    // Ctrl+A selects the existing text, so the typed name replaces Fall 2006 instead of being
    // added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    type("fall 2006 a");
    // Leaving the row writes it. The stored name becomes Fall 2006 a: the first letter is raised
    // and the trailing a stays lower case.
    key(Qt::Key_Down);
    QVERIFY(c.messages.errors.isEmpty());
    const QSqlDatabase db = c.dm->database();
    // Ordering by ClassDate lists Birds and Trees (2006) before Soil (2008).
    QCOMPARE(rowsOf(db, "SELECT Course FROM Classes ORDER BY ClassDate"),
             (QStringList{"Fall 2006 a", "Fall 2006 a", "Autumn 2008"}));
    // Member 1 and applicant 7 were both seeded with Fall 2006.
    QCOMPARE(rowsOf(db, "SELECT Course FROM Members WHERE MemberID = 1"),
             QStringList{"Fall 2006 a"});
    QCOMPARE(rowsOf(db, "SELECT Course FROM Applications"), QStringList{"Fall 2006 a"});
    // The participation keeps naming its classes.
    QCOMPARE(rowsOf(db, "SELECT count(*) FROM ClassParticipation"), QStringList{"3"});
    QVERIFY(form.closeForm());
}

void TestGuiCourses::dateKeyEmptiesOnlyTheDate() {
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    Table& t = c.dm->TableCourses;
    focusOn(form.grid()->view());
    // Outside the Date column the key is the cell editor's alone.
    form.grid()->selectColumn(2);
    // With the caret at the end of the hours text, Delete leaves the row in Browse: no edit
    // begins.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    key(Qt::Key_Delete);
    QCOMPARE(t.state(), DataSetState::Browse);
    form.grid()->selectColumn(1);
    // In the Date column, Backspace empties only the date and puts the table in Edit; the name is
    // untouched.
    key(Qt::Key_Backspace);
    QCOMPARE(t.state(), DataSetState::Edit);
    QVERIFY(t.isNull("CourseDate"));
    QCOMPARE(t.text("Course"), QString("Fall 2006"));
    // The row without its date is refused when written.
    form.navigator()->click(NavButton::Post);
    QCOMPARE(c.messages.errors, QStringList{"Course name and date is required!"});
    // Cancel throws away the emptied date, so the stored date remains 2006-09-01.
    form.navigator()->click(NavButton::Cancel);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT CourseDate FROM Courses WHERE CourseID = 1"),
             QStringList{"2006-09-01"});
    QVERIFY(form.closeForm());
}

void TestGuiCourses::titleSortUntilClosed() {
    Chapter c;
    seed(c);
    TFormCourse form(*c.dm);
    QVERIFY(showActive(&form));
    QHeaderView* header = form.grid()->view()->horizontalHeader();
    // The cursor is moved to the last row and the change is announced, so recNo 0 after the click
    // shows that the sort moved the cursor back to the first row.
    c.dm->TableCourses.last();
    DataSource::of(c.dm->TableCourses)->notify();
    // Name: alphabetical, the cursor on the first row; twice the same.
    for (int i = 0; i < 2; ++i) {
        // The click lands 5 pixels inside the left end of section 0 (Name), halfway down the
        // header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        // The second click in the loop gives the same ascending order on Course; it does not
        // reverse the sort.
        QCOMPARE(c.dm->TableCourses.order(), QStringList{"Course"});
        QCOMPARE(form.grid()->model()->displayText(0, 0), QString("Autumn 2008"));
        QCOMPARE(c.dm->TableCourses.recNo(), 0);
    }
    // Sorting on column 1 (Date) puts Fall 2006 back on top.
    form.grid()->titleSort(1);
    QCOMPARE(form.grid()->model()->displayText(0, 0), QString("Fall 2006"));
    QVERIFY(form.closeForm());
    // After closing, the table's order is CourseDate again: a title sort lasts only while the
    // screen is open.
    QCOMPARE(c.dm->TableCourses.order(), QStringList{"CourseDate"});
}

QTEST_MAIN(TestGuiCourses)
#include "tst_gui_courses.moc"
