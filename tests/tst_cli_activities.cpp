// The command line writes activity and participation rows through the same
// record rules as the screens: add and import refuse and accept exactly as
// the rules do (MemberID makes that member current), delete runs the
// before-delete rules, edit carries a changed event key along.

#include "clisupport.h"

#include <QFile>
#include <QtTest>

using qf::test::runProgram;
using qf::test::writeFile;

namespace {

// Ann (1, joined 5 March 2020) comes first in name order; Bo (2) has no
// joining date.
void fixture(const QString& path) {
    {
        // Each statement goes through sqlAt and its joined output must be empty; the doubled
        // quotes in 'O''Hare''s' are SQL escapes, so that event's key holds real apostrophes every
        // command below must pass through. Other has no end date, and Bo's participation row and
        // both NonMembers rows hang on the events deleted and edited below.
        for (
            const char* s : {
                "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, DateJoined) VALUES "
                "(1, 'Ann', 'Lee', 'Ann Lee', '2020-03-05'), (2, 'Bo', 'Ray', 'Bo Ray', NULL)",
                "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES (1, 'Spring', "
                "'2020-01-01')",
                "INSERT INTO Classes (Course, Class, ClassName, ClassDate) VALUES "
                "('Spring', 'Botany 3/4/2020', 'Botany', '2020-03-04'), "
                "('Spring', 'Botany 3/5/2020', 'Botany', '2020-03-05')",
                "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) VALUES "
                "('O''Hare''s 3/1/2020', 'O''Hare''s', '2020-03-01', '2020-03-10'), "
                "('Other 3/1/2020', 'Other', '2020-03-01', NULL)",
                "INSERT INTO NonMembers (MemberID, Event, EventDate, HoursVolunteers) VALUES "
                "(1, 'O''Hare''s 3/1/2020', '2020-03-02', 5), (1, 'Other 3/1/2020', '2020-03-02', "
                "6)",
                "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours) "
                "VALUES (2, 'O''Hare''s 3/1/2020', '2020-03-02', 1)",
                "INSERT INTO Interests VALUES (1, 'Birds')",
                "INSERT INTO InterestLevels (MemberID, Interest) VALUES (1, 'Birds')",
            })
            QCOMPARE(qf::test::sqlAt(path, s).join(' '), QString());
    }
}

// Runs the query command and returns its standard output: a CSV header line, then one line per
// row.
QString query(const QString& db, const QString& sql) {
    return runProgram({"--db", db, "query", sql}).out;
}

} // namespace

class TestCliActivities : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // chapters makes its databases inside dir, a QTemporaryDir removed with the test object.
    qf::test::CliChapters chapters{dir};

    // A new database in dir, filled by fixture, for one test function.
    QString fresh(const QString& name) {
        const QString p = chapters.fresh(name);
        fixture(p);
        return p;
    }

private slots:
    // The global data rows from engineRows make Qt run every test function once per row.
    void initTestCase_data() { qf::test::engineRows(); }
    // Qt calls cleanup after every run of a test function, once per data row.
    void cleanup() { chapters.drop(); }
    void addParticipation_data();
    void addParticipation();
    void importAllOrNothing();
    void importOutOfMemberOrder();
    void deleteRunsRules();
    void editCarriesEventKey();
};

void TestCliActivities::addParticipation_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rows");
    // Botany 3/4/2020 is the day before Ann joined; the lowercase class name still reaches the
    // joining-date rule, which refuses it, so no row is written.
    QTest::newRow("class before joining")
        << QStringList{"ClassParticipation", "MemberID=1", "Class=botany 3/4/2020"} << 1
        << "Cannot attend a class that occurred before they became a member. Please reselect class."
        << "";
    // The stored row shows the class in its known spelling and the letter uppercased, though both
    // were typed in lowercase.
    QTest::newRow("class on joining day")
        << QStringList{"ClassParticipation", "MemberID=1", "Class=botany 3/5/2020", "Recommend=y"}
        << 0 << ""
        << "1,Botany 3/5/2020,Y\n";
    // Bo has no joining date: accepted only because MemberID made Bo current.
    QTest::newRow("member made current")
        << QStringList{"ClassParticipation", "MemberID=2", "Class=Botany 3/4/2020"} << 0 << ""
        << "2,Botany 3/4/2020,\n";
    // The quoted text is matched as a plain class name and finds none, so nothing is written.
    QTest::newRow("unknown class")
        << QStringList{"ClassParticipation", "MemberID=2", "Class=x' OR '1'='1"} << 1
        << "Class entered does not match any known class!"
        << "";
    QTest::newRow("no such member")
        << QStringList{"ClassParticipation", "MemberID=9", "Class=Botany 3/4/2020"} << 1
        << "There is no member with MemberID 9."
        << "";
}

void TestCliActivities::addParticipation() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    const QString db = fresh("add.db");
    const auto r = runProgram(QStringList{"--db", db, "add"} + args);
    QCOMPARE(r.exitCode, exitCode);
    // An empty message means standard error is not checked.
    if (!message.isEmpty())
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // rows is what follows the header line; empty means the table stayed empty.
    QCOMPARE(query(db, "SELECT MemberID, Class, Recommend FROM ClassParticipation"),
             "MemberID,Class,Recommend\n" + rows);
}

void TestCliActivities::importAllOrNothing() {
    const QString db = fresh("import.db");
    const QString csv = dir.filePath("hours.csv");
    writeFile(csv, "MemberID,Event,EventDate,EventHours\n"
                   "2,o'hare's 3/1/2020,2020-03-03,2\n"
                   "1,O'Hare's 3/1/2020,2020-03-11,3\n"
                   "1,Other 3/1/2020,2020-03-20,\n");
    auto r = runProgram({"--db", db, "import", "VolunteerEventsParticipation", csv});
    // Without --keep-going one refused line stops the whole import: the table still holds only the
    // fixture's row.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("line 3: Event date cannot be after event end!"), qPrintable(r.err));
    QVERIFY(r.err.contains("nothing was imported"));
    const QString sql = "SELECT MemberID, Event, EventDate, EventHours FROM "
                        "VolunteerEventsParticipation ORDER BY EventDate";
    QCOMPARE(query(db, sql), QString("MemberID,Event,EventDate,EventHours\n"
                                     "2,O'Hare's 3/1/2020,2020-03-02,1\n"));
    // With --keep-going the two good lines go in and the exit code is still 1; the lowercase key
    // is stored as O'Hare's and the empty hours as 0.
    r = runProgram({"--db", db, "import", "VolunteerEventsParticipation", csv, "--keep-going"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("Imported 2 row(s)"), qPrintable(r.out));
    QCOMPARE(query(db, sql), QString("MemberID,Event,EventDate,EventHours\n"
                                     "2,O'Hare's 3/1/2020,2020-03-02,1\n"
                                     "2,O'Hare's 3/1/2020,2020-03-03,2\n"
                                     "1,Other 3/1/2020,2020-03-20,0\n"));
}

// Rows of several members in no order: every row meets the rules, the
// refused rows are named in the order of the file, and the rows kept are
// the same as in any order.
void TestCliActivities::importOutOfMemberOrder() {
    const QString db = fresh("unordered.db");
    const QString csv = dir.filePath("unordered.csv");
    writeFile(csv, "MemberID,Event,EventDate,EventHours\n"
                   "2,O'Hare's 3/1/2020,2020-03-12,1\n"
                   "1,O'Hare's 3/1/2020,2020-03-11,3\n"
                   "2,Other 3/1/2020,2020-03-05,1\n"
                   "1,Other 3/1/2020,2020-03-06,2\n"
                   "2,Other 3/1/2020,2020-03-07,4\n");
    auto r = runProgram({"--db", db, "import", "VolunteerEventsParticipation", csv});
    QCOMPARE(r.exitCode, 1);
    const qsizetype second = r.err.indexOf("line 2: Event date cannot be after event end!");
    const qsizetype third = r.err.indexOf("line 3: Event date cannot be after event end!");
    QVERIFY2(second >= 0 && third > second, qPrintable(r.err));
    r = runProgram({"--db", db, "import", "VolunteerEventsParticipation", csv, "--keep-going"});
    QVERIFY2(r.out.contains("Imported 3 row(s)"), qPrintable(r.out));
    // The kept rows are the fixture's and the three Other rows, whatever the member order in the
    // file.
    QCOMPARE(query(db, "SELECT MemberID, EventDate, EventHours FROM VolunteerEventsParticipation "
                       "ORDER BY EventDate"),
             QString("MemberID,EventDate,EventHours\n"
                     "2,2020-03-02,1\n"
                     "2,2020-03-05,1\n"
                     "1,2020-03-06,2\n"
                     "2,2020-03-07,4\n"));
}

void TestCliActivities::deleteRunsRules() {
    const QString db = fresh("delete.db");
    // A member's interest level cannot be deleted on its own.
    auto r = runProgram({"--db", db, "delete", "InterestLevels", "--where", "MemberID=1"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Individual member interests levels cannot be deleted!"),
             qPrintable(r.err));
    // The InterestLevels row is still there after the refused delete.
    QCOMPARE(query(db, "SELECT count(*) AS n FROM InterestLevels"), QString("n\n1\n"));
    // Deleting an event takes its non-member and participation rows along.
    r = runProgram({"--db", db, "delete", "VolunteerEvents", "--where", "Event=O'Hare's 3/1/2020"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("Deleted 1 row(s)"));
    QCOMPARE(query(db, "SELECT Event FROM NonMembers"), QString("Event\nOther 3/1/2020\n"));
    // Bo's only participation row belonged to O'Hare's, so none is left.
    QCOMPARE(query(db, "SELECT count(*) AS n FROM VolunteerEventsParticipation"),
             QString("n\n0\n"));
}

void TestCliActivities::editCarriesEventKey() {
    const QString db = fresh("edit.db");
    // A new EventStart changes the event's key from O'Hare's 3/1/2020 to O'Hare's 2/28/2020, and
    // the NonMembers and participation rows follow it.
    auto r = runProgram({"--db", db, "edit", "VolunteerEvents", "--where",
                         "Event=O'Hare's 3/1/2020", "EventStart=2020-02-28"});
    QCOMPARE(r.exitCode, 0);
    // Ordering by hours, 5 before 6, puts the O'Hare's row first.
    QCOMPARE(query(db, "SELECT Event FROM NonMembers ORDER BY HoursVolunteers"),
             QString("Event\nO'Hare's 2/28/2020\nOther 3/1/2020\n"));
    QCOMPARE(query(db, "SELECT Event FROM VolunteerEventsParticipation"),
             QString("Event\nO'Hare's 2/28/2020\n"));
    // A refused edit changes nothing.
    r = runProgram({"--db", db, "edit", "VolunteerEvents", "--where", "Event=O'Hare's 2/28/2020",
                    "EventEnd=2020-02-01"});
    // An end of 1 February, before the new start, is refused.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Start date cannot be after end date!"), qPrintable(r.err));
    // EventEnd keeps 2020-03-10 and the key keeps its new date.
    QCOMPARE(query(db, "SELECT Event, EventEnd FROM VolunteerEvents ORDER BY Event"),
             QString("Event,EventEnd\nO'Hare's 2/28/2020,2020-03-10\nOther 3/1/2020,\n"));
}

// QTest entry point without a GUI; the moc include supplies the Q_OBJECT code of this class.
QTEST_GUILESS_MAIN(TestCliActivities)
#include "tst_cli_activities.moc"
