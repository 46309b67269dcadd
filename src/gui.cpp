#include "gui.h"
#include "screencatalogue.h"

#include "cli/cli.h"
#include "icons.h"
#include "rules/recordrules.h"
#include "screenshots.h"
#include "shell/mainwindow.h"
#include "shell/upgradewindow.h"
#include "shell/versiongate.h"
#include "shell/welcomedialog.h"
#include "store/datamodule.h"
#include "store/engine.h"
#include "toolkit/boxmessages.h"
#include "toolkit/screenregistry.h"
#include "upgrade/olddatabase.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace qf::gui {

namespace {

// The command that needs widgets is listed with the others (and in --help).
[[maybe_unused]] const bool screenshotRegistered = (registerScreenshotCommand(), true);
[[maybe_unused]] const bool iconsRegistered = (registerIconsCommand(), true);

// "quillfern FILE" (as a desktop's file manager starts it): a lone argument
// that is no command but a chapter file opens the window on that file.
bool isChapterFileArgument(const QStringList& args, int i) {
    if (i < 0 || i != args.size() - 1)
        return false;
    for (const auto& c : cli::subcommands())
        if (c.name == args[i])
            return false;
    const QFileInfo fi(args[i]);
    const QString suffix = fi.suffix().toLower();
    return fi.isFile() || suffix == QLatin1String("db") || suffix == QLatin1String("mdb") ||
           suffix == QLatin1String("accdb");
}

// Where the command name is in the arguments: -1 when there is none, -2
// when an option other than the global ones comes first (the command line
// reports it).
int commandIndex(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--db" || a == "--settings" || a == "--today") {
            if (i + 1 >= args.size())
                return -2; // the command line reports the missing value
            ++i;
            continue;
        }
        if (a.startsWith("--db=") || a.startsWith("--settings=") || a.startsWith("--today="))
            continue;
        if (a.startsWith("-"))
            return -2; // --help and option errors are the command line's
        return i;
    }
    return -1;
}

bool isScreenshot(const QStringList& args) {
    const int i = commandIndex(args);
    return i >= 0 && args[i] == "screenshot";
}

// The chosen chapter is the one opened at the next start too.
void rememberChapter(TDataModuleQF& dm, const QString& path) {
    if (dm.settingsPath().isEmpty())
        return;
    Settings s = dm.settings();
    readSettings(dm.settingsPath(), s);
    s.databasePath = path;
    QString error;
    if (writeSettings(dm.settingsPath(), s, &error))
        dm.settings().databasePath = path;
    else
        dm.messages()->error(error);
}

} // namespace

int runWindow(const cli::GlobalOptions& opts, const WelcomeHooks& hooks) {
    BoxMessages messages;
    TDataModuleQF dm(&messages);
    installRecordRules(dm);
    const QString settingsPath = opts.settings.isEmpty() ? defaultSettingsPath() : opts.settings;
    QString error;
    if (!dm.loadSettings(settingsPath, &error))
        messages.error(error +
                       QStringLiteral("\n\nThe program goes on with the default settings."));
    if (!opts.db.isEmpty())
        dm.setDatabasePath(isServerLocation(opts.db) ? opts.db
                                                     : QFileInfo(opts.db).absoluteFilePath());
    if (!opts.today.isEmpty()) {
        const QDate d = QDate::fromString(opts.today, Qt::ISODate);
        if (!d.isValid()) {
            fprintf(stderr, "quillfern: --today wants a date as YYYY-MM-DD, not \"%s\".\n",
                    qPrintable(opts.today));
            return 2;
        }
        dm.state.fixedToday = d;
    }
    registerAllScreens();
    // No chapter yet (or one without a name): the welcome says what can be
    // done and makes nothing until a choice is confirmed.
    QString openError;
    // A chapter on a server is there or says why when it opens.
    const bool missing =
        !isServerLocation(dm.databasePath()) && !QFileInfo::exists(dm.databasePath());
    // A settings file without the chapter's name is a first start, unless
    // it names a chapter of its own (a file put there or a shared database).
    const bool namedInSettings =
        opts.db.isEmpty() && (isServerLocation(dm.databasePath()) ||
                              QFileInfo(dm.databasePath()).absoluteFilePath() !=
                                  QFileInfo(defaultDatabasePath()).absoluteFilePath());
    const bool unnamed =
        opts.db.isEmpty() && !namedInSettings && dm.settings().name.trimmed().isEmpty();
    bool open = true;
    if ((missing || unnamed) && !upgrade::isAccessFile(dm.databasePath())) {
        const QString suggested =
            missing ? QFileInfo(dm.databasePath()).absoluteFilePath() : defaultDatabasePath();
        const QString chosen = runWelcome(dm, suggested, hooks);
        if (!chosen.isEmpty()) {
            dm.setDatabasePath(chosen);
            rememberChapter(dm, chosen);
        } else if (missing) {
            open = false;
            openError = QStringLiteral("No chapter is open. File, New Chapter makes one; File, "
                                       "Open Chapter opens a chapter file.");
        }
    }
    // An Access file named as the database is carried into a new chapter
    // database beside it; an older structure is carried over by the gate.
    if (upgrade::isAccessFile(dm.databasePath()))
        dm.setDatabasePath(carryOverAccessFile(dm, dm.databasePath(), opts.db.isEmpty()));
    setCarryOverRoutine(carryOverOpenDatabase);
    // A database that cannot be opened still gives the main window, so that
    // its location can be put right; the window says what went wrong.
    if (open)
        dm.openDatabase(&openError);
    TFormMain w(dm, dm.isConnected() ? QString() : openError);
    messages.setParentWidget(&w);
    w.show();
    return QApplication::exec();
}

bool wantsFonts(const QStringList& args) {
    const int i = commandIndex(args);
    return i >= 0 && (args[i] == "report" || args[i] == "forecast" || args[i] == "icons");
}

bool wantsWindow(const QStringList& args) {
    const int i = commandIndex(args);
    return i == -1 || (i >= 0 && args[i] == "screenshot") || isChapterFileArgument(args, i);
}

int run(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const bool screenshot = isScreenshot(raw);
    // Pictures are drawn off screen unless a platform is named.
    if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!screenshot && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        fprintf(stderr, "quillfern: there is no display to open the window on. Start it from a "
                        "desktop session, or use a command (quillfern --help).\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("quillfern");
    QStringList args = QApplication::arguments();
    const int i = commandIndex(args);
    if (isChapterFileArgument(args, i)) {
        const QString file = args.takeAt(i);
        args.insert(1, QStringLiteral("--db"));
        args.insert(2, file);
    }
    cli::GlobalOptions opts;
    const int rc = cli::run(args, &opts);
    if (rc >= 0)
        return rc;
    return runWindow(opts, defaultWelcomeHooks());
}

} // namespace qf::gui
