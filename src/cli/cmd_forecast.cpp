// forecast: the members at risk for their certification or their activity,
// written as a report file.

#include "cli/cli.h"
#include "reports/export_file.h"
#include "reports/forecastreport.h"

#include <QFileInfo>

namespace qf::cli {

namespace {

int cmdForecast(Context& ctx, const QStringList& args) {
    int withinDays = 90;
    QString outPath;
    reports::FileType type = reports::FileType::Pdf;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Every option takes a value, so an option that comes last with nothing after it is
        // refused as incomplete.
        if (i + 1 >= args.size() || !QStringList{"--within-days", "--format", "--out"}.contains(a))
            return usage(QStringLiteral("forecast: unknown or incomplete option \"%1\".").arg(a));
        const QString v = args[++i];
        if (a == "--within-days") {
            bool ok = false;
            withinDays = v.toInt(&ok);
            // A number outside 0 to 3660, or text that is not a number, is refused. Leaving the
            // option out keeps 90.
            if (!ok || withinDays < 0 || withinDays > 3660)
                return usage(QStringLiteral("--within-days wants a number of days from 0 to "
                                            "3660, not \"%1\".")
                                 .arg(v));
        } else if (a == "--format") {
            // The index in this list is cast to reports::FileType, so the list's order must follow
            // that enum's values.
            static const QStringList formats = {"html", "pdf", "rtf", "xlsx"};
            const int f = formats.indexOf(v.toLower());
            if (f < 0)
                return usage(QStringLiteral("--format is one of html, pdf, rtf, xlsx."));
            // For example, "PDF" is lowered to "pdf", which is index 1 in the list.
            type = reports::FileType(f);
        } else {
            outPath = v;
        }
    }
    if (outPath.isEmpty())
        return usage(QStringLiteral("forecast: --out FILE is needed."));
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    QString error;
    const std::optional<status::Forecast> f = status::forecastMembers(ctx.dm, withinDays, &error);
    if (!f)
        return fail(error);
    reports::ForecastReport built = reports::buildForecastReport(ctx.dm, *f);
    if (!built.ok)
        return fail(built.error);
    // buildForecastReport fills in the request, and only the destination, type and path are set
    // here.
    built.request.destination = reports::Destination::File;
    built.request.fileType = type;
    // The file is written at the absolute path, while the confirmation prints the path as given.
    built.request.filePath = QFileInfo(outPath).absoluteFilePath();
    if (!reports::exportReport(reports::forecastLayout(built.request), built.data, built.request,
                               &error))
        return fail(error);
    // The total is every member in the forecast; atRisk() counts the members among them who are at
    // risk.
    out() << "Members at risk: " << f->atRisk() << " of " << f->members.size() << '\n'
          << "Wrote " << outPath << '\n';
    out().flush();
    return 0;
}

} // namespace

void registerForecastCommands() {
    registerSubcommand({"forecast", "[--within-days N] [--format html|pdf|rtf|xlsx] --out FILE",
                        "the members at risk: certified last year but short this year, the first "
                        "certification due within N days (default 90) with hours missing, or "
                        "becoming inactive within N days; with this year's window end and the "
                        "hours still needed (default format pdf)",
                        cmdForecast});
}

} // namespace qf::cli
