// transfer-out and transfer-in: a member moved between two chapters through
// the two transfer files.

#include "cli/cli.h"
#include "upkeep/transfer.h"

#include <QDir>
#include <QFileInfo>

namespace qf::cli {

namespace {

// transfer-out takes --member ID (as a separate argument or with =) and exactly one folder. It
// opens the chapter and the members table, moves to that member and sets CurrentPersonID before
// transferOut writes the two files into the folder's absolute path, then prints the two file
// paths. transfer-in checks that both transfer files exist in the given folder before opening the
// database, then hands them to transferIn and prints the new MemberID and the number of hour rows.
int cmdTransferOut(Context& ctx, const QStringList& args) {
    QString folder, memberText;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--member") {
            if (i + 1 >= args.size())
                return usage("--member needs a MemberID.");
            memberText = args[++i];
        } else if (a.startsWith("--member=")) {
            // 9 is the length of "--member=".
            memberText = a.mid(9);
        } else if (a.startsWith("-")) {
            return usage(QStringLiteral("unknown transfer-out option %1.").arg(a));
        } else if (folder.isEmpty()) {
            folder = a;
        } else {
            return usage("transfer-out writes into one folder.");
        }
    }
    bool ok = false;
    // toInt rejects text such as "12a" by setting ok to false.
    const int id = memberText.toInt(&ok);
    if (memberText.isEmpty() || !ok)
        return usage("transfer-out needs --member ID, the member's number.");
    if (folder.isEmpty())
        return usage("transfer-out needs the folder to write the two files into.");
    if (!ctx.open())
        return 1;
    Table& m = ctx.dm.TableMembers;
    if (!m.open())
        return 1;
    if (!ctx.moveToMember(id))
        return fail(QStringLiteral("There is no member with MemberID %1.").arg(id));
    // transferOut receives only the data module, so the member must be made current first.
    ctx.dm.state.CurrentPersonID = id;
    if (!transfer::transferOut(ctx.dm, QFileInfo(folder).absoluteFilePath()))
        return 1;
    // The paths are printed relative to the folder as it was typed, not in absolute form.
    const QDir dir(folder);
    out() << dir.filePath(transfer::MemberFileName) << '\n'
          << dir.filePath(transfer::HoursFileName) << '\n';
    return 0;
}

int cmdTransferIn(Context& ctx, const QStringList& args) {
    if (args.size() != 1)
        return usage("transfer-in needs one folder holding TransferMember.txt and "
                     "TransferHours.xml.");
    const QDir dir(args[0]);
    const QString memberPath = dir.filePath(transfer::MemberFileName);
    const QString hoursPath = dir.filePath(transfer::HoursFileName);
    // Both files are checked before the database is opened, so a missing one changes nothing.
    if (!QFileInfo(memberPath).isFile())
        return fail(QStringLiteral("%1 is not there; nothing was imported.").arg(memberPath));
    if (!QFileInfo(hoursPath).isFile())
        return fail(QStringLiteral("%1 is not there; nothing was imported.").arg(hoursPath));
    if (!ctx.open())
        return 1;
    const transfer::TransferInResult r = transfer::transferIn(ctx.dm, memberPath, hoursPath);
    if (!r.ok)
        return 1;
    out() << "MemberID=" << r.memberId << '\n' << "Transfer rows: " << r.hourRows << '\n';
    return 0;
}

} // namespace

void registerTransferCommands() {
    registerSubcommand({"transfer-out", "--member ID DIR",
                        "write the member's TransferMember.txt and TransferHours.xml into DIR "
                        "and mark the member as having left",
                        cmdTransferOut});
    registerSubcommand({"transfer-in", "DIR",
                        "add the member of DIR's two transfer files with the member's transfer "
                        "hours (all or nothing)",
                        cmdTransferIn});
}

} // namespace qf::cli
