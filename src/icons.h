#pragma once
// The "icons" command: the program's logo as PNG files in the layout of an
// icon theme (DIR/NxN/apps/NAME.png), for the menu entry of an installed
// program.

namespace qf::gui {

// Registers "icons DIR" with the command line.
void registerIconsCommand();

} // namespace qf::gui
