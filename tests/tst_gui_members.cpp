// The Members screen driven through its widgets: positioning on the
// current person, the find box, field clearing, Enter in the notes box, the
// interests grid and Reset Interests, the delete question, the "Why?"
// window.

#include "guisupport.h"

#include "rules/recordrules.h"

#include "screens/people/formmembermain.h"
#include "screens/people/formmemberreminders.h"
#include "screens/people/formmemberwhy.h"
#include "toolkit/boxmessages.h"
#include "toolkit/datagrid.h"
#include "toolkit/reportpreview.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

// Drives the member screen TFormMemberMain through its widgets against a seeded chapter, and
// checks both what the widgets show and what reaches the Members and InterestLevels tables. Each
// test builds its own Chapter and fills it with seed. Most tests set state.CurrentPersonID before
// constructing the form, show it with showActive and close it with closeForm, which also writes a
// pending edit. Mail and report output are routed to local recorders through setMailSender and
// setReportPreviewer, and each test puts the previous one back. Questions are answered from
// c.messages.answers, and what the screen said is read back from its confirmations, errors and
// informations.
class TestGuiMembers : public QObject {
    Q_OBJECT
private:
    // Builds the shared fixture. Ann (3) carries every filled field the display tests read, Bob
    // (5) and Cy (9) carry only names, and three interests exist. Ann has levels Birds 4 and
    // Trails 2, Bob has Plants 1 and Cy has none; the interest and reset tests rely on these.
    // Ann's ZIP is stored in masked form, '97201-    ', with the plus-four places blank.
    static void seed(Chapter& c) {
        addMember(c, 3, "Ann", "Lee",
                  "Email = 'ann@example.org', HomePhone = '(503)555-1234', ZipCode = "
                  "'97201-    ', City = 'Riverton', State = 'OR', Course = 'Fall 2006', "
                  "DateJoined = '2006-09-14', Active = 1, LastActive = '2026-11-02', "
                  "MilestoneLevel = 'Bronze'");
        addMember(c, 5, "Bob", "Adams");
        addMember(c, 9, "Cy", "Young");
        addInterest(c, 1, "Birds");
        addInterest(c, 2, "Plants");
        addInterest(c, 3, "Trails");
        sql(c, "INSERT INTO InterestLevels VALUES (3, 'Birds', 4), (3, 'Trails', 2), "
               "(5, 'Plants', 1)");
    }

private slots:
    // Each test function below runs once for every global data row that engineRows adds, so every
    // check must hold for each of those rows.
    void initTestCase_data() { qf::test::engineRows(); }
    // No per-test setup is needed, because each test builds its own Chapter.
    void init() {}
    void opensOnCurrentPerson_data();
    void opensOnCurrentPerson();
    void showsMemberFields();
    void findBox();
    void fieldClearingInLists();
    void fieldClearingInPhoneAndZip();
    void typingIntoEmptyMaskedBox_data();
    void typingIntoEmptyMaskedBox();
    void enterAdvanceAndNotes();
    void interestsGrid();
    void pendingInterestLevel_data();
    void pendingInterestLevel();
    void resetInterests_data();
    void resetInterests();
    void deleteAsksFirst();
    void deleteDefaultsToNo();
    void navigatorRemembersMember();
    void mailToOnDoubleClick();
    void whyExplainsTheShownMember();
    void forecastPreviewsMembersAtRisk();
    void remindersOneMessageEach();
    void changedByAnotherKeeper_data();
    void changedByAnotherKeeper();
};

namespace {
// Records each send as one string of subject, body, attachment, address and display name joined by
// '|'. The tests can then compare whole calls or split them back into fields. Returning 0 reports
// the send as done.
struct CapturedMail : MailSender {
    QStringList sent;
    int send(const QString& subject, const QString& body, const QString& attachment,
             const QString& address, const QString& displayName) override {
        sent << QStringList{subject, body, attachment, address, displayName}.join('|');
        return 0;
    }
};
} // namespace

// Double-clicking the e-mail box of a member with an address starts exactly one message to that
// address, and the address is also used as the display name. The recorded call has an empty body
// and attachment. Moving to Bob, who has no address, and double-clicking again must add nothing
// and raise no error.
void TestGuiMembers::mailToOnDoubleClick() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    CapturedMail capture;
    // setMailSender returns the sender it replaces, and that sender is put back before the form
    // closes, so later code does not write into this local recorder.
    MailSender* previous = setMailSender(&capture);
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QTest::mouseDClick(form.person().email, Qt::LeftButton);
    QCOMPARE(capture.sent, QStringList{"Quillfern: |||ann@example.org|ann@example.org"});
    // An empty box does nothing.
    QTest::mouseClick(form.memberNavigator()->button(NavButton::First), Qt::LeftButton);
    QCOMPARE(form.person().email->text(), QString());
    QTest::mouseDClick(form.person().email, Qt::LeftButton);
    // The count is still the single call from Ann's box, so the empty box sent nothing.
    QCOMPARE(capture.sent.size(), 1);
    QVERIFY(c.messages.errors.isEmpty());
    setMailSender(previous);
    QVERIFY(form.closeForm());
}

// The Why window explains Ann's standing from her course and her transfers: 40 class hours carried
// over against the course's 40, and 12.5 volunteer hours in this calendar year. With 40 volunteer
// hours needed, 40 - 12.5 = 27.50 remain, and with no training this year all 8.00 training hours
// remain. A second click after moving to Bob reuses the same window, which then shows that his
// case cannot be decided because he has no course.
void TestGuiMembers::whyExplainsTheShownMember() {
    Chapter c;
    seed(c);
    // Ann's Course in seed is 'Fall 2006', which matches this row and gives the 40 class hours
    // that the explanation compares against.
    sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) "
           "VALUES (1, 'Fall 2006', '2006-09-01', 40)");
    sql(c, "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) "
           "VALUES (3, 'Transfer', 'Classes', '2006-10-01', 40), "
           "(3, 'Transfer', 'Volunteer', '2026-03-02', 12.5)");
    // The graduation date is what makes the window report 'Graduated: yes'.
    sql(c, "UPDATE Members SET GraduationDate = '2006-12-01' WHERE MemberID = 3");
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QVERIFY(form.whyButton()->isVisible());
    QTest::mouseClick(form.whyButton(), Qt::LeftButton);
    StandingWhyWindow* why = form.whyWindow();
    // A window must exist and be visible before its text is read.
    QVERIFY(why && why->isVisible());
    const QString ann = why->text();
    // Each line is only required to appear somewhere in the text, so order and extra lines are not
    // checked; the whole text is printed when a line is missing.
    for (const char* line :
         {"Ann Lee (member 3), as of 12/12/2026", "Graduated: yes",
          "Class hours: 0.00 attended + 40.00 carried over = 40.00 of the course's 40.00",
          "This year's window: 1/1/2026 to 12/31/2026, a calendar year",
          "Volunteer hours: 12.50 of 40.00",
          "Still needed by 12/31/2026: 27.50 volunteer and 8.00 training hours.",
          "3/2/2026    volunteer    12.50  Transfer (Volunteer)", "Milestone level: None"})
        QVERIFY2(ann.contains(QLatin1String(line)), qPrintable(ann));
    // Another member shown: the window follows on the next click.
    QTest::mouseClick(form.memberNavigator()->button(NavButton::First), Qt::LeftButton);
    QTest::mouseClick(form.whyButton(), Qt::LeftButton);
    // The same window object is reused instead of a second one being opened.
    QCOMPARE(form.whyWindow(), why);
    QVERIFY2(why->text().startsWith("Bob Adams (member 5)"), qPrintable(why->text()));
    QVERIFY2(why->text().contains("Cannot be decided: the member has no course."),
             qPrintable(why->text()));
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(form.closeForm());
}

namespace {
// Keeps each preview request's title and dates line joined by ' | ', and a copy of its report
// data, and shows nothing. The layout, parent widget and messages are ignored.
struct RecordingPreviewer : ReportPreviewer {
    QStringList titles;
    QList<reports::ReportData> data;
    void preview(const reports::Layout&, const reports::ReportData& d,
                 const reports::ReportRequest& request, QWidget*, Messages*) override {
        titles << request.titleText + " | " + request.datesLine;
        data << d;
    }
};
} // namespace

// The forecast lists members who risk their standing within 90 days of 12/12/2026. Ann certified
// in 2025 with 40 volunteer and 8 training hours, but has only 10 volunteer hours in 2026. She
// therefore needs 40 - 10 = 30 more volunteer hours and all 8 training hours. Bob and Cy give no
// row, which makes 1 of 3.
void TestGuiMembers::forecastPreviewsMembersAtRisk() {
    Chapter c;
    seed(c);
    // Ann certified in 2025 and has 10 of this year's 40 volunteer hours.
    sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) "
           "VALUES (1, 'Fall 2006', '2006-09-01', 40)");
    sql(c, "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) "
           "VALUES (3, 'Transfer', 'Classes', '2006-10-01', 40), "
           "(3, 'Transfer', 'Volunteer', '2025-03-01', 40), "
           "(3, 'Transfer', 'Training', '2025-04-01', 8), "
           "(3, 'Transfer', 'Volunteer', '2026-02-01', 10)");
    sql(c, "UPDATE Members SET GraduationDate = '2006-12-01' WHERE MemberID = 3");
    RecordingPreviewer recorder;
    // The previous previewer is put back right after the click and before the checks, so a failed
    // comparison, which returns early, cannot leave the recorder installed.
    ReportPreviewer* previous = setReportPreviewer(&recorder);
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QTest::mouseClick(form.forecastButton(), Qt::LeftButton);
    setReportPreviewer(previous);
    QCOMPARE(recorder.titles,
             QStringList{"Certification Forecast | As of 12/12/2026, looking 90 days ahead: 1 of "
                         "3 members at risk"});
    // The click gives a single preview, and data[0] is its report.
    const reports::ReportData& d = recorder.data[0];
    QCOMPARE(d.rows.size(), 1);
    QCOMPARE(d.value(0, "Name").toString(), QString("Ann Lee"));
    QCOMPARE(d.value(0, "VolunteerNeeded").toDouble(), 30.0);
    QCOMPARE(d.value(0, "TrainingNeeded").toDouble(), 8.0);
    QCOMPARE(d.value(0, "Risk").toString(), QString("certified last year, short this year"));
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(form.closeForm());
}

// Reminders are shown in a window before anything is sent. Ann is listed for falling short of this
// year's hours and Bob for activity that lapses on 12/21/2026. Cy is named apart because he has no
// address. Send All then sends one message for each listed member, each with its own text, and
// reports once through an information message.
void TestGuiMembers::remindersOneMessageEach() {
    Chapter c;
    seed(c);
    // Ann (with an address) certified in 2025 and is short this year; Bob
    // (with one) and Cy (without) stop being active on 12/21/2026.
    sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) "
           "VALUES (1, 'Fall 2006', '2006-09-01', 40)");
    // Ann has 12.5 volunteer hours in 2026, so her reminder asks for 40 - 12.5 = 27.50 more. It
    // also asks for all 8.00 training hours, because her only training is from 2025.
    sql(c, "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) "
           "VALUES (3, 'Transfer', 'Classes', '2006-10-01', 40), "
           "(3, 'Transfer', 'Volunteer', '2025-03-01', 40), "
           "(3, 'Transfer', 'Training', '2025-04-01', 8), "
           "(3, 'Transfer', 'Volunteer', '2026-02-01', 12.5)");
    sql(c,
        "UPDATE Members SET GraduationDate = '2006-12-01', LastActive = NULL WHERE MemberID = 3");
    // Giving Bob an address puts him in the list, while Cy, left without one, goes to the
    // without-address label.
    sql(c, "UPDATE Members SET Email = 'bob@example.org' WHERE MemberID = 5");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) "
           "VALUES ('Fair 12/20/2025', 'Fair', '2025-12-20')");
    // Bob's and Cy's only activity is this fair on 12/20/2025, and Bob's message quotes that date
    // as his last activity.
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (5, 'Fair 12/20/2025', '2025-12-20', 3, 0), "
           "(9, 'Fair 12/20/2025', '2025-12-20', 3, 0)");
    CapturedMail capture;
    MailSender* previous = setMailSender(&capture);
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QTest::mouseClick(form.remindersButton(), Qt::LeftButton);
    ReminderWindow* w = form.reminderWindow();
    QVERIFY(w && w->isVisible());
    // Previewed first: nothing is sent until Send All.
    QCOMPARE(w->list()->count(), 2);
    QCOMPARE(w->list()->item(0)->text(), QString("Ann Lee <ann@example.org>"));
    QCOMPARE(w->list()->item(1)->text(), QString("Bob Adams <bob@example.org>"));
    QVERIFY2(w->preview()->toPlainText().contains(
                 "To certify again this year, in the window from 1/1/2026 to 12/31/2026, you "
                 "still need 27.50 volunteer hours and 8.00 training hours."),
             qPrintable(w->preview()->toPlainText()));
    QCOMPARE(w->withoutAddress()->text(),
             QString("At risk, without an e-mail address: Cy Young (9)"));
    QVERIFY(capture.sent.isEmpty());
    // Clicking the centre of Bob's row selects him, and the preview switches to his message.
    QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {},
                      w->list()->visualItemRect(w->list()->item(1)).center());
    QVERIFY2(w->preview()->toPlainText().contains(
                 "Without another activity before 12/21/2026 you will no longer be counted as an "
                 "active member."),
             qPrintable(w->preview()->toPlainText()));
    // Send All is the only step that calls the mail sender; capture.sent was still empty just
    // before it.
    QTest::mouseClick(w->sendButton(), Qt::LeftButton);
    setMailSender(previous);
    QCOMPARE(capture.sent.size(), 2);
    // The fields come back in send order: subject, body, attachment, address, display name.
    const QStringList ann = capture.sent[0].split('|');
    QCOMPARE(ann[0], QString("Quillfern: a reminder about your standing"));
    QVERIFY(ann[1].startsWith("Dear Ann Lee,"));
    QVERIFY(ann[1].contains("27.50 volunteer hours and 8.00 training hours"));
    // Ann's message speaks only of hours and says nothing about active membership.
    QVERIFY(!ann[1].contains("active member"));
    QCOMPARE(ann.mid(2), (QStringList{"", "ann@example.org", "Ann Lee"}));
    const QStringList bob = capture.sent[1].split('|');
    QVERIFY(bob[1].startsWith("Dear Bob Adams,"));
    QVERIFY(bob[1].contains("Your last activity with the chapter was on 12/20/2025."));
    QCOMPARE(bob.mid(2), (QStringList{"", "bob@example.org", "Bob Adams"}));
    // A single information message follows the whole batch, not one for each message.
    QCOMPARE(c.messages.informations.size(), 1);
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(form.closeForm());
}

// In last-name order the members are Adams (5), Lee (3) and Young (9). An unset id of 0 and an id
// with no row both fall back to Adams, the first.
void TestGuiMembers::opensOnCurrentPerson_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("shown");
    QTest::newRow("none: first in last-name order") << 0 << 5;
    QTest::newRow("a member") << 9 << 9;
    QTest::newRow("no such member") << 42 << 5;
}

void TestGuiMembers::opensOnCurrentPerson() {
    QFETCH(int, current);
    QFETCH(int, shown);
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = current;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    // The dataset's current row and the id label must both show the expected member.
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), shown);
    QCOMPARE(form.idLabel()->text(), QString::number(shown));
    QVERIFY(form.closeForm());
    // Closing the screen also closes both tables it used.
    QVERIFY(!c.dm->TableMembers.isOpen());
    QVERIFY(!c.dm->TableInterestLevels.isOpen());
}

// Stored values become display text. The masked boxes keep the stored text with its literals, the
// code OR shows as Oregon, and dates show as month/day/year without leading zeros. Ann has no race
// in seed and the list shows Unknown. The Active flag 1 shows as True. Only Ann's two interest
// rows appear in the grid.
void TestGuiMembers::showsMemberFields() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.person().firstName->text(), QString("Ann"));
    QCOMPARE(form.person().homePhone->storedValue().toString(), QString("(503)555-1234"));
    QCOMPARE(form.person().zipCode->storedValue().toString(), QString("97201-    "));
    QCOMPARE(form.person().state->currentText(), QString("Oregon"));
    QCOMPARE(form.dateJoined()->text(), QString("9/14/2006"));
    QCOMPARE(form.dateOfBirth()->text(), QString());
    QCOMPARE(form.race()->currentText(), QString("Unknown"));
    QCOMPARE(form.findChild<QLabel*>("DisplayActive")->text(), QString("True"));
    QCOMPARE(form.findChild<QLabel*>("DisplayCertified")->text(), QString("False"));
    QCOMPARE(form.findChild<QLabel*>("DisplayLastActive")->text(), QString("11/2/2026"));
    QCOMPARE(form.findChild<QLabel*>("DisplayCourse")->text(), QString("Fall 2006"));
    QCOMPARE(form.interestsGrid()->model()->rowCount(), 2);
    QCOMPARE(form.interestsGrid()->model()->displayText(0, 0), QString("Birds"));
    QCOMPARE(form.interestsGrid()->model()->displayText(0, 1), QString("4"));
    QVERIFY(form.transferButton()->isEnabled());
    // The navigator's Insert button is hidden on this screen, while Transfer stays enabled for a
    // member who is shown.
    QVERIFY(!form.memberNavigator()->button(NavButton::Insert)->isVisible());
    saveShot(&form, "people-members");
    QVERIFY(form.closeForm());
}

// The find box lists every member as 'Last, First' in last-name order, so 'Adams, Bob' is the
// first of the 3 entries.
void TestGuiMembers::findBox() {
    Chapter c;
    seed(c);
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    FindBox* find = form.findBox();
    QCOMPARE(find->count(), 3);
    QCOMPARE(find->itemText(0), QString("Adams, Bob"));

    // Letter case does not matter; the number becomes the current person and
    // the focus goes to Prefix.
    focusOn(find);
    // Return finds the name and also moves on. The found member becomes current both in the
    // dataset and in the shared state, the box is emptied, and focus goes to Prefix.
    QTest::keyClicks(find, "young, CY");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 9);
    QCOMPARE(c.dm->state.CurrentPersonID, 9);
    QCOMPARE(find->currentText(), QString());
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    QCOMPARE(form.person().firstName->text(), QString("Cy"));
    QVERIFY(c.messages.errors.isEmpty());

    // The beginning of a name completes from the list, ignoring case, and
    // leaving the box finds the completed name.
    focusOn(find);
    // Typing a beginning completes it to the full entry. The comparison lowers the case, so only
    // the letters of the completion are checked.
    QTest::keyClicks(find, "lee");
    QCOMPARE(find->currentText().toLower(), QString("lee, ann"));
    // Here it is leaving the box, not Return, that finds Ann.
    focusOn(form.person().city);
    QVERIFY(c.messages.errors.isEmpty());
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3);
    QCOMPARE(c.dm->state.CurrentPersonID, 3);

    // A name that begins no name of the list is not found.
    focusOn(find);
    // 'Lex' begins no entry, so nothing completes. Leaving the box reports the error, keeps Ann
    // current, empties the box and holds focus in it.
    QTest::keyClicks(find, "Lex");
    focusOn(form.person().city);
    QCOMPARE(c.messages.errors, QStringList{"Lex was not found!"});
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3);
    QCOMPARE(find->currentText(), QString());
    QCOMPARE(QApplication::focusWidget(), find);

    // Leaving an empty box says nothing.
    c.messages.clear();
    // The box is empty after the failed search, so leaving it again must stay silent.
    focusOn(form.person().city);
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(form.closeForm());
}

// Backspace or Delete on a list box clears its field to null and puts the member into editing. At
// Post the picked Race is kept, and the rules fill the cleared Gender with Unknown.
void TestGuiMembers::fieldClearingInLists() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 5;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QComboBox* race = form.race();
    focusOn(race);
    QCOMPARE(race->currentText(), QString("Unknown"));
    QTest::keyClick(race, Qt::Key_Backspace);
    QCOMPARE(c.dm->TableMembers.state(), DataSetState::Edit);
    QVERIFY(c.dm->TableMembers.isNull("Race"));
    QCOMPARE(race->currentIndex(), -1);
    // Picking from the list writes the item.
    race->setCurrentIndex(race->findText("Hispanic"));
    // setCurrentIndex does not emit activated, because Qt emits that signal only for user choices.
    // The signal is emitted by hand here to run the same path as a pick from the list.
    emit race->activated(race->currentIndex());
    QCOMPARE(c.dm->TableMembers.text("Race"), QString("Hispanic"));
    QTest::keyClick(form.gender(), Qt::Key_Delete);
    QVERIFY(c.dm->TableMembers.isNull("Gender"));
    // Written, the empty list gets the rules' default.
    form.memberNavigator()->click(NavButton::Post);
    // Race keeps the picked Hispanic, and Gender, cleared to null, is stored as Unknown.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Race, Gender FROM Members WHERE MemberID = 5"),
             QStringList{"Hispanic|Unknown"});
    QVERIFY(form.closeForm());
}

// One Backspace in a filled masked box clears the whole value to null, not one character. Here the
// cursor sits at position 8 in '(503)555-1234', and the field still becomes null.
void TestGuiMembers::fieldClearingInPhoneAndZip() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    MaskedBox* phone = form.person().homePhone;
    focusOn(phone);
    phone->setCursorPosition(8);
    QTest::keyClick(phone, Qt::Key_Backspace);
    QCOMPARE(phone->storedValue(), QVariant());
    QVERIFY(c.dm->TableMembers.isNull("HomePhone"));
    QCOMPARE(c.dm->TableMembers.state(), DataSetState::Edit);
    MaskedBox* zip = form.person().zipCode;
    focusOn(zip);
    QTest::keyClick(zip, Qt::Key_Delete);
    QVERIFY(c.dm->TableMembers.isNull("ZipCode"));
    // Typing digits fills the pattern; the stored text keeps its literals.
    zip->setCursorPosition(0);
    // Five digits fill the first part and the plus-four places stay blank, which gives '97006-
    // '.
    QTest::keyClicks(zip, "97006");
    QCOMPARE(c.dm->TableMembers.text("ZipCode"), QString("97006-    "));
    focusOn(phone);
    phone->setCursorPosition(0);
    QTest::keyClicks(phone, "5035550199");
    // Ten digits fill the three groups, and the parentheses and the dash come from the pattern.
    QCOMPARE(c.dm->TableMembers.text("HomePhone"), QString("(503)555-0199"));
    form.memberNavigator()->click(NavButton::Post);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT ZipCode, HomePhone FROM Members WHERE MemberID = 3"),
             QStringList{"97006-    |(503)555-0199"});
    QVERIFY(form.closeForm());
}

// Wherever the click lands in an empty phone or ZIP box, typing fills it
// from its first place and the record is saved with it; what does not fit
// the pattern is reported.
void TestGuiMembers::typingIntoEmptyMaskedBox_data() {
    // Each row names the Members column, the click point, what is typed or pasted, the text
    // expected in the database after Post, and the text that a refusal must quote.
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("at"); // where the click lands, as a share of the width
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refused"); // the text the message quotes; empty: none
    const struct {
        const char* name;
        double at;
    } points[] = {{"left edge", 0.02}, {"middle", 0.5}, {"right edge", 0.98}};
    for (const auto& p : points) {
        QTest::addRow("phone, %s", p.name) << "HomePhone" << p.at << "5035550199"
                                           << "(503)555-0199"
                                           << "";
        QTest::addRow("zip, %s", p.name) << "ZipCode" << p.at << "97006"
                                         << "97006-    "
                                         << "";
        QTest::addRow("zip+4, %s", p.name) << "ZipCode" << p.at << "970061234"
                                           << "97006-1234"
                                           << "";
    }
    // An eleventh digit has no place, so the first ten are stored and the extra '1' is refused.
    QTest::newRow("phone, a digit too many") << "HomePhone" << 0.5 << "50355501991"
                                             << "(503)555-0199"
                                             << "1";
    // This row uses WorkPhone, which the test picks for any field other than ZipCode and
    // HomePhone. The letter 'x' is refused, while the digits around it still fill the number.
    QTest::newRow("phone, a letter") << "WorkPhone" << 0.98 << "503555x0199"
                                     << "(503)555-0199"
                                     << "x";
    // Typed punctuation that matches the literals is taken without a refusal.
    QTest::newRow("phone, punctuation typed") << "HomePhone" << 0.5 << "(503)555-0199"
                                              << "(503)555-0199"
                                              << "";
    // A digit past the full '97006-1234' is refused as '5'.
    QTest::newRow("zip, a digit too many") << "ZipCode" << 0.02 << "9700612345"
                                           << "97006-1234"
                                           << "5";
    // Pasted (Ctrl+V): taken by its digits when they make a whole number.
    QTest::newRow("phone pasted with punctuation") << "HomePhone" << 0.98 << "paste:(503) 555-0199"
                                                   << "(503)555-0199"
                                                   << "";
    // Seven digits fill only the number part, and the area code stays blank as '(   )'.
    QTest::newRow("phone pasted without area code") << "HomePhone" << 0.5 << "paste:555-0199"
                                                    << "(   )555-0199"
                                                    << "";
    // Words in pasted text refuse the whole paste, which the message quotes in full. The field
    // stays null and reads back as '' through coalesce.
    QTest::newRow("phone pasted with words") << "HomePhone" << 0.5 << "paste:call 555-0199"
                                             << ""
                                             << "call 555-0199";
    QTest::newRow("zip pasted") << "ZipCode" << 0.5 << "paste:97006-1234"
                                << "97006-1234"
                                << "";
}

// Bob's empty box is clicked at the row's point, then filled by typing or by Ctrl+V, and the
// record is posted. The errors must be exactly the refusal message for the box's pattern, or none
// at all.
void TestGuiMembers::typingIntoEmptyMaskedBox() {
    QFETCH(QString, field);
    QFETCH(double, at);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refused);
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 5; // Bob Adams: no phone, no ZIP code
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    MaskedBox* box = field == "ZipCode"     ? form.person().zipCode
                     : field == "HomePhone" ? form.person().homePhone
                                            : form.person().workPhone;
    QCOMPARE(box->storedValue(), QVariant());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(int(box->width() * at), box->height() / 2));
    QCOMPARE(QApplication::focusWidget(), box);
    if (typed.startsWith("paste:")) {
        // For a 'paste:' row, the rest of the text goes on the system clipboard and is pasted with
        // Ctrl+V, and typed is cut down to what was pasted.
        QGuiApplication::clipboard()->setText(typed.mid(6));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        typed = typed.mid(6);
    } else {
        QTest::keyClicks(box, typed);
    }
    QCOMPARE(c.messages.errors,
             refused.isEmpty() ? QStringList{}
                               : QStringList{MaskedBox::refusedMessage(box->pattern(), refused)});
    form.memberNavigator()->click(NavButton::Post);
    // coalesce turns a null column into '', so a row that expects nothing stored compares against
    // an empty string.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT coalesce(" + field + ", '') FROM Members WHERE MemberID = 5"),
             QStringList{stored});
    QVERIFY(form.closeForm());
}

// Return, and keypad Enter too, moves focus to the next field in the screen's order: Prefix to
// First name, Email to Date of birth, Education to Date joined.
void TestGuiMembers::enterAdvanceAndNotes() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.person().prefix);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.person().firstName);
    focusOn(form.person().email);
    // Keypad Enter arrives with KeypadModifier, and it must move on exactly like Return.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), form.dateOfBirth());
    focusOn(form.education());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.dateJoined());

    // Enter in the notes box moves on instead of starting a new line.
    focusOn(form.notes());
    QTest::keyClicks(form.notes(), "first line");
    QTest::keyClick(form.notes(), Qt::Key_Return);
    // No line break is inserted. The text is already written to Notes, and focus has landed on the
    // interests grid.
    QCOMPARE(form.notes()->toPlainText(), QString("first line"));
    QCOMPARE(QApplication::focusWidget(), form.interestsGrid()->view());
    QCOMPARE(c.dm->TableMembers.text("Notes"), QString("first line"));
    QVERIFY(form.closeForm()); // posts the pending member
    // The notes reach the database only through the close.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Notes FROM Members WHERE MemberID = 3"),
             QStringList{"first line"});
}

// Levels are edited in place in the grid. Leaving a row writes the level, Down on the last row
// adds nothing, and Ctrl+Delete is refused by the rules. A title sort keeps MemberID as its first
// key.
void TestGuiMembers::interestsGrid() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    DataGrid* grid = form.interestsGrid();
    QTableView* view = grid->view();
    focusOn(view);
    grid->selectColumn(1);
    // Type a level into the editor of the first row, then Down writes it.
    QWidget* editor = QApplication::focusWidget();
    // After the level column is selected, the focused widget must be an editor and not the view
    // itself.
    QVERIFY(editor && editor != view);
    // Ctrl+A selects the old level 4, so typing 5 replaces it instead of adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "5");
    QCOMPARE(c.dm->TableInterestLevels.state(), DataSetState::Edit);
    // Leaving the row with Down posts the level and puts the dataset back in Browse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(c.dm->TableInterestLevels.state(), DataSetState::Browse);
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT InterestLevel FROM InterestLevels WHERE MemberID = 3 AND "
                    "Interest = 'Birds'"),
             QStringList{"5"});
    // Down on the last interest row adds nothing: interest rows are not
    // added here.
    QCOMPARE(c.dm->TableInterestLevels.recNo(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(c.dm->TableInterestLevels.state(), DataSetState::Browse);
    QCOMPARE(grid->model()->rowCount(), 2);
    QVERIFY(c.messages.errors.isEmpty());
    // Ctrl+Delete asks the generic question; the rule then refuses.
    c.messages.answers = {true};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(c.messages.confirmations, QStringList{"Delete record?"});
    QCOMPARE(c.messages.errors,
             QStringList{"Individual member interests levels cannot be deleted!"});
    QCOMPARE(grid->model()->rowCount(), 2);
    // Title sort by level, kept under the member.
    grid->titleSort(1);
    // Ann's levels are Trails 2 and Birds 5, so under MemberID then InterestLevel, Trails comes
    // first.
    QCOMPARE(c.dm->TableInterestLevels.order(), (QStringList{"MemberID", "InterestLevel"}));
    QCOMPARE(grid->model()->displayText(0, 0), QString("Trails"));
    QVERIFY(form.closeForm());
    // Closing the screen restores the order by member and interest.
    QCOMPARE(c.dm->TableInterestLevels.order(), (QStringList{"MemberID", "Interest"}));
}

// Each of the three ways of leaving a pending level is run once with the level accepted and once
// with it refused.
void TestGuiMembers::pendingInterestLevel_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refused");
    for (const char* how : {"navigator next", "find box", "close"}) {
        QTest::newRow(how) << QString(how) << false;
        QTest::newRow(qPrintable(QString(how) + ", refused")) << QString(how) << true;
    }
}

// A level changed without leaving its row, then the member moves or the
// screen closes: the level is written first. When its rules refuse it, the
// member stays, the refusal is shown and the level stays in editing.
void TestGuiMembers::pendingInterestLevel() {
    QFETCH(QString, how);
    QFETCH(bool, refused);
    Chapter c;
    seed(c);
    // The refusal comes from a beforePost handler that reports an error and throws Abort, which
    // stops the write.
    if (refused)
        c.dm->TableInterestLevels.beforePost.add([&](Dataset&) {
            c.dm->messages()->error("Level refused");
            throw Abort{};
        });
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    DataGrid* grid = form.interestsGrid();
    focusOn(grid->view());
    grid->selectColumn(1);
    key(Qt::Key_A, Qt::ControlModifier);
    type("5");
    QCOMPARE(c.dm->TableInterestLevels.state(), DataSetState::Edit);
    // closed becomes true only on the close route, and only if closeForm succeeds.
    bool closed = false;
    if (how == "navigator next") {
        form.memberNavigator()->click(NavButton::Next);
    } else if (how == "find box") {
        focusOn(form.findBox());
        QTest::keyClicks(form.findBox(), "Young, Cy");
        focusOn(form.person().city);
    } else {
        closed = form.closeForm();
    }
    // The level is read from the database, so it shows whether the write happened: 5 if it did,
    // Ann's seeded 4 if not.
    const QString stored =
        rowsOf(c.dm->database(), "SELECT InterestLevel FROM InterestLevels WHERE MemberID = 3 AND "
                                 "Interest = 'Birds'")
            .value(0);
    if (!refused) {
        QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
        QCOMPARE(stored, QString("5"));
        // When the level is accepted, the close route really closes, and both moves land on Cy
        // (9): Next goes from Lee to Young in last-name order, and the find box names him.
        QCOMPARE(closed, how == "close");
        if (!closed)
            QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 9);
        return;
    }
    // When the level is refused, nothing moves. The only error is the handler's, the close fails,
    // Ann stays shown, and the typed 5 remains in the row that is still being edited.
    QCOMPARE(c.messages.errors, QStringList{"Level refused"});
    QCOMPARE(stored, QString("4"));
    QVERIFY(!closed);
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3);
    QCOMPARE(c.dm->TableInterestLevels.state(), DataSetState::Edit);
    QCOMPARE(c.dm->TableInterestLevels.value("InterestLevel").toInt(), 5);
}

// Reset gives the member one row for each defined interest, with a null level, in place of any
// levels it had. Ann loses Birds 4 and Trails 2, and Cy gains three rows. With no interests
// defined, the member ends with no rows.
void TestGuiMembers::resetInterests_data() {
    QTest::addColumn<int>("member");
    QTest::addColumn<bool>("withInterests");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("member with levels")
        << 3 << true << QStringList{"3|Birds|<null>", "3|Plants|<null>", "3|Trails|<null>"};
    QTest::newRow("member without levels")
        << 9 << true << QStringList{"9|Birds|<null>", "9|Plants|<null>", "9|Trails|<null>"};
    QTest::newRow("no interests defined") << 3 << false << QStringList{};
}

void TestGuiMembers::resetInterests() {
    QFETCH(int, member);
    QFETCH(bool, withInterests);
    QFETCH(QStringList, expected);
    Chapter c;
    seed(c);
    if (!withInterests) {
        // Levels and interests are both removed, so the reset has no interest to add a row for.
        sql(c, "DELETE FROM InterestLevels");
        sql(c, "DELETE FROM Interests");
    }
    c.dm->state.CurrentPersonID = member;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QTest::mouseClick(form.resetInterestsButton(), Qt::LeftButton);
    // The reset runs without asking a question and without an error.
    QVERIFY(c.messages.confirmations.isEmpty());
    QVERIFY(c.messages.errors.isEmpty());
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT MemberID, Interest, InterestLevel FROM InterestLevels WHERE "
                    "MemberID = ? ORDER BY Interest",
                    {member}),
             expected);
    // The grid shows as many rows as the database holds for the member.
    QCOMPARE(form.interestsGrid()->model()->rowCount(), expected.size());
    // Other members keep theirs; the permissions are lowered again.
    if (withInterests)
        QCOMPARE(rowsOf(c.dm->database(), "SELECT Interest FROM InterestLevels WHERE MemberID = 5"),
                 QStringList{"Plants"});
    QVERIFY(!c.dm->state.AllowInterestLevelInsert);
    QVERIFY(!c.dm->state.AllowInterestLevelDelete);
    QVERIFY(form.closeForm());
}

// Each Delete click asks the question once. No keeps all 3 members. Yes removes Ann together with
// her interest levels, which leaves 5 and 9.
void TestGuiMembers::deleteAsksFirst() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    const QString question =
        "Deleting member will delete all associated attendance records! Delete now?";
    c.messages.answers = {false};
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Delete), Qt::LeftButton);
    QCOMPARE(c.messages.confirmations, QStringList{question});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"3"});
    c.messages.answers = {true};
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Delete), Qt::LeftButton);
    QCOMPARE(c.messages.confirmations, (QStringList{question, question})); // no second question
    QCOMPARE(rowsOf(c.dm->database(), "SELECT MemberID FROM Members ORDER BY MemberID"),
             (QStringList{"5", "9"}));
    // Ann's interest level rows are deleted along with her.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM InterestLevels WHERE MemberID = 3"),
             QStringList{"0"});
    QVERIFY(form.closeForm());
}

// Enter on the delete question, as shown in a real message box, keeps the
// member.
void TestGuiMembers::deleteDefaultsToNo() {
    // Reopening the chapter with BoxMessages makes the question appear as a real modal message
    // box.
    Chapter c;
    seed(c);
    BoxMessages boxes;
    c.reopen(&boxes);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QString asked;
    // The modal box holds the click below until the box is closed, so the answer must come from
    // this timer. It records the question and presses Return, which has to choose the box's
    // default answer.
    QTimer::singleShot(50, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Delete), Qt::LeftButton);
    QCOMPARE(asked,
             QString("Deleting member will delete all associated attendance records! Delete now?"));
    // Return left all 3 members in place, so the default answer is No.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"3"});
    QVERIFY(form.closeForm());
    c.reopen();
}

// With no current person the screen starts at Adams (5). Next and Last move in last-name order and
// write each member shown to state.CurrentPersonID, and the grid follows: 2 rows for Ann, none for
// Cy. On the last member, Next is disabled.
void TestGuiMembers::navigatorRemembersMember() {
    Chapter c;
    seed(c);
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 5); // Adams
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Next), Qt::LeftButton);
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3); // Lee
    QCOMPARE(c.dm->state.CurrentPersonID, 3);
    QCOMPARE(form.interestsGrid()->model()->rowCount(), 2);
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Last), Qt::LeftButton);
    QCOMPARE(c.dm->state.CurrentPersonID, 9);
    QCOMPARE(form.interestsGrid()->model()->rowCount(), 0);
    QVERIFY(!form.memberNavigator()->button(NavButton::Next)->isEnabled());
    QVERIFY(form.closeForm());
}

// Two record keepers on one member: the other stores an address while this
// screen has the city typed but not yet stored. This screen's write is
// refused with a question; Yes shows the stored member (the typed city is
// dropped, as asked) and the next write goes through, No keeps what was
// typed on the screen. How the person comes to write: the Post button, the
// next member, another screen.
void TestGuiMembers::changedByAnotherKeeper_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("reload");
    for (const char* how : {"post", "next", "close"}) {
        QTest::addRow("%s, reload", how) << QString(how) << true;
        QTest::addRow("%s, keep typing", how) << QString(how) << false;
    }
}

// This screen's member is edited while a second data module stores a change to the same row. The
// write that follows is refused and a question is asked, whichever way the write was started. Both
// answers leave the stored row as the other keeper wrote it.
void TestGuiMembers::changedByAnotherKeeper() {
    QFETCH(QString, how);
    QFETCH(bool, reload);
    Chapter c;
    // The skip message states the reason: a chapter file has only one writer at a time, so only a
    // server chapter can have the row change under an edit.
    if (!c.onServer())
        QSKIP("a chapter file has one writer at a time: no row changes under an edit");
    seed(c);
    // After the reopen, the answers still come from c.messages.answers, and the checks below still
    // read c.messages.
    ModalMessages boxes(c.messages);
    c.reopen(&boxes);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberMain form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.person().city->text(), QString("Riverton"));

    // The other record keeper's program, on the same database.
    RecordingMessages otherMessages;
    // A second data module, with its own rules and messages, opens the same database path. Its
    // date is fixed to 12/12/2026, the same day the screens report.
    TDataModuleQF other(&otherMessages);
    installRecordRules(other);
    other.state.fixedToday = QDate(2026, 12, 12);
    other.setDatabasePath(c.path);
    QString error;
    QVERIFY2(other.openDatabase(&error), qPrintable(error));

    // This keeper clicks into the city box, selects it and types.
    QTest::mouseClick(form.person().city, Qt::LeftButton, {},
                      QPoint(form.person().city->width() - 4, form.person().city->height() / 2));
    // Ctrl+A and typing replace Riverton with Salem, which puts this screen's member into editing
    // without storing it.
    QTest::keyClick(form.person().city, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.person().city, "Salem");
    QCOMPARE(c.dm->TableMembers.state(), DataSetState::Edit);

    // The other stores a new address meanwhile.
    Table& theirs = other.TableMembers;
    // The other keeper opens the table, finds member 3, edits it and posts the address, so the
    // stored row is now newer than the one this screen is editing.
    QVERIFY(theirs.open());
    QVERIFY(theirs.locate("MemberID", 3));
    QVERIFY(theirs.edit());
    theirs.setValue("Address", "1 Oak St");
    QVERIFY(theirs.post());
    QVERIFY2(otherMessages.errors.isEmpty(), qPrintable(otherMessages.errors.join('\n')));

    // The single answer decides the question on every route: Yes reloads, No keeps the typing.
    c.messages.answers = {reload};
    if (how == "post")
        QTest::mouseClick(form.memberNavigator()->button(NavButton::Post), Qt::LeftButton);
    else if (how == "next")
        QTest::mouseClick(form.memberNavigator()->button(NavButton::Next), Qt::LeftButton);
    else
        QVERIFY(!form.closeForm());
    // Each route asks the same single question.
    QCOMPARE(c.messages.confirmations,
             QStringList{"This member was changed by another record keeper since you opened "
                         "it. Reload?"});
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    // Nothing of the other's is overwritten.
    const QString stored = "SELECT Address, City FROM Members WHERE MemberID = 3";
    // With either answer this screen stored nothing: the row holds the other keeper's address and
    // the old city.
    QCOMPARE(rowsOf(c.dm->database(), stored), QStringList{"1 Oak St|Riverton"});
    // The screen still shows the same member.
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3);
    QCOMPARE(form.person().lastName->text(), QString("Lee"));
    if (reload) {
        // After Yes the screen is back in Browse and shows the stored row, with the new address
        // and the old city.
        QCOMPARE(c.dm->TableMembers.state(), DataSetState::Browse);
        QCOMPARE(form.person().address->text(), QString("1 Oak St"));
        QCOMPARE(form.person().city->text(), QString("Riverton"));
        // Typed again, the city is stored beside the other's address.
        QTest::mouseClick(form.person().city, Qt::LeftButton, {},
                          QPoint(4, form.person().city->height() / 2));
        QTest::keyClick(form.person().city, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.person().city, "Salem");
        QTest::mouseClick(form.memberNavigator()->button(NavButton::Post), Qt::LeftButton);
        // The second write goes through with no new question, because the screen now holds the row
        // as it is stored.
        QCOMPARE(rowsOf(c.dm->database(), stored), QStringList{"1 Oak St|Salem"});
        QCOMPARE(c.messages.confirmations.size(), 1);
    } else {
        // After No, the typed Salem stays in the member, which is still being edited.
        QCOMPARE(c.dm->TableMembers.state(), DataSetState::Edit);
        QCOMPARE(form.person().city->text(), QString("Salem"));
        // Cancel gives up the typing; the screen shows what is stored now,
        // and the next edit of it is stored without a question.
        QTest::mouseClick(form.memberNavigator()->button(NavButton::Cancel), Qt::LeftButton);
        // Cancel brings back the stored row, including the other keeper's address, and the next
        // edit, Albany, posts without another question.
        QCOMPARE(c.dm->TableMembers.state(), DataSetState::Browse);
        QCOMPARE(form.person().city->text(), QString("Riverton"));
        QCOMPARE(form.person().address->text(), QString("1 Oak St"));
        QTest::mouseClick(form.person().city, Qt::LeftButton);
        QTest::keyClick(form.person().city, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.person().city, "Albany");
        QTest::mouseClick(form.memberNavigator()->button(NavButton::Post), Qt::LeftButton);
        QCOMPARE(rowsOf(c.dm->database(), stored), QStringList{"1 Oak St|Albany"});
        QCOMPARE(c.messages.confirmations.size(), 1);
    }
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QVERIFY(form.closeForm());
    c.reopen();
}

// QTEST_MAIN provides main, which creates the application object and runs each private slot as a
// test.
QTEST_MAIN(TestGuiMembers)
#include "tst_gui_members.moc"
