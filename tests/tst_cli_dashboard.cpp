// quillfern report dashboard: the chapter's figures written without a
// window, as the drawn PDF page and as tables in the other formats, read
// back from the files.

#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using qf::test::Chapter;
using qf::test::runProgram;

namespace {

// Runs one statement on the chapter's own database. Any failure stops the whole run through
// qFatal, so a broken seed shows up as its SQL error and not as a later mismatch in a figure.
void sql(Chapter& c, const QString& statement) {
    QSqlQuery q(c.dm->database());
    if (!q.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
}

// Ann (active, certified, Bronze) and Bo (neither) with volunteer hours at
// a "Trail Work" event in June 2026 and the June before, and Ann's class.
void seed(Chapter& c) {
    // Each statement runs in this order, so the event, course and class rows exist before the
    // participation rows that name them. The expected June 2026 volunteer total is 12.3 + 0.4 from
    // Ann plus 4.1 from Bo, whose travel is NULL, which makes 16.8. June 2025 holds only Bo's
    // 7.25. Grouping by month follows EventDate, not the event's 2025 start. The abbreviation
    // 'NCQ' is what the "NCQ Dashboard" title is checked against.
    for (const char* s : {
             "UPDATE LocalInformation SET Abbreviation = 'NCQ'",
             "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, Active, "
             "Graduated, Certified, CurrentWaiver, MilestoneLevel) VALUES (1, 'Ann', 'Lee', 'Ann "
             "Lee', 'Lee, Ann', 1, 1, 1, 0, 'Bronze')",
             "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, Active, "
             "Graduated, Certified, CurrentWaiver, MilestoneLevel) VALUES (2, 'Bo', 'Ray', 'Bo "
             "Ray', 'Ray, Bo', 0, 0, 0, 0, 'None')",
             "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
             "('Trail 6/1/2025', 'Trail', '2025-06-01', 'Trail Work')",
             "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
             "TravelHours) VALUES (1, 'Trail 6/1/2025', '2026-06-03', 12.3, 0.4), "
             "(2, 'Trail 6/1/2025', '2026-06-20', 4.1, NULL), "
             "(2, 'Trail 6/1/2025', '2025-06-05', 7.25, 0)",
             "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES (1, 'Basic', "
             "'2026-01-05')",
             "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
             "('Basic', 'Soils 1/10/2026', 'Soils', '2026-01-10', 3.5)",
             "INSERT INTO ClassParticipation (MemberID, Class) VALUES (1, 'Soils 1/10/2026')",
         })
        sql(c, QString::fromLatin1(s));
}

// Runs the external unzip with -p, which writes one archive member to standard output. If unzip
// cannot start or does not finish within waitForFinished's default wait, the result is empty.
// Every later contains() check then fails and names the string it looked for.
QByteArray unzipped(const QString& path, const QString& member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", path, member});
    if (!unzip.waitForFinished())
        return {};
    return unzip.readAllStandardOutput();
}

} // namespace

// Each test runs the program as a separate process on a seeded chapter with a fixed --today. It
// then reads the written file back with outside tools or as raw bytes, so only what lands in the
// file is checked.
class TestCliDashboard : public QObject {
    Q_OBJECT
private slots:
    // The rows from engineRows become Qt Test's global data, so every test function below runs
    // once for each of those rows.
    void initTestCase_data() { qf::test::engineRows(); }
    void listed() {
        const auto r = runProgram({"report", "--list"});
        QCOMPARE(r.exitCode, 0);
        // Splitting on newlines and matching a whole element means "dashboard" must be a line of
        // its own, not part of a longer name.
        QVERIFY2(r.out.split('\n').contains("dashboard"), qPrintable(r.out));
    }

    void pdfIsTheDrawnPage() {
        Chapter c;
        seed(c);
        const QString out = c.dir.filePath("dash.pdf");
        // A --today of 2026-07-04 fixes the "As of" line and makes 2026 the year the hours chart
        // covers.
        const auto r = runProgram(
            {"--db", c.path, "--today", "2026-07-04", "report", "dashboard", "--out", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QString error;
        const QString info = qf::test::poppler("pdfinfo", {out}, &error);
        // pdfinfo must report exactly one page, 792 by 612 points, which is a letter-sized page
        // laid out landscape.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY2(info.contains("792 x 612 pts"), qPrintable(info));
        // With -layout, pdftotext keeps each label on the same line as its figure, which the "All"
        // and "Active" patterns below rely on.
        const QString text = qf::test::poppler("pdftotext", {"-layout", out, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const char* expected : {"NCQ Dashboard", "As of 7/4/2026", "Members by standing",
                                     "Bronze", "Volunteer hours by event type, 2026", "Trail Work",
                                     "16.80", "Members at risk within 90 days", "7/26", "8/24"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QStringLiteral("%1 in:\n%2").arg(expected, text)));
        // The member figures: all 2, active 1, certified 1, graduated 1.
        QVERIFY2(text.contains(QRegularExpression("All\\s+2\\b")), qPrintable(text));
        // Ann is the only active member, so the Active row must read 1. The \b stops a figure such
        // as 12 from matching.
        QVERIFY2(text.contains(QRegularExpression("Active\\s+1\\b")), qPrintable(text));
    }

    // An xlsx file is a zip archive. Text cells are stored once in sharedStrings.xml, and numeric
    // cells appear as <v> values in each sheet's XML.
    void workbookHoldsTheFigures() {
        Chapter c;
        seed(c);
        const QString out = c.dir.filePath("dash.xlsx");
        const auto r = runProgram({"--db", c.path, "--today", "2026-07-04", "report", "dashboard",
                                   "--format", "xlsx", "--out", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QByteArray strings = unzipped(out, "xl/sharedStrings.xml");
        for (const char* expected : {"NCQ Dashboard", "Standing", "Milestone level", "Bronze",
                                     "Trail Work", "6/2026", "6/2025", "Year Before"})
            QVERIFY2(strings.contains(expected), expected);
        // June 2026: 12.3 + 0.4 + 4.1 volunteer hours, kept as a number, on
        // the hours sheet beside June 2025's 7.25.
        const QByteArray months = unzipped(out, "xl/worksheets/sheet2.xml");
        // 16.8 is the June 2026 sum traced in seed. It must be stored as a number, not as the text
        // "16.80".
        QVERIFY2(months.contains("<v>16.8</v>"), months.constData());
        QVERIFY2(months.contains("<v>7.25</v>"), months.constData());
        // 3.5 is the ClassHours of the Soils class Ann attended.
        QVERIFY2(months.contains("<v>3.5</v>"), months.constData());
    }

    // Each row names a --format value and the file extension of the output.
    void htmlAndRtf_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("html") << "html";
        QTest::newRow("rtf") << "rtf";
    }
    void htmlAndRtf() {
        QFETCH(QString, format);
        Chapter c;
        seed(c);
        const QString out = c.dir.filePath("dash." + format);
        const auto r = runProgram({"--db", c.path, "--today", "2026-07-04", "report", "dashboard",
                                   "--format", format, "--out", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file is searched as bytes, so each figure must appear unbroken by HTML or RTF
        // markup.
        const QByteArray bytes = f.readAll();
        for (const char* expected :
             {"NCQ Dashboard", "As of 7/4/2026", "Trail Work", "16.80", "6/2026", "7.25", "Bronze"})
            QVERIFY2(bytes.contains(expected), expected);
    }
};

QTEST_MAIN(TestCliDashboard)
#include "tst_cli_dashboard.moc"
