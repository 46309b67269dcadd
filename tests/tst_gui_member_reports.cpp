// The member reports screen driven through its widgets: opening on the
// current person, navigator and find box, the choices and the sort clause,
// the preview through a recording previewer, the refusals and the e-mail of
// an exported report.

#include "guisupport.h"
#include "screencatalogue.h"

#include "screens/reports/formmemberreport.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/reportpreview.h"
#include "toolkit/screenregistry.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// Stands in for the mail sender through setMailSender. Each send is appended to sent, and the call
// returns 0.
struct CapturedMail : MailSender {
    struct Mail {
        QString subject, body, attachment, address, displayName;
    };
    QList<Mail> sent;
    int send(const QString& subject, const QString& body, const QString& attachment,
             const QString& address, const QString& displayName) override {
        sent << Mail{subject, body, attachment, address, displayName};
        return 0;
    }
};

// Installed through setReportPreviewer. Instead of displaying a report, it keeps each call's
// layout name, data rows and request, in call order.
struct RecordingPreviewer : ReportPreviewer {
    struct Shown {
        QString layout;
        reports::ReportData data;
        reports::ReportRequest request;
    };
    QList<Shown> shown;
    void preview(const reports::Layout& layout, const reports::ReportData& data,
                 const reports::ReportRequest& request, QWidget*, Messages*) override {
        shown << Shown{layout.name, data, request};
    }
};

// Ann Lee (1) with three volunteer days and two of her course's three
// classes; Bo Ray (2) without e-mail and with nothing recorded; Cy Adams (3)
// with e-mail, who took the one class of his course and nothing else.
void seed(Chapter& c) {
    // Fall 2025 has three classes and Spring 2026 has one; members are tied to a course by name.
    addCourse(c, 1, "Fall 2025", "2025-09-15");
    addCourse(c, 2, "Spring 2026", "2026-02-20");
    addMember(c, 1, "Ann", "Lee",
              "Email = 'ann@example.org', Address = '12 Oak St', City = 'Riverton', State = "
              "'OR', ZipCode = '97201', Course = 'Fall 2025'");
    addMember(c, 2, "Bo", "Ray");
    addMember(c, 3, "Cy", "Adams", "Email = 'cy@example.org', Course = 'Spring 2026'");
    // Class keys are the class name followed by its date. Ann took Soils and Trees but not Bugs;
    // Cy took Ponds, the only Spring 2026 class.
    sql(c, "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
           "('Fall 2025', 'Soils 10/1/2025', 'Soils', '2025-10-01', 3), "
           "('Fall 2025', 'Trees 10/8/2025', 'Trees', '2025-10-08', 4), "
           "('Fall 2025', 'Bugs 10/15/2025', 'Bugs', '2025-10-15', 2), "
           "('Spring 2026', 'Ponds 3/2/2026', 'Ponds', '2026-03-02', 3)");
    sql(c, "INSERT INTO ClassParticipation (MemberID, Class) VALUES (1, 'Soils 10/1/2025'), "
           "(1, 'Trees 10/8/2025'), (3, 'Ponds 3/2/2026')");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType) "
           "VALUES ('Cleanup 3/1/2026', 'Cleanup', '2026-03-01', '2026-04-30', 'Miscellaneous')");
    // Ann's three days fall on 3/1, 3/15 and 4/2 with 2.5, 6 and 3.5 event hours. A range of 3/1
    // to 3/15 therefore holds two of them.
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (1, 'Cleanup 3/1/2026', '2026-03-01', 2.5, 1), "
           "(1, 'Cleanup 3/1/2026', '2026-03-15', 6, 0.5), "
           "(1, 'Cleanup 3/1/2026', '2026-04-02', 3.5, NULL)");
}

// A click on a radio button or tick box, on its mark (a click beyond the
// end of its caption does not count).
void clickChoice(QAbstractButton* b) {
    // Clicks 8 pixels in, halfway down the button.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Report types are the button ids of the report group, so a reports:: value picks its radio button
// directly.
void clickReportType(TFormMemberReport& form, int type) {
    clickChoice(form.reportGroup()->button(type));
}

// Looks the label up by object name, returning null if there is none.
QLabel* label(TFormMemberReport& form, const QString& name) {
    return form.findChild<QLabel*>(name);
}

} // namespace

class TestGuiMemberReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void opensOnCurrentPerson_data();
    void opensOnCurrentPerson();
    void controlsAtFirst();
    void sortClauseFollowsClicks();
    void navigatorAndFindKeepCurrentPerson();
    void previewParticipation();
    void previewAllActivities();
    void refusals_data();
    void refusals();
    void emailReport_data();
    void emailReport();
    void secondExportReplacesFirst();
    void folderItemOpensScreen();
};

void TestGuiMemberReports::opensOnCurrentPerson_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("focusInFind");
    // With no current person, or an unknown ID, the form shows the first member in name order:
    // Adams (3) before Lee (1) and Ray (2). In those cases focus starts in the find box.
    QTest::newRow("none: first in name order") << 0 << 3 << true;
    QTest::newRow("a member") << 2 << 2 << false;
    QTest::newRow("no such member") << 42 << 3 << true;
}

void TestGuiMemberReports::opensOnCurrentPerson() {
    QFETCH(int, current);
    QFETCH(int, shown);
    QFETCH(bool, focusInFind);
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = current;
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), shown);
    QCOMPARE(form.idLabel()->text(), QString::number(shown));
    // The reports concern the shown member, and the current person is it.
    QCOMPARE(form.shownMemberId(), shown);
    QCOMPARE(c.dm->state.CurrentPersonID, shown);
    QCOMPARE(QApplication::focusWidget() == form.findBox(), focusInFind);
    // The find box lists all three members.
    QCOMPARE(form.findBox()->count(), 3);
    QVERIFY(form.closeForm());
    QVERIFY(!c.dm->TableMembers.isOpen());
}

void TestGuiMemberReports::controlsAtFirst() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 1;
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    // Ten report types with ids 0 to 9. Summary, Descending Date and RTF are checked at first.
    QCOMPARE(form.reportGroup()->buttons().size(), 10);
    QCOMPARE(form.reportGroup()->button(0)->text(), QString("All Activities"));
    QCOMPARE(form.reportGroup()->button(9)->text(), QString("Volunteer Events"));
    QCOMPARE(form.reportGroup()->checkedButton()->text(), QString("Summary"));
    QCOMPARE(form.sortGroup()->checkedButton()->text(), QString("Descending Date"));
    QCOMPARE(form.fileTypeGroup()->checkedButton()->text(), QString("RTF"));
    QCOMPARE(form.findChild<QGroupBox*>("RadioGroupReport")->title(), QString("Report Type"));
    QCOMPARE(form.findChild<QGroupBox*>("RadioGroupSort")->title(), QString("Sort Direction"));
    QCOMPARE(form.findChild<QGroupBox*>("RadioGroupFileType")->title(), QString("File Type"));
    QCOMPARE(label(form, "LabelDatesNote")->text(),
             QString("Leave both dates blank if you wish a complete history."));
    QVERIFY(form.startDate()->isEmpty());
    QVERIFY(form.endDate()->isEmpty());
    QCOMPARE(form.activitiesBox()->title(), QString("Activities in Report"));
    QVERIFY(!form.activitiesBox()->isVisible());
    // The caption's doubled ampersand shows as a single "&" instead of marking a shortcut key.
    QCOMPARE(form.activityBox(reports::TransferAndException)->text(),
             QString("Transfer && Exception"));
    // Every activity tick listed here starts unchecked.
    for (int t : {1, 2, 3, 5, 6, 8, 9})
        QVERIFY(!form.activityBox(t)->isChecked());
    QCOMPARE(form.previewButton()->text(), QString("Preview Report"));
    QCOMPARE(form.emailButton()->text(), QString("Email Report"));
    // The member panel.
    QCOMPARE(form.idLabel()->text(), QString("1"));
    QCOMPARE(label(form, "LabelFirstName")->text(), QString("Ann"));
    QCOMPARE(label(form, "LabelLastName")->text(), QString("Lee"));
    QCOMPARE(label(form, "LabelAddress")->text(), QString("12 Oak St"));
    QCOMPARE(label(form, "LabelCity")->text(), QString("Riverton"));
    QCOMPARE(label(form, "LabelState")->text(), QString("OR"));
    QCOMPARE(label(form, "LabelZipCode")->text(), QString("97201"));
    // The activities box shows only for the all-activities report.
    clickReportType(form, reports::AllActivities);
    QVERIFY(form.activitiesBox()->isVisible());
    clickReportType(form, reports::FieldTripsReport);
    QVERIFY(!form.activitiesBox()->isVisible());
    saveShot(&form, "reports-member-reports");
    QVERIFY(form.closeForm());
}

// A sort clause's first key: what the clicks choose (the keys after it
// break ties).
static QString firstKey(const QString& clause) {
    // Everything before the first comma. Later keys only break ties, so tests compare this key
    // alone.
    return clause.section(QLatin1Char(','), 0, 0);
}

void TestGuiMemberReports::sortClauseFollowsClicks() {
    Chapter c;
    seed(c);
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    // With the Summary default no clause has been built, so it is empty.
    QCOMPARE(form.sortClause(), QString());
    clickReportType(form, reports::BoardMeetingsReport);
    // The default Descending Date sort gives the board meeting date descending, with null dates
    // last.
    QCOMPARE(firstKey(form.sortClause()),
             QString("order by BoardMeetings.Meeting desc nulls last"));
    // Sort button 0 orders by title, with nulls first.
    clickChoice(form.sortGroup()->button(0));
    QCOMPARE(firstKey(form.sortClause()), QString("order by ProgramTitle nulls first"));
    const QString byName = form.sortClause();
    // All activities and the summary keep the clause they find.
    clickReportType(form, reports::SummaryReport);
    QCOMPARE(form.sortClause(), byName);
    clickReportType(form, reports::AllActivities);
    clickChoice(form.sortGroup()->button(2));
    QCOMPARE(form.sortClause(), byName);
    clickReportType(form, reports::VolunteerEventsReport);
    // Sort button 2, still checked, gives ascending dates for volunteer events. The form's choice
    // carries the same clause.
    QCOMPARE(firstKey(form.sortClause()), QString("order by EventDate nulls first"));
    QCOMPARE(form.choice().sortClause, form.sortClause());
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::navigatorAndFindKeepCurrentPerson() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 3;
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    // The navigator moves in name order Adams (3), Lee (1), Ray (2), and every move updates
    // CurrentPersonID: Next from 3 gives 1, Last gives 2, First gives 3.
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Next), Qt::LeftButton);
    QCOMPARE(c.dm->state.CurrentPersonID, 1);
    QCOMPARE(form.idLabel()->text(), QString("1"));
    QTest::mouseClick(form.memberNavigator()->button(NavButton::Last), Qt::LeftButton);
    QCOMPARE(c.dm->state.CurrentPersonID, 2);
    QCOMPARE(form.shownMemberId(), 2);
    QTest::mouseClick(form.memberNavigator()->button(NavButton::First), Qt::LeftButton);
    QCOMPARE(c.dm->state.CurrentPersonID, 3);

    // The find box, typed in without regard to case, then left.
    focusOn(form.findBox());
    // "lee, ann" matches "Lee, Ann" without regard to case; leaving the box with Tab selects her
    // and clears the box.
    type("lee, ann");
    key(Qt::Key_Tab);
    QCOMPARE(c.dm->state.CurrentPersonID, 1);
    QCOMPARE(form.idLabel()->text(), QString("1"));
    QCOMPARE(label(form, "LabelFirstName")->text(), QString("Ann"));
    QCOMPARE(form.findBox()->currentText(), QString());
    QVERIFY(c.messages.errors.isEmpty());

    focusOn(form.findBox());
    type("Nobody");
    key(Qt::Key_Tab);
    // An unknown name gives one error naming the text typed, and both the current person and the
    // shown member stay at 1.
    QCOMPARE(c.messages.errors, QStringList{"Nobody was not found!"});
    QCOMPARE(c.dm->state.CurrentPersonID, 1);
    QCOMPARE(form.shownMemberId(), 1);
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::previewParticipation() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 1;
    RecordingPreviewer recorder;
    // setReportPreviewer returns the previewer it replaces so the test can restore it at the end.
    ReportPreviewer* previous = setReportPreviewer(&recorder);
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickReportType(form, reports::VolunteerEventsReport);
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    QCOMPARE(recorder.shown.size(), 1);
    const auto& whole = recorder.shown.first();
    QCOMPARE(whole.layout, QString("TFormQREventList"));
    QCOMPARE(whole.request.titleText, QString("Volunteer event participation by Ann Lee"));
    // With both dates blank, the request has no dates line and all three of Ann's days are
    // included.
    QCOMPARE(whole.request.datesLine, QString());
    QVERIFY(whole.request.destination == reports::Destination::Preview);
    QCOMPARE(whole.data.rows.size(), 3);
    // Descending date: the newest day first.
    QCOMPARE(whole.data.rows.first().value(1).toDate(), QDate(2026, 4, 2));

    // A date range, inclusive at both ends, and ascending dates.
    form.startDate()->setDate(QDate(2026, 3, 1));
    form.endDate()->setDate(QDate(2026, 3, 15));
    clickChoice(form.sortGroup()->button(2));
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    QCOMPARE(recorder.shown.size(), 2);
    const auto& range = recorder.shown.last();
    QCOMPARE(range.request.datesLine, QString("from 3/1/2026 to 3/15/2026"));
    QCOMPARE(range.data.rows.size(), 2);
    QCOMPARE(range.data.rows.first().value(0).toString(), QString("Cleanup"));
    QCOMPARE(range.data.rows.first().value(1).toDate(), QDate(2026, 3, 1));
    // Column 2 of the last row holds the 6 event hours of 3/15.
    QCOMPARE(range.data.rows.last().value(2).toDouble(), 6.0);
    QVERIFY(c.messages.errors.isEmpty());
    QVERIFY(c.messages.informations.isEmpty());
    setReportPreviewer(previous);
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::previewAllActivities() {
    Chapter c;
    seed(c);
    c.dm->state.CurrentPersonID = 1;
    RecordingPreviewer recorder;
    ReportPreviewer* previous = setReportPreviewer(&recorder);
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickReportType(form, reports::AllActivities);
    clickChoice(form.activityBox(reports::ClassesTaken));
    clickChoice(form.activityBox(reports::VolunteerEventsReport));
    // The ticked activities are reported as a list of their ids.
    QCOMPARE(form.choice().activities,
             (QList<int>{reports::ClassesTaken, reports::VolunteerEventsReport}));
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown.first().request.titleText, QString("Participation by Ann Lee"));
    // The first row of the combined data is labelled "Classes".
    QCOMPARE(recorder.shown.first().data.rows.first().value(0).toString(), QString("Classes"));
    // The choice stays as it was.
    QCOMPARE(form.reportGroup()->checkedId(), int(reports::AllActivities));
    QVERIFY(form.activitiesBox()->isVisible());
    setReportPreviewer(previous);
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::refusals_data() {
    // byMail picks the Email button over Preview. Refusals by rule come back in error; empty
    // results come back in information. Exactly one of the two is expected in each row.
    QTest::addColumn<bool>("byMail");
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("information");
    const QString bothDates = "Start and End dates must both be blank or filled!";
    const QString tick = "At least one report type must be chosen for the All Activities report!";
    // A single date, either start or end, is refused before any report is built, whether
    // previewing or mailing.
    QTest::newRow("start date only")
        << false << 1 << int(reports::VolunteerEventsReport) << "3/1/2026"
        << "" << bothDates << "";
    QTest::newRow("end date only, by mail") << true << 1 << int(reports::SummaryReport) << ""
                                            << "3/1/2026" << bothDates << "";
    QTest::newRow("all activities without a tick")
        << false << 1 << int(reports::AllActivities) << ""
        << "" << tick << "";
    QTest::newRow("all activities without a tick, by mail")
        << true << 1 << int(reports::AllActivities) << ""
        << "" << tick << "";
    // Bo Ray and Cy Adams have no volunteer days, so the report is refused with an information
    // naming the member.
    QTest::newRow("nothing found") << false << 2 << int(reports::VolunteerEventsReport) << ""
                                   << ""
                                   << ""
                                   << "No volunteer event participation found for Bo Ray";
    QTest::newRow("nothing found, by mail")
        << true << 3 << int(reports::VolunteerEventsReport) << ""
        << ""
        << ""
        << "No volunteer event participation found for Cy Adams";
    // Cy took the only class of Spring 2026, so there is nothing missed to report.
    QTest::newRow("classes missed with everything taken")
        << false << 3 << int(reports::ClassesMissed) << ""
        << ""
        << ""
        << "All classes in Spring 2026 taken by Cy Adams";
    // Only mailing needs an address; Bo Ray has none.
    QTest::newRow("member without e-mail") << true << 2 << int(reports::SummaryReport) << ""
                                           << ""
                                           << "Bo Ray does not have an email address!"
                                           << "";
}

void TestGuiMemberReports::refusals() {
    QFETCH(bool, byMail);
    QFETCH(int, member);
    QFETCH(int, type);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, error);
    QFETCH(QString, information);
    Chapter c;
    seed(c);
    // Exports go to TempFolder, so an empty temporary folder shows that nothing was written.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    c.dm->state.TempFolder = temp.path();
    c.dm->state.CurrentPersonID = member;
    RecordingPreviewer recorder;
    ReportPreviewer* previous = setReportPreviewer(&recorder);
    CapturedMail mail;
    MailSender* previousMail = setMailSender(&mail);
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickReportType(form, type);
    // Dates are set as text, and an empty string leaves a date box blank.
    form.startDate()->setText(start);
    form.endDate()->setText(end);
    QTest::mouseClick(byMail ? form.emailButton() : form.previewButton(), Qt::LeftButton);
    QCOMPARE(c.messages.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(c.messages.informations,
             information.isEmpty() ? QStringList() : QStringList{information});
    // Nothing shown, nothing written, nothing mailed.
    QVERIFY(recorder.shown.isEmpty());
    QVERIFY(mail.sent.isEmpty());
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList());
    setReportPreviewer(previous);
    setMailSender(previousMail);
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::emailReport_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("item");
    // fileType -1 leaves the default RTF checked. Otherwise it is the file type button id: 0 HTML,
    // 1 PDF, 3 a workbook. The file is named after the report's item with the upper-case
    // extension.
    QTest::newRow("summary as RTF, the first choice")
        << int(reports::SummaryReport) << -1 << "Summary Report.RTF"
        << "Summary";
    QTest::newRow("summary as HTML") << int(reports::SummaryReport) << 0 << "Summary Report.HTML"
                                     << "Summary";
    QTest::newRow("volunteer events as PDF")
        << int(reports::VolunteerEventsReport) << 1 << "Volunteer Events Report.PDF"
        << "Volunteer Events";
    QTest::newRow("classes missed as a workbook")
        << int(reports::ClassesMissed) << 3 << "Classes Missed Report.XLSX"
        << "Classes Missed";
}

void TestGuiMemberReports::emailReport() {
    QFETCH(int, type);
    QFETCH(int, fileType);
    QFETCH(QString, file);
    QFETCH(QString, item);
    Chapter c;
    seed(c);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    c.dm->state.TempFolder = temp.path();
    c.dm->state.CurrentPersonID = 1;
    CapturedMail mail;
    MailSender* previousMail = setMailSender(&mail);
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    // Summary is already checked, so it needs no click.
    if (type != reports::SummaryReport)
        clickReportType(form, type);
    if (fileType >= 0)
        clickChoice(form.fileTypeGroup()->button(fileType));
    QTest::mouseClick(form.emailButton(), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList{file});
    // The exported file exists and is not empty.
    QVERIFY(QFileInfo(temp.filePath(file)).size() > 0);
    QCOMPARE(mail.sent.size(), 1);
    const CapturedMail::Mail& m = mail.sent.first();
    // The subject and body name the report's item, for example "Summary".
    QCOMPARE(m.subject, "Quillfern " + item + " records");
    QCOMPARE(m.body, "The attached document contains your " + item +
                         " report. If it is incorrect in any way, please contact the record "
                         "keeper immediately.");
    // Paths are compared in canonical form, so the same file reached through a different spelling
    // of the temporary path still matches.
    QCOMPARE(QFileInfo(m.attachment).canonicalFilePath(),
             QFileInfo(temp.filePath(file)).canonicalFilePath());
    QCOMPARE(m.address, QString("ann@example.org"));
    // The display name is the member's e-mail address itself.
    QCOMPARE(m.displayName, QString("ann@example.org"));
    setMailSender(previousMail);
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::secondExportReplacesFirst() {
    Chapter c;
    seed(c);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    c.dm->state.TempFolder = temp.path();
    c.dm->state.CurrentPersonID = 1;
    CapturedMail mail;
    MailSender* previousMail = setMailSender(&mail);
    TFormMemberReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickReportType(form, reports::VolunteerEventsReport);
    clickChoice(form.fileTypeGroup()->button(0));
    // Both exports share one name, so the second must overwrite the first.
    const QString path = temp.filePath("Volunteer Events Report.HTML");
    QTest::mouseClick(form.emailButton(), Qt::LeftButton);
    QFile first(path);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QVERIFY(!first.readAll().contains("Weeding"));
    first.close();

    // A new day is added after the first export, so only a freshly written file can mention
    // Weeding.
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType) "
           "VALUES ('Weeding 5/1/2026', 'Weeding', '2026-05-01', '2026-05-01', 'Miscellaneous')");
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours) "
           "VALUES (1, 'Weeding 5/1/2026', '2026-05-01', 4)");
    QTest::mouseClick(form.emailButton(), Qt::LeftButton);
    QFile second(path);
    QVERIFY(second.open(QIODevice::ReadOnly));
    QVERIFY(second.readAll().contains("Weeding"));
    // Still one file in the folder, and both mails attach the same path.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList{"Volunteer Events Report.HTML"});
    QCOMPARE(mail.sent.size(), 2);
    QCOMPARE(mail.sent.last().attachment, mail.sent.first().attachment);
    QVERIFY(c.messages.errors.isEmpty());
    setMailSender(previousMail);
    QVERIFY(form.closeForm());
}

void TestGuiMemberReports::folderItemOpensScreen() {
    Chapter c;
    seed(c);
    // Screen factories are registered by class name; an item's button is enabled only when its
    // class has a factory.
    registerAllScreens();
    QVERIFY(bool(screenFactory("TFormMemberReport")));
    TFormMain w(*c.dm);
    QVERIFY(showActive(&w, {1024, 748}));
    // Folder 4 is the one whose items include the member reports screen.
    w.setActiveFolder(4);
    const QList<ItemDef> items = folderItems(4);
    int memberReports = -1;
    for (int i = 0; i < items.size(); ++i) {
        const bool ours = items[i].screenClass == "TFormMemberReport";
        if (ours)
            memberReports = i;
        // An item is offered when its screen is there.
        QCOMPARE(w.folderBar()->itemButton(4, i)->isEnabled(),
                 bool(screenFactory(items[i].screenClass)));
    }
    QVERIFY(memberReports >= 0);
    // Clicking the item opens the screen by its class name.
    QVERIFY(w.clickItem(memberReports));
    QCOMPARE(w.openScreenClass(), QString("TFormMemberReport"));
    w.CloseOpenForm();
}

QTEST_MAIN(TestGuiMemberReports)
#include "tst_gui_member_reports.moc"
