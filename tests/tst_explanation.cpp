// One member's standing explained: the windows and why they have their
// bounds, the rows that count in this year's window and those that do not,
// the hours still missing, the last activity and the milestone level. Every
// case is evaluated too, and the explanation must agree with what the
// evaluation wrote.

#include "statusfixture.h"
#include "testsupport.h"

#include "status/explanation.h"
#include "store/dates.h"

#include <QJsonArray>
#include <QtTest>

using namespace qf;
using namespace qf::status;
using qf::test::StatusFixture;

namespace {

QDate d(const QString& iso) {
    return QDate::fromString(iso, Qt::ISODate);
}

QString hours(Hours h) {
    return h.text();
}

// A graduated member of course "Basic" (40 class hours carried over) with
// the given rows, evaluated.
struct Case {
    // The fixture that holds the chapter's data; the explanation below is computed from it and
    // points into nothing else the test keeps.
    StatusFixture f;
    // Always set once the constructor returns, since any failure stops the run with qFatal; the
    // test slots therefore dereference it without checking.
    std::optional<Explanation> e;

    // A negative initialMonths turns the initial-certification option off and stores 0 months; 15,
    // for example, turns it on with 15 months.
    Case(const QString& joined, const QString& graduated, const QString& today, int initialMonths,
         const QStringList& rows) {
        // Pins today so that the current window and the activity dates do not depend on the day
        // the test runs.
        f.dm->state.fixedToday = d(today);
        f.dm->state.options.InitialCertRequired = initialMonths >= 0;
        f.dm->state.options.InitialCertMonths = qMax(initialMonths, 0);
        f.course("Basic", 40);
        f.member(1, "Ann", "Lee",
                 {{"Course", "Basic"}, {"DateJoined", joined}, {"GraduationDate", graduated}});
        // The carried-over 40 class hours meet the course's 40, so every Case member has
        // graduated; this row is the 2000-01-01 entry that rowsThatCount expects first.
        f.activities(1, {"xfer Classes 2000-01-01 40"});
        f.activities(1, rows);
        // The member is evaluated before being explained, so the stored standing is current and
        // the explanation's list of changes starts empty.
        if (!f.evaluate().ok())
            qFatal("the evaluation failed");
        QString error;
        e = explainMember(*f.dm, 1, &error);
        if (!e)
            qFatal("%s", qPrintable(error));
    }
};

} // namespace

class TestExplanation : public QObject {
    Q_OBJECT

private slots:
    // Qt runs every test function once for each row this global data function adds.
    void initTestCase_data() { qf::test::engineRows(); }
    void windows_data() {
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("graduated");
        QTest::addColumn<QString>("today");
        // Written into InitialCertRequired and InitialCertMonths by Case; -1 leaves the limit at
        // its default, which the text test shows as 12 months after graduation.
        QTest::addColumn<int>("initialMonths"); // -1: off
        QTest::addColumn<QStringList>("rows");
        // start|end|kind|certification date
        QTest::addColumn<QStringList>("windows");
        // volunteer|training|volunteer needed|training needed, this year
        QTest::addColumn<QString>("current");

        // 40 volunteer and 8 training hours before graduation certify the joining year, on the
        // graduation date 6/1/2007; 2009 then needs 40-10=30 volunteer and 8 training hours.
        QTest::newRow("joined 10 March 2007, the first window certified")
            << "2007-03-10"
            << "2007-06-01"
            << "2009-06-30" << -1
            << QStringList{"vol 2007-05-01 40", "train 2007-05-10 8", "vol 2009-02-01 10"}
            << QStringList{"2007-03-10|2007-12-31|joining|2007-06-01",
                           "2008-01-01|2008-12-31|after|", "2009-01-01|2009-12-31|calendar|"}
            << "10.00|0.00|30.00|8.00";
        // 30 hours in 2007 do not certify the joining year; the hours since joining, counted up to
        // 6/1/2008 (graduation plus 12 months), reach 40 and 8 on 5/20/2008, the day the training
        // row lands.
        QTest::newRow("joined 10 March 2007, up to the limit date")
            << "2007-03-10"
            << "2007-06-01"
            << "2009-06-30" << -1
            << QStringList{"vol 2007-05-01 30", "vol 2008-03-01 10", "train 2008-05-20 8"}
            << QStringList{"2007-03-10|2007-12-31|joining|",
                           "2007-03-10|2008-06-01|limit|2008-05-20", "2009-01-01|2009-12-31|after|"}
            << "0.00|0.00|40.00|8.00";
        // Today is 12/1/2008 and the last window is the limit one; the 10 hours and the training
        // after 6/1/2008 fall outside it, so it holds 30 of 40.
        QTest::newRow("joined 10 March 2007, hours after the limit date")
            << "2007-03-10"
            << "2007-06-01"
            << "2008-12-01" << -1
            << QStringList{"vol 2007-05-01 30", "vol 2008-07-01 10", "train 2008-07-02 8"}
            << QStringList{"2007-03-10|2007-12-31|joining|", "2007-03-10|2008-06-01|limit|"}
            << "30.00|0.00|10.00|8.00";
        // With 15 months the limit runs from joining: 3/10/2007 plus 15 months is 6/10/2008, which
        // is also the day the training completes the hours.
        QTest::newRow("initial certification limit, 15 months")
            << "2007-03-10"
            << "2007-06-01"
            << "2009-06-30" << 15
            << QStringList{"vol 2007-05-01 30", "vol 2008-06-05 10", "train 2008-06-10 8"}
            << QStringList{"2007-03-10|2007-12-31|joining|",
                           "2007-03-10|2008-06-10|limit|2008-06-10", "2009-01-01|2009-12-31|after|"}
            << "0.00|0.00|40.00|8.00";
        // Joining 11/30/2024 plus 15 months would end in 2026, the third calendar year, so the
        // window instead ends 12/31/2025; it holds 20+10=30 hours and needs 10 and 8 more.
        QTest::newRow("limit in the third year: two years since joining first")
            << "2024-11-30"
            << "2024-12-15"
            << "2025-08-01" << 15 << QStringList{"vol 2024-12-20 20", "vol 2025-06-01 10"}
            << QStringList{"2024-11-30|2024-12-31|joining|", "2024-11-30|2025-12-31|two years|"}
            << "30.00|0.00|10.00|8.00";
        // Two 20-hour rows on the same day count as 20, not 40, so this year still needs 20
        // volunteer hours.
        QTest::newRow("identical rows of one day count once")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"vol 2026-03-01 20", "vol 2026-03-01 20", "train 2026-04-20 8"}
            << QStringList{"2024-01-10|2024-12-31|joining|", "2024-01-10|2025-02-01|limit|",
                           "2026-01-01|2026-12-31|calendar|"}
            << "20.00|8.00|20.00|0.00";
        // The hours are complete by 3/1/2026, but the certification date is the graduation date,
        // 6/15/2026.
        QTest::newRow("the graduation date lifts the certification date")
            << "2026-01-10"
            << "2026-06-15"
            << "2026-12-12" << -1 << QStringList{"vol 2026-02-01 40", "train 2026-03-01 8"}
            << QStringList{"2026-01-10|2026-12-31|joining|2026-06-15"} << "40.00|8.00|0.00|0.00";
        // 2.3+29.9+7.8 must sum to exactly 40.0 for the window to certify on 4/20/2026; the
        // training was already in place.
        QTest::newRow("hours in tenths reach 40 exactly")
            << "2024-01-10"
            << "2024-02-01"
            << "2026-12-12" << -1
            << QStringList{"train 2026-03-01 8", "vol 2026-04-01 2.3", "vol 2026-04-10 29.9",
                           "vol 2026-04-20 7.8"}
            << QStringList{"2024-01-10|2024-12-31|joining|", "2024-01-10|2025-02-01|limit|",
                           "2026-01-01|2026-12-31|calendar|2026-04-20"}
            << "40.00|8.00|0.00|0.00";
    }
    void windows() {
        QFETCH(QString, joined);
        QFETCH(QString, graduated);
        QFETCH(QString, today);
        QFETCH(int, initialMonths);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, windows);
        QFETCH(QString, current);
        Case c(joined, graduated, today, initialMonths, rows);
        const Explanation& e = *c.e;
        // Any kind not matched above, CalendarYear included, falls out of the switch and is named
        // "calendar".
        const auto kind = [](WindowKind k) {
            switch (k) {
            case WindowKind::YearOfJoining:
                return "joining";
            case WindowKind::UpToLimit:
                return "limit";
            case WindowKind::FirstTwoYears:
                return "two years";
            case WindowKind::AfterCertification:
                return "after";
            case WindowKind::CalendarYear:
                break;
            }
            return "calendar";
        };
        QStringList got;
        for (const WindowWalk& w : e.windows)
            got << QStringLiteral("%1|%2|%3|%4")
                       .arg(isoDate(w.window.start), isoDate(w.window.end),
                            QLatin1String(kind(w.window.kind)),
                            w.certified.isValid() ? isoDate(w.certified) : QString());
        QCOMPARE(got, windows);
        // Every data row expects a current window, so a null result fails here before it is
        // dereferenced.
        const WindowWalk* w = e.currentWindow();
        QVERIFY(w);
        QCOMPARE(QStringList({hours(w->volunteer), hours(w->training), hours(e.volunteerNeeded),
                              hours(e.trainingNeeded)})
                     .join('|'),
                 current);
        // The same figures for scripts.
        const QJsonObject json = explanationJson(e, c.f.dm->state.options);
        QCOMPARE(json["windowStart"].toString(), isoDate(w->window.start));
        QCOMPARE(json["windowEnd"].toString(), isoDate(w->window.end));
        QCOMPARE(json["volunteerHoursNeeded"].toDouble(), e.volunteerNeeded.toDouble());
        QCOMPARE(json["certified"].toBool(), w->certified.isValid());
        // Right after the evaluation, the stored standing is current.
        QCOMPARE(e.changes, QStringList{});
        c.f.explanationAgrees(1);
    }

    void rowsThatCount_data() {
        QTest::addColumn<QStringList>("rows");
        // date|hours|"counts" or the reason it does not, by date
        QTest::addColumn<QStringList>("explained");
        // The Volunteer transfer on 3/1 has the same kind, day and hours as the two vol rows, so
        // only one of the three counts; the Field_Trips transfer and the 12/31/2025 row do not
        // count. The rows come back sorted by date, not in input order.
        QTest::newRow("identical rows, another kind of transfer, outside the window")
            << QStringList{"vol 2025-12-31 5",
                           "vol 2026-03-01 20",
                           "vol 2026-03-01 20",
                           "xfer Volunteer 2026-03-01 20",
                           "xfer Field_Trips 2026-05-01 3",
                           "train 2026-04-20 8"}
            << QStringList{"2000-01-01|40.00|class hours count toward graduation only",
                           "2025-12-31|5.00|outside the window",
                           "2026-03-01|20.00|counts",
                           "2026-03-01|20.00|identical to another row of the same kind, day and "
                           "hours, which counts once",
                           "2026-03-01|20.00|identical to another row of the same kind, day and "
                           "hours, which counts once",
                           "2026-04-20|8.00|counts",
                           "2026-05-01|3.00|a transfer of another kind"};
        // 20 and 20.5 hours differ, so both count; the two identical 4-hour training rows count
        // once.
        QTest::newRow("same day, other hours: both count")
            << QStringList{"vol 2026-03-01 20", "vol 2026-03-01 20.5", "train 2026-04-20 4",
                           "train 2026-04-20 4"}
            << QStringList{"2000-01-01|40.00|class hours count toward graduation only",
                           "2026-03-01|20.00|counts", "2026-03-01|20.50|counts",
                           "2026-04-20|4.00|counts",
                           "2026-04-20|4.00|identical to another row of the same kind, day and "
                           "hours, which counts once"};
    }
    // Each case explains a member who joined 1/10/2024 with today 12/12/2026, so only 2026 rows
    // fall inside the current window.
    void rowsThatCount() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, explained);
        Case c("2024-01-10", "2024-02-01", "2026-12-12", -1, rows);
        QStringList got;
        for (const ExplainedRow& r : c.e->rows)
            got << QStringLiteral("%1|%2|%3")
                       .arg(isoDate(r.row.date), Hours::fromDouble(r.row.hours).text(),
                            r.counts ? QStringLiteral("counts") : r.why);
        QCOMPARE(got, explained);
        c.f.explanationAgrees(1);
    }

    void activityAndMilestones_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("lastActive");
        QTest::addColumn<QString>("inactiveFrom");
        QTest::addColumn<QStringList>("crossings");
        QTest::addColumn<QString>("next"); // level|hours to go
        // 200 then 400 makes 600 hours in one day; only one crossing is listed for that day,
        // BSilver, and Gold is 400 hours off. inactiveFrom is the last activity plus 366 days:
        // 2026-02-01 gives 2027-02-02.
        QTest::newRow("a day that jumps two levels")
            << QStringList{"vol 2026-01-01 200", "vol 2026-02-01 400"} << "2026-02-01"
            << "2027-02-02" << QStringList{"BSilver|2026-02-01"} << "Gold|400.00";
        // 200.1+49.8=249.9, a tenth short of the 250 that the other rows put Bronze at; today
        // 12/12/2026 is the first inactive day, so the member is not active.
        QTest::newRow("a tenth short of bronze")
            << QStringList{"vol 2025-12-11 200.1", "vol 2025-12-11 49.8"} << "2025-12-11"
            << "2026-12-12" << QStringList{} << "Bronze|0.10";
        // With no level above Diamond the next level is empty and 0.00 hours remain; the 2-hour
        // class row still sets the last activity.
        QTest::newRow("diamond is the highest")
            << QStringList{"vol 2020-01-01 5000", "class 2026-05-05 2"} << "2026-05-05"
            << "2027-05-06" << QStringList{"Diamond|2020-01-01"} << "|0.00";
        // The graduation date 2/1/2024 is later than the only activity, and it becomes the last
        // activity; 250-10 leaves 240 hours to Bronze.
        QTest::newRow("graduation after the last activity")
            << QStringList{"vol 2023-01-01 10"} << "2024-02-01"
            << "2025-02-01" << QStringList{} << "Bronze|240.00";
    }
    void activityAndMilestones() {
        QFETCH(QStringList, rows);
        QFETCH(QString, lastActive);
        QFETCH(QString, inactiveFrom);
        QFETCH(QStringList, crossings);
        QFETCH(QString, next);
        Case c("2024-01-10", "2024-02-01", "2026-12-12", -1, rows);
        const Explanation& e = *c.e;
        QCOMPARE(isoDate(e.activity.lastActive), lastActive);
        QCOMPARE(isoDate(e.activity.inactiveFrom), inactiveFrom);
        // Active through the day before the first inactive day.
        QCOMPARE(e.activity.active, c.f.dm->state.today() < d(inactiveFrom));
        QStringList got;
        for (const Crossing& x : e.milestone.crossings)
            got << x.level + "|" + isoDate(x.date);
        QCOMPARE(got, crossings);
        QCOMPARE(e.nextLevel + "|" + e.toNextLevel.text(), next);
        c.f.explanationAgrees(1);
    }

    // This member has no carried-over row, so 39.5 class hours fall half an hour short of the
    // course's 40.
    void notGraduated() {
        // Short of the course's hours: not certified, whatever the hours of
        // this year; the window is still shown with its hours.
        StatusFixture f;
        f.course("Basic", 40);
        f.member(
            1, "Ann", "Lee",
            {{"Course", "Basic"}, {"DateJoined", "2025-03-01"}, {"GraduationDate", "2025-06-01"}});
        f.activities(1, {"class 2025-04-01 39.5", "vol 2026-02-01 45", "train 2026-03-01 8"});
        QVERIFY(f.evaluate().ok());
        QString error;
        const std::optional<Explanation> e = explainMember(*f.dm, 1, &error);
        QVERIFY(e);
        QVERIFY(!e->graduated);
        QVERIFY(!e->certified);
        QCOMPARE(e->graduation.attended.text(), QString("39.50"));
        QCOMPARE(e->graduation.required.text(), QString("40.00"));
        QVERIFY(e->certificationNote.contains("has not graduated"));
        QVERIFY(e->currentWindow());
        QCOMPARE(e->currentWindow()->volunteer.text(), QString("45.00"));
        const QString text = explanationText(*e, f.dm->state.options);
        QVERIFY2(text.contains("Graduated: no\n  Class hours: 39.50 attended + 0.00 carried over = "
                               "39.50 of the course's 40.00"),
                 qPrintable(text));
        f.explanationAgrees(1);
    }

    // Dates are written month/day/year; 12.50 of 40 volunteer and 3 of 8 training hours leave
    // 27.50 and 5.00 needed by the window's end.
    void textReadsAsAnAnswer() {
        Case c("2007-03-10", "2007-06-01", "2009-06-30", -1,
               {"vol 2007-05-01 30", "vol 2008-03-01 10", "train 2008-05-20 8",
                "vol 2009-02-01 12.5", "train 2009-03-01 3"});
        const QString text = explanationText(*c.e, c.f.dm->state.options);
        for (const char* line :
             {"Certified: no\n",
              "  This year's window: 1/1/2009 to 12/31/2009, a calendar year, as the window before "
              "it certified\n",
              "  Volunteer hours: 12.50 of 40.00\n", "  Training hours: 3.00 of 8.00\n",
              "  Still needed by 12/31/2009: 27.50 volunteer and 5.00 training hours.\n",
              "  Limit date of the first certification: 6/1/2008\n",
              "    3/10/2007 to 6/1/2008 (not yet certified: the hours since joining count up to "
              "the limit date, 12 months after graduation): certified on 5/20/2008\n",
              "Active: yes\n  Last activity: 3/1/2009 (advanced training)\n"})
            QVERIFY2(text.contains(QLatin1String(line)),
                     qPrintable(QLatin1String(line) + "\n---\n" + text));
    }

    // Four rows of 9.999 make 39.996; the 0.004 still missing is shown as 0.01, rounded up to the
    // next hundredth.
    void thousandthsShortOfTheHours() {
        // Hours typed with three decimals: 39.996 volunteer hours are not
        // shown as the 40.00 they fall short of, and what is missing is a
        // hundredth, not "0.00".
        Case c("2024-01-10", "2024-02-01", "2026-12-12", -1,
               {"vol 2026-02-01 9.999", "vol 2026-03-01 9.999", "vol 2026-04-01 9.999",
                "vol 2026-05-01 9.999", "train 2026-05-23 8"});
        QVERIFY(!c.e->certified);
        QCOMPARE(c.e->volunteerNeeded.text(), QString("0.01"));
        const QString text = explanationText(*c.e, c.f.dm->state.options);
        for (const char* line :
             {"  Volunteer hours: 39.996 of 40.00\n",
              "  Still needed by 12/31/2026: 0.01 volunteer and 0.00 training hours.\n"})
            QVERIFY2(text.contains(QLatin1String(line)),
                     qPrintable(QLatin1String(line) + "\n---\n" + text));
        c.f.explanationAgrees(1);
    }

    // 240 volunteer hours with no training do not certify and stay under Bronze's 250.
    void storedStandingOutOfDate() {
        // Hours entered after the last evaluation: the explanation says
        // what an evaluation now would change.
        Case c("2024-01-10", "2024-02-01", "2026-12-12", -1,
               {"vol 2026-03-01 40", "vol 2026-05-01 200"});
        QCOMPARE(c.e->changes, QStringList{});
        // Rows added after the evaluation: 8 training hours certify the window and the 10 hours
        // make 250, which is Bronze.
        c.f.activities(1, {"train 2026-06-01 8", "vol 2026-07-01 10"});
        QString error;
        const std::optional<Explanation> e = explainMember(*c.f.dm, 1, &error);
        QVERIFY(e);
        QCOMPARE(e->changes,
                 (QStringList{"Certified: no -> yes", "Milestone level: None -> Bronze"}));
        QVERIFY(explanationText(*e, c.f.dm->state.options)
                    .contains("an update now would change:\n  Certified: no -> yes; Milestone "
                              "level: None -> Bronze\n"));
        // A new evaluation stores the new standing, after which nothing is left to change.
        QVERIFY(c.f.evaluate().ok());
        QCOMPARE(explainMember(*c.f.dm, 1, &error)->changes, QStringList{});
    }

    void unknownMember() {
        StatusFixture f;
        QString error;
        // An unknown member number yields no explanation, with the reason written to error.
        QVERIFY(!explainMember(*f.dm, 99, &error));
        QCOMPARE(error, QString("There is no member number 99."));
    }
};

QTEST_GUILESS_MAIN(TestExplanation)
#include "tst_explanation.moc"
