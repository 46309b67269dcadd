// Times the member status evaluation on a sample chapter against the floor
// that no evaluation can beat: the bare set-based statements that read the
// rows it needs once (latest activity dates; class, training, carried-over
// and volunteer hour sums per member; volunteer hours per member and day).
//
//   status_bench [--members N] [--years Y] [--seed S] [--today YYYY-MM-DD]
//                [--runs R] [--db FILE]
//
// With --db an existing sample file is reused (and a missing one kept after
// the run), so that repeated runs skip building the chapter.

#include "demo/demo.h"
#include "rules/recordrules.h"
#include "status/dashboard.h"
#include "status/evaluation.h"
#include "status/explanation.h"
#include "status/forecast.h"
#include "store/chapterdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace qf;

namespace {

// Processor time of this process in milliseconds: on shared cores the wall
// time of the same work varies by a factor of two or more from one run to
// the next, its processor time far less.
double cpuMs() {
    // CLOCK_PROCESS_CPUTIME_ID counts the processor time of all the process's threads: 2 s and
    // 500000000 ns become 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One stream serves all the report lines and is flushed once before exit.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// One measurement of the floor, taken on both clocks.
struct Cost {
    double ms = 0;  // wall
    double cpu = 0; // processor
};

// Reads every row and every value of the floor's statements.
Cost floorRun(const QSqlDatabase& db) {
    // Six grouped statements, each reading its participation table once; the joins supply the
    // dates and hours that the participation rows refer to.
    static const char* const statements[] = {
        "SELECT MemberID, max(EventDate), sum(EventHours + TravelHours) "
        "FROM VolunteerEventsParticipation GROUP BY MemberID",
        "SELECT MemberID, EventDate, sum(EventHours + TravelHours) "
        "FROM VolunteerEventsParticipation GROUP BY MemberID, EventDate",
        "SELECT p.MemberID, max(c.ClassDate), sum(c.ClassHours) FROM ClassParticipation p "
        "JOIN Classes c ON c.Class = p.Class GROUP BY p.MemberID",
        "SELECT p.MemberID, max(a.TrainingDate), sum(a.TrainingHours) "
        "FROM AdvancedTrainingParticipation p JOIN AdvancedTraining a ON a.Training = p.Training "
        "GROUP BY p.MemberID",
        "SELECT p.MemberID, max(f.TripDate) FROM FieldTripParticipation p "
        "JOIN FieldTrips f ON f.Trip = p.Trip GROUP BY p.MemberID",
        "SELECT MemberID, Event, sum(Hours) FROM Transfer GROUP BY MemberID, Event"};
    QElapsedTimer t;
    t.start();
    // Both clocks cover all six statements, executing as well as reading.
    const double cpu = cpuMs();
    double sink = 0;
    for (const char* sql : statements) {
        QSqlQuery q(db);
        // Forward-only lets the driver drop each row once it is passed instead of keeping it for
        // moving back.
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(sql)))
            qFatal("%s", qPrintable(q.lastError().text()));
        // The column count is taken once per statement. Every value of every row is then converted
        // to text, so the floor pays for reading each value as a consumer of it would.
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i)
                sink += q.value(i).toString().size();
    }
    const Cost c{t.nsecsElapsed() / 1e6, cpuMs() - cpu};
    // Sizes are never negative, so nothing is printed; the test only puts the sum to use, so the
    // reads count as work.
    if (sink < 0)
        std::puts("");
    return c;
}

// Both clocks of one evaluation together with its result, which main keeps for the standing
// counts.
struct Timed {
    double ms = 0;
    double cpu = 0;
    status::EvaluationResult result;
};

// Opens a fresh data module on the file with the record rules and the fixed today. The clocks
// start only after the database is open, so only the evaluation itself is timed. A failed
// evaluation stops the benchmark instead of reporting a time.
Timed evaluateFile(const QString& path, const QDate& today) {
    TDataModuleQF dm;
    installRecordRules(dm);
    dm.state.fixedToday = today;
    dm.setDatabasePath(path);
    QString error;
    if (!dm.openDatabase(&error))
        qFatal("%s", qPrintable(error));
    QElapsedTimer t;
    t.start();
    const double cpu = cpuMs();
    Timed r;
    r.result = status::evaluateMemberStatus(dm);
    r.ms = t.nsecsElapsed() / 1e6;
    r.cpu = cpuMs() - cpu;
    if (!r.result.ok())
        qFatal("evaluation failed: %s", qPrintable(r.result.failure));
    return r;
}

// Upper middle of a sorted copy: of 4, 1, 3, 2 it returns 3. Callers pass at least one value: runs
// is at least 1, and the optional lists are checked for emptiness first.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Yields 0 when the statement gives no row. The table name goes into the SQL as given, so only
// literal names are passed.
int count(const QSqlDatabase& db, const char* table) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    demo::DemoOptions o;
    o.members = 2000;
    o.years = 10;
    // A fixed today makes the same sample give the same standing on whatever day the benchmark
    // runs.
    QDate today(2026, 6, 15);
    int runs = 5;
    QString file;
    const QStringList args = app.arguments();
    // Options come in pairs, so a last option with no value is skipped: "--runs" alone at the end
    // changes nothing. An unrecognised name stops the program.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == "--members")
            o.members = v.toInt();
        else if (a == "--years")
            o.years = v.toInt();
        else if (a == "--seed")
            o.seed = v.toUInt();
        else if (a == "--today")
            today = QDate::fromString(v, Qt::ISODate);
        else if (a == "--runs")
            runs = qMax(1, v.toInt());
        else if (a == "--db")
            file = v;
        else
            qFatal("unknown option %s", qPrintable(a));
    }

    QTemporaryDir dir;
    // This file is never evaluated itself. Each run copies it, so a sample kept through --db stays
    // unevaluated for the next run.
    const QString pristine = file.isEmpty() ? dir.filePath("sample.db") : file;
    // -1 means the sample was reused; the build line is then left out of the report.
    double buildMs = -1;
    if (!QFile::exists(pristine)) {
        QString error;
        if (!createChapterDatabase(pristine, &error))
            qFatal("%s", qPrintable(error));
        TDataModuleQF dm;
        installRecordRules(dm);
        installRecordRules(dm);
        dm.state.fixedToday = today;
        dm.setDatabasePath(pristine);
        if (!dm.openDatabase(&error))
            qFatal("%s", qPrintable(error));
        QElapsedTimer t;
        t.start();
        // Only the filling of the chapter is timed, not creating the empty database or opening it.
        if (!demo::buildDemoChapter(dm, o, &error)) {
            // A half-built file is closed, then removed, so a later run with the same --db does
            // not reuse it.
            dm.closeDatabase();
            QFile::remove(pristine);
            qFatal("%s", qPrintable(error));
        }
        buildMs = t.nsecsElapsed() / 1e6;
    }

    // Every evaluation starts from the same unevaluated copy, so each one
    // writes every member, as the first evaluation of a chapter does.
    const QString work = dir.filePath("work.db");
    std::vector<double> first, again, floors, firstCpu, againCpu, floorsCpu, explained,
        explainedCpu, forecasts, forecastsCpu, dashboards, dashboardsCpu;
    status::EvaluationResult last;
    for (int r = 0; r < runs; ++r) {
        // QFile::copy does not overwrite an existing file, so the previous run's copy goes first.
        QFile::remove(work);
        if (!QFile::copy(pristine, work))
            qFatal("cannot copy %s", qPrintable(pristine));
        const Timed t = evaluateFile(work, today);
        first.push_back(t.ms);
        firstCpu.push_back(t.cpu);
        // The standing printed at the end comes from the last run's first evaluation.
        last = t.result;
        // The second evaluation runs on the file the first has just written, with nothing changed
        // in between.
        const Timed a = evaluateFile(work, today);
        again.push_back(a.ms);
        againCpu.push_back(a.cpu);
    }
    int members = 0, volunteerRows = 0, classRows = 0, trainingRows = 0;
    {
        // Opens the last run's copy, which both of its evaluations have already written.
        TDataModuleQF dm;
        installRecordRules(dm);
        installRecordRules(dm);
        dm.setDatabasePath(work);
        QString error;
        if (!dm.openDatabase(&error))
            qFatal("%s", qPrintable(error));
        const QSqlDatabase db = dm.database();
        // The floor is timed through this same connection, once per run.
        for (int r = 0; r < runs; ++r) {
            const Cost c = floorRun(db);
            floors.push_back(c.ms);
            floorsCpu.push_back(c.cpu);
        }
        members = count(db, "Members");
        // One member explained at a time, as the Members screen and
        // quillfern explain do, for members spread over the chapter.
        dm.state.fixedToday = today;
        QSqlQuery ids(db);
        ids.exec("SELECT MemberID FROM Members ORDER BY MemberID");
        std::vector<int> all;
        while (ids.next())
            all.push_back(ids.value(0).toInt());
        // About fifty members, evenly spaced by id. 2000 members give a step of 40, so the members
        // at positions 0, 40, ..., 1960 are explained; under 100 members the step is 1 and all of
        // them are explained.
        const size_t step = std::max<size_t>(1, all.size() / 50);
        for (size_t i = 0; i < all.size(); i += step) {
            QElapsedTimer t;
            t.start();
            const double cpu = cpuMs();
            if (!status::explainMember(dm, all[i], &error))
                qFatal("%s", qPrintable(error));
            explained.push_back(t.nsecsElapsed() / 1e6);
            explainedCpu.push_back(cpuMs() - cpu);
        }
        // The forecast of every member, looking 90 days ahead.
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const double cpu = cpuMs();
            if (!status::forecastMembers(dm, 90, &error))
                qFatal("%s", qPrintable(error));
            forecasts.push_back(t.nsecsElapsed() / 1e6);
            forecastsCpu.push_back(cpuMs() - cpu);
        }
        // The dashboard's figures (the forecast among them).
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const double cpu = cpuMs();
            if (!status::computeDashboard(dm, &error))
                qFatal("%s", qPrintable(error));
            dashboards.push_back(t.nsecsElapsed() / 1e6);
            dashboardsCpu.push_back(cpuMs() - cpu);
        }
        // Row counts are read from the working copy after all the measuring, outside the timed
        // spans.
        volunteerRows = count(db, "VolunteerEventsParticipation");
        classRows = count(db, "ClassParticipation");
        trainingRows = count(db, "AdvancedTrainingParticipation");
    }

    // Medians of each list. The ratios divide by the floor's median, so 120 ms against a 40 ms
    // floor prints 3.00.
    const double f = median(floors), e = median(first), a = median(again);
    out() << QStringLiteral("members %1, years %2, seed %3, today %4\n")
                 .arg(members)
                 .arg(o.years)
                 .arg(o.seed)
                 .arg(today.toString(Qt::ISODate));
    out() << QStringLiteral("rows: volunteer %1, class %2, training %3\n")
                 .arg(volunteerRows)
                 .arg(classRows)
                 .arg(trainingRows);
    // Printed in seconds with one decimal: 84300 ms shows as 84.3.
    if (buildMs >= 0)
        out() << QStringLiteral("sample chapter built in %1 s\n").arg(buildMs / 1000, 0, 'f', 1);
    out() << QStringLiteral("evaluation (every member written): %1 ms (median of %2)\n")
                 .arg(e, 0, 'f', 1)
                 .arg(runs);
    out() << QStringLiteral("evaluation again (nothing changed): %1 ms\n").arg(a, 0, 'f', 1);
    out() << QStringLiteral("set-based floor: %1 ms\n").arg(f, 0, 'f', 1);
    out() << QStringLiteral("ratio evaluation / floor: %1 (again: %2)\n")
                 .arg(e / f, 0, 'f', 2)
                 .arg(a / f, 0, 'f', 2);
    const double fc = median(floorsCpu), ec = median(firstCpu), ac = median(againCpu);
    out() << QStringLiteral("processor time: evaluation %1 ms, again %2 ms, floor %3 ms; ratio "
                            "%4 (again: %5)\n")
                 .arg(ec, 0, 'f', 1)
                 .arg(ac, 0, 'f', 1)
                 .arg(fc, 0, 'f', 1)
                 .arg(ec / fc, 0, 'f', 2)
                 .arg(ac / fc, 0, 'f', 2);
    // The emptiness checks keep median away from an empty list; the explanation list is empty only
    // when there are no members.
    if (!explained.empty())
        out() << QStringLiteral("explanation of one member: median %1 ms, slowest %2 ms (%3 "
                                "members); processor time median %4 ms\n")
                     .arg(median(explained), 0, 'f', 2)
                     .arg(*std::max_element(explained.begin(), explained.end()), 0, 'f', 2)
                     .arg(explained.size())
                     .arg(median(explainedCpu), 0, 'f', 2);
    if (!forecasts.empty())
        out() << QStringLiteral("forecast of every member: %1 ms (median of %2); processor "
                                "time %3 ms\n")
                     .arg(median(forecasts), 0, 'f', 1)
                     .arg(forecasts.size())
                     .arg(median(forecastsCpu), 0, 'f', 1);
    if (!dashboards.empty())
        out() << QStringLiteral("dashboard: %1 ms (median of %2); processor time %3 ms\n")
                     .arg(median(dashboards), 0, 'f', 1)
                     .arg(dashboards.size())
                     .arg(median(dashboardsCpu), 0, 'f', 1);
    QStringList levels;
    // Each level with its member count, joined as "level n, level n".
    for (const auto& [level, n] : last.levels)
        levels << QStringLiteral("%1 %2").arg(level).arg(n);
    out() << QStringLiteral("standing: active %1, graduated %2, certified %3; %4\n")
                 .arg(last.active)
                 .arg(last.graduated)
                 .arg(last.certified)
                 .arg(levels.join(", "));
    out().flush();
    return 0;
}
