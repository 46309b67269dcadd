/*
 * Explains one member's standing without writing anything. The member's facts are loaded alone,
 * and the evaluation's own rules run again for activity, graduation, certification windows and
 * milestones. explainMember fills an Explanation with every source row and why it does or does not
 * count toward the current window, plus the changes an update would make to the stored standing.
 * explanationText renders it as indented lines and explanationJson as an object, both reading the
 * current window through currentWindow(). The windows must be settled before the rows are
 * classified, since classifyRows measures each row against the current one.
 */
#include "status/explanation.h"

#include "store/dates.h"

#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <set>

namespace qf::status {

namespace {

// Two decimals, or as many as the hours hold when they are no whole
// number of hundredths: 39.996 counted hours are not shown as the 40.00
// they fall short of.
QString hoursText(Hours h) {
    // 12.5 equals its rounding and is shown with two decimals. 39.996 is exact but no whole number
    // of hundredths, so it is shown in full rather than as 40.00. Hours that are not exact use the
    // rounded form.
    if (h.roundedToHundredths() == h || !h.isExact())
        return formatHours(h.roundedToHundredths().toDouble());
    return QLocale::c().toString(h.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// Invalid dates become JSON null rather than an empty string.
QJsonValue isoOrNull(const QDate& d) {
    return d.isValid() ? QJsonValue(isoDate(d)) : QJsonValue(QJsonValue::Null);
}

// JSON numbers are always rounded to hundredths, unlike hoursText, which can show more decimals.
double number(Hours h) {
    return h.roundedToHundredths().toDouble();
}

// Every type other than Volunteer is reported as training.
const char* typeName(ActivityType t) {
    return t == ActivityType::Volunteer ? "volunteer" : "training";
}

// Sorts the member's rows into those of the current window and the others.
void classifyRows(const MemberRecord& m, const WindowWalk* w, std::vector<ExplainedRow>& out) {
    // Each duplicate names, by source, the index of its row in m.rows.
    std::set<int> duplicate;
    for (const Activity& a : m.duplicates)
        duplicate.insert(a.source);
    for (int i = 0; i < int(m.rows.size()); ++i) {
        const SourceRow& r = m.rows[size_t(i)];
        ExplainedRow e{r, false, {}};
        // The window's ends are inclusive; a row without a valid date, or any row when no window
        // applies, is never inside.
        const bool inside =
            w && r.date.isValid() && r.date >= w->window.start && r.date <= w->window.end;
        // Reasons are checked in this order, so a row that is both excluded and outside the window
        // shows its exclusion, and only a row inside the window can be called a duplicate.
        if (!r.excluded.isEmpty())
            e.why = r.excluded;
        else if (!w)
            e.why = QStringLiteral("no window applies");
        else if (!inside)
            e.why = QStringLiteral("outside the window");
        else if (duplicate.count(i))
            e.why = QStringLiteral("identical to another row of the same kind, day and hours, "
                                   "which counts once");
        else
            e.counts = true;
        out.push_back(std::move(e));
    }
    // Stable, so rows of the same day keep their order from m.rows; the sort covers all of out,
    // which explainMember passes empty.
    std::stable_sort(out.begin(), out.end(), [](const ExplainedRow& a, const ExplainedRow& b) {
        return a.row.date < b.row.date;
    });
}

} // namespace

// UpToLimit's text follows the option: with InitialCertRequired the limit is the configured number
// of months after joining, otherwise 12 months after graduation. CalendarYear falls through to the
// plain text.
QString windowReason(const WindowWalk& w, const Options& options) {
    switch (w.window.kind) {
    case WindowKind::YearOfJoining:
        return QStringLiteral("the year of joining, from the day the member joined");
    case WindowKind::UpToLimit:
        return options.InitialCertRequired
                   ? QStringLiteral("not yet certified: the hours since joining count up to the "
                                    "limit date, %1 months after joining")
                         .arg(options.InitialCertMonths)
                   : QStringLiteral("not yet certified: the hours since joining count up to the "
                                    "limit date, 12 months after graduation");
    case WindowKind::FirstTwoYears:
        return QStringLiteral("not yet certified: the hours since joining count to the end of "
                              "the year after joining");
    case WindowKind::AfterCertification:
        return QStringLiteral("a calendar year, as the window before it certified");
    case WindowKind::CalendarYear:
        break;
    }
    return QStringLiteral("a calendar year");
}

std::optional<Explanation> explainMember(TDataModuleQF& dm, int memberId, QString* error) {
    // MemberID is a 16-bit column: a number beyond it names no member (a
    // server would refuse to compare the column with it).
    if (memberId < 1 || memberId > std::numeric_limits<qint16>::max()) {
        *error = QStringLiteral("There is no member number %1.").arg(memberId);
        return std::nullopt;
    }
    MemberFacts facts;
    try {
        // Loads this one member apart from the others; an engine error is returned as the reason.
        facts.loadApart(dm, {memberId, true});
    } catch (const EngineError& e) {
        *error = e.message;
        return std::nullopt;
    }
    // A number in range with no member row is reported the same way as one out of range.
    if (facts.members.empty()) {
        *error = QStringLiteral("There is no member number %1.").arg(memberId);
        return std::nullopt;
    }
    const MemberRecord& m = facts.members.front();
    const Options& options = dm.state.options;
    Explanation e;
    e.memberId = m.id;
    e.name = m.name;
    e.today = dm.state.today();

    // Judged against the data module's today, the same day the evaluation uses.
    e.activity = activityOf(m, e.today);

    e.graduation = graduationOf(facts, m);
    const int year = e.today.year();
    // A decided graduation reruns the certification rules, and certificationOf collects its
    // windows in e.windows. An undecided one keeps the stored flags and date, as the evaluation
    // would, and the reason becomes the note.
    if (e.graduation.decided) {
        e.graduated = e.graduation.graduated;
        e.graduationDate = e.graduation.graduationDate;
        const CertificationOutcome c = certificationOf(m, e.graduation, options, year, &e.windows);
        e.certified = c.certified;
    } else {
        e.graduated = m.stored.graduated.toBool();
        e.certified = m.stored.certified.toBool();
        e.graduationDate = m.graduationDate;
        e.certificationNote = QStringLiteral("Graduation and certification are left as they "
                                             "were: the member %1.")
                                  .arg(e.graduation.why);
    }
    // Only when no note was set above; the first check that holds, from an empty join date to a
    // graduate without a date, gives the note.
    if (e.certificationNote.isEmpty()) {
        if (!m.dateJoined.isValid())
            e.certificationNote = QStringLiteral("No window applies: the date joined is empty.");
        else if (m.dateJoined.year() > year)
            e.certificationNote =
                QStringLiteral("No window applies: the member joined after this year.");
        else if (!e.graduated)
            e.certificationNote = QStringLiteral("Not certified: the member has not graduated. "
                                                 "The windows are shown as they stand until "
                                                 "the member graduates.");
        else if (!e.graduationDate.isValid())
            e.certificationNote = QStringLiteral("Not certified: the graduation date is empty. "
                                                 "The windows are shown as they stand until "
                                                 "one is entered.");
    }
    // A member who cannot certify still sees the hours of the window that
    // would apply.
    if (e.windows.empty())
        walkWindows(m.dateJoined, e.graduationDate, options, year, m.activities, &e.windows);
    // The limit date of the first certification, shown only when valid.
    e.limit = certificationLimit(m.dateJoined, e.graduationDate, options);
    // The walk ends with the window of the current year.
    e.hasCurrentWindow = !e.windows.empty();
    // A certified member keeps the needed hours as initialised; without any window the full
    // requirements are needed.
    if (const WindowWalk* w = e.currentWindow(); w && !e.certified) {
        e.volunteerNeeded = hoursMissing(w->volunteer, CertVolunteerHours);
        e.trainingNeeded = hoursMissing(w->training, CertTrainingHours);
    } else if (!w) {
        e.volunteerNeeded = Hours::fromDouble(CertVolunteerHours);
        e.trainingNeeded = Hours::fromDouble(CertTrainingHours);
    }
    // Classified only now, after the walk above may have filled the windows.
    classifyRows(m, e.currentWindow(), e.rows);

    e.milestone = milestones(m.volunteerDays);
    e.volunteerTotal = totalHours(m.volunteerDays);
    e.nextLevel = nextMilestoneLevel(e.milestone.level);
    // At the highest level nextLevel is empty and toNextLevel stays as initialised.
    if (!e.nextLevel.isEmpty())
        e.toNextLevel = milestoneThreshold(e.nextLevel) - e.volunteerTotal;

    // The standing stored by the last evaluation, against the one now.
    const auto yesNo = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    // A null stored flag gives no line, so a member never evaluated shows no changes for it.
    const auto compare = [&](const char* what, const QVariant& stored, bool now) {
        if (!stored.isNull() && stored.toBool() != now)
            e.changes << QStringLiteral("%1: %2 -> %3")
                             .arg(QLatin1String(what), yesNo(stored.toBool()), yesNo(now));
    };
    compare("Active", m.stored.active, e.activity.active);
    compare("Graduated", m.stored.graduated, e.graduated);
    compare("Certified", m.stored.certified, e.certified);
    // An empty stored level or "0" gives no line, matching writeMember, which reads an empty level
    // as "0".
    const QString storedLevel = m.stored.milestoneLevel.toString();
    if (!storedLevel.isEmpty() && storedLevel != QLatin1String("0") &&
        storedLevel != e.milestone.level)
        e.changes
            << QStringLiteral("Milestone level: %1 -> %2").arg(storedLevel, e.milestone.level);
    return e;
}

// Builds the report in sections separated by empty lines: standing changes, activity, graduation,
// certification and milestones. The text ends with a newline.
QString explanationText(const Explanation& e, const Options& options) {
    QStringList t;
    auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    t << QStringLiteral("%1 (member %2), as of %3")
             .arg(e.name)
             .arg(e.memberId)
             .arg(shortDate(e.today))
      << QString();
    // The changes are listed only when the stored standing differs from the one computed now.
    if (!e.changes.isEmpty())
        t << QStringLiteral("The standing stored by the last status update is out of date; an "
                            "update now would change:")
          << QStringLiteral("  ") + e.changes.join(QStringLiteral("; ")) << QString();

    t << QStringLiteral("Active: %1").arg(yes(e.activity.active));
    if (e.activity.lastActive.isValid()) {
        t << QStringLiteral("  Last activity: %1 (%2)")
                 .arg(shortDate(e.activity.lastActive), QLatin1String(e.activity.from));
        // inactiveFrom is the first day without the standing, so an active member stays active
        // through the day before: an inactiveFrom of 1 March gives "through" the last day of
        // February.
        t << (e.activity.active
                  ? QStringLiteral("  Stays active through %1 without a later activity.")
                        .arg(shortDate(e.activity.inactiveFrom.addDays(-1)))
                  : QStringLiteral("  Not active since %1.")
                        .arg(shortDate(e.activity.inactiveFrom)));
    } else {
        t << QStringLiteral("  No activity and no graduation date.");
    }
    t << QString();

    const GraduationStanding& g = e.graduation;
    t << QStringLiteral("Graduated: %1").arg(yes(e.graduated));
    // Class hours are shown only when graduation could be decided; otherwise the reason is given.
    if (g.decided)
        t << QStringLiteral("  Class hours: %1 attended + %2 carried over = %3 of the course's %4")
                 .arg(hoursText(g.attended), hoursText(g.transferred),
                      hoursText(g.attended + g.transferred), hoursText(g.required));
    else
        t << QStringLiteral("  Cannot be decided: the member %1.").arg(g.why);
    if (e.graduationDate.isValid())
        t << QStringLiteral("  Graduation date: %1").arg(shortDate(e.graduationDate));
    t << QString();

    t << QStringLiteral("Certified: %1").arg(yes(e.certified));
    if (!e.certificationNote.isEmpty())
        t << "  " + e.certificationNote;
    if (const WindowWalk* w = e.currentWindow()) {
        t << QStringLiteral("  This year's window: %1 to %2, %3")
                 .arg(shortDate(w->window.start), shortDate(w->window.end),
                      windowReason(*w, options));
        t << QStringLiteral("  Volunteer hours: %1 of %2")
                 .arg(hoursText(w->volunteer), hoursText(Hours::fromDouble(CertVolunteerHours)));
        t << QStringLiteral("  Training hours: %1 of %2")
                 .arg(hoursText(w->training), hoursText(Hours::fromDouble(CertTrainingHours)));
        // A window with a certification date either shows when the hours were reached for a member
        // still not certified, or the certification day, noting a later reaching day. Without one,
        // it shows what was missing when the window closed, or what is still needed before it
        // does.
        if (w->certified.isValid() && !e.certified)
            t << QStringLiteral("  The hours were reached on %1.").arg(shortDate(w->reached));
        else if (w->certified.isValid())
            t << (w->certified != w->reached
                      ? QStringLiteral("  Certified on %1: the hours were reached on %2, before "
                                       "the graduation date.")
                            .arg(shortDate(w->certified), shortDate(w->reached))
                      : QStringLiteral("  Certified on %1, when the hours were reached.")
                            .arg(shortDate(w->certified)));
        else
            t << (w->window.end < e.today
                      ? QStringLiteral("  Missing when the window closed on %1: %2 volunteer "
                                       "and %3 training hours.")
                      : QStringLiteral("  Still needed by %1: %2 volunteer and %3 training "
                                       "hours."))
                     .arg(shortDate(w->window.end), hoursText(e.volunteerNeeded),
                          hoursText(e.trainingNeeded));
    } else {
        t << QStringLiteral("  No window applies this year.");
    }
    if (e.limit.isValid())
        t << QStringLiteral("  Limit date of the first certification: %1").arg(shortDate(e.limit));
    QStringList counted, notCounted;
    for (const ExplainedRow& r : e.rows) {
        const QString line =
            QStringLiteral("    %1  %2 %3  %4")
                .arg(shortDate(r.row.date).leftJustified(10),
                     QString::fromLatin1(typeName(r.row.type)).leftJustified(9),
                     hoursText(Hours::fromDouble(r.row.hours)).rightJustified(8), r.row.what);
        // Counted rows are always listed. Of the others, only rows outside the window can be
        // dropped: with a window starting in 2025, such rows from 2024 on are shown and those of
        // 2023 or before are not.
        if (r.counts)
            counted << line;
        // Rows of long ago are left out; those near the window are shown.
        else if (const WindowWalk* w = e.currentWindow();
                 r.why != QLatin1String("outside the window") ||
                 (w && r.row.date.year() >= w->window.start.year() - 1))
            notCounted << line + ": " + r.why;
    }
    if (!counted.isEmpty())
        t << QStringLiteral("  Rows that count:") << counted;
    if (!notCounted.isEmpty())
        t << QStringLiteral("  Rows that do not count:") << notCounted;
    // Every window but the last, which is the current one shown above.
    if (e.windows.size() > 1) {
        t << QStringLiteral("  Earlier windows:");
        for (size_t i = 0; i + 1 < e.windows.size(); ++i) {
            const WindowWalk& w = e.windows[i];
            t << QStringLiteral("    %1 to %2 (%3): %4")
                     .arg(shortDate(w.window.start), shortDate(w.window.end),
                          windowReason(w, options),
                          w.certified.isValid()
                              ? QStringLiteral("certified on %1").arg(shortDate(w.certified))
                              : QStringLiteral("not certified, %1 volunteer and %2 training "
                                               "hours")
                                    .arg(hoursText(w.volunteer), hoursText(w.training)));
        }
    }
    t << QString();

    t << QStringLiteral("Milestone level: %1").arg(e.milestone.level);
    t << QStringLiteral("  Volunteer hours in all: %1").arg(hoursText(e.volunteerTotal));
    if (!e.nextLevel.isEmpty())
        t << QStringLiteral("  Next level: %1 at %2 hours, %3 hours to go")
                 .arg(e.nextLevel, hoursText(milestoneThreshold(e.nextLevel)),
                      hoursText(e.toNextLevel));
    // A crossing without a valid date is still listed.
    for (const Crossing& c : e.milestone.crossings)
        t << QStringLiteral("  %1 reached on %2")
                 .arg(c.level, c.date.isValid() ? shortDate(c.date)
                                                : QStringLiteral("a day "
                                                                 "without "
                                                                 "date"));
    return t.join('\n') + '\n';
}

// Without a current window the window dates are null, the reason is empty and the hours are 0.
// "note" appears only when set, a row's "why" only when it does not count, and nextMilestoneLevel
// is null at the top level.
QJsonObject explanationJson(const Explanation& e, const Options& options) {
    QJsonObject o;
    o["memberId"] = e.memberId;
    o["name"] = e.name;
    o["today"] = isoDate(e.today);
    o["active"] = e.activity.active;
    o["lastActive"] = isoOrNull(e.activity.lastActive);
    o["inactiveFrom"] = isoOrNull(e.activity.inactiveFrom);
    o["graduated"] = e.graduated;
    o["graduationDate"] = isoOrNull(e.graduationDate);
    o["classHours"] = number(e.graduation.attended + e.graduation.transferred);
    // Null when graduation could not be decided.
    o["courseHours"] = e.graduation.decided ? QJsonValue(number(e.graduation.required))
                                            : QJsonValue(QJsonValue::Null);
    o["certified"] = e.certified;
    o["limitDate"] = isoOrNull(e.limit);
    const WindowWalk* w = e.currentWindow();
    o["windowStart"] = isoOrNull(w ? w->window.start : QDate());
    o["windowEnd"] = isoOrNull(w ? w->window.end : QDate());
    o["windowReason"] = w ? windowReason(*w, options) : QString();
    o["volunteerHours"] = w ? number(w->volunteer) : 0.0;
    o["trainingHours"] = w ? number(w->training) : 0.0;
    o["volunteerHoursNeeded"] = number(e.volunteerNeeded);
    o["trainingHoursNeeded"] = number(e.trainingNeeded);
    o["certificationDate"] = isoOrNull(w ? w->certified : QDate());
    if (!e.certificationNote.isEmpty())
        o["note"] = e.certificationNote;
    QJsonArray windows;
    for (const WindowWalk& ww : e.windows)
        windows.append(QJsonObject{{"start", isoDate(ww.window.start)},
                                   {"end", isoDate(ww.window.end)},
                                   {"reason", windowReason(ww, options)},
                                   {"volunteerHours", number(ww.volunteer)},
                                   {"trainingHours", number(ww.training)},
                                   {"certificationDate", isoOrNull(ww.certified)}});
    o["windows"] = windows;
    QJsonArray rows;
    for (const ExplainedRow& r : e.rows) {
        QJsonObject row{{"what", r.row.what},
                        {"date", isoOrNull(r.row.date)},
                        {"kind", QLatin1String(typeName(r.row.type))},
                        {"hours", number(Hours::fromDouble(r.row.hours))},
                        {"counts", r.counts}};
        if (!r.counts)
            row["why"] = r.why;
        rows.append(row);
    }
    o["rows"] = rows;
    o["milestoneLevel"] = e.milestone.level;
    o["changesOnUpdate"] = QJsonArray::fromStringList(e.changes);
    o["volunteerHoursTotal"] = number(e.volunteerTotal);
    o["nextMilestoneLevel"] =
        e.nextLevel.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(e.nextLevel);
    o["hoursToNextLevel"] = number(e.toNextLevel);
    QJsonArray crossings;
    for (const Crossing& c : e.milestone.crossings)
        crossings.append(QJsonObject{{"level", c.level}, {"date", isoOrNull(c.date)}});
    o["milestones"] = crossings;
    return o;
}

} // namespace qf::status
