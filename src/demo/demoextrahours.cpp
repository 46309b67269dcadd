// The sample chapter's rarer hours: non-member volunteers whom a member
// brought to a one-off event, and hours granted by exception (a state
// conference counted as advanced training, a long project as volunteer
// service). Drawn from a source of their own, so that the rest of the
// chapter stays as it is.

#include "demo/demobuilder.h"

#include <vector>

namespace qf::demo {

void Builder::writeExtraHours(const MemberPlan& m, bool showcase) {
    Random r(m_options.seed, 3000000u + std::uint32_t(m.id));
    // At most one event a year to which the member brought others.
    const double bring = m.profile == Profile::Star     ? 0.35
                         : m.profile == Profile::Keen   ? 0.2
                         : m.profile == Profile::Steady ? 0.06
                                                        : 0.02;
    int brought = 0;
    for (const YearPlan& y : m_years) {
        const QDate a = qMax(m.joined, QDate(y.year, 1, 1));
        const QDate b = qMin(qMin(m.stop, m_today), QDate(y.year, 12, 31));
        if (a > b)
            continue;
        std::vector<const EventInfo*> days;
        for (const EventInfo& e : y.events)
            if (!e.ongoing && e.start >= a && e.start <= b)
                days.push_back(&e);
        if (days.empty() || (!r.chance(bring) && !(showcase && brought < 2)))
            continue;
        const EventInfo& e = *days[r.below(int(days.size()))];
        const int people = r.between(1, 6);
        const QDate on = e.start.addDays(r.below(int(e.start.daysTo(qMin(e.end, b))) + 1));
        put(m_dm.TableNonMembers, {{"Event", e.key},
                                   {"EventDate", on},
                                   {"NumberVolunteers", people},
                                   {"HoursVolunteers", people * r.halves(2, 5)}});
        ++brought;
    }
    if (!showcase && !r.chance(0.03))
        return;
    // After the days a transferred member's carried-over rows take (one
    // row per member and date), a week apart.
    const QDate from = qMax(m.joined.addDays(10), m_today.addYears(-3));
    const QDate to = qMin(m.stop, m_today);
    if (from > to)
        return;
    const QDate on = from.addDays(r.below(int(from.daysTo(to)) + 1));
    put(m_dm.TableTransfer, {{"Type", QStringLiteral("Exception")},
                             {"Event", QStringLiteral("Training")},
                             {"Date", on},
                             {"Hours", r.halves(4, 8)},
                             {"Notes", QStringLiteral("State conference workshops")}});
    if (showcase)
        put(m_dm.TableTransfer, {{"Type", QStringLiteral("Exception")},
                                 {"Event", QStringLiteral("Volunteer")},
                                 {"Date", on.addDays(-7)},
                                 {"Hours", r.halves(10, 20)},
                                 {"Notes", QStringLiteral("Hotline shifts logged on paper")}});
}

} // namespace qf::demo
