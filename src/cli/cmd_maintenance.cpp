// The Settings window's maintenance actions without a window: sync, compact,
// reset-certification, delete-all and settings.

#include "cli/cli.h"
#include "cli/progressline.h"
#include "store/dbpack.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "upkeep/maintenance.h"
#include "upkeep/settingvalues.h"
#include "upkeep/synchronize.h"

#include <QFileInfo>
#include <algorithm>

namespace qf::cli {

namespace {

int cmdSync(Context& ctx, const QStringList& args) {
    QString other;
    bool dryRun = false;
    for (const QString& a : args) {
        if (a == "--dry-run")
            dryRun = true;
        else if (a.startsWith("-"))
            return usage(QStringLiteral("unknown sync option %1.").arg(a));
        else if (other.isEmpty())
            other = a;
        else
            return usage("sync takes one other database file.");
    }
    if (other.isEmpty())
        return usage("sync needs the other database file (OTHER.db).");
    // A dry run makes the changes inside a unit of work it takes back, so it
    // needs the file writable as the real run does.
    if (!ctx.open(OpenMode::ReadWrite))
        return 1;
    maintenance::SyncPlan plan;
    QString error;
    // The other copy: a chapter file, or a chapter on a server by its address.
    const QString otherLocation =
        isServerLocation(other) ? other : QFileInfo(other).absoluteFilePath();
    if (!maintenance::planSynchronization(ctx.dm, otherLocation, &plan, &error))
        return fail(error);
    for (const QString& line : maintenance::planSummary(plan))
        out() << line << '\n';
    if (plan.isEmpty()) {
        out() << "Nothing to change: the participation records already match.\n";
        return 0;
    }
    if (dryRun) {
        const maintenance::SyncResult r =
            maintenance::applySynchronization(ctx.dm, plan, {}, maintenance::SyncRun::DryRun);
        out() << "Dry run: nothing was changed.\n";
        return r.ok ? 0 : 1;
    }
    // The rows written so far on a terminal's progress line; the texts of
    // the synchronization as lines of their own.
    ProgressLine line;
    JobControl control;
    if (line.active())
        control.advanced = [&](qint64 done, qint64 total) {
            line.show(QStringLiteral("Synchronizing: %1 of %2 rows").arg(done).arg(total),
                      done == total);
        };
    const maintenance::SyncResult r = maintenance::applySynchronization(
        ctx.dm, plan,
        [&](const QString& t) {
            line.finish();
            out() << t << Qt::endl;
        },
        maintenance::SyncRun::Real, control);
    line.finish();
    if (!r.safetyCopy.isEmpty())
        out() << "Safety copy: " << r.safetyCopy << '\n';
    return r.ok ? 0 : 1;
}

int cmdCompact(Context& ctx, const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("compact takes no arguments, not %1.").arg(args[0]));
    if (!ctx.open())
        return 1;
    ProgressLine line;
    JobControl control;
    // A file is copied, rebuilt and written back; a server's chapter is
    // checked and then vacuumed by the server.
    static const char* const fileSteps[] = {"checking", "copying", "rebuilding the indexes",
                                            "replacing the file"};
    static const char* const serverSteps[] = {"checking", "vacuuming", "vacuuming", "vacuuming"};
    const char* const* steps = isServerLocation(ctx.dm.databasePath()) ? serverSteps : fileSteps;
    if (line.active())
        control.advanced = [&](qint64 done, qint64 total) {
            // The outcome's message comes on a line of its own.
            if (done >= total)
                line.finish();
            else
                line.show(QStringLiteral("Compacting the database: %1 (step %2 of %3)")
                              .arg(QLatin1String(steps[std::min<qint64>(done, 3)]))
                              .arg(done + 1)
                              .arg(total),
                          true);
        };
    const PackOutcome outcome = maintenance::compactDatabase(ctx.dm, control);
    line.finish();
    return outcome.repaired && outcome.compacted ? 0 : 1;
}

// The actions that change every member or every table want --yes.
bool confirmed(const QStringList& args, const QString& command, int* status) {
    if (args.size() == 1 && args[0] == "--yes")
        return true;
    *status = usage(QStringLiteral("%1 changes the whole database and cannot be undone; add "
                                   "--yes to go ahead.")
                        .arg(command));
    return false;
}

int cmdResetCertification(Context& ctx, const QStringList& args) {
    int status = 0;
    if (!confirmed(args, "reset-certification", &status))
        return status;
    if (!ctx.open())
        return 1;
    return maintenance::resetCertification(ctx.dm) ? 0 : 1;
}

int cmdDeleteAll(Context& ctx, const QStringList& args) {
    int status = 0;
    if (!confirmed(args, "delete-all", &status))
        return status;
    if (!ctx.open())
        return 1;
    const maintenance::DeleteAllResult r = maintenance::deleteAllData(ctx.dm);
    if (!r.safetyCopy.isEmpty())
        out() << "Safety copy: " << r.safetyCopy << '\n';
    return r.ok ? 0 : 1;
}

int cmdSettings(Context& ctx, const QStringList& args) {
    if (args.size() > 2)
        return usage("settings takes at most a SECTION/KEY and a VALUE.");
    if (!ctx.loadSettings())
        return 1;
    Settings s = ctx.dm.settings();
    if (args.isEmpty()) {
        for (const QString& name : maintenance::settingNames())
            out() << name << '=' << maintenance::settingValue(s, name) << '\n';
        return 0;
    }
    const QString name = maintenance::canonicalSettingName(args[0]);
    if (name.isEmpty())
        return fail(QStringLiteral("There is no setting %1. The settings are: %2.")
                        .arg(args[0], maintenance::settingNames().join(QStringLiteral(", "))));
    if (args.size() == 1) {
        out() << maintenance::settingValue(s, name) << '\n';
        return 0;
    }
    // A state is checked against the chapter's list of states.
    if (name == QLatin1String("Address/State") && !args[1].isEmpty() &&
        !ctx.open(OpenMode::ReadOnly))
        return 1;
    if (!maintenance::setSettingValue(ctx.dm, s, name, args[1]))
        return 1;
    QString error;
    if (!writeSettings(ctx.dm.settingsPath(), s, &error))
        return fail(error);
    // What the file holds now, as the next run reads it (one line: a line
    // break in a value is stored as a blank).
    Settings stored;
    if (!readSettings(ctx.dm.settingsPath(), stored, &error))
        return fail(error);
    out() << name << '=' << maintenance::settingValue(stored, name) << '\n';
    return 0;
}

} // namespace

void registerMaintenanceCommands() {
    registerSubcommand({"sync", "OTHER.db [--dry-run]",
                        "make the six participation tables equal to OTHER.db's (a chapter file "
                        "or a postgresql:// address): prints the rows "
                        "each table gains, changes and loses, then writes a safety copy and "
                        "synchronizes, all or nothing; --dry-run makes every change with the "
                        "record rules and takes it back, reporting what a real run would meet",
                        cmdSync});
    registerSubcommand({"compact", "", "repair and compact the database file", cmdCompact});
    registerSubcommand({"reset-certification", "--yes", "mark every member as not certified",
                        cmdResetCertification});
    registerSubcommand({"delete-all", "--yes",
                        "delete all chapter data (contacts, states and event types stay; "
                        "non-member hours go with the members), after a safety copy beside the "
                        "file; all or nothing",
                        cmdDeleteAll});
    registerSubcommand({"settings", "[SECTION/KEY [VALUE]]",
                        "show every setting, or show or set one (e.g. Address/Abbrev) with the "
                        "Settings window's checks",
                        cmdSettings});
}

} // namespace qf::cli
