// quillfern: with a command, works without a window; without one, opens the
// main window.

#include "cli/cli.h"
#include "cli/runtimefolder.h"
#include "gui.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <memory>

int main(int argc, char** argv) {
    // Numbers and dates follow the program's own convention, not LANG.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Qt's platform start looks for the user's runtime folder.
    qf::cli::provideRuntimeFolder();
    if (qf::gui::wantsWindow(args))
        return qf::gui::run(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (qf::gui::wantsFonts(args)) {
        // Pages are laid out off screen, whatever display there is.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("quillfern");
    const int rc = qf::cli::run(args, nullptr);
    return rc < 0 ? 0 : rc;
}
