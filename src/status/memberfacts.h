#pragma once
// What the status evaluation knows of every member, read in bulk: one pass
// over each participation table with set-based statements, sorted out per
// member in memory. The member rows come from TableMembers (open, in
// MemberID order).

#include "status/standing.h"
#include "store/datamodule.h"

#include <QHash>
#include <optional>
#include <vector>

namespace qf::status {

struct StoredStanding {
    QVariant lastActive, active, graduated, graduationDate, certified, milestoneLevel;
    // Some column that the member rules fill when empty is empty.
    bool needsDefaults = false;
};

struct MemberRecord {
    int id = 0;
    int row = 0; // index in TableMembers
    QString name;
    QVariant course;
    QDate dateJoined, graduationDate;

    // The latest date of the member's volunteer days, field trips, classes,
    // advanced trainings and (with MeetingsAffectActivity) meetings.
    QDate lastActivity;
    double classHours = 0;         // classes attended
    double transferClassHours = 0; // "Classes" hours carried over
    // Volunteer and training rows of the certification windows, by date,
    // identical rows once.
    std::vector<Activity> activities;
    // Volunteer hours per day, by date.
    std::vector<DayHours> volunteerDays;

    StoredStanding stored;
};

class MemberFacts {
public:
    // Reads everything. Throws EngineError when a statement fails.
    void load(TDataModuleQF& dm);

    // The class hours the course requires; nothing (with the reason) when
    // the member has no course or the course is unknown.
    std::optional<double> requiredHours(const QVariant& course, QString* why) const;

    std::vector<MemberRecord> members; // in MemberID order

private:
    MemberRecord* member(int id);
    void readMembers(const Table& t);
    void readCourses(const QSqlDatabase& db);
    void readVolunteerHours(const QSqlDatabase& db);
    void readTrainings(const QSqlDatabase& db);
    void readLatest(const QSqlDatabase& db, const QString& sql);
    void readClasses(const QSqlDatabase& db);
    void readTransfers(const QSqlDatabase& db);

    std::vector<int> m_slot; // MemberID + 32768 -> index in members, -1 for none
    QHash<QString, QVariant> m_courses, m_coursesFolded;
    // Raw volunteer rows before they are summed per day.
    std::vector<std::vector<DayHours>> m_volunteerRows;
};

struct EngineError {
    QString message;
};

// A date stored as "yyyy-MM-dd" (or any stored form), null when empty.
QDate storedDate(const QVariant& v);

} // namespace qf::status
