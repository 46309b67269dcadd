/*
 * Builds the forecast member by member. forecastMembers loads the facts of all members once;
 * forecastOne then evaluates each member's activity, graduation and certification as of today, and
 * flags the risks that fall within today plus withinDays. atRisk counts the rows that carry at
 * least one risk.
 */
#include "status/forecast.h"

#include "store/dates.h"

namespace qf::status {

// A member counts once, however many risks the row lists.
int Forecast::atRisk() const {
    int n = 0;
    for (const ForecastRow& r : members)
        n += !r.risks.isEmpty();
    return n;
}

namespace {

ForecastRow forecastOne(const MemberFacts& facts, const MemberRecord& m, const Options& options,
                        const QDate& today, int withinDays) {
    ForecastRow r;
    r.memberId = m.id;
    r.name = m.name;
    r.email = m.email;
    const QDate horizon = today.addDays(withinDays);

    const ActivityStanding a = activityOf(m, today);
    r.active = a.active;
    r.lastActive = a.lastActive;
    r.inactiveFrom = a.inactiveFrom;

    const GraduationStanding g = graduationOf(facts, m);
    std::vector<WindowWalk> windows;
    if (g.decided) {
        r.graduated = g.graduated;
        r.certified = certificationOf(m, g, options, today.year(), &windows).certified;
    }
    // Who cannot certify yet still has a window and hours in it.
    const QDate graduationDate = g.decided ? g.graduationDate : m.graduationDate;
    // When graduation is undecided, certificationOf is not called and windows stays empty, so the
    // windows are walked from the stored graduation date; the same walk runs when certificationOf
    // leaves no windows.
    if (windows.empty())
        walkWindows(m.dateJoined, graduationDate, options, today.year(), m.activities, &windows);
    r.limit = certificationLimit(m.dateJoined, graduationDate, options);
    if (!windows.empty()) {
        const WindowWalk& w = windows.back();
        r.windowStart = w.window.start;
        r.windowEnd = w.window.end;
        // Hours are missing only while not certified, so a certified member keeps zero needed and
        // isShort stays false.
        if (!r.certified) {
            r.volunteerNeeded = hoursMissing(w.volunteer, CertVolunteerHours);
            r.trainingNeeded = hoursMissing(w.training, CertTrainingHours);
        }
    }
    const bool isShort = !r.volunteerNeeded.isZero() || !r.trainingNeeded.isZero();

    // This needs at least two windows: the one before last must hold a valid certification date,
    // and the current one must be short.
    r.shortAfterCertifying = r.graduated && windows.size() >= 2 &&
                             windows[windows.size() - 2].certified.isValid() && !r.certified &&
                             isShort;
    const bool everCertified = std::any_of(
        windows.begin(), windows.end(), [](const WindowWalk& w) { return w.certified.isValid(); });
    // This is due only when no window shows a certification. For example, with withinDays 30 and
    // hours missing, a limit 20 days ahead flags the member and a limit 40 days ahead does not.
    r.firstCertificationDue =
        !everCertified && isShort && r.limit.isValid() && r.limit >= today && r.limit <= horizon;
    // An inactive member is never flagged, and an inactiveFrom equal to the horizon still counts.
    r.becomingInactive = r.active && r.inactiveFrom <= horizon;
    if (r.shortAfterCertifying)
        r.risks << QStringLiteral("certified last year, short this year");
    if (r.firstCertificationDue)
        r.risks << QStringLiteral("first certification due by %1").arg(shortDate(r.limit));
    if (r.becomingInactive)
        r.risks << QStringLiteral("inactive from %1").arg(shortDate(r.inactiveFrom));
    return r;
}

} // namespace

// Any EngineError from loading ends the forecast with its message. The rows follow the order of
// facts.members.
std::optional<Forecast> forecastMembers(TDataModuleQF& dm, int withinDays, QString* error) {
    MemberFacts facts;
    try {
        facts.loadApart(dm);
    } catch (const EngineError& e) {
        *error = e.message;
        return std::nullopt;
    }
    Forecast f;
    f.today = dm.state.today();
    f.withinDays = withinDays;
    f.members.reserve(facts.members.size());
    for (const MemberRecord& m : facts.members)
        f.members.push_back(forecastOne(facts, m, dm.state.options, f.today, withinDays));
    return f;
}

} // namespace qf::status
