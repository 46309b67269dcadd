// quillfern report: any report written to a file without a window.

#include "cli/cli.h"
#include "cli/reportpeople.h"
#include "reports/dashboardreport.h"
#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/memberreports.h"
#include "reports/miscexport.h"
#include "reports/miscreports.h"
#include "reports/officersreport.h"
#include "store/dates.h"
#include "store/settings.h"

#include <QFileInfo>
#include <optional>

namespace qf::cli {

namespace {

using namespace qf::reports;

// A report's command name: its item text in lower case, words joined by "-".
QString commandName(const QString& item) {
    // Only blanks become hyphens and other punctuation stays, so "Advanced Training" gives
    // "advanced-training". list() prints names through this and cmdReport matches the typed name,
    // lowered, against the same result, so the two always agree.
    return item.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The all-activities report's --activities words and the types they tick.
const QList<QPair<QString, int>>& activityWords() {
    // The list is built once, on the first call. cmdReport looks each comma-separated --activities
    // word up here, trimmed and lowered, and adds the paired report type to the member report's
    // choice.
    static const QList<QPair<QString, int>> words = {{"training", AdvancedTrainingReport},
                                                     {"board", BoardMeetingsReport},
                                                     {"classes", ClassesTaken},
                                                     {"trips", FieldTripsReport},
                                                     {"monthly", MonthlyMeetingsReport},
                                                     {"transfer", TransferAndException},
                                                     {"volunteer", VolunteerEventsReport}};
    return words;
}

// The officers report's command name.
const QString OfficersReportName = QStringLiteral("officers");

// cmdReport fills this from the arguments. The strings stay as typed and are checked only by the
// report that uses them. haveMember records that --member was given, because member alone cannot
// tell that apart from its default of 0.
struct Options {
    QString name, out, from, to, activities, sort, year;
    int member = 0;
    bool haveMember = false;
    FileType type = FileType::Pdf;
};

// Prints, one per line, every name cmdReport accepts: the member reports, officers, the two people
// reports, dashboard, then the miscellaneous reports. A miscellaneous name that is also a member
// report name is not printed a second time.
int list() {
    QTextStream& s = out();
    for (const QString& item : memberReportItems())
        s << commandName(item) << '\n';
    s << OfficersReportName << '\n';
    s << NamesAndAddressesReportName << '\n' << AttendanceReportName << '\n';
    s << DashboardReportName << '\n';
    // The miscellaneous reports; a name both screens list is the member
    // report with --member and the chapter's report without it.
    for (const QString& item : miscReportItems())
        if (!memberReportItems().contains(item))
            s << commandName(item) << '\n';
    s.flush();
    return 0;
}

// The officers and committee members of one year (default the current
// one), or of every year with --year all.
int officersReport(Context& ctx, const Options& o) {
    // An empty optional stands for every year. 0 stands for the current year until the store is
    // open.
    std::optional<int> year;
    if (o.year.toLower() != QLatin1String("all")) {
        bool ok = true;
        // A missing --year leaves ok true and gives y = 0, the current year.
        const int y = o.year.isEmpty() ? 0 : o.year.toInt(&ok);
        // "abc" fails the number test. "1995" and "2101" fail the range test. "ALL" never gets
        // here, because the comparison above is on the lowered text.
        if (!ok || (!o.year.isEmpty() && (y < 1996 || y > 2100)))
            return usage(QStringLiteral("--year wants a year from 1996 to 2100 or all, not \"%1\".")
                             .arg(o.year));
        year = y;
    }
    // The store is opened only after --year is checked, so a bad year never opens it.
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    // The current year comes from the store's state, so it is resolved only after open.
    if (year && *year == 0)
        year = ctx.dm.state.today().year();
    OfficersReport built = buildOfficersReport(ctx.dm, year);
    if (!built.ok)
        return fail(built.error);
    built.request.destination = Destination::File;
    built.request.fileType = o.type;
    // The report is written to the absolute path, but the message below prints the path as typed.
    built.request.filePath = QFileInfo(o.out).absoluteFilePath();
    QString error;
    if (!exportReport(officersLayout(built.request), built.data, built.request, &error))
        return fail(error);
    out() << "Wrote " << o.out << '\n';
    out().flush();
    return 0;
}

// The chapter's dashboard as of today: one drawn page as a PDF, its
// figures as tables in the other formats.
int dashboardReport(Context& ctx, const Options& o) {
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    QString error;
    // Any failure, here or in the title below, stops the command before a file is written.
    const std::optional<status::Dashboard> d = status::computeDashboard(ctx.dm, &error);
    if (!d)
        return fail(error);
    const std::optional<QString> title = dashboardTitle(ctx.dm, &error);
    if (!title)
        return fail(error);
    ReportRequest request;
    request.destination = Destination::File;
    request.fileType = o.type;
    request.filePath = QFileInfo(o.out).absoluteFilePath();
    request.titleText = *title;
    // The date line uses the dashboard's own today, so it matches the figures.
    request.datesLine = QStringLiteral("As of %1").arg(shortDate(d->today));
    // exportDashboard is used rather than exportReport. Per the header comment, it draws a page
    // for PDF and writes tables for the other formats.
    if (!exportDashboard(*d, request, &error))
        return fail(error);
    out() << "Wrote " << o.out << '\n';
    out().flush();
    return 0;
}

// A miscellaneous report of the chapter over a range or the complete
// history, in one file (the volunteer events report: both its layouts).
int miscReport(Context& ctx, const Options& o, int type) {
    MiscChoice choice;
    choice.type = type;
    // The range is checked before the store opens. why exists only inside this if.
    if (QString why; !readDateRange(o.from, o.to, &choice.startText, &choice.endText, &why))
        return fail(why);
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    choice.abbreviation = abbrevForReports(ctx.dm.settings());
    MiscReport built = buildMiscReport(ctx.dm, choice);
    // Any outcome other than Ready, such as an empty result, ends the command with the builder's
    // message.
    if (built.outcome != MiscReport::Ready)
        return fail(built.message);
    built.request.destination = Destination::File;
    built.request.fileType = o.type;
    built.request.filePath = QFileInfo(o.out).absoluteFilePath();
    QString error;
    if (!exportMiscReport(built, built.request, &error))
        return fail(error);
    // Unlike the other reports, this prints the absolute path that was written.
    out() << "Wrote " << built.request.filePath << '\n';
    out().flush();
    return 0;
}

int cmdReport(Context& ctx, const QStringList& args) {
    // names-and-addresses and attendance are recognised only as the first argument. They get the
    // remaining arguments and their own parsers.
    if (!args.isEmpty() && args[0] == QLatin1String(NamesAndAddressesReportName))
        return namesAndAddressesReport(ctx, args.mid(1));
    if (!args.isEmpty() && args[0] == QLatin1String(AttendanceReportName))
        return attendanceReport(ctx, args.mid(1));
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the value after an option and moves i past it. At the end of args it returns false
        // and leaves i unchanged, so "--out" with no file falls to the last else as an incomplete
        // option.
        auto next = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        QString v;
        // --list returns at once. Any options after it are not read.
        if (a == "--list")
            return list();
        if (a == "--member" && next(&v)) {
            bool ok = false;
            o.member = v.toInt(&ok);
            if (!ok)
                return usage(QStringLiteral("--member wants a member number, not \"%1\".").arg(v));
            o.haveMember = true;
        } else if (a == "--from" && next(&o.from)) {
        } else if (a == "--to" && next(&o.to)) {
        } else if (a == "--out" && next(&o.out)) {
        } else if (a == "--activities" && next(&o.activities)) {
        } else if (a == "--sort" && next(&o.sort)) {
        } else if (a == "--year" && next(&o.year)) {
        } else if (a == "--format" && next(&v)) {
            // FileType(f) relies on FileType's values following this list's order: html 0, pdf 1,
            // rtf 2, xlsx 3.
            static const QStringList formats = {"html", "pdf", "rtf", "xlsx"};
            const int f = formats.indexOf(v.toLower());
            if (f < 0)
                return usage(QStringLiteral("--format is one of html, pdf, rtf, xlsx."));
            o.type = FileType(f);
        } else if (!a.startsWith("--") && o.name.isEmpty()) {
            o.name = a;
        } else {
            return usage(QStringLiteral("report: unknown or incomplete option \"%1\".").arg(a));
        }
    }
    if (o.name.isEmpty())
        return usage(QStringLiteral("report: name a report (quillfern report --list)."));
    if (o.out.isEmpty())
        return usage(QStringLiteral("report: --out FILE is needed."));

    // Both names are compared case-insensitively, and both ignore --member.
    if (o.name.toLower() == OfficersReportName)
        return officersReport(ctx, o);
    if (o.name.toLower() == QLatin1String(DashboardReportName))
        return dashboardReport(ctx, o);

    // When several items give the same command name, the last one wins.
    int miscType = -1;
    for (int t = 0; t < miscReportItems().size(); ++t)
        if (commandName(miscReportItems()[t]) == o.name.toLower())
            miscType = t;

    int type = -1;
    for (int t = 0; t < memberReportItems().size(); ++t)
        if (commandName(memberReportItems()[t]) == o.name.toLower())
            type = t;
    // A name in both lists is the member report with --member and the chapter's miscellaneous
    // report without it. A name only in the miscellaneous list goes there even if --member was
    // given.
    if (miscType >= 0 && (type < 0 || !o.haveMember))
        return miscReport(ctx, o, miscType);
    if (type < 0)
        return fail(QStringLiteral("There is no report named \"%1\" (quillfern report --list).")
                        .arg(o.name));
    if (!o.haveMember)
        return fail(QStringLiteral("The %1 report is about one member: give --member ID.")
                        .arg(memberReportItems()[type]));

    // Every option is checked before the store is opened, so a usage error leaves it untouched.
    MemberReportChoice choice;
    choice.type = type;
    // The dates as the screen's boxes would show them.
    if (QString why; !readDateRange(o.from, o.to, &choice.startText, &choice.endText, &why))
        return fail(why);
    // The sort word is compared with the command names of the sort items, and the clause depends
    // on the report type too. The usage text lists the four names those items are expected to
    // give.
    if (!o.sort.isEmpty()) {
        int found = -1;
        for (int i = 0; i < sortDirectionItems().size(); ++i)
            if (commandName(sortDirectionItems()[i]) == o.sort.toLower())
                found = i;
        if (found < 0)
            return usage(QStringLiteral("--sort is one of ascending-name, descending-name, "
                                        "ascending-date, descending-date."));
        choice.sortClause = memberSortClause(type, found);
        choice.sortDirection = found;
    }
    // The words are read for any member report. Blank parts, as in "board,,trips", are skipped,
    // and one unknown word refuses the whole command.
    if (!o.activities.isEmpty())
        for (const QString& w : o.activities.split(',', Qt::SkipEmptyParts)) {
            int t = -1;
            for (const auto& [word, wt] : activityWords())
                if (word == w.trimmed().toLower())
                    t = wt;
            if (t < 0)
                return usage(QStringLiteral("--activities takes training, board, classes, trips, "
                                            "monthly, transfer, volunteer; not \"%1\".")
                                 .arg(w));
            choice.activities << t;
        }

    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    // The report is built as of the store's today.
    BuiltReport built = buildMemberReport(ctx.dm, o.member, choice, ctx.dm.state.today());
    if (built.outcome != BuiltReport::Ready)
        return fail(built.message);
    built.request.destination = Destination::File;
    built.request.fileType = o.type;
    built.request.filePath = QFileInfo(o.out).absoluteFilePath();
    QString error;
    // The layout is looked up by the name the builder chose, filled in with the request.
    if (!exportReport(layoutFor(built.layout, built.request), built.data, built.request, &error))
        return fail(error);
    out() << "Wrote " << o.out << '\n';
    out().flush();
    return 0;
}

} // namespace

// Adds the "report" subcommand: its usage line, its help text, and cmdReport as its handler.
void registerReportCommands() {
    registerSubcommand(
        {"report",
         "NAME --member ID [--from YYYY-MM-DD --to YYYY-MM-DD] [--sort ORDER] "
         "[--activities LIST] [--format pdf|html|rtf|xlsx] --out FILE | officers [--year Y|all] "
         "[--format ...] --out FILE | names-and-addresses --group G [--fields "
         "address,city,phone,email] "
         "[--prefix] [--member-type T] [--activity all|active|inactive] [--contact-types LIST] "
         "[--interests|--expertise \"A,B\" --minimum N] [--layout list|cards|labels] [--format "
         "...] "
         "--out FILE | attendance --type T --activity KEY [--fields ...] [--layout ...] "
         "[--format ...] --out FILE | dashboard [--format ...] --out FILE | NAME [--from "
         "YYYY-MM-DD --to YYYY-MM-DD] [--format ...] "
         "--out FILE | --list",
         "write a report to a file (quillfern report --list names them; all-activities takes "
         "--activities training,board,classes,trips,monthly,transfer,volunteer; officers is the "
         "year's officers and committee members, the current year unless --year says; dashboard is "
         "the chapter's figures as of today (a drawn page as PDF, tables otherwise); without "
         "--member the miscellaneous reports of the chapter: advanced-training, applicants, ... "
         "waivers)",
         cmdReport});
}

} // namespace qf::cli
