/*
 * Decides whether a start is meant for the window, and starts it. run hands the arguments to the
 * command line first and opens the main window only when that returns a negative code, meaning no
 * command was named. wantsWindow scans the same global options without acting on them.
 */
#include "app/gui.h"

#include "cli/cli.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

namespace qf::gui {

bool wantsWindow(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // These three take a value, which is skipped: with "--db f screenshot" the answer is true.
        if (a == "--db" || a == "--settings" || a == "--today") {
            if (i + 1 >= args.size())
                return false; // the command line reports the missing value
            ++i;
            continue;
        }
        if (a.startsWith("-"))
            return false; // --help and option errors are the command line's
        return a == "screenshot";
    }
    return true;
}

int run(int argc, char** argv) {
    // With none of these variables set there is no display for QApplication to use, so the program
    // explains and exits with 1 before creating it.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        fprintf(stderr, "quillfern: there is no display to open the window on. Start it from a "
                        "desktop session, or use a command (quillfern --help).\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("quillfern");
    QStringList args = QApplication::arguments();
    cli::GlobalOptions opts;
    const int rc = cli::run(args, &opts);
    if (rc >= 0)
        return rc;
    QMainWindow w;
    w.setWindowTitle("Quillfern");
    w.setCentralWidget(new QLabel("Quillfern"));
    w.resize(1024, 748);
    w.show();
    return app.exec();
}

} // namespace qf::gui
