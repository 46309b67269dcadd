#pragma once
// The sample chapter's builder: plans the chapter year by year with a seeded
// random source and writes every row through the table objects. Internal to
// demo*.cpp.

#include "demo/demo.h"
#include "demo/demonames.h"
#include "demo/demorandom.h"

#include <QDate>
#include <map>
#include <vector>

namespace qf::demo {

struct DemoError {
    QString message;
};

enum class Profile { Lapsed, Light, Steady, Keen, Star };

struct ClassInfo {
    QString key;
    QDate date;
    double hours;
};

struct CourseInfo {
    QString name;
    QDate date;
    std::vector<ClassInfo> classes;
};

struct EventInfo {
    QString key;
    QDate start, end;
    bool ongoing;
};

struct DatedActivity {
    QString key;
    QDate date;
};

// What happens in one calendar year.
struct YearPlan {
    int year = 0;
    int course = -1; // index into courses, -1 when the year has none
    std::vector<EventInfo> events;
    std::vector<DatedActivity> trainings, trips;
    std::vector<QDate> monthly, board;
    std::vector<int> officers; // MemberIDs on the board
};

struct MemberPlan {
    int id = 0;
    QString name;       // WholeName
    QDate joined, stop; // takes part from joined to stop, both included
    Profile profile = Profile::Light;
    double yearlyHours = 0; // fixed hours per year; 0: drawn year by year
    double trainingsPerYear = 0;
    int course = -1;
    std::vector<int> classes; // indices of the course's classes attended
    int makeUp = -1;          // index of a missed class made up in the next course
    bool transfer = false;
    QDate graduation;
};

// Keeps the record rules' messages so that a refused row can be named with
// its reason.
class DemoMessages : public Messages {
public:
    QStringList errors;
    void error(const QString& t) override { errors << t; }
    void information(const QString&) override {}
    bool confirm(const QString&, ConfirmButtons) override { return true; }
};

class Builder {
public:
    Builder(TDataModuleQF& dm, const DemoOptions& options, DemoMessages& messages,
            const std::function<void(const QString&)>& progress);
    void run();
    DemoStats stats;

private:
    // Writing (demo.cpp)
    using Values = QList<QPair<QString, QVariant>>;
    void put(Table& t, const Values& values);
    void removeRow(Table& t, const QString& column, const QVariant& value);
    void counted(const QString& table, int n = 1);
    void say(const QString& text);

    // Lookups, contacts, friends (demo.cpp)
    void writeLookups();
    void writeContacts();
    void writeFriends();
    void writeInterestLevels();
    QString contact(Random& r);
    QString activeMemberName(Random& r, const QDate& on);

    // Activities of a year (demoyear.cpp)
    void planCourseDates();
    void writeCourse(YearPlan& y, const QDate& date);
    void writeEvents(YearPlan& y);
    void writeTrainings(YearPlan& y);
    void writeTrips(YearPlan& y);
    void writeMeetings(YearPlan& y);
    void writeOfficers(YearPlan& y);

    // People (demomembers.cpp)
    void planCohorts();
    void writeCohort(YearPlan& y, int size);
    void writeTransfers(YearPlan& y);
    void writePendingApplicants();
    void writeMember(const Person& p, MemberPlan& plan);
    void planMember(MemberPlan& m, int forcedSlot);
    void planClasses(MemberPlan& m, bool forced);

    // Participation (demoparticipation.cpp)
    void writeParticipation();
    void writeMemberParticipation(const MemberPlan& m);
    void writeVolunteerYear(const MemberPlan& m, const YearPlan& y, const QDate& a, const QDate& b,
                            Random& r);
    // Non-member volunteers a member brought and hours granted by exception
    // (demoextrahours.cpp); the showcase member always has both.
    void writeExtraHours(const MemberPlan& m, bool showcase);

    TDataModuleQF& m_dm;
    DemoOptions m_options;
    DemoMessages& m_messages;
    const std::function<void(const QString&)>& m_progress;
    Random m_random;
    Names m_names;
    QDate m_today;
    int m_firstYear = 0;

    std::vector<CourseInfo> m_courses;
    std::map<int, QDate> m_courseDates; // year -> first class, years with a course
    std::map<int, int> m_cohortSizes;
    std::map<int, std::vector<QDate>> m_transferDates; // year -> joining days
    int m_nextId = 1;                                  // applicants and members share the numbers
    std::vector<YearPlan> m_years;
    std::vector<MemberPlan> m_members;
    QStringList m_contacts;
    std::map<QString, int> m_counts;
};

} // namespace qf::demo
