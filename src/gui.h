#pragma once
// Starting the program with its main window.

#include <QStringList>

namespace qf::gui {
// True when the arguments name no command (or a command that needs widgets).
// Whether the command lays out pages (reports): it measures text with
// fonts, so it runs under a (window-less) graphical application.
bool wantsFonts(const QStringList& args);
bool wantsWindow(const QStringList& args);
int run(int argc, char** argv);
} // namespace qf::gui
