// The preview window over a member's activity list of 120 rows: the pages
// the paginator gives, navigation and its page label, zoom, printing a page
// range to a PDF file (read back with poppler), and Save in each format,
// including a save that cannot be written.

#include "reports/layoutcatalogue.h"
#include "reports/paginator.h"
#include "store/messages.h"
#include "testsupport.h"
#include "toolkit/previewwindow.h"

#include <QFile>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qf;
using qf::test::poppler;
using namespace qf::gui;
using namespace qf::reports;

// Registering FileType as a metatype is what lets the data tables below use it as a column type in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(qf::reports::FileType)

namespace {

// The test that checks the paginator's pages requires at least three of them from these 120 rows.
constexpr int RowCount = 120;

// The number is one-based and zero-padded to three digits, so r=0 gives "Outing-001" and r=119
// gives "Outing-120". Every name therefore has the same length, and none is a prefix of another.
// Without the padding, a search for "Outing-1" in the printed text would also match "Outing-10".
QString rowName(int r) {
    return QStringLiteral("Outing-%1").arg(r + 1, 3, 10, QLatin1Char('0'));
}

// The fixed title is what the window-title test compares against. The fixed printed-on date keeps
// every pagination of this request identical.
ReportRequest fixtureRequest() {
    ReportRequest r;
    r.titleText = QStringLiteral("All Activities for Ada Lovelace");
    r.datesLine = QStringLiteral("1/1/2026 to 12/31/2026");
    r.printedOn = QDate(2026, 12, 12);
    r.params.insert(QString::fromLatin1(param::ReportType), 0);
    r.params.insert(QString::fromLatin1(param::Summary), true);
    return r;
}

// Row r starts on 1 January 2026 plus r days. Hours1 cycles through 1.5 to 4.5 by r%4, and Hours2
// cycles through 0, 0.25 and 0.5 by r%3. For example, r=5 gives 2026-01-06, 2.5 and 0.5.
ReportData fixtureData() {
    ReportData d;
    d.columns = {{QStringLiteral("Name"), FieldType::Text},
                 {QStringLiteral("DateStart"), FieldType::Date},
                 {QStringLiteral("Hours1"), FieldType::Real},
                 {QStringLiteral("Hours2"), FieldType::Real}};
    for (int r = 0; r < RowCount; ++r)
        d.rows.append({rowName(r), QDate(2026, 1, 1).addDays(r), 1.5 + r % 4, 0.25 * (r % 3)});
    return d;
}

// Runs pdfinfo on the file and reads the number after "Pages:". When pdfinfo prints no such line,
// the result is -1, which never equals an expected page count.
int pdfPages(const QString& path, QString* error) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {path}, error);
    // The regular expression is static, so it is built once and reused for every call.
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The row names printed on a laid-out page.
QStringList rowsOn(const ReportPage& page) {
    QStringList out;
    // Only items whose text starts with "Outing-" are kept. Titles, headings and other text on the
    // page are left out.
    for (const PageItem& item : page.items)
        if (item.text.startsWith(QLatin1String("Outing-")))
            out.append(item.text);
    return out;
}

// Returns up to n bytes from the start of the file. If the file cannot be opened it returns an
// empty array, which never matches a non-empty expected start.
QByteArray head(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

} // namespace

// A single window is built in initTestCase and shared by every test, and QtTest runs the tests in
// the order they are declared. Tests that assume page 1 is current must therefore come before
// navigation, which moves the current page.
class TestGuiPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    Layout m_layout;
    ReportData m_data;
    ReportRequest m_request;
    // Collects the messages the window reports. init empties it before each test, so error counts
    // are per test.
    RecordingMessages m_messages;
    std::unique_ptr<PreviewWindow> m_window;

private slots:
    // QTRY_VERIFY keeps processing events until the preview has produced pages or the timeout
    // expires. This way no later test starts against an empty preview.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_request = fixtureRequest();
        // The name comparison fails if the catalogue returns a layout other than the one
        // requested.
        m_layout = layoutFor(QStringLiteral("TFormQREventList"), m_request);
        QCOMPARE(m_layout.name, QStringLiteral("TFormQREventList"));
        m_data = fixtureData();
        m_window = std::make_unique<PreviewWindow>(m_layout, m_data, m_request, &m_messages);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_window->pageCount() > 0);
    }

    // The shared window is destroyed here, explicitly, at the end of the run.
    void cleanupTestCase() { m_window.reset(); }

    void init() { m_messages.clear(); }

    // A second window, never shown, is built from a copy of the request with an empty title. Its
    // title must fall back to "Preview".
    void shownMaximisedWithTheTitle() {
        QVERIFY(m_window->windowState() & Qt::WindowMaximized);
        QCOMPARE(m_window->windowTitle(), m_request.titleText);
        QCOMPARE(m_window->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);

        ReportRequest untitled = m_request;
        untitled.titleText.clear();
        PreviewWindow other(m_layout, m_data, untitled, &m_messages);
        QCOMPARE(other.windowTitle(), QStringLiteral("Preview"));
    }

    // The window's page count must equal this separate pagination made with a high-resolution
    // printer. setFullPage(false) keeps the printable area inside the margins. This test runs
    // before navigation, so page 1 is still current.
    void hasThePagesOfThePaginator() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(false);
        const QList<ReportPage> pages = paginate(m_layout, m_data, m_request, &printer);
        QVERIFY(pages.size() >= 3);
        QCOMPARE(m_window->pageCount(), int(pages.size()));
        QCOMPARE(m_window->currentPage(), 1);
        QCOMPARE(m_window->pageLabelText(), QStringLiteral("Page 1 of %1").arg(pages.size()));
    }

    // Two forced redraws must leave the page count and the "of N" part of the label unchanged.
    void drawnAgainTheSame() {
        // The preview draws the pages whenever it is asked to.
        const int count = m_window->pageCount();
        m_window->previewWidget()->updatePreview();
        m_window->previewWidget()->updatePreview();
        QCOMPARE(m_window->pageCount(), count);
        QCOMPARE(m_window->pageLabelText().endsWith(QStringLiteral(" of %1").arg(count)), true);
    }

    // In the "from" column, 0 also stands for the last page (see the setCurrentPage call below).
    // Each row sets its own starting page, so rows do not depend on one another. The "at the end"
    // and "at the start" rows check that next on the last page and prior on page 1 leave the page
    // where it is.
    void navigation_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected"); // 0: the last page
        QTest::newRow("next") << "next" << 1 << 2;
        QTest::newRow("next twice") << "next" << 2 << 3;
        QTest::newRow("prior") << "prior" << 3 << 2;
        QTest::newRow("last") << "last" << 1 << 0;
        QTest::newRow("next at the end") << "next" << 0 << 0;
        QTest::newRow("first") << "first" << 0 << 1;
        QTest::newRow("prior at the start") << "prior" << 1 << 1;
    }

    void navigation() {
        QFETCH(QString, action);
        QFETCH(int, from);
        QFETCH(int, expected);
        const int count = m_window->pageCount();
        m_window->previewWidget()->setCurrentPage(from == 0 ? count : from);
        // Actions are looked up by object name, so the window's actions must be named "next",
        // "prior", "first", "last", "fit", "zoomIn" and "zoomOut".
        QAction* a = m_window->findChild<QAction*>(action);
        QVERIFY(a);
        a->trigger();
        const int page = expected == 0 ? count : expected;
        QCOMPARE(m_window->currentPage(), page);
        QCOMPARE(m_window->pageLabelText(), QStringLiteral("Page %1 of %2").arg(page).arg(count));
    }

    // Two zoom-outs only have to land below the zoomed-in factor, not below the fitted one. Going
    // back to fit must restore both the FitInView mode and the fitted factor to within 1e-6.
    void zoom() {
        m_window->findChild<QAction*>("fit")->trigger();
        const double fitted = m_window->zoomFactor();
        QVERIFY(fitted > 0);
        m_window->findChild<QAction*>("zoomIn")->trigger();
        const double larger = m_window->zoomFactor();
        QVERIFY(larger > fitted);
        m_window->findChild<QAction*>("zoomOut")->trigger();
        m_window->findChild<QAction*>("zoomOut")->trigger();
        QVERIFY(m_window->zoomFactor() < larger);
        m_window->findChild<QAction*>("fit")->trigger();
        QCOMPARE(m_window->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
        QVERIFY(qAbs(m_window->zoomFactor() - fitted) < 1e-6);
    }

    void printsAPageRange_data() {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<int>("copies");
        QTest::newRow("pages 2 to 3") << 2 << 3 << 1;
        QTest::newRow("page 1") << 1 << 1 << 1;
        QTest::newRow("pages 2 to 3, two copies") << 2 << 3 << 2;
    }

    // The file name includes the range and the copy count, so each data row writes its own PDF.
    void printsAPageRange() {
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(int, copies);
        const QString path = m_dir.filePath(
            QStringLiteral("printed-%1-%2-%3.pdf").arg(fromPage).arg(toPage).arg(copies));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(false);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(fromPage, toPage);
        printer.setCopyCount(copies);
        printer.setCollateCopies(true);
        QString error;
        QVERIFY2(printReport(printer, m_layout, m_data, m_request, 1, &error), qPrintable(error));

        // A PDF file holds every copy; a printer that makes copies itself
        // gets the pages once.
        const int made = printer.supportsMultipleCopies() ? 1 : copies;
        // For example, pages 2 to 3 with two copies on a printer that does not make copies itself
        // give (3-2+1)*2 = 4 PDF pages.
        QCOMPARE(pdfPages(path, &error), (toPage - fromPage + 1) * made);
        const QString text =
            poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"}, &error);
        QVERIFY2(!text.isEmpty(), qPrintable(error));
        // Paginating again with the same printer shows which rows belong on which page. A row's
        // name must appear in the extracted text exactly when its page lies in the printed range.
        // With pages 2 to 3, every row from page 1 must be absent.
        const QList<ReportPage> pages = paginate(m_layout, m_data, m_request, &printer);
        for (int p = 1; p <= int(pages.size()); ++p) {
            const QStringList rows = rowsOn(pages[p - 1]);
            QVERIFY(!rows.isEmpty());
            const bool printed = p >= fromPage && p <= toPage;
            for (const QString& row : rows)
                QVERIFY2(text.contains(row) == printed,
                         qPrintable(QStringLiteral("%1 on page %2").arg(row).arg(p)));
        }
    }

    // Each expected start is the file signature of its format: "<" for HTML, "%PDF" for PDF,
    // "{\rtf1" for RTF, and "PK" for XLSX, which is a zip archive. The XLS type is saved under an
    // .XLSX name.
    void savesEachFormat_data() {
        QTest::addColumn<FileType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("HTML") << FileType::Html << "report.HTML" << QByteArray("<");
        QTest::newRow("PDF") << FileType::Pdf << "report.PDF" << QByteArray("%PDF");
        QTest::newRow("RTF") << FileType::Rtf << "report.RTF" << QByteArray("{\\rtf1");
        QTest::newRow("XLS") << FileType::Xls << "report.XLSX" << QByteArray("PK");
    }

    // Only as many bytes as the expected signature are read. A successful save must also record no
    // error message.
    void savesEachFormat() {
        QFETCH(FileType, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        const QString path = m_dir.filePath(name);
        QString error;
        QVERIFY2(m_window->saveAs(path, type, &error), qPrintable(error));
        QCOMPARE(head(path, start.size()), start);
        QVERIFY(m_messages.errors.isEmpty());
    }

    // The "missing" subfolder is never created, so the save must fail. It must report exactly one
    // error that names the file, and it must leave no file behind.
    void saveIntoAMissingFolderReportsAnError() {
        const QString path = m_dir.filePath(QStringLiteral("missing/report.PDF"));
        QString error;
        QVERIFY(!m_window->saveAs(path, FileType::Pdf, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(m_messages.errors.size(), 1);
        QVERIFY(m_messages.errors.first().contains(QStringLiteral("report.PDF")));
        QVERIFY(!QFile::exists(path));
    }

    // Runs the program twice as a separate process in its own temporary folder. The first run
    // builds demo data with a fixed date and seed, and the second writes the screenshots. The
    // output must name reports-preview.png, and that image must load at a width of at least 1024
    // pixels.
    void pictureOfThePreview() {
        // The screenshot command shows a member summary in the window.
        QTemporaryDir d;
        const QString db = d.filePath(QStringLiteral("sample.db"));
        const test::RunResult demo = test::runProgram(
            {"--db", db, "--today", "2026-12-12", "demo", "--members", "20", "--seed", "3"},
            d.path());
        QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
        const QString out = d.filePath(QStringLiteral("pictures"));
        const test::RunResult r = test::runProgram({"--db", db, "screenshot", out}, d.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("reports-preview.png")));
        const QImage picture(out + QStringLiteral("/reports-preview.png"));
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 1024);
    }

    // The rows show filter 0 as HTML, 2 as RTF and 3 as XLSX. A name with no extension gets the
    // filter's upper-case extension. A known extension such as .pdf or .xls decides the type
    // whatever the filter, and it is kept as typed. An unknown extension such as ".b" is kept, and
    // the filter's extension is appended after it.
    void saveTarget_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FileType>("type");
        QTest::newRow("filter adds the extension") << "/t/a" << 0 << "/t/a.HTML" << FileType::Html;
        QTest::newRow("workbook") << "/t/a" << 3 << "/t/a.XLSX" << FileType::Xls;
        QTest::newRow("extension decides") << "/t/a.pdf" << 2 << "/t/a.pdf" << FileType::Pdf;
        QTest::newRow("old spreadsheet extension")
            << "/t/a.xls" << 0 << "/t/a.xls" << FileType::Xls;
        QTest::newRow("other extension kept") << "/t/a.b" << 2 << "/t/a.b.RTF" << FileType::Rtf;
    }

    void saveTarget() {
        QFETCH(QString, chosen);
        QFETCH(int, filter);
        QFETCH(QString, path);
        QFETCH(FileType, type);
        const SaveTarget t = saveTargetFor(chosen, saveFilters().at(filter));
        QCOMPARE(t.path, path);
        QCOMPARE(t.type, type);
    }

    // The dialog asked about the name typed; "x.docx" saved as
    // "x.docx.PDF" does not replace that other file unasked.
    void saveTargetOfAnotherNameAsks_data() {
        // "exists" creates an empty file at the final target path first. "answer" is what every
        // confirmation returns, "written" is the expected result, and "questions" is how many
        // confirmations must be asked. In the last row the target path is the typed name itself,
        // so the existing file is written without a question even though the answer is no.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("questions");
        QTest::newRow("new file") << "x.docx" << false << false << true << 0;
        QTest::newRow("replaced, yes") << "x.docx" << true << true << true << 1;
        QTest::newRow("replaced, no") << "x.docx" << true << false << false << 1;
        QTest::newRow("the name typed, asked by the dialog")
            << "x.pdf" << true << false << true << 0;
    }
    void saveTargetOfAnotherNameAsks() {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(bool, answer);
        QFETCH(bool, written);
        QFETCH(int, questions);
        QTemporaryDir dir;
        const QString chosen = dir.filePath(typed);
        // The PDF filter is chosen by FileType::Pdf's integer value, so "x.docx" becomes
        // "x.docx.PDF" while "x.pdf" stays as typed.
        const SaveTarget t = saveTargetFor(chosen, saveFilters().at(int(FileType::Pdf)));
        if (exists) {
            QFile f(t.path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A fresh recorder means only the confirmations asked by this one call are counted.
        RecordingMessages m;
        m.defaultAnswer = answer;
        QCOMPARE(mayWriteSaveTarget(chosen, t, &m), written);
        QCOMPARE(int(m.confirmations.size()), questions);
    }
};

QTEST_MAIN(TestGuiPreview)
#include "tst_gui_preview.moc"
