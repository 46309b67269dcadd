// quillfern attendance: one activity recorded for many members, the member
// attributes set for many, through the same actions and rules as the bulk
// attendance screen: every member or none, no duplicates on a second run,
// the screen's messages, and usage errors that touch nothing.

#include "clisupport.h"

#include <QFile>
#include <QtTest>

using qf::test::runProgram;

namespace {

// Runs statements on the chapter directly (fixtures, read-backs), past the
// program.
QStringList onFile(const QString& path, const QStringList& statements) {
    // Collects the rows of every statement in order, so a caller that passes a single read-back
    // gets exactly that query's rows.
    QStringList rows;
    for (const QString& s : statements) {
        const QStringList got = qf::test::sqlAt(path, s);
        // sqlAt reports a failing statement as a first row starting "ERROR: ". qFatal ends the
        // whole run there, because a fixture that did not load would make every later comparison
        // meaningless.
        if (!got.isEmpty() && got.first().startsWith("ERROR: "))
            qFatal("%s: %s", qPrintable(s), qPrintable(got.first()));
        rows << got;
    }
    return rows;
}

// Ann (1) joined on 5 March 2020, Bo (2) has no joining date, Cy (3) joined
// on 6 March; Ann is of the Spring course, Cy of the Fall one.
const QStringList Fixture = {
    "INSERT INTO Members (MemberID, FirstName, LastName, WholeName, ReverseName, DateJoined, "
    "Course) VALUES (1, 'Ann', 'Lee', 'Ann Lee', 'Lee, Ann', '2020-03-05', 'Spring'), "
    "(2, 'Bo', 'Ray', 'Bo Ray', 'Ray, Bo', NULL, NULL), "
    "(3, 'Cy', 'Po', 'Cy Po', 'Po, Cy', '2020-03-06', 'Fall')",
    "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES (1, 'Spring', '2020-01-01'), "
    "(2, 'Fall', '2019-09-01')",
    "INSERT INTO Classes (Course, Class, ClassName, ClassDate) VALUES "
    "('Spring', 'Botany 3/5/2020', 'Botany', '2020-03-05'), "
    "('Spring', 'Soils 3/10/2020', 'Soils', '2020-03-10')",
    "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventEnd) VALUES "
    "('Cleanup 3/10/2020', 'Cleanup', '2020-03-10', '2020-03-12')",
    "INSERT INTO MonthlyMeetings (Meeting) VALUES ('2020-03-10')",
    "INSERT INTO ClassParticipation (MemberID, Class, Recommend) VALUES "
    "(1, 'Soils 3/10/2020', 'Y')",
};

// Ordering by rowid gives the rows in insertion order. coalesce turns a NULL Recommend into an
// empty field, so a blank recommendation reads as "1|Soils 3/10/2020|".
const QString Classes =
    "SELECT MemberID, Class, coalesce(Recommend, '') FROM ClassParticipation ORDER BY rowid";

} // namespace

class TestCliAttendance : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    qf::test::CliChapters chapters{dir};

    // Each case gets its own new chapter with the fixture loaded. This lets one case's writes
    // never reach another.
    QString fresh() {
        const QString p = chapters.fresh("chapter.db");
        onFile(p, Fixture);
        return p;
    }

private slots:
    // Every test function runs once per global data row that engineRows adds, so each case is
    // checked on every engine it lists.
    void initTestCase_data() { qf::test::engineRows(); }
    // cleanup runs after every data row and drops the chapters made for it.
    void cleanup() { chapters.drop(); }
    void records_data();
    void records();
    void refusedOrWrong_data();
    void refusedOrWrong();
};

// Each run twice: the second finds every row there and adds nothing.
void TestCliAttendance::records_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("rows");
    // Ann already has a Soils row marked Y. It is updated to N and Cy's row is added, so the
    // result is two rows, not three.
    QTest::newRow("class, existing row re-recorded")
        << QStringList{"--type",    "class", "--activity", "Soils 3/10/2020",
                       "--members", "1,3",   "--action",   "not-recommended"}
        << "Not Recommended: Soils 3/10/2020, 2 members\n"
        << "" << Classes << QStringList{"1|Soils 3/10/2020|N", "3|Soils 3/10/2020|N"};
    // Soils belongs to the Spring course. Only Ann is of Spring, Bo has no joining date and Cy is
    // of Fall, so one member is chosen. Blank stores NULL, which shows as the empty last field.
    QTest::newRow("class, eligible of the course")
        << QStringList{"--type",          "class",      "--activity",
                       "Soils 3/10/2020", "--eligible", "--limit-to-course",
                       "--action",        "blank"}
        << "Recommendation Blank: Soils 3/10/2020, 1 member\n"
        << "" << Classes << QStringList{"1|Soils 3/10/2020|"};
    // Without the course limit, both Ann (joined 3/5) and Cy (joined 3/6) joined on or before the
    // class day 3/10. Bo, with no joining date, is still left out, giving 2 members.
    QTest::newRow("class, eligible of any course")
        << QStringList{"--type",     "class",    "--activity", "Soils 3/10/2020",
                       "--eligible", "--action", "recommended"}
        << "Recommended: Soils 3/10/2020, 2 members\n"
        << "" << Classes << QStringList{"1|Soils 3/10/2020|Y", "3|Soils 3/10/2020|Y"};
    // Did not attend removes rows rather than adding them. Ann's fixture row goes too, so the
    // table ends empty.
    QTest::newRow("class, did not attend")
        << QStringList{"--type",    "class", "--activity", "Soils 3/10/2020",
                       "--members", "1,3",   "--action",   "did-not-attend"}
        << "Did Not Attend: Soils 3/10/2020, 2 members\n"
        << "" << Classes << QStringList{};
    // The meeting is named by its ISO date, but the message prints it as 3/10/2020.
    QTest::newRow("monthly meeting by its date")
        << QStringList{"--type",     "monthly-meeting", "--activity", "2020-03-10",
                       "--eligible", "--action",        "attended"}
        << "Attended: 3/10/2020, 2 members\n"
        << ""
        << "SELECT MemberID, Meeting FROM MonthlyMeetingParticipation ORDER BY rowid"
        << QStringList{"1|2020-03-10", "3|2020-03-10"};
    // The reminder goes to stderr even though the run succeeds. Hours are stored as 0, and the row
    // carries the service date, not the event's start.
    QTest::newRow("volunteer event on a day")
        << QStringList{"--type",         "volunteer-event",
                       "--activity",     "Cleanup 3/10/2020",
                       "--members",      "3",
                       "--action",       "recommended",
                       "--service-date", "2020-03-11"}
        << "Recommended: Cleanup 3/10/2020, 1 member\n"
        << "Please remember to set the event hours and travel hours for each individual\n"
        << "SELECT MemberID, Event, EventDate, EventHours, TravelHours, Recommend FROM "
           "VolunteerEventsParticipation"
        << QStringList{"3|Cleanup 3/10/2020|2020-03-11|0|0|Y"};
    // Attributes need no joining date, so Bo is accepted. Ann is not listed, so her NULL waiver
    // stays and shows as empty.
    QTest::newRow("waivers yes, no joining date needed")
        << QStringList{"--attribute", "waivers", "--value", "yes", "--members", "2,3"}
        << "Waivers: Yes for 2 members\n"
        << ""
        << "SELECT MemberID, coalesce(CAST(CurrentWaiver AS TEXT), '') FROM Members ORDER BY "
           "MemberID"
        << QStringList{"1|", "2|1", "3|1"};
    // For an attribute, --eligible chooses all three members, including Bo.
    QTest::newRow("membership fees no for everyone")
        << QStringList{"--attribute", "membership-fees", "--value", "no", "--eligible"}
        << "Membership Fees: No for 3 members\n"
        << ""
        << "SELECT MemberID, coalesce(CAST(MemberPaid AS TEXT), '') FROM Members ORDER BY MemberID"
        << QStringList{"1|0", "2|0", "3|0"};
}

void TestCliAttendance::records() {
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, check);
    QFETCH(QStringList, rows);
    const QString db = fresh();
    // The second run must print the same message and leave the same rows. The count therefore
    // reflects members chosen, not rows newly added.
    for (int run = 0; run < 2; ++run) {
        const auto r = runProgram(QStringList{"--db", db, "attendance"} + args);
        // QCOMPARE stops at the first mismatch, so a failing run shows its stderr before its exit
        // code.
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
        QCOMPARE(onFile(db, {check}), rows);
    }
}

// Refusals and wrong arguments: the message, the exit status, and every
// table as it was.
void TestCliAttendance::refusedOrWrong_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    // Botany was held on 2020-03-05 and Cy joined on 03-06. Ann's row is valid, but because
    // refusal is all or none, hers is not recorded either.
    QTest::newRow("Cy joined the day after the class")
        << QStringList{"--type",    "class", "--activity", "Botany 3/5/2020",
                       "--members", "1,3",   "--action",   "recommended"}
        << 1
        << "Cannot attend a class that occurred before they became a member. Please reselect "
           "class.\nNothing was recorded: the row of Cy Po was refused.\n";
    // Member 1 exists, but the unknown 9 stops the whole batch, so member 1's waiver is left
    // unchanged.
    QTest::newRow("no such member")
        << QStringList{"--attribute", "waivers", "--value", "yes", "--members", "1,9"} << 1
        << "There is no member number 9.\nNothing was recorded: the row of member 9 was "
           "refused.\n";
    // A volunteer event without --service-date is refused with exit 1 and the screen's own
    // message.
    QTest::newRow("no service date")
        << QStringList{"--type", "volunteer-event", "--activity", "Cleanup 3/10/2020", "--members",
                       "1",      "--action",        "recommended"}
        << 1 << "Please select date first!\n";
    // No class named Rocks exists. The message covers both causes, because an empty choice cannot
    // tell them apart.
    QTest::newRow("nobody eligible")
        << QStringList{"--type",     "class",    "--activity", "Rocks 3/10/2020",
                       "--eligible", "--action", "recommended"}
        << 1
        << "quillfern: No member can be chosen for \"Rocks 3/10/2020\": there is no such "
           "activity, or no member who has not left joined on or before its day.\n";
    // Exit 2 marks a usage error. An empty err here means only that some message must appear, not
    // its exact text.
    QTest::newRow("meetings carry no recommendation")
        << QStringList{"--type", "monthly-meeting", "--activity",     "2020-03-10", "--members",
                       "1",      "--action",        "not-recommended"}
        << 2 << "";
    QTest::newRow("an attribute as --type")
        << QStringList{"--type", "waivers", "--members", "1", "--value", "yes"} << 2 << "";
    QTest::newRow("members and eligible")
        << QStringList{"--type",     "class",    "--activity", "Soils 3/10/2020", "--members", "1",
                       "--eligible", "--action", "blank"}
        << 2 << "";
    // Members must be separated by commas, so a semicolon makes a usage error.
    QTest::newRow("bad member list")
        << QStringList{"--type",    "class", "--activity", "Soils 3/10/2020",
                       "--members", "1;3",   "--action",   "blank"}
        << 2 << "";
    // The service date must be in ISO form, as in the successful volunteer case; the M/D/YYYY form
    // is refused.
    QTest::newRow("bad service date")
        << QStringList{"--type", "volunteer-event", "--activity", "Cleanup 3/10/2020", "--members",
                       "1",      "--action",        "blank",      "--service-date",    "3/11/2020"}
        << 2 << "";
}

void TestCliAttendance::refusedOrWrong() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const QString db = fresh();
    // This snapshot of the chapter is compared after the run, proving the refusal wrote nothing.
    const QByteArray before = qf::test::chapterState(db);
    const auto r = runProgram(QStringList{"--db", db, "attendance"} + args);
    QCOMPARE(r.exitCode, exitCode);
    if (!err.isEmpty())
        QCOMPARE(r.err, err);
    else
        QVERIFY(!r.err.isEmpty());
    // A refused or wrong run prints nothing on stdout; its message goes to stderr only.
    QCOMPARE(r.out, QString());
    QCOMPARE(qf::test::chapterState(db), before);
}

QTEST_GUILESS_MAIN(TestCliAttendance)
#include "tst_cli_attendance.moc"
