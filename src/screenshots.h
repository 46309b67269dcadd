#pragma once
// The "screenshot" command: pictures of the main window with each built
// screen open, the empty main window, the About box and the start without a
// database, as PNG files for the help pages, the README and reviewers.

#include <QString>
#include <QStringList>

namespace qf::cli {
class Context;
}

namespace qf::gui {

// Registers "screenshot DIR" with the command line.
void registerScreenshotCommand();

// Writes the pictures into dir; the database named by ctx (--db or the
// settings) is copied first and never changed. Returns the exit status.
int takeScreenshots(cli::Context& ctx, const QString& dir);

} // namespace qf::gui
