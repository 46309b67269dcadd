// quillfern attendance: one activity recorded for many members at once, or
// one of the three yes/no member attributes set for many, as the bulk
// attendance screen does, in one unit of work.

#include "cli/cli.h"
#include "rules/bulkactivities.h"
#include "rules/bulkattendance.h"
#include "store/dates.h"

namespace qf::cli {

namespace {

struct Options {
    QString type, attribute, activity, members, action, serviceDate, value;
    bool eligible = false, limitToCourse = false;
};

// The words "recommended" and "attended" both map to BulkAction::Recommended, so run checks the
// word itself to keep "attended" to meetings, and prints "Attended" for a meeting's Recommended
// action.
const QList<QPair<QString, BulkAction>>& actionWords() {
    static const QList<QPair<QString, BulkAction>> words = {
        {"recommended", BulkAction::Recommended},
        {"attended", BulkAction::Recommended},
        {"not-recommended", BulkAction::NotRecommended},
        {"blank", BulkAction::Blank},
        {"did-not-attend", BulkAction::DidNotAttend}};
    return words;
}

// Builds the list of type words for a usage message. With attributes true it gives the types that
// are not attendance types, and with false it gives the attendance types. It walks BulkType values
// from zero up to the number of captions.
QString typeWords(bool attributes) {
    QStringList words;
    for (int i = 0; i < bulkTypeCaptions().size(); ++i)
        if (isAttendanceType(BulkType(i)) != attributes)
            words << bulkTypeWord(BulkType(i));
    return words.join(QLatin1String(", "));
}

// "1,2,3" as member numbers; false on anything else.
bool parseMembers(const QString& text, QList<int>* ids) {
    // Empty parts are skipped, so "1,,2" gives 1 and 2, and a lone "," gives nothing. Each part is
    // trimmed, so " 3, 4" gives 3 and 4. Duplicates are kept. The numbers are appended to *ids,
    // which is not cleared first.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        *ids << id;
    }
    // False when the text held no number at all, as with "" or ",".
    return !ids->isEmpty();
}

// A meeting is named by its date: YYYY-MM-DD or as the screen shows it.
QVariant activityKey(BulkType type, const QString& text) {
    // Only meetings are keyed by date; other activity keys pass through as the text given.
    if (!isMeetingType(type))
        return text;
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = parseShortDate(text);
    // A null QVariant means neither date form could be read; run turns that into a usage error.
    return d.isValid() ? QVariant(d) : QVariant();
}

QString memberCount(int n) {
    return n == 1 ? QStringLiteral("1 member") : QStringLiteral("%1 members").arg(n);
}

// Every option is checked before the database is opened, so a usage mistake exits with 2 and
// touches nothing.
int run(Context& ctx, const Options& o) {
    const bool attribute = !o.attribute.isEmpty();
    const BulkType type = bulkTypeFromWord(attribute ? o.attribute : o.type);
    // Refuses an unknown word, and also a word on the wrong side: an attendance type given to
    // --attribute, or an attribute given to --type.
    if (type == BulkType::None || isAttendanceType(type) == attribute)
        return attribute ? usage(QStringLiteral("--attribute is one of %1.").arg(typeWords(true)))
                         : usage(QStringLiteral("--type is one of %1.").arg(typeWords(false)));
    // Exactly one of --members and --eligible is allowed. With neither, both sides are true; with
    // both, both sides are false. Either case is refused.
    if (o.members.isEmpty() == !o.eligible)
        return usage(QStringLiteral("attendance: give either --members 1,2,3 or --eligible."));
    QList<int> ids;
    if (!o.members.isEmpty() && !parseMembers(o.members, &ids))
        return usage(QStringLiteral("--members wants member numbers joined by commas, not \"%1\".")
                         .arg(o.members));

    if (attribute) {
        if (!o.activity.isEmpty() || !o.action.isEmpty() || !o.serviceDate.isEmpty() ||
            o.limitToCourse)
            return usage(QStringLiteral("--attribute takes --value and the members only."));
        const QString v = o.value.toLower();
        if (v != "yes" && v != "no")
            return usage(QStringLiteral("--value is yes or no."));
        if (!ctx.open())
            return 1;
        // The count of errors is taken first, so a failure while reading eligible members shows up
        // as growth of the list, which is never cleared.
        const qsizetype errors = ctx.messages.errors.size();
        if (o.eligible)
            for (const EligibleMember& m : bulkEligibleMembers(ctx.dm, type))
                ids << m.memberId;
        if (ctx.messages.errors.size() > errors)
            return 1;
        if (!setBulkAttribute(ctx.dm, type, ids, v == "yes"))
            return 1;
        // The count is ids.size(), so member numbers repeated in --members are counted each time.
        out() << bulkTypeCaptions().at(int(type)) << ": " << (v == "yes" ? "Yes" : "No") << " for "
              << memberCount(int(ids.size())) << '\n';
        out().flush();
        return 0;
    }

    if (!o.value.isEmpty())
        return usage(QStringLiteral("--value is for --attribute only."));
    if (o.activity.isEmpty())
        return usage(QStringLiteral("attendance: --activity KEY is needed (a meeting's date as "
                                    "YYYY-MM-DD)."));
    const QVariant key = activityKey(type, o.activity);
    if (key.isNull())
        return usage(QStringLiteral("a meeting is named by its date, YYYY-MM-DD, not \"%1\".")
                         .arg(o.activity));
    // The action is matched in lower case. No match, including an empty --action, leaves a at -1.
    int a = -1;
    for (int i = 0; i < actionWords().size(); ++i)
        if (actionWords().at(i).first == o.action.toLower())
            a = i;
    const bool meeting = isMeetingType(type);
    if (a < 0)
        return usage(QStringLiteral("--action is one of recommended, not-recommended, blank, "
                                    "did-not-attend (meetings: attended, did-not-attend)."));
    const BulkAction action = actionWords().at(a).second;
    // A meeting accepts Recommended, given either as "recommended" or "attended", and
    // DidNotAttend.
    if (meeting && (action == BulkAction::NotRecommended || action == BulkAction::Blank))
        return usage(QStringLiteral("meetings carry no recommendation: --action is attended or "
                                    "did-not-attend."));
    // This compares the word rather than the action, because "attended" and "recommended" share
    // one BulkAction.
    if (!meeting && actionWords().at(a).first == "attended")
        return usage(QStringLiteral("--action attended is for meetings; the others are "
                                    "recommended, not-recommended or blank."));
    if (o.limitToCourse && (type != BulkType::Class || !o.eligible))
        return usage(QStringLiteral("--limit-to-course goes with --type class --eligible."));
    QDate serviceDate;
    // The service date stays a null QDate unless given, and it is passed to recordBulkAttendance
    // that way.
    if (!o.serviceDate.isEmpty()) {
        if (type != BulkType::VolunteerEvent)
            return usage(QStringLiteral("--service-date is for --type volunteer-event."));
        serviceDate = QDate::fromString(o.serviceDate, Qt::ISODate);
        if (!serviceDate.isValid())
            return usage(QStringLiteral("--service-date wants a date as YYYY-MM-DD, not \"%1\".")
                             .arg(o.serviceDate));
    }

    if (!ctx.open())
        return 1;
    if (o.eligible) {
        const qsizetype errors = ctx.messages.errors.size();
        // The activity key and the course limit narrow the eligible members. Errors are detected
        // by the growth of the message list, as in the attribute branch.
        for (const EligibleMember& m : bulkEligibleMembers(ctx.dm, type, key, o.limitToCourse))
            ids << m.memberId;
        // The members could not be read: the engine's message said so.
        if (ctx.messages.errors.size() > errors)
            return 1;
        // An empty list with no new error means nothing qualified. This exits 1 with the message
        // rather than recording for nobody.
        if (ids.isEmpty())
            return fail(QStringLiteral("No member can be chosen for \"%1\": there is no such "
                                       "activity, or no member who has not left joined on or "
                                       "before its day.")
                            .arg(o.activity));
    }
    if (!recordBulkAttendance(ctx.dm, type, key, ids, action, serviceDate))
        return 1;
    // The array is indexed by int(action), so it has to list the captions in BulkAction's order.
    static const char* const captions[] = {"Recommended", "Not Recommended", "Recommendation Blank",
                                           "Did Not Attend"};
    // A meeting with Recommended prints "Attended"; a meeting with DidNotAttend prints "Did Not
    // Attend", as for any other type.
    const QString caption = meeting && action == BulkAction::Recommended
                                ? QStringLiteral("Attended")
                                : QString::fromLatin1(captions[int(action)]);
    const QString name = meeting ? shortDate(key.toDate()) : key.toString();
    out() << caption << ": " << name << ", " << memberCount(int(ids.size())) << '\n';
    out().flush();
    return 0;
}

// Each valued option's text is taken as it stands, even when it begins with "--". A repeated
// option keeps its last value.
int cmdAttendance(Context& ctx, const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // next consumes the following argument. At the end of the list it returns false, so the
        // option counts as incomplete.
        auto next = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        if (a == "--eligible")
            o.eligible = true;
        else if (a == "--limit-to-course")
            o.limitToCourse = true;
        else if (!((a == "--type" && next(&o.type)) || (a == "--attribute" && next(&o.attribute)) ||
                   (a == "--activity" && next(&o.activity)) ||
                   (a == "--members" && next(&o.members)) || (a == "--action" && next(&o.action)) ||
                   (a == "--service-date" && next(&o.serviceDate)) ||
                   (a == "--value" && next(&o.value))))
            return usage(QStringLiteral("attendance: unknown or incomplete option \"%1\".").arg(a));
    }
    // Exactly one of --type and --attribute must be given; run then tells which branch applies
    // from --attribute.
    if (o.type.isEmpty() == o.attribute.isEmpty())
        return usage(QStringLiteral("attendance: give either --type TYPE or --attribute NAME."));
    return run(ctx, o);
}

} // namespace

void registerAttendanceCommands() {
    registerSubcommand(
        {"attendance",
         "--type TYPE --activity KEY --action ACTION (--members 1,2,3 | --eligible "
         "[--limit-to-course]) [--service-date YYYY-MM-DD] | --attribute NAME --value yes|no "
         "(--members 1,2,3 | --eligible)",
         "record one activity for many members (TYPE advanced-training, board-meeting, class, "
         "field-trip, monthly-meeting, volunteer-event; ACTION recommended, not-recommended, "
         "blank, did-not-attend, or for meetings attended), or set background-check, "
         "membership-fees or waivers for many; all members or none",
         cmdAttendance});
}

} // namespace qf::cli
