// quillfern state-report: the chapter's yearly state report file without a
// window.

#include "cli/cli.h"
#include "reports/statereport.h"
#include "store/datamodule.h"
#include "store/dates.h"
#include "store/settings.h"

#include <QFileInfo>

namespace qf::cli {

namespace {

// Writes the yearly state report to a tab-separated file without opening a window. Each option
// takes the argument after it. The dates go through readDateRange before the chapter is opened
// read-only, so a bad date fails without touching the database. buildStateReport then gets the
// data module, the two date texts, the reports abbreviation from settings and today's date. The
// returned rows are written to the absolute form of --out.
int cmdStateReport(Context& ctx, const QStringList& args) {
    QString from, to, outPath;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An unknown word yields nullptr, so it is rejected below rather than taken as a value;
        // when an option is repeated, the last value wins.
        QString* into = a == "--from"  ? &from
                        : a == "--to"  ? &to
                        : a == "--out" ? &outPath
                                       : nullptr;
        // This also catches a known option with nothing after it: for args ["--out"], i is 0 and 0
        // + 1 >= 1, so the usage error is returned.
        if (!into || i + 1 >= args.size())
            return usage(
                QStringLiteral("state-report: unknown or incomplete option \"%1\".").arg(a));
        *into = args[++i];
    }
    // --from and --to may both be absent; only the output file is required.
    if (outPath.isEmpty())
        return usage(QStringLiteral("state-report: --out FILE is needed."));
    // The dates as the screen's boxes would show them.
    QString startText, endText, error;
    if (!readDateRange(from, to, &startText, &endText, &error))
        return fail(error);
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    const reports::StateReport r = reports::buildStateReport(
        ctx.dm, startText, endText, abbrevForReports(ctx.dm.settings()), ctx.dm.state.today());
    // A report that cannot be built stops here, before any output file is created.
    if (!r.ok)
        return fail(r.error);
    if (!reports::writeStateReport(QFileInfo(outPath).absoluteFilePath(), r.rows, &error))
        return fail(error);
    out() << "Wrote " << outPath << " (" << r.startText << " to " << r.endText << ")\n";
    out().flush();
    return 0;
}

} // namespace

void registerStateReportCommands() {
    registerSubcommand({"state-report", "[--from YYYY-MM-DD --to YYYY-MM-DD] --out FILE.tab",
                        "write the yearly state report (tab-separated text; the period is the "
                        "previous calendar year of today unless --from and --to say)",
                        cmdStateReport});
}

} // namespace qf::cli
