#pragma once
// Starting the program with its main window.

#include <QStringList>

namespace qf::cli {
struct GlobalOptions;
}

namespace qf::gui {

struct WelcomeHooks;
// True when the arguments name no command (or a command that needs widgets).
// Whether the command lays out pages (reports): it measures text with
// fonts, so it runs under a (window-less) graphical application.
bool wantsFonts(const QStringList& args);
bool wantsWindow(const QStringList& args);
int run(int argc, char** argv);
// Opens the main window on the chapter the options and the settings name,
// with the welcome first when there is none yet; runs the event loop.
int runWindow(const cli::GlobalOptions& opts, const WelcomeHooks& hooks);
} // namespace qf::gui
