// Times the bulk attendance actions on a sample chapter: for each activity
// type, one activity recorded for K selected members (the first press,
// which mostly adds rows), the same press again (every row found, its
// recommendation rewritten) and "Did Not Attend" (the rows deleted), each
// one unit of work through the table objects and their record rules, as
// the screen's buttons run them. Also the members offered for the activity
// (the screen's list). Figures are medians of R runs, each on a fresh copy
// of the sample.
//
//   attendance_bench [--chapter N] [--years Y] [--select K] [--runs R] [--db FILE]
//                    [--only TYPE]   (one type, as the command line names it)
//
// With --db an existing sample file is reused (and a missing one kept after
// the run), so that repeated runs skip building the chapter.

#include "demo/demo.h"
#include "rules/bulkactivities.h"
#include "rules/bulkattendance.h"
#include "rules/recordrules.h"
#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/dates.h"
#include "store/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>

using namespace qf;

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

const QDate Today(2026, 12, 12);

struct Choice {
    BulkType type;
    QString activity;
    QList<int> members;
};

struct Times {
    std::vector<double> offered, first, firstCpu, again, absent;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void open(TDataModuleQF& dm, const QString& path) {
    installRecordRules(dm);
    dm.state.fixedToday = Today;
    dm.setDatabasePath(path);
    QString error;
    if (!dm.openDatabase(&error))
        qFatal("%s", qPrintable(error));
}

// The latest activity of the type that offers at least k members, and the
// first k of them in name order (as the screen lists them).
Choice choose(TDataModuleQF& dm, BulkType type, int k) {
    for (const QString& a : bulkActivities(dm, type, {}, {}, BulkSort::DescendingDate)) {
        QList<EligibleMember> offered = bulkEligibleMembers(dm, type, a, false);
        if (offered.size() < k)
            continue;
        std::sort(offered.begin(), offered.end(),
                  [](const EligibleMember& x, const EligibleMember& y) {
                      return x.reverseName < y.reverseName;
                  });
        Choice c{type, a, {}};
        for (int i = 0; i < k; ++i)
            c.members << offered.at(i).memberId;
        return c;
    }
    return {type, {}, {}};
}

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The wall time of f in ms; its processor time into *cpu when given (the
// machine's other work does not count there, the wait for the disk neither).
double timed(const std::function<bool()>& f, std::vector<double>* cpu = nullptr) {
    QElapsedTimer t;
    const double c0 = cpuMs();
    t.start();
    if (!f())
        qFatal("a bulk action failed");
    const double ms = t.nsecsElapsed() / 1e6;
    if (cpu)
        cpu->push_back(cpuMs() - c0);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    demo::DemoOptions o;
    o.members = 5000;
    o.years = 15;
    int select = 500, runs = 3;
    QString file, only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == "--chapter")
            o.members = v.toInt();
        else if (a == "--years")
            o.years = v.toInt();
        else if (a == "--select")
            select = v.toInt();
        else if (a == "--runs")
            runs = qMax(1, v.toInt());
        else if (a == "--db")
            file = v;
        else if (a == "--only")
            only = v;
        else
            qFatal("unknown option %s", qPrintable(a));
    }

    QTemporaryDir dir;
    const QString pristine = file.isEmpty() ? dir.filePath("sample.db") : file;
    if (!QFile::exists(pristine)) {
        QString error;
        if (!createChapterDatabase(pristine, &error))
            qFatal("%s", qPrintable(error));
        TDataModuleQF dm;
        open(dm, pristine);
        QElapsedTimer t;
        t.start();
        if (!demo::buildDemoChapter(dm, o, &error)) {
            dm.closeDatabase();
            QFile::remove(pristine);
            qFatal("%s", qPrintable(error));
        }
        out() << QStringLiteral("sample chapter built in %1 s\n")
                     .arg(t.nsecsElapsed() / 1e9, 0, 'f', 1);
    }

    const QList<BulkType> types{
        BulkType::AdvancedTraining, BulkType::BoardMeeting,   BulkType::Class,
        BulkType::FieldTrip,        BulkType::MonthlyMeeting, BulkType::VolunteerEvent};
    QList<Choice> choices;
    int members = 0;
    {
        TDataModuleQF dm;
        open(dm, pristine);
        members = scalar(dm.database(), "SELECT count(*) FROM Members").toInt();
        for (BulkType t : types)
            if (only.isEmpty() || bulkTypeWord(t) == only)
                choices << choose(dm, t, select);
    }

    QList<Times> times(choices.size());
    const QString work = dir.filePath("work.db");
    for (int r = 0; r < runs; ++r) {
        QFile::remove(work);
        if (!QFile::copy(pristine, work))
            qFatal("cannot copy %s", qPrintable(pristine));
        RecordingMessages quiet;
        TDataModuleQF dm(&quiet);
        open(dm, work);
        // The screen holds the members' table open while it is shown.
        dm.TableMembers.open();
        for (int i = 0; i < choices.size(); ++i) {
            const Choice& c = choices.at(i);
            if (c.activity.isEmpty())
                continue;
            const QDate day = c.type == BulkType::VolunteerEvent
                                  ? parseShortDate(c.activity.section(' ', -1))
                                  : QDate();
            Times& t = times[i];
            t.offered.push_back(timed(
                [&] { return bulkEligibleMembers(dm, c.type, c.activity, false).size() > 0; }));
            for (auto* into : {&t.first, &t.again})
                into->push_back(timed(
                    [&] {
                        return recordBulkAttendance(dm, c.type, c.activity, c.members,
                                                    BulkAction::Recommended, day);
                    },
                    into == &t.first ? &t.firstCpu : nullptr));
            t.absent.push_back(timed([&] {
                return recordBulkAttendance(dm, c.type, c.activity, c.members,
                                            BulkAction::DidNotAttend, day);
            }));
        }
    }

    out() << QStringLiteral("chapter of %1 members over %2 years; %3 members selected; median "
                            "of %4 runs\n")
                 .arg(members)
                 .arg(o.years)
                 .arg(select)
                 .arg(runs);
    out() << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7\n")
                 .arg("type", -18)
                 .arg("activity", -28)
                 .arg("offered ms", 10)
                 .arg("record ms", 10)
                 .arg("(cpu ms)", 8)
                 .arg("again ms", 10)
                 .arg("did not attend ms", 17);
    for (int i = 0; i < choices.size(); ++i) {
        const Choice& c = choices.at(i);
        const QString caption = bulkTypeCaptions().at(int(c.type));
        if (c.activity.isEmpty()) {
            out() << QStringLiteral("%1 | no activity offers %2 members\n")
                         .arg(caption, -18)
                         .arg(select);
            continue;
        }
        const Times& t = times.at(i);
        out() << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7\n")
                     .arg(caption, -18)
                     .arg(c.activity, -28)
                     .arg(median(t.offered), 10, 'f', 1)
                     .arg(median(t.first), 10, 'f', 1)
                     .arg(median(t.firstCpu), 8, 'f', 1)
                     .arg(median(t.again), 10, 'f', 1)
                     .arg(median(t.absent), 17, 'f', 1);
    }
    out().flush();
    return 0;
}
