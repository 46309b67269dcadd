// quillfern report: every member report written to a file without a
// window, read back from the file; wrong names, members and date ranges
// give the screen's message, exit 1 and write nothing.

#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using qf::test::Chapter;
using qf::test::runProgram;

namespace {

// Runs one statement on the chapter's own connection. A failure ends the process through qFatal,
// naming the statement, so no test goes on with half-seeded data.
void sql(Chapter& c, const QString& statement) {
    QSqlQuery q(c.dm->database());
    if (!q.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
}

// Ann Lee (1) of the course "O'Hare 2026" with two of its three classes,
// volunteer hours on 3/1, 3/15 and 4/2/2026, a board meeting she missed, and
// carried-over hours of both kinds. Bo Ray (2) has no e-mail and nothing
// recorded.
void seed(Chapter& c) {
    // The quote in the course name is doubled, as SQL requires. Figures the tests derive: classes
    // taken are 3 + 4 = 7 hours, and Bugs is the one missed. Volunteer hours are 2.5 + 6.125 + 3.5
    // = 12.125, with travel 1 + 0.5 and one NULL. The Transfer row adds 10 hours, and the
    // Exception row holds 100.
    for (const char* s : {
             "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES (1, 'O''Hare 2026', "
             "'2026-01-05')",
             "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, Course, "
             "Email, Active, Graduated, Certified, CurrentWaiver) VALUES (1, 'Ann', 'Lee', 'Ann "
             "Lee', 'Lee, Ann', 'O''Hare 2026', 'ann@example.org', 1, 0, 0, 0)",
             "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, Active, "
             "Graduated, Certified, CurrentWaiver) VALUES (2, 'Bo', 'Ray', 'Bo Ray', 'Ray, Bo', 0, "
             "0, 0, 0)",
             "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
             "('O''Hare 2026', 'Soils 1/10/2026', 'Soils', '2026-01-10', 3), "
             "('O''Hare 2026', 'Trees 1/17/2026', 'Trees', '2026-01-17', 4), "
             "('O''Hare 2026', 'Bugs 1/24/2026', 'Bugs', '2026-01-24', 2)",
             "INSERT INTO ClassParticipation (MemberID, Class) VALUES (1, 'Soils 1/10/2026'), "
             "(1, 'Trees 1/17/2026')",
             "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, EventType) "
             "VALUES ('Cleanup 3/1/2026', 'Cleanup', '2026-03-01', '2026-04-30', 'Miscellaneous')",
             "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
             "TravelHours) VALUES (1, 'Cleanup 3/1/2026', '2026-03-01', 2.5, 1), "
             "(1, 'Cleanup 3/1/2026', '2026-03-15', 6.125, 0.5), "
             "(1, 'Cleanup 3/1/2026', '2026-04-02', 3.5, NULL)",
             "INSERT INTO BoardMeetings (Meeting, ProgramTitle) VALUES ('2026-02-01', 'Budget')",
             "INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) VALUES "
             "(1, 'Transfer', 'Volunteer', '2025-06-01', 10), "
             "(1, 'Exception', 'Volunteer', '2025-07-01', 100)",
         })
        sql(c, s);
}

// pdftotext with -layout writes the text, kept in page layout, to standard output ("-"). An error
// is only warned about, so the checks that follow still show what was missing.
QString pdfText(const QString& path) {
    QString error;
    const QString text = qf::test::poppler("pdftotext", {"-layout", path, "-"}, &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

} // namespace

// Each test builds and seeds its own Chapter and runs the program on it. initTestCase_data again
// repeats every test for each engine row.
class TestCliReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void listsTheReports();
    void refused_data();
    void refused();
    void volunteerEventsInRange();
    void summarySheet();
    void classesMissedWithQuoteInCourse();
    void allActivities();
    void allActivitiesFollowsTheSortDirection_data();
    void allActivitiesFollowsTheSortDirection();
    void otherFormats_data();
    void otherFormats();
};

void TestCliReport::listsTheReports() {
    // --list needs no chapter, so no --db is given.
    const auto r = runProgram({"report", "--list"});
    QCOMPARE(r.exitCode, 0);
    // One name per line in a fixed order: the member reports first, then the chapter's.
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
             (QStringList{"all-activities", "advanced-training", "board-meetings", "classes-taken",
                          "classes-missed", "field-trips", "monthly-meetings", "summary",
                          "transfer-and-exception", "volunteer-events", "officers",
                          "names-and-addresses", "attendance", "dashboard",
                          // the chapter's reports whose names the member reports do not take
                          "applicants", "background-check", "classes", "courses", "donations",
                          "member-demographics", "member-hours", "membership-fee",
                          "milestone-levels", "non-member-hours", "waivers"}));
}

// Each row's args follow "report", and each must end in exit status 1 with its message somewhere
// on stderr. Ann has no board meeting participation in the seed, and 2026-02-30 is no calendar
// date.
void TestCliReport::refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown report")
        << QStringList{"hours", "--member", "1"} << "There is no report named \"hours\"";
    QTest::newRow("no such member")
        << QStringList{"summary", "--member", "99"} << "There is no member with the number 99.";
    QTest::newRow("one date only")
        << QStringList{"volunteer-events", "--member", "1", "--from", "2026-03-01"}
        << "Start and End dates must both be blank or filled!";
    QTest::newRow("all activities, none chosen")
        << QStringList{"all-activities", "--member", "1"}
        << "At least one report type must be chosen for the All Activities report!";
    QTest::newRow("nothing found") << QStringList{"board-meetings", "--member", "1"}
                                   << "No board meeting participation found for Ann Lee";
    QTest::newRow("a date that is no date")
        << QStringList{"volunteer-events", "--member", "1",         "--from",
                       "2026-02-30",       "--to",     "2026-03-01"}
        << "--from and --to want dates as YYYY-MM-DD";
    QTest::newRow("start after end")
        << QStringList{"volunteer-events", "--member", "1",         "--from",
                       "2026-03-01",       "--to",     "2026-02-01"}
        << "--from 2026-03-01 is after --to 2026-02-01";
    QTest::newRow("chapter report, start after end")
        << QStringList{"member-hours", "--from", "2026-03-01", "--to", "2026-02-01"}
        << "--from 2026-03-01 is after --to 2026-02-01";
}

void TestCliReport::refused() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("report.pdf");
    const auto r =
        runProgram(QStringList{"--db", c.path, "report"} + args + QStringList{"--out", out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused report leaves no file, not even an empty one.
    QVERIFY(!QFile::exists(out));
}

// Both ends of the range count; the dates line is the range as the date
// boxes show it; hours print as "0.00;0.00;#.##" (no travel prints nothing)
// and the totals as 0.00.
void TestCliReport::volunteerEventsInRange() {
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("v.pdf");
    // --today fixes the print date, which the page shows as 12/12/2026, so the check does not
    // depend on the day the test runs.
    const auto r = runProgram({"--db", c.path, "--today", "2026-12-12", "report",
                               "volunteer-events", "--member", "1", "--from", "2026-03-01", "--to",
                               "2026-03-15", "--sort", "ascending-date", "--out", out});
    QCOMPARE(r.exitCode, 0);
    const QString text = pdfText(out);
    QVERIFY2(text.contains("Volunteer event participation by Ann Lee"), qPrintable(text));
    QVERIFY(text.contains("from 3/1/2026 to 3/15/2026"));
    QVERIFY(text.contains("Page: 1"));
    QVERIFY(text.contains("12/12/2026"));
    // Both ends of the range are included, and ascending-date puts 3/1 first. 4/2 lies outside the
    // range and is left out.
    QVERIFY(text.indexOf("3/1/2026") < text.indexOf("3/15/2026"));
    QVERIFY(!text.contains("4/2/2026"));
    QVERIFY(text.contains("Total Records: 2"));
    // The sum lies exactly halfway between cents, so either way of rounding it is accepted.
    QVERIFY(text.contains("8.63") || text.contains("8.62")); // 2.5 + 6.125
    // Travel 1 + 0.5; the NULL travel belongs to 4/2, outside the range.
    QVERIFY(text.contains("1.50"));
}

// The summary sheet: lifetime volunteer hours count the member's rows and
// carried-over "Transfer" entries, never "Exception" ones; a figure prints
// rounded half up without trailing zeros.
void TestCliReport::summarySheet() {
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("s.pdf");
    // No range is given. The lifetime total covers all of Ann's rows plus the Transfer row, and
    // the year figure covers her 2026 rows.
    const auto r = runProgram({"--db", c.path, "--today", "2026-12-12", "report", "summary",
                               "--member", "1", "--out", out});
    QCOMPARE(r.exitCode, 0);
    const QString text = pdfText(out);
    QVERIFY2(text.contains("Ann Lee"), qPrintable(text));
    QVERIFY(text.contains("O'Hare 2026"));
    // 2.5 + 6.125 + 3.5 + 10 carried over = 22.125; this year 12.125.
    QVERIFY2(text.contains("22.13"), qPrintable(text));
    // 12.125 printed half up.
    QVERIFY(text.contains("12.13"));
    // 122.13 would show if the Exception row's 100 were added. The "22.13" check alone cannot rule
    // that out, since "22.13" is part of "122.13".
    QVERIFY(!text.contains("122.13"));
    QVERIFY(text.contains("Milestone Level"));
    QVERIFY(text.contains("Years Certified"));
    // Yes/No columns print True or False, one never set too.
    for (const char* label : {"Active:", "Graduated:", "Background Check:", "Member Fee Paid:"}) {
        // Takes the text after the first occurrence of the label, up to the end of its line.
        const QString value = text.section(label, 1, 1).section('\n', 0, 0).trimmed();
        // Only "Active:" starts with A, and Ann is active. Graduated is 0, and Background Check
        // and Member Fee Paid were never set, so those three must read False.
        QVERIFY2(value.startsWith(label[0] == 'A' ? "True" : "False"), label);
    }
}

// The member's course is a bound value: a quote in it works.
void TestCliReport::classesMissedWithQuoteInCourse() {
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("m.pdf");
    // A 2030 range holds no class at all. Bugs still being listed, and no 2030 dates line, show
    // that the report does not apply the range.
    const auto r = runProgram({"--db", c.path, "report", "classes-missed", "--member", "1",
                               "--from", "2030-01-01", "--to", "2030-12-31", "--out", out});
    QCOMPARE(r.exitCode, 0);
    const QString text = pdfText(out);
    // The classes come through Ann's course "O'Hare 2026", quote included.
    QVERIFY2(text.contains("Classes missed by Ann Lee"), qPrintable(text));
    QVERIFY(text.contains("Bugs"));
    QVERIFY(!text.contains("Soils"));
    QVERIFY(!text.contains("from 1/1/2030")); // it ignores the range
}

void TestCliReport::allActivities() {
    Chapter c;
    seed(c);
    const QString out = c.dir.filePath("a.pdf");
    const auto r = runProgram({"--db", c.path, "report", "all-activities", "--member", "1",
                               "--activities", "volunteer,classes,board", "--out", out});
    QCOMPARE(r.exitCode, 0);
    const QString text = pdfText(out);
    QVERIFY2(text.contains("Participation by Ann Lee"), qPrintable(text));
    // Sections in their fixed order, each with its total where it has hours.
    const int board = text.indexOf("Board Meetings"), classes = text.indexOf("Classes"),
              volunteer = text.indexOf("Volunteer Events");
    // indexOf finds first occurrences, so the sections must come board, classes, volunteer,
    // whatever the --activities order.
    QVERIFY(board >= 0 && classes > board && volunteer > classes);
    QVERIFY(text.contains("7.00"));                            // classes taken: 3 + 4
    // All three volunteer rows give 12.125, again exactly halfway, so either rounding passes.
    QVERIFY(text.contains("12.13") || text.contains("12.12")); // volunteer events
    // Unlike the single volunteer-events report, no Total Records line appears.
    QVERIFY(!text.contains("Total Records"));
}

// Each section of all activities lists its rows in the chosen sort
// direction; without a choice, newest first.
void TestCliReport::allActivitiesFollowsTheSortDirection_data() {
    // Soils is both the earlier class and the first by name, so the two ascending rows agree, as
    // do the two descending ones. Without --sort, the order is newest first.
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("ascending name") << "ascending-name" << QStringList{"Soils", "Trees"};
    QTest::newRow("descending name") << "descending-name" << QStringList{"Trees", "Soils"};
    QTest::newRow("ascending date") << "ascending-date" << QStringList{"Soils", "Trees"};
    QTest::newRow("descending date") << "descending-date" << QStringList{"Trees", "Soils"};
    QTest::newRow("no choice") << "" << QStringList{"Trees", "Soils"};
}

void TestCliReport::allActivitiesFollowsTheSortDirection() {
    QFETCH(QString, sort);
    QFETCH(QStringList, order);
    Chapter c;
    seed(c);
    // Monthly meetings add a second section, whose order is checked after the classes.
    sql(c, "INSERT INTO MonthlyMeetings (Meeting, ProgramTitle) VALUES ('2026-02-01', 'Alpha'), "
           "('2026-03-01', 'Zulu')");
    // Participation is inserted newest first.
    sql(c, "INSERT INTO MonthlyMeetingParticipation (MemberID, Meeting) VALUES "
           "(1, '2026-03-01'), (1, '2026-02-01')");
    const QString out = c.dir.filePath("sorted.pdf");
    QStringList args = {"--db", c.path,         "report",          "all-activities", "--member",
                        "1",    "--activities", "classes,monthly", "--out",          out};
    // The empty row passes no --sort at all, which tests the default.
    if (!sort.isEmpty())
        args << "--sort" << sort;
    const auto r = runProgram(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text = pdfText(out);
    // Soils (1/10) before Trees (1/17), Alpha (2/1) before Zulu (3/1): in
    // both sections the ascending orders put the first one first, and
    // differ from the newest-first order that a section used to keep.
    const int first = text.indexOf(order[0]), second = text.indexOf(order[1]);
    QVERIFY2(first >= 0 && second > first, qPrintable(text));
    // Alpha is both the earlier meeting and the first by name, so any ascending sort puts it
    // first. Descending sorts and the default put Zulu first.
    const QString meetingFirst = sort.startsWith("ascending") ? "Alpha" : "Zulu";
    const QString meetingSecond = meetingFirst == "Alpha" ? "Zulu" : "Alpha";
    QVERIFY2(text.indexOf(meetingFirst) < text.indexOf(meetingSecond), qPrintable(text));
}

void TestCliReport::otherFormats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("expect");
    // html carries the report's title as plain text, and rtf the format's opening header. xlsx
    // carries "PK", the signature of the zip archive the workbook is stored in.
    QTest::newRow("html") << "html" << QByteArray("Volunteer event participation by Ann Lee");
    QTest::newRow("rtf") << "rtf" << QByteArray("{\\rtf1");
    QTest::newRow("xlsx") << "xlsx" << QByteArray("PK");
}

void TestCliReport::otherFormats() {
    QFETCH(QString, format);
    QFETCH(QByteArray, expect);
    Chapter c;
    seed(c);
    // The file's extension matches --format.
    const QString out = c.dir.filePath("v." + format);
    const auto r = runProgram({"--db", c.path, "report", "volunteer-events", "--member", "1",
                               "--format", format, "--out", out});
    QCOMPARE(r.exitCode, 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Only the presence of the expected bytes is checked, anywhere in the file.
    QVERIFY(f.readAll().contains(expect));
}

// QTEST_MAIN builds the application object that QtTest picks for the modules linked, unlike the
// GUI-less main of the other two tests.
QTEST_MAIN(TestCliReport)
#include "tst_cli_report.moc"
