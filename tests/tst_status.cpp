// The member status evaluation: activity, graduation, certification windows
// and milestone levels, the whole run as one unit, and the arithmetic behind
// them.

#include "statusfixture.h"
#include "testsupport.h"

#include "demo/demo.h"
#include "rules/recordrules.h"
#include "status/evaluation.h"
#include "status/standing.h"
#include "store/dates.h"
#include "store/jobcontrol.h"
#include "upkeep/chaptercopy.h"
#include "upkeep/safetycopy.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using namespace qf::status;
using qf::test::rowsOf;
using qf::test::StatusFixture;

namespace {

// Parses an ISO date such as "2007-03-10" for the data tables; a string that does not parse gives
// an invalid QDate, which would make the case fail its comparison instead of the test stopping.
QDate d(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The passes as a chapter has always run them: statements per member, with
// the union and the sums left to the database, results written straight
// into the tables. Used to check that the bulk evaluation gives the same.
class ReferenceEvaluation {
public:
    // Works on the given connection with a fixed today and option set, so it can run on a copy of
    // the chapter and be compared row by row with the bulk evaluation run on the original.
    ReferenceEvaluation(QSqlDatabase db, const QDate& today, const Options& o)
        : m_db(std::move(db)), m_today(today), m_o(o) {}

    // Runs the four passes in order on all members: activity, graduation, certification,
    // milestones. Pass 3 needs the graduation results of pass 2, kept in a local hash, and the
    // caller wraps the whole run in one transaction.
    void run() {
        // Members are read once, ordered by ID; every later pass loops over this list and never
        // re-reads Members, so it sees the values stored before the run.
        QSqlQuery members(m_db);
        members.exec("SELECT MemberID, GraduationDate, Course, DateJoined, MilestoneLevel "
                     "FROM Members ORDER BY MemberID");
        // One member as read before any pass. Later passes use these values even after an earlier
        // pass has rewritten the same columns, for example the graduation date that pass 2 may
        // empty.
        struct M {
            int id;
            QDate graduation, joined;
            QString course, level;
        };
        // Filled in MemberID order; a null MilestoneLevel is read as "0", so pass 4 treats an
        // empty level like a stored "0" and writes "None" over it.
        QList<M> all;
        while (members.next())
            all.append({members.value(0).toInt(), date(members.value(1)), date(members.value(3)),
                        members.value(2).toString(),
                        members.value(4).isNull() ? QString("0") : members.value(4).toString()});
        // Pass 1
        for (const M& m : all) {
            // The graduation date is the starting candidate, so a member with no activity at all
            // but a graduation date gets that date as LastActive; with neither, the date stays
            // invalid and LastActive is written as NULL.
            QDate last = m.graduation;
            QStringList queries = {
                "select max(EventDate) from VolunteerEventsParticipation where MemberID=?",
                "select max(TripDate) from FieldTrips,FieldTripParticipation where "
                "FieldTrips.Trip=FieldTripParticipation.Trip and MemberID=?",
                "select max(ClassDate) from Classes,ClassParticipation where "
                "Classes.Class=ClassParticipation.Class and MemberID=?",
                "select max(TrainingDate) from AdvancedTraining,AdvancedTrainingParticipation "
                "where "
                "AdvancedTraining.Training=AdvancedTrainingParticipation.Training and MemberID=?"};
            // Board and monthly meetings are only candidates when the option is on; otherwise a
            // meeting after the last other activity changes nothing.
            if (m_o.MeetingsAffectActivity)
                queries << "select max(Meeting) from BoardMeetingParticipation where MemberID=?"
                        << "select max(Meeting) from MonthlyMeetingParticipation where MemberID=?";
            // Each query is an aggregate max, so it always yields one row; a member with no rows
            // of that kind gets NULL, which date() turns into an invalid QDate that never replaces
            // the current latest.
            for (const QString& q : queries) {
                const QDate d = date(value(q, {m.id}));
                if (d.isValid() && (!last.isValid() || d > last))
                    last = d;
            }
            // Active means the latest date is at most 365 days before today. With today
            // 2026-12-12, a last day of 2025-12-12 is 365 days back and active; 2025-12-11 is 366
            // days back and not. Transfer rows are never read in this pass.
            write("update Members set LastActive=?, Active=? where MemberID=?",
                  {last.isValid() ? QVariant(isoDate(last)) : QVariant(),
                   last.isValid() && last.daysTo(m_today) <= 365, m.id});
        }
        // Pass 2
        QHash<int, QDate> graduation;
        // Pass 2 compares the course's required class hours with the class hours attended plus any
        // hours carried over as Classes transfers.
        for (const M& m : all) {
            // A course name that matches no Courses row yields no row, so value() gives an invalid
            // QVariant and required becomes 0.0 here.
            const double required =
                value("select ClassHours from Courses where Course=?", {m.course}).toDouble();
            double hours = value("select sum(ClassHours) from Classes,ClassParticipation where "
                                 "Classes.Class=ClassParticipation.Class and MemberID=?",
                                 {m.id})
                               .toDouble();
            const QVariant t = value(
                "select sum(Hours) from Transfer where Event='Classes' and MemberID=?", {m.id});
            // Only transfers whose Event is 'Classes' reach here; Training and Volunteer transfers
            // never count toward graduation.
            if (!t.isNull())
                hours += t.toDouble();
            // Graduation fails only when strictly short: 38 class hours plus 2 carried over make
            // 40, which is not below a 40-hour course, so the member graduates; with 1.5 carried
            // over the total is 39.5 and the date is emptied.
            if (required > hours) {
                write("update Members set Graduated=0, GraduationDate=NULL, Certified=0 where "
                      "MemberID=?",
                      {m.id});
            } else {
                // Only graduates get an entry, holding the graduation date read at the start; pass
                // 3 looks members up here, so everyone who failed pass 2 has an invalid date and
                // is skipped there.
                graduation[m.id] = m.graduation;
                // Certified is cleared for every graduate too; pass 3 sets it again only when the
                // last certification window was reached.
                write("update Members set Graduated=1, Certified=0 where MemberID=?", {m.id});
            }
        }
        // Pass 3
        write("delete from MemberCertifications where MemberID>0", {});
        for (const M& m : all) {
            // A member missing from the hash gets a default QDate, which is invalid.
            const QDate grad = graduation.value(m.id);
            if (!m.joined.isValid() || !grad.isValid())
                continue;
            // Either joining plus the configured months or graduation plus twelve months.
            // QDate::addMonths clamps to the month's end, so joining on 2024-11-30 plus 15 months
            // gives 2026-02-28.
            const QDate limit = m_o.InitialCertRequired ? m.joined.addMonths(m_o.InitialCertMonths)
                                                        : grad.addMonths(12);
            // Windows are counted from the joining year; window i covers year y + i.
            const int y = m.joined.year();
            bool before = false;
            // One window per year from joining to today's year; a member who joined after today's
            // year gets no window at all and stays uncertified.
            for (int i = 0; i <= m_today.year() - y; ++i) {
                // Example with joining 2007-03-10 and limit 2008-06-01: window 0 runs 2007-03-10
                // to 2007-12-31; window 1, still uncertified and with the limit in 2008, runs
                // 2007-03-10 to 2008-06-01; window 2 is the calendar year 2009. Had the limit been
                // 2009-02-28, window 1 would end 2008-12-31 and window 2 run from joining to the
                // limit.
                QDate s(y + i, 1, 1), e(y + i, 12, 31);
                if (i == 0)
                    s = m.joined;
                else if (i <= 2 && !before && limit.year() == y + i)
                    s = m.joined, e = limit;
                else if (i == 1 && !before)
                    s = m.joined;
                // Each window's result replaces the last, so after the loop it tells whether the
                // most recent window was reached; it also decides the shape of the next window.
                before = window(m.id, s, e, grad);
            }
            // The member's Certified column reflects only the final window, whatever earlier years
            // produced.
            write("update Members set Certified=? where MemberID=?", {before, m.id});
        }
        // Pass 4
        write("delete from MemberMilestones where MemberID>0", {});
        for (const M& m : all) {
            QSqlQuery q(m_db);
            // Hours are summed per day before accumulating, so two events on one day add both: 150
            // and 150 on 2020-01-01 give 300 that day and a single Bronze row. Transfers are never
            // read here.
            q.prepare("select EventDate, sum(EventHours+TravelHours) as Event from "
                      "VolunteerEventsParticipation where MemberID=? group by EventDate order by "
                      "EventDate");
            q.addBindValue(m.id);
            q.exec();
            // Running total across days in date order; level and previous start as "None", so a
            // member without hours writes no rows.
            double total = 0;
            QString level = "None", previous = "None";
            QVariant lastDay;
            while (q.next()) {
                total += q.value(1).toDouble();
                // The level for the running total so far; levels only rise because the total only
                // grows when no hours are negative.
                level = milestoneOf(total);
                // Remembers the last day with hours whether or not it crossed a level; this, not
                // the crossing date, becomes DateMilestoneReached.
                lastDay = q.value(0);
                // A row is inserted only when the level changes: 200, 300 and 700 cumulative hours
                // give Bronze on the second day and BSilver on the third, and a fourth day
                // reaching 701 adds nothing.
                if (level != previous) {
                    write("insert into MemberMilestones (MemberID, MileStoneLevel, MilestoneDate) "
                          "values (?, ?, ?)",
                          {m.id, level, q.value(0)});
                    previous = level;
                }
            }
            // The member row is only rewritten when the level differs from the stored one; a
            // stored Bronze that is still Bronze keeps its old DateMilestoneReached, while a
            // stored "0" becoming "None" writes the last day with hours, or NULL when there was
            // none.
            if (m.level != level)
                write(
                    "update Members set MilestoneLevel=?, DateMilestoneReached=? where MemberID=?",
                    {level, lastDay, m.id});
        }
    }

private:
    // Takes the first ten characters, so a value stored with a time part, such as a timestamp
    // text, still parses as its date; NULL gives an invalid date.
    static QDate date(const QVariant& v) {
        return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
    // Lower bounds are inclusive: 250 is Bronze, 249.99 is None, 999.5 is still BSilver and
    // anything from 5000 up is Diamond.
    static QString milestoneOf(double h) {
        return h >= 5000   ? "Diamond"
               : h >= 2500 ? "PSilver"
               : h >= 1000 ? "Gold"
               : h >= 500  ? "BSilver"
               : h >= 250  ? "Bronze"
                           : "None";
    }
    // Runs a prepared query with positional binds in order and returns the first column of the
    // first row, or an invalid QVariant when there is no row. A failing statement stops the test
    // process with the database's message.
    QVariant value(const QString& sql, const QVariantList& binds) {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.next() ? q.value(0) : QVariant();
    }
    // Same binding as value() but for statements without a result; any failure ends the process,
    // so a reference run either completes or nothing is compared.
    void write(const QString& sql, const QVariantList& binds) {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    // Decides one certification window for a member: volunteer and training hours between s and e
    // inclusive are added in date order until both thresholds are met, and the first such day is
    // written as a certification.
    bool window(int id, const QDate& s, const QDate& e, const QDate& grad) {
        // Dates are bound as ISO text and compared with >= and <=, so both window ends are
        // included.
        const QString S = isoDate(s), E = isoDate(e);
        QSqlQuery q(m_db);
        // Type 1 rows are volunteer hours with travel, type 2 rows are training hours; transfers
        // join as Training or Volunteer. UNION removes identical rows, so two volunteer rows with
        // the same date and the same hours count once, while 20 and 20.5 on one day both count.
        q.prepare("select 1 as ActivityType,EventDate as ActivityDate,(EventHours+TravelHours) as "
                  "ActivityHours "
                  "from VolunteerEventsParticipation where MemberID=? and EventDate>=? and "
                  "EventDate<=? union "
                  "select 2 as ActivityType,TrainingDate as ActivityDate,TrainingHours as "
                  "ActivityHours from "
                  "AdvancedTraining,AdvancedTrainingParticipation where MemberID=? and "
                  "AdvancedTraining.Training=AdvancedTrainingParticipation.Training and "
                  "TrainingDate>=? and TrainingDate<=? "
                  "union select 2 as ActivityType,Date as ActivityDate,Hours as ActivityHours from "
                  "Transfer where "
                  "MemberID=? and Date>=? and Date<=? and Event='Training' union select 1 as "
                  "ActivityType,Date as "
                  "ActivityDate,Hours as ActivityHours from Transfer where MemberID=? and Date>=? "
                  "and Date<=? and "
                  "Event='Volunteer' order by ActivityDate");
        // The statement has four selects with three placeholders each, bound in the same order:
        // member, start, end.
        for (int k = 0; k < 4; ++k) {
            q.addBindValue(id);
            q.addBindValue(S);
            q.addBindValue(E);
        }
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        // Hours go to whichever total the row's type selects; a row with NULL hours adds 0.
        double volunteer = 0, training = 0;
        while (q.next()) {
            (q.value(0).toInt() == 1 ? volunteer : training) += q.value(2).toDouble();
            // Both totals must be reached together: 40 volunteer hours by 8 March and 8 training
            // hours on 20 April certify on 20 April, while 39.75 volunteer hours never do.
            if (volunteer >= 40 && training >= 8) {
                QDate d = date(q.value(1));
                // A day before graduation is lifted to the graduation date. Joined 2025-03-01 and
                // graduated 2026-02-01, a window reached on 2025-10-01 is written as 2026-02-01,
                // so with another certification on 2026-06-01 the member has two rows for 2026.
                if (grad > d)
                    d = grad;
                // The year column comes from the written date, not from the window, so a lifted
                // date can move the row into a later year.
                write("insert into MemberCertifications (MemberID, Year, CertificationDate) values "
                      "(?, ?, ?)",
                      {id, d.year(), isoDate(d)});
                // Returns at the first day meeting both thresholds, so each window yields at most
                // one row even if hours go on.
                return true;
            }
        }
        // Not reached in this window; the caller uses this to choose the next window's start and
        // end.
        return false;
    }

    // Connection to the copied chapter, the date treated as today and the options the bulk run
    // used.
    QSqlDatabase m_db;
    QDate m_today;
    Options m_o;
};

} // namespace

// Tests the member status evaluation through a status fixture: pure date and level arithmetic
// first, then each pass, then the run as a whole, and finally a comparison against the
// statement-by-statement reference above on a generated chapter.
class TestStatus : public QObject {
    Q_OBJECT

private slots:
    // Rows added here become Qt Test global data, so each test function below runs once for every
    // such row.
    void initTestCase_data() { qf::test::engineRows(); }
    // ---- arithmetic -------------------------------------------------------

    void levels_data() {
        // Hours are doubles so that values just under a threshold can be checked.
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("level");
        QTest::newRow("none") << 0.0 << "None";
        // Just under the inclusive lower bound of 250.
        QTest::newRow("just below bronze") << 249.99 << "None";
        QTest::newRow("bronze") << 250.0 << "Bronze";
        QTest::newRow("bsilver") << 500.0 << "BSilver";
        QTest::newRow("below gold") << 999.5 << "BSilver";
        QTest::newRow("gold") << 1000.0 << "Gold";
        QTest::newRow("psilver") << 2500.0 << "PSilver";
        QTest::newRow("diamond") << 5000.0 << "Diamond";
        QTest::newRow("far beyond") << 12000.0 << "Diamond";
    }
    // Checks the level function the evaluation uses against the same thresholds as the reference's
    // milestoneOf.
    void levels() {
        QFETCH(double, hours);
        QFETCH(QString, level);
        QCOMPARE(milestoneLevel(hours), level);
    }

    // Each row gives joining, graduation, whether the initial-certification option is on, its
    // months and the expected limit.
    void limitDate_data() {
        QTest::addColumn<QDate>("joined");
        QTest::addColumn<QDate>("graduated");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("limit");
        // Option off: graduation 2007-06-01 plus twelve months is 2008-06-01, and the months value
        // is ignored.
        QTest::newRow("graduation plus a year")
            << d("2007-03-10") << d("2007-06-01") << false << 15 << d("2008-06-01");
        QTest::newRow("joining plus 15 months")
            << d("2007-03-10") << d("2007-06-01") << true << 15 << d("2008-06-10");
        // Joining 2007-11-30 plus 15 months falls in February 2009, which has 28 days, so the date
        // is clamped to 2009-02-28.
        QTest::newRow("month end, joining")
            << d("2007-11-30") << d("2008-01-31") << true << 15 << d("2009-02-28");
        // Joining 2006-11-30 plus 15 months lands in February 2008, a leap year, so the clamped
        // day is the 29th.
        QTest::newRow("month end, leap year")
            << d("2006-11-30") << d("2008-01-31") << true << 15 << d("2008-02-29");
        // Graduation on a leap day plus twelve months lands in a February with 28 days.
        QTest::newRow("leap day graduation")
            << d("2007-11-30") << d("2008-02-29") << false << 15 << d("2009-02-28");
        // With zero months the limit is the joining day itself.
        QTest::newRow("zero months")
            << d("2007-03-10") << d("2007-06-01") << true << 0 << d("2007-03-10");
    }
    void limitDate() {
        QFETCH(QDate, joined);
        QFETCH(QDate, graduated);
        QFETCH(bool, initial);
        QFETCH(int, months);
        QFETCH(QDate, limit);
        Options o;
        o.InitialCertRequired = initial;
        o.InitialCertMonths = months;
        QCOMPARE(certificationLimit(joined, graduated, o), limit);
    }

    // Each row gives the limit, the window number, whether the previous window was reached, and
    // the expected start and end.
    void windows_data() {
        QTest::addColumn<QDate>("limit");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("before");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // Joined 10 March 2007 throughout.
        const QDate lim2008 = d("2008-06-01"), lim2009 = d("2009-02-28");
        // Window 0 always runs from joining to the end of the joining year.
        QTest::newRow("0") << lim2008 << 0 << false << d("2007-03-10") << d("2007-12-31");
        // Once certified in the previous window, window 1 is the plain calendar year.
        QTest::newRow("1 after a certification")
            << lim2008 << 1 << true << d("2008-01-01") << d("2008-12-31");
        // Uncertified, with the limit in the year after joining, window 1 stretches back to
        // joining and ends at the limit.
        QTest::newRow("1 up to the limit")
            << lim2008 << 1 << false << d("2007-03-10") << d("2008-06-01");
        // The limit falls in the third year, so window 1 runs from joining to the end of the
        // second year.
        QTest::newRow("1, limit in the third year")
            << lim2009 << 1 << false << d("2007-03-10") << d("2008-12-31");
        QTest::newRow("2 after a certification")
            << lim2008 << 2 << true << d("2009-01-01") << d("2009-12-31");
        // The limit was in 2008, so window 2 is a calendar year even without a certification
        // before it.
        QTest::newRow("2, limit already past")
            << lim2008 << 2 << false << d("2009-01-01") << d("2009-12-31");
        // Uncertified and with the limit in the third year, window 2 again reaches back to joining
        // and ends at the limit.
        QTest::newRow("2 up to the limit")
            << lim2009 << 2 << false << d("2007-03-10") << d("2009-02-28");
        // From window 3 on, the limit and earlier windows no longer matter.
        QTest::newRow("3 is a calendar year")
            << lim2009 << 3 << false << d("2010-01-01") << d("2010-12-31");
        QTest::newRow("5 is a calendar year")
            << lim2009 << 5 << true << d("2012-01-01") << d("2012-12-31");
    }
    // Joining is fixed at 2007-03-10 for every row.
    void windows() {
        QFETCH(QDate, limit);
        QFETCH(int, window);
        QFETCH(bool, before);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const Window w = certificationWindow(window, before, d("2007-03-10"), limit);
        QCOMPARE(w.start, start);
        QCOMPARE(w.end, end);
    }

    // ---- pass 1: activity -------------------------------------------------

    void activity_data() {
        // Each row string names one activity of the member, as the cases below spell them out.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<bool>("meetingsCount");
        QTest::addColumn<QString>("lastActive");
        QTest::addColumn<bool>("active");
        // Today is 2026-12-12; 365 days before it is 2025-12-12.
        QTest::newRow("365 days ago")
            << QStringList{"vol 2025-12-12 2"} << "" << false << "2025-12-12" << true;
        // One day further back than the 365-day span, so inactive although the date is still
        // written.
        QTest::newRow("366 days ago")
            << QStringList{"vol 2025-12-11 2"} << "" << false << "2025-12-11" << false;
        QTest::newRow("nothing at all") << QStringList{} << "" << false << "<null>" << false;
        // The graduation date, being later than the last volunteer day, becomes LastActive and
        // keeps the member active.
        QTest::newRow("graduation after the last volunteer day")
            << QStringList{"vol 2026-05-10 3"} << "2026-06-01" << false << "2026-06-01" << true;
        QTest::newRow("graduation date alone")
            << QStringList{} << "2025-01-01" << false << "2025-01-01" << false;
        // The trip on 2024-05-01 is the latest of four kinds, and it is more than 365 days before
        // today.
        QTest::newRow("latest of every kind")
            << QStringList{"vol 2024-01-01 2", "class 2024-03-01 4", "trip 2024-05-01",
                           "train 2024-04-01 2"}
            << "" << false << "2024-05-01" << false;
        QTest::newRow("training latest") << QStringList{"vol 2024-01-01 2", "train 2026-02-01 2"}
                                         << "" << false << "2026-02-01" << true;
        QTest::newRow("class latest") << QStringList{"vol 2024-01-01 2", "class 2025-12-20 4"} << ""
                                      << false << "2025-12-20" << true;
        // With the option off, the later monthly meeting is ignored and the June 2025 volunteer
        // day is too old.
        QTest::newRow("monthly meeting, option off")
            << QStringList{"vol 2025-06-01 2", "monthly 2026-03-01"} << "" << false << "2025-06-01"
            << false;
        QTest::newRow("monthly meeting, option on")
            << QStringList{"vol 2025-06-01 2", "monthly 2026-03-01"} << "" << true << "2026-03-01"
            << true;
        QTest::newRow("board meeting, option on")
            << QStringList{"vol 2025-06-01 2", "board 2026-01-05"} << "" << true << "2026-01-05"
            << true;
        // A volunteer transfer dated later than all events is not an activity date.
        QTest::newRow("transfers do not count")
            << QStringList{"vol 2025-06-01 2", "xfer Volunteer 2026-06-01 5"} << "" << false
            << "2025-06-01" << false;
    }
    // Each case starts from a fresh fixture with one member on a 40-hour course.
    void activity() {
        QFETCH(QStringList, rows);
        QFETCH(QString, graduation);
        QFETCH(bool, meetingsCount);
        QFETCH(QString, lastActive);
        QFETCH(bool, active);
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee",
                 {{"Course", "Basic"},
                  {"GraduationDate", graduation.isEmpty() ? QVariant() : QVariant(graduation)}});
        f.activities(1, rows);
        // Graduated, so that the graduation date is still there when the
        // explanation reads the member after the run.
        f.activities(1, {"xfer Classes 2020-01-01 40"});
        // Must be set before evaluate(), which reads the options at the start of the run.
        f.dm->state.options.MeetingsAffectActivity = meetingsCount;
        QVERIFY(f.evaluate().ok());
        QCOMPARE(f.memberColumn(1, "LastActive"), lastActive);
        QCOMPARE(f.memberColumn(1, "Active"), QString(active ? "1" : "0"));
        // Checks that the member's explanation matches what the run wrote.
        f.explanationAgrees(1);
    }

    // ---- pass 2: graduation -----------------------------------------------

    void graduation_data() {
        // Hours of the case's class rows and transfers; the member is set up as graduated and
        // certified beforehand.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("graduated");
        // Course hours 40; the member was certified before.
        QTest::newRow("38 hours and 2 carried over")
            << QStringList{"class 2026-01-10 20", "class 2026-01-17 18",
                           "xfer Classes 2025-01-01 2"}
            << true;
        // 20 + 18 + 1.5 make 39.5, short of 40 by half an hour.
        QTest::newRow("39.5 hours") << QStringList{"class 2026-01-10 20", "class 2026-01-17 18",
                                                   "xfer Classes 2025-01-01 1.5"}
                                    << false;
        QTest::newRow("exactly 40")
            << QStringList{"class 2026-01-10 20", "class 2026-01-17 20"} << true;
        QTest::newRow("carried over only") << QStringList{"xfer Classes 2025-01-01 40"} << true;
        // Hours in tenths add up to the course's hours exactly.
        QTest::newRow("tenths reach 40")
            << QStringList{"class 2026-01-10 2.3", "class 2026-01-17 29.9", "class 2026-01-24 7.8"}
            << true;
        QTest::newRow("tenths with hours carried over")
            << QStringList{"class 2026-01-10 2.3", "class 2026-01-17 29.9",
                           "xfer Classes 2025-01-01 7.8"}
            << true;
        // Only 30 class hours; the training row and the Training transfer add nothing toward
        // graduation.
        QTest::newRow("training is not class hours")
            << QStringList{"class 2026-01-10 30", "xfer Training 2025-01-01 10",
                           "train 2026-01-01 10"}
            << false;
        QTest::newRow("nothing") << QStringList{} << false;
    }
    // Every case starts from a member already graduated and certified with one certification row,
    // to see what a failed graduation removes.
    void graduation() {
        QFETCH(QStringList, rows);
        QFETCH(bool, graduated);
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee",
                 {{"Course", "Basic"},
                  {"DateJoined", "2025-01-01"},
                  {"GraduationDate", "2026-02-01"},
                  {"Graduated", 1},
                  {"Certified", 1}});
        f.exec("INSERT INTO MemberCertifications (MemberID, Year, CertificationDate) VALUES (1, "
               "2025, '2025-09-01')");
        f.activities(1, rows);
        QVERIFY(f.evaluate().ok());
        QCOMPARE(f.memberColumn(1, "Graduated"), QString(graduated ? "1" : "0"));
        QCOMPARE(f.memberColumn(1, "GraduationDate"), QString(graduated ? "2026-02-01" : "<null>"));
        // A member who no longer graduates loses certification and all certification rows,
        // whatever the earlier state.
        if (!graduated) {
            QCOMPARE(f.memberColumn(1, "Certified"), QString("0"));
            QVERIFY(f.certifications(1).isEmpty());
        }
        f.explanationAgrees(1);
    }

    // 20 + 16 class hours make 36; a make-up row pointing at an attended class does not raise that
    // to 40.
    void makeUpAddsNothing() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee", {{"Course", "Basic"}, {"DateJoined", "2025-01-01"}});
        f.activities(1, {"class 2026-01-10 20", "class 2026-01-17 16"});
        f.exec("INSERT INTO ClassMakeUp (MemberID, MakeUpClass, OriginalClass) "
               "SELECT 1, Class, Class FROM Classes LIMIT 1");
        QVERIFY(f.evaluate().ok());
        QCOMPARE(f.memberColumn(1, "Graduated"), QString("0"));
    }

    // ---- pass 3: certification --------------------------------------------

    void certification_data() {
        // Each row gives joining, graduation, today, the initial-certification months, the
        // activities, the expected certification rows as "year|date" and the final Certified
        // value.
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("graduated");
        QTest::addColumn<QString>("today");
        // -1 turns the option off; the test maps it to zero months.
        QTest::addColumn<int>("initialMonths"); // -1: option off
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("certifications");
        QTest::addColumn<bool>("certified");

        // Joined 2024, so 2026 is a calendar-year window; volunteer hours reach 40 on 8 March and
        // the training day of 20 April completes it, while the November day adds nothing.
        QTest::newRow("reached with the training of 20 April")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 20", "vol 2026-03-08 20", "train 2026-04-20 8",
                           "vol 2026-11-15 5"}
            << QStringList{"2026|2026-04-20"} << true;
        // Travel hours are added to event hours: 30 and 10 reach 40.
        QTest::newRow("travel hours count")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1 << QStringList{"vol 2026-03-01 30 10", "train 2026-04-20 8"}
            << QStringList{"2026|2026-04-20"} << true;
        // Training tenths 1.1 + 4.1 + 2.8 have to reach 8 on the third day.
        QTest::newRow("training hours in tenths reach 8")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 40", "train 2026-04-01 1.1", "train 2026-04-10 4.1",
                           "train 2026-04-20 2.8"}
            << QStringList{"2026|2026-04-20"} << true;
        QTest::newRow("volunteer hours in tenths reach 40")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"train 2026-03-01 8", "vol 2026-04-01 2.3", "vol 2026-04-10 29.9",
                           "vol 2026-04-20 7.8"}
            << QStringList{"2026|2026-04-20"} << true;
        // Volunteer and Training transfers count toward certification, unlike toward activity or
        // milestones.
        QTest::newRow("carried-over hours count")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"xfer Volunteer 2026-03-01 40", "xfer Training 2026-05-02 8"}
            << QStringList{"2026|2026-05-02"} << true;
        QTest::newRow("39.75 volunteer hours are not enough")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1 << QStringList{"vol 2026-03-01 39.75", "train 2026-04-20 8"}
            << QStringList{} << false;
        // Joined and reached in 2026 before graduation, so the certification date is lifted to the
        // graduation date of 15 June.
        QTest::newRow("lifted to the graduation date")
            << "2026-01-10"
            << "2026-06-15"
            << "2026-12-12" << -1 << QStringList{"vol 2026-02-01 40", "train 2026-03-01 8"}
            << QStringList{"2026|2026-06-15"} << true;
        // The two identical volunteer rows collapse into one under UNION, leaving 20 volunteer
        // hours.
        QTest::newRow("identical rows count once")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 20", "vol 2026-03-01 20", "train 2026-04-20 8"}
            << QStringList{} << false;
        QTest::newRow("same day, other hours count both")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 20", "vol 2026-03-01 20.5", "train 2026-04-20 8"}
            << QStringList{"2026|2026-04-20"} << true;
        // An event row and a Volunteer transfer with the same date and hours also collapse into
        // one row.
        QTest::newRow("identical carried-over and event rows count once")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 20", "xfer Volunteer 2026-03-01 20",
                           "train 2026-04-20 8"}
            << QStringList{} << false;
        // Reached in each of 2024, 2025 and 2026; every window gives one row.
        QTest::newRow("once per calendar year")
            << "2024-03-10"
            << "2024-06-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2024-07-01 40",  "train 2024-08-01 8", "vol 2025-02-01 40",
                           "train 2025-03-01 8", "vol 2026-05-01 40",  "train 2026-05-02 8"}
            << QStringList{"2024|2024-08-01", "2025|2025-03-01", "2026|2026-05-02"} << true;
        // Limit 2025-06-01: window 1 runs from joining to it and reaches 40 hours with training on
        // 30 May; the 2026 window has nothing, so the member ends uncertified.
        QTest::newRow("first year counts from joining up to the limit")
            << "2024-03-10"
            << "2024-06-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2024-09-01 30", "vol 2025-05-01 10", "train 2025-05-30 8"}
            << QStringList{"2025|2025-05-30"} << false;
        // The 2025 hours fall after the 1 June limit, so window 1 has only 30 volunteer hours, and
        // window 2 is calendar 2026 with nothing.
        QTest::newRow("hours after the limit wait for the next window")
            << "2024-03-10"
            << "2024-06-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2024-09-01 30", "vol 2025-07-01 10", "train 2025-07-01 8"}
            << QStringList{} << false;
        // With the option on, the limit is 2025-08-10, so the July 2025 hours fall inside window
        // 1.
        QTest::newRow("initial certification within 15 months of joining")
            << "2024-05-10"
            << "2024-06-01"
            << "2026-12-12" << 15
            << QStringList{"vol 2024-09-01 30", "vol 2025-07-01 10", "train 2025-07-01 8"}
            << QStringList{"2025|2025-07-01"} << false;
        // Limit 2026-02-28: window 1 runs to 2025-12-31 with 30 hours, window 2 from joining to
        // the limit, reaching 40 with training on 27 February.
        QTest::newRow("limit in the third year")
            << "2024-11-30"
            << "2024-12-15"
            << "2026-12-12" << 15
            << QStringList{"vol 2024-12-20 20", "vol 2025-06-01 10", "vol 2026-02-01 10",
                           "train 2026-02-27 8"}
            << QStringList{"2026|2026-02-27"} << true;
        // The training on 1 March comes a day after the limit.
        QTest::newRow("third year stops at the limit")
            << "2024-11-30"
            << "2024-12-15"
            << "2026-12-12" << 15
            << QStringList{"vol 2024-12-20 20", "vol 2025-06-01 10", "vol 2026-02-01 10",
                           "train 2026-03-01 8"}
            << QStringList{} << false;
        // Today is in January 2026, so the 2026 window is the current one, and its 10 hours do not
        // certify.
        QTest::newRow("early in a year")
            << "2024-03-10"
            << "2024-06-01"
            << "2026-01-15" << -1
            << QStringList{"vol 2025-02-01 40", "train 2025-03-01 8", "vol 2026-01-05 10"}
            << QStringList{"2025|2025-03-01"} << false;
        // Joining after today's year means no window is evaluated at all.
        QTest::newRow("joined after the current year")
            << "2027-01-10"
            << "2027-02-01"
            << "2026-12-12" << -1 << QStringList{"vol 2026-03-01 40", "train 2026-04-20 8"}
            << QStringList{} << false;
        // The 2025 certification is lifted to the graduation date 2026-02-01, so both rows carry
        // the year 2026.
        QTest::newRow("two rows of one year when the graduation date lifts one")
            << "2025-03-01"
            << "2026-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2025-09-01 40", "train 2025-10-01 8", "vol 2026-05-01 40",
                           "train 2026-06-01 8"}
            << QStringList{"2026|2026-02-01", "2026|2026-06-01"} << true;
        // The training row with no hours contributes nothing; the 8 hours on 1 May reach the
        // threshold.
        QTest::newRow("training without hours counts nothing")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 40", "train 2026-04-20 -", "train 2026-05-01 8"}
            << QStringList{"2026|2026-05-01"} << true;
    }
    // The carried-over class hours make the member graduate, so certification is always evaluated.
    void certification() {
        QFETCH(QString, joined);
        QFETCH(QString, graduated);
        QFETCH(QString, today);
        QFETCH(int, initialMonths);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, certifications);
        QFETCH(bool, certified);
        StatusFixture f;
        // Sets today for this run; the windows depend on today's year.
        f.dm->state.fixedToday = QDate::fromString(today, Qt::ISODate);
        f.dm->state.options.InitialCertRequired = initialMonths >= 0;
        f.dm->state.options.InitialCertMonths = qMax(initialMonths, 0);
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee",
                 {{"Course", "Basic"}, {"DateJoined", joined}, {"GraduationDate", graduated}});
        f.activities(1, rows);
        f.activities(1, {"xfer Classes 2020-01-01 40"});
        const EvaluationResult r = f.evaluate();
        QVERIFY(r.ok());
        QCOMPARE(f.certifications(1), certifications);
        QCOMPARE(f.memberColumn(1, "Certified"), QString(certified ? "1" : "0"));
        // The run's count of certified members must agree with the single member's column.
        QCOMPARE(r.certified, certified ? 1 : 0);
        f.explanationAgrees(1);
    }

    // A member lacking either date gets no certification window.
    void certificationNeedsBothDates_data() {
        QTest::addColumn<QVariant>("joined");
        QTest::addColumn<QVariant>("graduated");
        QTest::newRow("no joining date") << QVariant() << QVariant("2025-02-01");
        QTest::newRow("no graduation date") << QVariant("2025-01-10") << QVariant();
    }
    // The member starts with Certified empty to show what the run leaves there.
    void certificationNeedsBothDates() {
        QFETCH(QVariant, joined);
        QFETCH(QVariant, graduated);
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee",
                 {{"Course", "Basic"},
                  {"DateJoined", joined},
                  {"GraduationDate", graduated},
                  {"Certified", QVariant()}});
        f.activities(1, {"xfer Classes 2020-01-01 40", "vol 2026-03-01 40", "train 2026-04-20 8"});
        QVERIFY(f.evaluate().ok());
        QVERIFY(f.certifications(1).isEmpty());
        // Left empty by the passes and stored as false by the member defaults.
        QCOMPARE(f.memberColumn(1, "Certified"), QString("0"));
        QCOMPARE(f.memberColumn(1, "Graduated"), QString("1"));
        f.explanationAgrees(1);
    }

    // ---- pass 4: milestone levels -----------------------------------------

    void milestones_data() {
        // "null" stores no level at all; the date is empty for none.
        QTest::addColumn<QString>("storedLevel"); // "null" for none
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("crossings");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("reached");
        // Cumulative 200, 300, 700, 701: Bronze on day two, BSilver on day three; the last day
        // with hours, 1 April, is the reached date.
        QTest::newRow("one crossing per change")
            << "0"
            << ""
            << QStringList{"vol 2020-01-01 200", "vol 2020-02-01 100", "vol 2020-03-01 400",
                           "vol 2020-04-01 1"}
            << QStringList{"Bronze|2020-02-01", "BSilver|2020-03-01"} << "BSilver"
            << "2020-04-01";
        // 200 then 600 skips Bronze; only BSilver is recorded.
        QTest::newRow("a jump over a level")
            << "0"
            << "" << QStringList{"vol 2020-01-01 200", "vol 2020-02-01 400"}
            << QStringList{"BSilver|2020-02-01"} << "BSilver"
            << "2020-02-01";
        // Both events on one day add up to 300, giving one Bronze row.
        QTest::newRow("same day at two events counts twice")
            << "0"
            << "" << QStringList{"vol 2020-01-01 150", "vol 2020-01-01 150"}
            << QStringList{"Bronze|2020-01-01"} << "Bronze"
            << "2020-01-01";
        // 200 event hours plus 50 travel hours make 250.
        QTest::newRow("travel hours count") << "0"
                                            << "" << QStringList{"vol 2020-01-01 200 50"}
                                            << QStringList{"Bronze|2020-01-01"} << "Bronze"
                                            << "2020-01-01";
        // Each day crosses exactly one level, giving five rows.
        QTest::newRow("every level")
            << "None"
            << ""
            << QStringList{"vol 2020-01-01 250", "vol 2020-01-02 250", "vol 2020-01-03 500",
                           "vol 2020-01-04 1500", "vol 2020-01-05 2500"}
            << QStringList{"Bronze|2020-01-01", "BSilver|2020-01-02", "Gold|2020-01-03",
                           "PSilver|2020-01-04", "Diamond|2020-01-05"}
            << "Diamond"
            << "2020-01-05";
        // 200.1 + 0.2 + 49.7 have to reach 250 on the third day.
        QTest::newRow("tenths reach bronze")
            << "0"
            << ""
            << QStringList{"vol 2020-01-01 200.1", "vol 2020-01-02 0.2", "vol 2020-01-03 49.7"}
            << QStringList{"Bronze|2020-01-03"} << "Bronze"
            << "2020-01-03";
        // Stored "0" differs from "None", so the level is written with no date.
        QTest::newRow("new member without hours") << "0"
                                                  << "" << QStringList{} << QStringList{} << "None"
                                                  << "<null>";
        QTest::newRow("empty level without hours") << "null"
                                                   << "" << QStringList{} << QStringList{} << "None"
                                                   << "<null>";
        // The stored Bronze level matches the computed one, so the member row is not touched and
        // keeps its 2019 date, while the milestone row is rebuilt for 2020.
        QTest::newRow("level kept, date kept")
            << "Bronze"
            << "2019-05-05" << QStringList{"vol 2020-01-01 300", "vol 2020-06-01 10"}
            << QStringList{"Bronze|2020-01-01"} << "Bronze"
            << "2019-05-05";
        // The transfer adds nothing, so the total stays 200 and the level None; the date is the
        // only event day.
        QTest::newRow("carried-over hours do not count")
            << "0"
            << "" << QStringList{"vol 2020-01-01 200", "xfer Volunteer 2020-02-01 100"}
            << QStringList{} << "None"
            << "2020-01-01";
    }
    // Checks crossing rows, the member's level and date, and that the run's level counts put this
    // one member under its level only.
    void milestones() {
        QFETCH(QString, storedLevel);
        QFETCH(QString, storedDate);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, crossings);
        QFETCH(QString, level);
        QFETCH(QString, reached);
        StatusFixture f;
        f.course("Basic", 40);
        f.member(
            1, "Ann", "Lee",
            {{"Course", "Basic"},
             {"MilestoneLevel", storedLevel == "null" ? QVariant() : QVariant(storedLevel)},
             {"DateMilestoneReached", storedDate.isEmpty() ? QVariant() : QVariant(storedDate)}});
        f.activities(1, rows);
        const EvaluationResult r = f.evaluate();
        QVERIFY(r.ok());
        QCOMPARE(f.milestoneRows(1), crossings);
        QCOMPARE(f.memberColumn(1, "MilestoneLevel"), level);
        QCOMPARE(f.memberColumn(1, "DateMilestoneReached"), reached);
        for (const auto& [name, count] : r.levels)
            QCOMPARE(count, name == level ? 1 : 0);
        f.explanationAgrees(1);
    }

    // ---- the run as a whole -----------------------------------------------

    void noMembers() {
        // A fixture with no member rows at all.
        StatusFixture f;
        QStringList progress;
        const EvaluationResult r = f.evaluate(&progress);
        QCOMPARE(r.outcome, EvaluationResult::Outcome::NoMembers);
        QCOMPARE(f.messages.errors, QStringList{"No members found!"});
        // Nothing is reported as progress when there are no members.
        QVERIFY(progress.isEmpty());
    }

    // Members are added out of ID order to show each pass walks them by ID.
    void progressTexts() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(7, "Ann", "Lee", {{"Course", "Basic"}});
        f.member(3, "Bob", "Day", {{"Course", "Basic"}});
        QStringList progress;
        QVERIFY(f.evaluate(&progress).ok());
        // Four passes, each member named once per pass, then the closing message.
        QCOMPARE(progress, (QStringList{"1/4: Checking Activity Status for Member 3",
                                        "1/4: Checking Activity Status for Member 7",
                                        "2/4: Checking Graduation Status for Member 3",
                                        "2/4: Checking Graduation Status for Member 7",
                                        "3/4: Checking Certification Status for Member 3",
                                        "3/4: Checking Certification Status for Member 7",
                                        "4/4: Checking Volunteer Levels for Member 3",
                                        "4/4: Checking Volunteer Levels for Member 7",
                                        "Members have been updated"}));
        QVERIFY(f.messages.errors.isEmpty());
    }

    // The run must restore what the data module held before it: the current person, a closed
    // Members table and its sort order.
    void leavesTablesAsFound() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee", {{"Course", "Basic"}});
        f.dm->state.CurrentPersonID = 42;
        QVERIFY(f.evaluate().ok());
        QCOMPARE(f.dm->state.CurrentPersonID, 42);
        QVERIFY(!f.dm->TableMembers.isOpen());
        QCOMPARE(f.dm->TableMembers.order(), (QStringList{"LastName", "FirstName"}));
    }

    // Before typed graduation dates are emptied a safety copy is written
    // (holding them still); the summary lists every member whose graduation
    // date or certification went.
    void removalsSafetyCopyAndSummary_data() {
        // Each row gives activities, the typed graduation date, the stored Certified value,
        // whether a safety copy is expected and the summary line.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("graduationDate");
        QTest::addColumn<int>("certified");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("report");
        // 39.9 class hours fall short of 40, so the typed date is emptied and a copy is written
        // first.
        QTest::newRow("short of the hours, date typed")
            << QStringList{"class 2026-01-10 39.9"} << "2026-02-01" << 0 << true
            << "Ann Lee (1): graduation date 2/1/2026 removed";
        QTest::newRow("short of the hours, certified")
            << QStringList{"class 2026-01-10 20"} << "2026-02-01" << 1 << true
            << "Ann Lee (1): graduation date 2/1/2026 and certification removed";
        // 40 hours keep the graduation, but with no volunteer or training hours the certification
        // goes; no date is emptied, so no copy.
        QTest::newRow("graduated, certification lapsed")
            << QStringList{"class 2026-01-10 40"} << "2026-02-01" << 1 << false
            << "Ann Lee (1): certification removed";
        QTest::newRow("graduated, date kept")
            << QStringList{"class 2026-01-10 2.3", "class 2026-01-11 29.9", "class 2026-01-12 7.8"}
            << "2026-02-01" << 0 << false << "";
        // Nothing is emptied, so no copy and no summary.
        QTest::newRow("never graduated, no date")
            << QStringList{"class 2026-01-10 10"} << "" << 0 << false << "";
    }
    // The evaluation takes a callback that writes the safety copy and returns its path.
    void removalsSafetyCopyAndSummary() {
        QFETCH(QStringList, rows);
        QFETCH(QString, graduationDate);
        QFETCH(int, certified);
        QFETCH(bool, copy);
        QFETCH(QString, report);
        StatusFixture f;
        f.course("Basic", 40);
        QVariantMap cols{
            {"Course", "Basic"}, {"DateJoined", "2025-01-01"}, {"Certified", certified}};
        if (!graduationDate.isEmpty())
            cols.insert("GraduationDate", graduationDate);
        f.member(1, "Ann", "Lee", cols);
        f.activities(1, rows);
        // Counts calls, and keeps the graduation date read back from the copy.
        int copies = 0;
        QString copyDate;
        const EvaluationResult r = evaluateMemberStatus(*f.dm, {}, [&](QString* error) -> QString {
            ++copies;
            // Written outside the evaluation's unit: the file as it was.
            const QString path = maintenance::writeSafetyCopy(*f.dm, "before-evaluation", error);
            // A separate SQLite connection reads the copy, so the test sees what the file holds
            // rather than the evaluation's connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
            db.setDatabaseName(path);
            if (db.open())
                copyDate = rowsOf(db, "SELECT GraduationDate FROM Members").value(0);
            db.close();
            return path;
        });
        // Removed after the callback's QSqlDatabase has gone out of scope, as Qt needs no handle
        // to a connection still in use when it is removed.
        QSqlDatabase::removeDatabase("copy");
        QVERIFY(r.ok());
        QCOMPARE(copies, copy ? 1 : 0);
        QCOMPARE(!r.safetyCopy.isEmpty(), copy);
        if (copy) {
            QVERIFY(QFile::exists(r.safetyCopy));
            // The copy still holds the typed date that the run then emptied.
            QCOMPARE(copyDate, graduationDate);
            QCOMPARE(f.memberColumn(1, "GraduationDate"), QString("<null>"));
        }
        QCOMPARE(removedReport(r), report);
        QCOMPARE(r.removed.size(), report.isEmpty() ? 0 : 1);
    }

    // The callback reports an error and returns an empty path; the run must then fail without
    // changing anything.
    void safetyCopyRefusedChangesNothing() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee",
                 {{"Course", "Basic"}, {"GraduationDate", "2026-02-01"}, {"Graduated", 1}});
        const EvaluationResult r = evaluateMemberStatus(*f.dm, {}, [](QString* error) {
            *error = "No safety copy could be written to x: disk full";
            return QString();
        });
        // The error text is passed on with a note that the run was undone.
        QCOMPARE(r.outcome, EvaluationResult::Outcome::Failed);
        QCOMPARE(f.messages.errors,
                 QStringList{"No safety copy could be written to x: disk full. The evaluation was "
                             "undone; nothing was changed."});
        QCOMPARE(f.memberColumn(1, "GraduationDate"), QString("2026-02-01"));
        QCOMPARE(f.memberColumn(1, "Graduated"), QString("1"));
    }

    // Each row is a course value that cannot be found, and the reason the run reports for it.
    void courseProblemsSkipGraduation_data() {
        QTest::addColumn<QVariant>("course");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no course") << QVariant() << "has no course";
        QTest::newRow("empty text") << QVariant("") << "has no course";
        QTest::newRow("unknown course")
            << QVariant("Autumn 1999") << "course \"Autumn 1999\" does not exist";
    }
    // Member 1's problem must skip only its graduation and certification; member 2 after it is
    // evaluated in full.
    void courseProblemsSkipGraduation() {
        QFETCH(QVariant, course);
        QFETCH(QString, reason);
        StatusFixture f;
        f.course("Basic", 40);
        // Member 1 has the problem: graduated and certified, kept as they were.
        f.member(1, "Ann", "Lee",
                 {{"Course", course},
                  {"DateJoined", "2020-01-01"},
                  {"GraduationDate", "2020-03-01"},
                  {"Graduated", 1},
                  {"Certified", 1}});
        f.exec("INSERT INTO MemberCertifications (MemberID, Year, CertificationDate) VALUES (1, "
               "2025, '2025-09-01')");
        // 300 volunteer hours make member 1 Bronze and give it a last active date.
        f.activities(1, {"vol 2026-03-01 300"});
        // Member 2 after it is evaluated in full.
        f.member(2, "Bob", "Day",
                 {{"Course", "Basic"},
                  {"DateJoined", "2025-01-10"},
                  {"GraduationDate", "2025-02-01"},
                  {"Graduated", 1},
                  {"Certified", 1}});
        // 30 class hours fall short of Basic's 40, so member 2 loses graduation and certification.
        f.activities(2, {"class 2025-01-20 30"});

        const EvaluationResult r = f.evaluate();
        QVERIFY(r.ok());
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(r.skipped[0].memberId, 1);
        QCOMPARE(r.skipped[0].name, QString("Ann Lee"));
        QCOMPARE(r.skipped[0].reason, reason);
        QCOMPARE(skippedReport(r), "Ann Lee (1): " + reason);
        QCOMPARE(f.memberColumn(1, "Graduated"), QString("1"));
        QCOMPARE(f.memberColumn(1, "GraduationDate"), QString("2020-03-01"));
        QCOMPARE(f.memberColumn(1, "Certified"), QString("1"));
        QCOMPARE(f.certifications(1), QStringList{"2025|2025-09-01"});
        // Activity and milestones still run for the skipped member.
        QCOMPARE(f.memberColumn(1, "LastActive"), QString("2026-03-01"));
        QCOMPARE(f.memberColumn(1, "MilestoneLevel"), QString("Bronze"));
        // The next member is evaluated in full.
        QCOMPARE(f.memberColumn(2, "Graduated"), QString("0"));
        QCOMPARE(f.memberColumn(2, "Certified"), QString("0"));
        f.explanationAgrees(1);
        f.explanationAgrees(2);
    }

    // The course name differs from the Courses row only in case.
    void courseFoundIgnoringCase() {
        StatusFixture f;
        f.course("Spring Class", 40);
        f.member(1, "Ann", "Lee", {{"Course", "spring class"}});
        f.activities(1, {"xfer Classes 2020-01-01 40"});
        const EvaluationResult r = f.evaluate();
        QVERIFY(r.ok());
        QVERIFY(r.skipped.isEmpty());
        QCOMPARE(f.memberColumn(1, "Graduated"), QString("1"));
    }

    // A before-post check refuses member 2's write partway through the run.
    void refusedWriteUndoesEverything() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee", {{"Course", "Basic"}, {"MilestoneLevel", "Gold"}});
        f.member(2, "Bob", "Day", {{"Course", "Basic"}});
        f.activities(1, {"vol 2026-03-01 300"});
        f.activities(2, {"vol 2026-03-01 600"});
        f.exec("INSERT INTO MemberCertifications (MemberID, Year, CertificationDate) VALUES (1, "
               "2025, '2025-09-01')");
        f.exec("INSERT INTO MemberMilestones (MemberID, MileStoneLevel, MilestoneDate) VALUES (1, "
               "'Gold', '2024-01-01')");
        // Taken before the run, to show afterwards that every table is as it was.
        const QStringList before = f.snapshot();
        // Throws Abort for member 2 only, after reporting its own message, so member 1's writes
        // must also be undone.
        f.dm->TableMembers.beforePost.add([&](Dataset& ds) {
            if (ds.value("MemberID").toInt() == 2) {
                f.dm->messages()->error("A member with this name already exists.");
                throw Abort{};
            }
        });
        const EvaluationResult r = f.evaluate();
        QCOMPARE(r.outcome, EvaluationResult::Outcome::Failed);
        QCOMPARE(r.failedMemberId, 2);
        QVERIFY(r.failure.contains("Member 2 (Bob Day)"));
        QVERIFY(r.failure.contains("A member with this name already exists."));
        // Exactly one error is shown, and it is the failure text.
        QCOMPARE(f.messages.errors, QStringList{r.failure});
        QCOMPARE(f.snapshot(), before);
        QVERIFY(!f.dm->TableMembers.isOpen());
        // The data module works on: the next run, without the refusal, commits.
        f.dm->TableMembers.beforePost.clear();
        QVERIFY(f.evaluate().ok());
        QCOMPARE(f.memberColumn(2, "MilestoneLevel"), QString("BSilver"));
    }

    // A second run on unchanged data writes no member rows and leaves every table as the first run
    // left it.
    void secondRunWritesNothing() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(
            1, "Ann", "Lee",
            {{"Course", "Basic"}, {"DateJoined", "2024-01-10"}, {"GraduationDate", "2024-02-01"}});
        f.member(2, "Bob", "Day", {{"Course", "Basic"}});
        f.activities(1, {"xfer Classes 2020-01-01 40", "vol 2026-03-01 300", "train 2026-04-20 8"});
        const EvaluationResult first = f.evaluate();
        QVERIFY(first.ok());
        // Both members change in the first run.
        QCOMPARE(first.membersWritten, 2);
        const QStringList after = f.snapshot();
        const EvaluationResult second = f.evaluate();
        QVERIFY(second.ok());
        QCOMPARE(second.membersWritten, 0);
        QCOMPARE(f.snapshot(), after);
        // The counts are taken from the evaluation, not from the writes, so they are still
        // reported when nothing is written.
        QCOMPARE(second.certified, 1);
        QCOMPARE(second.graduated, 1);
        QCOMPARE(second.active, 1);
        QCOMPARE(second.evaluated, 2);
    }

    // Member 1 is active, graduated, certified and BSilver; member 2 has 260 hours from 2024,
    // Bronze but inactive and not graduated; member 3 has an unknown course and no hours.
    void summaryCounts() {
        StatusFixture f;
        f.course("Basic", 40);
        f.member(
            1, "Ann", "Lee",
            {{"Course", "Basic"}, {"DateJoined", "2024-01-10"}, {"GraduationDate", "2024-02-01"}});
        f.member(2, "Bob", "Day", {{"Course", "Basic"}});
        f.member(3, "Cy", "Oh", {{"Course", "Nope"}, {"Graduated", 1}});
        f.activities(1, {"xfer Classes 2020-01-01 40", "vol 2026-03-01 600", "train 2026-04-20 8"});
        f.activities(2, {"vol 2024-03-01 260"});
        const EvaluationResult r = f.evaluate();
        QVERIFY(r.ok());
        QCOMPARE(r.evaluated, 3);
        QCOMPARE(r.active, 1);
        QCOMPARE(r.graduated, 2); // member 3 keeps its stored graduation
        QCOMPARE(r.certified, 1);
        // Levels are listed from None to Diamond, including those no member holds.
        QCOMPARE(r.levels, (QList<QPair<QString, int>>{{"None", 1},
                                                       {"Bronze", 1},
                                                       {"BSilver", 1},
                                                       {"Gold", 0},
                                                       {"PSilver", 0},
                                                       {"Diamond", 0}}));
        QCOMPARE(r.certificationRows, 1);
        // One row each for member 1's BSilver and member 2's Bronze.
        QCOMPARE(r.milestoneRows, 2);
    }
    // ---- the bulk evaluation against the passes run member by member ----

    void sameAsMemberByMember_data() {
        // Each row gives the seed for the generated chapter, today, the meetings option and the
        // initial-certification months.
        QTest::addColumn<uint>("seed");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("meetings");
        QTest::addColumn<int>("initialMonths"); // -1: off
        QTest::newRow("year end") << 3u << d("2026-12-12") << false << -1;
        QTest::newRow("mid-year, meetings count") << 4u << d("2026-06-15") << true << -1;
        QTest::newRow("early in a year, initial certification")
            << 5u << d("2026-01-20") << false << 15;
        QTest::newRow("initial certification within 6 months")
            << 6u << d("2025-09-30") << true << 6;
    }
    // Builds a generated chapter, copies it, runs the evaluation on the original and the reference
    // passes on the copy, and compares members, certifications and milestones.
    void sameAsMemberByMember() {
        QFETCH(uint, seed);
        QFETCH(QDate, today);
        QFETCH(bool, meetings);
        QFETCH(int, initialMonths);
        StatusFixture f;
        // Set before building, so the generated data and the run share one today.
        f.dm->state.fixedToday = today;
        QString error;
        QVERIFY2(demo::buildDemoChapter(*f.dm, {90, 5, seed}, &error), qPrintable(error));
        // Some rows the sample chapter does not have: carried-over hours and
        // identical volunteer rows on one day.
        QVERIFY(f.db().transaction());
        f.activities(3, {"xfer Volunteer " + isoDate(today.addDays(-30)) + " 12",
                         "xfer Training " + isoDate(today.addDays(-20)) + " 4"});
        // Copies every third volunteer row of members 1, 2 and 4, giving identical rows on one
        // day, which UNION in the certification windows collapses.
        f.exec("INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
               "TravelHours) "
               "SELECT MemberID, Event, EventDate, EventHours, TravelHours FROM "
               "VolunteerEventsParticipation "
               "WHERE MemberID IN (1, 2, 4) AND rowid % 3 = 0");
        QVERIFY(f.db().commit());
        // Closed so the copy is taken from committed data.
        f.dm->closeDatabase();
        const QString copy = f.dir.filePath("reference.db");
        // The reference reads the same rows from a chapter file.
        if (f.onServer())
            QVERIFY2(qf::upkeep::copyChapter(f.path, copy, qf::JobControl{}, &error) > 0,
                     qPrintable(error));
        else
            QVERIFY(QFile::copy(f.path, copy));
        // Reopened for the run, with today and the options set again afterwards.
        f.reopen();
        f.dm->state.fixedToday = today;
        Options o;
        o.MeetingsAffectActivity = meetings;
        o.InitialCertRequired = initialMonths >= 0;
        o.InitialCertMonths = qMax(0, initialMonths);
        f.dm->state.options = o;
        const EvaluationResult r = f.evaluate();
        QVERIFY2(r.ok(), qPrintable(r.failure));

        // A second data module on the copy; the reference only uses its connection.
        TDataModuleQF other;
        installRecordRules(other);
        other.setDatabasePath(copy);
        QVERIFY(other.openDatabase(&error));
        // The reference runs in one transaction, committed before the comparison.
        QVERIFY(other.database().transaction());
        ReferenceEvaluation(other.database(), today, o).run();
        QVERIFY(other.database().commit());

        const QString members =
            "SELECT MemberID, LastActive, Active, Graduated, GraduationDate, Certified, "
            "MilestoneLevel, DateMilestoneReached FROM Members ORDER BY MemberID";
        const QString certs = "SELECT MemberID, Year, CertificationDate FROM MemberCertifications "
                              "ORDER BY MemberID, CertificationDate, Year";
        const QString miles =
            "SELECT MemberID, MileStoneLevel, MilestoneDate FROM MemberMilestones "
            "ORDER BY MemberID, MilestoneDate";
        QCOMPARE(rowsOf(f.db(), members), rowsOf(other.database(), members));
        QCOMPARE(rowsOf(f.db(), certs), rowsOf(other.database(), certs));
        QCOMPARE(rowsOf(f.db(), miles), rowsOf(other.database(), miles));
        // Guards against the comparison passing on two empty tables.
        QVERIFY(r.certificationRows > 0);
        QVERIFY(r.milestoneRows > 0);
        // The explanation of every member agrees with the evaluation.
        for (const QString& id : rowsOf(f.db(), "SELECT MemberID FROM Members"))
            f.explanationAgrees(id.toInt());
    }
};

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestStatus)
#include "tst_status.moc"
