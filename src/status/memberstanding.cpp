/*
 * Works out one member's standing from a MemberRecord, with the arithmetic done by the standing.h
 * functions. graduationOf has to run before certificationOf, because its decided flag and kept
 * graduation date decide whether the certification windows are walked at all.
 */
#include "status/memberstanding.h"

namespace qf::status {

ActivityStanding activityOf(const MemberRecord& m, const QDate& today) {
    ActivityStanding a;
    a.lastActive = lastActiveDate(m.graduationDate, m.lastActivity);
    if (a.lastActive.isValid())
        a.from = a.lastActive == m.lastActivity ? m.lastActivityKind : "graduation";
    a.active = isActive(a.lastActive, today);
    a.inactiveFrom = firstInactiveDay(a.lastActive);
    return a;
}

GraduationStanding graduationOf(const MemberFacts& facts, const MemberRecord& m) {
    GraduationStanding g;
    const std::optional<double> required = facts.requiredHours(m.course, &g.why);
    g.attended = Hours::fromDouble(m.classHours);
    g.transferred = Hours::fromDouble(m.transferClassHours);
    // With no known course hours, attended and transferred are still filled, but decided stays
    // false and graduated stays false.
    if (!required)
        return g;
    g.decided = true;
    g.required = Hours::fromDouble(*required);
    g.graduated = graduates(g.attended, g.transferred, g.required);
    // An empty date for a member who has not graduated makes certify evaluate nothing.
    g.graduationDate = g.graduated ? m.graduationDate : QDate();
    return g;
}

CertificationOutcome certificationOf(const MemberRecord& m, const GraduationStanding& g,
                                     const Options& options, int currentYear,
                                     std::vector<WindowWalk>* trace) {
    if (!g.decided)
        return {};
    return certify(m.dateJoined, g.graduationDate, options, currentYear, m.activities, trace);
}

} // namespace qf::status
