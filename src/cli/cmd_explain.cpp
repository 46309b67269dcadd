// explain: one member's standing and how the evaluation arrives at it.

#include "cli/cli.h"
#include "status/explanation.h"

#include <QJsonDocument>

namespace qf::cli {

namespace {

// Both --member ID and --member=ID are read, and the last one given wins. --json may come
// anywhere.
int cmdExplain(Context& ctx, const QStringList& args) {
    std::optional<int> member;
    bool json = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString text;
        if (a == "--json") {
            json = true;
            continue;
        }
        if (a == "--member") {
            if (i + 1 >= args.size())
                return usage("--member needs a member number.");
            text = args[++i];
        } else if (a.startsWith("--member=")) {
            // Nine is the length of "--member=".
            text = a.mid(9);
        } else {
            return usage(QStringLiteral("unknown explain option %1.").arg(a));
        }
        bool ok = false;
        const int id = text.toInt(&ok);
        if (!ok)
            return usage(QStringLiteral("--member wants a member number, not \"%1\".").arg(text));
        member = id;
    }
    if (!member)
        return usage("explain needs --member ID.");
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    QString error;
    // An empty result carries its reason in error, which is printed with exit status 1.
    const std::optional<status::Explanation> e = status::explainMember(ctx.dm, *member, &error);
    if (!e)
        return fail(error);
    // The same chapter options are passed to both the JSON and the text rendering.
    const Options& options = ctx.dm.state.options;
    if (json)
        out() << QString::fromUtf8(
            QJsonDocument(status::explanationJson(*e, options)).toJson(QJsonDocument::Indented));
    else
        out() << status::explanationText(*e, options);
    out().flush();
    return 0;
}

} // namespace

void registerExplainCommands() {
    registerSubcommand({"explain", "--member ID [--json]",
                        "one member's standing explained: the certification window of this "
                        "year, the hours that count in it and those still missing, activity, "
                        "graduation and milestone level, as the evaluation decides them (--json: "
                        "an object for scripts)",
                        cmdExplain});
}

} // namespace qf::cli
