// Times the names and addresses of every member of a sample chapter as
// mailing labels written to PDF: the statement, the layout and the file,
// the whole path a user waits for after "Email Report" (or the command
// line). Each figure is the median of several runs.
//
//   labels_bench --db SAMPLE.db [--runs R]

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/namesaddresses.h"
#include "store/datamodule.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace qf;
using namespace qf::reports;

int main(int argc, char** argv) {
    // The offscreen platform is set only when the caller left QT_QPA_PLATFORM unset, and before
    // QGuiApplication is made, because the platform is chosen when the application is constructed;
    // this lets the PDF export run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"db", "The sample chapter.", "file"});
    parser.addOption({"runs", "Runs (the median is printed).", "count", "5"});
    parser.process(app);
    // At least one run always happens, so times is never empty where its middle entry is read; for
    // example, --runs 0 or a non-number gives toInt 0, which becomes 1.
    const int runs = std::max(1, parser.value("runs").toInt());
    QTextStream out(stdout);

    TDataModuleQF dm;
    dm.setDatabasePath(parser.value("db"));
    QString error;
    // The sample is opened read-only because the path being timed only queries it. A failure
    // prints the message and exits with 1.
    if (!dm.openDatabase(&error, OpenMode::ReadOnly)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QTemporaryDir dir;
    // The number picks the layout function below: 0 for labels, 1 for cards (which also ask for
    // e-mail), 2 for the list. The string is only printed.
    const QList<std::pair<const char*, int>> cases = {{"labels", 0}, {"cards", 1}, {"list", 2}};
    for (const auto& [what, kind] : cases) {
        QList<double> times;
        qsizetype rows = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer clock;
            // The clock starts before the choice and the report build, so each figure covers the
            // query, the layout and the file together.
            clock.start();
            PeopleChoice c;
            c.group = Members;
            c.address = c.city = true;
            if (kind == 1)
                c.email = true;
            const PeopleReport built = buildPeopleReport(dm, c, QStringLiteral("Local QF"));
            if (built.outcome != PeopleReport::Ready) {
                QTextStream(stderr) << built.message << '\n';
                return 1;
            }
            ReportRequest request;
            request.destination = Destination::File;
            request.fileType = FileType::Pdf;
            // Every run of every case writes the same file, replacing the previous one; the
            // temporary directory is removed at exit.
            request.filePath = dir.filePath(QStringLiteral("people.pdf"));
            request.titleText = built.title;
            const QString layout = kind == 0   ? peopleLabelsLayout(c, &request)
                                   : kind == 1 ? peopleCardsLayout(c, &request)
                                               : peopleListLayout(c, &request);
            if (!exportReport(layoutFor(layout, request), built.data, request, &error)) {
                QTextStream(stderr) << error << '\n';
                return 1;
            }
            times << clock.nsecsElapsed() / 1e6;
            rows = built.data.rows.size();
        }
        // Taking the entry at index size/2 after sorting gives the middle value for an odd count,
        // and the upper of the two middle values for an even one; for example, 4 runs give index
        // 2, the third fastest.
        std::sort(times.begin(), times.end());
        out << QStringLiteral("every member as %1 to PDF (%2 people): %3 ms\n")
                   .arg(QString::fromLatin1(what))
                   .arg(rows)
                   .arg(times[times.size() / 2], 0, 'f', 1);
    }
    return 0;
}
