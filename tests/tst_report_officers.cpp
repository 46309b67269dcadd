// The officers report read back from its files: the rows under their two
// headings in office and start-date order, the "not found" lines, the
// title and columns where the layout puts them, and quillfern report
// officers for one year, every year, and a year it refuses.

#include "reports/export_file.h"
#include "reports/officersreport.h"
#include "reports/pdfwriter.h"
#include "testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using namespace qf::reports;
using qf::test::Chapter;
using qf::test::runProgram;

namespace {

// Runs one statement on the chapter's own database connection. Any failure stops the whole test
// run through qFatal, naming the statement and the driver's error, so a seed that went wrong never
// looks like an empty report.
void sql(Chapter& c, const QString& statement) {
    QSqlQuery q(c.dm->database());
    if (!q.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
}

// Two officers of 2025 (entered out of order) and one of 2026; a committee
// member in 2026 whose committee name has an apostrophe.
void seed(Chapter& c) {
    // The abbreviation becomes the title prefix that the tests read back as "QFC Officers and
    // Committee Members".
    sql(c, "UPDATE LocalInformation SET Abbreviation = 'QFC'");
    // Rows go in out of their printed order: Treasurer first, and Ann Lee (June) before Cy Moss
    // (January). The expected lines put President before Treasurer and Cy Moss before Ann Lee, so
    // the report must sort by office and then by start date.
    sql(c, "INSERT INTO Officers (Year, Office, Member, StartDate, EndDate) VALUES "
           "(2025, 'Treasurer', 'Bo Ray', '2025-01-01', '2025-12-31'), "
           "(2025, 'President', 'Ann Lee', '2025-06-01', '2025-12-31'), "
           "(2025, 'President', 'Cy Moss', '2025-01-01', '2025-05-31'), "
           "(2026, 'President', 'Ann Lee', '2026-01-01', '2026-12-31')");
    // The doubled quote is SQL's escape, so the stored committee name is Kids' Day with a single
    // apostrophe.
    sql(c, "INSERT INTO Committees (Year, Committee, Member, StartDate, EndDate) VALUES "
           "(2026, 'Kids'' Day', 'Bo Ray', '2026-03-01', '2026-09-30')");
}

// With layout set, pdftotext keeps the page's columns as runs of spaces. Without it, pdftotext
// gives -bbox HTML with one element per word. An error only goes to qWarning, so a failed read
// returns little or no text and the caller's own checks fail instead.
QString pdfText(const QString& path, bool layout = true) {
    QString error;
    const QString text = qf::test::poppler(
        "pdftotext", layout ? QStringList{"-layout", path, "-"} : QStringList{"-bbox", path, "-"},
        &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// The left edge in points of the first word with this text in a -bbox page.
double xOf(const QString& bbox, const QString& word) {
    // Captures the xMin attribute of the word element whose whole text equals the word. The word
    // is escaped so its characters match literally, and [^>]* skips the other box attributes.
    const QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*>" +
                                QRegularExpression::escape(word) + "</word>");
    const auto m = re.match(bbox);
    // -1 stands for "not found" and can never equal a margin position in the QCOMPARE calls below.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The non-empty lines of a layout text, blanks squeezed.
QStringList lines(const QString& text) {
    QStringList out;
    for (QString l : text.split('\n')) {
        // simplified() folds the runs of spaces that -layout uses for alignment, so "President
        // Cy Moss" compares equal to "President Cy Moss".
        l = l.simplified();
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

// One word's box in points as pdftotext -bbox reports it, with its text between the tags.
struct Box {
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Every word of a -bbox page with its box.
QList<Box> boxes(const QString& bbox) {
    // The pattern is compiled once. It needs the four attributes in exactly this order, and it
    // captures the text between the tags as it stands, entities included.
    static const QRegularExpression re(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    QList<Box> out;
    for (auto it = re.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble(), m.captured(5)});
    }
    return out;
}

} // namespace

class TestReportOfficers : public QObject {
    Q_OBJECT
private slots:
    // Every test function below runs once for each global data row that this helper adds.
    void initTestCase_data() { qf::test::engineRows(); }
    void pdfReadBack_data();
    void pdfReadBack();
    void columnsWhereTheLayoutPutsThem();
    void longTextStaysInItsColumn();
    void htmlReadBack();
    void commandLine_data();
    void commandLine();
    void commandLineRefuses_data();
    void commandLineRefuses();
};

void TestReportOfficers::pdfReadBack_data() {
    // Year 0 becomes std::nullopt when the report is built, which asks for every year at once.
    QTest::addColumn<int>("year"); // 0: the complete history
    QTest::addColumn<QStringList>("expected");
    // 2025 has no committee rows, so the Committees heading is followed only by its not-found
    // line.
    QTest::newRow("2025") << 2025
                          << QStringList{"Officers",
                                         "President Cy Moss 1/1/2025 5/31/2025",
                                         "President Ann Lee 6/1/2025 12/31/2025",
                                         "Treasurer Bo Ray 1/1/2025 12/31/2025",
                                         "Committees",
                                         "No committee members found"};
    QTest::newRow("2026") << 2026
                          << QStringList{"Officers", "President Ann Lee 1/1/2026 12/31/2026",
                                         "Committees", "Kids' Day Bo Ray 3/1/2026 9/30/2026"};
    // No row of either table has 2031, so both headings carry their not-found lines.
    QTest::newRow("nobody") << 2031
                            << QStringList{"Officers", "No officers found", "Committees",
                                           "No committee members found"};
    // With every year, the offices stay grouped: the three President rows run by start date across
    // 2025 and 2026, and only then comes Treasurer.
    QTest::newRow("history") << 0
                             << QStringList{"Officers",
                                            "President Cy Moss 1/1/2025 5/31/2025",
                                            "President Ann Lee 6/1/2025 12/31/2025",
                                            "President Ann Lee 1/1/2026 12/31/2026",
                                            "Treasurer Bo Ray 1/1/2025 12/31/2025",
                                            "Committees",
                                            "Kids' Day Bo Ray 3/1/2026 9/30/2026"};
}

void TestReportOfficers::pdfReadBack() {
    QFETCH(int, year);
    QFETCH(QStringList, expected);
    Chapter c;
    seed(c);
    OfficersReport r = buildOfficersReport(*c.dm, year ? std::optional<int>(year) : std::nullopt);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QString path = c.dir.filePath("officers.pdf");
    QString error;
    QVERIFY2(writePdf(officersLayout(r.request), r.data, r.request, path, &error),
             qPrintable(error));
    // value(0) gives an empty string instead of failing when the PDF read back as nothing.
    const QStringList got = lines(pdfText(path));
    QVERIFY2(got.value(0).contains("QFC Officers and Committee Members"),
             qPrintable(got.join('\n')));
    QVERIFY(got.value(0).contains("Page: 1"));
    // The printed-on date is the same 12/12/2026 that the command line tests pass as --today.
    QVERIFY(got.join('\n').contains("12/12/2026"));
    // The caption line must match exactly. Everything after it must equal the expected list in
    // full, so an extra, missing or reordered row fails the test.
    const int captions = got.indexOf("Position or Committee Name Start Date End Date");
    QVERIFY2(captions >= 0, qPrintable(got.join('\n')));
    QCOMPARE(got.mid(captions + 1), expected);
}

void TestReportOfficers::columnsWhereTheLayoutPutsThem() {
    Chapter c;
    seed(c);
    OfficersReport r = buildOfficersReport(*c.dm, 2026);
    QVERIFY(r.ok);
    const QString path = c.dir.filePath("officers.pdf");
    QString error;
    QVERIFY(writePdf(officersLayout(r.request), r.data, r.request, path, &error));
    const QString bbox = pdfText(path, false);
    QVERIFY2(bbox.contains("612.000000") || bbox.contains("612"), "Letter width");
    // Half-inch margin plus the column's position, in points.
    QCOMPARE(qRound(xOf(bbox, "Position")), 36);
    // For example, (0.5 + 2.31) × 72 = 202.32 points, which rounds to 202.
    QCOMPARE(qRound(xOf(bbox, "Name")), qRound((0.5 + 2.31) * 72));
    QCOMPARE(qRound(xOf(bbox, "Start")), qRound((0.5 + 4.5) * 72));
    QCOMPARE(qRound(xOf(bbox, "End")), qRound((0.5 + 5.75) * 72));
    // A data value starts at the same x as its column's caption.
    QCOMPARE(qRound(xOf(bbox, "Ann")), qRound((0.5 + 2.31) * 72));
}

// An office of 50 characters and a long member name are cut at their
// column's edge: every word of a row lies inside one column, none runs over
// the next column or past the right margin.
void TestReportOfficers::longTextStaysInItsColumn() {
    Chapter c;
    seed(c);
    // The office is 50 characters long, and the name has no space at which it could wrap.
    sql(c, "INSERT INTO Officers (Year, Office, Member, StartDate, EndDate) VALUES "
           "(2026, 'Coordinator of Outreach, Publicity and Fundraising', "
           "'Maximiliana Wolfeschlegelsteinhausen-Bergerdorff', '2026-02-01', '2026-11-30')");
    OfficersReport r = buildOfficersReport(*c.dm, 2026);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QString path = c.dir.filePath("officers-long.pdf");
    QString error;
    QVERIFY2(writePdf(officersLayout(r.request), r.data, r.request, path, &error),
             qPrintable(error));
    const QList<Box> all = boxes(pdfText(path, false));
    // Keeps the last "Coordinator" box found. Its yMin picks out the row under test.
    const Box* coordinator = nullptr;
    for (const Box& b : all)
        if (b.text == "Coordinator")
            coordinator = &b;
    QVERIFY(coordinator);
    // Column edges in points: the margin plus the column's position, then
    // the right margin.
    const QList<double> edges = {36, (0.5 + 2.31) * 72, (0.5 + 4.5) * 72, (0.5 + 5.75) * 72,
                                 (8.5 - 0.5) * 72};
    int onRow = 0;
    QSet<int> columnsUsed;
    for (const Box& b : all) {
        // Only words within 1 point of the Coordinator row's top count as being on that row.
        if (qAbs(b.yMin - coordinator->yMin) > 1)
            continue;
        ++onRow;
        int column = -1;
        // A word belongs to column i only if it lies wholly between edge i and edge i + 1, with
        // half a point of slack on each side.
        for (int i = 0; i + 1 < edges.size(); ++i)
            if (b.xMin >= edges[i] - 0.5 && b.xMax <= edges[i + 1] + 0.5)
                column = i;
        QVERIFY2(column >= 0,
                 qPrintable(QString("%1 from %2 to %3 pt").arg(b.text).arg(b.xMin).arg(b.xMax)));
        columnsUsed.insert(column);
    }
    // The row must show at least four words, one per column, and all four columns must be used.
    QVERIFY(onRow >= 4);
    QCOMPARE(columnsUsed.size(), 4); // the dates still print in their own columns
    const QString text = pdfText(path);
    QVERIFY2(text.contains("2/1/2026") && text.contains("11/30/2026"), qPrintable(text));
    // Every word on the page must lie between the left margin at 36 points and the right margin at
    // 576 points.
    for (const Box& b : all)
        QVERIFY2(b.xMin >= 36 - 0.5 && b.xMax <= 576 + 0.5, qPrintable(b.text));
}

void TestReportOfficers::htmlReadBack() {
    Chapter c;
    seed(c);
    OfficersReport r = buildOfficersReport(*c.dm, 2026);
    QVERIFY(r.ok);
    // The request is switched to a file export in HTML. The path has a space and an upper-case
    // extension.
    r.request.destination = Destination::File;
    r.request.fileType = FileType::Html;
    r.request.filePath = c.dir.filePath("Officers Report.HTML");
    QString error;
    QVERIFY2(exportReport(officersLayout(r.request), r.data, r.request, &error), qPrintable(error));
    QFile f(r.request.filePath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    QVERIFY(html.contains("QFC Officers and Committee Members"));
    // "Officers<" matches only the heading's text, which ends at a tag. The title "QFC Officers
    // and …" does not match because a space follows the word there.
    QVERIFY(html.indexOf("Officers<") < html.indexOf("Ann Lee"));
    QVERIFY(html.indexOf("Ann Lee") < html.indexOf("Committees<"));
    // Either the escaped or the plain apostrophe is accepted.
    QVERIFY(html.contains("Kids&#39; Day") || html.contains("Kids' Day"));
    QVERIFY(html.contains("9/30/2026"));
}

void TestReportOfficers::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    // With --year 2025, only 2025 rows are shown, and Kids' Day (2026) is absent.
    QTest::newRow("one year") << QStringList{"--year", "2025"}
                              << QStringList{"Cy Moss", "No committee members found"}
                              << QStringList{"Kids' Day", "1/1/2026"};
    // With no --year, the report covers the current year, taken from --today 2026-12-12, so 2026
    // rows show and Cy Moss (2025) does not.
    QTest::newRow("the current year by default")
        << QStringList{} << QStringList{"Kids' Day", "1/1/2026"} << QStringList{"Cy Moss"};
    // With --year all, both tables have rows, so no "not found" line may appear.
    QTest::newRow("every year") << QStringList{"--year", "all"}
                                << QStringList{"Cy Moss", "Kids' Day", "1/1/2026"}
                                << QStringList{"not found"};
}

void TestReportOfficers::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("o.pdf");
    // --today fixes the printed date, and the row's own arguments are appended last.
    const auto r = runProgram(QStringList{"--db", c.path, "--today", "2026-12-12", "report",
                                          "officers", "--format", "pdf", "--out", out} +
                              args);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("Wrote"));
    const QString text = pdfText(out);
    QVERIFY(text.contains("QFC Officers and Committee Members"));
    QVERIFY2(text.contains("12/12/2026"), qPrintable(text)); // printed on --today
    for (const QString& s : shown)
        QVERIFY2(text.contains(s), qPrintable(s + "\n" + text));
    for (const QString& s : notShown)
        QVERIFY2(!text.contains(s), qPrintable(s + "\n" + text));
}

void TestReportOfficers::commandLineRefuses_data() {
    QTest::addColumn<QString>("year");
    QTest::newRow("not a year") << "twenty";
    QTest::newRow("before 1996") << "1995";
    QTest::newRow("after 2100") << "2101";
}

void TestReportOfficers::commandLineRefuses() {
    QFETCH(QString, year);
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("o.pdf");
    // The year is checked before anything is written, so neither --today nor --format matters
    // here.
    const auto r = runProgram({"--db", c.path, "report", "officers", "--year", year, "--out", out});
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains("--year wants a year from 1996 to 2100 or all"), qPrintable(r.err));
    // A refused run leaves no output file behind.
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(TestReportOfficers)
#include "tst_report_officers.moc"
