// The names and addresses and attendance screens driven through their
// widgets: the controls at first and after a group or type is chosen, the
// expertise and interest lists with the move buttons, the refusals, the
// previews (recorded), and the mail hand-offs captured: one message to the
// listed people as blind copies, then the names without an address, and
// the exported report.

#include "guisupport.h"
#include "peoplefixture.h"
#include "screencatalogue.h"

#include "reports/layoutcatalogue.h"

#include "screens/reports/formattendancereport.h"
#include "screens/reports/formpeoplereport.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/reportpreview.h"
#include "toolkit/screenregistry.h"
#include "toolkit/utilities.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;
using namespace qf::reports;

namespace {

// Records every hand-off instead of sending anything, and returns 0 each time. send ignores its
// last argument and records no blind copies. sendBlindCopies records no attachment and no To
// address.
struct CapturedMail : MailSender {
    struct Mail {
        QString subject, body, attachment, address;
        QStringList blind;
    };
    QList<Mail> sent;
    int send(const QString& subject, const QString& body, const QString& attachment,
             const QString& address, const QString&) override {
        sent << Mail{subject, body, attachment, address, {}};
        return 0;
    }
    int sendBlindCopies(const QString& subject, const QString& body,
                        const QStringList& addresses) override {
        sent << Mail{subject, body, {}, {}, addresses};
        return 0;
    }
};

// Keeps the layout name and copies of the data and request in place of showing a preview window,
// so tests can inspect what would have been shown.
struct RecordingPreviewer : ReportPreviewer {
    struct Shown {
        QString layout;
        ReportData data;
        ReportRequest request;
    };
    QList<Shown> shown;
    void preview(const Layout& layout, const ReportData& data, const ReportRequest& request,
                 QWidget*, Messages*) override {
        shown << Shown{layout.name, data, request};
    }
};

// The click lands 8 pixels from the left edge at mid-height, inside the indicator and text of a
// check box or radio button. On a wide button, a click at the centre could miss that area.
void clickChoice(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Clicks the centre by default. A non-null point, such as {3, 3}, clicks near the corner instead.
void clickButton(QPushButton* b, QPoint at = {}) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, at.isNull() ? b->rect().center() : at);
}

// A click on a list item (ctrl adds it to the selection).
void clickItem(QListWidget* l, const QString& text, Qt::KeyboardModifiers m = {}) {
    // The text must match exactly one item, so the click cannot land on the wrong one.
    // visualItemRect is in viewport coordinates, which is why the click is sent to the viewport
    // rather than to the list.
    const auto found = l->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    const QRect r = l->visualItemRect(found.first());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, m, r.center());
}

QStringList itemsOf(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Reads the WholeName column of every row, in row order, so comparisons also check the order.
QStringList namesOf(const ReportData& d) {
    QStringList out;
    for (int r = 0; r < d.rows.size(); ++r)
        out << d.value(r, "WholeName").toString();
    return out;
}

// The test's mail and preview in place for one test.
struct Hands {
    CapturedMail mail;
    RecordingPreviewer previewer;
    MailSender* previousMail;
    ReportPreviewer* previousPreviewer;
    Hands()
        : previousMail(setMailSender(&mail)), previousPreviewer(setReportPreviewer(&previewer)) {}
    ~Hands() {
        setMailSender(previousMail);
        setReportPreviewer(previousPreviewer);
    }
};

} // namespace

class TestGuiReportPeople : public QObject {
    Q_OBJECT
private slots:
    // As global data, engineRows makes QtTest run every test function once for each row it adds.
    void initTestCase_data() { qf::test::engineRows(); }
    void peopleControlsFollowTheGroup();
    void interestsMoveAndMinimum();
    void previewLabelsAndCards();
    void emailPeopleBlindCopiesThenMissingNames();
    void emailPeopleNobodyHasAnAddress();
    void emailReportWritesAndMails();
    void attendanceListFollowsTypeAndSort();
    void attendanceActions();
    void folderItemsOpenTheScreens();
    void blindCopiesForXdgEmail();
};

// At first no group is chosen and the file type is RTF. The contact type, member type and minimum
// controls are all disabled. Choosing Members enables member type and minimum and lists three
// interests. Switching to Contacts clears the member type and ticked fields and lists two
// expertise items. Friends then disables contact type and minimum, clears the ticked boxes and
// empties the list.
void TestGuiReportPeople::peopleControlsFollowTheGroup() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    TFormPeopleReport form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.groupChoice()->checkedId(), -1);
    QCOMPARE(form.fileTypeChoice()->checkedId(), int(FileType::Rtf));
    QVERIFY(!form.contactTypeBox()->isEnabled());
    QVERIFY(!form.memberTypeChoice()->button(0)->isEnabled());
    QVERIFY(!form.minimumBox()->isEnabled());

    clickChoice(form.groupChoice()->button(Members));
    QVERIFY(form.memberTypeChoice()->button(0)->isEnabled());
    QVERIFY(form.minimumBox()->isEnabled());
    QCOMPARE(itemsOf(form.listAll()), (QStringList{"Birds", "Kids' Programs", "Ponds"}));
    clickChoice(form.memberTypeChoice()->button(Certified));
    clickChoice(form.fieldBox("CheckBoxAddress"));
    QVERIFY(form.fieldBox("CheckBoxAddress")->isChecked());

    // Another group starts afresh.
    clickChoice(form.groupChoice()->button(Contacts));
    QVERIFY(form.contactTypeBox()->isEnabled());
    QVERIFY(!form.memberTypeChoice()->button(0)->isEnabled());
    QCOMPARE(form.memberTypeChoice()->checkedId(), -1);
    QVERIFY(!form.fieldBox("CheckBoxAddress")->isChecked());
    QCOMPARE(itemsOf(form.listAll()), (QStringList{"Botany", "Geology"}));
    clickChoice(form.fieldBox("CheckBoxClasses"));
    clickChoice(form.groupChoice()->button(Friends));
    QVERIFY(!form.contactTypeBox()->isEnabled());
    QVERIFY(!form.fieldBox("CheckBoxClasses")->isChecked());
    QVERIFY(!form.minimumBox()->isEnabled());
    QCOMPARE(form.listAll()->count(), 0);
}

// A Ctrl-click adds Ponds to the selection, so MoveOne moves both chosen items. MoveAll and
// RemoveAll move the remaining items across and back, after which only Kids' Programs is chosen. A
// missing minimum and then "2,5" are refused with their messages, and no preview is shown.
void TestGuiReportPeople::interestsMoveAndMinimum() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    Hands hands;
    TFormPeopleReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.groupChoice()->button(Members));
    clickItem(form.listAll(), "Kids' Programs");
    clickItem(form.listAll(), "Ponds", Qt::ControlModifier);
    clickButton(form.button("ButtonMoveOne"));
    QCOMPARE(itemsOf(form.listAll()), QStringList{"Birds"});
    QCOMPARE(itemsOf(form.listSelected()), (QStringList{"Kids' Programs", "Ponds"}));
    clickButton(form.button("ButtonMoveAll"), {3, 3});
    QCOMPARE(form.listAll()->count(), 0);
    clickButton(form.button("ButtonRemoveAll"));
    QCOMPARE(form.listSelected()->count(), 0);
    clickItem(form.listAll(), "Kids' Programs");
    clickButton(form.button("ButtonMoveOne"));

    // No minimum, then one that is not a whole number: refused, nothing shown.
    clickButton(form.button("ButtonPreview"));
    QCOMPARE(c.messages.errors, QStringList{MinimumMissingMessage});
    // The click gives the box focus before typing. keyClicks appends to whatever the box already
    // holds.
    QTest::mouseClick(form.minimumBox(), Qt::LeftButton);
    QTest::keyClicks(form.minimumBox(), "2,5");
    clickButton(form.button("ButtonPreview"));
    QCOMPARE(c.messages.errors.last(), QString(MinimumNotWholeMessage));
    QVERIFY(hands.previewer.shown.isEmpty());

    // Selecting all first makes the typed "3" replace "2,5" instead of being appended to it.
    form.minimumBox()->selectAll();
    QTest::keyClicks(form.minimumBox(), "3");
    clickButton(form.button("ButtonPreview"));
    QCOMPARE(hands.previewer.shown.size(), 1);
    const auto& shown = hands.previewer.shown.first();
    QCOMPARE(shown.layout, QString("TFormQRPeople1"));
    QCOMPARE(shown.request.params.value(param::Columns).toInt(), 3);
    // With a minimum of 3 in Kids' Programs, only Ann Lee of the seeded members qualifies.
    QCOMPARE(namesOf(shown.data), QStringList{"Ann Lee"});
    QCOMPARE(shown.request.titleText,
             QString("Members of the Local QF\n\nWith a Minimum Interest of 3 in Kids' Programs"));

    // Ticking "Member Left Chapter" with "Active" puts the activity back.
    clickChoice(form.memberTypeChoice()->button(MemberLeft));
    clickChoice(form.activityChoice()->button(ActiveMembers));
    clickButton(form.button("ButtonRemoveAll"));
    clickButton(form.button("ButtonPreview"));
    // After this preview the activity choice reads All Activity rather than Active, and only Di
    // Fox is listed.
    QCOMPARE(form.activityChoice()->checkedId(), int(AllActivity));
    QCOMPARE(namesOf(hands.previewer.shown.last().data), QStringList{"Di Fox"});
}

// Friends with address, city and prefix ticked previews TFormQRPeople3. The label button then
// ticks the address lines again, clears phone and keeps prefix. It previews TFormQRLabelFriends
// with the PrefixName name field and a CityStateZip column.
void TestGuiReportPeople::previewLabelsAndCards() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    Hands hands;
    TFormPeopleReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.groupChoice()->button(Friends));
    for (const char* box : {"CheckBoxAddress", "CheckBoxCity", "CheckBoxPrefix"})
        clickChoice(form.fieldBox(box));
    clickButton(form.button("ButtonPreview"));
    QCOMPARE(hands.previewer.shown.last().layout, QString("TFormQRPeople3"));
    QCOMPARE(hands.previewer.shown.last().request.titleText, QString("Friends of the Local QF"));

    clickChoice(form.fieldBox("CheckBoxPhone"));
    clickChoice(form.fieldBox("CheckBoxAddress"));
    clickButton(form.button("ButtonLabel"));
    // Labels tick the address lines and clear phone and e-mail; "Prefix" stays.
    for (const char* box : {"CheckBoxAddress", "CheckBoxCity", "CheckBoxPrefix"})
        QVERIFY2(form.fieldBox(box)->isChecked(), box);
    QVERIFY(!form.fieldBox("CheckBoxPhone")->isChecked());
    const auto& labels = hands.previewer.shown.last();
    QCOMPARE(labels.layout, QString("TFormQRLabelFriends"));
    QCOMPARE(labels.request.params.value(param::NameField).toString(), QString("PrefixName"));
    QCOMPARE(namesOf(labels.data), (QStringList{"Jo Lane", "Kay Moss"}));
    QVERIFY(labels.data.columnIndex("CityStateZip") >= 0);
}

// E-mailing people ticks Email and clears Address and Prefix. It hands off one message with
// subject "Quillfern: ", an empty body and no To address. The blind copies must come in exactly
// this order, and Bo Ray, who has no address, is named in an information message rather than an
// error.
void TestGuiReportPeople::emailPeopleBlindCopiesThenMissingNames() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    Hands hands;
    TFormPeopleReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.groupChoice()->button(Members));
    clickChoice(form.fieldBox("CheckBoxAddress"));
    clickChoice(form.fieldBox("CheckBoxPrefix"));
    clickButton(form.button("ButtonEmailPeople"));
    QVERIFY(form.fieldBox("CheckBoxEmail")->isChecked());
    QVERIFY(!form.fieldBox("CheckBoxAddress")->isChecked());
    QVERIFY(!form.fieldBox("CheckBoxPrefix")->isChecked());
    QCOMPARE(hands.mail.sent.size(), 1);
    const auto& m = hands.mail.sent.first();
    QCOMPARE(m.subject, QString("Quillfern: "));
    QCOMPARE(m.body, QString());
    QCOMPARE(m.address, QString()); // nobody in "To"
    QCOMPARE(m.blind, (QStringList{"cy@example.org", "ann@example.org"}));
    QCOMPARE(c.messages.informations,
             QStringList{"The following selected names did not have an email address: Bo Ray"});
    QVERIFY(c.messages.errors.isEmpty());
}

// Even when no chosen applicant has an address, one message is still handed off, with an empty
// blind-copy list. Both names are reported in one line, in this order.
void TestGuiReportPeople::emailPeopleNobodyHasAnAddress() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    Hands hands;
    TFormPeopleReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.groupChoice()->button(Applicants));
    clickButton(form.button("ButtonEmailPeople"));
    QCOMPARE(hands.mail.sent.size(), 1);
    QVERIFY(hands.mail.sent.first().blind.isEmpty());
    QCOMPARE(
        c.messages.informations,
        QStringList{"The following selected names did not have an email address: Max Ode, Lu No"});
}

// TempFolder points into the temporary folder, so the exported report is written there as "Members
// Report.PDF". pdftotext then confirms that the attached file holds the title and a member's name.
void TestGuiReportPeople::emailReportWritesAndMails() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    QTemporaryDir temp;
    c.dm->state.TempFolder = temp.path();
    Hands hands;
    TFormPeopleReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.groupChoice()->button(Members));
    clickChoice(form.fileTypeChoice()->button(int(FileType::Pdf)));
    clickButton(form.button("ButtonEmailReport"));
    QCOMPARE(hands.mail.sent.size(), 1);
    const auto& m = hands.mail.sent.first();
    QCOMPARE(m.subject, QString("Quillfern Members records"));
    QCOMPARE(m.body, QString("The attached document contains the Members report. If you see "
                             "anything incorrect, please contact the record keeper immediately."));
    QCOMPARE(m.attachment, temp.filePath("Members Report.PDF"));
    QCOMPARE(m.address, QString());
    QString error;
    const QString text = poppler("pdftotext", {"-layout", m.attachment, "-"}, &error);
    QVERIFY2(text.contains("Members of the Local QF") && text.contains("Ann Lee"),
             qPrintable(text + error));
}

// With sort button 2, the class list runs by date (10/1 before 11/5). With button 0 it runs by
// name (Ants before Soils). After each re-sort the first row becomes current. A sort click before
// any type is chosen leaves the list empty.
void TestGuiReportPeople::attendanceListFollowsTypeAndSort() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    TFormAttendanceReport form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.sortChoice()->checkedId(), 0);
    QCOMPARE(form.activityList()->count(), 0);
    // A sort click without a type lists nothing.
    clickChoice(form.sortChoice()->button(2));
    QCOMPARE(form.activityList()->count(), 0);
    clickChoice(form.typeChoice()->button(AttendClass));
    QCOMPARE(itemsOf(form.activityList()), (QStringList{"Soils 10/1/2025", "Ants 11/5/2025"}));
    QCOMPARE(form.activityList()->currentItem()->text(), QString("Soils 10/1/2025"));
    clickChoice(form.sortChoice()->button(0));
    QCOMPARE(itemsOf(form.activityList()), (QStringList{"Ants 11/5/2025", "Soils 10/1/2025"}));
    QCOMPARE(form.activityList()->currentRow(), 0);
    clickChoice(form.typeChoice()->button(AttendMonthlyMeeting));
    QCOMPARE(itemsOf(form.activityList()), (QStringList{"3/14/2008", "1/8/2026"}));
}

// Previewing without a type is refused with an error, and nothing is shown. Once a meeting is
// chosen, the title carries its date. The label button previews TFormQRLabelMain and ticks City.
// E-mailing people blind-copies the one attendee with an address and names Bo Ray as having none.
// The HTML export writes a file named with dashes in the date, while the subject and body keep the
// slashes.
void TestGuiReportPeople::attendanceActions() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    QTemporaryDir temp;
    c.dm->state.TempFolder = temp.path();
    Hands hands;
    TFormAttendanceReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickButton(form.button("ButtonPreview"));
    QCOMPARE(c.messages.errors, QStringList{NoActivityTypeMessage});
    QVERIFY(hands.previewer.shown.isEmpty());

    clickChoice(form.typeChoice()->button(AttendMonthlyMeeting));
    clickItem(form.activityList(), "3/14/2008");
    clickButton(form.button("ButtonPreview"));
    QCOMPARE(hands.previewer.shown.last().request.titleText,
             QString("3/14/2008 Monthly Meeting Attendees"));
    QCOMPARE(hands.previewer.shown.last().request.params.value(param::Columns).toInt(), 3);
    clickButton(form.button("ButtonLabel"));
    QCOMPARE(hands.previewer.shown.last().layout, QString("TFormQRLabelMain"));
    QVERIFY(form.fieldBox("CheckBoxCity")->isChecked());

    clickButton(form.button("ButtonEmailPeople"));
    QCOMPARE(hands.mail.sent.size(), 1);
    QCOMPARE(hands.mail.sent.first().blind, QStringList{"ann@example.org"});
    QCOMPARE(hands.mail.sent.first().body,
             QString("You are receiving this email because our records show you attended the "
                     "monthly meeting on 3/14/2008. If this is incorrect, please contact the "
                     "record keeper immediately."));
    QCOMPARE(c.messages.informations,
             QStringList{"The following selected names did not have an email address: Bo Ray"});

    clickChoice(form.fileTypeChoice()->button(int(FileType::Html)));
    clickButton(form.button("ButtonEmailReport"));
    QCOMPARE(hands.mail.sent.size(), 2);
    const auto& m = hands.mail.sent.last();
    QCOMPARE(m.attachment, temp.filePath("3-14-2008 Attendance.HTML"));
    QVERIFY(QFile::exists(m.attachment));
    QCOMPARE(m.subject, QString("Quillfern 3/14/2008 attendance records"));
    QCOMPARE(m.body, QString("The attached document contains the 3/14/2008 attendance report."));
}

void TestGuiReportPeople::folderItemsOpenTheScreens() {
    Chapter c(Rules::None);
    seedPeopleChapter(c);
    registerAllScreens();
    TFormMain w(*c.dm);
    QVERIFY(showActive(&w, {1024, 748}));
    // Both screens' items are expected in folder 4, and the last matching index is used. Each
    // item's button must be enabled, and clicking it must open that screen class. CloseOpenForm
    // closes whichever screen is left open.
    w.setActiveFolder(4);
    const QList<ItemDef> items = folderItems(4);
    for (const QString& screen : QStringList{"TFormPeopleReport", "TFormAttendanceReport"}) {
        int index = -1;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].screenClass == screen)
                index = i;
        QVERIFY(index >= 0);
        QVERIFY(w.folderBar()->itemButton(4, index)->isEnabled());
        QVERIFY(w.clickItem(index));
        QCOMPARE(w.openScreenClass(), screen);
    }
    w.CloseOpenForm();
}

// The desktop's mail program gets every address as a blind copy; an
// address it could read as an option or a list refuses the whole hand-off.
void TestGuiReportPeople::blindCopiesForXdgEmail() {
    QCOMPARE(xdgEmailBlindArguments("Quillfern: ", "Note", {"ann@example.org", " cy@example.org"}),
             (QStringList{"--utf8", "--subject", "Quillfern: ", "--body", "Note", "--bcc",
                          "ann@example.org", "--bcc", "cy@example.org"}));
    QCOMPARE(xdgEmailBlindArguments("Quillfern: ", {}, {}),
             (QStringList{"--utf8", "--subject", "Quillfern: "}));
    // A single rejected address, even next to a good one, empties the whole result. The rejected
    // forms are a leading dash, two addresses joined by a semicolon, a "mailto:" prefix, and a
    // name with no "@".
    for (const char* bad : {"-x@example.org", "a@x.org;b@y.org", "mailto:a@x.org", "nobody"})
        QVERIFY2(xdgEmailBlindArguments("s", {}, {"ok@example.org", bad}).isEmpty(), bad);
}

QTEST_MAIN(TestGuiReportPeople)
#include "tst_gui_report_people.moc"
