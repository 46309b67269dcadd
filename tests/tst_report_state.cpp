// The state report of a small chapter, line for line against golden files
// whose every figure was worked out by hand from tests/miscchapter.h: the
// previous calendar year by default, a custom range (donations and service
// events still of the previous year), an empty chapter (every figure 0,
// headings only), the file's form (CRLF, three tabs a line), the half-filled
// range refused before anything is written, and quillfern state-report.

#include "miscchapter.h"
#include "reports/miscreports.h"
#include "reports/statereport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace qf;
using namespace qf::reports;
using qf::test::Chapter;
using qf::test::runProgram;

namespace {

// A missing or unreadable file reads as empty, just as an empty file does, so the callers cannot
// tell these cases apart.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFINDTESTDATA locates the golden directory from the build or the source tree. A missing file
// only warns and returns empty, so the comparison that follows is what fails.
QByteArray golden(const QString& name) {
    const QByteArray b = readAll(QDir(QFINDTESTDATA("golden")).filePath(name));
    if (b.isEmpty())
        qWarning("missing golden file %s", qPrintable(name));
    return b;
}

// Compares line by line, naming the first line that differs.
void compareLines(const QByteArray& got, const QByteArray& expected) {
    // Splitting on '\n' leaves each '\r' at the end of its line, so CRLF endings are compared too.
    // The escaping only affects how lines show in the failure text.
    const QList<QByteArray> g = got.split('\n'), e = expected.split('\n');
    for (int i = 0; i < qMin(g.size(), e.size()); ++i)
        QVERIFY2(g[i] == e[i], qPrintable(QStringLiteral("line %1: got \"%2\", expected \"%3\"")
                                              .arg(i + 1)
                                              .arg(QString::fromUtf8(g[i]).toHtmlEscaped(),
                                                   QString::fromUtf8(e[i]).toHtmlEscaped())));
    // Counts are compared after the lines, so a report that is merely shorter or longer still
    // fails after all the lines both have agree.
    QCOMPARE(g.size(), e.size());
}

// A minimal settings file with only the abbreviation, giving the program the same "QFC" that
// goldenFile() passes to buildStateReport.
void writeSettings(const QString& path) {
    qf::test::writeFile(path, "[Address]\nAbbrev=QFC\n");
}

} // namespace

// Each state-report row is checked once through the library and once through the program, against
// the same golden files.
class TestReportState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void goldenFile_data();
    void goldenFile();
    void everyLineHasThreeTabs();
    void emptyChapterGivesZeros();
    void halfFilledRangeRefused_data();
    void halfFilledRangeRefused();
    void commandLine_data();
    void commandLine();
    void commandLineRefusesBadRange_data();
    void commandLineRefusesBadRange();
};

void TestReportState::goldenFile_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("golden");
    // Empty start and end choose the calendar year before the given today, so the today of 2026
    // used below reports 2025.
    QTest::newRow("previous calendar year") << QString() << QString() << "statereport_2025.tab";
    // The custom range is given as month/day/year text, the form buildStateReport takes.
    QTest::newRow("custom range") << "1/1/2024"
                                  << "12/31/2024"
                                  << "statereport_range2024.tab";
}

void TestReportState::goldenFile() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, golden);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    const StateReport r =
        buildStateReport(*c.dm, start, end, QStringLiteral("QFC"), QDate(2026, 12, 12));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QString path = c.dir.filePath(StateReportFileName);
    QString error;
    QVERIFY2(writeStateReport(path, r.rows, &error), qPrintable(error));
    compareLines(readAll(path), ::golden(golden));
    // Only the default range has its date texts checked; they are zero-padded month/day/year, as
    // in "01/01/2025".
    if (start.isEmpty()) {
        QCOMPARE(r.startText, QStringLiteral("01/01/2025"));
        QCOMPARE(r.endText, QStringLiteral("12/31/2025"));
    }
}

void TestReportState::everyLineHasThreeTabs() {
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    // Values with a tab or a line break of their own stay on their line.
    QSqlQuery q(c.dm->database());
    q.prepare("UPDATE Friends SET WholeName = ?, Organization = ? WHERE FriendID = 1");
    q.addBindValue(QStringLiteral("Tab\tName"));
    q.addBindValue(QStringLiteral("Two\r\nLines"));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // Empty start and end with the same today give the default range.
    const StateReport r = buildStateReport(*c.dm, {}, {}, "QFC", QDate(2026, 12, 12));
    QVERIFY(r.ok);
    // stateReportBytes gives the file's bytes without writing a file, so the form can be checked
    // directly.
    const QByteArray bytes = stateReportBytes(r.rows);
    // The last row ends with three tabs and CRLF, so empty trailing cells are written rather than
    // trimmed.
    QVERIFY(bytes.endsWith("\t\t\t\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    // Each row is one CRLF-ended line, so splitting on '\n' gives one piece per row plus the empty
    // piece after the last.
    QCOMPARE(lines.size(), r.rows.size() + 1); // after the last CRLF, nothing
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY2(lines[i].endsWith('\r'), qPrintable(QString::number(i)));
        QCOMPARE(lines[i].count('\t'), 3);
        QCOMPARE(lines[i].count('\r'), 1);
    }
    // The tab in the name and the CR and LF in the organisation each became a space, so
    // "Two\r\nLines" reads "Two  Lines" with two spaces.
    QVERIFY(bytes.contains("Tab Name\tTwo  Lines\tShovels\t120.5\r\n"));
}

// An empty chapter still has its headings, dates and figure rows filled in.
void TestReportState::emptyChapterGivesZeros() {
    Chapter c;
    // A today in mid-2009 makes the default range the whole of 2008.
    const StateReport r = buildStateReport(*c.dm, {}, {}, "Local QF", QDate(2009, 6, 15));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.value(1), (QStringList{"Start Date of Report", "01/01/2008", "", ""}));
    QCOMPARE(r.rows.value(2), (QStringList{"End Date of Report", "12/31/2008", "", ""}));
    // Every PreviousYear figure and every Total figure except Total Members must read 0. There
    // must be 36 of them, so a figure dropped or added changes the count.
    int figures = 0;
    for (const QStringList& row : r.rows)
        if (row[0].startsWith("PreviousYear") ||
            (row[0].startsWith("Total") && row[0] != "Total Members")) {
            ++figures;
            QCOMPARE(row[1], QStringLiteral("0"));
        }
    QCOMPARE(figures, 36);
    // The donations and service events blocks hold their headings only.
    const int donations = r.rows.indexOf(QStringList{"Donations", "", "", ""});
    QVERIFY(donations > 0);
    QCOMPARE(r.rows.value(donations + 1), (QStringList{"Name", "Organization", "Item", "Value"}));
    QCOMPARE(r.rows.value(donations + 2), (QStringList{"", "", "", ""}));
    QCOMPARE(r.rows.value(donations + 3), (QStringList{"Service Events", "", "", ""}));
    QCOMPARE(r.rows.value(donations + 4), (QStringList{"Event", "StartDate", "Completed", ""}));
    QCOMPARE(r.rows.value(donations + 5), (QStringList{"", "", "", ""}));
    QCOMPARE(r.rows.size(), donations + 6);
}

// A range with only one end given is refused whichever end it is.
void TestReportState::halfFilledRangeRefused_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("start only") << "1/1/2024"
                                << "";
    QTest::newRow("end only") << ""
                              << "12/31/2024";
}

void TestReportState::halfFilledRangeRefused() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    const StateReport r = buildStateReport(*c.dm, start, end, "QFC", QDate(2026, 12, 12));
    // The refusal comes before anything is built: the error is DatesBothOrNeitherMessage and there
    // are no rows at all.
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QString::fromLatin1(DatesBothOrNeitherMessage));
    QVERIFY(r.rows.isEmpty());
}

// The program takes ISO dates on --from and --to, where buildStateReport takes month/day/year, yet
// both ranges must match the same golden files.
void TestReportState::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("golden");
    QTest::newRow("default period") << QStringList{} << "statereport_2025.tab";
    QTest::newRow("custom range") << QStringList{"--from", "2024-01-01", "--to", "2024-12-31"}
                                  << "statereport_range2024.tab";
}

void TestReportState::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, golden);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    const QString settings = c.dir.filePath("Quillfern.ini");
    writeSettings(settings);
    const QString out = c.dir.filePath("State Report.tab");
    // --today fixes the date as goldenFile does, so the default run matches the same 2025 golden
    // file.
    const auto r = runProgram(QStringList{"--db", c.path, "--settings", settings, "--today",
                                          "2026-12-12", "state-report", "--out", out} +
                              args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The program reports the write on its standard output.
    QVERIFY(r.out.contains("Wrote"));
    compareLines(readAll(out), ::golden(golden));
}

// Each row pairs a bad range with the message the program must print on its error output.
void TestReportState::commandLineRefusesBadRange_data() {
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<QString>("message");
    QTest::newRow("one end") << QStringList{"--from", "2024-01-01"}
                             << QString(DatesBothOrNeitherMessage);
    // A start after the end is refused with both dates quoted back as they were given.
    QTest::newRow("start after end") << QStringList{"--from", "2024-12-31", "--to", "2024-01-01"}
                                     << "--from 2024-12-31 is after --to 2024-01-01";
}

// No settings file is given here; the range is refused before the report file is created.
void TestReportState::commandLineRefusesBadRange() {
    QFETCH(QStringList, range);
    QFETCH(QString, message);
    Chapter c;
    const QString out = c.dir.filePath("State Report.tab");
    // The range arguments sit between the command and --out, showing the order of options does not
    // matter to the refusal.
    const auto r =
        runProgram(QStringList{"--db", c.path, "state-report"} + range + QStringList{"--out", out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Exit code 1 and no file: nothing was written for a refused range.
    QVERIFY(!QFile::exists(out));
}

// Runs without a GUI application object, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestReportState)
#include "tst_report_state.moc"
