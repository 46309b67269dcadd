// The sample chapter's people: each year's applicants, the members they
// become with the course's classes they attend, members carried over from
// other chapters, and how keen each member turns out to be.

#include "demo/demobuilder.h"

namespace qf::demo {

namespace {

// Repeated entries take more than one slot in the list.
const QStringList& educations() {
    // The values of the members screen's Education Level list.
    static const QStringList l = {"High School", "Some College", "Associate", "Bachelor",
                                  "Bachelor",    "Master",       "PhD",       "Vocational"};
    return l;
}

const QStringList& races() {
    static const QStringList l = {"Caucasian", "Caucasian", "Caucasian", "Caucasian", "Hispanic",
                                  "Asian",     "Black",     "Indian",    "Unknown"};
    return l;
}

// Members placed in the first course so that every standing and every
// milestone level turns up: hours to reach at today, and the member's kind.
struct Forced {
    Profile profile;
    double totalHours; // 0: drawn like anyone else's
};
// The first course's accepted applicants with k from 0 to 6 take these slots in order. A target
// such as 5000 * 1.08 means 5400 hours by today. The last two slots have 0, so their yearly hours
// stay 0 and are drawn year by year.
const Forced forcedSlots[] = {{Profile::Star, 5000 * 1.08}, {Profile::Star, 2500 * 1.12},
                              {Profile::Keen, 1000 * 1.15}, {Profile::Keen, 500 * 1.2},
                              {Profile::Steady, 250 * 1.3}, {Profile::Lapsed, 0},
                              {Profile::Light, 0}};

// Splits total into parts in proportion to the weights (largest remainder).
std::vector<int> apportion(int total, const std::vector<double>& weights) {
    // Example: total 10 with weights 1, 1, 1 gives exact shares of 3.33 and whole parts 3, 3, 3,
    // with one unit left. The remainders tie, and stable_sort keeps their order, so the first part
    // gets the unit: 4, 3, 3.
    double sum = 0;
    for (double w : weights)
        sum += w;
    std::vector<int> out(weights.size());
    std::vector<std::pair<double, int>> rest;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = total * weights[i] / sum;
        out[i] = int(exact);
        given += out[i];
        rest.push_back({exact - out[i], int(i)});
    }
    std::stable_sort(rest.begin(), rest.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int k = 0; given < total; ++k, ++given)
        ++out[rest[k % rest.size()].second];
    return out;
}

} // namespace

void Builder::planCohorts() {
    // Without any planned course, the first year gets one starting on 1 January of that year, or
    // today if that is earlier.
    if (m_courseDates.empty())
        m_courseDates[m_firstYear] = qMin(QDate(m_firstYear, 1, 1), m_today);
    const int total = qMax(m_options.members, 0);
    // 4% of the members join from other chapters, with at least one from 20 members on: 150 gives
    // 6, 20 gives 1, 19 gives none.
    const int transfers = total >= 20 ? qMax(1, total * 4 / 100) : 0;
    // A chapter grows a little year by year.
    std::vector<double> weights;
    std::vector<int> years;
    for (const auto& [year, date] : m_courseDates) {
        // The weight starts at 1 and grows by 0.04 for each later course year, plus 0.3 times a
        // random unit. std::map iterates years in ascending order.
        weights.push_back(1.0 + 0.04 * double(years.size()) + m_random.unit() * 0.3);
        years.push_back(year);
    }
    const std::vector<int> sizes = apportion(total - transfers, weights);
    for (size_t i = 0; i < years.size(); ++i)
        m_cohortSizes[years[i]] = sizes[i];

    // Members from other chapters join on any day after the first course.
    const QDate from = qMin(m_courseDates.begin()->second.addDays(1), m_today);
    std::vector<QDate> days;
    for (int i = 0; i < transfers; ++i)
        days.push_back(from.addDays(m_random.below(int(from.daysTo(m_today)) + 1)));
    std::sort(days.begin(), days.end());
    for (const QDate& d : days)
        m_transferDates[d.year()].push_back(d);
}

void Builder::planMember(MemberPlan& m, int forcedSlot) {
    Random& r = m_random;
    // Slot indices outside the table, and -1, mean no forced profile.
    const bool forced = forcedSlot >= 0 && forcedSlot < int(std::size(forcedSlots));
    if (forced) {
        m.profile = forcedSlots[forcedSlot].profile;
        // The time since joining counts as at least 0.25 years. For a member who joined 30 days
        // ago, a 5400-hour target becomes 21600 hours a year instead of about 65700.
        const double years = qMax(m.joined.daysTo(m_today) / 365.25, 0.25);
        m.yearlyHours = forcedSlots[forcedSlot].totalHours / years;
    } else {
        // The cut-offs give 18% Lapsed, 27% Light, 35% Steady, 16% Keen and 4% Star.
        const int k = r.below(100);
        m.profile = k < 18   ? Profile::Lapsed
                    : k < 45 ? Profile::Light
                    : k < 80 ? Profile::Steady
                    : k < 96 ? Profile::Keen
                             : Profile::Star;
    }
    static const double trainings[] = {0.5, 1, 3, 4, 5};
    m.trainingsPerYear = trainings[int(m.profile)];

    // Lapsed members stop 60 to 420 days after joining. A fifth of the others that are not forced,
    // if they joined over a year ago, stop on a day from one year after joining through today. The
    // rest take part until today.
    if (m.profile == Profile::Lapsed)
        m.stop = m.joined.addDays(r.between(60, 420));
    else if (!forced && r.chance(0.2) && m.joined.addDays(365) < m_today)
        m.stop = m.joined.addDays(365 + r.below(int(m.joined.addDays(365).daysTo(m_today)) + 1));
    else
        m.stop = m_today;
    if (m.stop > m_today)
        m.stop = m_today;

    // Classes are planned after the stop day, which limits them; transfers keep the graduation
    // they came with.
    if (!m.transfer)
        planClasses(m, forced);
    // A graduation after the stop day pushes the stop out to it, so the member takes part through
    // the last class counted.
    if (m.graduation.isValid() && m.stop < m.graduation)
        m.stop = m.graduation;
}

// Which of the course's classes the member attends, a missed class made up
// in the next year's course, and the graduation day (the last class) when
// the hours reach the course's 40.
void Builder::planClasses(MemberPlan& m, bool forced) {
    Random& r = m_random;
    const CourseInfo& c = m_courses[m.course];
    const int n = int(c.classes.size());
    const int k = r.below(100);
    // In forced slots, a Lapsed member misses 4 classes and the others none. Otherwise 75% miss 0
    // or 1, 10% miss 2 and 15% miss 3 to 5. A non-forced Lapsed member with fewer than 3 has a
    // further even chance of 3 to 5.
    int missed = forced   ? (m.profile == Profile::Lapsed ? 4 : 0)
                 : k < 75 ? r.below(2)
                 : k < 85 ? 2
                          : r.between(3, 5);
    if (m.profile == Profile::Lapsed && !forced && missed < 3 && r.chance(0.5))
        missed = r.between(3, 5);
    std::vector<bool> attend(n, true);
    for (int i = 0; i < missed; ++i)
        attend[r.below(n)] = false;

    const CourseInfo* next =
        m.course + 1 < int(m_courses.size()) ? &m_courses[m.course + 1] : nullptr;
    double hours = 0;
    QDate last;
    for (int i = 0; i < n; ++i) {
        if (!attend[i] || c.classes[i].date > m_today || c.classes[i].date > m.stop)
            continue;
        m.classes.push_back(i);
        hours += c.classes[i].hours;
        last = c.classes[i].date;
    }
    // Two classes missed: the member makes one up with next year's class on
    // the same subject when there is one by now.
    if (missed == 2 && next) {
        // Only the first missed class whose index exists in the next course and has already taken
        // place is made up; its hours and date then count.
        for (int i = 0; i < n && m.makeUp < 0; ++i)
            if (!attend[i] && i < int(next->classes.size()) && next->classes[i].date <= m_today) {
                m.makeUp = i;
                hours += next->classes[i].hours;
                last = next->classes[i].date;
            }
    }
    // Example: classes adding to 38 hours plus a 4-hour make-up give 42, so graduation is the
    // make-up class's day.
    if (hours >= 40 && last.isValid())
        m.graduation = last;
}

void Builder::writeMember(const Person& p, MemberPlan& plan) {
    Random& r = m_random;
    // Half of the Lapsed members who stopped more than a year ago are marked as having left, and
    // their waiver is not current.
    const bool left =
        plan.profile == Profile::Lapsed && plan.stop.daysTo(m_today) > 365 && r.chance(0.5);
    const QDate born(m_today.year() - r.between(24, 78), r.between(1, 12), r.between(1, 28));
    // MemberID reuses the applicant's number. MemberPaid holds when the stop day falls within the
    // last 365 days.
    put(m_dm.TableMembers,
        {{"MemberID", plan.id},
         {"Prefix", p.prefix.isEmpty() ? QVariant() : QVariant(p.prefix)},
         {"FirstName", p.first},
         {"LastName", p.last},
         {"Suffix", p.suffix.isEmpty() ? QVariant() : QVariant(p.suffix)},
         {"WholeName", p.whole()},
         {"ReverseName",
          p.last + ", " + p.first + (p.suffix.isEmpty() ? QString() : " " + p.suffix)},
         {"Address", p.address},
         {"City", p.city},
         {"State", p.state},
         {"ZipCode", p.zip},
         {"HomePhone", p.phone},
         {"Email", p.email},
         {"Education", r.pick(educations())},
         {"Race", r.pick(races())},
         {"Gender", p.gender},
         {"DateOfBirth", born},
         {"Course", m_courses[plan.course].name},
         {"GraduationDate", plan.graduation.isValid() ? QVariant(plan.graduation) : QVariant()},
         {"DateJoined", plan.joined},
         {"CurrentWaiver", !left},
         {"MemberLeft", left},
         {"BackgroundCheck", r.chance(0.9)},
         {"MemberPaid", plan.stop >= m_today.addDays(-365)},
         {"Notes",
          plan.transfer ? QVariant(QStringLiteral("Joined from another chapter.")) : QVariant()}});
    // The stored WholeName is read back, then a copy of the plan carrying it joins m_members for
    // the later stages.
    plan.name = m_dm.TableMembers.text("WholeName");
    m_members.push_back(plan);
}

void Builder::writeCohort(YearPlan& y, int size) {
    const CourseInfo& c = m_courses[y.course];
    Table& applicants = m_dm.TableApplicants;
    const bool firstCourse = y.course == 0;
    // One declined applicant per 12 accepted: size 24 writes 26 applications, with k 24 and 25
    // declined.
    const int declined = size / 12;
    for (int k = 0; k < size + declined; ++k) {
        const bool accepted = k < size;
        Person p = m_names.person(m_random, NameSpace::MembersAndApplicants);
        // Applications arrive 14 to 100 days before the course's first day and are answered 5 to
        // 12 days later.
        const QDate received = c.date.addDays(-m_random.between(14, 100));
        const QDate answered = received.addDays(m_random.between(5, 12));
        const int id = m_nextId++;
        put(applicants, {{"ApplicationID", id},
                         {"Prefix", p.prefix.isEmpty() ? QVariant() : QVariant(p.prefix)},
                         {"FirstName", p.first},
                         {"LastName", p.last},
                         {"Suffix", p.suffix.isEmpty() ? QVariant() : QVariant(p.suffix)},
                         {"Address", p.address},
                         {"City", p.city},
                         {"State", p.state},
                         {"ZipCode", p.zip},
                         {"HomePhone", p.phone},
                         {"Email", p.email},
                         {"ApplicationReceived", received},
                         {"LetterSentDate", accepted ? QVariant(answered) : QVariant()},
                         {"DeclinedDate", accepted ? QVariant() : QVariant(answered)},
                         {"Course", c.name}});
        if (!accepted)
            continue;
        MemberPlan m;
        m.id = id;
        m.course = y.course;
        m.joined = c.date;
        // Only the first course passes k, so its first seven accepted applicants take the forced
        // slots.
        planMember(m, firstCourse ? k : -1);
        // The member row is written before the application is removed; removeRow then takes the
        // Applicants figure back down, so only declined applications count there.
        writeMember(p, m);
        // As "Create member" does: the applicant is a member now, under the
        // same number, and the application goes.
        removeRow(applicants, "ApplicationID", id);
    }
}

void Builder::writeTransfers(YearPlan& y) {
    for (const QDate& day : m_transferDates[y.year]) {
        Person p = m_names.person(m_random, NameSpace::MembersAndApplicants);
        MemberPlan m;
        m.id = m_nextId++;
        m.transfer = true;
        m.joined = day;
        m.graduation = day; // trained in the other chapter
        m.course = 0;
        // The member belongs to the latest course started by the joining day, or to the first
        // course when none had started.
        for (int c = 0; c < int(m_courses.size()); ++c)
            if (m_courses[c].date <= day)
                m.course = c;
        // planMember skips class planning for transfers, so the graduation set above stays.
        planMember(m, -1);
        // They come to stay.
        if (m.profile == Profile::Lapsed) {
            m.profile = Profile::Light;
            m.trainingsPerYear = 1;
            m.stop = m_today;
        }
        writeMember(p, m);
    }
}

// People who asked to join the next course.
void Builder::writePendingApplicants() {
    // With 150 members this gives 2 + 3 = 5 pending applications. They are named for next year's
    // course and have neither a letter nor a decline date.
    const int count = 2 + m_options.members / 40;
    const QString next = QStringLiteral("Basic Training %1").arg(m_today.year() + 1);
    for (int k = 0; k < count; ++k) {
        Person p = m_names.person(m_random, NameSpace::MembersAndApplicants);
        put(m_dm.TableApplicants, {{"ApplicationID", m_nextId++},
                                   {"Prefix", p.prefix.isEmpty() ? QVariant() : QVariant(p.prefix)},
                                   {"FirstName", p.first},
                                   {"LastName", p.last},
                                   {"Suffix", p.suffix.isEmpty() ? QVariant() : QVariant(p.suffix)},
                                   {"Address", p.address},
                                   {"City", p.city},
                                   {"State", p.state},
                                   {"ZipCode", p.zip},
                                   {"Email", p.email},
                                   {"ApplicationReceived", m_today.addDays(-m_random.below(90))},
                                   {"Course", next}});
    }
}

} // namespace qf::demo
