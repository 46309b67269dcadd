// The lookup-list screens driven through their grids and buttons: the
// permission flags of the interest and expertise screens, Update creating
// the level rows in bulk, the delete questions and what a delete takes with
// it, and event types taken off their events only when the delete is
// confirmed.

#include "guisupport.h"

#include "screens/lookups/formeventtype.h"
#include "screens/lookups/formexpertise.h"
#include "screens/lookups/forminterests.h"
#include "toolkit/datagrid.h"
#include "toolkit/widgets/navigator.h"

#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <memory>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// ReverseName is "Last, First" and WholeName is "First Last". For example, Cy Young is stored as
// "Young, Cy" and "Cy Young".
void addContact(Chapter& c, int id, const QString& first, const QString& last) {
    sql(c,
        "INSERT INTO Contacts (ContactID, FirstName, LastName, ReverseName, WholeName) VALUES "
        "(?, ?, ?, ?, ?)",
        {id, first, last, last + ", " + first, first + " " + last});
}

// Two members with interests, two contacts with expertise; one level each.
void seed(Chapter& c) {
    addMember(c, 1, "Ann", "Lee");
    addMember(c, 2, "Bob", "Adams");
    addInterest(c, 1, "Birds");
    addInterest(c, 2, "Plants");
    // Member 1 has level 4 on Birds. Update must keep this level while it adds the missing rows.
    sql(c, "INSERT INTO InterestLevels VALUES (1, 'Birds', 4)");
    addContact(c, 1, "Cy", "Young");
    addContact(c, 2, "Di", "North");
    sql(c, "INSERT INTO ContactExpertise VALUES (1, 'Botany'), (2, 'Geology')");
    // Contact 1 has level 3 on Botany, which is the expertise counterpart of the interest level
    // above.
    sql(c, "INSERT INTO ContactExpertiseLevels VALUES (1, 'Botany', 3)");
}

// What differs between the two level-list screens.
struct LevelScreen {
    // These are the names of the list table, the level table, the level table's id, name and level
    // columns, and the expected delete question.
    QString list, levels, idColumn, nameColumn, levelColumn, question;
    // A pointer to a ProgramState member, so that one test body can read either screen's flags as
    // st.*s.allowInsert.
    bool ProgramState::*allowInsert;
    bool ProgramState::*allowDelete;
    // Builds a new screen; the caller takes ownership and holds it in a unique_ptr.
    std::function<LevelListForm*(TDataModuleQF&)> make;
};

// Any kind other than "interests" gets the expertise screen.
LevelScreen levelScreen(const QString& kind) {
    if (kind == "interests")
        return {"Interests",
                "InterestLevels",
                "MemberID",
                "Interest",
                "InterestLevel",
                "Deleting interest will also delete associated member interests. Delete now?",
                &ProgramState::AllowInterestLevelInsert,
                &ProgramState::AllowInterestLevelDelete,
                [](TDataModuleQF& dm) { return new TFormInterests(dm); }};
    return {"ContactExpertise",
            "ContactExpertiseLevels",
            "ContactID",
            "Expertise",
            "ExpertiseLevel",
            "Deleting expertise will also delete associated contact expertise.  Delete now?",
            &ProgramState::AllowExpertiseLevelInsert,
            &ProgramState::AllowExpertiseLevelDelete,
            [](TDataModuleQF& dm) { return new TFormExpertise(dm); }};
}

QStringList levelRows(Chapter& c, const LevelScreen& s) {
    // One string per level row, ordered by id and then by name, for example "1|Birds|4"; a missing
    // level reads <null>.
    return rowsOf(c.dm->database(), QString("SELECT %1, %2, %3 FROM %4 ORDER BY %1, %2")
                                        .arg(s.idColumn, s.nameColumn, s.levelColumn, s.levels));
}

} // namespace

class TestGuiLookups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void permissionFlagsWhileOpen_data() { kinds(); }
    void permissionFlagsWhileOpen();
    void updateAddsLevelRowsOnce_data() { kinds(); }
    void updateAddsLevelRowsOnce();
    void deleteTakesLevelRows_data();
    void deleteTakesLevelRows();
    void insertKeyAndNavigatorInsert();
    void eventTypeDeleteClearsEvents_data();
    void eventTypeDeleteClearsEvents();

private:
    // Adds a kind column with one row per screen, shared by two _data functions.
    void kinds() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("member interests") << "interests";
        QTest::newRow("contact expertise") << "expertise";
    }
};

void TestGuiLookups::permissionFlagsWhileOpen() {
    QFETCH(QString, kind);
    const LevelScreen s = levelScreen(kind);
    Chapter c;
    seed(c);
    ProgramState& st = c.dm->state;
    std::unique_ptr<LevelListForm> form(s.make(*c.dm));
    // Both flags are off before the screen is shown, turn on while it is active, and go off again
    // on close.
    QVERIFY(!(st.*s.allowInsert) && !(st.*s.allowDelete));
    QVERIFY(showActive(form.get()));
    QVERIFY(st.*s.allowInsert);
    QVERIFY(st.*s.allowDelete);
    QCOMPARE(form->grid()->model()->rowCount(), 2);
    saveShot(form.get(), "lookups-" + kind);
    // A click on a navigator button keeps them, and re-reads the list.
    sql(c, QString("UPDATE %1 SET %2 = 'Zoology' WHERE %2 IN ('Plants', 'Geology')")
               .arg(s.list, s.nameColumn));
    QTest::mouseClick(form->navigator()->button(NavButton::Last), Qt::LeftButton);
    QCOMPARE(form->grid()->model()->displayText(1, 0), QString("Zoology"));
    QVERIFY(st.*s.allowInsert);
    QVERIFY(form->closeForm());
    QVERIFY(!(st.*s.allowInsert));
    QVERIFY(!(st.*s.allowDelete));
    QVERIFY(!form->table().isOpen());
}

void TestGuiLookups::updateAddsLevelRowsOnce() {
    QFETCH(QString, kind);
    const LevelScreen s = levelScreen(kind);
    Chapter c;
    seed(c);
    std::unique_ptr<LevelListForm> form(s.make(*c.dm));
    QVERIFY(showActive(form.get()));
    // A name still being typed is written first and gets its rows too.
    form->navigator()->click(NavButton::Insert);
    type("Trails");
    QTest::mouseClick(form->updateButton(), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QVERIFY(c.messages.informations.isEmpty());
    QVERIFY(c.messages.confirmations.isEmpty());
    QCOMPARE(form->table().state(), DataSetState::Browse);
    const QString a = kind == "interests" ? "Birds" : "Botany";
    const QString b = kind == "interests" ? "Plants" : "Geology";
    const QString keep = kind == "interests" ? "4" : "3";
    // Every person has a row for every name; the level already set stays.
    const QStringList expected = {"1|" + a + "|" + keep, "1|" + b + "|<null>", "1|Trails|<null>",
                                  "2|" + a + "|<null>",  "2|" + b + "|<null>", "2|Trails|<null>"};
    QCOMPARE(levelRows(c, s), expected);
    // Twice: nothing more.
    QTest::mouseClick(form->updateButton(), Qt::LeftButton);
    QCOMPARE(levelRows(c, s), expected);
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(form->closeForm());
}

void TestGuiLookups::deleteTakesLevelRows_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("answer");
    for (const char* kind : {"interests", "expertise"}) {
        QTest::addRow("%s, navigator, Yes", kind) << QString(kind) << false << true;
        QTest::addRow("%s, navigator, No", kind) << QString(kind) << false << false;
        QTest::addRow("%s, Ctrl+Delete, Yes", kind) << QString(kind) << true << true;
    }
}

void TestGuiLookups::deleteTakesLevelRows() {
    QFETCH(QString, kind);
    QFETCH(bool, byKey);
    QFETCH(bool, answer);
    const LevelScreen s = levelScreen(kind);
    Chapter c;
    seed(c);
    std::unique_ptr<LevelListForm> form(s.make(*c.dm));
    QVERIFY(showActive(form.get()));
    // Update runs first, so each of the two people has a row for both seeded names: 4 rows.
    QTest::mouseClick(form->updateButton(), Qt::LeftButton);
    const QStringList before = levelRows(c, s);
    QCOMPARE(before.size(), 4);
    // The first name in order is current.
    const QString first = form->table().text(s.nameColumn);
    c.messages.answers = {answer};
    if (byKey) {
        focusOn(form->grid()->view());
        key(Qt::Key_Delete, Qt::ControlModifier);
    } else {
        QTest::mouseClick(form->navigator()->button(NavButton::Delete), Qt::LeftButton);
    }
    QCOMPARE(c.messages.confirmations, QStringList{s.question});
    // The confirmation uses the error icon with Yes/No buttons.
    QCOMPARE(c.messages.confirmIcons, QList<ConfirmIcon>{ConfirmIcon::Error});
    QCOMPARE(c.messages.confirmButtons, QList<ConfirmButtons>{ConfirmButtons::YesNo});
    QVERIFY(c.messages.errors.isEmpty());
    if (!answer) {
        QCOMPARE(levelRows(c, s), before);
        QCOMPARE(form->grid()->model()->rowCount(), 2);
    } else {
        // On Yes, only the level rows of the other name survive: one per person, 2 in all. The
        // grid keeps one name.
        QStringList left;
        for (const QString& r : before)
            if (r.section('|', 1, 1) != first)
                left << r;
        QCOMPARE(left.size(), 2);
        QCOMPARE(levelRows(c, s), left);
        QCOMPARE(form->grid()->model()->rowCount(), 1);
    }
    QVERIFY(form->closeForm());
}

void TestGuiLookups::insertKeyAndNavigatorInsert() {
    Chapter c;
    seed(c);
    TFormInterests form(*c.dm);
    QVERIFY(showActive(&form));
    DataGrid* grid = form.grid();
    // The Insert key begins the new row at the cursor.
    focusOn(grid->view());
    // Down makes row 1 (Plants) current, and the Insert key opens the new row at that index, above
    // Plants.
    key(Qt::Key_Down);
    QCOMPARE(c.dm->TableInterests.recNo(), 1);
    key(Qt::Key_Insert);
    QCOMPARE(grid->model()->newRow(), 1);
    type("Mushrooms");
    key(Qt::Key_Up);
    QVERIFY(c.messages.errors.isEmpty());
    // Once the row is written, Mushrooms gets InterestID 3 after the two seeded interests.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT InterestID, Interest FROM Interests ORDER BY 1"),
             (QStringList{"1|Birds", "2|Plants", "3|Mushrooms"}));
    // The navigator's Insert begins it at the end.
    form.navigator()->click(NavButton::Insert);
    // The navigator's Insert places the new row at index 3, after the three rows that now exist.
    QCOMPARE(grid->model()->newRow(), 3);
    form.navigator()->click(NavButton::Cancel);
    QCOMPARE(grid->model()->rowCount(), 3);
    QVERIFY(form.closeForm());
}

void TestGuiLookups::eventTypeDeleteClearsEvents_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("answer");
    QTest::newRow("navigator, OK") << false << true;
    QTest::newRow("navigator, Cancel") << false << false;
    QTest::newRow("Ctrl+Delete, OK") << true << true;
    QTest::newRow("Ctrl+Delete, Cancel") << true << false;
}

void TestGuiLookups::eventTypeDeleteClearsEvents() {
    QFETCH(bool, byKey);
    QFETCH(bool, answer);
    Chapter c;
    // The doubled quote stores O'Hare Park, so the delete has to handle a name that contains a
    // quote.
    sql(c, "INSERT INTO VolunteerEventsType VALUES ('O''Hare Park'), ('Schools')");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
           "('Cleanup 4/1/2007', 'Cleanup', '2007-04-01', 'O''Hare Park'), "
           "('Talk 5/2/2007', 'Talk', '2007-05-02', 'Schools'), "
           "('Survey 6/3/2007', 'Survey', '2007-06-03', 'O''Hare Park')");
    TFormEventType form(*c.dm);
    QVERIFY(showActive(&form));
    saveShot(&form, "lookups-eventtypes");
    // O'Hare Park is the current type, so it is the one the delete acts on.
    QCOMPARE(c.dm->TableVolunteerEventsType.text("EventType"), QString("O'Hare Park"));
    c.messages.answers = {answer};
    if (byKey) {
        focusOn(form.grid()->view());
        key(Qt::Key_Delete, Qt::ControlModifier);
    } else {
        QTest::mouseClick(form.navigator()->button(NavButton::Delete), Qt::LeftButton);
    }
    // This screen asks a plainer question, with OK/Cancel buttons.
    QCOMPARE(c.messages.confirmations, QStringList{"Delete record?"});
    QCOMPARE(c.messages.confirmButtons, QList<ConfirmButtons>{ConfirmButtons::OkCancel});
    QVERIFY(c.messages.errors.isEmpty());
    const QSqlDatabase db = c.dm->database();
    const QString events = "SELECT EventType FROM VolunteerEvents ORDER BY EventStart";
    if (answer) {
        // On OK, the events of O'Hare Park stay but lose their type. In EventStart order, Cleanup
        // and Survey become <null> and Talk keeps Schools.
        QCOMPARE(rowsOf(db, events), (QStringList{"<null>", "Schools", "<null>"}));
        QCOMPARE(rowsOf(db, "SELECT EventType FROM VolunteerEventsType"), QStringList{"Schools"});
        QCOMPARE(form.grid()->model()->rowCount(), 1);
    } else {
        QCOMPARE(rowsOf(db, events), (QStringList{"O'Hare Park", "Schools", "O'Hare Park"}));
        QCOMPARE(rowsOf(db, "SELECT count(*) FROM VolunteerEventsType"), QStringList{"2"});
    }
    // The Insert key begins a new type at the end.
    focusOn(form.grid()->view());
    key(Qt::Key_Insert);
    // The new row is the last index, so the row count already includes the unwritten row.
    QCOMPARE(form.grid()->model()->newRow(), form.grid()->model()->rowCount() - 1);
    type("Fairs");
    // Closing writes the typed Fairs row before the table closes.
    QVERIFY(form.closeForm());
    QVERIFY(!c.dm->TableVolunteerEventsType.isOpen());
    QVERIFY(rowsOf(db, "SELECT EventType FROM VolunteerEventsType").contains("Fairs"));
}

QTEST_MAIN(TestGuiLookups)
#include "tst_gui_lookups.moc"
