// The sample chapter's participation: what each member did, year by year,
// written member by member as the member screens would.

#include "demo/demobuilder.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace qf::demo {

namespace {

// One volunteer visit held until all are sorted: event key, day, work hours and travel hours.
struct Session {
    QString event;
    QDate date;
    double hours, travel;
};

// Uniform day from a to b inclusive; needs a <= b, since below expects n > 0. When a equals b the
// result is a itself.
QDate randomDay(Random& r, const QDate& a, const QDate& b) {
    return a.addDays(r.below(int(a.daysTo(b)) + 1));
}

// One draw of 0–99: 20% give Y, 3% give N and the other 77% a null value.
QVariant recommendation(Random& r) {
    const int k = r.below(100);
    return k < 20   ? QVariant(QStringLiteral("Y"))
           : k < 23 ? QVariant(QStringLiteral("N"))
                    : QVariant();
}

// Hours a member of each kind gives in a whole year, and per session.
struct Keenness {
    // yearLo and yearHi bound the yearly hours when the member has none set, sessionLo and
    // sessionHi the hours of one ongoing-project session, and trips and meetings the chance of
    // attending each field trip and each monthly meeting.
    double yearLo, yearHi, sessionLo, sessionHi, trips, meetings;
};
// Indexed by int(m.profile), so the rows must follow the order of the Profile values; hours rise
// from the first row to the last.
const Keenness keenness[] = {{5, 30, 2, 5, 0.05, 0.1},
                             {8, 36, 2, 5, 0.15, 0.25},
                             {40, 90, 2, 5, 0.25, 0.5},
                             {110, 260, 3, 7, 0.35, 0.7},
                             {300, 700, 5, 10, 0.35, 0.8}};

} // namespace

// Adds sessions until their work plus travel reaches the member's target for the stretch a..b,
// then writes them in date order.
void Builder::writeVolunteerYear(const MemberPlan& m, const YearPlan& y, const QDate& a,
                                 const QDate& b, Random& r) {
    const Keenness& k = keenness[int(m.profile)];
    // Fraction of the year present: a member there from July 1 to December 31 of a 365-day year
    // has 184/365, about 0.50.
    const double share = (a.daysTo(b) + 1) / double(QDate(y.year, 1, 1).daysInYear());
    // A positive yearlyHours overrides the profile's range; otherwise a half-hour multiple between
    // yearLo and yearHi is drawn. Either value is scaled by share.
    const double target =
        (m.yearlyHours > 0 ? m.yearlyHours : r.halves(k.yearLo, k.yearHi)) * share;
    std::vector<const EventInfo*> ongoing, days;
    // Ongoing events are kept whatever their dates; dated events only if they overlap a..b, so the
    // day drawn for them below lies inside both ranges.
    for (const EventInfo& e : y.events) {
        if (e.ongoing)
            ongoing.push_back(&e);
        else if (e.start <= b && e.end >= a)
            days.push_back(&e);
    }
    // With no ongoing event nothing is written even when dated events exist, because the else
    // branch below needs an ongoing event to pick from.
    if (ongoing.empty())
        return;
    std::vector<Session> sessions;
    std::set<QPair<QString, qint64>> used;
    double total = 0;
    // The 4000-try cap also ends the loop when repeated event-day pairs keep being skipped, as in
    // a short stay with a high target.
    for (int tries = 0; total < target && tries < 4000; ++tries) {
        const EventInfo* e;
        QDate on;
        double hours;
        // About 30% of draws go to a dated event when any overlap, worth 3 to 8 hours; the rest go
        // to an ongoing project at the profile's session length.
        if (!days.empty() && r.chance(0.3)) {
            e = days[r.below(int(days.size()))];
            on = randomDay(r, qMax(a, e->start), qMin(b, e->end));
            hours = r.halves(3, 8);
        } else {
            e = ongoing[r.below(int(ongoing.size()))];
            on = randomDay(r, a, b);
            hours = r.halves(k.sessionLo, k.sessionHi);
        }
        // At most one session per event per day; a repeat is dropped without counting toward the
        // target.
        if (!used.insert({e->key, on.toJulianDay()}).second)
            continue;
        // Travel counts toward the target, so a member who often travels has fewer sessions.
        const double travel = r.chance(0.3) ? r.halves(0.5, 1.5) : 0.0;
        sessions.push_back({e->key, on, hours, travel});
        total += hours + travel;
    }
    // stable_sort keeps same-day sessions in draw order, so the write order depends only on the
    // draws.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const Session& x, const Session& z) { return x.date < z.date; });
    for (const Session& s : sessions)
        put(m_dm.TableVolunteerEventsParticipation, {{"Event", s.event},
                                                     {"EventDate", s.date},
                                                     {"EventHours", s.hours},
                                                     {"TravelHours", s.travel},
                                                     {"Recommend", recommendation(r)}});
}

// Writes one member's class or transfer rows, then year by year the volunteer sessions, trainings,
// trips and meetings.
void Builder::writeMemberParticipation(const MemberPlan& m) {
    // Seeded from the run seed and 1000 plus the member id, so this member's rows do not shift
    // when other members draw more or fewer numbers.
    Random r(m_options.seed, 1000u + std::uint32_t(m.id));
    const Keenness& k = keenness[int(m.profile)];
    const CourseInfo& course = m_courses[m.course];
    // A member who took the course here gets one row per class attended; a transfer gets three
    // hour totals instead.
    if (!m.transfer) {
        for (int i : m.classes)
            put(m_dm.TableClassParticipation,
                {{"Class", course.classes[i].key}, {"Recommend", recommendation(r)}});
        // makeUp indexes the course's classes; the same index in the next course names the class
        // taken in its place, so a following course must exist in m_courses.
        if (m.makeUp >= 0) {
            const QString makeUp = m_courses[m.course + 1].classes[m.makeUp].key;
            put(m_dm.TableClassParticipation,
                {{"Class", makeUp}, {"Recommend", recommendation(r)}});
            put(m_dm.TableClassMakeUp,
                {{"MakeUpClass", makeUp}, {"OriginalClass", course.classes[m.makeUp].key}});
        }
    } else {
        // The three carried-over totals are dated on joined and the two days after it, each with
        // its own hour range.
        const QString note = QStringLiteral("Carried over from the Lane County chapter");
        put(m_dm.TableTransfer, {{"Type", QStringLiteral("Transfer")},
                                 {"Event", QStringLiteral("Classes")},
                                 {"Date", m.joined},
                                 {"Hours", r.halves(40, 44)},
                                 {"Notes", note}});
        put(m_dm.TableTransfer, {{"Type", QStringLiteral("Transfer")},
                                 {"Event", QStringLiteral("Volunteer")},
                                 {"Date", m.joined.addDays(1)},
                                 {"Hours", r.halves(10, 150)},
                                 {"Notes", note}});
        put(m_dm.TableTransfer, {{"Type", QStringLiteral("Transfer")},
                                 {"Event", QStringLiteral("Training")},
                                 {"Date", m.joined.addDays(2)},
                                 {"Hours", r.halves(4, 16)},
                                 {"Notes", note}});
    }

    for (const YearPlan& y : m_years) {
        // a and b clip the year to the member's stay and to m_today; a year outside the stay gives
        // a > b and is skipped.
        const QDate a = qMax(m.joined, QDate(y.year, 1, 1));
        const QDate b = qMin(qMin(m.stop, m_today), QDate(y.year, 12, 31));
        if (a > b)
            continue;
        writeVolunteerYear(m, y, a, b, r);

        // Advanced trainings: as many as the member's kind takes in the part
        // of the year the member was there.
        std::vector<const DatedActivity*> open;
        for (const DatedActivity& t : y.trainings)
            if (t.date >= a && t.date <= b)
                open.push_back(&t);
        // Expected count for the stay, rounded at random: 3 trainings a year over a 120-day stay
        // gives 3 × 120/365, about 0.99, so one training with chance 0.99.
        const double expected = m.trainingsPerYear * ((a.daysTo(b) + 1) / 365.0);
        int count = int(expected) + (r.unit() < expected - int(expected) ? 1 : 0);
        // Partial shuffle: each step swaps a random not-yet-chosen training into place i, so the
        // chosen trainings are distinct and never more than open holds.
        for (int i = 0; i < count && i < int(open.size()); ++i) {
            std::swap(open[i], open[i + r.below(int(open.size()) - i)]);
            put(m_dm.TableAdvancedTrainingParticipation,
                {{"Training", open[i]->key}, {"Recommend", recommendation(r)}});
        }
        // Each trip and monthly meeting in the stay is attended independently at the profile's
        // chance.
        for (const DatedActivity& t : y.trips)
            if (t.date >= a && t.date <= b && r.chance(k.trips))
                put(m_dm.TableFieldTripParticipation,
                    {{"Trip", t.key}, {"Recommend", recommendation(r)}});
        for (const QDate& d : y.monthly)
            if (d >= a && d <= b && r.chance(k.meetings))
                put(m_dm.TableMonthlyMeetingParticipation, {{"Meeting", d}});
        // Only the year's officers get board meeting rows, each meeting attended with chance 0.85.
        if (std::find(y.officers.begin(), y.officers.end(), m.id) != y.officers.end())
            for (const QDate& d : y.board)
                if (d >= a && d <= b && r.chance(0.85))
                    put(m_dm.TableBoardMeetingParticipation, {{"Meeting", d}});
    }
}

// Writes participation for every planned member, moving the Members table to that member's row
// first.
void Builder::writeParticipation() {
    Table& members = m_dm.TableMembers;
    // Every table is opened before the loop, so a table that cannot be opened stops the run before
    // any participation is written.
    if (!members.isOpen() && !members.open())
        throw DemoError{"Members cannot be opened."};
    // Maps MemberID to row index once, so each member is found by a hash lookup instead of a scan.
    QHash<int, int> rowOf;
    const int idColumn = members.fieldIndex("MemberID");
    for (int i = 0; i < members.rows().size(); ++i)
        rowOf.insert(members.rows()[i].values[idColumn].toInt(), i);
    for (Table* t :
         {&m_dm.TableClassParticipation, &m_dm.TableClassMakeUp,
          &m_dm.TableAdvancedTrainingParticipation, &m_dm.TableFieldTripParticipation,
          &m_dm.TableVolunteerEventsParticipation, &m_dm.TableMonthlyMeetingParticipation,
          &m_dm.TableBoardMeetingParticipation, &m_dm.TableTransfer, &m_dm.TableNonMembers})
        if (!t->isOpen() && !t->open())
            throw DemoError{t->tableName() + " cannot be opened."};
    // The member the screens open on first (the first in name order) shows
    // every kind of participation.
    const int showcase = members.isEmpty() ? 0 : members.rows().first().values[idColumn].toInt();
    int done = 0;
    for (const MemberPlan& m : m_members) {
        // A missing id maps to -1; a failed move, or a row whose MemberID differs from the plan,
        // stops the run.
        if (!members.moveTo(rowOf.value(m.id, -1)) || members.value("MemberID").toInt() != m.id)
            throw DemoError{QStringLiteral("Member %1 cannot be found again.").arg(m.id)};
        m_dm.state.CurrentPersonID = m.id;
        writeMemberParticipation(m);
        writeExtraHours(m, m.id == showcase);
        if (++done % 500 == 0)
            say(QStringLiteral("Participation of %1 of %2 members")
                    .arg(done)
                    .arg(m_members.size()));
    }
}

} // namespace qf::demo
