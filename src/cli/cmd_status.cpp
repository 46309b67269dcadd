// evaluate and demo: the member status evaluation, and a sample chapter to
// try it (and the rest of the program) on.

#include "cli/cli.h"
#include "cli/progressline.h"
#include "demo/demo.h"
#include "status/evaluation.h"
#include "store/chapterdb.h"
#include "store/dates.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "upkeep/chaptercopy.h"
#include "upkeep/safetycopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

namespace qf::cli {

namespace {

// Two subcommands. evaluate runs the member status evaluation on the open chapter, shows progress
// on a terminal line, and lets the evaluation write a safety copy through a callback; it then
// prints the counts and the skipped and removed lists. demo reads its number options through
// numberOption. It builds a sample chapter in a ".part-" file: a local target is reached by
// renaming that file, and a server location by building in a temporary folder and copying into the
// server. While the sample is built, ctx.opts.db points at the part file, and it is set back
// before the summary.
QString number(int n) {
    return programLocale().toString(n);
}

int cmdEvaluate(Context& ctx, const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("evaluate takes no arguments, not %1.").arg(args[0]));
    if (!ctx.open())
        return 1;
    ProgressLine line;
    status::Progress progress;
    // When the progress line is not active, progress stays default-constructed.
    if (line.active())
        progress = [&](const QString& t) { line.show(t); };
    // The evaluation calls the second lambda itself, which writes a safety copy labelled
    // "before-evaluation".
    const status::EvaluationResult r =
        status::evaluateMemberStatus(ctx.dm, progress, [&](QString* error) {
            return maintenance::writeSafetyCopy(ctx.dm, QStringLiteral("before-evaluation"), error);
        });
    line.finish();
    // This is printed before the ok check, so a copy made before a failure is still reported.
    if (!r.safetyCopy.isEmpty())
        out() << "Safety copy: " << r.safetyCopy << Qt::endl;
    // The reason ("No members found!" or the failure) has been printed.
    if (!r.ok())
        return 1;
    QTextStream& o = out();
    o << "Members evaluated: " << number(r.evaluated) << '\n'
      << "Active: " << number(r.active) << '\n'
      << "Graduated: " << number(r.graduated) << '\n'
      << "Certified: " << number(r.certified) << '\n'
      << "Milestone levels:\n";
    for (const auto& [level, count] : r.levels)
        o << "  " << level << ": " << number(count) << '\n';
    o << "Members written: " << number(r.membersWritten) << '\n'
      << "Certification rows: " << number(r.certificationRows) << '\n'
      << "Milestone rows: " << number(r.milestoneRows) << '\n';
    if (!r.skipped.isEmpty()) {
        o << "Skipped (graduation and certification left as they were): "
          << number(int(r.skipped.size())) << '\n';
        // Each line of the report is indented under its heading.
        for (const QString& l : status::skippedReport(r).split('\n'))
            o << "  " << l << '\n';
    }
    if (!r.removed.isEmpty()) {
        o << "Graduation dates or certifications removed: " << number(int(r.removed.size()))
          << '\n';
        for (const QString& l : status::removedReport(r).split('\n'))
            o << "  " << l << '\n';
    }
    o.flush();
    return 0;
}

// Returns false when args[*i] is not this option, so the caller can try the next one. Otherwise it
// returns true and handles both the "--name VALUE" form (advancing *i) and the "--name=VALUE"
// form. On a missing, non-numeric or out-of-range value it sets *status to the usage result and
// leaves *value unchanged. For example, "--years=0" gives text "0", which is below the low bound
// of 1.
bool numberOption(const QStringList& args, int* i, const QString& name, qint64 lo, qint64 hi,
                  qint64* value, int* status) {
    const QString& a = args[*i];
    QString text;
    if (a == name) {
        if (*i + 1 >= args.size()) {
            *status = usage(name + " needs a number.");
            return true;
        }
        text = args[++*i];
    } else if (a.startsWith(name + "=")) {
        text = a.mid(name.size() + 1);
    } else {
        return false;
    }
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        *status = usage(QStringLiteral("%1 wants a whole number from %2 to %3, not \"%4\".")
                            .arg(name)
                            .arg(lo)
                            .arg(hi)
                            .arg(text));
    else
        *value = v;
    return true;
}

int cmdDemo(Context& ctx, const QStringList& args) {
    demo::DemoOptions o;
    qint64 members = o.members, years = o.years, seed = o.seed;
    for (int i = 0; i < args.size(); ++i) {
        int status = 0;
        // The || stops at the first option that matches, so each argument is consumed once.
        if (numberOption(args, &i, "--members", 0, 25000, &members, &status) ||
            numberOption(args, &i, "--years", 1, 50, &years, &status) ||
            numberOption(args, &i, "--seed", 0, 4294967295LL, &seed, &status)) {
            if (status != 0)
                return status;
            continue;
        }
        return usage(QStringLiteral("unknown demo option %1.").arg(args[i]));
    }
    // This is checked after the options, so a bad option is reported first.
    if (ctx.opts.db.isEmpty())
        return usage("demo needs --db FILE, the new database to create.");
    o.members = int(members);
    o.years = int(years);
    o.seed = std::uint32_t(seed);

    // Only the settings are loaded here; the database file does not exist yet.
    if (!ctx.loadSettings())
        return 1;
    const QString path = ctx.dm.databasePath();
    const QString given = ctx.opts.db;
    // On a shared database the sample is built in a file of its own and
    // copied in, in one transaction, as any chapter is.
    std::unique_ptr<QTemporaryDir> scratch;
    if (isServerLocation(given)) {
        scratch = std::make_unique<QTemporaryDir>();
        if (!scratch->isValid())
            return fail(QStringLiteral("No folder for the sample could be made in %1.")
                            .arg(QDir::tempPath()));
    }
    const QString target = scratch ? scratch->filePath(QStringLiteral("sample.db")) : path;
    // Only a local target is refused when it already exists.
    if (!scratch && QFileInfo::exists(path))
        return fail(QStringLiteral("%1 already exists; it is left as it is.").arg(path));
    // The chapter is built in a file of its own beside the target and moved
    // into place when complete: a run that is stopped half way leaves no
    // file under the target's name.
    const QString part = target + ".part-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // The database is closed first so the file and its SQLite journal, WAL and shared-memory
    // companions can be removed.
    auto removePart = [&] {
        ctx.dm.closeDatabase();
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(part + QLatin1String(suffix));
    };
    QString error;
    if (!createChapterDatabase(part, &error))
        return fail(error);
    // Redirecting the option makes ctx.open open the part file instead of the target.
    ctx.opts.db = part;
    if (!ctx.open()) {
        removePart();
        return 1;
    }
    ProgressLine line;
    demo::DemoStats stats;
    const bool ok = demo::buildDemoChapter(ctx.dm, o, &error, &stats,
                                           [&](const QString& t) { line.show(t, true); });
    line.finish();
    // The part file is closed before it is renamed or copied.
    ctx.dm.closeDatabase();
    if (!ok) {
        removePart();
        return fail("the sample chapter could not be written: " + error +
                    " No file was left behind.");
    }
    if (scratch) {
        // A negative count means failure. The part file is removed either way, because the copy
        // now lives on the server.
        const qint64 copied = upkeep::copyChapter(part, given, JobControl{}, &error);
        removePart();
        if (copied < 0)
            return fail(QStringLiteral("the sample chapter could not be written: %1").arg(error));
    } else if (!QFile::rename(part, path)) {
        // rename never replaces a file that appeared meanwhile.
        removePart();
        return fail(QStringLiteral("%1 could not be written (it exists now, or the folder "
                                   "refuses); no file was left behind.")
                        .arg(path));
    }
    // Restored so that the messages below name the user's location, not the part file.
    ctx.opts.db = given;
    QTextStream& s = out();
    s << QStringLiteral(
             "Created %1: a sample chapter of %2 members over %3 years (seed %4), %5 rows.")
             .arg(ctx.opts.db, number(o.members))
             .arg(o.years)
             .arg(o.seed)
             .arg(number(stats.total()))
      << '\n';
    for (const auto& [table, count] : stats.rows)
        s << "  " << table << ": " << number(count) << '\n';
    s << "Evaluate the members' standing with: quillfern --db " << ctx.opts.db << " evaluate\n";
    s.flush();
    return 0;
}

} // namespace

void registerStatusCommands() {
    registerSubcommand({"evaluate", "",
                        "recompute every member's activity, graduation, certification and "
                        "milestone level (progress on a terminal, a summary at the end)",
                        cmdEvaluate});
    registerSubcommand({"demo", "[--members N] [--years Y] [--seed S]",
                        "create the --db file (which must not exist) with a sample chapter; the "
                        "same seed and --today give the same database (default 150 members, 8 "
                        "years, seed 1)",
                        cmdDemo});
}

} // namespace qf::cli
