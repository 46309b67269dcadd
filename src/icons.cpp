/*
 * Registers the "icons" command, which writes the program's logo as PNG files laid out as an icon
 * theme. The registered handler takes an optional "--name NAME" pair out of its arguments,
 * requires exactly one folder to remain, and passes both to writeIcons. For each listed size,
 * writeIcons makes DIR/NxN/apps and saves the logo drawn at that size there. The first folder or
 * file that fails stops the run with status 1, and the sizes written before it stay on disk.
 */
#include "icons.h"

#include "cli/cli.h"
#include "shell/artwork.h"

#include <QDir>
#include <QPixmap>

namespace qf::gui {

namespace {

// The sizes desktops look for in the hicolor theme.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

int writeIcons(const QString& dir, const QString& name) {
    for (const int size : IconSizes) {
        // For DIR "out" and size 48, the folder is "out/48x48/apps"; %2 appears twice, so one arg
        // fills both sides.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        if (!QDir().mkpath(folder)) {
            cli::err() << "quillfern: cannot make the folder " << folder << Qt::endl;
            return 1;
        }
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!logoPixmap(size).save(file, "PNG")) {
            cli::err() << "quillfern: cannot write " << file << Qt::endl;
            return 1;
        }
    }
    return 0;
}

} // namespace

void registerIconsCommand() {
    cli::registerSubcommand(
        {QStringLiteral("icons"), QStringLiteral("DIR [--name NAME]"),
         QStringLiteral("write the program's icon as PNG files at the usual sizes into "
                        "DIR/NxN/apps/NAME.png (NAME: org.quillfern.Records)"),
         [](cli::Context&, const QStringList& args) {
             QString name = QStringLiteral("org.quillfern.Records");
             QStringList rest = args;
             const int at = rest.indexOf(QStringLiteral("--name"));
             if (at >= 0) {
                 if (at + 1 >= rest.size())
                     return cli::usage(QStringLiteral("--name needs a name."));
                 name = rest[at + 1];
                 // The option and its value both come out, so "DIR --name X" leaves just DIR for
                 // the count check below.
                 rest.remove(at, 2);
             }
             if (rest.size() != 1)
                 return cli::usage(QStringLiteral("icons wants one folder: quillfern icons DIR"));
             return writeIcons(rest[0], name);
         }});
}

} // namespace qf::gui
