// The sample chapter's activities, one calendar year at a time: the course
// and its classes, volunteer events, advanced trainings, field trips,
// meetings, officers and committees.

#include "demo/demobuilder.h"

#include "store/dates.h"

#include <set>

namespace qf::demo {

namespace {

// One class per topic, a week apart in this order, so Orientation comes first and the course spans
// 11 weeks.
const QStringList& classTopics() {
    static const QStringList l = {"Orientation",
                                  "Botany basics",
                                  "Soils and fertility",
                                  "Plant propagation",
                                  "Entomology",
                                  "Plant diseases",
                                  "Weed identification",
                                  "Vegetable gardening",
                                  "Trees and shrubs",
                                  "Integrated pest management",
                                  "Diagnostics and hotline practice"};
    return l;
}
constexpr double ClassHours = 4; // 11 classes: 44 hours for a course that asks 40

// Name and EventType of a volunteer event; an empty type is stored as null through orNull.
struct Project {
    const char* name;
    const char* type;
};
// Work that goes on all year.
const Project projects[] = {
    {"Demonstration garden", "Garden"},       {"Plant clinic", "Hotline"},
    {"School gardens", "Education"},          {"Habitat restoration", "Restoration"},
    {"Newsletter", "Administration"},         {"Seed library", "Garden"},
    {"Community garden mentors", "Outreach"}, {"Phenology monitoring", "Research"}};

// Events of a day or a few.
const Project happenings[] = {{"Plant sale", "Outreach"},
                              {"Earth day fair", "Outreach"},
                              {"County fair booth", "Outreach"},
                              {"School visit", "Education"},
                              {"Bird count", "Research"},
                              {"Trail cleanup", "Restoration"},
                              {"Tree planting", "Restoration"},
                              {"Library talk", "Education"},
                              {"Farmers market booth", "Outreach"},
                              {"Garden tour", "Garden"},
                              {"Seed swap", "Garden"},
                              {"Invasive weed pull", "Restoration"},
                              {"Water festival", "Education"},
                              {"Pollinator walk", "Education"},
                              {"Office day", "Administration"},
                              {"Work party", ""}};

// Topics may repeat within a year on different days.
const QStringList& trainingTopics() {
    static const QStringList l = {"Pruning workshop",
                                  "Composting",
                                  "Pest management update",
                                  "Native plants",
                                  "Soil testing",
                                  "Drip irrigation",
                                  "Vegetable varieties",
                                  "Tree care",
                                  "Plant disease clinic",
                                  "Pollinator habitat",
                                  "Herbs",
                                  "Fruit trees",
                                  "Lawn alternatives",
                                  "Gardening for climate",
                                  "Mushrooms",
                                  "Insect identification"};
    return l;
}

// Field trips drawn from these fall between April 1 and October 31.
const QStringList& tripPlaces() {
    static const QStringList l = {"Arboretum visit", "Nursery tour",     "Botanical garden",
                                  "Research farm",   "Wetland walk",     "Seed company tour",
                                  "Lavender farm",   "Rose test garden", "Coastal dunes"};
    return l;
}

// Drawn per monthly meeting, so a title can repeat within a year.
const QStringList& programTitles() {
    static const QStringList l = {
        "Spring planting", "Winter pruning",     "Garden pests",      "Bees and other pollinators",
        "Saving seeds",    "Water-wise gardens", "Growing berries",   "Houseplants",
        "Soil life",       "Garden design",      "Container gardens", "Holiday potluck"};
    return l;
}

// Every class is held at the first entry; trainings draw from the whole list.
const QStringList& locations() {
    static const QStringList l = {"Extension office",     "Community center", "Public library",
                                  "Demonstration garden", "Fairgrounds",      "High school"};
    return l;
}

QDate randomDay(Random& r, const QDate& a, const QDate& b) {
    return a.addDays(r.below(int(a.daysTo(b)) + 1));
}

// The n-th given weekday (1 = Monday) of a month.
QDate weekdayOfMonth(int year, int month, int weekday, int n) {
    // Steps forward from the 1st to the first such weekday, then adds whole weeks: in a month
    // starting on a Tuesday, the first Thursday is the 3rd and the second the 10th.
    QDate d(year, month, 1);
    while (d.dayOfWeek() != weekday)
        d = d.addDays(1);
    return d.addDays(7 * (n - 1));
}

// An empty string is stored as a null value rather than as empty text.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// An activity's key as the activity rules build it; set here too so that the
// rows are whole even where a rule does not derive it.
QString key(const QString& name, const QDate& d) {
    // Name plus the short date, so one name on two days gives two keys; the used sets below skip
    // same-name, same-day draws that would give equal keys.
    return name + " " + shortDate(d);
}

} // namespace

// Plans a course start for each year from m_firstYear to today's year, keeping only dates not
// after m_today.
void Builder::planCourseDates() {
    for (int year = m_firstYear; year <= m_today.year(); ++year) {
        // The course starts on a Tuesday in the first weeks of February.
        QDate d = QDate(year, 2, 1).addDays(m_random.below(14));
        while (d.dayOfWeek() != Qt::Tuesday)
            d = d.addDays(1);
        // A course not begun by m_today gets no entry in m_courseDates for that year.
        if (d <= m_today)
            m_courseDates[year] = d;
    }
}

// Writes the course row, then its classes, and records the course in m_courses with its index in
// y.course.
void Builder::writeCourse(YearPlan& y, const QDate& date) {
    CourseInfo c;
    c.name = QStringLiteral("Basic Training %1").arg(y.year);
    c.date = date;
    put(m_dm.TableCourses, {{"Course", c.name},
                            {"CourseDate", date},
                            {"ClassHours", 40},
                            {"Committee1", orNull(activeMemberName(m_random, date))}});
    Table& classes = m_dm.TableClasses;
    // Opened before the loop so each class key can be read back with text after its put.
    if (!classes.isOpen() && !classes.open())
        throw DemoError{"Classes cannot be opened."};
    for (int i = 0; i < classTopics().size(); ++i) {
        const QDate on = date.addDays(7 * i);
        put(classes, {{"Class", key(classTopics()[i], on)},
                      {"ClassName", classTopics()[i]},
                      {"ClassDate", on},
                      {"ClassHours", ClassHours},
                      {"Contact1", orNull(contact(m_random))},
                      {"Contact2", m_random.chance(0.3) ? orNull(contact(m_random)) : QVariant()},
                      {"Location", locations()[0]},
                      {"Committee1", orNull(activeMemberName(m_random, on))}});
        // The key kept in CourseInfo is read back from the table, so it matches what the row
        // holds.
        c.classes.push_back({classes.text("Class"), on, ClassHours});
    }
    // The index is taken before push_back, so it is the position the course lands at.
    y.course = int(m_courses.size());
    m_courses.push_back(std::move(c));
}

// Writes the year's ongoing projects, spanning January 1 to December 31, then a number of dated
// events that grows with the member count.
void Builder::writeEvents(YearPlan& y) {
    Table& t = m_dm.TableVolunteerEvents;
    const QDate jan1(y.year, 1, 1), dec31(y.year, 12, 31);
    for (const Project& p : projects) {
        put(t, {{"Event", key(QString::fromLatin1(p.name), jan1)},
                {"EventName", QString::fromLatin1(p.name)},
                {"EventStart", jan1},
                {"EventEnd", dec31},
                {"EventType", QString::fromLatin1(p.type)},
                {"Sponsor", QStringLiteral("Chapter")},
                {"Contact", orNull(contact(m_random))},
                {"Committee1", orNull(activeMemberName(m_random, jan1))}});
        y.events.push_back({t.text("Event"), jan1, dec31, true});
    }
    // 10 draws plus one per 40 members, capped at 200: 1000 members give 10 + 25 = 35 draws, and
    // repeats of one name and day are skipped, so fewer may be written.
    const int count = qMin(10 + m_options.members / 40, 200);
    std::set<QPair<QString, qint64>> used;
    for (int i = 0; i < count; ++i) {
        const Project& p = happenings[m_random.below(int(std::size(happenings)))];
        QDate start = randomDay(m_random, jan1, dec31);
        if (!used.insert({QString::fromLatin1(p.name), start.toJulianDay()}).second)
            continue;
        // One event in five runs 1 or 2 extra days; an end past December 31 is cut back to
        // December 31 below.
        const QDate end = start.addDays(m_random.chance(0.2) ? m_random.between(1, 2) : 0);
        // Outreach and Education events get attendance counts, Restoration events acres and miles,
        // all others neither.
        const bool outreach = QLatin1String(p.type) == QLatin1String("Outreach") ||
                              QLatin1String(p.type) == QLatin1String("Education");
        Values v = {{"Event", key(QString::fromLatin1(p.name), start)},
                    {"EventName", QString::fromLatin1(p.name)},
                    {"EventStart", start},
                    {"EventEnd", end > dec31 ? dec31 : end},
                    {"EventType", orNull(QString::fromLatin1(p.type))},
                    {"Sponsor", m_random.chance(0.5) ? QStringLiteral("Chapter")
                                                     : QStringLiteral("County Extension")},
                    {"Contact", m_random.chance(0.5) ? orNull(contact(m_random)) : QVariant()},
                    {"Committee1", orNull(activeMemberName(m_random, start))}};
        if (outreach) {
            const int adults = m_random.between(10, 300), young = m_random.between(0, 150);
            // Women are drawn from 0 to all attendees and men take the rest, so the two always add
            // up to adults plus juveniles.
            const int women = m_random.between(0, adults + young);
            v << QPair<QString, QVariant>{"Adults", adults}
              << QPair<QString, QVariant>{"Juveniles", young}
              << QPair<QString, QVariant>{"Females", women}
              << QPair<QString, QVariant>{"Males", adults + young - women};
        } else if (QLatin1String(p.type) == QLatin1String("Restoration")) {
            v << QPair<QString, QVariant>{"Acres", m_random.halves(0.5, 12)};
            v << QPair<QString, QVariant>{"Miles", m_random.halves(0, 4)};
        }
        put(t, v);
        // The end is read back from the row, so the plan holds the clamped date.
        y.events.push_back({t.text("Event"), start, t.value("EventEnd").toDate(), false});
    }
}

// 6 draws plus one per 120 members, capped at 80, on days from January 10 to December 10; 600
// members give 11 draws, fewer rows if a topic and day repeat.
void Builder::writeTrainings(YearPlan& y) {
    Table& t = m_dm.TableAdvancedTraining;
    const int count = qMin(6 + m_options.members / 120, 80);
    std::set<QPair<QString, qint64>> used;
    // Listed twice, 3 and 4 hours are twice as likely as each other length.
    static const double hours[] = {2, 2.5, 3, 3, 4, 4, 6, 8};
    for (int i = 0; i < count; ++i) {
        const QString topic = m_random.pick(trainingTopics());
        const QDate on = randomDay(m_random, QDate(y.year, 1, 10), QDate(y.year, 12, 10));
        if (!used.insert({topic, on.toJulianDay()}).second)
            continue;
        put(t, {{"Training", key(topic, on)},
                {"TrainingName", topic},
                {"TrainingDate", on},
                {"TrainingHours", hours[m_random.below(int(std::size(hours)))]},
                {"Location", m_random.pick(locations())},
                {"Contact1", orNull(contact(m_random))},
                {"Committee1", orNull(activeMemberName(m_random, on))}});
        y.trainings.push_back({t.text("Training"), on});
    }
}

// 3 draws plus one per 300 members, capped at 24; a repeated place and day is skipped.
void Builder::writeTrips(YearPlan& y) {
    Table& t = m_dm.TableFieldTrips;
    const int count = qMin(3 + m_options.members / 300, 24);
    std::set<QPair<QString, qint64>> used;
    for (int i = 0; i < count; ++i) {
        const QString place = m_random.pick(tripPlaces());
        const QDate on = randomDay(m_random, QDate(y.year, 4, 1), QDate(y.year, 10, 31));
        if (!used.insert({place, on.toJulianDay()}).second)
            continue;
        put(t, {{"Trip", key(place, on)},
                {"TripName", place},
                {"TripDate", on},
                {"TripHours", m_random.halves(3, 8)},
                {"Contact1", orNull(contact(m_random))},
                {"Committee1", orNull(activeMemberName(m_random, on))}});
        y.trips.push_back({t.text("Trip"), on});
    }
}

// Writes 11 monthly meetings and 6 board meetings for the year and records their dates for the
// participation step.
void Builder::writeMeetings(YearPlan& y) {
    for (int month = 1; month <= 12; ++month) {
        // Monthly meetings on the second Thursday, no meeting in August.
        if (month != 8) {
            const QDate on = weekdayOfMonth(y.year, month, Qt::Thursday, 2);
            put(m_dm.TableMonthlyMeetings, {{"Meeting", on},
                                            {"Speaker", orNull(contact(m_random))},
                                            {"ProgramTitle", m_random.pick(programTitles())}});
            y.monthly.push_back(on);
        }
        // The board meets on the first Monday of every other month.
        if (month % 2 == 1) {
            const QDate on = weekdayOfMonth(y.year, month, Qt::Monday, 1);
            put(m_dm.TableBoardMeetings,
                {{"Meeting", on}, {"ProgramTitle", QStringLiteral("Board meeting")}});
            y.board.push_back(on);
        }
    }
}

// Picks the year's four officers and two members for each of four committees from long-standing
// members, no one twice in a year.
void Builder::writeOfficers(YearPlan& y) {
    const QDate jan1(y.year, 1, 1), dec31(y.year, 12, 31);
    // Members who joined before the year and take part all through it.
    std::vector<const MemberPlan*> pool;
    // Joined before January 1, still present at the year's end or today, whichever is earlier, and
    // of a profile at or after Steady.
    for (const MemberPlan& m : m_members)
        if (m.joined < jan1 && m.stop >= qMin(dec31, m_today) && m.profile >= Profile::Steady)
            pool.push_back(&m);
    if (pool.empty())
        return;
    // The officer year is set in shared state only when someone can be appointed.
    m_dm.state.SelectedOfficerYear = y.year;
    std::set<int> taken;
    // Tries up to 20 random pool members for one not yet taken this year; it returns null when all
    // 20 hit taken members, which can happen even while some remain free.
    auto someone = [&]() -> const MemberPlan* {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const MemberPlan* m = pool[m_random.below(int(pool.size()))];
            if (taken.insert(m->id).second)
                return m;
        }
        return nullptr;
    };
    for (const char* office : {"President", "Vice president", "Secretary", "Treasurer"}) {
        const MemberPlan* m = someone();
        // A failed pick leaves the remaining offices empty, but committees are still tried.
        if (!m)
            break;
        put(m_dm.TableOfficers, {{"Office", QString::fromLatin1(office)},
                                 {"Member", m->name},
                                 {"StartDate", jan1},
                                 {"EndDate", dec31}});
        y.officers.push_back(m->id);
    }
    for (const char* committee : {"Education", "Plant sale", "Newsletter", "Hospitality"}) {
        for (int k = 0; k < 2; ++k) {
            const MemberPlan* m = someone();
            // A failed pick here ends all committee filling for the year.
            if (!m)
                return;
            put(m_dm.TableCommittee, {{"Committee", QString::fromLatin1(committee)},
                                      {"Member", m->name},
                                      {"StartDate", jan1},
                                      {"EndDate", dec31}});
        }
    }
}

} // namespace qf::demo
