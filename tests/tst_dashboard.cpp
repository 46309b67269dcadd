// The dashboard's figures on a small chapter worked out by hand: members by
// stored standing and milestone level, hours by month beside the year
// before (tenths that sum exactly), this year's event types and the members
// at risk; every figure checked against statements of its own too, the
// month window at its edges, and the drawn page's places and file.

#include "statusfixture.h"
#include "testsupport.h"

#include "reports/dashboardpage.h"
#include "reports/dashboardreport.h"
#include "status/dashboard.h"
#include "status/forecast.h"

#include <QtTest>

using namespace qf;
using namespace qf::status;
using qf::test::rowsOf;
using qf::test::StatusFixture;

namespace {

// Joins member IDs with commas in the order given, so every comparison also checks the order. An
// empty list gives an empty string, which is how a figure with no members reads as "BSilver=0:".
QString ids(const std::vector<int>& members) {
    QStringList s;
    for (int id : members)
        s << QString::number(id);
    return s.join(',');
}

// Today 3/15/2026: the months run from 4/2024 to 3/2026, their year before
// from 4/2023 to 3/2025.
struct Fixture : StatusFixture {
    // Sets up four members with stored standing flags and milestone levels, and four events, one
    // of them untyped. Volunteer rows sit on both sides of each window edge, and training and
    // class sessions credit their full hours to every participant. The comment on each row says
    // which edge it tests.
    Fixture() {
        // Pins today, so the 24-month window and its year before stay the same on every run.
        dm->state.fixedToday = QDate(2026, 3, 15);
        // Ann and Dee hold all three standings and Bob lacks only Certified. Cy sets none of them,
        // and the tests expect him in no standing figure at all.
        member(1, "Ann", "Roe",
               {{"Active", 1}, {"Certified", 1}, {"Graduated", 1}, {"MilestoneLevel", "Bronze"}});
        member(2, "Bob", "Roe",
               {{"Active", 1}, {"Certified", 0}, {"Graduated", 1}, {"MilestoneLevel", "None"}});
        // Never evaluated: counts as no level.
        member(3, "Cy", "Roe", {{"MilestoneLevel", "0"}});
        member(4, "Dee", "Roe",
               {{"Active", 1}, {"Certified", 1}, {"Graduated", 1}, {"MilestoneLevel", "Gold"}});

        event("Cleanup", "Cleanup");
        event("Survey", "Survey");
        event("Outreach", "Outreach");
        // A null string stores EventType as NULL. Its hours are reported under "(no type)": Cy's
        // 0.3 on 1/1/2026 is the only such row in 2026.
        event("Plain", QVariant(QMetaType::fromType<QString>()));
        // Travel hours count with event hours, so this row gives 2.4 to March 2026 and 2.4 to
        // Cleanup for the year.
        vol(1, "Cleanup", "2026-03-02", 2.3, 0.1);
        vol(2, "Cleanup", "2026-03-20", 29.9); // after today, in today's month
        vol(4, "Survey", "2026-03-31", 7.8);
        vol(1, "Cleanup", "2026-04-01", 5); // after today's month, in its year
        vol(1, "Survey", "2025-03-10", 1.1);
        vol(2, "Outreach", "2024-04-01", 0.7); // the first month
        vol(3, "Outreach", "2024-03-31", 0.2); // a year before only
        vol(4, "Plain", "2023-04-01", 0.5);    // the first year before
        vol(4, "Plain", "2023-03-31", 9);      // before everything
        vol(2, "Outreach", "2025-12-31", 3);
        vol(3, "Plain", "2026-01-01", 0.3);
        // Counts toward Survey's 2026 total, 7.8 + 1 = 8.8, even though it falls far past today
        // and past the months window.
        vol(4, "Survey", "2026-12-31", 1);
        vol(1, "Cleanup", "2027-01-01", 100); // next year

        // Each participant is credited the session's full hours. With 4.4 for Ann and 4.4 for Bob,
        // March 2026 training reads 8.80 for members 1,2.
        training("T1 3/5/2026", "2026-03-05", 4.4, {1, 2});
        training("T2 3/1/2025", "2025-03-01", 2.2, {4});
        // Cy and Dee get 3.3 each, so the first month's classes read 6.60. C2 lands only in the
        // first month of the year before, for Bob.
        lesson("C1 4/15/2024", "2024-04-15", 3.3, {3, 4});
        lesson("C2 4/30/2023", "2023-04-30", 1.1, {2});
    }
    // The key serves as both Event and EventName. EventStart is the same for every event, so the
    // month figures here follow each participation row's EventDate.
    void event(const QString& key, const QVariant& type) {
        exec("INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
             "(?, ?, '2023-01-01', ?)",
             {key, key, type});
    }
    // Adds one participation row. Travel defaults to zero; the statement check below adds it to
    // the event hours, with NULL read as 0.
    void vol(int id, const QString& event, const QString& date, double hours, double travel = 0) {
        exec("INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
             "TravelHours) VALUES (?, ?, ?, ?, ?)",
             {id, event, date, hours, travel});
    }
    // The hours live on the single AdvancedTraining row, and each member is linked to it by key. A
    // session's hours therefore count once per listed member.
    void training(const QString& key, const QString& date, double hours, QList<int> who) {
        exec("INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, TrainingHours) "
             "VALUES (?, 'T', ?, ?)",
             {key, date, hours});
        for (int id : who)
            exec("INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES (?, ?)",
                 {id, key});
    }
    void lesson(const QString& key, const QString& date, double hours, QList<int> who) {
        // Classes name their course, so the first lesson adds "Basic". The count check keeps later
        // lessons from adding it a second time.
        if (qf::scalar(db(), "SELECT count(*) FROM Courses").toInt() == 0)
            course("Basic", 40);
        exec("INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
             "('Basic', ?, 'C', ?, ?)",
             {key, date, hours});
        for (int id : who)
            exec("INSERT INTO ClassParticipation (MemberID, Class) VALUES (?, ?)", {id, key});
    }
    // Returns the dashboard, or stops the whole run with the error text, because no test here can
    // go on without a dashboard.
    Dashboard compute() {
        QString error;
        std::optional<Dashboard> d = computeDashboard(*dm, &error);
        if (!d)
            qFatal("%s", qPrintable(error));
        return *d;
    }
};

// "caption=count:members" for member figures.
QStringList counted(const std::vector<Figure>& figures) {
    // Prints the count field apart from the member list, so a count that disagrees with its own
    // list shows up in the comparison.
    QStringList s;
    for (const Figure& f : figures)
        s << QStringLiteral("%1=%2:%3").arg(f.caption).arg(f.count).arg(ids(f.members));
    return s;
}

// Formats one month as "yyyy-MM|volunteer hours:members|training hours:members|class
// hours:members", with each hours value in its two-decimal text.
QString month(const MonthFigures& m) {
    return QStringLiteral("%1|%2:%3|%4:%5|%6:%7")
        .arg(m.month.toString("yyyy-MM"), m.volunteer.hours.text(), ids(m.volunteer.members),
             m.training.hours.text(), ids(m.training.members), m.classes.hours.text(),
             ids(m.classes.members));
}

} // namespace

class TestDashboard : public QObject {
    Q_OBJECT
private slots:
    // Runs every test in this class once for each global data row that engineRows adds.
    void initTestCase_data() { qf::test::engineRows(); }
    void membersByStoredStanding() {
        Fixture f;
        const Dashboard d = f.compute();
        QCOMPARE(d.members, 4);
        // Bob is active and graduated but not certified, so only Certified drops to 2 members.
        QCOMPARE(counted(d.standing),
                 (QStringList{"Active=3:1,2,4", "Certified=2:1,4", "Graduated=3:1,2,4"}));
        // Levels come in a fixed order and appear even when empty. Cy's stored "0" is counted
        // together with Bob's "None".
        QCOMPARE(counted(d.milestones), (QStringList{"None=2:2,3", "Bronze=1:1", "BSilver=0:",
                                                     "Gold=1:4", "PSilver=0:", "Diamond=0:"}));
        // The same from statements of their own.
        for (int k = 0; k < 3; ++k) {
            // Each standing caption is used as a Members column name in the SQL below. The
            // captions must therefore match those column names exactly.
            const QString column = d.standing[k].caption;
            QCOMPARE(ids(d.standing[k].members),
                     rowsOf(f.db(), QStringLiteral("SELECT MemberID FROM Members WHERE %1 <> 0 "
                                                   "ORDER BY MemberID")
                                        .arg(column))
                         .join(','));
        }
        QCOMPARE(d.nameOf(3), QStringLiteral("Cy Roe"));
        // An unknown ID gives a null QString rather than an error.
        QCOMPARE(d.nameOf(99), QString());
    }

    void hoursByMonthWorkedOutByHand() {
        Fixture f;
        const Dashboard d = f.compute();
        // Each list holds 24 months. Slot i of yearBefore is the same month one year before slot i
        // of months.
        QCOMPARE(int(d.months.size()), 24);
        QCOMPARE(int(d.yearBefore.size()), 24);
        // Oldest first; the last month is today's.
        QCOMPARE(d.months.front().month, QDate(2024, 4, 1));
        QCOMPARE(d.months.back().month, QDate(2026, 3, 1));
        QCOMPARE(d.yearBefore.front().month, QDate(2023, 4, 1));
        QCOMPARE(d.yearBefore.back().month, QDate(2025, 3, 1));
        // 2.3 + 0.1 + 29.9 + 7.8 is 40.1 exactly (as doubles, a hair less).
        QCOMPARE(month(d.months[23]), QStringLiteral("2026-03|40.10:1,2,4|8.80:1,2|0.00:"));
        // Bob's 0.7 Outreach falls on the window's first day. The classes are 3.3 each for Cy and
        // Dee, 6.60 in all.
        QCOMPARE(month(d.months[0]), QStringLiteral("2024-04|0.70:2|0.00:|6.60:3,4"));
        // Ann's 1.1 Survey row and Dee's training T2 both fall in March 2025.
        QCOMPARE(month(d.months[11]), QStringLiteral("2025-03|1.10:1|2.20:4|0.00:"));
        // Bob's 12/31/2025 row stays in December and does not spill into January.
        QCOMPARE(month(d.months[20]), QStringLiteral("2025-12|3.00:2|0.00:|0.00:"));
        QCOMPARE(month(d.months[21]), QStringLiteral("2026-01|0.30:3|0.00:|0.00:"));
        // Slot 23 of yearBefore and slot 11 of months are both March 2025, so they must read the
        // same. Slot 12 and slot 0 are both April 2024.
        QCOMPARE(month(d.yearBefore[23]), month(d.months[11]));
        QCOMPARE(month(d.yearBefore[12]), month(d.months[0]));
        // Cy's 3/31/2024 row falls one day before the months window, so it shows only in the year
        // before.
        QCOMPARE(month(d.yearBefore[11]), QStringLiteral("2024-03|0.20:3|0.00:|0.00:"));
        // Dee's 4/1/2023 Plain row and class C2 for Bob open the year before. Dee's 3/31/2023 row
        // falls outside both lists.
        QCOMPARE(month(d.yearBefore[0]), QStringLiteral("2023-04|0.50:4|0.00:|1.10:2"));
        // Adding Hours values keeps exact hundredths. 40.10 + 0.70 + 1.10 + 3.00 + 0.30 gives
        // 45.20, with the 4/2026, 12/2026 and 2027 rows left outside.
        Hours all;
        for (const MonthFigures& m : d.months)
            all += m.volunteer.hours;
        QCOMPARE(all.text(), QStringLiteral("45.20"));
    }

    // Every month against statements of its own: hundredths summed in SQL
    // and the members with rows in the month.
    void hoursByMonthAgreeWithStatements() {
        Fixture f;
        const Dashboard d = f.compute();
        // Pairs each MonthFigures figure, through a pointer to member, with a statement that lists
        // that kind's rows for a month. The same rows are summed once and then reduced to their
        // distinct members.
        const struct {
            Figure MonthFigures::*kind;
            const char* rows; // MemberID and hours of the rows dated in a month
        } kinds[] = {
            {&MonthFigures::volunteer,
             "SELECT MemberID AS id, coalesce(EventHours, 0) + coalesce(TravelHours, 0) AS h FROM "
             "VolunteerEventsParticipation WHERE EventDate >= ? AND EventDate < ?"},
            {&MonthFigures::training,
             "SELECT p.MemberID AS id, a.TrainingHours AS h FROM AdvancedTrainingParticipation p "
             "JOIN "
             "AdvancedTraining a ON a.Training = p.Training WHERE a.TrainingDate >= ? AND "
             "a.TrainingDate < ?"},
            {&MonthFigures::classes, "SELECT p.MemberID AS id, c.ClassHours AS h FROM "
                                     "ClassParticipation p JOIN Classes c ON c.Class "
                                     "= p.Class WHERE c.ClassDate >= ? AND c.ClassDate < ?"},
        };
        // Checks all 48 months: the window itself and its year before.
        for (const std::vector<MonthFigures>* list : {&d.months, &d.yearBefore})
            for (const MonthFigures& m : *list)
                for (const auto& k : kinds) {
                    const QString rows = QString::fromLatin1(k.rows);
                    // Uses a half-open range from the month's first day up to the next month's
                    // first, as ISO text. The month's last day is included and the next month's
                    // first day is not.
                    const QVariantList month{isoDate(m.month), isoDate(m.month.addMonths(1))};
                    // The engine's hundredths expression turns each row's hours into whole
                    // hundredths before summing. Coalesce gives 0 for a month with no rows, where
                    // sum would give NULL.
                    const QStringList sum =
                        rowsOf(f.db(),
                               "SELECT coalesce(sum(" + engineOf(f.db()).hundredths("h") +
                                   "), 0) FROM (" + rows + ") AS r",
                               month);
                    const QStringList who = rowsOf(
                        f.db(), "SELECT DISTINCT id FROM (" + rows + ") AS r ORDER BY id", month);
                    const Figure& fig = m.*(k.kind);
                    // Compares whole hundredths, so no decimal formatting enters this check.
                    QCOMPARE(QString::number(fig.hours.hundredths()), sum.value(0));
                    QCOMPARE(ids(fig.members), who.join(','));
                    // The count must equal the number of distinct members, not the number of rows.
                    QCOMPARE(fig.count, int(who.size()));
                }
    }

    void eventTypesOfTheYear() {
        Fixture f;
        const Dashboard d = f.compute();
        QStringList got;
        // Collects the caption, two-decimal hours and members of each type, in the dashboard's own
        // order.
        for (const Figure& t : d.eventTypes)
            got << QStringLiteral("%1=%2:%3").arg(t.caption, t.hours.text(), ids(t.members));
        // 2026 only, to the year's end: 2.4 + 29.9 + 5 and 7.8 + 1.
        QCOMPARE(got, (QStringList{"Cleanup=37.30:1,2", "Survey=8.80:4", "(no type)=0.30:3"}));
        // Groups the year's rows by type, reads NULL as "(no type)" and orders them by hours
        // descending. Outreach has no 2026 rows and appears in neither list.
        const QStringList sql = rowsOf(
            f.db(),
            "SELECT coalesce(e.EventType, '(no type)'), sum(CAST(round((p.EventHours + "
            "p.TravelHours) * 100) AS INTEGER)) FROM VolunteerEventsParticipation p JOIN "
            "VolunteerEvents e ON e.Event = p.Event WHERE p.EventDate BETWEEN '2026-01-01' AND "
            "'2026-12-31' GROUP BY 1 ORDER BY 2 DESC");
        // Rebuilds the dashboard's list as caption|hundredths so it can be compared with the
        // statement's rows.
        QStringList mine;
        for (const Figure& t : d.eventTypes)
            mine << QStringLiteral("%1|%2").arg(t.caption).arg(t.hours.hundredths());
        QCOMPARE(mine, sql);
    }

    void onlyTheTopEventTypes() {
        Fixture f;
        // Adds twelve types, "Kind 00" to "Kind 11", with 10 to 21 hours each in February 2026.
        // The zero padding keeps the keys in order.
        for (int i = 0; i < 12; ++i) {
            const QString key = QStringLiteral("Kind %1").arg(i, 2, 10, QLatin1Char('0'));
            f.event(key, key);
            f.vol(1, key, "2026-02-01", 10 + i);
        }
        const Dashboard d = f.compute();
        // Cleanup's 37.30 outranks Kind 11's 21 hours. The list is expected to end at Kind 05 with
        // 15 hours, so every lower type is left out, including Survey's 8.80 and the untyped 0.30.
        QCOMPARE(int(d.eventTypes.size()), Dashboard::TopEventTypes);
        QCOMPARE(d.eventTypes.front().caption, QStringLiteral("Cleanup"));
        QCOMPARE(d.eventTypes[1].caption, QStringLiteral("Kind 11"));
        QCOMPARE(d.eventTypes.back().caption, QStringLiteral("Kind 05"));
    }

    // The risks are the forecast's own, counted by reason.
    void risksAreTheForecasts() {
        Fixture f;
        // Joined last year, graduated, short of hours with the first
        // certification due by 5/1/2026.
        f.member(
            5, "Eve", "Roe",
            {{"DateJoined", "2025-04-01"}, {"GraduationDate", "2025-05-01"}, {"Course", "Basic"}});
        // Gives Eve the hours she is expected to carry into the forecast, as the comment above
        // describes.
        f.activities(5, {"xfer Classes 2025-04-02 40", "vol 2025-06-01 30"});
        const Dashboard d = f.compute();
        QString error;
        // Runs the forecast with the dashboard's own horizon, so both work from the same list of
        // risks.
        const std::optional<Forecast> fc = forecastMembers(*f.dm, Dashboard::ForecastDays, &error);
        QVERIFY2(fc, qPrintable(error));
        std::vector<int> any, shortOnes, due, inactive;
        // The four risk figures are, in order: any risk, short after certifying, first
        // certification due, and becoming inactive.
        for (const ForecastRow& r : fc->members) {
            if (!r.risks.isEmpty())
                any.push_back(r.memberId);
            if (r.shortAfterCertifying)
                shortOnes.push_back(r.memberId);
            if (r.firstCertificationDue)
                due.push_back(r.memberId);
            if (r.becomingInactive)
                inactive.push_back(r.memberId);
        }
        QCOMPARE(int(d.risks.size()), 4);
        QCOMPARE(ids(d.risks[0].members), ids(any));
        QCOMPARE(ids(d.risks[1].members), ids(shortOnes));
        QCOMPARE(ids(d.risks[2].members), ids(due));
        QCOMPARE(ids(d.risks[3].members), ids(inactive));
        // The first figure's count must equal the forecast's at-risk total.
        QCOMPARE(d.risks[0].count, fc->atRisk());
        // Eve, added only for this test, must appear among the members whose first certification
        // is due.
        QVERIFY(std::find(d.risks[2].members.begin(), d.risks[2].members.end(), 5) !=
                d.risks[2].members.end());
    }

    // Sums that a binary addition leaves a hair under the half hundredth
    // (0.7 + 0.1 + 0.005 is 0.80499... as doubles) round up as decimals.
    void sumsAreExactAtTheHalf() {
        // Uses a bare fixture with two members, so the rows below are the only hours there are.
        StatusFixture f;
        f.dm->state.fixedToday = QDate(2026, 3, 15);
        f.member(1, "Ann", "Roe");
        f.member(2, "Bob", "Roe");
        // The rows are split across two members, so each month's sum combines rows from both.
        f.activities(1, {"vol 2026-03-01 0.7", "vol 2026-03-02 0.1", "train 2026-02-01 0.7"});
        f.activities(2, {"vol 2026-03-03 0.005", "train 2026-02-03 0.1", "train 2026-02-04 0.005"});
        QString error;
        const std::optional<Dashboard> d = computeDashboard(*f.dm, &error);
        QVERIFY2(d, qPrintable(error));
        // Volunteer hours in March are 0.7 + 0.1 + 0.005, and training hours in February are 0.7 +
        // 0.1 + 0.005. Both are exactly 0.805 as decimals and must show as 0.81.
        QCOMPARE(d->months[23].volunteer.hours.text(), QStringLiteral("0.81"));
        QCOMPARE(d->months[22].training.hours.text(), QStringLiteral("0.81"));
    }

    // Where one volunteer row lands: the month of the last 24 it falls in
    // (-1: none) and the month whose year before it is (-1: none).
    void monthWindowEdges_data() {
        // inMonth is the slot of months that should hold the row, where 23 is today's month.
        // asYearBefore is the slot of yearBefore that should hold it.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("inMonth");
        QTest::addColumn<int>("asYearBefore");
        // Tests three todays: mid-March, the last day of the year, and New Year's Day, where the
        // window crosses a year boundary.
        const QDate march(2026, 3, 15), december(2026, 12, 31), january(2027, 1, 1);
        QTest::newRow("today's month, first day") << march << "2026-03-01" << 23 << -1;
        QTest::newRow("today's month, last day") << march << "2026-03-31" << 23 << -1;
        QTest::newRow("the next month") << march << "2026-04-01" << -1 << -1;
        // The window's first day is also slot 12 of yearBefore, which lies 12 months before slot
        // 12 of months.
        QTest::newRow("24 months back, first day") << march << "2024-04-01" << 0 << 12;
        QTest::newRow("25 months back, last day") << march << "2024-03-31" << -1 << 11;
        QTest::newRow("12 months back") << march << "2025-03-31" << 11 << 23;
        QTest::newRow("13 months back, last day") << march << "2025-02-28" << 10 << 22;
        QTest::newRow("36 months back, first day") << march << "2023-04-01" << -1 << 0;
        QTest::newRow("37 months back, last day") << march << "2023-03-31" << -1 << -1;
        QTest::newRow("December, last day") << december << "2026-12-31" << 23 << -1;
        QTest::newRow("December, window start") << december << "2025-01-01" << 0 << 12;
        QTest::newRow("December, before it") << december << "2024-12-31" << -1 << 11;
        // With today on 1/1/2027, the window runs from 2/2025 to 1/2027 and its year before from
        // 2/2024 to 1/2026.
        QTest::newRow("New Year's Day, today") << january << "2027-01-01" << 23 << -1;
        QTest::newRow("New Year's Day, a year before") << january << "2026-01-15" << 11 << 23;
        QTest::newRow("New Year's Day, first read") << january << "2024-02-01" << -1 << 0;
        QTest::newRow("New Year's Day, too old") << january << "2024-01-31" << -1 << -1;
    }
    void monthWindowEdges() {
        QFETCH(QDate, today);
        QFETCH(QString, date);
        QFETCH(int, inMonth);
        QFETCH(int, asYearBefore);
        StatusFixture f;
        f.dm->state.fixedToday = today;
        f.member(1, "Ann", "Roe");
        // Adds one row of 1.5 hours; every other slot must stay at 0.00.
        f.activity(1, "vol " + date + " 1.5");
        QString error;
        const std::optional<Dashboard> d = computeDashboard(*f.dm, &error);
        QVERIFY2(d, qPrintable(error));
        // The first month read is 35 months before today's month, which is the start of the year
        // before: 4/1/2023 for 3/15/2026.
        QCOMPARE(dashboardFirstMonth(today), QDate(today.year(), today.month(), 1).addMonths(-35));
        for (int i = 0; i < Dashboard::Months; ++i) {
            QCOMPARE(d->months[i].volunteer.hours.text(), QString(i == inMonth ? "1.50" : "0.00"));
            QCOMPARE(d->yearBefore[i].volunteer.hours.text(),
                     QString(i == asYearBefore ? "1.50" : "0.00"));
            // Every yearBefore slot lies 12 months before its months slot, whatever today is.
            QCOMPARE(d->yearBefore[i].month, d->months[i].month.addMonths(-12));
        }
    }

    // A click on a place of the drawn page lists the members of the figure
    // drawn there.
    void drawnPlacesCarryTheirMembers() {
        Fixture f;
        const Dashboard d = f.compute();
        // Draws the dashboard on a 720 by 540 page. Each spot records its title, its rectangle and
        // the members behind its figure.
        const reports::DashboardDrawing drawing =
            reports::drawDashboard(d, "Dashboard", QSizeF(720, 540), nullptr);
        // The returned pointers point into drawing.spots and stay valid only as long as drawing
        // exists.
        auto find = [&](const QString& title) -> const reports::DashboardSpot* {
            for (const reports::DashboardSpot& s : drawing.spots)
                if (s.title == title)
                    return &s;
            return nullptr;
        };
        const reports::DashboardSpot* active = find("Active members");
        QVERIFY(active);
        QCOMPARE(ids(active->members), QStringLiteral("1,2,4"));
        // A hit test at the spot's centre must return this same spot.
        QCOMPARE(drawing.spotAt(active->rect.center()), active);
        // The title carries the month in short date form and the figure's hours.
        const reports::DashboardSpot* march = find("Volunteer hours in 3/2026: 40.10");
        QVERIFY(march);
        QCOMPARE(ids(march->members), QStringLiteral("1,2,4"));
        QCOMPARE(drawing.spotAt(march->rect.center()), march);
        const reports::DashboardSpot* cleanup =
            find("Volunteer hours of event type Cleanup in 2026: 37.30");
        QVERIFY(cleanup);
        QCOMPARE(ids(cleanup->members), QStringLiteral("1,2"));
        // No spot leaves the page, and none overlaps another.
        for (size_t i = 0; i < drawing.spots.size(); ++i) {
            const QRectF& r = drawing.spots[i].rect;
            QVERIFY2(QRectF(0, 0, 720, 540).contains(r), qPrintable(drawing.spots[i].title));
            for (size_t j = i + 1; j < drawing.spots.size(); ++j)
                QVERIFY2(!r.intersects(drawing.spots[j].rect),
                         qPrintable(drawing.spots[i].title + " / " + drawing.spots[j].title));
        }
        // And no text either.
        for (const reports::PageItem& item : drawing.page.items)
            QVERIFY2(item.rect.left() >= -0.01 && item.rect.right() <= 720.01 &&
                         item.rect.top() >= -0.01 && item.rect.bottom() <= 540.01,
                     qPrintable(item.text));
    }

    // Exports the dashboard to PDF and reads it back with poppler's pdfinfo and pdftotext.
    void pdfReadBack() {
        Fixture f;
        const Dashboard d = f.compute();
        reports::ReportRequest request;
        request.fileType = reports::FileType::Pdf;
        request.filePath = f.dir.filePath("dashboard.pdf");
        request.titleText = "QF Dashboard";
        QString error;
        QVERIFY2(reports::exportDashboard(d, request, &error), qPrintable(error));
        const QString info = qf::test::poppler("pdfinfo", {request.filePath}, &error);
        // The whole dashboard must fit on one page.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        const QString text =
            qf::test::poppler("pdftotext", {"-layout", request.filePath, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // "3/26" and "4/24" are the labels of the window's last and first months.
        for (const char* expected :
             {"QF Dashboard", "As of 3/15/2026", "Members by standing", "Active", "Certified",
              "Members by milestone level", "Bronze", "Volunteer hours by event type, 2026",
              "Cleanup", "37.30", "Survey", "8.80", "Members at risk within 90 days",
              "Hours by month", "3/26", "4/24"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QStringLiteral("%1 in:\n%2").arg(expected, text)));
    }
};

// Uses QTEST_MAIN rather than the GUI-less entry point, because the drawing and the PDF export run
// here.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
