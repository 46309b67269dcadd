// quillfern report names-and-addresses / attendance: the choices of the
// two screens as options, the report written as the screens' "Email
// Report" writes it (or as mailing labels).

#include "cli/cli.h"
#include "cli/reportpeople.h"
#include "reports/attendancereport.h"
#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/namesaddresses.h"
#include "store/dates.h"

#include <QFileInfo>

namespace qf::cli {

namespace {

using namespace qf::reports;

// The same rule as the report names: lower case, blanks to hyphens, so "Board Members" becomes
// "board-members".
QString word(const QString& item) {
    return item.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Returns the index of the first item whose word equals the typed text, trimmed and lowered, or -1
// when none does.
int indexOfWord(const QStringList& items, const QString& w) {
    for (int i = 0; i < items.size(); ++i)
        if (word(items[i]) == w.trimmed().toLower())
            return i;
    return -1;
}

// The usage messages use this, so the words they list are exactly the ones indexOfWord accepts.
QString wordsOf(const QStringList& items) {
    QStringList w;
    for (const QString& i : items)
        w << word(i);
    return w.join(", ");
}

// What both reports take: the data fields, the layout and the file.
struct Common {
    // Field flags only ever turn on. Repeated --fields options add to each other.
    bool prefix = false, address = false, city = false, email = false, phone = false;
    QString layout; // list, cards, labels; empty: as "Preview Report" chooses
    QString out;
    FileType type = FileType::Pdf;
};

// Reads one option the two reports share; 1 when taken, 0 when not one of
// them, -1 (with the usage message printed) when wrong.
int commonOption(const QStringList& args, int* i, Common* c, int* status) {
    // i is advanced through the pointer when a value is taken. An option with no value left makes
    // next false and falls to "return 0", so the caller reports it as unknown or incomplete.
    const QString& a = args[*i];
    auto next = [&](QString* into) {
        if (*i + 1 >= args.size())
            return false;
        *into = args[++*i];
        return true;
    };
    QString v;
    if (a == "--prefix") {
        c->prefix = true;
    } else if (a == "--fields" && next(&v)) {
        // Blank parts are skipped. The first unknown word stops the whole command with status set
        // to the usage result.
        for (const QString& f : v.split(',', Qt::SkipEmptyParts)) {
            const QString t = f.trimmed().toLower();
            if (t == "address")
                c->address = true;
            else if (t == "city")
                c->city = true;
            else if (t == "email")
                c->email = true;
            else if (t == "phone")
                c->phone = true;
            else {
                *status =
                    usage(QStringLiteral("--fields takes address, city, email, phone; not \"%1\".")
                              .arg(f));
                return -1;
            }
        }
    } else if (a == "--layout" && next(&v)) {
        // The word is checked and stored in lower case, so "Labels" later compares equal to
        // "labels".
        if (!QStringList{"list", "cards", "labels"}.contains(v.toLower())) {
            *status = usage(QStringLiteral("--layout is one of list, cards, labels."));
            return -1;
        }
        c->layout = v.toLower();
    } else if (a == "--out" && next(&c->out)) {
    } else if (a == "--format" && next(&v)) {
        // As in the report command, FileType(f) relies on the enum following this order.
        static const QStringList formats = {"html", "pdf", "rtf", "xlsx"};
        const int f = formats.indexOf(v.toLower());
        if (f < 0) {
            *status = usage(QStringLiteral("--format is one of html, pdf, rtf, xlsx."));
            return -1;
        }
        c->type = FileType(f);
    } else {
        return 0;
    }
    return 1;
}

// request is a copy completed here with the destination, format, absolute path and print date. The
// message below prints the path as typed, with the row count.
int write(Context& ctx, const QString& layoutName, const ReportData& data, ReportRequest request,
          const Common& c) {
    request.destination = Destination::File;
    request.fileType = c.type;
    request.filePath = QFileInfo(c.out).absoluteFilePath();
    request.printedOn = ctx.dm.state.today();
    QString error;
    if (!exportReport(layoutFor(layoutName, request), data, request, &error))
        return fail(error);
    // One row gives "1 person"; zero or several give "N people".
    out() << "Wrote " << c.out << " (" << data.rows.size()
          << (data.rows.size() == 1 ? " person)" : " people)") << '\n';
    out().flush();
    return 0;
}

} // namespace

int namesAndAddressesReport(Context& ctx, const QStringList& args) {
    Common common;
    PeopleChoice c;
    QString interests;
    bool haveMinimum = false;
    for (int i = 0; i < args.size(); ++i) {
        int status = 0;
        // Shared options are tried first, so an option is read here only when commonOption does
        // not take it.
        const int taken = commonOption(args, &i, &common, &status);
        if (taken < 0)
            return status;
        if (taken > 0)
            continue;
        const QString& a = args[i];
        auto next = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        QString v;
        if (a == "--group" && next(&v)) {
            // The group is matched against the screen's group items. An unknown word is refused
            // and the usage lists them all.
            c.group = indexOfWord(peopleGroupItems(), v);
            if (c.group < 0)
                return usage("--group is one of " + wordsOf(peopleGroupItems()) + ".");
        } else if (a == "--member-type" && next(&v)) {
            c.memberType = indexOfWord(memberTypeItems(), v);
            if (c.memberType < 0)
                return usage("--member-type is one of " + wordsOf(memberTypeItems()) + ".");
        } else if (a == "--activity" && next(&v)) {
            // all, active and inactive map to 0, 1 and 2. Any other word is tried against the
            // screen's activity items.
            static const QStringList words = {"all", "active", "inactive"};
            c.activity = words.indexOf(v.toLower());
            if (c.activity < 0)
                c.activity = indexOfWord(memberActivityItems(), v);
            if (c.activity < 0)
                return usage(QStringLiteral("--activity is one of all, active, inactive."));
        } else if (a == "--contact-types" && next(&v)) {
            // Each word turns on one flag and "all" sets allContacts. Repeated options add to each
            // other.
            for (const QString& t : v.split(',', Qt::SkipEmptyParts)) {
                const QString w = t.trimmed().toLower();
                if (w == "training")
                    c.training = true;
                else if (w == "classes")
                    c.classes = true;
                else if (w == "trips")
                    c.trips = true;
                else if (w == "events")
                    c.events = true;
                else if (w == "all")
                    c.allContacts = true;
                else
                    return usage(QStringLiteral("--contact-types takes training, classes, trips, "
                                                "events, all; not \"%1\".")
                                     .arg(t));
            }
        } else if ((a == "--interests" || a == "--expertise") && next(&interests)) {
        } else if (a == "--minimum" && next(&c.minimum)) {
            // The minimum is kept as typed and is not checked here. Only its presence is recorded
            // for the group check below.
            haveMinimum = true;
        } else {
            return usage(
                QStringLiteral("report names-and-addresses: unknown or incomplete option \"%1\".")
                    .arg(a));
        }
    }
    // --group is required: a group still below zero after parsing is refused.
    if (c.group < 0)
        return usage("report names-and-addresses: --group is needed (" +
                     wordsOf(peopleGroupItems()) + ").");
    if (common.out.isEmpty())
        return usage(QStringLiteral("report: --out FILE is needed."));
    // Each of these checks stops options meant for one group from being ignored quietly when
    // another group is chosen.
    if ((c.memberType >= 0 || c.activity >= 0) && c.group != Members)
        return usage(QStringLiteral("--member-type and --activity are for --group members."));
    if ((c.training || c.classes || c.trips || c.events || c.allContacts) && c.group != Contacts)
        return usage(QStringLiteral("--contact-types is for --group contacts."));
    if ((!interests.isEmpty() || haveMinimum) && c.group != Members && c.group != Contacts)
        return usage(QStringLiteral("--interests (members) and --expertise (contacts) with "
                                    "--minimum are for those two groups."));
    // Items are trimmed, and blank ones, as in "a, ,b", are dropped.
    for (const QString& s : interests.split(',', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            c.selected << s.trimmed();
    c.prefix = common.prefix;
    c.address = common.address;
    c.city = common.city;
    c.email = common.email;
    c.phone = common.phone;
    // The labels layout changes the choice before it is built. That is why the choice is adjusted
    // here and not at layout time.
    if (common.layout == "labels")
        c = labelChoice(c);

    // The store is opened only after every option and combination is checked.
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    const PeopleReport built = buildPeopleReport(ctx.dm, c, abbrevForReports(ctx.dm.settings()));
    if (built.outcome != PeopleReport::Ready)
        return fail(built.message);
    ReportRequest request;
    request.origin = Origin::NamesAndAddresses;
    request.titleText = built.title;
    QString layout;
    // With no --layout, the default people report layout is used.
    if (common.layout == "labels")
        layout = peopleLabelsLayout(c, &request);
    else if (common.layout == "list")
        layout = peopleListLayout(c, &request);
    else if (common.layout == "cards")
        layout = peopleCardsLayout(c, &request);
    else
        layout = peopleReportLayout(c, &request);
    // Writes the file and prints its path and the number of people.
    return write(ctx, layout, built.data, request, common);
}

// Parsing follows names-and-addresses: shared options first, then --type and --activity, whose
// text is kept as typed.
int attendanceReport(Context& ctx, const QStringList& args) {
    Common common;
    AttendanceChoice c;
    for (int i = 0; i < args.size(); ++i) {
        int status = 0;
        const int taken = commonOption(args, &i, &common, &status);
        if (taken < 0)
            return status;
        if (taken > 0)
            continue;
        const QString& a = args[i];
        auto next = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        QString v;
        if (a == "--type" && next(&v)) {
            // A word not accepted by attendanceTypeFromWord gives a negative type. That is refused
            // here, listing the screen's type words.
            c.type = attendanceTypeFromWord(v);
            if (c.type < 0)
                return usage("--type is one of " + wordsOf(attendanceTypeItems()) + ".");
        } else if (a == "--activity" && next(&c.activity)) {
        } else {
            return usage(
                QStringLiteral("report attendance: unknown or incomplete option \"%1\".").arg(a));
        }
    }
    // Both --type and --activity are required, as is --out.
    if (c.type < 0)
        return usage("report attendance: --type is needed (" + wordsOf(attendanceTypeItems()) +
                     ").");
    if (c.activity.isEmpty())
        return usage(QStringLiteral("report attendance: --activity is needed (a key as the "
                                    "screens show it, a meeting's date, a course's name)."));
    if (common.out.isEmpty())
        return usage(QStringLiteral("report: --out FILE is needed."));
    // A meeting may be named by its date as YYYY-MM-DD too.
    if (isMeeting(c.type)) {
        // With --activity 2021-03-04, the date is rewritten in the short form the screens show.
        // Text that is not an ISO date, such as a short date already, is left as it is.
        const QDate iso = QDate::fromString(c.activity, Qt::ISODate);
        if (iso.isValid())
            c.activity = shortDate(iso);
    }
    // The shared field options are copied in before the labels choice adjusts them.
    c.prefix = common.prefix;
    c.address = common.address;
    c.city = common.city;
    c.email = common.email;
    c.phone = common.phone;
    if (common.layout == "labels")
        c = attendanceLabelChoice(c);

    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    const AttendanceReport built = buildAttendanceReport(ctx.dm, c);
    if (built.outcome != AttendanceReport::Ready)
        return fail(built.message);
    ReportRequest request;
    request.origin = Origin::Attendance;
    request.titleText = built.title;
    QString layout;
    if (common.layout == "labels")
        layout = attendanceLabelsLayout(c, &request);
    else if (common.layout == "list")
        layout = attendanceListLayout(c, &request);
    else if (common.layout == "cards") {
        // The cards layout is chosen by a fixed name. The name field is set directly: the name
        // with prefix when --prefix is given, the whole name otherwise.
        request.params[param::NameField] = c.prefix ? "PrefixName" : "WholeName";
        layout = QStringLiteral("TFormQRPeople2");
    } else
        layout = attendanceReportLayout(c, &request);
    return write(ctx, layout, built.data, request, common);
}

} // namespace qf::cli
