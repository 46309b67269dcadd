#pragma once
// The per-member arithmetic of the status evaluation, free of any database:
// activity, the certification windows and their walk, and the volunteer
// milestone levels. The evaluation feeds it with rows read in bulk.

#include "store/programstate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace qf::status {

// A member is active while the last activity lies at most this many days
// before today.
inline constexpr int ActiveDays = 365;
// Hours a certification window needs.
inline constexpr double CertVolunteerHours = 40;
inline constexpr double CertTrainingHours = 8;

bool isActive(const QDate& lastActivity, const QDate& today);

// The milestone level of a volunteer-hour total: "None", "Bronze",
// "BSilver", "Gold", "PSilver" or "Diamond".
QString milestoneLevel(double hours);
// Every level, lowest first.
const QStringList& milestoneLevels();

// The last day of the first certification: DateJoined plus InitialCertMonths
// months when the initial certification is required, otherwise
// GraduationDate plus 12 months (a shorter month gives its last day).
QDate certificationLimit(const QDate& joined, const QDate& graduated, const Options& options);

struct Window {
    QDate start, end; // both included
};
// Window i (0 = the year of joining) given whether window i - 1 certified.
Window certificationWindow(int i, bool certifiedBefore, const QDate& joined, const QDate& limit);

enum class ActivityType { Volunteer = 1, Training = 2 };

struct Activity {
    QDate date;
    ActivityType type;
    double hours;
    bool operator==(const Activity& o) const {
        return date == o.date && type == o.type && hours == o.hours;
    }
};

// Sorts by date and keeps one of identical rows (same type, date and hours),
// as the union of a window's rows does.
void distinctByDate(std::vector<Activity>& rows);

struct Certification {
    int window;
    QDate date; // Year is date.year()
};

struct CertificationOutcome {
    std::vector<Certification> certifications;
    bool certified = false; // the result of the last window (the current year)
    bool evaluated = false; // false: no window was evaluated (nothing known)
};

// Walks the windows 0..currentYear - year(joined). rows must come from
// distinctByDate. Nothing is evaluated without both dates or when the member
// joined after the current year.
CertificationOutcome certify(const QDate& joined, const QDate& graduated, const Options& options,
                             int currentYear, const std::vector<Activity>& rows);

struct Crossing {
    QString level;
    QDate date; // null for hours that carry no date
};

struct MilestoneOutcome {
    std::vector<Crossing> crossings;
    QString level = QStringLiteral("None");
    QDate lastDay; // the last day row, null when there is none
};

struct DayHours {
    QDate date; // null sorts first
    double hours;
};
// Runs the daily volunteer sums in date order and records a row each time the
// level changes. days must be sorted by date, one entry per day.
MilestoneOutcome milestones(const std::vector<DayHours>& days);

} // namespace qf::status
