// The miscellaneous reports and activity summaries over the chapter of
// tests/miscchapter.h, every row worked out by hand: the rows with their
// totals (null kept apart from zero), over the complete history and over a
// range; titles and dates lines; the rows a state report collects; and
// quillfern report NAME read back from the files it writes.

#include "miscchapter.h"
#include "reports/miscreports.h"
#include "store/dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace qf;
using namespace qf::reports;
using qf::test::Chapter;
using qf::test::runProgram;

namespace {

// A value as the tables below spell it: null, numbers with two decimals
// when not whole-number columns, dates as short dates.
QString spelled(const QVariant& v) {
    // Invalid and null variants both print as "null", so an empty cell never reads as 0; a zero
    // count still prints "0" and stays apart from a missing value.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    // Only values stored as double get the fixed two decimals, as in 2.5 giving "2.50"; integer
    // counts fall through to toString, so they read "2" and not "2.00".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2);
    // The expected strings write these dates as month/day/year without leading zeros, for example
    // 6/1/2024.
    if (v.typeId() == QMetaType::QDate)
        return shortDate(v.toDate());
    return v.toString();
}

// Each row becomes one string of cells joined by '|'. Row order is kept, so comparing the list
// checks the values and the order together. A report with no rows gives an empty list, which is
// what the empty expectations below mean.
QStringList rowsOf(const ReportData& d) {
    QStringList out;
    for (const QVariantList& r : d.rows) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << spelled(v);
        out << cells.join('|');
    }
    return out;
}

// Runs pdftotext through the test helper with -layout, writing to "-" so the text comes back on
// standard output. An error is only logged, so a failed run returns empty text and the later
// contains checks fail and print it.
QString pdfText(const QString& path) {
    QString error;
    const QString t = qf::test::poppler("pdftotext", {"-layout", path, "-"}, &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return t;
}

} // namespace

// Test cases for the miscellaneous report builder and for the command line's report subcommand,
// with several cases table-driven through a matching _data slot.
class TestReportMisc : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs every test function once for each global row added here; engineRows is the
    // helper that supplies those rows.
    void initTestCase_data() { qf::test::engineRows(); }
    void rows_data();
    void rows();
    void eventsSharingNameAndStart();
    void tiesAndHalves_data();
    void tiesAndHalves();
    void eventTypes_data();
    void eventTypes();
    void titlesAndDatesLine_data();
    void titlesAndDatesLine();
    void stateRowsOfOneBuilder_data();
    void stateRowsOfOneBuilder();
    void refusals_data();
    void refusals();
    void commandLine();
    void volunteerEventsOneFile_data();
    void volunteerEventsOneFile();
};

// Empty start and end strings ask for the complete history; expected holds the first part's rows
// as rowsOf spells them.
void TestReportMisc::rows_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    // The calendar year 2025, written in the month/day/year form the choice takes.
    const QString y0 = "1/1/2025", y1 = "12/31/2025";

    // In the Total row the member count is 2, not the sum 1+2, while the hours are summed: 2.00 +
    // 2.50 = 4.50. The date and the last two columns are null there, not zero.
    QTest::newRow("advanced training, history")
        << int(MiscAdvancedTraining) << QString() << QString()
        << QStringList{"Bats|6/1/2024|1|2.00|0|0", "Owls|5/1/2025|2|2.50|0|2",
                       "Total|null|2|4.50|null|null"};
    // The 2025 range drops Bats (6/1/2024), so Total keeps only Owls' 2.50 hours.
    QTest::newRow("advanced training, 2025")
        << int(MiscAdvancedTraining) << y0 << y1
        << QStringList{"Owls|5/1/2025|2|2.50|0|2", "Total|null|2|2.50|null|null"};
    // With nothing in range, advanced training returns no rows at all, not even a Total row.
    QTest::newRow("advanced training, nothing in range") << int(MiscAdvancedTraining) << "1/1/2030"
                                                         << "12/31/2030" << QStringList{};
    // Botany 2025: two attendances and one make-up.
    QTest::newRow("classes, history")
        << int(MiscClasses) << QString() << QString()
        << QStringList{"Botany|3/1/2024|1|2.50|0|1", "Botany|3/1/2025|3|7.50|1|1",
                       "Soils|4/1/2025|1|3.00|0|0", "Total|null|3|13.00|null|null"};
    // Unlike advanced training, classes still return a Total row when nothing is in range, with a
    // zero count and 0.00 hours rather than nulls.
    QTest::newRow("classes, nothing in range")
        << int(MiscClasses) << "1/1/2030"
        << "12/31/2030" << QStringList{"Total|null|0|0.00|null|null"};
    // Total hours here are Marsh's 8.00 and the member count 2.
    QTest::newRow("field trips, history")
        << int(MiscFieldTrips) << QString() << QString()
        << QStringList{"Marsh|7/1/2024|2|8.00|1|0", "Total|null|2|8.00|null|null"};
    // The only trip is in 2024, so the 2025 list is empty and has no Total row either.
    QTest::newRow("field trips, 2025") << int(MiscFieldTrips) << y0 << y1 << QStringList{};
    // 2.3 + 29.9 worked in March and 7.8 of Survey in January: exactly 40.00.
    QTest::newRow("volunteer events, history")
        << int(MiscVolunteerEvents) << QString() << QString()
        << QStringList{"Cleanup|3/10/2025|3/12/2025|Y|2|32.20|1.75|1|0",
                       "Fair|8/1/2023|8/1/2023|Y|1|4.00|1.00|1|0",
                       "Survey|12/20/2024|1/10/2025|N|2|10.80|0.10|0|1",
                       "Total|null|null|null|2|47.00|2.85|null|null"};
    // Fair (2023) drops out. Survey keeps only the 7.80 hours worked in January, and its member
    // count falls from 2 to 1. Travel totals are 1.75 + 0.10 = 1.85, against 2.85 over the
    // history.
    QTest::newRow("volunteer events, 2025: the hours worked in it")
        << int(MiscVolunteerEvents) << y0 << y1
        << QStringList{"Cleanup|3/10/2025|3/12/2025|Y|2|32.20|1.75|1|0",
                       "Survey|12/20/2024|1/10/2025|N|1|7.80|0.10|0|1",
                       "Total|null|null|null|2|40.00|1.85|null|null"};
    // The 2030-free range still lists Flo Kim's 2023 application, so the range has no effect here.
    QTest::newRow("applicants ignore the range")
        << int(MiscApplicants) << y0 << y1 << QStringList{"Flo Kim|1/15/2023", "Ed Roe|9/1/2025"};
    // Reports of this kind give one name per row and nothing else.
    QTest::newRow("background check")
        << int(MiscBackgroundCheck) << QString() << QString() << QStringList{"Ann Lee", "Bo Ray"};
    QTest::newRow("membership fee")
        << int(MiscMembershipFee) << QString() << QString() << QStringList{"Ann Lee", "Cy Moss"};
    QTest::newRow("waivers") << int(MiscWaivers) << y0 << y1 << QStringList{"Cy Moss", "Bo Ray"};
    // Columns are the course, its date, its class hours and its member count.
    QTest::newRow("courses with members")
        << int(MiscCourses) << QString() << QString()
        << QStringList{"Basic 2024|2/1/2024|40|2", "Basic 2025|2/1/2025|42|2"};
    // Ordered by value from largest down. Hal Ng has no company, so that cell is null.
    QTest::newRow("donations, history: largest first")
        << int(MiscDonations) << QString() << QString()
        << QStringList{"Hal Ng|null|Cash|250.00", "Gail Park|Park Co|Shovels|120.50",
                       "Hal Ng|null|Cash|75.00", "Gail Park|Park Co|Gloves|40.00"};
    QTest::newRow("donations, 2025")
        << int(MiscDonations) << y0 << y1
        << QStringList{"Hal Ng|null|Cash|250.00", "Gail Park|Park Co|Shovels|120.50"};
    // When no donation matches, one placeholder row is returned instead of an empty list.
    QTest::newRow("donations, none")
        << int(MiscDonations) << "1/1/2030"
        << "12/31/2030" << QStringList{"No donations found|null|null|null"};
    // Each section is a heading row with a null value, then its counts, then a null|null separator
    // row; the last section has no separator after it.
    QTest::newRow("member demographics") << int(MiscMemberDemographics) << y0 << y1
                                         << QStringList{"Gender|null",
                                                        "Unknown|1",
                                                        "Female|1",
                                                        "Male|1",
                                                        "null|null",
                                                        "Race|null",
                                                        "Black|1",
                                                        "White|2",
                                                        "null|null",
                                                        "Education Level|null",
                                                        "College|2",
                                                        "High School|1",
                                                        "null|null",
                                                        "Member Status|null",
                                                        "Total Members|3",
                                                        "Active Members|2",
                                                        "Graduated Members|2",
                                                        "Certified Members|1",
                                                        "null|null",
                                                        "Graduates by Year|null",
                                                        "Unknown|1",
                                                        "2024|1",
                                                        "2025|1",
                                                        "null|null",
                                                        "Certifications by Year|null",
                                                        "2024|2",
                                                        "2025|1",
                                                        "null|null",
                                                        "Milestone Levels|null",
                                                        "Bronze|1",
                                                        "None|2"};
    // Members without a date or hours show null. The order Lee, Moss, Ray follows the last names,
    // not the IDs 1, 3, 2.
    QTest::newRow("member hours, history") << int(MiscMemberHours) << QString() << QString()
                                           << QStringList{"1|Ann Lee|5/1/2024|5.00|3.25|14.10|1.60",
                                                          "3|Cy Moss|null|3.00|null|null|null",
                                                          "2|Bo Ray|6/1/2025|2.50|1.25|32.90|1.25"};
    // Limiting to 2025 changes Ann Lee's hours, for example 5.00 to 2.50 and 14.10 to 10.10, while
    // Cy Moss's 3.00 stays the same.
    QTest::newRow("member hours, 2025") << int(MiscMemberHours) << y0 << y1
                                        << QStringList{"1|Ann Lee|5/1/2024|2.50|1.25|10.10|0.60",
                                                       "3|Cy Moss|null|3.00|null|null|null",
                                                       "2|Bo Ray|6/1/2025|2.50|1.25|29.90|1.25"};
    // Cy Moss has no hours in 2024 and is dropped. A member who is kept shows null where there is
    // nothing in range, but Bo Ray's 0.00 is a recorded zero.
    QTest::newRow("member hours, 2024: members without hours left out")
        << int(MiscMemberHours) << "1/1/2024"
        << "12/31/2024"
        << QStringList{"1|Ann Lee|5/1/2024|2.50|2.00|null|null",
                       "2|Bo Ray|6/1/2025|null|null|3.00|0.00"};
    // Even a 2030 range leaves both members listed, with their level, the date it was reached and
    // their hours.
    QTest::newRow("milestone levels ignore the range")
        << int(MiscMilestoneLevels) << "1/1/2030"
        << "12/31/2030" << QStringList{"Ann Lee|Bronze|3/10/2025|15.70", "Bo Ray|None|null|34.15"};
    // Columns are the first name, last name, whole name, an entry count and the hours.
    QTest::newRow("non-member hours, history")
        << int(MiscNonMemberHours) << QString() << QString()
        << QStringList{"Ann|Lee|Ann Lee|3|7.75", "Bo|Ray|Bo Ray|1|0.10"};
    // The 2025 range lowers Ann Lee from 3 entries and 7.75 hours to 2 and 5.50.
    QTest::newRow("non-member hours, 2025")
        << int(MiscNonMemberHours) << y0 << y1
        << QStringList{"Ann|Lee|Ann Lee|2|5.50", "Bo|Ray|Bo Ray|1|0.10"};
}

// Each data row gets a new Chapter filled with the same fixture, so no row sees another row's
// writes.
void TestReportMisc::rows() {
    QFETCH(int, type);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    // The fourth field, "QFC", is the prefix that appears in titles such as "QFC Advanced
    // Training". Only the first part's rows are compared.
    const MiscReport r = buildMiscReport(*c.dm, {type, start, end, "QFC"});
    // On failure, the builder's message is printed with the check.
    QVERIFY2(r.outcome == MiscReport::Ready, qPrintable(r.message));
    QVERIFY(!r.parts.isEmpty());
    QCOMPARE(rowsOf(r.parts.first().data), expected);
}

// Events of one name and start date (three keys): members and likes are
// counted over all three, each member once; hours per end date and
// completion, the two alike events on one row.
void TestReportMisc::eventsSharingNameAndStart() {
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    // Three event keys share the name Walk and the start 5/1/2025. A and C end the same day and B
    // ends the next day, so they should fold into two rows by end date.
    qf::test::sqlOrDie(
        *c.dm, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, "
               "EventCompleted) VALUES ('Walk A', 'Walk', '2025-05-01', '2025-05-01', 'Y'), "
               "('Walk B', 'Walk', '2025-05-01', '2025-05-02', 'Y'), "
               "('Walk C', 'Walk', '2025-05-01', '2025-05-01', 'Y')");
    // Member 1 works on A and on B, and member 2 on C with NULL travel. Recommend is Y, N and
    // NULL.
    qf::test::sqlOrDie(*c.dm,
                       "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                       "EventHours, TravelHours, Recommend) VALUES "
                       "(1, 'Walk A', '2025-05-01', 2, 0.5, 'Y'), "
                       "(2, 'Walk C', '2025-05-01', 1.25, NULL, 'N'), "
                       "(1, 'Walk B', '2025-05-02', 3, 0, NULL)");
    // First row: A + C give 2 + 1.25 = 3.25 hours, and travel 0.5 plus NULL gives 0.50. Second
    // row: B gives 3.00 and 0.00. Both rows count 2 members, but the Total also counts 2, not 4,
    // because member 1 is counted once.
    const MiscReport r =
        buildMiscReport(*c.dm, {MiscVolunteerEvents, "5/1/2025", "5/31/2025", "QFC"});
    QVERIFY2(r.outcome == MiscReport::Ready, qPrintable(r.message));
    QCOMPARE(rowsOf(r.parts.first().data),
             (QStringList{"Walk|5/1/2025|5/1/2025|Y|2|3.25|0.50|1|1",
                          "Walk|5/1/2025|5/2/2025|Y|2|3.00|0.00|1|1",
                          "Total|null|null|null|2|6.25|0.50|null|null"}));
}

// Rows that tie in a list's order come in the order of their other columns
// and keys (written here in the opposite order), an empty value before
// every value, and hours typed with three decimals are rounded half away
// from zero to hundredths, on every engine.
void TestReportMisc::tiesAndHalves_data() {
    // The statements run in the order given, on an empty chapter, before the report is built.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("expected");
    // Two members, whose courses match the two rows inserted by courses below.
    const QString member = "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, "
                           "ReverseName, Course) VALUES (1, 'Ann', 'Lee', 'Ann Lee', 'Lee, Ann', "
                           "'Basic'), (2, 'Bo', 'Ray', 'Bo Ray', 'Ray, Bo', 'Alpha')";
    // Both courses share one date, and Basic is inserted first so that the expected name order is
    // not just insertion order.
    const QString courses = "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES "
                            "(2, 'Basic', '2025-02-01', 40), (1, 'Alpha', '2025-02-01', 30)";
    // Tied on date, the courses come out by name: Alpha before Basic.
    QTest::newRow("courses of one date")
        << int(MiscCourses) << QStringList{courses, member}
        << QStringList{"Alpha|2/1/2025|30|1", "Basic|2/1/2025|40|1"};
    // Zed (ID 11) is inserted before Amy (ID 10) on the same date; Amy is expected first.
    QTest::newRow("applicants of one date")
        << int(MiscApplicants)
        << QStringList{"INSERT INTO Applications (ApplicationID, FirstName, LastName, WholeName, "
                       "ReverseName, ApplicationReceived) VALUES "
                       "(11, 'Zed', 'Roe', 'Zed Roe', 'Roe, Zed', '2025-09-01'), "
                       "(10, 'Amy', 'Roe', 'Amy Roe', 'Roe, Amy', '2025-09-01')"}
        << QStringList{"Amy Roe|9/1/2025", "Zed Roe|9/1/2025"};
    // The applicant with a NULL date sorts ahead of a dated one.
    QTest::newRow("an applicant without a date first")
        << int(MiscApplicants)
        << QStringList{"INSERT INTO Applications (ApplicationID, FirstName, LastName, WholeName, "
                       "ReverseName, ApplicationReceived) VALUES "
                       "(11, 'Zed', 'Roe', 'Zed Roe', 'Roe, Zed', '2025-09-01'), "
                       "(12, 'Cy', 'Roe', 'Cy Roe', 'Roe, Cy', NULL)"}
        << QStringList{"Cy Roe|null", "Zed Roe|9/1/2025"};
    // All three donations are worth 20. The two Gloves rows come before Shovels and are not
    // merged, and the company is null because the friend has none.
    QTest::newRow("donations of one value by one friend")
        << int(MiscDonations)
        << QStringList{"INSERT INTO Friends (FriendID, FirstName, LastName, WholeName, "
                       "ReverseName) VALUES (1, 'Gail', 'Park', 'Gail Park', 'Park, Gail')",
                       "INSERT INTO Donations (FriendID, Date, DonatedItem, Value) VALUES "
                       "(1, '2025-02-01', 'Shovels', 20), (1, '2025-03-01', 'Gloves', 20), "
                       "(1, '2025-01-01', 'Gloves', 20)"}
        << QStringList{"Gail Park|null|Gloves|20.00", "Gail Park|null|Gloves|20.00",
                       "Gail Park|null|Shovels|20.00"};
    // 1.005 and 0.285 are just below their halves as doubles, 2.345 and
    // 0.125 exactly on them.
    QTest::newRow("member hours with three decimals")
        << int(MiscMemberHours)
        << QStringList{courses,
                       member,
                       "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, "
                       "TrainingHours) VALUES ('Owls 5/1/2025', 'Owls', '2025-05-01', 1.005)",
                       "INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES "
                       "(1, 'Owls 5/1/2025')",
                       "INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) "
                       "VALUES ('Basic', 'Soils 4/1/2025', 'Soils', '2025-04-01', 0.285)",
                       "INSERT INTO ClassParticipation (MemberID, Class) VALUES "
                       "(1, 'Soils 4/1/2025')",
                       "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) "
                       "VALUES ('Walk 3/1/2025', 'Walk', '2025-03-01', '2025-03-01')",
                       "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                       "EventHours, TravelHours) VALUES (1, 'Walk 3/1/2025', '2025-03-01', "
                       "2.345, 0.125)"}
        << QStringList{"1|Ann Lee|null|0.29|1.01|2.35|0.13"};
    // Each of the two attendances is rounded to 1.01 before summing, giving 2.02. Rounding the sum
    // 2.010 instead would give 2.01 and fail this row.
    QTest::newRow("training hours with three decimals, each attendance rounded")
        << int(MiscAdvancedTraining)
        << QStringList{courses, member,
                       "INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, "
                       "TrainingHours) VALUES ('Owls 5/1/2025', 'Owls', '2025-05-01', 1.005)",
                       "INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES "
                       "(1, 'Owls 5/1/2025'), (2, 'Owls 5/1/2025')"}
        << QStringList{"Owls|5/1/2025|2|2.02|0|0", "Total|null|2|2.02|null|null"};
    // Hours round per participation: 2.35 + 0.29 = 2.64, where the raw sum 2.630 would give 2.63.
    // Travel gives 0.13 + 1.01 = 1.14 rather than 1.13.
    QTest::newRow("event hours with three decimals")
        << int(MiscVolunteerEvents)
        << QStringList{courses, member,
                       "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd, "
                       "EventCompleted) VALUES ('Walk 3/1/2025', 'Walk', '2025-03-01', "
                       "'2025-03-01', 'Y')",
                       "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                       "EventHours, TravelHours) VALUES (1, 'Walk 3/1/2025', '2025-03-01', "
                       "2.345, 0.125), (2, 'Walk 3/1/2025', '2025-03-01', 0.285, 1.005)"}
        << QStringList{"Walk|3/1/2025|3/1/2025|Y|2|2.64|1.14|0|0",
                       "Total|null|null|null|2|2.64|1.14|null|null"};
}

// Unlike rows, the chapter is not filled, so only the listed statements supply data.
void TestReportMisc::tiesAndHalves() {
    QFETCH(int, type);
    QFETCH(QStringList, statements);
    QFETCH(QStringList, expected);
    Chapter c;
    for (const QString& s : statements)
        qf::test::sqlOrDie(*c.dm, s);
    // No range, so every inserted row counts.
    const MiscReport r = buildMiscReport(*c.dm, {type, QString(), QString(), "QFC"});
    QVERIFY2(r.outcome == MiscReport::Ready, qPrintable(r.message));
    QVERIFY(!r.parts.isEmpty());
    QCOMPARE(rowsOf(r.parts.first().data), expected);
}

// These are the event-type rows of the volunteer events report's second part: type, year, two
// decimal figures and the head counts.
void TestReportMisc::eventTypes_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    // Total sums each column and skips Outreach's nulls: 0.10 + 1.50 = 1.60, 0.20 + 2.25 = 2.45
    // and 100 + 5 + 10 = 115.
    QTest::newRow("history") << QString() << QString()
                             << QStringList{"Outreach|2023|null|null|100|80|20|60|40|10|20|50|15|5",
                                            "Survey|2024|0.10|0.20|5|5|0|3|2|0|0|5|0|0",
                                            "Trail|2025|1.50|2.25|10|7|3|6|4|1|2|5|1|1",
                                            "Total|null|1.60|2.45|115|92|23|69|46|11|22|60|16|6"};
    // Survey started in 2024 and ended in 2025: in both years' lists.
    QTest::newRow("2024") << "1/1/2024"
                          << "12/31/2024"
                          << QStringList{"Survey|2024|0.10|0.20|5|5|0|3|2|0|0|5|0|0",
                                         "Total|null|0.10|0.20|5|5|0|3|2|0|0|5|0|0"};
    // With nothing in range the second part has no rows, not even a Total.
    QTest::newRow("none") << "1/1/2030"
                          << "12/31/2030" << QStringList{};
}

// The volunteer events report always builds two parts here. This checks their layouts and compares
// only the second part's rows.
void TestReportMisc::eventTypes() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    const MiscReport r = buildMiscReport(*c.dm, {MiscVolunteerEvents, start, end, "QFC"});
    QVERIFY(r.outcome == MiscReport::Ready);
    QCOMPARE(r.parts.size(), 2);
    QCOMPARE(r.parts[0].layout, QStringLiteral("TFormQREvents"));
    QCOMPARE(r.parts[1].layout, QStringLiteral("TFormQREvents2"));
    QCOMPARE(rowsOf(r.parts[1].data), expected);
}

// The rows use raw integers 0 to 13, so this table pins each number to its layout and its title.
// Several types share TFormQRMisc or TFormQRPeople1.
void TestReportMisc::titlesAndDatesLine_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::newRow("0") << 0 << "TFormQRMisc"
                       << "QFC Advanced Training";
    QTest::newRow("1") << 1 << "TFormQRApplicants"
                       << "QFC Applicants";
    QTest::newRow("2") << 2 << "TFormQRPeople1"
                       << "QFC Members With Signed Background Check Form";
    QTest::newRow("3") << 3 << "TFormQRMisc"
                       << "QFC Classes";
    QTest::newRow("4") << 4 << "TFormQRCourse"
                       << "QFC Courses";
    QTest::newRow("5") << 5 << "TFormQRFriends"
                       << "QFC Friends";
    QTest::newRow("6") << 6 << "TFormQRMisc"
                       << "QFC Field Trips";
    QTest::newRow("7") << 7 << "TFormQRMembers"
                       << "QFC Member Demographics";
    QTest::newRow("8") << 8 << "TFormQRMemberHours"
                       << "QFC Member Hours and Status Dates";
    QTest::newRow("9") << 9 << "TFormQRPeople1"
                       << "QFC Members That Have Paid The Membership Fee";
    QTest::newRow("10") << 10 << "TFormQRLevels"
                        << "QFC Member Milestone Levels";
    QTest::newRow("11") << 11 << "TFormQRNonmembers"
                        << "QFC Non-Member Volunteer Hours";
    QTest::newRow("12") << 12 << "TFormQREvents"
                        << "QFC Volunteer Events";
    QTest::newRow("13") << 13 << "TFormQRPeople1"
                        << "QFC Members With Current Waiver";
}

// The dates are typed with leading zeros, and datesLine keeps them as typed; compare the 1/1/2025
// in commandLine.
void TestReportMisc::titlesAndDatesLine() {
    QFETCH(int, type);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    MiscReport r = buildMiscReport(*c.dm, {type, "01/01/2025", "12/31/2025", "QFC"});
    QVERIFY(r.outcome == MiscReport::Ready);
    QCOMPARE(r.parts.first().layout, layout);
    QCOMPARE(r.request.titleText, title);
    // As the boxes show the dates, also for the reports that ignore them.
    QCOMPARE(r.request.datesLine, QStringLiteral("from 01/01/2025 to 12/31/2025"));
    // Every miscellaneous report is marked with the Miscellaneous origin.
    QVERIFY(r.request.origin == Origin::Miscellaneous);
    // The same type without dates must give an empty dates line.
    r = buildMiscReport(*c.dm, {type, {}, {}, "QFC"});
    QVERIFY(r.request.datesLine.isEmpty());
}

// Dated rows use 2025, and their names start with PreviousYear; history rows start with Total.
// Numbers appear as plain text, such as 10.5 rather than 10.50.
void TestReportMisc::stateRowsOfOneBuilder_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("expected");
    // Classes in 2025 give 7.50 + 3.00 = 10.5 hours, and the history adds 2024's 2.50 to make 13.
    QTest::newRow("classes, dated")
        << int(MiscClasses) << true
        << QStringList{"PreviousYearClassHours|10.5", "PreviousYearInClasses|3"};
    QTest::newRow("classes, history")
        << int(MiscClasses) << false << QStringList{"TotalClassHours|13", "TotalInClasses|3"};
    QTest::newRow("training, dated")
        << int(MiscAdvancedTraining) << true << QStringList{"PreviousYearTrainingHours|2.5"};
    // With no trip in 2025, the figure is still written, as 0.
    QTest::newRow("trips, dated, none")
        << int(MiscFieldTrips) << true << QStringList{"PreviousYearFieldTripHours|0"};
    // Both Survey (2024 to 2025) and Trail count. Trail miles are 0.10 + 1.50 = 1.6, adults 5 + 7
    // = 12 and Caucasians 5 + 5 = 10, matching the event-types table.
    QTest::newRow("volunteer events, dated: hours worked in 2025, events starting or ending in it")
        << int(MiscVolunteerEvents) << true
        << QStringList{"PreviousYearVolunteerHours|40", "PreviousYearTravelHours|1.85",
                       "PreviousYearTrailMiles|1.6",    "PreviousYearAcresImpacted|2.45",
                       "PreviousYearPublicPresent|15",  "PreviousYearAdults|12",
                       "PreviousYearJuveniles|3",       "PreviousYearFemales|9",
                       "PreviousYearMales|6",           "PreviousYearAsians|1",
                       "PreviousYearBlacks|2",          "PreviousYearCaucasians|10",
                       "PreviousYearHispanics|1",       "PreviousYearIndians|1"};
    // This type adds no state rows at all.
    QTest::newRow("milestone levels add nothing")
        << int(MiscMilestoneLevels) << false << QStringList{};
    // Values appear unformatted (250, 120.5). The missing company is an empty cell, and 2025 has
    // donations, so the none row is not involved.
    QTest::newRow("donations: values as plain text, never the none row")
        << int(MiscDonations) << true
        << QStringList{"Hal Ng||Cash|250", "Gail Park|Park Co|Shovels|120.5"};
}

// The AnnualRows list is an out-parameter the builder appends to. A new list is made for each
// pass, so the passes cannot mix.
void TestReportMisc::stateRowsOfOneBuilder() {
    QFETCH(int, type);
    QFETCH(bool, dated);
    QFETCH(QStringList, expected);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    // With the list built (a report run with the rows collected) and
    // without it (the state report's own run): the same rows.
    for (bool figuresOnly : {false, true}) {
        misc::AnnualRows annual;
        MiscChoice choice = dated ? MiscChoice{type, "1/1/2025", "12/31/2025", "QFC"}
                                  : MiscChoice{type, {}, {}, "QFC"};
        choice.figuresOnly = figuresOnly;
        QVERIFY(buildMiscReport(*c.dm, choice, &annual).outcome == MiscReport::Ready);
        QStringList got;
        for (const QStringList& r : annual) {
            // Every state row has exactly four cells.
            QCOMPARE(r.size(), 4);
            // A figure row has its two trailing cells empty and is compared as name|value.
            // Donation rows keep all four cells, so Hal Ng's empty company shows as "||".
            got << (r[2].isEmpty() && r[3].isEmpty() ? r.mid(0, 2) : r).join('|');
        }
        QCOMPARE(got, expected);
    }
}

// Each row supplies one date without the other.
void TestReportMisc::refusals_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("start only") << "1/1/2025"
                                << "" << DatesBothOrNeitherMessage;
    QTest::newRow("end only") << ""
                              << "1/1/2025" << DatesBothOrNeitherMessage;
}

// The chapter is left empty, since the refusal must come before any data is read.
void TestReportMisc::refusals() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    Chapter c;
    misc::AnnualRows annual;
    // Passing annual checks that a refused run appends no state rows.
    const MiscReport r = buildMiscReport(*c.dm, {MiscClasses, start, end, "QFC"}, &annual);
    QVERIFY(r.outcome == MiscReport::Error);
    QCOMPARE(r.message, message);
    // A refusal produces neither parts nor state rows.
    QVERIFY(r.parts.isEmpty());
    QVERIFY(annual.isEmpty());
}

// Drives the real program. The settings file gives the QFC abbreviation, and --today fixes the
// current date.
void TestReportMisc::commandLine() {
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    const QString settings = c.dir.filePath("Quillfern.ini");
    qf::test::writeFile(settings, "[Address]\nAbbrev=QFC\n");
    // These flags are put in front of every run below.
    const QStringList global = {"--db", c.path, "--settings", settings, "--today", "2026-12-12"};

    // The command line takes ISO dates, but the dates line below reads 1/1/2025.
    const QString hours = c.dir.filePath("hours.pdf");
    auto r =
        runProgram(global + QStringList{"report", "member-hours", "--from", "2025-01-01", "--to",
                                        "2025-12-31", "--format", "pdf", "--out", hours});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QString text = pdfText(hours);
    QVERIFY2(text.contains("QFC Member Hours and Status Dates"), qPrintable(text));
    QVERIFY(text.contains("from 1/1/2025 to 12/31/2025"));
    QVERIFY(text.contains("Total Hours Earned in Chapter:"));
    // This is the same 32.20 + 7.80 as the rows table's 2025 volunteer total.
    QVERIFY(text.contains("40.00")); // volunteer hours of the year, summed exactly
    QVERIFY(text.contains("Cy Moss"));

    // A name both screens list: the chapter's summary without --member.
    const QString events = c.dir.filePath("events.pdf");
    // Without --member, volunteer-events means the chapter summary with both layouts.
    r = runProgram(global +
                   QStringList{"report", "volunteer-events", "--format", "pdf", "--out", events});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    text = pdfText(events);
    QVERIFY2(text.contains("QFC Volunteer Events"), qPrintable(text));
    QVERIFY(text.contains("Cleanup"));
    QVERIFY(text.contains("Juveniles")); // the event types, in the same file
    // The events part must come before the types part in the file.
    QVERIFY(text.indexOf("Cleanup") < text.indexOf("Juveniles"));

    // With --member 1, the same name gives Ann Lee's participation report, written over the
    // earlier events file.
    r = runProgram(global + QStringList{"report", "volunteer-events", "--member", "1", "--format",
                                        "pdf", "--out", events});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(pdfText(events).contains("Volunteer event participation by Ann Lee"));

    // --list prints one report name per line. Each of the fourteen names must match a whole line.
    r = runProgram(global + QStringList{"report", "--list"});
    for (const char* name :
         {"applicants", "background-check", "courses", "donations", "member-demographics",
          "member-hours", "membership-fee", "milestone-levels", "non-member-hours", "waivers",
          "classes", "advanced-training", "field-trips", "volunteer-events"})
        QVERIFY2(r.out.split('\n').contains(QString::fromLatin1(name)), name);

    // Only --from is given, so the run must exit with 1, print the refusal on stderr and write no
    // file.
    r = runProgram(global + QStringList{"report", "classes", "--from", "2025-01-01", "--out",
                                        c.dir.filePath("x.pdf")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(DatesBothOrNeitherMessage));
    QVERIFY(!QFile::exists(c.dir.filePath("x.pdf")));
}

// The extension is written in capitals, and xlsx output is saved with an XLS extension. The file
// name is not required to match the format.
void TestReportMisc::volunteerEventsOneFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("pdf") << "pdf"
                         << "PDF";
    QTest::newRow("html") << "html"
                          << "HTML";
    QTest::newRow("rtf") << "rtf"
                         << "RTF";
    QTest::newRow("xlsx") << "xlsx"
                          << "XLS";
}

// Both layouts of the volunteer events report go into the one file (the
// file that is mailed), the event types after the events, and a document
// that numbers its pages goes on counting at the second layout.
void TestReportMisc::volunteerEventsOneFile() {
    QFETCH(QString, format);
    QFETCH(QString, extension);
    Chapter c;
    qf::test::fillMiscChapter(*c.dm);
    // A new folder for the output, so the entryList check below sees only this run's files.
    const QString folder = c.dir.filePath("out");
    QVERIFY(QDir().mkpath(folder));
    const QString out = QDir(folder).filePath("Volunteer Events Report." + extension);
    // This run has no --settings, and the titles checked below read "Local QF Volunteer Events".
    const auto r = runProgram(
        {"--db", c.path, "report", "volunteer-events", "--format", format, "--out", out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Exactly one file is written; the second layout creates no file of its own.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(out).fileName()});

    if (format == "pdf") {
        // Each layout fills one page here: the events, then the types.
        const QStringList pages = pdfText(out).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages[0].contains("Page: 1") && pages[0].contains("Cleanup"),
                 qPrintable(pages[0]));
        QVERIFY(!pages[0].contains("Juveniles"));
        QVERIFY2(pages[1].contains("Page: 2") && pages[1].contains("Juveniles"),
                 qPrintable(pages[1]));
        // The second page must not start counting again at 1.
        QVERIFY(!pages[1].contains("Page: 1"));
        // The title is repeated on the second layout's page.
        QVERIFY(pages[1].contains("Local QF Volunteer Events"));
        return;
    }
    // An xlsx file is a zip archive, and unzip -p prints one of its members to standard output.
    if (format == "xlsx") {
        // A sheet per layout.
        auto member = [&](const QString& name) {
            QProcess p;
            p.start("unzip", {"-p", out, name});
            p.waitForFinished(60000);
            // A failed or missing member gives an empty string, so the checks below fail instead
            // of crashing.
            return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
        };
        QVERIFY(!member("xl/worksheets/sheet1.xml").isEmpty());
        // &P is the spreadsheet header code for the page number, escaped as &amp;P in the XML.
        QVERIFY(member("xl/worksheets/sheet2.xml").contains("Page: &amp;P"));
        // Cell texts from both sheets are kept in the shared strings.
        const QString strings = member("xl/sharedStrings.xml");
        QVERIFY(strings.contains("Cleanup") && strings.contains("Juveniles"));
        return;
    }
    // The html and rtf outputs are read as text and searched by position.
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.indexOf("Cleanup") >= 0);
    QVERIFY(text.indexOf("Cleanup") < text.indexOf("Juveniles"));
    // The types heading comes before the type rows, and all of them come after the events.
    QVERIFY(text.indexOf("Juveniles") < text.indexOf("Outreach"));
    if (format == "html") {
        // The second layout's headings start a new printed page.
        QCOMPARE(text.count("<h1>Local QF Volunteer Events</h1>"), 2);
        // The page break falls after the events and before the second layout's heading.
        QVERIFY(text.indexOf("break-before: page") < text.lastIndexOf("<h1>"));
        QVERIFY(text.indexOf("break-before: page") > text.indexOf("Cleanup"));
    } else {
        // The title appears once for each layout.
        QCOMPARE(text.count("Local QF Volunteer Events"), 2);
        // A section per layout, the page field in each header, numbers
        // running on.
        QCOMPARE(text.count("\\sect\n"), 1);
        QCOMPARE(text.count("\\fldinst PAGE"), 2);
        // A \pgnrestart in the second section would set its page numbers back to 1.
        QVERIFY(!text.contains("\\pgnrestart"));
    }
}

// Qt Test's main for a test that needs no GUI; the moc include that follows is needed because the
// Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(TestReportMisc)
#include "tst_report_misc.moc"
