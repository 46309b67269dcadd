// The class, advanced training, field trip and volunteer event screens
// driven through their widgets: new activities typed into the grids with the
// key kept up to date, refused rows, the delete questions and what the
// database takes with a deleted activity, Tab from grid to grid and into the
// Comments box, the course navigator of the classes screen, title sort, a
// renamed event carrying its key, and Delete in date columns.

#include "guisupport.h"
#include "screencatalogue.h"

#include "screens/activities/activityform.h"
#include "screens/activities/formclasslist.h"
#include "toolkit/datagrid.h"
#include "toolkit/keyupkeep.h"
#include "toolkit/screenregistry.h"
#include "toolkit/widgets/navigator.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// What the tests need to know of each screen.
struct Info {
    QString table, nameField, dateField, keyField;
    int dateColumn;     // in the first grid
    int instructorGrid; // grid and column of a contact name
    int instructorColumn;
    QString question;
    QString participation; // the participation table and its key column
    QString participationKey;
    QString seededKey; // an activity with participation rows
};

const QMap<QString, Info>& infos() {
    static const QMap<QString, Info> m = {
        {"TFormClasslist",
         {"Classes", "ClassName", "ClassDate", "Class", 1, 1, 0,
          "Deleting class will also delete associated make-up classes and class participation. "
          "Delete now?",
          "ClassParticipation", "Class", "Birds 1/17/2026"}},
        {"TFormTraining",
         {"AdvancedTraining", "TrainingName", "TrainingDate", "Training", 1, 1, 0,
          "Deleting the Advanced Training class will also delete associated member training. "
          "Delete now?",
          "AdvancedTrainingParticipation", "Training", "Owls 2/2/2026"}},
        {"TFormTrips",
         {"FieldTrips", "TripName", "TripDate", "Trip", 1, 1, 0,
          "Deleting field trip will also delete associated member field trips. Delete now?",
          "FieldTripParticipation", "Trip", "Marsh 4/4/2026"}},
        {"TFormEvents",
         {"VolunteerEvents", "EventName", "EventStart", "Event", 2, 1, 1,
          "Deleting volunteer event will also delete associated member volunteer events. "
          "Delete now?",
          "VolunteerEventsParticipation", "Event", "Bird Walk 5/1/2026"}},
    };
    return m;
}

void seed(Chapter& c) {
    addMember(c, 1, "Ann", "Lee");
    addMember(c, 2, "Bob", "Adams");
    sql(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, ReverseName, WholeName) "
           "VALUES (1, 'Carla', 'Diaz', 'Diaz, Carla', 'Carla Diaz')");
    sql(c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('Bird Count'), ('Miscellaneous'), "
           "('Trail Work')");
    addCourse(c, 1, "Spring 2026", "2026-01-10");
    addCourse(c, 2, "Fall 2026", "2026-09-01");
    sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
           "('Spring 2026', 'Birds 1/17/2026', 'Birds', '2026-01-17', 3), "
           "('Spring 2026', 'Trees 1/24/2026', 'Trees', '2026-01-24', 4), "
           "('Fall 2026', 'Soils 9/5/2026', 'Soils', '2026-09-05', 2)");
    sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, TrainingHours) "
           "VALUES ('Moths 3/3/2026', 'Moths', '2026-03-03', 2), "
           "('Owls 2/2/2026', 'Owls', '2026-02-02', 3)");
    sql(c, "INSERT INTO FieldTrips (Trip, TripName, TripDate, TripHours) VALUES "
           "('Marsh 4/4/2026', 'Marsh', '2026-04-04', 5)");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType, "
           "EventCompleted) VALUES "
           "('Bird Walk 5/1/2026', 'Bird Walk', '2026-05-01', '2026-05-03', 'Bird Count', 'Y'), "
           "('Cleanup 6/1/2026', 'Cleanup', '2026-06-01', NULL, 'Trail Work', 'N')");
    sql(c, "INSERT INTO ClassParticipation (MemberID, Class) VALUES (1, 'Birds 1/17/2026')");
    sql(c, "INSERT INTO ClassMakeUp (MemberID, MakeUpClass, OriginalClass) VALUES "
           "(2, 'Trees 1/24/2026', 'Birds 1/17/2026')");
    sql(c, "INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES "
           "(1, 'Owls 2/2/2026')");
    sql(c, "INSERT INTO FieldTripParticipation (MemberID, Trip) VALUES (1, 'Marsh 4/4/2026')");
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (1, 'Bird Walk 5/1/2026', '2026-05-02', 3, 1)");
    sql(c, "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers, "
           "NumberVolunteers) VALUES (2, 'Bird Walk 5/1/2026', '2026-05-02', 10, 4)");
}

// One screen on a seeded chapter, shown as the main window would.
struct Screen {
    Chapter c;
    Info info;
    std::unique_ptr<TActivityForm> form;

    explicit Screen(const QString& cls, bool seeded = true) : info(infos().value(cls)) {
        if (seeded)
            seed(c);
        form.reset(static_cast<TActivityForm*>(screenFactory(cls)(*c.dm, nullptr)));
    }
    bool show() { return showActive(form.get()); }
    Table& table() const { return form->table(); }
    DataGrid* grid(int i) const { return form->grid(i); }
    // Puts the cursor into a cell and replaces its text by typing.
    void typeInto(int g, int column, const QString& text) {
        if (!grid(g)->isAncestorOf(QApplication::focusWidget()))
            focusOn(grid(g)->view());
        grid(g)->selectColumn(column);
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    void locateKey(const QString& key) {
        QVERIFY(table().locate(info.keyField, key));
        DataSource::of(table())->notify();
    }
    QStringList db(const QString& statement, const QVariantList& binds = {}) const {
        return rowsOf(c.dm->database(), statement, binds);
    }
    int count(const QString& tableName) const {
        return db("SELECT count(*) FROM " + tableName).value(0).toInt();
    }
};

void addScreenRows() {
    QTest::addColumn<QString>("cls");
    for (const QString& cls : infos().keys())
        QTest::newRow(qPrintable(cls)) << cls;
}

} // namespace

class TestGuiActivities : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    // A grid editor that the view has closed must not send its text again
    // (Qt says so with this warning): it would be meant for another row.
    void init() { QTest::failOnWarning(QRegularExpression("commitData called with an editor")); }
    void initTestCase() { registerAllScreens(); }
    void newActivity_data() { addScreenRows(); }
    void newActivity();
    void refusedRow_data();
    void refusedRow();
    void deleteQuestion_data();
    void deleteQuestion();
    void tabThroughGridsAndComments_data() { addScreenRows(); }
    void tabThroughGridsAndComments();
    void classesFollowTheCourse();
    void classesWithoutCourses();
    void plusOnEmptyGrid_data() { addScreenRows(); }
    void plusOnEmptyGrid();
    void renamedEventCarriesItsKey_data();
    void renamedEventCarriesItsKey();
    void deleteInDateColumns_data();
    void deleteInDateColumns();
    void closeRestoresOrder_data() { addScreenRows(); }
    void closeRestoresOrder();
    void writeThatMovesTheRow_data();
    void writeThatMovesTheRow();
    void newRowKeepsItsComment_data() { addScreenRows(); }
    void newRowKeepsItsComment();
    void dateWithoutYearHoldsTheRow_data();
    void dateWithoutYearHoldsTheRow();
};

void TestGuiActivities::newActivity() {
    QFETCH(QString, cls);
    Screen s(cls);
    QVERIFY(s.show());
    const Info& in = s.info;
    const int before = s.count(in.table);
    focusOn(s.grid(0)->view());
    key(Qt::Key_Insert);
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QCOMPARE(s.grid(0)->currentColumn(), 0);
    type("night hike");
    s.typeInto(0, in.dateColumn, "7/4/2026");
    // The key shows as soon as the cell changes, before the row is written.
    key(Qt::Key_Tab);
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QCOMPARE(s.table().text(in.keyField), QString("night hike 7/4/2026"));
    QCOMPARE(s.form->keyUpkeep()->rememberedKey(), QString("night hike 7/4/2026"));
    // A contact name typed into the further grid belongs to the same row.
    s.typeInto(in.instructorGrid, in.instructorColumn, "carla diaz");
    QCOMPARE(s.table().state(), DataSetState::Insert);
    s.form->navigator()->click(NavButton::Post);
    QCOMPARE(s.table().state(), DataSetState::Browse);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.count(in.table), before + 1);
    const QString contact = cls == "TFormEvents" ? "Contact" : "Contact1";
    QCOMPARE(s.db(QString("SELECT %1, %2 FROM %3 WHERE %4 = 'Night hike'")
                      .arg(in.keyField, contact, in.table, in.nameField)),
             QStringList{"Night hike 7/4/2026|Carla Diaz"});
    if (cls == "TFormClasslist")
        QCOMPARE(s.db("SELECT Course FROM Classes WHERE ClassName = 'Night hike'"),
                 QStringList{"Spring 2026"});
    if (cls == "TFormEvents")
        QCOMPARE(s.db("SELECT EventType, EventCompleted, NumberReached FROM VolunteerEvents "
                      "WHERE EventName = 'Night hike'"),
                 QStringList{"Miscellaneous|N|0"});
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::refusedRow_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("cells"); // "grid:column:text"
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("emptied");
    QTest::newRow("class without date")
        << "TFormClasslist" << QStringList{"0:0:Ponds"}
        << "Class Name Date must be filled out before posting the record!"
        << "ClassDate";
    QTest::newRow("training without date")
        << "TFormTraining" << QStringList{"0:0:Bats", "0:2:2"}
        << "Name and Date must be filled out before posting the record"
        << "TrainingDate";
    QTest::newRow("trip without date") << "TFormTrips" << QStringList{"0:0:Dunes"}
                                       << "Name and Date must be filled out before posting the "
                                          "record"
                                       << "TripDate";
    QTest::newRow("event of an unknown type")
        << "TFormEvents" << QStringList{"0:0:Owl Prowl", "0:1:Nonsense", "0:2:8/1/2026"}
        << "Event type does not match a known type!"
        << "EventType";
    QTest::newRow("event ending before it starts")
        << "TFormEvents" << QStringList{"0:0:Owl Prowl", "0:2:8/10/2026", "0:3:8/9/2026"}
        << "Start date cannot be after end date!"
        << "EventEnd";
}

void TestGuiActivities::refusedRow() {
    QFETCH(QString, cls);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    QFETCH(QString, emptied);
    Screen s(cls);
    QVERIFY(s.show());
    const int before = s.count(s.info.table);
    focusOn(s.grid(0)->view());
    s.form->navigator()->click(NavButton::Insert);
    QCOMPARE(s.table().state(), DataSetState::Insert);
    for (const QString& cell : cells) {
        const QStringList p = cell.split(':');
        s.typeInto(p[0].toInt(), p[1].toInt(), p[2]);
    }
    const QString name = cells.first().section(':', 2);
    s.form->navigator()->click(NavButton::Post);
    QCOMPARE(s.c.messages.errors, QStringList{error});
    // The row stays in editing with what was typed; the offending column
    // is empty.
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QCOMPARE(s.table().text(s.info.nameField), name);
    QVERIFY(s.table().isNull(emptied));
    QCOMPARE(s.count(s.info.table), before);
    // Without its required field the row is refused again when the cursor
    // moves away (a column the rule emptied makes the row acceptable).
    if (emptied.endsWith("Date")) {
        s.c.messages.clear();
        key(Qt::Key_Up);
        QCOMPARE(s.c.messages.errors, QStringList{error});
        QCOMPARE(s.table().state(), DataSetState::Insert);
        QCOMPARE(s.grid(0)->model()->currentRow(), s.grid(0)->model()->newRow());
    }
    // Cancel drops the row.
    s.form->navigator()->click(NavButton::Cancel);
    QCOMPARE(s.table().state(), DataSetState::Browse);
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.count(s.info.table), before);
}

void TestGuiActivities::deleteQuestion_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("ctrlDelete");
    QTest::addColumn<bool>("answer");
    for (const QString& cls : infos().keys()) {
        QTest::addRow("%s navigator, Yes", qPrintable(cls)) << cls << false << true;
        QTest::addRow("%s Ctrl+Delete, No", qPrintable(cls)) << cls << true << false;
    }
    QTest::newRow("TFormEvents Ctrl+Delete, Yes") << "TFormEvents" << true << true;
}

void TestGuiActivities::deleteQuestion() {
    QFETCH(QString, cls);
    QFETCH(bool, ctrlDelete);
    QFETCH(bool, answer);
    Screen s(cls);
    QVERIFY(s.show());
    const Info& in = s.info;
    const int activities = s.count(in.table);
    s.locateKey(in.seededKey);
    s.c.messages.answers = {answer};
    if (ctrlDelete) {
        // From the further grid: every grid asks the same question.
        focusOn(s.grid(s.form->gridCount() - 1)->view());
        key(Qt::Key_Delete, Qt::ControlModifier);
    } else {
        s.form->navigator()->click(NavButton::Delete);
    }
    QCOMPARE(s.c.messages.confirmations, QStringList{in.question});
    QCOMPARE(s.c.messages.confirmButtons, QList<ConfirmButtons>{ConfirmButtons::YesNo});
    QVERIFY(s.c.messages.errors.isEmpty());
    const QString keyed = QString("SELECT count(*) FROM %1 WHERE %2 = ?");
    const int left = answer ? 0 : 1;
    QCOMPARE(s.count(in.table), activities - (answer ? 1 : 0));
    QCOMPARE(s.db(keyed.arg(in.table, in.keyField), {in.seededKey}),
             QStringList{QString::number(left)});
    // The database takes the participation rows with the activity.
    QCOMPARE(s.db(keyed.arg(in.participation, in.participationKey), {in.seededKey}),
             QStringList{QString::number(left)});
    if (cls == "TFormClasslist")
        QCOMPARE(s.db(keyed.arg("ClassMakeUp", "OriginalClass"), {in.seededKey}),
                 QStringList{QString::number(left)});
    if (cls == "TFormEvents")
        QCOMPARE(s.db(keyed.arg("NonMembers", "Event"), {in.seededKey}),
                 QStringList{QString::number(left)});
    QCOMPARE(s.table().recordCount(), s.grid(0)->model()->rowCount());
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::tabThroughGridsAndComments() {
    QFETCH(QString, cls);
    Screen s(cls);
    QVERIFY(s.show());
    s.table().last();
    DataSource::of(s.table())->notify();
    const QString activityKey = s.table().text(s.info.keyField);
    focusOn(s.grid(0)->view());
    for (int g = 0; g < s.form->gridCount(); ++g) {
        DataGrid* grid = s.grid(g);
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(grid->currentColumn(), 0);
        grid->selectColumn(grid->wrapColumn());
        key(Qt::Key_Tab);
    }
    // From the last grid into the Comments box, on the same activity.
    QPlainTextEdit* comments = s.form->comments();
    QCOMPARE(QApplication::focusWidget(), comments);
    QCOMPARE(s.table().text(s.info.keyField), activityKey);
    QTest::keyClicks(comments, "Bring water");
    QCOMPARE(s.table().text("Comments"), QString("Bring water"));
    // Leaving the box comes back to column 0 of the first grid, same row.
    s.grid(0)->selectColumn(2);
    key(Qt::Key_Tab);
    QVERIFY(s.grid(0)->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(s.grid(0)->currentColumn(), 0);
    QCOMPARE(s.table().text(s.info.keyField), activityKey);
    s.form->navigator()->click(NavButton::Post);
    QCOMPARE(
        s.db(QString("SELECT Comments FROM %1 WHERE %2 = ?").arg(s.info.table, s.info.keyField),
             {activityKey}),
        QStringList{"Bring water"});
    QVERIFY(s.c.messages.errors.isEmpty());
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::classesFollowTheCourse() {
    Screen s("TFormClasslist");
    auto* form = static_cast<TFormClasslist*>(s.form.get());
    QVERIFY(s.show());
    DataGrid* grid = s.grid(0);
    QCOMPARE(form->courseLabel()->text(), QString("Spring 2026"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->displayText(0, 0), QString("Birds"));

    // Title sort keeps the classes under their course.
    QHeaderView* header = grid->view()->horizontalHeader();
    s.table().last();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    QCOMPARE(s.table().order(), (QStringList{"Course", "ClassHours"}));
    QCOMPARE(s.table().recNo(), 0);
    QCOMPARE(grid->model()->displayText(0, 0), QString("Birds"));
    QCOMPARE(grid->model()->displayText(0, 2), QString("3.00"));
    s.grid(1)->titleSort(0);
    QCOMPARE(s.table().order(), (QStringList{"Course", "Contact1"}));

    // A class being typed is written before the course changes.
    focusOn(grid->view());
    s.typeInto(0, 3, "Pond");
    QCOMPARE(s.table().state(), DataSetState::Edit);
    form->courseNavigator()->click(NavButton::Next);
    QCOMPARE(s.db("SELECT Location FROM Classes WHERE Class = 'Birds 1/17/2026'"),
             QStringList{"Pond"});
    QCOMPARE(form->courseLabel()->text(), QString("Fall 2026"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->displayText(0, 0), QString("Soils"));

    // A new class belongs to the course shown.
    focusOn(grid->view());
    key(Qt::Key_Insert);
    type("Rocks");
    s.typeInto(0, 1, "9/12/2026");
    key(Qt::Key_Tab);
    QCOMPARE(s.table().text("Class"), QString("Rocks 9/12/2026"));
    key(Qt::Key_Up);
    QCOMPARE(s.db("SELECT Course, Class FROM Classes WHERE ClassName = 'Rocks'"),
             QStringList{"Fall 2026|Rocks 9/12/2026"});
    QCOMPARE(grid->model()->rowCount(), 2);

    // A refused class keeps the course where it is.
    key(Qt::Key_Insert);
    type("Mud");
    form->courseNavigator()->click(NavButton::First);
    QCOMPARE(s.c.messages.errors,
             QStringList{"Class Name Date must be filled out before posting the record!"});
    QCOMPARE(form->courseLabel()->text(), QString("Fall 2026"));
    QCOMPARE(s.table().state(), DataSetState::Insert);
    s.form->navigator()->click(NavButton::Cancel);
    form->courseNavigator()->click(NavButton::First);
    QCOMPARE(form->courseLabel()->text(), QString("Spring 2026"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.c.dm->TableClasses.order(), (QStringList{"Course", "Class"}));
}

void TestGuiActivities::classesWithoutCourses() {
    Screen s("TFormClasslist", false);
    QVERIFY(s.show());
    QCOMPARE(s.grid(0)->model()->rowCount(), 0);
    QVERIFY(!s.grid(0)->isEnabled());
    QVERIFY(!s.form->navigator()->isEnabled());
    QVERIFY(!s.form->comments()->isEnabled());
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.count("Classes"), 0);
}

// A chapter with nothing of the kind yet (classes: one course, no
// classes), messages in modal boxes as the window shows them: the
// navigator's "+" clicked with the mouse shows the new row with the cursor
// in its first cell (no refusal of an empty row first), and typing it in
// writes it.
void TestGuiActivities::plusOnEmptyGrid() {
    QFETCH(QString, cls);
    Screen s(cls, false);
    // Messages in modal boxes, as the window shows them.
    ModalMessages boxes(s.c.messages);
    s.form.reset();
    s.c.reopen(&boxes);
    s.form.reset(static_cast<TActivityForm*>(screenFactory(cls)(*s.c.dm, nullptr)));
    addCourse(s.c, 1, "Spring 2026", "2026-01-10");
    sql(s.c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('Bird Count')");
    QVERIFY(s.show());
    DataGrid* grid = s.grid(0);
    focusOn(s.form.get());
    QTest::mouseClick(s.form->navigator()->button(NavButton::Insert), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QVERIFY(grid->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(grid->view()->currentIndex(), grid->model()->index(0, 0));
    QCOMPARE(s.c.messages.errors, QStringList());

    type("Rocks");
    key(Qt::Key_Tab);
    QCOMPARE(s.c.messages.errors, QStringList());
    s.typeInto(0, s.info.dateColumn, "9/12/2026");
    key(Qt::Key_Tab);
    s.form->navigator()->click(NavButton::Post);
    QCOMPARE(s.c.messages.errors, QStringList());
    QCOMPARE(s.db(QString("SELECT %1 FROM %2").arg(s.info.keyField, s.info.table)),
             QStringList{"Rocks 9/12/2026"});
    QCOMPARE(grid->model()->rowCount(), 1);
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::renamedEventCarriesItsKey_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("moveInGrid"); // the grid whose change of cell shows the key
    QTest::addColumn<QString>("newKey");
    QTest::newRow("new name") << 0 << "Bird Stroll" << 2 << "Bird Stroll 5/1/2026";
    QTest::newRow("new start") << 2 << "4/30/2026" << 0 << "Bird Walk 4/30/2026";
}

void TestGuiActivities::renamedEventCarriesItsKey() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, moveInGrid);
    QFETCH(QString, newKey);
    Screen s("TFormEvents");
    QVERIFY(s.show());
    s.locateKey("Bird Walk 5/1/2026");
    s.typeInto(0, column, text);
    QCOMPARE(s.table().text("Event"), QString("Bird Walk 5/1/2026"));
    // A change of cell in any grid of the screen shows the new key.
    if (moveInGrid != 0)
        focusOn(s.grid(moveInGrid)->view());
    key(Qt::Key_Right);
    QCOMPARE(s.table().state(), DataSetState::Edit);
    QCOMPARE(s.table().text("Event"), newKey);
    // Down writes the row; the database carries the key into the
    // participation rows, the record rules into the non-member rows.
    key(Qt::Key_Down);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.table().state(), DataSetState::Browse);
    QCOMPARE(s.db("SELECT Event FROM VolunteerEvents ORDER BY Event"),
             (QStringList{newKey, "Cleanup 6/1/2026"}));
    QCOMPARE(s.db("SELECT Event FROM VolunteerEventsParticipation"), QStringList{newKey});
    QCOMPARE(s.db("SELECT Event FROM NonMembers"), QStringList{newKey});
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::deleteInDateColumns_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("emptied"); // empty: no date is touched
    QTest::newRow("event Start") << "TFormEvents" << 2 << "EventStart";
    QTest::newRow("event End") << "TFormEvents" << 3 << "EventEnd";
    QTest::newRow("event Type") << "TFormEvents" << 1 << "";
    QTest::newRow("training Date") << "TFormTraining" << 1 << "TrainingDate";
    QTest::newRow("class Date") << "TFormClasslist" << 1 << "ClassDate";
}

void TestGuiActivities::deleteInDateColumns() {
    QFETCH(QString, cls);
    QFETCH(int, column);
    QFETCH(QString, emptied);
    Screen s(cls);
    QVERIFY(s.show());
    s.locateKey(s.info.seededKey);
    focusOn(s.grid(0)->view());
    s.grid(0)->selectColumn(column);
    key(Qt::Key_Delete);
    QCOMPARE(s.table().state(), DataSetState::Edit);
    const QStringList dates = cls == "TFormEvents" ? QStringList{"EventStart", "EventEnd"}
                                                   : QStringList{s.info.dateField};
    for (const QString& d : dates)
        QCOMPARE(s.table().isNull(d), d == emptied);
    // Without its date the activity keeps its key.
    s.grid(0)->selectColumn(0);
    QCOMPARE(s.table().text(s.info.keyField), s.info.seededKey);
    s.form->navigator()->click(NavButton::Cancel);
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::closeRestoresOrder() {
    QFETCH(QString, cls);
    Screen s(cls);
    QVERIFY(s.show());
    const QStringList defaultOrder = s.table().order();
    s.grid(0)->titleSort(1);
    QCOMPARE(s.table().order().last(), s.grid(0)->model()->columns()[1].field);
    // A pending row is written on closing; the tables are closed.
    s.typeInto(0, 0, "Renamed");
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.table().order(), defaultOrder);
    QVERIFY(!s.table().isOpen());
    QVERIFY(!s.c.dm->TableMembers.isOpen());
    QVERIFY(!s.c.dm->TableContacts.isOpen());
    QCOMPARE(s.db(QString("SELECT count(*) FROM %1 WHERE %2 = 'Renamed'")
                      .arg(s.info.table, s.info.nameField)),
             QStringList{"1"});
}

QTEST_MAIN(TestGuiActivities)
#include "tst_gui_activities.moc"

namespace {
// Four trainings in key order: Bats, Moths, Owls, Wrens.
void seedFourTrainings(Screen& s) {
    sql(s.c, "DELETE FROM AdvancedTraining");
    sql(s.c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, TrainingHours) "
             "VALUES ('Bats 3/1/2026', 'Bats', '2026-03-01', 1), "
             "('Moths 3/1/2026', 'Moths', '2026-03-01', 1), "
             "('Owls 3/1/2026', 'Owls', '2026-03-01', 1), "
             "('Wrens 3/1/2026', 'Wrens', '2026-03-01', 1)");
}

void clickRow(DataGrid* grid, int row) {
    QTableView* v = grid->view();
    const QRect r = v->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
}
} // namespace

void TestGuiActivities::writeThatMovesTheRow_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("landsOn");
    QTest::newRow("click below, row moves down") << "Moths"
                                                 << "Pelicans"
                                                 << "click Owls"
                                                 << "Owls";
    QTest::newRow("click above, row moves up") << "Owls"
                                               << "Ants"
                                               << "click Moths"
                                               << "Moths";
    QTest::newRow("next, row moves down") << "Moths"
                                          << "Pelicans"
                                          << "next"
                                          << "Wrens";
    QTest::newRow("prior, row moves up") << "Owls"
                                         << "Ants"
                                         << "prior"
                                         << "Ants";
}

// An edit that changes the row's place in the order, then a click on
// another row or Next/Prior: the click lands on the row clicked, Next and
// Prior move from the written row's new place, and what is typed next goes
// into that row and no other.
void TestGuiActivities::writeThatMovesTheRow() {
    QFETCH(QString, from);
    QFETCH(QString, newName);
    QFETCH(QString, how);
    QFETCH(QString, landsOn);
    Screen s("TFormTraining");
    seedFourTrainings(s);
    QVERIFY(s.show());
    s.table().refresh();
    s.locateKey(from + " 3/1/2026");
    s.typeInto(0, 0, newName);
    QCOMPARE(s.table().state(), DataSetState::Edit);
    if (how.startsWith("click")) {
        const QString target = how.section(' ', 1) + " 3/1/2026";
        int row = -1;
        for (int r = 0; r < s.grid(0)->model()->rowCount(); ++r)
            if (s.table().rows().value(r).values.value(s.table().fieldIndex("Training")) == target)
                row = r;
        QVERIFY(row >= 0);
        clickRow(s.grid(0), row);
    } else {
        s.form->navigator()->click(how == "next" ? NavButton::Next : NavButton::Prior);
    }
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.table().state(), DataSetState::Browse);
    QCOMPARE(s.table().text("TrainingName"), landsOn);
    // The comment typed now belongs to the row the user sees.
    QTest::keyClicks(s.form->comments(), "checked");
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.db("SELECT TrainingName FROM AdvancedTraining WHERE Comments = 'checked'"),
             QStringList{landsOn});
    QCOMPARE(s.db("SELECT count(*) FROM AdvancedTraining WHERE TrainingName = ?", {newName}),
             QStringList{"1"});
}

// Insert, then a click into Comments: the comment is the new row's, never
// the row that was current before.
void TestGuiActivities::newRowKeepsItsComment() {
    QFETCH(QString, cls);
    Screen s(cls);
    QVERIFY(s.show());
    const QStringList stored = s.db(QString("SELECT coalesce(Comments, '') FROM %1 ORDER BY %2")
                                        .arg(s.info.table, s.info.keyField));
    focusOn(s.grid(0)->view());
    key(Qt::Key_Insert);
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QTest::mouseClick(s.form->comments()->viewport(), Qt::LeftButton);
    focusOn(s.form->comments());
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QCOMPARE(s.form->comments()->toPlainText(), QString());
    QTest::keyClicks(s.form->comments(), "new one");
    QCOMPARE(s.table().state(), DataSetState::Insert);
    QCOMPARE(s.table().text("Comments"), QString("new one"));
    // Back in the grid, the new row gets its name and date and is written.
    s.typeInto(0, 0, "night hike");
    s.typeInto(0, s.info.dateColumn, "7/4/2026");
    s.form->navigator()->click(NavButton::Post);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.db(QString("SELECT Comments FROM %1 WHERE %2 = 'Night hike'")
                      .arg(s.info.table, s.info.nameField)),
             QStringList{"new one"});
    // The row current before keeps its comment.
    QCOMPARE(
        s.db(QString("SELECT coalesce(Comments, '') FROM %1 WHERE %2 <> 'Night hike' ORDER BY %3")
                 .arg(s.info.table, s.info.nameField, s.info.keyField)),
        stored);
    QVERIFY(s.form->closeForm());
}

void TestGuiActivities::dateWithoutYearHoldsTheRow_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("navigator next") << "next";
    QTest::newRow("navigator post") << "post";
    QTest::newRow("closing the screen") << "close";
    QTest::newRow("down key") << "down";
}

// "1/30" in a grid date cell is not taken in: writing the row shows the
// date message and keeps the row in editing, instead of keeping the old
// date without a word.
void TestGuiActivities::dateWithoutYearHoldsTheRow() {
    QFETCH(QString, how);
    Screen s("TFormTraining");
    QVERIFY(s.show());
    s.locateKey("Moths 3/3/2026");
    s.typeInto(0, 0, "Moths and more");
    s.typeInto(0, s.info.dateColumn, "1/30");
    QCOMPARE(s.table().state(), DataSetState::Edit);
    bool closed = false;
    if (how == "next")
        s.form->navigator()->click(NavButton::Next);
    else if (how == "post")
        s.form->navigator()->click(NavButton::Post);
    else if (how == "close")
        closed = s.form->closeForm();
    else
        key(Qt::Key_Down);
    QVERIFY(!closed);
    QCOMPARE(s.c.messages.errors,
             QStringList{"1/30 is not a valid date. Type the month, the day and the year, for "
                         "example 3/9/2007."});
    QCOMPARE(s.table().state(), DataSetState::Edit);
    QCOMPARE(s.table().text("TrainingName"), QString("Moths and more"));
    QCOMPARE(s.db("SELECT TrainingName, TrainingDate FROM AdvancedTraining WHERE Training = "
                  "'Moths 3/3/2026'"),
             QStringList{"Moths|2026-03-03"});
    // The year typed, the row is written.
    type("/2026");
    s.form->navigator()->click(NavButton::Post);
    QCOMPARE(s.table().state(), DataSetState::Browse);
    QCOMPARE(s.db("SELECT Training FROM AdvancedTraining WHERE TrainingName = 'Moths and more'"),
             QStringList{"Moths and more 1/30/2026"});
    QVERIFY(s.form->closeForm());
}
