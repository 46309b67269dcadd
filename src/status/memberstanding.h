#pragma once
// One member's standing from the facts read for it: the activity, the
// graduation and the certification decided as the evaluation decides them.
// The evaluation writes these results; the explanation shows how they came
// about. Both call these functions, so the two cannot disagree.

#include "status/memberfacts.h"
#include "status/standing.h"

namespace qf::status {

struct ActivityStanding {
    QDate lastActive;           // LastActive; null when none
    const char* from = nullptr; // what gave it: "graduation", "class", ...; null when none
    bool active = false;
    QDate inactiveFrom; // the first day the member is no longer active
};
ActivityStanding activityOf(const MemberRecord& m, const QDate& today);

struct GraduationStanding {
    // False: the member's course gives no hours (why says so); graduation and
    // certification are left as stored.
    bool decided = false;
    QString why;
    Hours attended, transferred, required;
    bool graduated = false;
    QDate graduationDate; // kept when graduated, emptied otherwise
};
GraduationStanding graduationOf(const MemberFacts& facts, const MemberRecord& m);

// The certification windows of a member whose graduation was decided
// (nothing evaluated otherwise).
CertificationOutcome certificationOf(const MemberRecord& m, const GraduationStanding& g,
                                     const Options& options, int currentYear,
                                     std::vector<WindowWalk>* trace = nullptr);

} // namespace qf::status
