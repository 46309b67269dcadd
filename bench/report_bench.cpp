// Times the paged reports: laying out a member activity list of N rows (a
// name that wraps every tenth row, the summary at the end) and writing it as
// a PDF file. The time per row should stay flat as N grows.
//
//   report_bench [--rows 1000,10000] [--runs R]

#include "reports/layoutcatalogue.h"
#include "reports/paginator.h"
#include "reports/pdfwriter.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace qf::reports;

namespace {

// Builds N rows in the order of the four columns. Every tenth row (i % 10 == 0) gets the long
// name, so wrapping recurs at a fixed rate. Dates cycle through 2000 days, the third value runs
// from 1.5 to 7.5, and the fourth is null when i is a multiple of three, else 0.5. Row 10, for
// example, has the long name, 4.5 and 0.5.
ReportData activities(int rows) {
    ReportData d;
    for (const char* c : {"Name", "DateStart", "Hours1", "Hours2"})
        d.columns.append({QString::fromLatin1(c), qf::FieldType::Text});
    d.rows.reserve(rows);
    const QDate start(2020, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const QString name = i % 10 == 0
                                 ? QStringLiteral("Bird count at the north marsh and the long "
                                                  "boardwalk beside the visitor centre %1")
                                       .arg(i)
                                 : QStringLiteral("Trail work %1").arg(i);
        d.rows.append(
            {name, start.addDays(i % 2000), 1.5 + i % 7, i % 3 ? QVariant(0.5) : QVariant()});
    }
    return d;
}

// Sorts a copy and takes the element at size / 2, the upper middle for an even count: of four
// times it returns the third smallest. The list must not be empty, which runs of at least 1
// ensure.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Only when no platform is chosen: Qt's offscreen platform lets the QGuiApplication below
    // start with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rows", "Row counts, comma separated.", "list", "1000,10000"});
    parser.addOption({"runs", "Runs per size (the median is printed).", "count", "3"});
    parser.process(app);
    // A zero, negative or non-numeric --runs becomes 1, so each median has a value.
    const int runs = std::max(1, parser.value("runs").toInt());

    QTemporaryDir dir;
    if (!dir.isValid()) {
        QTextStream(stderr) << "no temporary folder\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "rows      pages   paginate ms   write PDF ms   us per row (PDF)   PDF bytes\n";
    for (const QString& n : parser.value("rows").split(',', Qt::SkipEmptyParts)) {
        const int rows = n.toInt();
        ReportRequest request;
        request.titleText = QStringLiteral("Volunteer event participation by Ann Lee");
        request.printedOn = QDate(2026, 3, 9);
        request.params = {{param::ReportType, 9}, {param::RecordCount, rows}};
        const Layout layout = layoutFor(QStringLiteral("TFormQREventList"), request);
        const ReportData data = activities(rows);
        QList<double> paginateMs, writeMs;
        qsizetype pages = 0;
        // Every run overwrites the same file, so the size printed is that of the last run's file.
        const QString path = dir.filePath(QStringLiteral("bench.pdf"));
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            pages = paginate(layout, data, request).size();
            // Nanoseconds divided by 1e6 keep fractions of a millisecond: 2500000 ns is 2.5 ms.
            paginateMs.append(t.nsecsElapsed() / 1e6);
            t.restart();
            QString error;
            if (!writePdf(layout, data, request, path, &error)) {
                QTextStream(stderr) << "writePdf: " << error << '\n';
                return 1;
            }
            writeMs.append(t.nsecsElapsed() / 1e6);
        }
        // The per-row figure is w * 1000 / rows microseconds: 250 ms for 10000 rows gives 25.0.
        const double w = median(writeMs);
        // The width goes back to 0 before the two-space separator and the newline, so neither is
        // padded. Rows and pages are left-aligned, the measured columns right-aligned.
        out << qSetFieldWidth(8) << Qt::left << rows << qSetFieldWidth(0) << "  "
            << qSetFieldWidth(6) << pages << qSetFieldWidth(14) << Qt::right
            << QString::number(median(paginateMs), 'f', 1) << qSetFieldWidth(15)
            << QString::number(w, 'f', 1) << qSetFieldWidth(19)
            << QString::number(w * 1000 / rows, 'f', 1) << qSetFieldWidth(12)
            << QFileInfo(path).size() << qSetFieldWidth(0) << Qt::left << '\n';
        // Each size's line appears as soon as that size is done, not at exit.
        out.flush();
    }
    return 0;
}
