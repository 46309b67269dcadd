#pragma once
// Starting the program with its main window.

#include <QStringList>

namespace qf::gui {
// True when the arguments name no command (or a command that needs widgets).
bool wantsWindow(const QStringList& args);
int run(int argc, char** argv);
} // namespace qf::gui
