#pragma once
// The per-member arithmetic of the status evaluation, free of any database:
// activity, the certification windows and their walk, and the volunteer
// milestone levels. The evaluation feeds it with rows read in bulk.

#include "store/hours.h"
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
// The first day on which a member whose last activity was on this day is no
// longer active; null for no activity.
QDate firstInactiveDay(const QDate& lastActivity);
// LastActive: the later of the graduation date and the last activity.
QDate lastActiveDate(const QDate& graduated, const QDate& lastActivity);

// Whether class hours (attended and carried over) reach the course's hours,
// compared as exact decimals.
bool graduates(Hours attended, Hours transferred, Hours required);

// The milestone level of a volunteer-hour total: "None", "Bronze",
// "BSilver", "Gold", "PSilver" or "Diamond".
QString milestoneLevel(double hours);
// Every level, lowest first.
const QStringList& milestoneLevels();
// The volunteer hours at which a level begins ("None" begins at 0).
Hours milestoneThreshold(const QString& level);
// The level after this one; empty after the highest.
QString nextMilestoneLevel(const QString& level);

// The last day of the first certification: DateJoined plus InitialCertMonths
// months when the initial certification is required, otherwise
// GraduationDate plus 12 months (a shorter month gives its last day).
QDate certificationLimit(const QDate& joined, const QDate& graduated, const Options& options);

// Why a certification window has its bounds.
enum class WindowKind {
    YearOfJoining,      // window 0: from joining to the end of that year
    AfterCertification, // a calendar year: the window before certified
    CalendarYear,       // a calendar year: the first years are over
    UpToLimit,          // not yet certified: from joining to the limit date
    FirstTwoYears,      // not yet certified: from joining to the end of the next year
};

struct Window {
    QDate start, end; // both included
    WindowKind kind = WindowKind::CalendarYear;
};
// Window i (0 = the year of joining) given whether window i - 1 certified.
Window certificationWindow(int i, bool certifiedBefore, const QDate& joined, const QDate& limit);

// What is missing of a number of hours, rounded up to a hundredth; nothing
// when they are reached.
Hours hoursMissing(Hours have, double need);

enum class ActivityType { Volunteer = 1, Training = 2 };

struct Activity {
    QDate date;
    ActivityType type;
    double hours;
    int source = -1; // the row it was read from, when the rows were kept
    // Identical rows are the same type, date and hours, whatever their source.
    bool operator==(const Activity& o) const {
        return date == o.date && type == o.type && hours == o.hours;
    }
};

// Sorts by date and keeps one of identical rows (same type, date and hours),
// as the union of a window's rows does: the first one read. The others go to
// *dropped when given.
void distinctByDate(std::vector<Activity>& rows, std::vector<Activity>* dropped = nullptr);

// One window walked: its hours and, when it certified, the day.
struct WindowWalk {
    int index = 0;
    Window window;
    QDate reached;             // the row on which both totals were first met; null if never
    QDate certified;           // reached, or the graduation date when that is later
    Hours volunteer, training; // every row of the window
};
// Walks the rows (from distinctByDate) that fall in the window.
WindowWalk walkWindow(int index, const Window& w, const QDate& graduated,
                      const std::vector<Activity>& rows);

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
// joined after the current year. Each window walked goes to *trace when given.
CertificationOutcome certify(const QDate& joined, const QDate& graduated, const Options& options,
                             int currentYear, const std::vector<Activity>& rows,
                             std::vector<WindowWalk>* trace = nullptr);
// The same walk without the need of a graduation date (the windows as they
// stand until one is known); nothing without a joining date.
CertificationOutcome walkWindows(const QDate& joined, const QDate& graduated,
                                 const Options& options, int currentYear,
                                 const std::vector<Activity>& rows,
                                 std::vector<WindowWalk>* trace = nullptr);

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
// The volunteer hours of all the days.
Hours totalHours(const std::vector<DayHours>& days);
// Runs the daily volunteer sums in date order and records a row each time the
// level changes. days must be sorted by date, one entry per day.
MilestoneOutcome milestones(const std::vector<DayHours>& days);

} // namespace qf::status
