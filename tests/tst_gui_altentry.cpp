// The alternate volunteer events and advanced training screens driven
// through their widgets: the member's rows loaded on show (creating
// nothing), the member navigator and the find box replacing every staging
// row, a new row typed into the grid creating the activity and the member's
// participation, the delete question naming how many members' rows go with
// the activity, Delete in date columns, title sort, the Comments box, and
// closing that writes the pending row and leaves the staging table empty.
// Every case ends with the database passing its integrity and foreign-key
// checks.

#include "guisupport.h"
#include "screencatalogue.h"

#include "screens/altentry/formaltentry.h"
#include "toolkit/datagrid.h"
#include "toolkit/keyupkeep.h"
#include "toolkit/screenregistry.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// What the tests need to know of each screen.
struct Info {
    QString staging, activity, participation, keyField, nameField;
    QString annKey;        // an activity that Ann and Cy took part in
    QStringList annRows;   // Ann's staging rows (key|member's column)
    QString rowsStatement; // the staging rows as text
    QStringList footers;   // Ann's footer totals, left to right
    QList<int> footerColumns;
    QString question;
};

const QMap<QString, Info>& infos() {
    static const QMap<QString, Info> m = {
        {"TFormEventAlt",
         {"VolunteerEventsAlt", "VolunteerEvents", "VolunteerEventsParticipation", "Event",
          "EventName", "Bird Walk 5/1/2026",
          QStringList{"1|Bird Walk 5/1/2026|2026-05-01", "1|Bird Walk 5/1/2026|2026-05-02",
                      "1|Cleanup 6/1/2026|2026-06-03"},
          "SELECT MemberID, Event, EventDate FROM VolunteerEventsAlt ORDER BY Event, EventDate",
          QStringList{"6.50", "1.00"}, QList<int>{6, 7},
          "If any other members attended this event, their participation records will be "
          "deleted as well. Delete now?"}},
        {"TFormTrainingAlt",
         {"AdvancedTrainingAlt", "AdvancedTraining", "AdvancedTrainingParticipation", "Training",
          "TrainingName", "Owls 2/2/2026",
          QStringList{"1|Moths 3/3/2026|<null>", "1|Owls 2/2/2026|N"},
          "SELECT MemberID, Training, Recommend FROM AdvancedTrainingAlt ORDER BY Training",
          QStringList{"5.00"}, QList<int>{2},
          "If any other members attended this class, their participation records will be "
          "deleted as well. Delete now?"}},
    };
    return m;
}

// Ann worked two days at the bird walk and one at the cleanup and attended
// both trainings; Cy worked the bird walk and attended the owls; Bob has
// nothing.
void seed(Chapter& c) {
    addMember(c, 1, "Ann", "Lee", "DateJoined = '2020-01-01'");
    addMember(c, 2, "Bob", "Ray");
    addMember(c, 3, "Cy", "Fox");
    sql(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, ReverseName, WholeName) "
           "VALUES (1, 'Carla', 'Diaz', 'Diaz, Carla', 'Carla Diaz')");
    sql(c, "INSERT INTO VolunteerEventsType (EventType) VALUES ('Bird Count'), ('Trail Work')");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType, "
           "EventCompleted, Comments) VALUES "
           "('Bird Walk 5/1/2026', 'Bird Walk', '2026-05-01', '2026-05-03', 'Bird Count', 'Y', "
           "'cold'), "
           "('Cleanup 6/1/2026', 'Cleanup', '2026-06-01', NULL, 'Trail Work', 'N', NULL)");
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (1, 'Bird Walk 5/1/2026', '2026-05-01', 3, 1), "
           "(1, 'Bird Walk 5/1/2026', '2026-05-02', 2, 0), "
           "(1, 'Cleanup 6/1/2026', '2026-06-03', 1.5, 0), "
           "(3, 'Bird Walk 5/1/2026', '2026-05-02', 4, 1)");
    sql(c, "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers, "
           "NumberVolunteers) VALUES (3, 'Bird Walk 5/1/2026', '2026-05-02', 10, 4)");
    sql(c, "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, TrainingHours) "
           "VALUES ('Moths 3/3/2026', 'Moths', '2026-03-03', 2), "
           "('Owls 2/2/2026', 'Owls', '2026-02-02', 3)");
    sql(c, "INSERT INTO AdvancedTrainingParticipation (MemberID, Training, Recommend) VALUES "
           "(1, 'Owls 2/2/2026', 'N'), (1, 'Moths 3/3/2026', NULL), (3, 'Owls 2/2/2026', NULL)");
}

// One screen on a seeded chapter with a current member, shown as the main
// window would.
struct Screen {
    Chapter c;
    Info info;
    std::unique_ptr<TAltEntryForm> form;

    Screen(const QString& cls, int member) : info(infos().value(cls)) {
        seed(c);
        c.dm->state.CurrentPersonID = member;
        form.reset(static_cast<TAltEntryForm*>(screenFactory(cls)(*c.dm, nullptr)));
    }
    bool show() { return showActive(form.get(), {1024, 700}); }
    Table& staging() const { return form->staging(); }
    DataGrid* grid(int i) const { return form->grid(i); }
    void typeInto(int g, int column, const QString& text) {
        if (!grid(g)->isAncestorOf(QApplication::focusWidget()))
            focusOn(grid(g)->view());
        grid(g)->selectColumn(column);
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    QStringList db(const QString& statement, const QVariantList& binds = {}) const {
        return rowsOf(c.dm->database(), statement, binds);
    }
    QStringList stagingRows() const { return db(info.rowsStatement); }
    // Every real row of the activity and participation tables.
    QStringList realRows() const {
        return db("SELECT * FROM " + info.activity + " ORDER BY 1") +
               db("SELECT * FROM " + info.participation + " ORDER BY 1, 2, 3") +
               db("SELECT * FROM NonMembers");
    }
    QStringList footers() const {
        QStringList out;
        for (int col : info.footerColumns)
            out << grid(0)->footerText(col);
        return out;
    }
    // A file is checked whole; a server checks the keys at every write.
    void checkIntegrity() const {
        if (c.onServer())
            return;
        QCOMPARE(db("PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(db("PRAGMA foreign_key_check"), QStringList{});
    }
};

void addScreenRows() {
    QTest::addColumn<QString>("cls");
    for (const QString& cls : infos().keys())
        QTest::newRow(qPrintable(cls)) << cls;
}

} // namespace

class TestGuiAltEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void init() { QTest::failOnWarning(QRegularExpression("commitData called with an editor")); }
    void initTestCase() { registerAllScreens(); }
    void showsTheMembersRows_data() { addScreenRows(); }
    void showsTheMembersRows();
    void memberWithoutRows_data() { addScreenRows(); }
    void memberWithoutRows();
    void nextMemberReplacesEveryRow_data() { addScreenRows(); }
    void nextMemberReplacesEveryRow();
    void findBoxReplacesEveryRow_data() { addScreenRows(); }
    void findBoxReplacesEveryRow();
    void newRowTyped_data() { addScreenRows(); }
    void newRowTyped();
    void refusedRowStaysForTheMember();
    void deleteQuestion_data();
    void deleteQuestion();
    void deleteNewRow_data() { addScreenRows(); }
    void deleteNewRow();
    void deleteInDateColumns_data();
    void deleteInDateColumns();
    void titleSort_data();
    void titleSort();
    void commentsBoxEditsTheActivity_data() { addScreenRows(); }
    void commentsBoxEditsTheActivity();
    void closeWritesAndEmpties_data() { addScreenRows(); }
    void closeWritesAndEmpties();
};

// On show the member's rows are loaded, the footer sums them, and no real
// row is created or changed.
void TestGuiAltEntry::showsTheMembersRows() {
    QFETCH(QString, cls);
    Screen s(cls, 1);
    const QStringList real = s.realRows();
    QVERIFY(s.show());
    QCOMPARE(s.stagingRows(), s.info.annRows);
    QCOMPARE(s.grid(0)->model()->rowCount(), s.info.annRows.size());
    QCOMPARE(s.form->idLabel()->text(), QString("1"));
    QCOMPARE(s.footers(), s.info.footers);
    QCOMPARE(s.realRows(), real);
    QVERIFY(s.c.dm->state.AltEntryReady);
    QVERIFY(s.c.messages.errors.isEmpty());
    s.checkIntegrity();
}

void TestGuiAltEntry::memberWithoutRows() {
    QFETCH(QString, cls);
    Screen s(cls, 2);
    QVERIFY(s.show());
    QCOMPARE(s.stagingRows(), QStringList{});
    QCOMPARE(s.grid(0)->model()->rowCount(), 0);
    QCOMPARE(s.footers(), QStringList(s.info.footers.size(), "0.00"));
}

// The member navigator and the find box load the staging table again for
// the member now current: every row is that member's; nothing real changes.
void TestGuiAltEntry::nextMemberReplacesEveryRow() {
    QFETCH(QString, cls);
    Screen s(cls, 3); // Fox, Cy; Lee, Ann comes next in name order
    const QStringList real = s.realRows();
    QVERIFY(s.show());
    const QStringList cy = s.stagingRows();
    QCOMPARE(cy.size(), 1);
    QVERIFY(cy.first().startsWith("3|"));
    // A new row nothing was typed into does not hold the member back.
    focusOn(s.grid(0)->view());
    key(Qt::Key_Insert);
    QCOMPARE(s.staging().state(), DataSetState::Insert);
    s.form->memberNavigator()->click(NavButton::Next);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.c.dm->state.CurrentPersonID, 1);
    QCOMPARE(s.stagingRows(), s.info.annRows);
    QCOMPARE(s.staging().recordCount(), s.info.annRows.size());
    QCOMPARE(s.footers(), s.info.footers);
    s.form->memberNavigator()->click(NavButton::Next); // Ray, Bob
    QCOMPARE(s.c.dm->state.CurrentPersonID, 2);
    QCOMPARE(s.stagingRows(), QStringList{});
    s.form->memberNavigator()->click(NavButton::First);
    QCOMPARE(s.stagingRows(), cy);
    QCOMPARE(s.realRows(), real);
    s.checkIntegrity();
}

void TestGuiAltEntry::findBoxReplacesEveryRow() {
    QFETCH(QString, cls);
    Screen s(cls, 2);
    QVERIFY(s.show());
    focusOn(s.form->findBox());
    s.form->findBox()->setEditText("lee, ann");
    QVERIFY(s.form->findBox()->findNow());
    QCOMPARE(s.c.dm->state.CurrentPersonID, 1);
    QCOMPARE(s.stagingRows(), s.info.annRows);
    QVERIFY(s.grid(0)->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(s.grid(0)->currentColumn(), 0);
    // A name not found keeps the rows.
    s.form->findBox()->setEditText("Nobody");
    QVERIFY(!s.form->findBox()->findNow());
    QCOMPARE(s.c.messages.errors, QStringList{"Nobody was not found!"});
    QCOMPARE(s.stagingRows(), s.info.annRows);
}

// A row typed into the grids: the key follows the name and date, posting
// creates the activity and the member's participation, the footer sums it.
void TestGuiAltEntry::newRowTyped() {
    QFETCH(QString, cls);
    Screen s(cls, 1);
    QVERIFY(s.show());
    const bool events = cls == "TFormEventAlt";
    focusOn(s.grid(0)->view());
    key(Qt::Key_Insert);
    QCOMPARE(s.staging().state(), DataSetState::Insert);
    type("night hike");
    if (events) {
        s.typeInto(0, 2, "7/4/2026");
        s.typeInto(0, 5, "7/4/2026");
        s.typeInto(0, 6, "2.5");
        s.typeInto(0, 8, "y");
        key(Qt::Key_Tab);
        s.typeInto(1, 3, "12");
        s.typeInto(1, 4, "15");
        s.typeInto(2, 1, "carla diaz");
    } else {
        s.typeInto(0, 1, "7/4/2026");
        s.typeInto(0, 2, "2.5");
        s.typeInto(0, 4, "y");
        s.typeInto(1, 2, "carla diaz");
    }
    QCOMPARE(s.staging().state(), DataSetState::Insert);
    // The training screen capitalises the name on leaving its column.
    QCOMPARE(s.staging().text(s.info.keyField),
             QString(events ? "night hike 7/4/2026" : "Night hike 7/4/2026"));
    s.form->navigator()->click(NavButton::Post);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.staging().state(), DataSetState::Browse);
    if (events) {
        QCOMPARE(s.db("SELECT Event, Contact, NumberReached, EventCompleted FROM VolunteerEvents "
                      "WHERE EventName = 'Night hike'"),
                 QStringList{"Night hike 7/4/2026|Carla Diaz|27|N"});
        QCOMPARE(s.db("SELECT MemberID, EventDate, EventHours, Recommend FROM "
                      "VolunteerEventsParticipation WHERE Event = 'Night hike 7/4/2026'"),
                 QStringList{"1|2026-07-04|2.5|Y"});
        QCOMPARE(s.footers(), (QStringList{"9.00", "1.00"}));
    } else {
        QCOMPARE(s.db("SELECT Training, Contact1, TrainingHours FROM AdvancedTraining WHERE "
                      "TrainingName = 'Night hike'"),
                 QStringList{"Night hike 7/4/2026|Carla Diaz|2.5"});
        QCOMPARE(s.db("SELECT MemberID, Recommend FROM AdvancedTrainingParticipation WHERE "
                      "Training = 'Night hike 7/4/2026'"),
                 QStringList{"1|Y"});
        QCOMPARE(s.footers(), QStringList{"7.50"});
    }
    s.checkIntegrity();
    QVERIFY(s.form->closeForm());
}

// A row refused by the rules stays in editing with what was typed, and the
// member navigator does not move away from it.
void TestGuiAltEntry::refusedRowStaysForTheMember() {
    Screen s("TFormEventAlt", 1);
    QVERIFY(s.show());
    const QStringList real = s.realRows();
    focusOn(s.grid(0)->view());
    key(Qt::Key_Insert);
    type("bird walk");
    s.typeInto(0, 2, "5/1/2026");
    s.typeInto(0, 3, "5/3/2026");
    s.typeInto(0, 5, "5/3/2026");
    s.form->navigator()->click(NavButton::Post);
    QCOMPARE(s.c.messages.errors.size(), 1);
    QVERIFY(s.c.messages.errors.first().startsWith("A volunteer event with this name and start "
                                                   "date has already been created."));
    QCOMPARE(s.staging().state(), DataSetState::Insert);
    QCOMPARE(s.staging().text("EventName"), QString("Bird walk"));
    s.c.messages.clear();
    s.form->memberNavigator()->click(NavButton::Next);
    QCOMPARE(s.c.messages.errors.size(), 1);
    QCOMPARE(s.c.dm->TableMembers.value("MemberID").toInt(), 1);
    QCOMPARE(s.staging().state(), DataSetState::Insert);
    QCOMPARE(s.realRows(), real);
    s.form->navigator()->click(NavButton::Cancel);
    QCOMPARE(s.stagingRows(), s.info.annRows);
    s.checkIntegrity();
}

// The navigator asks the screen's own question (Yes, No), Ctrl+Delete in a
// grid the plain "Delete record?" (OK, Cancel), each worded as it is and
// nothing more; yes deletes the activity with every member's participation
// (and the event's non-member hours) and reloads the member's rows; no
// keeps everything.
void TestGuiAltEntry::deleteQuestion_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("ctrlDelete");
    QTest::addColumn<bool>("answer");
    for (const QString& cls : infos().keys()) {
        QTest::addRow("%s navigator, Yes", qPrintable(cls)) << cls << false << true;
        QTest::addRow("%s navigator, No", qPrintable(cls)) << cls << false << false;
        QTest::addRow("%s Ctrl+Delete, OK", qPrintable(cls)) << cls << true << true;
        QTest::addRow("%s Ctrl+Delete, Cancel", qPrintable(cls)) << cls << true << false;
    }
}

void TestGuiAltEntry::deleteQuestion() {
    QFETCH(QString, cls);
    QFETCH(bool, ctrlDelete);
    QFETCH(bool, answer);
    Screen s(cls, 1);
    QVERIFY(s.show());
    const QStringList real = s.realRows();
    QVERIFY(s.staging().locate(s.info.keyField, s.info.annKey));
    DataSource::of(s.staging())->notify();
    s.c.messages.answers = {answer};
    if (ctrlDelete) {
        focusOn(s.grid(s.form->gridCount() - 1)->view());
        key(Qt::Key_Delete, Qt::ControlModifier);
    } else {
        s.form->navigator()->click(NavButton::Delete);
    }
    QCOMPARE(s.c.messages.confirmations,
             QStringList{ctrlDelete ? QString("Delete record?") : s.info.question});
    QCOMPARE(s.c.messages.confirmButtons,
             QList<ConfirmButtons>{ctrlDelete ? ConfirmButtons::OkCancel : ConfirmButtons::YesNo});
    QVERIFY(s.c.messages.errors.isEmpty());
    const QString keyed = QString("SELECT count(*) FROM %1 WHERE %2 = ?");
    if (answer) {
        QCOMPARE(s.db(keyed.arg(s.info.activity, s.info.keyField), {s.info.annKey}),
                 QStringList{"0"});
        QCOMPARE(s.db(keyed.arg(s.info.participation, s.info.keyField), {s.info.annKey}),
                 QStringList{"0"});
        if (cls == "TFormEventAlt")
            QCOMPARE(s.db("SELECT count(*) FROM NonMembers"), QStringList{"0"});
        // Every staging row of the activity (Ann's other day too) is gone.
        QCOMPARE(s.stagingRows(),
                 s.info.annRows.filter(QRegularExpression("^((?!" + s.info.annKey + ").)*$")));
        QCOMPARE(s.staging().recordCount(), s.stagingRows().size());
    } else {
        QCOMPARE(s.realRows(), real);
        QCOMPARE(s.stagingRows(), s.info.annRows);
    }
    s.checkIntegrity();
}

// A new row not yet written has no activity: the plain question, and only
// the row goes.
void TestGuiAltEntry::deleteNewRow() {
    QFETCH(QString, cls);
    Screen s(cls, 1);
    QVERIFY(s.show());
    const QStringList real = s.realRows();
    focusOn(s.grid(0)->view());
    key(Qt::Key_Insert);
    type("bats");
    s.form->navigator()->click(NavButton::Delete);
    QCOMPARE(s.c.messages.confirmations, QStringList{"Delete record?"});
    QCOMPARE(s.c.messages.confirmButtons, QList<ConfirmButtons>{ConfirmButtons::OkCancel});
    QCOMPARE(s.staging().state(), DataSetState::Browse);
    QCOMPARE(s.stagingRows(), s.info.annRows);
    QCOMPARE(s.realRows(), real);
}

// Delete or Backspace empties a date column; elsewhere it empties no date
// (the key goes on to the cell editor).
void TestGuiAltEntry::deleteInDateColumns_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("emptied"); // empty: no date is touched
    QTest::newRow("event Date") << "TFormEventAlt" << 5 << "EventDate";
    QTest::newRow("event Start") << "TFormEventAlt" << 2 << "EventStart";
    QTest::newRow("event End") << "TFormEventAlt" << 3 << "EventEnd";
    QTest::newRow("event Type") << "TFormEventAlt" << 1 << "";
    QTest::newRow("training Date") << "TFormTrainingAlt" << 1 << "TrainingDate";
    QTest::newRow("training Hours") << "TFormTrainingAlt" << 2 << "";
}

void TestGuiAltEntry::deleteInDateColumns() {
    QFETCH(QString, cls);
    QFETCH(int, column);
    QFETCH(QString, emptied);
    Screen s(cls, 1);
    QVERIFY(s.show());
    QVERIFY(s.staging().locate(s.info.keyField, s.info.annKey));
    DataSource::of(s.staging())->notify();
    focusOn(s.grid(0)->view());
    s.grid(0)->selectColumn(column);
    key(Qt::Key_Delete);
    const QStringList dates = cls == "TFormEventAlt"
                                  ? QStringList{"EventStart", "EventEnd", "EventDate"}
                                  : QStringList{"TrainingDate"};
    for (const QString& d : dates)
        QCOMPARE(s.staging().isNull(d), d == emptied);
    if (cls == "TFormEventAlt")
        QCOMPARE(s.staging().text("EventType"), QString("Bird Count"));
    s.form->navigator()->click(NavButton::Cancel);
}

// Title sort keeps the member's rows together; on the training screen a
// click while the cursor is in the Recommend column does not reorder.
void TestGuiAltEntry::titleSort_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("cursorColumn");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("events by Date")
        << "TFormEventAlt" << 0 << 5 << QStringList{"MemberID", "EventDate"};
    QTest::newRow("training by Hours")
        << "TFormTrainingAlt" << 0 << 2 << QStringList{"MemberID", "TrainingHours"};
    QTest::newRow("training, cursor in Recommend")
        << "TFormTrainingAlt" << 4 << 2 << QStringList{"MemberID", "Training"};
}

void TestGuiAltEntry::titleSort() {
    QFETCH(QString, cls);
    QFETCH(int, cursorColumn);
    QFETCH(int, clicked);
    QFETCH(QStringList, order);
    Screen s(cls, 1);
    QVERIFY(s.show());
    s.grid(0)->selectColumn(cursorColumn);
    s.grid(0)->titleSort(clicked);
    QCOMPARE(s.staging().order(), order);
    // Closing puts the staging table's own order back.
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.staging().order(), (QStringList{"MemberID", s.info.keyField}));
}

// The Comments box edits the staging row's comments, and they reach the
// activity when the row is written.
void TestGuiAltEntry::commentsBoxEditsTheActivity() {
    QFETCH(QString, cls);
    Screen s(cls, 1);
    QVERIFY(s.show());
    QVERIFY(s.staging().locate(s.info.keyField, s.info.annKey));
    DataSource::of(s.staging())->notify();
    focusOn(s.form->comments());
    s.form->comments()->selectAll();
    type("windy");
    QCOMPARE(s.staging().text("Comments"), QString("windy"));
    s.form->navigator()->click(NavButton::Post);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(
        s.db(QString("SELECT Comments FROM %1 WHERE %2 = ?").arg(s.info.activity, s.info.keyField),
             {s.info.annKey}),
        QStringList{"windy"});
    s.checkIntegrity();
}

// Closing writes a pending staging row (its change reaches the member's
// participation) and leaves the staging table empty.
void TestGuiAltEntry::closeWritesAndEmpties() {
    QFETCH(QString, cls);
    Screen s(cls, 1);
    QVERIFY(s.show());
    const bool events = cls == "TFormEventAlt";
    QVERIFY(s.staging().locate(s.info.keyField, s.info.annKey));
    DataSource::of(s.staging())->notify();
    if (events)
        s.typeInto(0, 7, "3");
    else
        s.typeInto(0, 4, "y");
    QVERIFY(s.staging().isEditing());
    QVERIFY(s.form->closeForm());
    QCOMPARE(s.db("SELECT count(*) FROM " + s.info.staging), QStringList{"0"});
    QVERIFY(!s.staging().isOpen());
    if (events)
        QCOMPARE(s.db("SELECT TravelHours FROM VolunteerEventsParticipation WHERE MemberID = 1 "
                      "AND Event = ? AND EventDate = '2026-05-01'",
                      {s.info.annKey}),
                 QStringList{"3"});
    else
        QCOMPARE(s.db("SELECT Recommend FROM AdvancedTrainingParticipation WHERE MemberID = 1 "
                      "AND Training = ?",
                      {s.info.annKey}),
                 QStringList{"Y"});
    s.checkIntegrity();
}

QTEST_MAIN(TestGuiAltEntry)
#include "tst_gui_altentry.moc"
