/*
 * Holds the database-free arithmetic of member standing: activity spans, graduation, milestone
 * levels from one fixed table, and the certification windows. walkWindows builds each window from
 * whether the previous one certified, using certificationWindow, then sums that window's rows with
 * walkWindow and collects the certifications. The rows must first be sorted and deduplicated by
 * distinctByDate, because walkWindow binary-searches them by date.
 */
#include "status/standing.h"

#include <algorithm>

namespace qf::status {

QDate firstInactiveDay(const QDate& lastActivity) {
    // Example: a last activity on 2025-03-01 plus 366 days gives 2026-03-02. The member stays
    // active through 2026-03-01, the 365th day after.
    return lastActivity.isValid() ? lastActivity.addDays(ActiveDays + 1) : QDate();
}

bool isActive(const QDate& lastActivity, const QDate& today) {
    return lastActivity.isValid() && today < firstInactiveDay(lastActivity);
}

QDate lastActiveDate(const QDate& graduated, const QDate& lastActivity) {
    // Equal dates return the graduation date, which is the same day.
    if (lastActivity.isValid() && (!graduated.isValid() || lastActivity > graduated))
        return lastActivity;
    return graduated;
}

Hours hoursMissing(Hours have, double need) {
    // The comparison runs in Hours units rather than doubles, so 39.999999 stored as a double
    // cannot pass for 40 by accident.
    const Hours n = Hours::fromDouble(need);
    if (have >= n)
        return Hours();
    // In the hundredths hours are entered with: a shortfall of 0.004 is
    // 0.01 still to do, never a "0.00" that leaves the member uncertified.
    const Hours missing = n - have;
    const Hours rounded = missing.roundedToHundredths();
    // If rounding fell below the real shortfall, one hundredth (UnitsPerHour / 100 units) is
    // added. So 0.004 missing gives 0.01, not 0.00.
    return rounded >= missing ? rounded : rounded + Hours::fromUnits(Hours::UnitsPerHour / 100);
}

bool graduates(Hours attended, Hours transferred, Hours required) {
    return attended + transferred >= required;
}

namespace {

struct Level {
    const char* name;
    int hours;
};
// Thresholds rise with the index. milestoneLevels lists the names in the same order, so an index
// into either means the same level.
constexpr Level Levels[] = {{"None", 0},    {"Bronze", 250},   {"BSilver", 500},
                            {"Gold", 1000}, {"PSilver", 2500}, {"Diamond", 5000}};

} // namespace

const QStringList& milestoneLevels() {
    // The list is built once, on the first call, and shared afterwards.
    static const QStringList levels = [] {
        QStringList l;
        for (const Level& level : Levels)
            l << QLatin1String(level.name);
        return l;
    }();
    return levels;
}

Hours milestoneThreshold(const QString& level) {
    for (const Level& l : Levels)
        if (level == QLatin1String(l.name))
            return Hours::whole(l.hours);
    // A name not in the table gives a default-constructed Hours.
    return {};
}

QString nextMilestoneLevel(const QString& level) {
    const QStringList& l = milestoneLevels();
    const qsizetype i = l.indexOf(level);
    // A name not found (index -1) or the last level, "Diamond", gives an empty string.
    return i >= 0 && i + 1 < l.size() ? l[i + 1] : QString();
}

QString milestoneLevel(double total) {
    const QStringList& l = milestoneLevels();
    const Hours hours = Hours::fromDouble(total);
    // The scan runs from the highest level down and stops before index 0, so "None" is the
    // fallback. Example: 620 hours fails Diamond, PSilver and Gold, then meets BSilver at 500.
    for (int i = int(std::size(Levels)) - 1; i > 0; --i)
        if (hours >= Hours::whole(Levels[i].hours))
            return l[i];
    return l[0];
}

QDate certificationLimit(const QDate& joined, const QDate& graduated, const Options& options) {
    // QDate::addMonths keeps the day or takes the last day of a shorter month.
    if (options.InitialCertRequired)
        return joined.isValid() ? joined.addMonths(options.InitialCertMonths) : QDate();
    return graduated.isValid() ? graduated.addMonths(12) : QDate();
}

Window certificationWindow(int i, bool certifiedBefore, const QDate& joined, const QDate& limit) {
    const int y = joined.year();
    const Window calendar{QDate(y + i, 1, 1), QDate(y + i, 12, 31), WindowKind::CalendarYear};
    // Example, joined 2023-05-10 with no certification yet: window 0 runs 2023-05-10 to
    // 2023-12-31. If the limit is 2024-11-10, window 1 is 2023-05-10 to 2024-11-10. If the limit
    // falls in 2025, window 1 ends on 2024-12-31 and window 2 runs to the limit. Window 3 and
    // later are always calendar years.
    if (i == 0)
        return {joined, QDate(y, 12, 31), WindowKind::YearOfJoining};
    if (certifiedBefore)
        return {calendar.start, calendar.end, WindowKind::AfterCertification};
    if (i > 2)
        return calendar;
    // Until the first certification, hours since joining count, up to the
    // limit date in the year where it falls.
    if (limit.isValid() && limit.year() == y + i)
        return {joined, limit, WindowKind::UpToLimit};
    // Window 2 with its limit in another year, or with no limit, is the plain calendar year.
    return i == 1 ? Window{joined, QDate(y + 1, 12, 31), WindowKind::FirstTwoYears} : calendar;
}

void distinctByDate(std::vector<Activity>& rows, std::vector<Activity>* dropped) {
    // Stable, so that of identical rows the first one read is kept.
    std::stable_sort(rows.begin(), rows.end(), [](const Activity& a, const Activity& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.type != b.type)
            return a.type < b.type;
        return a.hours < b.hours;
    });
    auto kept = rows.begin();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // Because the sort puts identical rows next to each other, each row only needs comparing
        // with the last one kept. That kept row is the first one read.
        if (it != rows.begin() && *it == *(kept - 1)) {
            if (dropped)
                dropped->push_back(*it);
            continue;
        }
        *kept++ = *it;
    }
    // The compaction leaves the unused tail at the end, and it is removed here.
    rows.erase(kept, rows.end());
}

WindowWalk walkWindow(int index, const Window& w, const QDate& graduated,
                      const std::vector<Activity>& rows) {
    WindowWalk walk;
    walk.index = index;
    walk.window = w;
    // lower_bound finds the first row dated on or after the window's start, which needs rows
    // sorted by date.
    auto it = std::lower_bound(rows.begin(), rows.end(), w.start,
                               [](const Activity& a, const QDate& d) { return a.date < d; });
    const Hours needVolunteer = Hours::fromDouble(CertVolunteerHours);
    const Hours needTraining = Hours::fromDouble(CertTrainingHours);
    for (; it != rows.end() && it->date <= w.end; ++it) {
        (it->type == ActivityType::Volunteer ? walk.volunteer : walk.training) +=
            Hours::fromDouble(it->hours);
        // reached is set only once, but the totals go on summing to the window's end, so the walk
        // shows all of the window's hours.
        if (!walk.reached.isValid() && walk.volunteer >= needVolunteer &&
            walk.training >= needTraining) {
            walk.reached = it->date;
            // Hours met before graduation certify on the graduation day, not on the day they were
            // reached.
            walk.certified = graduated > it->date ? graduated : it->date;
        }
    }
    return walk;
}

CertificationOutcome walkWindows(const QDate& joined, const QDate& graduated,
                                 const Options& options, int currentYear,
                                 const std::vector<Activity>& rows,
                                 std::vector<WindowWalk>* trace) {
    CertificationOutcome out;
    if (!joined.isValid())
        return out;
    // Example: joined in 2023 with 2026 as the current year gives n = 3, so windows 0 to 3 are
    // walked.
    const int n = currentYear - joined.year();
    if (n < 0)
        return out;
    const QDate limit = certificationLimit(joined, graduated, options);
    bool before = false;
    for (int i = 0; i <= n; ++i) {
        const WindowWalk walk =
            walkWindow(i, certificationWindow(i, before, joined, limit), graduated, rows);
        // This window's result decides the next window's bounds in certificationWindow.
        before = walk.certified.isValid();
        if (before)
            out.certifications.push_back({i, walk.certified});
        if (trace)
            trace->push_back(walk);
    }
    // certified reflects only the last window walked, the current year's. Earlier certifications
    // stay in the list.
    out.certified = before;
    out.evaluated = true;
    return out;
}

CertificationOutcome certify(const QDate& joined, const QDate& graduated, const Options& options,
                             int currentYear, const std::vector<Activity>& rows,
                             std::vector<WindowWalk>* trace) {
    // Unlike walkWindows, certify also needs a graduation date.
    if (!joined.isValid() || !graduated.isValid())
        return {};
    return walkWindows(joined, graduated, options, currentYear, rows, trace);
}

Hours totalHours(const std::vector<DayHours>& days) {
    Hours total;
    for (const DayHours& d : days)
        total += Hours::fromDouble(d.hours);
    return total;
}

MilestoneOutcome milestones(const std::vector<DayHours>& days) {
    MilestoneOutcome out;
    Hours total;
    QString previous = out.level;
    for (const DayHours& d : days) {
        total += Hours::fromDouble(d.hours);
        // The level is taken from the running total, so a day that jumps two levels records only
        // the higher one. Each change of level records the day on which it happened.
        const QString level = milestoneLevel(total.toDouble());
        if (level != previous) {
            out.crossings.push_back({level, d.date});
            previous = level;
        }
    }
    out.level = previous;
    // Days are sorted by date, so the last entry holds the latest day.
    if (!days.empty())
        out.lastDay = days.back().date;
    return out;
}

} // namespace qf::status
