// quillfern: with a command, works without a window; without one, opens the
// main window.

#include "app/gui.h"
#include "cli/cli.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char** argv) {
    // Numbers and dates follow the program's own convention, not LANG.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (qf::gui::wantsWindow(args))
        return qf::gui::run(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("quillfern");
    const int rc = qf::cli::run(args, nullptr);
    return rc < 0 ? 0 : rc;
}
