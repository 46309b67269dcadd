// The contacts, friends, officers and search screens driven through their
// widgets: find box and navigators with the current person, new people
// written through the record rules and duplicates refused, a contact's
// rename carried into the activities, expertise levels reset, donation
// totals, officer years, the officers report, and search typing with the
// row found opening on the next screen.

#include "guisupport.h"
#include "screencatalogue.h"

#include "screens/people/formcontact.h"
#include "screens/people/formfriend.h"
#include "screens/people/formofficer.h"
#include "screens/people/formsearch.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/datagrid.h"
#include "toolkit/reportpreview.h"
#include "toolkit/screenregistry.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <limits>
#include <memory>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// Inserts a contact with the three derived name forms filled in from first and last alone: for Ann
// Lee, ReverseName becomes "Lee, Ann", and WholeName and PrefixName both become "Ann Lee" because
// no prefix is given. Any other columns come in through extra.
void addContact(Chapter& c, int id, const QString& first, const QString& last,
                const QString& extra = {}) {
    sql(c,
        "INSERT INTO Contacts (ContactID, FirstName, LastName, ReverseName, WholeName, "
        "PrefixName) VALUES (?, ?, ?, ?, ?, ?)",
        {id, first, last, last + ", " + first, first + " " + last, first + " " + last});
    // extra is spliced into the statement as SQL text and only the id is bound, so it must be a
    // complete SET list such as "Organization = 'Zoo'". The update is skipped when extra is empty
    // because a SET with no assignments is not a statement.
    if (!extra.isEmpty())
        sql(c, "UPDATE Contacts SET " + extra + " WHERE ContactID = ?", {id});
}

// Builds the friend's name columns the same way as addContact, so Fay Green gets the ReverseName
// "Green, Fay".
void addFriend(Chapter& c, int id, const QString& first, const QString& last,
               const QString& extra = {}) {
    // Newsletter starts at 0 for every seeded friend.
    sql(c,
        "INSERT INTO Friends (FriendID, FirstName, LastName, ReverseName, WholeName, PrefixName, "
        "Newsletter) VALUES (?, ?, ?, ?, ?, ?, 0)",
        {id, first, last, last + ", " + first, first + " " + last, first + " " + last});
    if (!extra.isEmpty())
        sql(c, "UPDATE Friends SET " + extra + " WHERE FriendID = ?", {id});
}

// Contacts in name order Ann Lee (3), Bo Ray (1), Zed Adams (7); two kinds
// of expertise, rated for Ann and Bo; Ann named as instructor, event
// contact and speaker.
void seedContacts(Chapter& c) {
    // Both kinds of expertise exist before any contact. A contact posted later gets one unrated
    // level per kind, as checked in newContactWrittenThroughRules.
    sql(c, "INSERT INTO ContactExpertise (ExpertiseID, Expertise) VALUES (1, 'Birds'), "
           "(2, 'Plants')");
    // Ann's organization and her Class and Volunteer flags are the values
    // contactOpensOnCurrentPerson reads back when it shows her.
    addContact(c, 3, "Ann", "Lee", "Organization = 'Audubon', Class = 1, Volunteer = 1");
    // The ids are inserted out of order, so the screen's order cannot come from ContactID.
    addContact(c, 1, "Bo", "Ray");
    addContact(c, 7, "Zed", "Adams");
    // Zed has no expertise rows, so moving to him empties the expertise grid.
    sql(c, "INSERT INTO ContactExpertiseLevels (ContactID, Expertise, ExpertiseLevel) VALUES "
           "(3, 'Birds', 4), (3, 'Plants', 2), (1, 'Birds', 1)");
    // The course row comes before the class that names it.
    addCourse(c, 1, "Fall 2026", "2026-09-01");
    // Ann appears in two instructor columns, the event contact and a speaker slot. The rename test
    // expects every one of them to follow her new first name, while Bo's speaker row stays as it
    // was.
    sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours, Contact1, "
           "Contact3) VALUES ('Fall 2026', 'Soils 9/2/2026', 'Soils', '2026-09-02', 3, "
           "'Ann Lee', 'Ann Lee')");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType, "
           "Contact) VALUES ('Cleanup 3/1/2026', 'Cleanup', '2026-03-01', '2026-03-01', "
           "'Miscellaneous', 'Ann Lee')");
    sql(c, "INSERT INTO MonthlyMeetings (Meeting, ProgramTitle, Speaker) VALUES ('2026-05-01', "
           "'Owls', 'Ann Lee'), ('2026-06-01', 'Bats', 'Bo Ray')");
}

// Friends in stored order Fay Green (2, two donations), Gus Hill (5, none).
void seedFriends(Chapter& c) {
    // The organization holds a '%' and the phone has a fixed mask format. Both are read back
    // unchanged on the friends screen.
    addFriend(c, 2, "Fay", "Green", "Organization = '100% Native Plants', Phone = '(503)555-1234'");
    addFriend(c, 5, "Gus", "Hill", "Organization = '1000 Oaks Nursery'");
    // The donations are inserted newest first. The grid still lists Cash (January) before Seeds
    // (March), and their values add up to 1235.5.
    sql(c, "INSERT INTO Donations (FriendID, Date, DonatedItem, Value) VALUES "
           "(2, '2026-03-01', 'Seeds', 10), (2, '2026-01-15', 'Cash', 1225.5)");
}

// Ann Lee and Bo Ray; a president in 2025; a treasurer and a committee
// member in 2026.
void seedOfficers(Chapter& c) {
    // Members are needed because the officer grids' Member pick list and the member-name check
    // both draw on them.
    addMember(c, 1, "Ann", "Lee");
    addMember(c, 2, "Bo", "Ray");
    // One officer row per year, so switching between 2025 and 2026 shows a different single row.
    sql(c, "INSERT INTO Officers (Year, Office, Member, StartDate, EndDate) VALUES "
           "(2025, 'President', 'Ann Lee', '2025-01-01', '2025-12-31'), "
           "(2026, 'Treasurer', 'Bo Ray', '2026-01-01', '2026-12-31')");
    sql(c, "INSERT INTO Committees (Year, Committee, Member, StartDate, EndDate) VALUES "
           "(2026, 'Outreach', 'Ann Lee', '2026-02-01', '2026-12-31')");
    // The report title begins with this abbreviation, giving "QFC Officers and Committee Members".
    sql(c, "UPDATE LocalInformation SET Abbreviation = 'QFC'");
}

// Stands in for the report previewer. It keeps each previewed layout name, data and request in
// shown instead of opening a window, so a test can read the report's rows.
struct RecordingPreviewer : ReportPreviewer {
    struct Shown {
        QString layout;
        reports::ReportData data;
        reports::ReportRequest request;
    };
    QList<Shown> shown;
    void preview(const reports::Layout& layout, const reports::ReportData& data,
                 const reports::ReportRequest& request, QWidget*, Messages*) override {
        // Shown holds values rather than references, so the recorded data survives after the
        // caller's objects are gone.
        shown << Shown{layout.name, data, request};
    }
};

// Stands in for the mail sender and keeps the subject and attachment path of each send in call
// order, so a test can open the attached file afterwards.
struct CapturedMail : MailSender {
    QStringList subjects, attachments;
    int send(const QString& subject, const QString&, const QString& attachment, const QString&,
             const QString&) override {
        subjects << subject;
        attachments << attachment;
        // Returns 0 for every send.
        return 0;
    }
};

// The rows of a report as "Position|Name|Start|End" with dates M/d/yyyy.
QStringList reportRows(const reports::ReportData& d) {
    QStringList out;
    for (const QVariantList& r : d.rows) {
        QStringList cells;
        // Date cells are recognised by their variant type. Every other cell goes through toString,
        // so a null cell becomes empty and a blank four-cell row reads "|||".
        for (const QVariant& v : r)
            cells << (v.typeId() == QMetaType::QDate ? v.toDate().toString("M/d/yyyy")
                                                     : v.toString());
        out << cells.join('|');
    }
    return out;
}

// The grid's cells of one column, top to bottom.
QStringList column(DataGrid* g, int col) {
    QStringList out;
    // Reads the model's display text, so a test sees formatted values such as "$10.00" or
    // "1/1/2026" rather than raw values.
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->displayText(r, col);
    return out;
}

// Replaces a line edit's whole content with keystrokes, as a user would. Selecting all and
// deleting first keeps the old text from staying in front: changing "Ann" to "Anne" gives "Anne",
// not "AnnAnne".
void replaceText(QLineEdit* e, const QString& text) {
    focusOn(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// Clicks 8 pixels in from the left edge at mid-height. That is where a check box or radio button
// draws its indicator in a left-to-right layout, whereas the default click point is the widget's
// centre.
void clickChoice(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Finds the position of a screen class among the People folder's items, the index that clickItem
// and itemButton take. Returns -1 when no item opens that class.
int itemIndex(const QString& cls) {
    const QList<ItemDef> items = folderItems(PeopleFolder);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].screenClass == cls)
            return i;
    return -1;
}

} // namespace

// Each slot drives one behaviour through real widgets on a fresh Chapter. The *_data slots supply
// rows that the matching slot runs once per row.
class TestGuiPeople : public QObject {
    Q_OBJECT
private slots:
    // Every test in the class runs once for each global data row added by qf::test::engineRows.
    void initTestCase_data() { qf::test::engineRows(); }
    void contactOpensOnCurrentPerson_data();
    void contactOpensOnCurrentPerson();
    void contactFindAndNavigator();
    void tabOrder_data();
    void tabOrder();
    void newContactWrittenThroughRules();
    void duplicateContactRefused();
    void contactRenameCarriedIntoActivities();
    void resetExpertise();
    void deleteContact_data();
    void deleteContact();

    void friendShowsDonationsAndTotal();
    void newFriendAndDonation();
    void refusedDonationStaysInEditing();
    void donationTitleSort();
    void duplicateFriendRefused();
    void deleteFriend_data();
    void deleteFriend();

    void officersOfTheYear();
    void officerYearSwitchedAndNewRows();
    void officerYearBounds();
    void pendingOfficerRowKeepsItsYear();
    void newRowOnDownInItsOwnGrid();
    void officerGenericDelete();
    void officersReport_data();
    void officersReport();
    void officersReportMailed();

    void searchTyping_data();
    void searchTyping();
    void searchOrganizationOnlyWhereItExists();
    void searchTableChoiceResets();
    void searchRowOpensOnNextScreen_data();
    void searchRowOpensOnNextScreen();
    void peopleFolderItemsOpen();
};

// ---- Contacts -------------------------------------------------------------

void TestGuiPeople::contactOpensOnCurrentPerson_data() {
    // current is the CurrentPersonID set before the screen opens. shown is the ContactID the
    // screen must display.
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none: first in name order") << 0 << "3";
    QTest::newRow("a contact's number") << 7 << "7";
    // 44 matches no contact, so the screen falls back to the same first contact as when no person
    // is set.
    QTest::newRow("a number no contact has") << 44 << "3";
}

void TestGuiPeople::contactOpensOnCurrentPerson() {
    QFETCH(int, current);
    QFETCH(QString, shown);
    Chapter c;
    seedContacts(c);
    // The current person is set before the form is built so that opening it can read that person.
    c.dm->state.CurrentPersonID = current;
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.idLabel()->text(), shown);
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    // The find box lists one entry per contact in reverse-name order, which puts "Adams, Zed"
    // first even though Ann comes first on the screen.
    QCOMPARE(form.findBox()->count(), 3);
    QCOMPARE(form.findBox()->itemText(0), QString("Adams, Zed"));
    // These field values belong to Ann only, so they are checked only on the rows that open on
    // her.
    if (shown == "3") {
        QCOMPARE(form.organization()->text(), QString("Audubon"));
        QVERIFY(form.classBox()->isChecked());
        QVERIFY(form.volunteerBox()->isChecked());
        QVERIFY(!form.fieldTripBox()->isChecked());
        QCOMPARE(column(form.expertiseGrid(), 0), (QStringList{"Birds", "Plants"}));
        QCOMPARE(column(form.expertiseGrid(), 1), (QStringList{"4", "2"}));
        // Takes a picture of the screen under the given name.
        saveShot(&form, "people-contacts");
    }
    // Opening does not change the current person.
    QCOMPARE(c.dm->state.CurrentPersonID, current);
    // Closing must succeed and must close both tables the screen opened.
    QVERIFY(form.closeForm());
    QVERIFY(!c.dm->TableContacts.isOpen());
    QVERIFY(!c.dm->TableContactExpertiseLevels.isOpen());
}

void TestGuiPeople::contactFindAndNavigator() {
    Chapter c;
    seedContacts(c);
    c.dm->state.CurrentPersonID = 3;
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    // The find box moves to the contact but leaves the current person.
    focusOn(form.findBox());
    // Lower case still finds "Adams, Zed", so the match ignores case.
    form.findBox()->setEditText("adams, zed");
    QVERIFY(form.findBox()->findNow());
    QCOMPARE(form.idLabel()->text(), QString("7"));
    QCOMPARE(c.dm->state.CurrentPersonID, 3);
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    // After a successful find the box is cleared and focus moves to the prefix field, ready for
    // editing.
    QCOMPARE(form.findBox()->currentText(), QString());
    QCOMPARE(column(form.expertiseGrid(), 0), QStringList{});
    // Only a whole name is found.
    form.findBox()->setEditText("Adam");
    QVERIFY(!form.findBox()->findNow());
    QCOMPARE(c.messages.errors, QStringList{"Adam was not found!"});
    // A navigator click stores the contact's number.
    form.contactNavigator()->click(NavButton::First);
    QCOMPARE(form.idLabel()->text(), QString("3"));
    QCOMPARE(c.dm->state.CurrentPersonID, 3);
    form.contactNavigator()->click(NavButton::Next);
    QCOMPARE(form.idLabel()->text(), QString("1"));
    QCOMPARE(c.dm->state.CurrentPersonID, 1);
    // Bo's single expertise level (Birds at 1) replaces Zed's empty list.
    QCOMPARE(column(form.expertiseGrid(), 1), QStringList{"1"});
    QVERIFY(form.closeForm());
}

void TestGuiPeople::tabOrder_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("order");
    // The address block has the same order on both screens. Each list then ends with its own
    // fields and wraps back to the screen's find box.
    const QStringList names = {"EditPrefix", "EditFirstName",    "EditLastName",
                               "EditSuffix", "EditOrganization", "EditAddress",
                               "EditCity",   "ComboState",       "EditZipCode"};
    // Leaving the notes box by the keyboard goes back to the find box.
    QTest::newRow("contacts") << "contact"
                              << QStringList{"FindContact"} + names +
                                     QStringList{
                                         "EditEmail",      "EditHomePhone",  "EditWorkPhone",
                                         "CheckClass",     "CheckFieldTrip", "CheckTraining",
                                         "CheckVolunteer", "MemoNotes",      "FindContact"};
    QTest::newRow("friends") << "friend"
                             << QStringList{"FindFriend"} + names +
                                    QStringList{"EditPhone",    "EditEmail", "CheckNewsletter",
                                                "MemoProvides", "MemoNotes", "FindFriend"};
}

void TestGuiPeople::tabOrder() {
    QFETCH(QString, screen);
    QFETCH(QStringList, order);
    Chapter c;
    seedContacts(c);
    seedFriends(c);
    std::unique_ptr<TChildForm> form;
    if (screen == "contact")
        form = std::make_unique<TFormContact>(*c.dm);
    else
        form = std::make_unique<TFormFriend>(*c.dm);
    QVERIFY(showActive(form.get()));
    // Focus can land on an inner child of a composite widget, such as a combo's editor. The lambda
    // walks up the parents until it reaches a widget named in the expected list, and stops at the
    // form so it never climbs out of the screen.
    auto named = [&](QWidget* w) {
        while (w && !order.contains(w->objectName()) && w != form.get())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    // Starting on the find box makes the first entry of seen match by construction. Each Tab is
    // then checked against the next name.
    focusOn(form->findChild<QWidget*>(order.first()));
    QStringList seen = {named(QApplication::focusWidget())};
    // Makes one Tab per remaining entry. The last Tab leaves the notes box, so the wrap back to
    // the find box is checked as well.
    for (int i = 1; i < order.size(); ++i) {
        key(Qt::Key_Tab);
        seen << named(QApplication::focusWidget());
    }
    QCOMPARE(seen, order);
    // Tabbing through every field, including leaving the notes box, must raise no message.
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QVERIFY(form->closeForm());
}

void TestGuiPeople::newContactWrittenThroughRules() {
    Chapter c;
    seedContacts(c);
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    // Insert starts a new row and puts focus in the prefix field.
    form.contactNavigator()->click(NavButton::Insert);
    QCOMPARE(c.dm->TableContacts.state(), DataSetState::Insert);
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    QTest::keyClicks(form.person().prefix, "Dr.");
    // Return moves focus to the next field in the same way Tab does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter-advance
    QCOMPARE(QApplication::focusWidget(), form.person().firstName);
    // The new row's first name starts empty, so plain key clicks are enough. The other fields go
    // through replaceText so that any default text is replaced.
    QTest::keyClicks(form.person().firstName, "Cy");
    replaceText(form.person().lastName, "Moss");
    replaceText(form.organization(), "Field Museum");
    clickChoice(form.trainingBox());
    form.contactNavigator()->click(NavButton::Post);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // The new contact gets 8, the number after the highest seeded ContactID of 7. The rules build
    // ReverseName "Moss, Cy" and PrefixName "Dr. Cy Moss" from the typed parts.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT ContactID, ReverseName, PrefixName, Organization, Training FROM "
                    "Contacts WHERE LastName = 'Moss'"),
             QStringList{"8|Moss, Cy|Dr. Cy Moss|Field Museum|1"});
    // One unrated row per expertise, shown for the new contact.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT Expertise, ExpertiseLevel FROM ContactExpertiseLevels WHERE "
                    "ContactID = 8 ORDER BY Expertise"),
             (QStringList{"Birds|<null>", "Plants|<null>"}));
    QCOMPARE(form.idLabel()->text(), QString("8"));
    QCOMPARE(column(form.expertiseGrid(), 0), (QStringList{"Birds", "Plants"}));
    // Posting a new contact makes it the current person, unlike the find box.
    QCOMPARE(c.dm->state.CurrentPersonID, 8);
    QVERIFY(form.closeForm());
}

void TestGuiPeople::duplicateContactRefused() {
    Chapter c;
    seedContacts(c);
    // A known address makes the duplicate message show a real value. The empty city, state and zip
    // appear as "Unknown".
    sql(c, "UPDATE Contacts SET Address = '1 Elm St' WHERE ContactID = 1");
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    form.contactNavigator()->click(NavButton::Insert);
    // "bo ray" in lower case is still caught as a duplicate of Bo Ray. The message quotes the
    // stored name, not the typed one.
    replaceText(form.person().firstName, "bo");
    replaceText(form.person().lastName, "ray");
    form.contactNavigator()->click(NavButton::Post);
    QCOMPARE(c.messages.errors,
             QStringList{"A contact with this name already exists. Name = Bo Ray, Address = 1 "
                         "Elm St, CityStateZip = Unknown"});
    // The row stays in editing with what was typed.
    QCOMPARE(c.dm->TableContacts.state(), DataSetState::Insert);
    QCOMPARE(form.person().firstName->text(), QString("bo"));
    // The refused row never reaches the table: there are still only the three seeded contacts.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Contacts"), QStringList{"3"});
    form.contactNavigator()->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
    // After the cancel, no expertise levels were added for the refused contact, so the three
    // seeded rows remain.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM ContactExpertiseLevels"),
             QStringList{"3"});
}

void TestGuiPeople::contactRenameCarriedIntoActivities() {
    Chapter c;
    seedContacts(c);
    c.dm->state.CurrentPersonID = 3;
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    // Only the first name changes. The carried value "Anne Lee" combines it with the unchanged
    // last name.
    replaceText(form.person().firstName, "Anne");
    // Leaving the notes box writes the row.
    focusOn(form.notes());
    focusOn(form.findBox());
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(c.dm->TableContacts.state(), DataSetState::Browse);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Contact1, Contact3 FROM Classes"),
             QStringList{"Anne Lee|Anne Lee"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Contact FROM VolunteerEvents"),
             QStringList{"Anne Lee"});
    // Bo's meeting is the control: only rows naming Ann's old whole name are rewritten.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Speaker FROM MonthlyMeetings ORDER BY Meeting"),
             (QStringList{"Anne Lee", "Bo Ray"}));
    QVERIFY(form.closeForm());
}

void TestGuiPeople::resetExpertise() {
    Chapter c;
    seedContacts(c);
    // Ants is added after Ann's levels exist, so she has no row for it until the reset.
    sql(c, "INSERT INTO ContactExpertise (ExpertiseID, Expertise) VALUES (3, 'Ants')");
    c.dm->state.CurrentPersonID = 3;
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    // The button takes focus only by click, so Tab order through the screen skips it.
    QCOMPARE(form.resetExpertiseButton()->focusPolicy(), Qt::ClickFocus);
    QTest::mouseClick(form.resetExpertiseButton(), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // The reset leaves Ann one unrated row per expertise kind, now including Ants. Bo's "Birds|1"
    // is untouched.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT ContactID, Expertise, ExpertiseLevel FROM ContactExpertiseLevels "
                    "ORDER BY ContactID, Expertise"),
             (QStringList{"1|Birds|1", "3|Ants|<null>", "3|Birds|<null>", "3|Plants|<null>"}));
    QCOMPARE(column(form.expertiseGrid(), 0), (QStringList{"Ants", "Birds", "Plants"}));
    // The permissions are lowered again: a single row still cannot go.
    QVERIFY(!c.dm->state.AllowExpertiseLevelDelete);
    QVERIFY(!c.dm->state.AllowExpertiseLevelInsert);
    QVERIFY(!c.dm->TableContactExpertiseLevels.remove());
    QCOMPARE(c.messages.errors,
             QStringList{"Individual contact expertise levels cannot be deleted!"});
    QVERIFY(form.closeForm());
}

void TestGuiPeople::deleteContact_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestGuiPeople::deleteContact() {
    QFETCH(bool, answer);
    Chapter c;
    seedContacts(c);
    c.dm->state.CurrentPersonID = 3;
    TFormContact form(*c.dm);
    QVERIFY(showActive(&form));
    // Answers are used in order by the confirmations. Here one answer decides the single delete
    // question.
    c.messages.answers = {answer};
    form.contactNavigator()->click(NavButton::Delete);
    QCOMPARE(c.messages.confirmations,
             QStringList{"Deleting contact will delete all associated instructor records. "
                         "Delete now?"});
    QCOMPARE(c.messages.confirmButtons.value(0), ConfirmButtons::YesNo);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // Yes removes Ann together with her two expertise levels. No leaves both in place.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Contacts WHERE ContactID = 3"),
             QStringList{answer ? "0" : "1"});
    QCOMPARE(
        rowsOf(c.dm->database(), "SELECT count(*) FROM ContactExpertiseLevels WHERE ContactID = 3"),
        QStringList{answer ? "0" : "2"});
    // The expertise-level delete permission is off again after either answer.
    QVERIFY(!c.dm->state.AllowExpertiseLevelDelete);
    QVERIFY(form.closeForm());
}

// ---- Friends --------------------------------------------------------------

void TestGuiPeople::friendShowsDonationsAndTotal() {
    Chapter c;
    seedFriends(c);
    TFormFriend form(*c.dm);
    QVERIFY(showActive(&form));
    // With no current person set, the screen opens on friend 2, the first stored friend.
    QCOMPARE(form.idLabel()->text(), QString("2"));
    QCOMPARE(form.organization()->text(), QString("100% Native Plants"));
    QCOMPARE(form.phone()->text(), QString("(503)555-1234"));
    QCOMPARE(column(form.donationsGrid(), 0), (QStringList{"Cash", "Seeds"}));
    // Values are shown as currency with thousands separators. The footer sums 1225.50 + 10.00 =
    // $1,235.50.
    QCOMPARE(column(form.donationsGrid(), 2), (QStringList{"$1,225.50", "$10.00"}));
    QCOMPARE(form.donationsGrid()->footerText(2), QString("$1,235.50"));
    saveShot(&form, "people-friends");
    // The find box moves without changing the current person.
    c.dm->state.CurrentPersonID = 0;
    focusOn(form.findBox());
    // Upper case still finds "Hill, Gus".
    form.findBox()->setEditText("HILL, GUS");
    QVERIFY(form.findBox()->findNow());
    QCOMPARE(form.idLabel()->text(), QString("5"));
    QCOMPARE(c.dm->state.CurrentPersonID, 0);
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    // Navigator moves do set the current person: First gives 2, Next gives 5.
    form.friendNavigator()->click(NavButton::First);
    QCOMPARE(c.dm->state.CurrentPersonID, 2);
    form.friendNavigator()->click(NavButton::Next);
    QCOMPARE(form.idLabel()->text(), QString("5"));
    QCOMPARE(c.dm->state.CurrentPersonID, 5);
    // Gus has no donations, so the footer shows a zero total rather than staying empty.
    QCOMPARE(form.donationsGrid()->footerText(2), QString("$0.00"));
    QVERIFY(form.closeForm());
    QVERIFY(!c.dm->TableFriends.isOpen());
    QVERIFY(!c.dm->TableDonations.isOpen());
}

void TestGuiPeople::newFriendAndDonation() {
    Chapter c;
    seedFriends(c);
    TFormFriend form(*c.dm);
    QVERIFY(showActive(&form));
    form.friendNavigator()->click(NavButton::Insert);
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    replaceText(form.person().firstName, "Ivy");
    replaceText(form.person().lastName, "Stone");
    replaceText(form.person().suffix, "Jr.");
    clickChoice(form.newsletter());
    form.friendNavigator()->click(NavButton::Post);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // Friend 6 follows the highest seeded FriendID of 5. The suffix goes after the whole name
    // ("Ivy Stone, Jr.") and after the first name in the reverse form ("Stone, Ivy Jr."). One
    // click leaves Newsletter at 1.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT FriendID, WholeName, ReverseName, Newsletter FROM Friends WHERE "
                    "LastName = 'Stone'"),
             QStringList{"6|Ivy Stone, Jr.|Stone, Ivy Jr.|1"});
    // A donation through the grid: the navigator's Insert begins it in
    // column 0; leaving the grid writes it and the total follows.
    form.donationsNavigator()->click(NavButton::Insert);
    QCOMPARE(c.dm->TableDonations.state(), DataSetState::Insert);
    QCOMPARE(form.donationsGrid()->currentColumn(), 0);
    type("Shovels");
    key(Qt::Key_Tab);
    // The date is typed as M/d/yyyy and stored as 2026-04-01.
    type("4/1/2026");
    key(Qt::Key_Tab);
    type("42.25");
    // Moving focus out of the grid writes the donation row.
    focusOn(form.notes());
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT FriendID, Date, DonatedItem, Value FROM Donations WHERE FriendID = 6"),
             QStringList{"6|2026-04-01|Shovels|42.25"});
    // Only friend 6's own donation counts toward the footer total.
    QCOMPARE(form.donationsGrid()->footerText(2), QString("$42.25"));
    QVERIFY(form.closeForm());
}

void TestGuiPeople::refusedDonationStaysInEditing() {
    Chapter c;
    seedFriends(c);
    TFormFriend form(*c.dm);
    QVERIFY(showActive(&form));
    // A value the number rule refuses (no sum can take it; the grid does
    // not take such text, so it is set in the row): Post shows the rule's
    // message and the row stays in editing with its values.
    form.donationsNavigator()->click(NavButton::Insert);
    type("Moon");
    key(Qt::Key_Tab);
    type("4/1/2026");
    key(Qt::Key_Tab);
    type("5");
    // Infinity is put straight into the row because the grid editor would not accept it as typed
    // text.
    c.dm->TableDonations.setValue("Value", std::numeric_limits<double>::infinity());
    form.donationsNavigator()->click(NavButton::Post);
    QCOMPARE(c.messages.errors, QStringList{"Value must be a finite number."});
    QCOMPARE(c.dm->TableDonations.state(), DataSetState::Insert);
    QCOMPARE(c.dm->TableDonations.value("DonatedItem").toString(), QString("Moon"));
    QCOMPARE(c.dm->TableDonations.value("Date").toDate(), QDate(2026, 4, 1));
    // The refused row never reached the table, and the footer still shows the two seeded donations
    // only.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Donations"), QStringList{"2"});
    QCOMPARE(form.donationsGrid()->footerText(2), QString("$1,235.50"));
    // A donation without a value is written with 0.
    c.messages.clear();
    c.dm->TableDonations.setNull("Value");
    form.donationsNavigator()->click(NavButton::Post);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Value FROM Donations WHERE DonatedItem = 'Moon'"),
             QStringList{"0"});
    QVERIFY(form.closeForm());
}

void TestGuiPeople::donationTitleSort() {
    Chapter c;
    seedFriends(c);
    TFormFriend form(*c.dm);
    QVERIFY(showActive(&form));
    // Sorting by Date gives the same order as the default key, Cash in January before Seeds in
    // March.
    form.donationsGrid()->titleSort(1); // Date
    QCOMPARE(column(form.donationsGrid(), 0), (QStringList{"Cash", "Seeds"}));
    // Sorting by Value puts Seeds at 10 before Cash at 1225.5. FriendID stays the leading key of
    // the new order.
    form.donationsGrid()->titleSort(2); // Value
    QCOMPARE(column(form.donationsGrid(), 0), (QStringList{"Seeds", "Cash"}));
    QCOMPARE(c.dm->TableDonations.order(), (QStringList{"FriendID", "Value"}));
    QVERIFY(form.closeForm());
    // Closing puts the key order back.
    QCOMPARE(c.dm->TableDonations.order(), (QStringList{"FriendID", "Date", "DonatedItem"}));
}

void TestGuiPeople::duplicateFriendRefused() {
    Chapter c;
    seedFriends(c);
    TFormFriend form(*c.dm);
    QVERIFY(showActive(&form));
    form.friendNavigator()->click(NavButton::Insert);
    replaceText(form.person().firstName, "Gus");
    replaceText(form.person().lastName, "Hill");
    form.friendNavigator()->click(NavButton::Post);
    // Gus has no address or city data, so both parts show as "Unknown".
    QCOMPARE(c.messages.errors,
             QStringList{"A friend with this name already exists. Name = Gus Hill, Address = "
                         "Unknown, CityStateZip = Unknown"});
    QCOMPARE(c.dm->TableFriends.state(), DataSetState::Insert);
    form.friendNavigator()->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

void TestGuiPeople::deleteFriend_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestGuiPeople::deleteFriend() {
    QFETCH(bool, answer);
    Chapter c;
    seedFriends(c);
    TFormFriend form(*c.dm);
    QVERIFY(showActive(&form));
    // One answer is queued for the single delete question.
    c.messages.answers = {answer};
    form.friendNavigator()->click(NavButton::Delete);
    QCOMPARE(c.messages.confirmations,
             QStringList{"Deleting record will delete all associated donations. Delete now?"});
    QCOMPARE(c.messages.confirmButtons.value(0), ConfirmButtons::YesNo);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Friends WHERE FriendID = 2"),
             QStringList{answer ? "0" : "1"});
    // Only Fay has donations, so counting all of Donations shows whether her two were removed with
    // her.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Donations"),
             QStringList{answer ? "0" : "2"});
    // After a delete the screen moves to the next friend, Gus (5). After No it stays on Fay (2).
    QCOMPARE(form.idLabel()->text(), QString(answer ? "5" : "2"));
    QVERIFY(form.closeForm());
}

// ---- Officers -------------------------------------------------------------

void TestGuiPeople::officersOfTheYear() {
    Chapter c;
    seedOfficers(c);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    // The screen opens on 2026, and the shared SelectedOfficerYear holds the same year.
    QCOMPARE(form.yearBox()->value(), 2026);
    // The year box never takes keyboard focus. The year changes only through its arrows or code.
    QCOMPARE(form.yearBox()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(c.dm->state.SelectedOfficerYear, 2026);
    QCOMPARE(column(form.officersGrid(), 0), QStringList{"Treasurer"});
    QCOMPARE(column(form.officersGrid(), 2), QStringList{"1/1/2026"});
    QCOMPARE(column(form.committeesGrid(), 0), QStringList{"Outreach"});
    // Column 1 picks from member names in name order.
    QCOMPARE(form.officersGrid()->model()->columns()[1].pickItems,
             (QStringList{"Ann Lee", "Bo Ray"}));
    saveShot(&form, "people-officers");
    QVERIFY(form.closeForm());
    // The year stays chosen after the screen has gone.
    QCOMPARE(c.dm->state.SelectedOfficerYear, 2026);
}

void TestGuiPeople::officerYearSwitchedAndNewRows() {
    Chapter c;
    seedOfficers(c);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    // A step changes the year at once: both grids reload for 2025, which has a president and no
    // committee members.
    form.yearBox()->stepDown(); // a click on the down arrow
    QCOMPARE(form.year(), 2025);
    QCOMPARE(c.dm->state.SelectedOfficerYear, 2025);
    QCOMPARE(column(form.officersGrid(), 0), QStringList{"President"});
    QCOMPARE(column(form.committeesGrid(), 0), QStringList{});
    // A new officer typed now belongs to 2025.
    focusOn(form.officersGrid()->view());
    key(Qt::Key_Insert);
    QCOMPARE(c.dm->TableOfficers.state(), DataSetState::Insert);
    // Typed in lower case and stored as "Secretary".
    type("secretary");
    key(Qt::Key_Tab);
    type("Bo Ray");
    key(Qt::Key_Tab);
    type("3/1/2025");
    key(Qt::Key_Tab);
    type("12/31/2025");
    form.officersNavigator()->click(NavButton::Post);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // The new row takes the year shown when it was typed, not the 2026 of Bo's other office.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT Year, Office, Member, StartDate, EndDate FROM Officers WHERE Member "
                    "= 'Bo Ray' ORDER BY Year"),
             (QStringList{"2025|Secretary|Bo Ray|2025-03-01|2025-12-31",
                          "2026|Treasurer|Bo Ray|2026-01-01|2026-12-31"}));
    QCOMPARE(column(form.officersGrid(), 0), (QStringList{"President", "Secretary"}));
    // A name that is no member is refused and the row stays.
    focusOn(form.committeesGrid()->view());
    key(Qt::Key_Insert);
    type("Garden");
    key(Qt::Key_Tab);
    // The member check rejects a name that no member has, and the row stays in insert until it is
    // cancelled.
    type("Nobody Here");
    key(Qt::Key_Tab);
    type("1/1/2025");
    key(Qt::Key_Tab);
    type("2/1/2025");
    form.committeesNavigator()->click(NavButton::Post);
    QCOMPARE(c.messages.errors, QStringList{"Member name does not exist in Members!"});
    QCOMPARE(c.dm->TableCommittee.state(), DataSetState::Insert);
    form.committeesNavigator()->click(NavButton::Cancel);
    // Back in 2026, the 2025 Secretary row is not listed.
    form.yearBox()->stepUp();
    QCOMPARE(column(form.officersGrid(), 0), QStringList{"Treasurer"});
    QCOMPARE(column(form.committeesGrid(), 0), QStringList{"Outreach"});
    QVERIFY(form.closeForm());
}

void TestGuiPeople::officerYearBounds() {
    Chapter c;
    seedOfficers(c);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    // 1996 and 2100 are the ends of the range. A step past either end leaves both the box and the
    // shared year unchanged.
    form.yearBox()->setValue(1996);
    form.yearBox()->stepDown();
    QCOMPARE(form.year(), 1996);
    QCOMPARE(c.dm->state.SelectedOfficerYear, 1996);
    form.yearBox()->setValue(2100);
    form.yearBox()->stepUp();
    QCOMPARE(form.year(), 2100);
    QCOMPARE(c.dm->state.SelectedOfficerYear, 2100);
    QVERIFY(form.closeForm());
}

// A row being typed when the year changes is written with the year it was
// typed under; a refused one keeps the year where it was.
void TestGuiPeople::pendingOfficerRowKeepsItsYear() {
    Chapter c;
    seedOfficers(c);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    // The new row is typed in 2026 and never posted by hand.
    focusOn(form.officersGrid()->view());
    key(Qt::Key_Insert);
    type("Clerk");
    key(Qt::Key_Tab);
    type("Ann Lee");
    key(Qt::Key_Tab);
    type("1/1/2026");
    key(Qt::Key_Tab);
    type("6/30/2026");
    // Changing the year writes the pending row first, with the year it was typed under, then shows
    // 2027, where no officers exist.
    form.yearBox()->stepUp();
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(form.year(), 2027);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Year FROM Officers WHERE Office = 'Clerk'"),
             QStringList{"2026"});
    QCOMPARE(column(form.officersGrid(), 0), QStringList{});
    // Refused: an end date before the start.
    focusOn(form.officersGrid()->view());
    key(Qt::Key_Insert);
    type("Scribe");
    key(Qt::Key_Tab);
    type("Ann Lee");
    key(Qt::Key_Tab);
    type("5/1/2027");
    key(Qt::Key_Tab);
    // The end date is earlier than the start, which the date rule refuses.
    type("1/1/2027");
    // The refused write blocks the year change: the box, the form and the shared state all stay at
    // 2027, and the row stays in insert.
    form.yearBox()->stepDown();
    QCOMPARE(c.messages.errors, QStringList{"Start date must be before end date!"});
    QCOMPARE(form.year(), 2027);
    QCOMPARE(form.yearBox()->value(), 2027);
    QCOMPARE(c.dm->state.SelectedOfficerYear, 2027);
    QCOMPARE(c.dm->TableOfficers.state(), DataSetState::Insert);
    form.officersNavigator()->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

void TestGuiPeople::newRowOnDownInItsOwnGrid() {
    Chapter c;
    seedOfficers(c);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.committeesGrid()->view());
    // Column 0 is selected so the test can check that the new row opens in the same column.
    form.committeesGrid()->selectColumn(0);
    // Moving down from the only committee row appends a new committee row. The officers grid stays
    // in browse.
    key(Qt::Key_Down); // past the last committee row
    QCOMPARE(c.dm->TableCommittee.state(), DataSetState::Insert);
    QCOMPARE(c.dm->TableOfficers.state(), DataSetState::Browse);
    QCOMPARE(form.committeesGrid()->currentColumn(), 0);
    form.committeesNavigator()->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

// Ctrl+Delete in a grid asks the generic question and deletes that grid's
// row only.
void TestGuiPeople::officerGenericDelete() {
    Chapter c;
    seedOfficers(c);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    // The first question gets No and the second gets Yes, so the same key is checked both refused
    // and carried out.
    c.messages.answers = {false, true};
    focusOn(form.committeesGrid()->view());
    key(Qt::Key_Delete, Qt::ControlModifier);
    // After No, the committee row is still there.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Committees"), QStringList{"1"});
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(c.messages.confirmations, (QStringList{"Delete record?", "Delete record?"}));
    QCOMPARE(c.messages.confirmButtons.value(0), ConfirmButtons::OkCancel);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Committees"), QStringList{"0"});
    // The delete touched only the focused grid's table: both officer rows remain.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Officers"), QStringList{"2"});
    QVERIFY(form.closeForm());
}

void TestGuiPeople::officersReport_data() {
    QTest::addColumn<bool>("history");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("rows");
    // Each report has an Officers heading, then a blank "|||" row, then a Committees heading.
    // Dates are M/d/yyyy.
    QTest::newRow("current year") << false << 2026
                                  << QStringList{"Officers|||",
                                                 "Treasurer|Bo Ray|1/1/2026|12/31/2026", "|||",
                                                 "Committees|||",
                                                 "Outreach|Ann Lee|2/1/2026|12/31/2026"};
    QTest::newRow("officers but no committee")
        << false << 2025
        << QStringList{"Officers|||", "President|Ann Lee|1/1/2025|12/31/2025", "|||",
                       "Committees|||", "No committee members found|||"};
    // An empty section gets a single "not found" line instead of no rows.
    QTest::newRow("nobody") << false << 2030
                            << QStringList{"Officers|||", "No officers found|||", "|||",
                                           "Committees|||", "No committee members found|||"};
    // History ignores the chosen year (2030 has nobody) and lists every year's officers, 2025
    // before 2026.
    QTest::newRow("complete history") << true << 2030
                                      << QStringList{"Officers|||",
                                                     "President|Ann Lee|1/1/2025|12/31/2025",
                                                     "Treasurer|Bo Ray|1/1/2026|12/31/2026",
                                                     "|||",
                                                     "Committees|||",
                                                     "Outreach|Ann Lee|2/1/2026|12/31/2026"};
}

void TestGuiPeople::officersReport() {
    QFETCH(bool, history);
    QFETCH(int, year);
    QFETCH(QStringList, rows);
    Chapter c;
    seedOfficers(c);
    RecordingPreviewer recorder;
    // The previous previewer is kept so it can be put back.
    ReportPreviewer* previous = setReportPreviewer(&recorder);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    // Setting the year through the form must succeed before a report button is clicked.
    QVERIFY(form.setYear(year));
    QTest::mouseClick(history ? form.historyButton() : form.currentYearButton(), Qt::LeftButton);
    // It is put back before any check. A failing QCOMPARE returns at once, which would otherwise
    // leave the local recorder installed after it is destroyed.
    setReportPreviewer(previous);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown[0].layout, QString("TFormQROfficers"));
    QCOMPARE(recorder.shown[0].request.titleText, QString("QFC Officers and Committee Members"));
    QCOMPARE(reportRows(recorder.shown[0].data), rows);
    QVERIFY(form.closeForm());
}

void TestGuiPeople::officersReportMailed() {
    Chapter c;
    seedOfficers(c);
    QTemporaryDir temp;
    // The report file is written in a temporary folder that is removed with temp when the test
    // ends.
    c.dm->state.TempFolder = temp.path();
    CapturedMail mail;
    MailSender* previous = setMailSender(&mail);
    TFormOfficer form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.fileTypeGroup()->button(0)); // HTML
    QTest::mouseClick(form.emailButton(), Qt::LeftButton);
    // The real sender is restored before the checks for the same reason the previewer is restored
    // in officersReport.
    setMailSender(previous);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(mail.subjects, QStringList{"Quillfern Officers records"});
    // The button chosen in the file-type group decides the file name's extension.
    QCOMPARE(QFileInfo(mail.attachments.value(0)).fileName(), QString("Officers Report.HTML"));
    QFile f(mail.attachments.value(0));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    for (const char* s : {"QFC Officers and Committee Members", "Position or Committee",
                          "Treasurer", "Bo Ray", "Outreach", "12/31/2026"})
        QVERIFY2(html.contains(QString::fromLatin1(s)), s);
    // The mailed report covers 2026 only, so the 2025 President row is absent.
    QVERIFY(!html.contains("President"));
    QVERIFY(form.closeForm());
}

// ---- Search ---------------------------------------------------------------

namespace {
void seedSearch(Chapter& c) {
    // Several last names start with "O" followed by different second characters: an apostrophe,
    // "b", "_". Lobo contains "ob" away from the start. The cities share the "Port" prefix in two
    // ways.
    addMember(c, 1, "Ann", "O'Brien", "City = 'Portland', Address = '1 Oak St'");
    addMember(c, 2, "Bo", "Obradovic", "City = 'Salem'");
    addMember(c, 3, "Cy", "Lobo", "City = 'Portland'");
    addMember(c, 4, "Dee", "Oberg", "City = 'Port Orford'");
    addMember(c, 5, "Eve", "O_Neil");
    // Applicant and contact numbers overlap member numbers, so each search row has to be read in
    // its own table.
    addApplicant(c, 6, "Flo", "Oakes");
    addApplicant(c, 9, "Gia", "Ames");
    addContact(c, 1, "Gil", "Obi", "Organization = 'Zoo'");
    addContact(c, 2, "Hal", "Ortiz", "Organization = 'Aquarium'");
    // One organization contains a literal '%' and both begin with "100", giving separate test
    // cases for wildcard handling and plain prefix matching.
    addFriend(c, 2, "Fay", "Green", "Organization = '100% Native Plants'");
    addFriend(c, 5, "Gus", "Hill", "Organization = '1000 Oaks Nursery'");
    addFriend(c, 8, "Ida", "West");
}

// Lists each grid row as "First Last" from its first two columns.
QStringList names(TFormSearch& form) {
    QStringList out;
    DataGrid* g = form.grid();
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->displayText(r, 0) + " " + g->model()->displayText(r, 1);
    return out;
}
} // namespace

void TestGuiPeople::searchTyping_data() {
    QTest::addColumn<int>("database");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const int M = TFormSearch::Members, F = TFormSearch::Friends;
    // "Ob" misses O'Brien and Lobo, because the match runs from the start of the name. The two
    // hits come in last-name order.
    QTest::newRow("last name begins, by last then first name")
        << M << int(TFormSearch::LastName) << "Ob" << QStringList{"Dee Oberg", "Bo Obradovic"};
    QTest::newRow("apostrophe matched as typed")
        << M << int(TFormSearch::LastName) << "o'b" << QStringList{"Ann O'Brien"};
    // If '_' were a wildcard, "O_" would also match O'Brien, Oberg and Obradovic.
    QTest::newRow("underscore is no wildcard")
        << M << int(TFormSearch::LastName) << "O_" << QStringList{"Eve O_Neil"};
    QTest::newRow("percent is no wildcard")
        << F << int(TFormSearch::Organization) << "100%" << QStringList{"Fay Green"};
    QTest::newRow("organization, in its order")
        << F << int(TFormSearch::Organization) << "100" << QStringList{"Fay Green", "Gus Hill"};
    // City order comes first: "Port Orford" sorts before "Portland" because a space precedes 'l'.
    // Within Portland, the ties fall back to last name: Lobo, then O'Brien.
    QTest::newRow("city, then last name") << M << int(TFormSearch::City) << "port"
                                          << QStringList{"Dee Oberg", "Cy Lobo", "Ann O'Brien"};
    QTest::newRow("address") << M << int(TFormSearch::Address) << "1 O"
                             << QStringList{"Ann O'Brien"};
    QTest::newRow("nothing") << M << int(TFormSearch::FirstName) << "Zz" << QStringList{};
}

void TestGuiPeople::searchTyping() {
    QFETCH(int, database);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Chapter c;
    seedSearch(c);
    TFormSearch form(*c.dm);
    QVERIFY(showActive(&form));
    // The screen opens searching Members by Last Name, and an empty search box lists all five
    // members.
    QCOMPARE(form.databaseGroup()->checkedId(), int(TFormSearch::Members));
    QCOMPARE(form.fieldGroup()->checkedId(), int(TFormSearch::LastName));
    QCOMPARE(names(form).size(), 5);
    // A choice is clicked only when it differs from the current one.
    if (database != form.database())
        clickChoice(form.databaseGroup()->button(database));
    if (field != form.field())
        clickChoice(form.fieldGroup()->button(field));
    focusOn(form.searchBox());
    // Narrowing one key at a time.
    for (int i = 1; i <= typed.size(); ++i) {
        QTest::keyClicks(form.searchBox(), typed.mid(i - 1, 1));
        QCOMPARE(form.searchBox()->text(), typed.left(i));
    }
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(names(form), found);
    if (QTest::currentDataTag() == QByteArray("city, then last name"))
        saveShot(&form, "people-search");
    // Enter moves on instead of typing.
    QTest::keyClick(form.searchBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.grid()->view());
    QVERIFY(form.closeForm());
}

void TestGuiPeople::searchOrganizationOnlyWhereItExists() {
    Chapter c;
    seedSearch(c);
    TFormSearch form(*c.dm);
    QVERIFY(showActive(&form));
    // Members have no organization, so this choice is refused with a message. The field falls back
    // to First Name, not to the previous Last Name.
    clickChoice(form.fieldGroup()->button(TFormSearch::Organization));
    QCOMPARE(c.messages.errors, QStringList{"Organization only valid for Contacts and Friends"});
    QCOMPARE(form.fieldGroup()->checkedId(), int(TFormSearch::FirstName));
    focusOn(form.searchBox());
    QTest::keyClicks(form.searchBox(), "E");
    QCOMPARE(names(form), QStringList{"Eve O_Neil"});
    // The members' grid shows an empty Organization column.
    QCOMPARE(form.grid()->model()->displayText(0, 2), QString());
    // The fallback search raised no second message.
    QCOMPARE(c.messages.errors.size(), 1);
    QVERIFY(form.closeForm());
}

void TestGuiPeople::searchTableChoiceResets() {
    Chapter c;
    seedSearch(c);
    TFormSearch form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.databaseGroup()->button(TFormSearch::Contacts));
    clickChoice(form.fieldGroup()->button(TFormSearch::Organization));
    focusOn(form.searchBox());
    QTest::keyClicks(form.searchBox(), "Z");
    QCOMPARE(names(form), QStringList{"Gil Obi"});
    // Another table: the text goes, "Last Name" is chosen, every row shows
    // and no statement names a column the table lacks.
    clickChoice(form.databaseGroup()->button(TFormSearch::Applicants));
    QCOMPARE(form.searchBox()->text(), QString());
    QCOMPARE(form.fieldGroup()->checkedId(), int(TFormSearch::LastName));
    QCOMPARE(QApplication::focusWidget(), form.searchBox());
    QCOMPARE(names(form), (QStringList{"Gia Ames", "Flo Oakes"}));
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // A title click sorts the rows found; the next search has its own order.
    clickChoice(form.databaseGroup()->button(TFormSearch::Members));
    // The title sort reorders the full list by first name, which brings Ann to the top.
    form.grid()->titleSort(0);
    QCOMPARE(names(form).first(), QString("Ann O'Brien"));
    QTest::keyClicks(form.searchBox(), "O");
    // The next typed search returns to last-name order. ASCII order puts "O'" before "O_" before
    // "Ob".
    QCOMPARE(names(form), (QStringList{"Ann O'Brien", "Eve O_Neil", "Dee Oberg", "Bo Obradovic"}));
    QVERIFY(form.closeForm());
}

void TestGuiPeople::searchRowOpensOnNextScreen_data() {
    QTest::addColumn<int>("database");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("person");
    // Each row names the last grid row for its search. Contacts matching "O" are Obi then Ortiz,
    // so the last is 2. All friends end with West, 8. Members matching "Ob" end with Obradovic, 2.
    // All applicants end with Oakes, 6.
    QTest::newRow("contact") << int(TFormSearch::Contacts) << "O"
                             << "TFormContact" << 2;
    QTest::newRow("friend") << int(TFormSearch::Friends) << ""
                            << "TFormFriend" << 8;
    QTest::newRow("member") << int(TFormSearch::Members) << "Ob"
                            << "TFormMemberMain" << 2;
    QTest::newRow("applicant") << int(TFormSearch::Applicants) << ""
                               << "TFormApps" << 6;
}

void TestGuiPeople::searchRowOpensOnNextScreen() {
    QFETCH(int, database);
    QFETCH(QString, typed);
    QFETCH(QString, screen);
    QFETCH(int, person);
    Chapter c;
    seedSearch(c);
    // Every screen is registered so the main window can open the search and its target screens by
    // class name.
    registerAllScreens();
    TFormMain w(*c.dm);
    QVERIFY(showActive(&w, {1024, 748}));
    w.setActiveFolder(PeopleFolder);
    // The search screen is opened through the People folder, as a user would open it.
    QVERIFY(w.clickItem(itemIndex("TFormSearch")));
    auto* search = qobject_cast<TFormSearch*>(w.openScreen());
    QVERIFY(search);
    clickChoice(search->databaseGroup()->button(database));
    QTest::keyClicks(search->searchBox(), typed);
    // The last row found, clicked in the grid.
    QTableView* view = search->grid()->view();
    const int last = search->grid()->model()->rowCount() - 1;
    // At least two rows are required, so clicking the last row is a real move away from the first
    // row.
    QVERIFY(last >= 1);
    const QRect cell = view->visualRect(search->grid()->model()->index(last, 1));
    // Clicking column 1 of the last row makes that person current.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(c.dm->state.CurrentPersonID, person);
    QVERIFY(w.clickItem(itemIndex(screen)));
    QCOMPARE(w.openScreenClass(), screen);
    // Each target screen shows its record number in a single label whose name starts with "Label"
    // and ends with "ID".
    const QList<QLabel*> labels =
        w.openScreen()->findChildren<QLabel*>(QRegularExpression("^Label.*ID$"));
    QCOMPARE(labels.size(), 1);
    QLabel* label = labels.first();
    QCOMPARE(label->text(), QString::number(person));
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    w.CloseOpenForm();
}

void TestGuiPeople::peopleFolderItemsOpen() {
    Chapter c;
    seedContacts(c);
    seedFriends(c);
    seedOfficers(c);
    registerAllScreens();
    TFormMain w(*c.dm);
    QVERIFY(showActive(&w, {1024, 748}));
    w.setActiveFolder(PeopleFolder);
    const QList<ItemDef> items = folderItems(PeopleFolder);
    // Each People item in turn must be enabled and must open its own screen class.
    for (int i = 0; i < items.size(); ++i) {
        QVERIFY2(w.folderBar()->itemButton(PeopleFolder, i)->isEnabled(),
                 qPrintable(items[i].screenClass));
        QVERIFY(w.clickItem(i));
        QCOMPARE(w.openScreenClass(), items[i].screenClass);
    }
    w.CloseOpenForm();
    // Officers closed: both year filters are off again.
    QVERIFY(c.dm->TableOfficers.open());
    QCOMPARE(c.dm->TableOfficers.recordCount(), 2);
    c.dm->TableOfficers.close();
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
}

// Creates the application object and runs every slot, with its data rows, for each global data
// row.
QTEST_MAIN(TestGuiPeople)
#include "tst_gui_people.moc"
