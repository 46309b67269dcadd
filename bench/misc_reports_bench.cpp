// Times the state report and each miscellaneous report on a sample chapter:
// the state report collected and written, then every report type over the
// complete history and over the previous calendar year, built from the
// database and written as PDF. Each figure is the median of several runs
// and covers the whole path a user waits for (the queries, the layout and
// the file): the time on the clock and the processor time (user and
// system) of the process, which is the one to compare on a shared machine.
//
//   misc_reports_bench --db SAMPLE.db [--today YYYY-MM-DD] [--runs R]

#include "reports/miscexport.h"
#include "reports/miscreports.h"
#include "reports/statereport.h"
#include "rules/recordrules.h"
#include "store/datamodule.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>

using namespace qf;
using namespace qf::reports;

namespace {

double median(QList<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The processor time of the process so far, in milliseconds.
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and processor time of one run.
struct Clock {
    QElapsedTimer wall;
    double cpu0 = processorMs();
    Clock() { wall.start(); }
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return processorMs() - cpu0; }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"db", "The sample chapter.", "file"});
    parser.addOption({"today", "The day the reports are made.", "date", "2026-12-12"});
    parser.addOption({"runs", "Runs per report (the median is printed).", "count", "5"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    const QDate today = QDate::fromString(parser.value("today"), Qt::ISODate);
    QTextStream out(stdout);

    TDataModuleQF dm;
    installRecordRules(dm);
    dm.setDatabasePath(parser.value("db"));
    dm.state.fixedToday = today;
    QString error;
    if (!dm.openDatabase(&error, OpenMode::ReadOnly)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QTemporaryDir dir;
    out << "median of " << runs << " runs\n";

    QList<double> times, cpuTimes;
    int rows = 0;
    for (int r = 0; r < runs; ++r) {
        const Clock clock;
        const StateReport s = buildStateReport(dm, {}, {}, "QF", today);
        if (!s.ok || !writeStateReport(dir.filePath(StateReportFileName), s.rows, &error)) {
            QTextStream(stderr) << s.error << error << '\n';
            return 1;
        }
        times << clock.wallMs();
        cpuTimes << clock.cpuMs();
        rows = int(s.rows.size());
    }
    out << QStringLiteral("state report (%1 lines): %2 ms, processor %3 ms\n\n")
               .arg(rows)
               .arg(median(times), 0, 'f', 1)
               .arg(median(cpuTimes), 0, 'f', 1);

    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg("report (PDF)", -22)
               .arg("rows", 6)
               .arg("history ms", 11)
               .arg("(processor)", 12)
               .arg("last year ms", 13)
               .arg("(processor)", 12);
    const QString start = QStringLiteral("1/1/%1").arg(today.year() - 1);
    const QString end = QStringLiteral("12/31/%1").arg(today.year() - 1);
    for (int type = 0; type < miscReportItems().size(); ++type) {
        QString cells[2], cpuCells[2];
        int shownRows = 0;
        for (int dated = 0; dated < 2; ++dated) {
            QList<double> t, cpu;
            for (int r = 0; r < runs; ++r) {
                const Clock clock;
                MiscReport built = buildMiscReport(
                    dm, {type, dated ? start : QString(), dated ? end : QString(), "QF"});
                built.request.destination = Destination::File;
                built.request.fileType = FileType::Pdf;
                built.request.filePath = dir.filePath("report.pdf");
                if (built.outcome != MiscReport::Ready ||
                    !exportMiscReport(built, built.request, &error)) {
                    QTextStream(stderr) << built.message << error << '\n';
                    return 1;
                }
                t << clock.wallMs();
                cpu << clock.cpuMs();
                if (!dated)
                    shownRows = int(built.parts.first().data.rows.size());
            }
            cells[dated] = QString::number(median(t), 'f', 1);
            cpuCells[dated] = QStringLiteral("(%1)").arg(median(cpu), 0, 'f', 1);
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(miscReportItems()[type], -22)
                   .arg(shownRows, 6)
                   .arg(cells[0], 11)
                   .arg(cpuCells[0], 12)
                   .arg(cells[1], 13)
                   .arg(cpuCells[1], 12);
    }
    return 0;
}
