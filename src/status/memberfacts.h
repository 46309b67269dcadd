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

// A participation or transfer row as read, kept when the facts are read
// for an explanation.
struct SourceRow {
    QString what; // "Volunteer event Food drive 3/4/2026", "Transfer (Training)", ...
    QDate date;
    ActivityType type = ActivityType::Volunteer;
    double hours = 0;
    // Why the row is no certification row (no date, another kind of
    // transfer, an unknown training); empty when it is one.
    QString excluded;
};

// What to read: every member, or one; with or without the rows themselves.
struct FactsScope {
    std::optional<int> memberId;
    bool keepRows = false;
};

struct MemberRecord {
    int id = 0;
    int row = 0; // index in TableMembers
    QString name;
    QString email;
    QVariant course;
    QDate dateJoined, graduationDate;

    // The latest date of the member's volunteer days, field trips, classes,
    // advanced trainings and (with MeetingsAffectActivity) meetings.
    QDate lastActivity;
    const char* lastActivityKind = nullptr; // "volunteer event", "class", ...
    double classHours = 0;                  // classes attended
    double transferClassHours = 0;          // "Classes" hours carried over
    // Volunteer and training rows of the certification windows, by date,
    // identical rows once.
    std::vector<Activity> activities;
    // Volunteer hours per day, by date.
    std::vector<DayHours> volunteerDays;

    // Only with FactsScope::keepRows: every row read (Activity::source
    // indexes it) and the certification rows left out as identical to one
    // kept.
    std::vector<SourceRow> rows;
    std::vector<Activity> duplicates;

    StoredStanding stored;
};

class MemberFacts {
public:
    // Reads everything of the members in the members table (open; the
    // evaluation's is in MemberID order) within the scope. Throws
    // EngineError when a statement fails.
    void load(TDataModuleQF& dm, const Table& membersTable, const FactsScope& scope = {});
    // The same with the members read apart from the data module's members
    // table (which screens keep positioned), in MemberID order.
    void loadApart(TDataModuleQF& dm, const FactsScope& scope = {});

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
    void readLatest(const QSqlDatabase& db, const QString& sql, const char* kind);
    void readClasses(const QSqlDatabase& db);
    void readTransfers(const QSqlDatabase& db);

    // " WHERE <column> = ?" (or AND) with the member of the scope; empty for all.
    QString only(const char* column, bool where = true) const;
    QVariantList binds() const;
    static int addRow(MemberRecord& m, SourceRow row);

    FactsScope m_scope;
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
