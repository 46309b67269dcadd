// The miscellaneous reports screen driven through its widgets: the
// controls at first, the preview of each report type through a recording
// previewer (two layouts for the volunteer events), the half-filled range
// refused, Email Report (file in the temporary folder, subject, body), the
// state report (file, mail, the boxes on the previous year, the mode off
// afterwards) and the folder bar item.

#include "guisupport.h"
#include "miscchapter.h"
#include "screencatalogue.h"

#include "reports/miscreports.h"
#include "screens/reports/formmiscreport.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/reportpreview.h"
#include "toolkit/screenregistry.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/datebox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// Stands in for the mail hand-off: each send call is kept rather than delivered, and the test
// picks what the call returns, so a nonzero status can stand for a mail that did not go out.
struct CapturedMail : MailSender {
    struct Mail {
        QString subject, body, attachment, address;
    };
    // One entry per send call, in call order; the tests expect exactly one after a successful
    // Email Report or State Report and none after a refusal.
    QList<Mail> sent;
    // Returned by every send; the state report test sets 3 to get the not-sent message and the
    // kept copy, and leaves 0 to expect no error at all.
    int status = 0;
    // Appends the call's details and returns status; the fifth argument is ignored.
    int send(const QString& subject, const QString& body, const QString& attachment,
             const QString& address, const QString&) override {
        sent << Mail{subject, body, attachment, address};
        return status;
    }
};

// Stands in for the report previewer: nothing is drawn, and each call is kept as the layout's name
// plus the data and request the screen built, so row counts, titles and date lines can be checked.
struct RecordingPreviewer : ReportPreviewer {
    struct Shown {
        QString layout;
        reports::ReportData data;
        reports::ReportRequest request;
    };
    // One entry per preview call; the volunteer events report adds two, one for each layout.
    QList<Shown> shown;
    // The parent widget and the messages sink are ignored.
    void preview(const reports::Layout& layout, const reports::ReportData& data,
                 const reports::ReportRequest& request, QWidget*, Messages*) override {
        shown << Shown{layout.name, data, request};
    }
};

// Installs the recording hand-offs for one test and puts the others back.
struct Recorders {
    CapturedMail mail;
    RecordingPreviewer previewer;
    MailSender* oldMail;
    ReportPreviewer* oldPreviewer;
    // mail and previewer are declared before the saved pointers, so they are already built when
    // their addresses are installed; whatever each setter returns is stored so the destructor can
    // reinstate it.
    Recorders() : oldMail(setMailSender(&mail)), oldPreviewer(setReportPreviewer(&previewer)) {}
    // Puts the earlier hand-offs back, so a recorder that goes out of scope is not left installed
    // for the next test.
    ~Recorders() {
        setMailSender(oldMail);
        setReportPreviewer(oldPreviewer);
    }
};

void clickChoice(QAbstractButton* b) {
    // Clicks 8 pixels in from the left edge, halfway down, instead of at QTest's default centre
    // point.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Types a date into a box as a person would, then leaves it by Tab.
void typeDate(DateBox* box, const QString& text) {
    focusOn(box);
    // Selecting all and then pressing Backspace clears any earlier text, so the typed text
    // replaces it instead of being added to it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    // The Tab moves focus out of the box, so whatever the box does on losing focus has run before
    // the next step.
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

// initTestCase_data fills Qt's global data, so every test function below runs once for each row
// that engineRows supplies.
class TestGuiMiscReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void controlsAtFirst();
    void previewEachType_data();
    void previewEachType();
    void previewVolunteerEventsTwoLayouts();
    void halfFilledRangeRefused_data();
    void halfFilledRangeRefused();
    void emailReport_data();
    void emailReport();
    void stateReport_data();
    void stateReport();
    void stateReportRefusesHalfRange();
    void folderItemOpensScreen();
};

// On a fresh form: 14 report choices with none checked, RTF as the file type, both dates empty and
// state report mode off; pressing Preview with no type chosen shows nothing and reports no error.
void TestGuiMiscReports::controlsAtFirst() {
    Chapter c;
    c.dm->settings().abbrev = "QFC";
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    QCOMPARE(form.abbreviation(), QString("QFC"));
    QCOMPARE(form.reportGroup()->buttons().size(), 14);
    QCOMPARE(form.reportGroup()->checkedId(), -1);
    QCOMPARE(form.reportGroup()->button(13)->text(), QString("Waivers"));
    QCOMPARE(form.fileTypeGroup()->checkedButton()->text(), QString("RTF"));
    QCOMPARE(form.previewButton()->text(), QString("Preview Report"));
    QCOMPARE(form.annualButton()->text(), QString("State Report"));
    QCOMPARE(form.emailButton()->text(), QString("Email Report"));
    QVERIFY(form.startDate()->isEmpty() && form.endDate()->isEmpty());
    auto* note = form.findChild<QLabel*>("LabelDatesNote");
    QVERIFY(note);
    QCOMPARE(note->text(), QString("Leave both dates blank if you wish a complete history, or "
                                   "want a state report for the previous calendar year."));
    QVERIFY(!form.stateReportMode());
    // Preview with no report type: nothing happens.
    Recorders rec;
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    QVERIFY(rec.previewer.shown.isEmpty());
    QVERIFY(c.messages.errors.isEmpty());
}

// One row per report id with the layout it should use and the number of rows that
// fillMiscChapter's data gives it; field trips has none.
void TestGuiMiscReports::previewEachType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("rows");
    QTest::newRow("advanced training") << 0 << "TFormQRMisc" << 2;
    QTest::newRow("applicants") << 1 << "TFormQRApplicants" << 2;
    QTest::newRow("background check") << 2 << "TFormQRPeople1" << 2;
    QTest::newRow("classes") << 3 << "TFormQRMisc" << 3;
    QTest::newRow("courses") << 4 << "TFormQRCourse" << 2;
    QTest::newRow("donations") << 5 << "TFormQRFriends" << 2;
    QTest::newRow("field trips") << 6 << "TFormQRMisc" << 0;
    QTest::newRow("member demographics") << 7 << "TFormQRMembers" << 31;
    QTest::newRow("member hours") << 8 << "TFormQRMemberHours" << 3;
    QTest::newRow("membership fee") << 9 << "TFormQRPeople1" << 2;
    QTest::newRow("milestone levels") << 10 << "TFormQRLevels" << 2;
    QTest::newRow("non-member hours") << 11 << "TFormQRNonmembers" << 2;
    QTest::newRow("waivers") << 13 << "TFormQRPeople1" << 2;
}

void TestGuiMiscReports::previewEachType() {
    QFETCH(int, type);
    QFETCH(QString, layout);
    QFETCH(int, rows);
    Chapter c;
    fillMiscChapter(*c.dm);
    Recorders rec;
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.reportGroup()->button(type));
    typeDate(form.startDate(), "1/1/2025");
    // A two-digit year is typed here, and the request's dates line below expects it expanded to
    // 2025.
    typeDate(form.endDate(), "12/31/25");
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(rec.previewer.shown.size(), 1);
    const auto& shown = rec.previewer.shown.first();
    QCOMPARE(shown.layout, layout);
    QCOMPARE(shown.data.rows.size(), rows);
    // The title is built from "Local QF" followed by the suffix that miscTitleSuffix gives for the
    // id.
    QCOMPARE(shown.request.titleText, "Local QF" + reports::miscTitleSuffix(type));
    QCOMPARE(shown.request.datesLine, QString("from 1/1/2025 to 12/31/2025"));
    QVERIFY(shown.request.destination == reports::Destination::Preview);
}

// Volunteer events with no dates: one Preview press produces two previews, TFormQREvents and then
// TFormQREvents2, each with 4 rows, and with both boxes blank the dates line is empty.
void TestGuiMiscReports::previewVolunteerEventsTwoLayouts() {
    Chapter c;
    fillMiscChapter(*c.dm);
    Recorders rec;
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.reportGroup()->button(reports::MiscVolunteerEvents));
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    QCOMPARE(rec.previewer.shown.size(), 2);
    QCOMPARE(rec.previewer.shown[0].layout, QString("TFormQREvents"));
    QCOMPARE(rec.previewer.shown[1].layout, QString("TFormQREvents2"));
    QCOMPARE(rec.previewer.shown[0].data.rows.size(), 4);
    QCOMPARE(rec.previewer.shown[1].data.rows.size(), 4);
    QVERIFY(rec.previewer.shown[0].request.datesLine.isEmpty());
}

void TestGuiMiscReports::halfFilledRangeRefused_data() {
    QTest::addColumn<bool>("email");
    QTest::newRow("preview") << false;
    QTest::newRow("email") << true;
}

// Only the start date is filled. Preview and Email are both refused with the same single error,
// and nothing is previewed, mailed or written to the temporary folder.
void TestGuiMiscReports::halfFilledRangeRefused() {
    QFETCH(bool, email);
    Chapter c;
    fillMiscChapter(*c.dm);
    QTemporaryDir temp;
    c.dm->state.TempFolder = temp.path();
    Recorders rec;
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    clickChoice(form.reportGroup()->button(reports::MiscMemberHours));
    typeDate(form.startDate(), "3/1/2025");
    QTest::mouseClick(email ? form.emailButton() : form.previewButton(), Qt::LeftButton);
    QCOMPARE(c.messages.errors, QStringList{"Start and End dates must both be blank or filled!"});
    QVERIFY(rec.previewer.shown.isEmpty());
    QVERIFY(rec.mail.sent.isEmpty());
    QVERIFY(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

// fileType is the file type button's id, and -1 leaves the default RTF choice. The expected names
// have upper-case extensions, and id 3 gives an XLSX file.
void TestGuiMiscReports::emailReport_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("member hours as XLS")
        << int(reports::MiscMemberHours) << 3 << QStringList{"Member Hours Report.XLSX"};
    QTest::newRow("waivers as RTF (the first choice)")
        << int(reports::MiscWaivers) << -1 << QStringList{"Waivers Report.RTF"};
    QTest::newRow("volunteer events as PDF: one file")
        << int(reports::MiscVolunteerEvents) << 1 << QStringList{"Volunteer Events Report.PDF"};
    // Both layouts in the one file that is mailed (a second file beside it
    // would not be).
    QTest::newRow("volunteer events as HTML: one file")
        << int(reports::MiscVolunteerEvents) << 0 << QStringList{"Volunteer Events Report.HTML"};
}

void TestGuiMiscReports::emailReport() {
    QFETCH(int, type);
    QFETCH(int, fileType);
    QFETCH(QStringList, files);
    Chapter c;
    fillMiscChapter(*c.dm);
    QTemporaryDir temp;
    c.dm->state.TempFolder = temp.path();
    Recorders rec;
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    // Clicking the file type goes after the report type; in the -1 row it is skipped, so the RTF
    // choice checked at start is used.
    clickChoice(form.reportGroup()->button(type));
    if (fileType >= 0)
        clickChoice(form.fileTypeGroup()->button(fileType));
    QTest::mouseClick(form.emailButton(), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files), files);
    QCOMPARE(rec.mail.sent.size(), 1);
    // The subject and body quote the name that miscReportItems lists for the id, not the title
    // suffix used by previews.
    const QString item = reports::miscReportItems()[type];
    const auto& m = rec.mail.sent.first();
    QCOMPARE(m.subject, "Quillfern " + item + " records");
    QCOMPARE(m.body, "The attached document contains the " + item +
                         " report. If you see anything incorrect on it, please contact the "
                         "record keeper immediately.");
    QCOMPARE(QFileInfo(m.attachment).fileName(), files.first());
    // No address is given to the sender, and no preview runs for an emailed report.
    QVERIFY(m.address.isEmpty());
    QVERIFY(rec.previewer.shown.isEmpty());
}

// headerStart is the first date as it appears in the file's header: a typed range keeps the typed
// form "1/1/2024", while blank boxes give the zero-padded "01/01/2025".
void TestGuiMiscReports::stateReport_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("headerStart");
    QTest::addColumn<int>("mailStatus");
    QTest::newRow("empty boxes") << ""
                                 << ""
                                 << "01/01/2025" << 0;
    QTest::newRow("custom range") << "1/1/2024"
                                  << "12/31/2024"
                                  << "1/1/2024" << 0;
    QTest::newRow("mail not sent") << ""
                                   << ""
                                   << "01/01/2025" << 3;
}

void TestGuiMiscReports::stateReport() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, headerStart);
    QFETCH(int, mailStatus);
    Chapter c;
    fillMiscChapter(*c.dm);
    c.dm->settings().abbrev = "QFC";
    QTemporaryDir temp, home;
    c.dm->state.TempFolder = temp.path();
    // HOME and XDG_CONFIG_HOME are pointed at a temporary home so the copy kept after a failed
    // mail lands under it. The scope guard restores them even when a QVERIFY returns early.
    const QByteArray homeBefore = qgetenv("HOME"), configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const auto restoreHome = qScopeGuard([&] {
        qputenv("HOME", homeBefore);
        qputenv("XDG_CONFIG_HOME", configBefore);
    });
    Recorders rec;
    rec.mail.status = mailStatus;
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    // The custom range row fills both boxes; the blank rows leave both empty, which the screen
    // accepts.
    if (!start.isEmpty()) {
        typeDate(form.startDate(), start);
        typeDate(form.endDate(), end);
    }
    QTest::mouseClick(form.annualButton(), Qt::LeftButton);
    // The state report is a fixed-name tab-separated file in the temporary folder. Each header
    // line ends in two empty cells and CRLF, for example "Group Name\tQFC\t\t\r\n".
    const QString path = temp.filePath("State Report.tab");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("Group Name\tQFC\t\t\r\nStart Date of Report\t" +
                             headerStart.toUtf8() + "\t\t\r\n"));
    QCOMPARE(rec.mail.sent.size(), 1);
    QCOMPARE(rec.mail.sent[0].subject, QString("Quillfern State Report"));
    QVERIFY(rec.mail.sent[0].body.isEmpty());
    QCOMPARE(rec.mail.sent[0].attachment, path);
    QVERIFY(rec.previewer.shown.isEmpty()); // no layout runs
    // A mail not sent leaves a copy of the file in the documents folder,
    // which the program does not empty when it closes, and says where.
    const QString kept = home.filePath("Documents/Quillfern/State Report.tab");
    QCOMPARE(c.messages.errors,
             mailStatus ? QStringList{mailNotSentText(mailStatus, kept)} : QStringList{});
    QCOMPARE(QFile::exists(kept), mailStatus != 0);
    // For status 3 the message and the copy's content are checked in full; the copy must match the
    // mailed file byte for byte.
    if (mailStatus == 3) {
        QCOMPARE(c.messages.errors.value(0),
                 "Email was not sent: no mail program was found.\n\nThe file is saved as " + kept +
                     ".");
        QFile copy(kept);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
    }
    // The boxes show the previous calendar year afterwards; the mode is off.
    QCOMPARE(form.startDate()->text(), QString("01/01/2025"));
    QCOMPARE(form.endDate()->text(), QString("12/31/2025"));
    QCOMPARE(form.startDate()->date(), QDate(2025, 1, 1));
    QVERIFY(!form.stateReportMode());
}

// Only the end date is filled before State Report. The half range is refused with one error,
// nothing is written or mailed, the mode stays off and the typed end date is left in its box.
void TestGuiMiscReports::stateReportRefusesHalfRange() {
    Chapter c;
    fillMiscChapter(*c.dm);
    QTemporaryDir temp;
    c.dm->state.TempFolder = temp.path();
    Recorders rec;
    TFormMiscReport form(*c.dm);
    QVERIFY(showActive(&form));
    typeDate(form.endDate(), "12/31/2024");
    QTest::mouseClick(form.annualButton(), Qt::LeftButton);
    // Said once, and nothing written or mailed.
    QCOMPARE(c.messages.errors, QStringList{"Start and End dates must both be blank or filled!"});
    QVERIFY(QDir(temp.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(rec.mail.sent.isEmpty());
    QVERIFY(!form.stateReportMode());
    QCOMPARE(form.endDate()->text(), QString("12/31/2024"));
}

// registerAllScreens must run before screenFactory can find the class by name. The test then finds
// the TFormMiscReport entry in folder 4 and opens it through the main window.
void TestGuiMiscReports::folderItemOpensScreen() {
    Chapter c;
    registerAllScreens();
    QVERIFY(bool(screenFactory("TFormMiscReport")));
    TFormMain w(*c.dm);
    // The main window is shown at a fixed 1024 by 748 size.
    QVERIFY(showActive(&w, {1024, 748}));
    w.setActiveFolder(4);
    const QList<ItemDef> items = folderItems(4);
    int ours = -1;
    // If the class appeared more than once, the last match would be used.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].screenClass == "TFormMiscReport")
            ours = i;
    QVERIFY(ours >= 0);
    QVERIFY(w.folderBar()->itemButton(4, ours)->isEnabled());
    QVERIFY(w.clickItem(ours));
    QCOMPARE(w.openScreenClass(), QString("TFormMiscReport"));
    // The opened screen is closed before the window goes out of scope.
    w.CloseOpenForm();
}

// The moc include is needed because TestGuiMiscReports declares Q_OBJECT inside this .cpp.
QTEST_MAIN(TestGuiMiscReports)
#include "tst_gui_misc_reports.moc"
