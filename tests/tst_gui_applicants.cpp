// The Applicants screen driven through its widgets: the date order rules on
// leaving a date box, turning an applicant into a member, the delete
// question, the notes exit, and the current person carried from one person
// screen to the next.

#include "guisupport.h"

#include "screens/people/formapps.h"
#include "screens/people/formmembermain.h"
#include "store/dates.h"
#include "toolkit/datagrid.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

// Qt Test cases that drive the Applicants screen through its widgets and check what reaches the
// messages, the datasets and the database. Every test builds its own Chapter, fills it with seed,
// opens the screen on c.dm with showActive, acts by key and mouse clicks, and closes with
// closeForm. c.messages records errors and questions, and its answers list holds the scripted
// Yes/No replies, which are used up in order. c.dm->state.CurrentPersonID is shared by the person
// screens: it picks the row a screen opens on, and moving between rows updates it.
class TestGuiApplicants : public QObject {
    Q_OBJECT
private:
    // The course ids and dates are deliberately out of order: by date the order is Spring 2025,
    // Spring 2026, Fall 2026. Applicant 40 has a course and applicant 12 has none. The highest
    // number in either table is the member's 57, so a new applicant gets 58.
    static void seed(Chapter& c) {
        addCourse(c, 1, "Spring 2025", "2025-03-01");
        addCourse(c, 2, "Fall 2026", "2026-09-10");
        addCourse(c, 3, "Spring 2026", "2026-03-05");
        addInterest(c, 1, "Birds");
        addInterest(c, 2, "Trails");
        addApplicant(c, 40, "Dee", "Fox", "Spring 2025");
        addApplicant(c, 12, "Eve", "Hart");
        addMember(c, 57, "Ann", "Lee");
    }

private slots:
    // Global data for QtTest, so every test function runs once for each row engineRows adds.
    void initTestCase_data() { qf::test::engineRows(); }
    void showsApplicant();
    void dateOrder_data();
    void dateOrder();
    void dateOrderOnTyping();
    void createMember_data();
    void createMember();
    void createMemberAnsweredNo();
    void createMemberRefusedByRules();
    void createMemberFromNewApplicant_data();
    void createMemberFromNewApplicant();
    void newApplicantAndDelete();
    void notesExitPosts();
    void currentPersonAcrossScreens();
};

void TestGuiApplicants::showsApplicant() {
    Chapter c;
    seed(c);
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    // Ordered by number; no current person shows the first applicant.
    QCOMPARE(form.idLabel()->text(), QString("12"));
    QCOMPARE(form.person().firstName->text(), QString("Eve"));
    // The course list in course-date order; Courses is closed again.
    QCOMPARE(form.course()->count(), 3);
    QCOMPARE(form.course()->itemText(0), QString("Spring 2025"));
    // Index 2 is Fall 2026, course 2 by id, because its 2026-09-10 date is the latest of the
    // three.
    QCOMPARE(form.course()->itemText(2), QString("Fall 2026"));
    QVERIFY(!c.dm->TableCourses.isOpen());
    // The find box has one entry for each of the two applicants. Member 57 is not listed.
    QCOMPARE(form.findBox()->count(), 2);
    saveShot(&form, "people-applicants");
    QVERIFY(form.closeForm());
    // Closing the form also closes the tables it opened.
    QVERIFY(!c.dm->TableApplicants.isOpen());
    QVERIFY(!c.dm->TableStates.isOpen());
}

void TestGuiApplicants::dateOrder_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("declined");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("after"); // received|letter|declined as shown
    QTest::addColumn<QString>("focus");
    // The three messages, one for each pair of dates: received against letter, received against
    // declined, and letter against declined.
    const QString m1 = "Application received date cannot be later than the letter sent date!";
    const QString m2 = "Application received date cannot be later than the declined date!";
    const QString m3 = "Letter sent date cannot be later than the declined date!";
    QTest::newRow("in order") << "1/5/2026"
                              << "1/20/2026"
                              << "3/1/2026" << QStringList{}
                              << QStringList{"1/5/2026", "1/20/2026", "3/1/2026"} << "";
    QTest::newRow("equal dates pass")
        << "1/5/2026"
        << "1/5/2026"
        << "1/5/2026" << QStringList{} << QStringList{"1/5/2026", "1/5/2026", "1/5/2026"} << "";
    // A failing pair has both of its boxes emptied, and the focus goes to the earlier box of the
    // pair.
    QTest::newRow("letter before received")
        << "2/1/2026"
        << "1/20/2026"
        << "" << QStringList{m1} << QStringList{"", "", ""} << "DateReceived";
    QTest::newRow("declined before received")
        << "2/1/2026"
        << ""
        << "1/3/2026" << QStringList{m2} << QStringList{"", "", ""} << "DateReceived";
    // Only letter and declined fail here, so received keeps its value and the focus lands on the
    // letter box.
    QTest::newRow("declined before letter")
        << "1/1/2026"
        << "2/1/2026"
        << "1/15/2026" << QStringList{m3} << QStringList{"1/1/2026", "", ""} << "DateLetterSent";
    // The first test empties received and letter: the others no longer run.
    QTest::newRow("all out of order")
        << "3/1/2026"
        << "2/1/2026"
        << "1/1/2026" << QStringList{m1} << QStringList{"", "", "1/1/2026"} << "DateReceived";
    // With a single date there is nothing to compare, so no message appears and the value stays.
    QTest::newRow("one box only") << ""
                                  << ""
                                  << "1/1/2026" << QStringList{} << QStringList{"", "", "1/1/2026"}
                                  << "";
}

void TestGuiApplicants::dateOrder() {
    QFETCH(QString, received);
    QFETCH(QString, letter);
    QFETCH(QString, declined);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, after);
    QFETCH(QString, focus);
    Chapter c;
    seed(c);
    // Turns the short m/d/yyyy text into the stored form. Text that does not parse, including
    // empty text, becomes a null string QVariant, so the column is written as NULL.
    auto stored = [](const QString& shortText) {
        const QDate d = parseShortDate(shortText);
        return d.isValid() ? QVariant(isoDate(d)) : QVariant(QMetaType::fromType<QString>());
    };
    // The dates are written straight into row 12 before the form opens. Row 12 is the one the form
    // shows first, so the boxes load these values as stored data.
    sql(c,
        "UPDATE Applications SET ApplicationReceived = ?, LetterSentDate = ?, DeclinedDate = ? "
        "WHERE ApplicationID = 12",
        {stored(received), stored(letter), stored(declined)});
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    // Shows that a stored date comes back in the same short text it was written from.
    QCOMPARE(form.receivedDate()->text(), received);
    focusOn(form.receivedDate());
    // Clears the messages so that only what the Return key triggers is compared.
    c.messages.clear();
    // Leaving the last box runs the three tests.
    QTest::keyClick(form.receivedDate(), Qt::Key_Return);
    QCOMPARE(c.messages.errors, errors);
    QCOMPARE((QStringList{form.receivedDate()->text(), form.letterSentDate()->text(),
                          form.declinedDate()->text()}),
             after);
    // The focus is checked only in rows that expect a failure. Otherwise it moves on normally.
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The emptied boxes are emptied fields.
    QCOMPARE(c.dm->TableApplicants.value("ApplicationReceived").toDate(), parseShortDate(after[0]));
    QCOMPARE(c.dm->TableApplicants.value("LetterSentDate").toDate(), parseShortDate(after[1]));
    QCOMPARE(c.dm->TableApplicants.value("DeclinedDate").toDate(), parseShortDate(after[2]));
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::dateOrderOnTyping() {
    Chapter c;
    seed(c);
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.receivedDate());
    // Applicant 12 starts with no dates, so the received box is typed from empty.
    QTest::keyClicks(form.receivedDate(), "3/9/2026");
    QTest::keyClick(form.receivedDate(), Qt::Key_Return);
    // Return in a date box moves the focus on to the next date box.
    QCOMPARE(QApplication::focusWidget(), form.letterSentDate());
    // The two-digit year still parses, and the result is a day earlier than the received date.
    QTest::keyClicks(form.letterSentDate(), "3/8/26");
    // Nothing is checked while typing. The check runs only when the box is left.
    QVERIFY(c.messages.errors.isEmpty());
    QTest::keyClick(form.letterSentDate(), Qt::Key_Return);
    QCOMPARE(c.messages.errors,
             QStringList{"Application received date cannot be later than the letter sent date!"});
    // Both boxes of the failing pair are emptied on screen and in the fields, and the focus goes
    // back to received.
    QCOMPARE(form.receivedDate()->text(), QString());
    QCOMPARE(form.letterSentDate()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), form.receivedDate());
    QVERIFY(c.dm->TableApplicants.isNull("ApplicationReceived"));
    QVERIFY(c.dm->TableApplicants.isNull("LetterSentDate"));
    // The same day passes.
    c.messages.clear();
    QTest::keyClicks(form.receivedDate(), "3/9/2026");
    QTest::keyClick(form.receivedDate(), Qt::Key_Return);
    QTest::keyClicks(form.letterSentDate(), "3/9/2026");
    QTest::keyClick(form.letterSentDate(), Qt::Key_Return);
    QVERIFY(c.messages.errors.isEmpty());
    // With the pair equal, Return carries on to the declined box.
    QCOMPARE(QApplication::focusWidget(), form.declinedDate());
    // Post writes the row, and the database holds both dates in ISO text.
    form.navigator()->click(NavButton::Post);
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT ApplicationReceived, LetterSentDate FROM Applications WHERE "
                    "ApplicationID = 12"),
             QStringList{"2026-03-09|2026-03-09"});
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::createMember_data() {
    QTest::addColumn<int>("applicant");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("joined");
    // Applicant 40's own course sets the join date: Spring 2025, so 2025-03-01.
    QTest::newRow("with a course") << 40 << "Spring 2025"
                                   << "2025-03-01";
    // Applicant 12 has no course, so the latest course by date is taken: Fall 2026 (2026-09-10).
    // Spring 2026 is not used even though it was added last.
    QTest::newRow("without a course: the latest one") << 12 << "Fall 2026"
                                                      << "2026-09-10";
}

void TestGuiApplicants::createMember() {
    QFETCH(int, applicant);
    QFETCH(QString, course);
    QFETCH(QString, joined);
    Chapter c;
    seed(c);
    // Set before the form is built, so the screen opens on this applicant instead of on the first
    // one.
    c.dm->state.CurrentPersonID = applicant;
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.idLabel()->text(), QString::number(applicant));
    // One Yes, used up by the single confirmation the button asks.
    c.messages.answers = {true};
    QTest::mouseClick(form.createMemberButton(), Qt::LeftButton);
    QCOMPARE(c.messages.confirmations,
             QStringList{"Creating member record will delete application record. Create record "
                         "now?"});
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join("; ")));
    // The member keeps the applicant's number; the rules fill the defaults.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT MemberID, WholeName, Course, DateJoined, Race, Gender, Education, "
                    "Graduated, Active, CurrentWaiver, MemberLeft, MemberPaid FROM Members WHERE "
                    "MemberID = ?",
                    {applicant}),
             QStringList{QString("%1|%2|%3|%4|Unknown|Unknown|Unknown|0|0|0|0|<null>")
                             .arg(applicant)
                             .arg(applicant == 40 ? "Dee Fox" : "Eve Hart", course, joined)});
    // One InterestLevels row for each seeded interest, with the level left null.
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT Interest, InterestLevel FROM InterestLevels WHERE MemberID = ? "
                    "ORDER BY Interest",
                    {applicant}),
             (QStringList{"Birds|<null>", "Trails|<null>"}));
    // The application row is gone once the member exists.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Applications WHERE ApplicationID = ?",
                    {applicant}),
             QStringList{"0"});
    QCOMPARE(c.dm->state.CurrentPersonID, applicant);
    // The interest-insert flag is switched off again and the tables used by the conversion are
    // closed.
    QVERIFY(!c.dm->state.AllowInterestLevelInsert);
    QVERIFY(!c.dm->TableMembers.isOpen());
    QVERIFY(!c.dm->TableInterestLevels.isOpen());
    QVERIFY(!c.dm->TableCourses.isOpen());
    // The screen shows the remaining applicant.
    QCOMPARE(form.idLabel()->text(), QString::number(applicant == 40 ? 12 : 40));
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::createMemberFromNewApplicant_data() {
    QTest::addColumn<QString>("lastName"); // empty: the applicant's rules refuse it
    QTest::newRow("written first, then converted") << "Gray";
    QTest::newRow("refused: nothing converted") << "";
}

// Create member on an applicant typed in and not written yet: the applicant
// is written first and becomes the member; no stored applicant is touched.
void TestGuiApplicants::createMemberFromNewApplicant() {
    QFETCH(QString, lastName);
    Chapter c;
    seed(c);
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    QTest::mouseClick(form.navigator()->button(NavButton::Insert), Qt::LeftButton);
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Insert);
    const int id = c.dm->TableApplicants.value("ApplicationID").toInt();
    // 58 is one above the highest number held by either table, the member's 57.
    QCOMPARE(id, 58);
    QTest::keyClicks(form.person().firstName, "Gus");
    if (!lastName.isEmpty())
        QTest::keyClicks(form.person().lastName, lastName);
    // With a course chosen, nothing else on the way writes the applicant.
    focusOn(form.course());
    // Down in the combo picks a course, which fills the Course field while the row stays in
    // Insert.
    QTest::keyClick(form.course(), Qt::Key_Down);
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Insert);
    QVERIFY(!c.dm->TableApplicants.isNull("Course"));
    c.messages.answers = {true};
    QTest::mouseClick(form.createMemberButton(), Qt::LeftButton);
    const QString applicants = "SELECT ApplicationID FROM Applications ORDER BY ApplicationID";
    // The rules refuse a row without a last name: one error, the insert still pending, and neither
    // table changed.
    if (lastName.isEmpty()) {
        QCOMPARE(c.messages.errors.size(), 1);
        QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Insert);
        QCOMPARE(rowsOf(c.dm->database(), applicants), (QStringList{"12", "40"}));
        QCOMPARE(rowsOf(c.dm->database(), "SELECT MemberID FROM Members"), QStringList{"57"});
        // Drops the pending insert before closing the form.
        c.dm->TableApplicants.cancel();
    } else {
        QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join("; ")));
        // Applicant 58 is not left in Applications after conversion. Only the member row 58 is
        // added.
        QCOMPARE(rowsOf(c.dm->database(), applicants), (QStringList{"12", "40"}));
        QCOMPARE(rowsOf(c.dm->database(), "SELECT MemberID, WholeName FROM Members ORDER BY 1"),
                 (QStringList{"57|Ann Lee", "58|Gus Gray"}));
    }
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::createMemberAnsweredNo() {
    Chapter c;
    seed(c);
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    // No to the question, so the conversion stops before any write.
    c.messages.answers = {false};
    QTest::mouseClick(form.createMemberButton(), Qt::LeftButton);
    QCOMPARE(c.messages.confirmations.size(), 1);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"1"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Applications"), QStringList{"2"});
    // Not even the course was filled in.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Course FROM Applications WHERE ApplicationID = 12"),
             QStringList{"<null>"});
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::createMemberRefusedByRules() {
    Chapter c;
    seed(c);
    addApplicant(c, 60, "Ann", "Lee", "Spring 2025"); // a member of that name exists
    c.dm->state.CurrentPersonID = 60;
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    c.messages.answers = {true};
    // Called directly so its result can be checked. It returns false when the rules refuse the
    // member.
    QVERIFY(!form.ButtonCreateMemberClick());
    QCOMPARE(c.messages.errors.size(), 1);
    QVERIFY(
        c.messages.errors[0].startsWith("A member with this name already exists. Name = Ann Lee"));
    // The refused applicant stays stored and no member is added.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Applications WHERE ApplicationID = 60"),
             QStringList{"1"});
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Members"), QStringList{"1"});
    // The flag is off after a refusal too.
    QVERIFY(!c.dm->state.AllowInterestLevelInsert);
    QVERIFY(!c.dm->TableMembers.isOpen());
    // The screen stays on the refused applicant.
    QCOMPARE(form.idLabel()->text(), QString("60"));
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::newApplicantAndDelete() {
    Chapter c;
    seed(c);
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    // Insert: a new number above both tables, the focus in Prefix.
    QTest::mouseClick(form.navigator()->button(NavButton::Insert), Qt::LeftButton);
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Insert);
    QCOMPARE(form.idLabel()->text(), QString("58"));
    QCOMPARE(QApplication::focusWidget(), form.person().prefix);
    // Return moves the focus along the boxes: Prefix, then first name, then last name. The next
    // clicks type into whichever box has the focus.
    QTest::keyClick(form.person().prefix, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "Gil");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "Moss");
    QTest::mouseClick(form.navigator()->button(NavButton::Post), Qt::LeftButton);
    QVERIFY(c.messages.errors.isEmpty());
    // ReverseName is built as "Last, First".
    QCOMPARE(rowsOf(c.dm->database(),
                    "SELECT ApplicationID, ReverseName FROM Applications WHERE FirstName = 'Gil'"),
             QStringList{"58|Moss, Gil"});
    // Posting a new applicant makes it the current person.
    QCOMPARE(c.dm->state.CurrentPersonID, 58);

    // Delete asks once; No keeps, Yes deletes.
    const QString question = "Deleting applicant cannot be undone. Delete now?";
    // Answers are used in order: the first Delete gets No, the second gets Yes.
    c.messages.answers = {false, true};
    QTest::mouseClick(form.navigator()->button(NavButton::Delete), Qt::LeftButton);
    // After the No, all three applicants are still there.
    QCOMPARE(rowsOf(c.dm->database(), "SELECT count(*) FROM Applications"), QStringList{"3"});
    QTest::mouseClick(form.navigator()->button(NavButton::Delete), Qt::LeftButton);
    QCOMPARE(c.messages.confirmations, (QStringList{question, question}));
    QCOMPARE(rowsOf(c.dm->database(), "SELECT ApplicationID FROM Applications ORDER BY 1"),
             (QStringList{"12", "40"}));

    // Deleting a new, unsaved applicant drops only that row.
    QTest::mouseClick(form.navigator()->button(NavButton::Insert), Qt::LeftButton);
    c.messages.answers = {true};
    QTest::mouseClick(form.navigator()->button(NavButton::Delete), Qt::LeftButton);
    // Delete on an unsaved row cancels it back to Browse and leaves the stored rows as they were.
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Browse);
    QCOMPARE(rowsOf(c.dm->database(), "SELECT ApplicationID FROM Applications ORDER BY 1"),
             (QStringList{"12", "40"}));
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::notesExitPosts() {
    Chapter c;
    seed(c);
    TFormApps form(*c.dm);
    QVERIFY(showActive(&form));
    focusOn(form.notes());
    QTest::keyClicks(form.notes(), "called back");
    // Typing in the notes box puts the row into Edit.
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Edit);
    // Tab out of the notes posts the row and moves the focus to the find box.
    QTest::keyClick(form.notes(), Qt::Key_Tab);
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Browse);
    QCOMPARE(QApplication::focusWidget(), form.findBox());
    QCOMPARE(rowsOf(c.dm->database(), "SELECT Notes FROM Applications WHERE ApplicationID = 12"),
             QStringList{"called back"});

    // A refused row keeps the focus in the notes box, with one message only.
    form.person().lastName->setFocus();
    form.person().lastName->selectAll();
    QTest::keyClick(form.person().lastName, Qt::Key_Delete);
    focusOn(form.notes());
    // Return in the notes box tries to post as well. On refusal the focus stays in the box and the
    // row stays in Edit.
    QTest::keyClick(form.notes(), Qt::Key_Return);
    QCOMPARE(c.messages.errors, QStringList{"First and Last Names must be filled in!"});
    QCOMPARE(QApplication::focusWidget(), form.notes());
    QCOMPARE(c.dm->TableApplicants.state(), DataSetState::Edit);
    // Cancel discards the invalid edit before the form closes.
    form.navigator()->click(NavButton::Cancel);
    QVERIFY(form.closeForm());
}

void TestGuiApplicants::currentPersonAcrossScreens() {
    Chapter c;
    seed(c);
    addMember(c, 12, "Eve", "Hart"); // a member with an applicant's number (another person)
    // Members: find Lee, the current person becomes 57.
    {
        TFormMemberMain members(*c.dm);
        QVERIFY(showActive(&members));
        focusOn(members.findBox());
        // The find box takes the "Last, First" form of the name.
        QTest::keyClicks(members.findBox(), "Lee, Ann");
        QTest::keyClick(members.findBox(), Qt::Key_Return);
        QCOMPARE(c.dm->state.CurrentPersonID, 57);
        QVERIFY(members.closeForm());
    }
    // Applicants: no applicant 57, so the first applicant; moving there
    // remembers it.
    {
        TFormApps apps(*c.dm);
        QVERIFY(showActive(&apps));
        QCOMPARE(apps.idLabel()->text(), QString("12"));
        // Opening on a fallback row leaves the current person unchanged.
        QCOMPARE(c.dm->state.CurrentPersonID, 57);
        // Moving between rows with the navigator does update the current person.
        QTest::mouseClick(apps.navigator()->button(NavButton::Next), Qt::LeftButton);
        QCOMPARE(c.dm->state.CurrentPersonID, 40);
        QTest::mouseClick(apps.navigator()->button(NavButton::Prior), Qt::LeftButton);
        QCOMPARE(c.dm->state.CurrentPersonID, 12);
        QVERIFY(apps.closeForm());
    }
    // Members again: the member with number 12.
    {
        TFormMemberMain members(*c.dm);
        QVERIFY(showActive(&members));
        // CurrentPersonID is 12 from the applicant screen, so Members opens on member 12, who is a
        // different person from applicant 12.
        QCOMPARE(members.idLabel()->text(), QString("12"));
        QCOMPARE(members.person().firstName->text(), QString("Eve"));
        QVERIFY(members.closeForm());
    }
    // Create member from applicant 40, then Members opens on the new member.
    {
        // Picks applicant 40 as the row the screen opens on.
        c.dm->state.CurrentPersonID = 40;
        TFormApps apps(*c.dm);
        QVERIFY(showActive(&apps));
        c.messages.answers = {true};
        // Returns true when the conversion succeeds.
        QVERIFY(apps.ButtonCreateMemberClick());
        QVERIFY(apps.closeForm());
    }
    {
        TFormMemberMain members(*c.dm);
        QVERIFY(showActive(&members));
        // The converted applicant is the current person, so Members opens on member 40.
        QCOMPARE(members.idLabel()->text(), QString("40"));
        // The conversion created one interest row for each of the two seeded interests.
        QCOMPARE(members.interestsGrid()->model()->rowCount(), 2);
        QVERIFY(members.closeForm());
    }
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestGuiApplicants)
#include "tst_gui_applicants.moc"
