// Attendance counts of meetings, level rows made in bulk for interests and
// expertise, and deleting an event type.

#include "rules/lookupactions.h"
#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::Chapter;
using qf::test::rowsOf;

namespace {
// Exercises the lookup actions against a fresh test chapter in each test. exec runs setup SQL and
// fails the test with the statement and the driver's error. people adds two members and one
// contact for the actions to work on. Each test seeds tables, calls one action on c.dm, then reads
// the stored rows back with rowsOf and checks the messages the chapter collected.
void exec(Chapter& c, const QString& sql) {
    QSqlQuery q(c.dm->database());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + ": " + q.lastError().text()));
}

void people(Chapter& c) {
    exec(c, "INSERT INTO Members (MemberID, FirstName, LastName, WholeName) VALUES (1, 'Ann', "
            "'Lee', 'Ann Lee'), (2, 'Bo', 'Ray', 'Bo Ray')");
    exec(c, "INSERT INTO Contacts (ContactID, FirstName, LastName, WholeName) VALUES (1, 'Cy', "
            "'Po', 'Cy Po')");
}
} // namespace

class TestLookupActions : public QObject {
    Q_OBJECT
private slots:
    void attendanceCounts_data() {
        QTest::addColumn<bool>("board");
        QTest::newRow("board") << true;
        QTest::newRow("monthly") << false;
    }
    void attendanceCounts() {
        QFETCH(bool, board);
        Chapter c;
        people(c);
        const QString meetings = board ? "BoardMeetings" : "MonthlyMeetings";
        const QString part = board ? "BoardMeetingParticipation" : "MonthlyMeetingParticipation";
        // The stored counts 9, 9 and null do not match the participation rows, so each meeting
        // must be recounted rather than kept.
        exec(c, QString("INSERT INTO %1 (Meeting, Attendance) VALUES ('2021-01-05', 9), "
                        "('2021-02-05', 9), ('2021-03-05', NULL)")
                    .arg(meetings));
        exec(c, QString(
                    "INSERT INTO %1 VALUES (1, '2021-01-05'), (2, '2021-01-05'), (2, '2021-03-05')")
                    .arg(part));
        Table& t = board ? c.dm->TableBoardMeetings : c.dm->TableMonthlyMeetings;
        QVERIFY(updateMeetingAttendance(*c.dm, t));
        // Two members attended the first meeting, none the second and one the third, giving 2, 0
        // and 1. A meeting with no participation rows gets 0, not null.
        QCOMPARE(
            rowsOf(c.dm->database(),
                   QString("SELECT Meeting, Attendance FROM %1 ORDER BY Meeting").arg(meetings)),
            QStringList({"2021-01-05|2", "2021-02-05|0", "2021-03-05|1"}));
        QCOMPARE(c.messages.informations, QStringList{"Attendance has been updated."});
    }

    void attendanceOnEmptyTableOnlySaysSo() {
        Chapter c;
        QVERIFY(updateMeetingAttendance(*c.dm, c.dm->TableBoardMeetings));
        QCOMPARE(c.messages.informations, QStringList{"Attendance has been updated."});
        QVERIFY(c.messages.errors.isEmpty());
    }

    // Every meeting's count is written, or none: a refused meeting undoes
    // the counts written before it.
    void attendanceStopsAtRefusedMeeting() {
        Chapter c;
        exec(c, "INSERT INTO BoardMeetings (Meeting) VALUES ('2021-01-05'), ('2021-02-05')");
        // The hook runs before each row is posted. It refuses only the second meeting, after the
        // first has already been given its count.
        c.dm->TableBoardMeetings.beforePost.add([&](Dataset& ds) {
            if (ds.value("Meeting").toDate() == QDate(2021, 2, 5)) {
                c.dm->messages()->error("refused");
                throw Abort{};
            }
        });
        QVERIFY(!updateMeetingAttendance(*c.dm, c.dm->TableBoardMeetings));
        QCOMPARE(c.messages.errors, QStringList{"refused"});
        QVERIFY(c.messages.informations.isEmpty());
        // The first meeting's count was written before the refusal, so both still being null shows
        // that write was undone.
        QCOMPARE(rowsOf(c.dm->database(), "SELECT Attendance FROM BoardMeetings ORDER BY Meeting"),
                 QStringList({"<null>", "<null>"}));
        // The refused edit is cancelled: the table is back in Browse and its current row shows no
        // attendance.
        QCOMPARE(c.dm->TableBoardMeetings.state(), DataSetState::Browse);
        QVERIFY(c.dm->TableBoardMeetings.isNull("Attendance"));
    }

    void interestLevelsOncePerMemberAndInterest() {
        Chapter c;
        people(c);
        exec(c, "INSERT INTO Interests VALUES (1, 'Birds'), (2, 'Trees')");
        exec(c, "INSERT INTO InterestLevels VALUES (1, 'Birds', 3)");
        // Two members times two interests is four pairs. One pair already exists, so three rows
        // are added, and a second run finds nothing left to add. The existing level 3 is kept,
        // while new rows have no level.
        QCOMPARE(updateInterestLevels(*c.dm), 3);
        QCOMPARE(updateInterestLevels(*c.dm), 0);
        QCOMPARE(rowsOf(c.dm->database(), "SELECT MemberID, Interest, InterestLevel FROM "
                                          "InterestLevels ORDER BY MemberID, Interest"),
                 QStringList({"1|Birds|3", "1|Trees|<null>", "2|Birds|<null>", "2|Trees|<null>"}));
        // The permission is lowered again afterwards.
        QVERIFY(!c.dm->state.AllowInterestLevelInsert);
    }

    void expertiseLevels() {
        Chapter c;
        people(c);
        // The doubled quotes are SQL escaping. The stored expertise must come back with single
        // apostrophes, which shows the action copes with quotes inside a value.
        exec(c, "INSERT INTO ContactExpertise VALUES (1, 'O''Hara''s Botany')");
        QCOMPARE(updateExpertiseLevels(*c.dm), 1);
        QCOMPARE(
            rowsOf(c.dm->database(), "SELECT ContactID, Expertise FROM ContactExpertiseLevels"),
            QStringList{"1|O'Hara's Botany"});
    }

    void deletingEventTypeClearsEvents() {
        Chapter c;
        exec(c, "INSERT INTO VolunteerEventsType VALUES ('Kid''s Day'), ('Trail')");
        exec(c, "INSERT INTO VolunteerEvents (Event, EventType) VALUES ('A 1/1/2021', 'Kid''s "
                "Day'), ('B 1/2/2021', 'Trail')");
        Table& t = c.dm->TableVolunteerEventsType;
        QVERIFY(t.open());
        // The action takes no type name, so the table is opened and its current row placed on the
        // type to delete.
        QVERIFY(t.locate("EventType", "Kid's Day"));
        QVERIFY(deleteEventType(*c.dm));
        // Events of the deleted type keep their rows with a null type, and events of other types
        // are untouched. Only the chosen type row is removed.
        QCOMPARE(
            rowsOf(c.dm->database(), "SELECT Event, EventType FROM VolunteerEvents ORDER BY Event"),
            QStringList({"A 1/1/2021|<null>", "B 1/2/2021|Trail"}));
        QCOMPARE(rowsOf(c.dm->database(), "SELECT EventType FROM VolunteerEventsType"),
                 QStringList{"Trail"});
    }
};

QTEST_GUILESS_MAIN(TestLookupActions)
#include "tst_lookupactions.moc"
