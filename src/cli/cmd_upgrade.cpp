// upgrade: carrying an older chapter database (a SQLite file of versions 1.6
// to 2.2, or an Access file) into a database of the current structure.

#include "cli/cli.h"
#include "cli/progressline.h"
#include "store/engine.h"
#include "upgrade/carryover.h"
#include "upgrade/olddatabase.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace qf::cli {

namespace {

// The table being copied and the rows so far, on the terminal's progress
// line.
class TerminalProgress : public upgrade::UpgradeProgress {
public:
    void tableStarted(int position, const QString& caption, qint64 copied, qint64 total) override {
        m_caption = caption;
        m_position = position;
        show(copied, total, true);
    }
    void rowsCopied(qint64 copied, qint64 total) override { show(copied, total, false); }
    void finish() { m_line.finish(); }

private:
    void show(qint64 copied, qint64 total, bool force) {
        if (m_caption.isEmpty())
            return;
        m_line.show(QStringLiteral("Updating Table: %1 (%2 of %3), %4 of %5 rows")
                        .arg(m_caption)
                        .arg(m_position + 1)
                        .arg(upgrade::copyPlan().size())
                        .arg(copied)
                        .arg(total),
                    force);
    }
    ProgressLine m_line;
    QString m_caption;
    int m_position = 0;
};

int cmdUpgrade(Context& ctx, const QStringList& args) {
    if (args.isEmpty() || args.size() > 2)
        return usage("upgrade needs the old database and, if it is not to be replaced, the new "
                     "file.");
    if (!ctx.loadSettings())
        return 1;
    // The carry-over reads an older file and builds the new chapter as a
    // file beside its target, renamed into place when whole: a server's
    // database is neither. A server address is never taken for a file name.
    if (isServerLocation(args[0]))
        return fail(QStringLiteral("%1 is a database on a server; only an older chapter file "
                                   "(SQLite or Access) is carried over. Nothing was carried over.")
                        .arg(args[0]));
    if (args.size() == 2 && isServerLocation(args[1]))
        return fail(QStringLiteral("The carry-over writes a chapter file, not a database on a "
                                   "server: carry %1 into a file first (quillfern upgrade %1 "
                                   "NEW.db), then copy that onto the server (quillfern copy "
                                   "NEW.db %2). Nothing was carried over.")
                        .arg(args[0], args[1]));
    const QString oldPath = QFileInfo(args[0]).absoluteFilePath();
    QString newPath;
    if (args.size() == 2)
        newPath = QFileInfo(args[1]).absoluteFilePath();
    else if (upgrade::isAccessFile(oldPath))
        newPath = upgrade::defaultTargetFor(oldPath);
    else
        newPath = oldPath;

    upgrade::UpgradeRequest req;
    req.oldPath = oldPath;
    req.newPath = newPath;
    req.settingsPath = ctx.dm.settingsPath();
    req.options = ctx.dm.state.options;
    req.today = ctx.dm.state.fixedToday;
    TerminalProgress progress;
    req.progress = &progress;
    QElapsedTimer clock;
    clock.start();
    const upgrade::UpgradeResult res = upgrade::upgradeDatabase(req);
    progress.finish();
    // A file picked by mistake is said to be one, not an upgrade gone wrong.
    if (!res.ok && res.notChapter)
        return fail(QStringLiteral("%1 is not a chapter database; nothing was carried over.\n%2")
                        .arg(oldPath, res.error));
    if (!res.ok)
        return fail(
            QStringLiteral("%1\n%2").arg(QLatin1String(upgrade::UpgradeFailedMessage), res.error));

    QTextStream& o = out();
    o << "Carried " << oldPath << " (version " << res.oldVersion << ") into " << newPath
      << Qt::endl;
    int width = 0;
    for (const auto& [table, n] : res.copied)
        width = std::max(width, int(table.size()));
    qint64 sum = 0;
    for (const auto& [table, n] : res.copied) {
        o << "  " << table.leftJustified(width) << ' ' << QString::number(n).rightJustified(8)
          << Qt::endl;
        sum += n;
    }
    o << "  " << QStringLiteral("rows copied").leftJustified(width) << ' '
      << QString::number(sum).rightJustified(8) << Qt::endl;
    if (!res.safetyCopy.isEmpty())
        o << "The old database was kept as " << res.safetyCopy << Qt::endl;
    for (const QString& note : upgrade::carryOverNotes(res, oldPath))
        o << note << Qt::endl;
    for (const auto& s : res.settings)
        o << "Settings: " << s.section << '/' << s.key << " = " << s.value << Qt::endl;
    o << upgrade::UpgradeDoneMessage << " (" << QString::number(clock.elapsed() / 1000.0, 'f', 1)
      << " s)" << Qt::endl;
    return 0;
}

} // namespace

void registerUpgradeCommands() {
    registerSubcommand({"upgrade", "OLD [NEW]",
                        "carry an older database (SQLite 1.6 to 2.2, or Access .mdb) into the "
                        "current structure",
                        cmdUpgrade});
}

} // namespace qf::cli
