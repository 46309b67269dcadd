// Times the member reports on a sample chapter: every report type for the
// member with the most volunteer hours, built from the database and written
// as PDF, then the longest of them in each of the four formats. Each figure
// is the median of several runs and covers the whole path a user waits for
// (the queries, the layout and the file).
//
//   member_reports_bench --db SAMPLE.db [--runs R]

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/memberreports.h"
#include "rules/recordrules.h"
#include "store/datamodule.h"
#include "store/query.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace qf;
using namespace qf::reports;

namespace {

// The result of timing one report choice in one format: ms is the median wall time, rows is the
// row count of the last build, and ok is whether the last export succeeded. The defaults stand for
// a report that had nothing to build.
struct Timing {
    double ms = 0;
    int rows = 0;
    bool ok = false;
};

// Builds and exports the report runs times, each timed from the build to the written file. At the
// first build that is not Ready it returns the defaults at once, so an empty list is never indexed
// there. runs must be at least 1, which main ensures.
Timing timeReport(TDataModuleQF& dm, int member, const MemberReportChoice& choice, FileType type,
                  const QString& path, int runs) {
    QList<double> times;
    Timing t;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        // A fixed day keeps the reports, and so the timings, independent of the date the bench is
        // run.
        BuiltReport built = buildMemberReport(dm, member, choice, QDate(2026, 6, 15));
        if (built.outcome != BuiltReport::Ready)
            return t;
        built.request.destination = Destination::File;
        built.request.fileType = type;
        built.request.filePath = path;
        QString error;
        // ok is overwritten on every run, so it reflects only the last export. A failed export is
        // still timed.
        t.ok =
            exportReport(layoutFor(built.layout, built.request), built.data, built.request, &error);
        times << clock.nsecsElapsed() / 1e6;
        t.rows = int(built.data.rows.size());
    }
    std::sort(times.begin(), times.end());
    t.ms = times[times.size() / 2];
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"db", "The sample chapter.", "file"});
    parser.addOption({"runs", "Runs per report (the median is printed).", "count", "5"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    QTextStream out(stdout);

    TDataModuleQF dm;
    installRecordRules(dm);
    dm.setDatabasePath(parser.value("db"));
    QString error;
    if (!dm.openDatabase(&error, OpenMode::ReadOnly)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    // The member with the most volunteer-hours rows; among ties, whichever row the database
    // returns first.
    const int member =
        scalar(dm.database(), "select MemberID from VolunteerEventsParticipation group by MemberID "
                              "order by count(*) desc limit 1")
            .toInt();
    QTemporaryDir dir;

    out << "member " << member << ", median of " << runs << " runs\n";
    out << QStringLiteral("%1 %2 %3\n").arg("report", -24).arg("rows", 6).arg("PDF ms", 9);
    Timing longest;
    MemberReportChoice longestChoice;
    // The index into memberReportItems doubles as the report type, so every listed item is timed
    // once as PDF.
    for (int type = 0; type < memberReportItems().size(); ++type) {
        MemberReportChoice c;
        c.type = type;
        // The all-activities report is given its seven activity reports explicitly; the other
        // types need no list.
        if (type == AllActivities)
            c.activities = {AdvancedTrainingReport, BoardMeetingsReport,   ClassesTaken,
                            FieldTripsReport,       MonthlyMeetingsReport, TransferAndException,
                            VolunteerEventsReport};
        const Timing t = timeReport(dm, member, c, FileType::Pdf, dir.filePath("report.pdf"), runs);
        out << QStringLiteral("%1 %2 %3\n")
                   .arg(memberReportItems()[type], -24)
                   .arg(t.ok ? QString::number(t.rows) : QStringLiteral("-"), 6)
                   .arg(t.ok ? QString::number(t.ms, 'f', 1) : QStringLiteral("(nothing)"), 9);
        // The strict comparison keeps the earliest type among equal row counts. Failed or empty
        // reports are never chosen, so if none has rows, the default choice with 0 rows is used
        // below.
        if (t.ok && t.rows > longest.rows) {
            longest = t;
            longestChoice = c;
        }
    }
    out << "\nthe longest (" << memberReportItems()[longestChoice.type] << ", " << longest.rows
        << " rows) in each format:\n";
    // Each label also becomes the file extension, for example report.XLSX for FileType::Xls.
    const QList<QPair<QString, FileType>> types = {{"HTML", FileType::Html},
                                                   {"PDF", FileType::Pdf},
                                                   {"RTF", FileType::Rtf},
                                                   {"XLSX", FileType::Xls}};
    for (const auto& [name, type] : types) {
        const Timing t =
            timeReport(dm, member, longestChoice, type, dir.filePath("report." + name), runs);
        // Only the time is printed; a report that was not Ready shows 0.
        out << QStringLiteral("%1 %2 ms\n").arg(name, -6).arg(t.ms, 8, 'f', 1);
    }
    return 0;
}
