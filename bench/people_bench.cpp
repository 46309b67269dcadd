// Times opening the people screens (Contacts, Friends, Officers, Search,
// with Members and Applicants beside them) on a sample chapter, the way
// the user opens them: a click on the folder-bar item in the main window,
// up to the screen shown with its rows, lists and grids filled and laid
// out. Each figure is the median of several openings; the screen is
// closed, untimed, between them.
//
//   people_bench --db SAMPLE.db [--runs R]

#include "rules/recordrules.h"
#include "screencatalogue.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "store/datamodule.h"
#include "store/query.h"
#include "toolkit/screenregistry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

using namespace qf;
using namespace qf::gui;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"db", "The sample chapter.", "file"});
    parser.addOption({"runs", "Openings per screen (the median is printed).", "count", "7"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    QTextStream out(stdout);

    RecordingMessages messages;
    TDataModuleQF dm(&messages);
    installRecordRules(dm);
    dm.setDatabasePath(parser.value("db"));
    QString error;
    if (!dm.openDatabase(&error, OpenMode::ReadOnly)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    auto count = [&](const char* table) {
        return scalar(dm.database(),
                      QStringLiteral("select count(*) from ") + QString::fromLatin1(table))
            .toInt();
    };
    out << "chapter: " << count("Members") << " members, " << count("Contacts") << " contacts ("
        << count("ContactExpertiseLevels") << " expertise levels), " << count("Friends")
        << " friends (" << count("Donations") << " donations), " << count("Officers")
        << " officers and " << count("Committees") << " committee seats\n\n";

    registerAllScreens();
    TFormMain w(dm);
    w.resize(1024, 748);
    w.show();
    QCoreApplication::processEvents();
    w.setActiveFolder(PeopleFolder);
    const QList<ItemDef> items = folderItems(PeopleFolder);
    out << "| screen | opening (median of " << runs << ") | slowest |\n|---|---:|---:|\n";
    int failures = 0;
    for (int i = 0; i < items.size(); ++i) {
        QList<double> times;
        for (int r = 0; r < runs; ++r) {
            w.CloseOpenForm();
            QCoreApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            const bool ok = w.clickItem(i);
            QCoreApplication::processEvents(); // laid out and painted
            times << clock.nsecsElapsed() / 1e6;
            if (!ok)
                ++failures;
        }
        std::sort(times.begin(), times.end());
        out << "| " << QString(items[i].caption).replace('\n', ' ') << " (" << items[i].screenClass
            << ") | " << QString::number(times[times.size() / 2], 'f', 1) << " ms | "
            << QString::number(times.last(), 'f', 1) << " ms |\n";
    }
    w.CloseOpenForm();
    out.flush();
    for (const QString& e : messages.errors)
        QTextStream(stderr) << "message: " << e << '\n';
    return failures == 0 && messages.errors.isEmpty() ? 0 : 1;
}
