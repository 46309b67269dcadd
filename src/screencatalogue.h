#pragma once
// The catalogue of the program's screens: registers every built screen with
// the screen registry and the settings window with the main window.

namespace qf::gui {

void registerAllScreens();

} // namespace qf::gui
