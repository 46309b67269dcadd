#include "status/memberfacts.h"

#include "store/dates.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace qf::status {

namespace {

constexpr int SlotOffset = 32768;

QSqlQuery run(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw EngineError{q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                 : q.lastError().databaseText()};
    return q;
}

// The next row; a read error (a damaged page) is thrown, never taken for
// the end of the rows.
bool more(QSqlQuery& q) {
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw EngineError{q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                 : q.lastError().databaseText()};
    return false;
}

int digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

void later(QDate& current, const QDate& candidate) {
    if (candidate.isValid() && (!current.isValid() || candidate > current))
        current = candidate;
}

// Hours as a number; an empty value counts nothing.
double hoursOf(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

QDate storedDate(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString s = v.toString();
    // The stored form first, without the general parser's cost.
    if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
        const int d[8] = {digit(s[0]), digit(s[1]), digit(s[2]), digit(s[3]),
                          digit(s[5]), digit(s[6]), digit(s[8]), digit(s[9])};
        if (std::all_of(std::begin(d), std::end(d), [](int x) { return x >= 0; }))
            return QDate(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3], d[4] * 10 + d[5],
                         d[6] * 10 + d[7]);
    }
    return parseStoredDate(s);
}

namespace {

// A date read as the bytes of its stored text (selected "CAST(x AS BLOB)"):
// the engine hands the bytes over without widening them to UTF-16 first,
// which is most of what reading a row of dates costs.
QDate storedDateOfBytes(const QVariant& v) {
    if (v.isNull() || v.typeId() != QMetaType::QByteArray)
        return storedDate(v);
    const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
    const char* s = b.constData();
    if (b.size() == 10 && s[4] == '-' && s[7] == '-') {
        auto d = [s](int i) { return s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1; };
        const int x[8] = {d(0), d(1), d(2), d(3), d(5), d(6), d(8), d(9)};
        if (std::all_of(std::begin(x), std::end(x), [](int n) { return n >= 0; }))
            return QDate(x[0] * 1000 + x[1] * 100 + x[2] * 10 + x[3], x[4] * 10 + x[5],
                         x[6] * 10 + x[7]);
    }
    return storedDate(QString::fromUtf8(b));
}

} // namespace

MemberRecord* MemberFacts::member(int id) {
    const int s = id + SlotOffset;
    if (s < 0 || s >= int(m_slot.size()) || m_slot[s] < 0)
        return nullptr;
    return &members[m_slot[s]];
}

void MemberFacts::readMembers(const Table& t) {
    auto col = [&](const char* name) { return t.fieldIndex(QLatin1String(name)); };
    const int id = col("MemberID"), whole = col("WholeName"), first = col("FirstName"),
              last = col("LastName"), course = col("Course"), joined = col("DateJoined"),
              grad = col("GraduationDate"), lastActive = col("LastActive"), active = col("Active"),
              graduated = col("Graduated"), certified = col("Certified"),
              level = col("MilestoneLevel");
    const int defaults[] = {col("Race"),           col("Gender"),       col("Education"),
                            col("MilestoneLevel"), col("Active"),       col("Graduated"),
                            col("Certified"),      col("CurrentWaiver")};
    m_slot.assign(2 * SlotOffset, -1);
    members.clear();
    members.reserve(t.rows().size());
    const QList<Row>& rows = t.rows();
    for (int r = 0; r < rows.size(); ++r) {
        const QList<QVariant>& v = rows[r].values;
        // A member without a number cannot have participation rows.
        if (v[id].isNull())
            continue;
        MemberRecord m;
        m.id = v[id].toInt();
        m.row = r;
        m.name = v[whole].toString();
        if (m.name.isEmpty())
            m.name = (v[first].toString() + " " + v[last].toString()).trimmed();
        m.course = v[course];
        m.dateJoined = v[joined].toDate();
        m.graduationDate = v[grad].toDate();
        m.stored = {v[lastActive], v[active], v[graduated], v[grad], v[certified], v[level], false};
        for (int d : defaults)
            m.stored.needsDefaults = m.stored.needsDefaults || v[d].isNull();
        m_slot[m.id + SlotOffset] = int(members.size());
        members.push_back(std::move(m));
    }
    m_volunteerRows.assign(members.size(), {});
}

void MemberFacts::readCourses(const QSqlDatabase& db) {
    QSqlQuery q = run(db, "SELECT Course, ClassHours FROM Courses ORDER BY rowid");
    while (more(q)) {
        const QString name = q.value(0).toString();
        if (!m_courses.contains(name))
            m_courses.insert(name, q.value(1));
        const QString folded = name.toCaseFolded();
        if (!m_coursesFolded.contains(folded))
            m_coursesFolded.insert(folded, q.value(1));
    }
}

std::optional<double> MemberFacts::requiredHours(const QVariant& course, QString* why) const {
    const QString name = course.toString();
    if (name.isEmpty()) {
        *why = QStringLiteral("has no course");
        return std::nullopt;
    }
    auto it = m_courses.constFind(name);
    const bool exact = it != m_courses.constEnd();
    auto folded = m_coursesFolded.constFind(name.toCaseFolded());
    if (!exact && folded == m_coursesFolded.constEnd()) {
        *why = QStringLiteral("course \"%1\" does not exist").arg(name);
        return std::nullopt;
    }
    const QVariant hours = exact ? *it : *folded;
    if (hours.isNull()) {
        *why = QStringLiteral("course \"%1\" has no class hours").arg(name);
        return std::nullopt;
    }
    return hours.toDouble();
}

void MemberFacts::readVolunteerHours(const QSqlDatabase& db) {
    QSqlQuery q = run(db, "SELECT MemberID, CAST(EventDate AS BLOB), EventHours, TravelHours "
                          "FROM VolunteerEventsParticipation");
    while (more(q)) {
        const MemberRecord* m = member(q.value(0).toInt());
        if (!m || q.value(0).isNull())
            continue;
        m_volunteerRows[m - members.data()].push_back(
            {storedDateOfBytes(q.value(1)), hoursOf(q.value(2)) + hoursOf(q.value(3))});
    }
    for (size_t i = 0; i < members.size(); ++i) {
        std::vector<DayHours>& rows = m_volunteerRows[i];
        MemberRecord& m = members[i];
        std::stable_sort(rows.begin(), rows.end(),
                         [](const DayHours& a, const DayHours& b) { return a.date < b.date; });
        for (const DayHours& r : rows) {
            if (!m.volunteerDays.empty() && m.volunteerDays.back().date == r.date)
                m.volunteerDays.back().hours += r.hours;
            else
                m.volunteerDays.push_back(r);
            if (r.date.isValid())
                m.activities.push_back({r.date, ActivityType::Volunteer, r.hours});
        }
        if (!rows.empty())
            later(m.lastActivity, rows.back().date);
        rows = {};
    }
}

void MemberFacts::readTrainings(const QSqlDatabase& db) {
    QSqlQuery q = run(db, "SELECT p.MemberID, CAST(a.TrainingDate AS BLOB), a.TrainingHours "
                          "FROM AdvancedTrainingParticipation p "
                          "JOIN AdvancedTraining a ON a.Training = p.Training");
    while (more(q)) {
        MemberRecord* m = member(q.value(0).toInt());
        if (!m || q.value(0).isNull())
            continue;
        const QDate d = storedDateOfBytes(q.value(1));
        later(m->lastActivity, d);
        if (d.isValid())
            m->activities.push_back({d, ActivityType::Training, hoursOf(q.value(2))});
    }
}

// A statement giving MemberID and a latest date per member.
void MemberFacts::readLatest(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q = run(db, sql);
    while (more(q))
        if (MemberRecord* m = q.value(0).isNull() ? nullptr : member(q.value(0).toInt()))
            later(m->lastActivity, storedDate(q.value(1)));
}

void MemberFacts::readClasses(const QSqlDatabase& db) {
    QSqlQuery q = run(db, "SELECT p.MemberID, max(c.ClassDate), sum(c.ClassHours) "
                          "FROM ClassParticipation p JOIN Classes c ON c.Class = p.Class "
                          "GROUP BY p.MemberID");
    while (more(q)) {
        MemberRecord* m = q.value(0).isNull() ? nullptr : member(q.value(0).toInt());
        if (!m)
            continue;
        later(m->lastActivity, storedDate(q.value(1)));
        m->classHours = hoursOf(q.value(2));
    }
}

void MemberFacts::readTransfers(const QSqlDatabase& db) {
    QSqlQuery q = run(db, "SELECT MemberID, Event, Date, Hours FROM Transfer "
                          "WHERE Event IN ('Classes', 'Training', 'Volunteer') ORDER BY rowid");
    while (more(q)) {
        MemberRecord* m = q.value(0).isNull() ? nullptr : member(q.value(0).toInt());
        if (!m)
            continue;
        const QString kind = q.value(1).toString();
        const double hours = hoursOf(q.value(3));
        if (kind == QLatin1String("Classes")) {
            m->transferClassHours += hours;
            continue;
        }
        const QDate d = storedDate(q.value(2));
        if (d.isValid())
            m->activities.push_back({d,
                                     kind == QLatin1String("Training") ? ActivityType::Training
                                                                       : ActivityType::Volunteer,
                                     hours});
    }
}

void MemberFacts::load(TDataModuleQF& dm) {
    const QSqlDatabase db = dm.database();
    readMembers(dm.TableMembers);
    readCourses(db);
    readVolunteerHours(db);
    readTrainings(db);
    readClasses(db);
    readLatest(db, "SELECT p.MemberID, max(f.TripDate) FROM FieldTripParticipation p "
                   "JOIN FieldTrips f ON f.Trip = p.Trip GROUP BY p.MemberID");
    if (dm.state.options.MeetingsAffectActivity) {
        readLatest(db, "SELECT MemberID, max(Meeting) FROM BoardMeetingParticipation "
                       "GROUP BY MemberID");
        readLatest(db, "SELECT MemberID, max(Meeting) FROM MonthlyMeetingParticipation "
                       "GROUP BY MemberID");
    }
    readTransfers(db);
    for (MemberRecord& m : members)
        distinctByDate(m.activities);
}

} // namespace qf::status
