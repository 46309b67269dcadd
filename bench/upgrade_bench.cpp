// Times the carry-over of an older chapter database: a chapter of the
// older structure (version 2.1, built by the tests' helper) carried into a
// new database with the record rules, as `quillfern upgrade OLD NEW` does.
//
//   upgrade_bench [--members N] [--years Y] [--runs R]
//
// Prints the rows copied, the time of each run and the best, and the rows
// per second (of wall and of processor time), and the slowest tables of the
// best run.

#include "oldchapter.h"
#include "upgrade/carryover.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>

namespace {

// Processor time of this process in milliseconds: on shared cores it varies
// far less than the wall time of the same work.
qint64 cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// The time spent on each table, from the progress reports.
struct TableClock : qf::upgrade::UpgradeProgress {
    QElapsedTimer clock;
    QString current;
    QList<QPair<QString, qint64>> times;
    void tableStarted(int, const QString& caption, qint64, qint64) override {
        if (!current.isEmpty())
            times.append({current, clock.elapsed()});
        current = caption;
        clock.restart();
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int members = 2000, years = 10, runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--members")
            members = args[i + 1].toInt();
        else if (args[i] == "--years")
            years = args[i + 1].toInt();
        else if (args[i] == "--runs")
            runs = args[i + 1].toInt();
    }
    QTemporaryDir dir;
    const QString oldPath = dir.filePath("old.db");
    QElapsedTimer build;
    build.start();
    qint64 rows = 0;
    {
        qf::test::OldChapterFile f(oldPath, "2.1");
        rows = qf::test::fillOldChapter(f, {members, years, 2016});
    }
    out() << "old chapter: " << members << " members, " << years << " years, " << rows
          << " rows (built in " << build.elapsed() << " ms)" << Qt::endl;

    qint64 best = -1, bestCpu = -1;
    QList<QPair<QString, qint64>> bestTimes;
    for (int r = 0; r < runs; ++r) {
        const QString newPath = dir.filePath(QStringLiteral("new-%1.db").arg(r));
        TableClock tables;
        qf::upgrade::UpgradeRequest req;
        req.oldPath = oldPath;
        req.newPath = newPath;
        req.today = QDate(2026, 12, 12);
        req.progress = &tables;
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = cpuMs();
        const qf::upgrade::UpgradeResult res = qf::upgrade::upgradeDatabase(req);
        const qint64 ms = clock.elapsed();
        const qint64 cpu = cpuMs() - cpuBefore;
        if (!res.ok) {
            out() << "failed: " << res.error << Qt::endl;
            return 1;
        }
        out() << "run " << r + 1 << ": " << res.total << " rows in " << ms << " ms (processor "
              << cpu << " ms)" << Qt::endl;
        if (bestCpu < 0 || cpu < bestCpu)
            bestCpu = cpu;
        if (best < 0 || ms < best) {
            best = ms;
            bestTimes = tables.times;
        }
        QFile::remove(newPath);
    }
    out() << "best: " << QString::number(best / 1000.0, 'f', 2) << " s, "
          << qint64(rows * 1000.0 / std::max<qint64>(best, 1)) << " rows/s" << Qt::endl;
    out() << "processor: " << QString::number(bestCpu / 1000.0, 'f', 2) << " s, "
          << qint64(rows * 1000.0 / std::max<qint64>(bestCpu, 1)) << " rows/s" << Qt::endl;
    std::sort(bestTimes.begin(), bestTimes.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [caption, ms] : bestTimes.mid(0, 5))
        out() << "  " << caption << ": " << ms << " ms" << Qt::endl;
    return 0;
}
