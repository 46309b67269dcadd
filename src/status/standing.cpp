#include "status/standing.h"

#include "store/hours.h"

#include <algorithm>

namespace qf::status {

bool isActive(const QDate& lastActivity, const QDate& today) {
    return lastActivity.isValid() && lastActivity.daysTo(today) <= ActiveDays;
}

const QStringList& milestoneLevels() {
    static const QStringList levels = {"None", "Bronze", "BSilver", "Gold", "PSilver", "Diamond"};
    return levels;
}

QString milestoneLevel(double total) {
    const QStringList& l = milestoneLevels();
    const Hours hours = Hours::fromDouble(total);
    if (hours >= Hours::whole(5000))
        return l[5];
    if (hours >= Hours::whole(2500))
        return l[4];
    if (hours >= Hours::whole(1000))
        return l[3];
    if (hours >= Hours::whole(500))
        return l[2];
    if (hours >= Hours::whole(250))
        return l[1];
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
    const Window calendar{QDate(y + i, 1, 1), QDate(y + i, 12, 31)};
    if (i == 0)
        return {joined, QDate(y, 12, 31)};
    if (i > 2 || certifiedBefore)
        return calendar;
    // Until the first certification, hours since joining count, up to the
    // limit date in the year where it falls.
    if (limit.isValid() && limit.year() == y + i)
        return {joined, limit};
    return i == 1 ? Window{joined, QDate(y + 1, 12, 31)} : calendar;
}

void distinctByDate(std::vector<Activity>& rows) {
    std::sort(rows.begin(), rows.end(), [](const Activity& a, const Activity& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.type != b.type)
            return a.type < b.type;
        return a.hours < b.hours;
    });
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

namespace {

// The certification date of one window, or a null date.
QDate walkWindow(const Window& w, const QDate& graduated, const std::vector<Activity>& rows) {
    auto it = std::lower_bound(rows.begin(), rows.end(), w.start,
                               [](const Activity& a, const QDate& d) { return a.date < d; });
    Hours volunteer, training;
    const Hours needVolunteer = Hours::fromDouble(CertVolunteerHours);
    const Hours needTraining = Hours::fromDouble(CertTrainingHours);
    for (; it != rows.end() && it->date <= w.end; ++it) {
        (it->type == ActivityType::Volunteer ? volunteer : training) +=
            Hours::fromDouble(it->hours);
        if (volunteer >= needVolunteer && training >= needTraining)
            return graduated > it->date ? graduated : it->date;
    }
    return {};
}

} // namespace

CertificationOutcome certify(const QDate& joined, const QDate& graduated, const Options& options,
                             int currentYear, const std::vector<Activity>& rows) {
    CertificationOutcome out;
    if (!joined.isValid() || !graduated.isValid())
        return out;
    const int n = currentYear - joined.year();
    if (n < 0)
        return out;
    const QDate limit = certificationLimit(joined, graduated, options);
    bool before = false;
    for (int i = 0; i <= n; ++i) {
        const QDate d = walkWindow(certificationWindow(i, before, joined, limit), graduated, rows);
        before = d.isValid();
        if (before)
            out.certifications.push_back({i, d});
    }
    out.certified = before;
    out.evaluated = true;
    return out;
}

MilestoneOutcome milestones(const std::vector<DayHours>& days) {
    MilestoneOutcome out;
    Hours total;
    QString previous = out.level;
    for (const DayHours& d : days) {
        total += Hours::fromDouble(d.hours);
        const QString level = milestoneLevel(total.toDouble());
        if (level != previous) {
            out.crossings.push_back({level, d.date});
            previous = level;
        }
    }
    out.level = previous;
    if (!days.empty())
        out.lastDay = days.back().date;
    return out;
}

} // namespace qf::status
