/*
 * Gathers, for each member, what the standing evaluation works from: the member row with its
 * stored standing, the course class hours, dated volunteer and training activities, class hours,
 * the latest dates of other participation, and transfers. load reads the members table first.
 * Every SQL reader then finds a member through the slot index that readMembers builds, and drops
 * rows for unknown numbers. A FactsScope can narrow each statement to one member and keep each
 * read row as a SourceRow that says why it does not count. The readers push dated activities and
 * advance the last activity through later(); distinctByDate runs once at the end.
 */
#include "status/memberfacts.h"
#include "status/statusquery.h"

#include "store/chapterdb.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace qf::status {

namespace {

// With this offset, member numbers -32768 through 32767 map to slots 0 through 65535 of m_slot;
// member() returns null for a number outside that range.
constexpr int SlotOffset = 32768;

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    return runStatement(db, sql, binds);
}

bool more(QSqlQuery& q) {
    return nextRow(q);
}

// Only ASCII digits give 0 to 9. Anything else gives -1, so the fast date path can reject the
// text.
int digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

// Keeps the latest valid date across all readers, with the kind that produced it. Only a strictly
// later date replaces it, so on a tie the first reader keeps its kind.
void later(MemberRecord& m, const QDate& candidate, const char* kind) {
    if (candidate.isValid() && (!m.lastActivity.isValid() || candidate > m.lastActivity)) {
        m.lastActivity = candidate;
        m.lastActivityKind = kind;
    }
}

// Hours as a number; an empty value counts nothing.
double hoursOf(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// The value may be null, already a QDate, or stored text.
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
    // Any other form, including non-digits in the date positions, goes to parseStoredDate.
    return parseStoredDate(s);
}

namespace {

// A date read as the bytes of its stored text (selected "CAST(x AS BLOB)"):
// the engine hands the bytes over without widening them to UTF-16 first,
// which is most of what reading a row of dates costs.
QDate storedDateOfBytes(const QVariant& v) {
    // Values that are null or did not arrive as bytes take the text path.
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
    // Bytes that do not match the stored form are decoded as UTF-8 and parsed as text.
    return storedDate(QString::fromUtf8(b));
}

} // namespace

// m_slot holds the index into members, or -1 for a number that has no member.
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
              level = col("MilestoneLevel"), email = col("Email");
    // A null in any of these columns marks the member's stored standing as needing defaults.
    const int defaults[] = {col("Race"),           col("Gender"),       col("Education"),
                            col("MilestoneLevel"), col("Active"),       col("Graduated"),
                            col("Certified"),      col("CurrentWaiver")};
    // The slots are reset on every load, so slots from an earlier load cannot point into the new
    // members vector.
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
        // The position counts skipped rows too, so row indexes t.rows() directly.
        m.row = r;
        m.name = v[whole].toString();
        if (m.name.isEmpty())
            m.name = (v[first].toString() + " " + v[last].toString()).trimmed();
        m.course = v[course];
        // The index is negative when the table has no Email column.
        if (email >= 0)
            m.email = v[email].toString().trimmed();
        m.dateJoined = v[joined].toDate();
        m.graduationDate = v[grad].toDate();
        m.stored = {v[lastActive], v[active], v[graduated], v[grad], v[certified], v[level], false};
        for (int d : defaults)
            m.stored.needsDefaults = m.stored.needsDefaults || v[d].isNull();
        // If a MemberID repeats, the later record takes the slot, so member() finds it.
        m_slot[m.id + SlotOffset] = int(members.size());
        members.push_back(std::move(m));
    }
    // Holds one bucket per member, parallel to members, filled by readVolunteerHours.
    m_volunteerRows.assign(members.size(), {});
}

void MemberFacts::readCourses(const QSqlDatabase& db) {
    // The rows are read in rowid order and only the first occurrence of a name is kept, so the
    // earliest row wins when two rows share a name or fold to the same name.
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

// An exact name is preferred; otherwise the case-folded name is used, so "first aid" finds "First
// Aid". An empty course, an unknown course or null class hours gives nothing, with the reason in
// *why.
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

// Without a member scope this is empty, so every member is read. With one, it appends "WHERE col =
// ?" or "AND col = ?", whose placeholder binds() fills.
QString MemberFacts::only(const char* column, bool where) const {
    if (!m_scope.memberId)
        return {};
    return QStringLiteral(" %1 %2 = ?")
        .arg(where ? QLatin1String("WHERE") : QLatin1String("AND"), QLatin1String(column));
}

QVariantList MemberFacts::binds() const {
    return m_scope.memberId ? QVariantList{*m_scope.memberId} : QVariantList{};
}

// The returned index into m.rows is what an activity stores as its source.
int MemberFacts::addRow(MemberRecord& m, SourceRow row) {
    m.rows.push_back(std::move(row));
    return int(m.rows.size()) - 1;
}

void MemberFacts::readVolunteerHours(const QSqlDatabase& db) {
    // Event is selected as the fifth column only when rows are kept, matching q.value(4) below.
    // The date goes through dateAsStored, so it can arrive as the bytes that storedDateOfBytes
    // reads.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT MemberID, %2, EventHours, "
                                     "TravelHours%1 FROM VolunteerEventsParticipation")
                              .arg(m_scope.keepRows ? ", Event" : "",
                                   engineOf(db).dateAsStored(QStringLiteral("EventDate"))) +
                          only("MemberID"),
                      binds());
    std::vector<std::vector<int>> sources(members.size());
    while (more(q)) {
        MemberRecord* m = member(q.value(0).toInt());
        // A null MemberID converts to 0, which could match a member numbered 0; the null check
        // excludes it.
        if (!m || q.value(0).isNull())
            continue;
        const size_t i = m - members.data();
        const DayHours day{storedDateOfBytes(q.value(1)),
                           hoursOf(q.value(2)) + hoursOf(q.value(3))};
        m_volunteerRows[i].push_back(day);
        if (m_scope.keepRows)
            sources[i].push_back(addRow(*m, {"Volunteer event " + q.value(4).toString(), day.date,
                                             ActivityType::Volunteer, day.hours,
                                             day.date.isValid() ? QString() : "it has no date"}));
    }
    for (size_t i = 0; i < members.size(); ++i) {
        std::vector<DayHours>& rows = m_volunteerRows[i];
        MemberRecord& m = members[i];
        // Sorting indexes instead of rows keeps k pointing at the matching entry in sources[i].
        // The stable sort keeps rows with the same date in the order they were read.
        std::vector<size_t> order(rows.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return rows[a].date < rows[b].date; });
        for (size_t k : order) {
            const DayHours& r = rows[k];
            // Rows on the same day merge into one volunteerDays entry; for example, 2 h and 3 h on
            // one date give a single day of 5 h. Each dated row still becomes its own activity.
            if (!m.volunteerDays.empty() && m.volunteerDays.back().date == r.date)
                m.volunteerDays.back().hours += r.hours;
            else
                m.volunteerDays.push_back(r);
            if (r.date.isValid())
                m.activities.push_back({r.date, ActivityType::Volunteer, r.hours,
                                        m_scope.keepRows ? sources[i][k] : -1});
        }
        // After sorting, the last day is the latest one.
        if (!m.volunteerDays.empty())
            later(m, m.volunteerDays.back().date, "volunteer event");
        // Frees the bucket once its rows are merged.
        rows = {};
    }
}

void MemberFacts::readTrainings(const QSqlDatabase& db) {
    // Kept rows name trainings that do not exist too.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT p.MemberID, %2, "
                                     "a.TrainingHours, p.Training, a.Training IS NULL "
                                     "FROM AdvancedTrainingParticipation p "
                                     "%1 JOIN AdvancedTraining a ON a.Training = p.Training")
                              .arg(m_scope.keepRows ? "LEFT" : "",
                                   engineOf(db).dateAsStored(QStringLiteral("a.TrainingDate"))) +
                          only("p.MemberID"),
                      binds());
    while (more(q)) {
        MemberRecord* m = member(q.value(0).toInt());
        if (!m || q.value(0).isNull())
            continue;
        const QDate d = storedDateOfBytes(q.value(1));
        int source = -1;
        if (m_scope.keepRows) {
            const bool unknown = q.value(4).toBool();
            source = addRow(*m, {"Advanced training " + q.value(3).toString(), d,
                                 ActivityType::Training, hoursOf(q.value(2)),
                                 unknown       ? QStringLiteral("no such advanced training")
                                 : d.isValid() ? QString()
                                               : QStringLiteral("it has no date")});
            if (unknown)
                continue;
        }
        // later ignores invalid dates, so an undated training does not move the last activity.
        later(*m, d, "advanced training");
        if (d.isValid())
            m->activities.push_back({d, ActivityType::Training, hoursOf(q.value(2)), source});
    }
}

// A statement giving MemberID and a latest date per member.
void MemberFacts::readLatest(const QSqlDatabase& db, const QString& sql, const char* kind) {
    QSqlQuery q = run(db, sql, binds());
    while (more(q))
        if (MemberRecord* m = q.value(0).isNull() ? nullptr : member(q.value(0).toInt()))
            later(*m, storedDate(q.value(1)), kind);
}

void MemberFacts::readClasses(const QSqlDatabase& db) {
    // There is one row per member with the latest class date and the summed class hours. Classes
    // move the last activity and set classHours, but they add no activity.
    QSqlQuery q = run(db,
                      "SELECT p.MemberID, max(c.ClassDate), sum(c.ClassHours) "
                      "FROM ClassParticipation p JOIN Classes c ON c.Class = p.Class" +
                          only("p.MemberID") + " GROUP BY p.MemberID",
                      binds());
    while (more(q)) {
        MemberRecord* m = q.value(0).isNull() ? nullptr : member(q.value(0).toInt());
        if (!m)
            continue;
        later(*m, storedDate(q.value(1)), "class");
        m->classHours = hoursOf(q.value(2));
    }
}

void MemberFacts::readTransfers(const QSqlDatabase& db) {
    // Kept rows take in the transfers of every kind.
    QSqlQuery q = run(
        db,
        QStringLiteral("SELECT MemberID, Event, Date, Hours FROM Transfer WHERE %1")
                .arg(m_scope.keepRows ? "1 = 1" : "Event IN ('Classes', 'Training', 'Volunteer')") +
            only("MemberID", false) + " ORDER BY rowid",
        binds());
    while (more(q)) {
        MemberRecord* m = q.value(0).isNull() ? nullptr : member(q.value(0).toInt());
        if (!m)
            continue;
        const QString kind = q.value(1).toString();
        const double hours = hoursOf(q.value(3));
        const QDate d = storedDate(q.value(2));
        // Only Training and Volunteer transfers become activities. Any other kind is typed
        // Volunteer but is only recorded as a row. Transfers never move the last activity.
        const bool counts = kind == QLatin1String("Training") || kind == QLatin1String("Volunteer");
        const ActivityType type =
            kind == QLatin1String("Training") ? ActivityType::Training : ActivityType::Volunteer;
        int source = -1;
        if (m_scope.keepRows)
            source = addRow(*m, {"Transfer (" + kind + ")", d, type, hours,
                                 kind == QLatin1String("Classes")
                                     ? QStringLiteral("class hours count toward graduation only")
                                 : !counts     ? QStringLiteral("a transfer of another kind")
                                 : d.isValid() ? QString()
                                               : QStringLiteral("it has no date")});
        // A Classes transfer adds to transferClassHours and adds no activity.
        if (kind == QLatin1String("Classes")) {
            m->transferClassHours += hours;
            continue;
        }
        if (counts && d.isValid())
            m->activities.push_back({d, type, hours, source});
    }
}

void MemberFacts::loadApart(TDataModuleQF& dm, const FactsScope& scope) {
    // Collects the table's error text for the exception. Confirmations are refused and information
    // is dropped.
    struct Capture : Messages {
        QString text;
        void error(const QString& t) override { text = t; }
        void information(const QString&) override {}
        bool confirm(const QString&, ConfirmButtons) override { return false; }
    } capture;
    Table table(QStringLiteral("FactsMembers"), QStringLiteral("Members"), dm.connectionName());
    table.setMessages(&capture);
    if (scope.memberId)
        table.setWhere(QStringLiteral("MemberID = ?"), {*scope.memberId});
    table.setOrder({QStringLiteral("MemberID")});
    if (!table.open())
        throw EngineError{capture.text.isEmpty() ? QStringLiteral("The members cannot be read.")
                                                 : capture.text};
    load(dm, table, scope);
}

void MemberFacts::load(TDataModuleQF& dm, const Table& membersTable, const FactsScope& scope) {
    // m_scope is set first because only() and binds() read it in every reader.
    m_scope = scope;
    const QSqlDatabase db = dm.database();
    // The members must be read before any SQL reader, since member() and m_volunteerRows depend on
    // them.
    readMembers(membersTable);
    readCourses(db);
    readVolunteerHours(db);
    readTrainings(db);
    readClasses(db);
    readLatest(db,
               "SELECT p.MemberID, max(f.TripDate) FROM FieldTripParticipation p "
               "JOIN FieldTrips f ON f.Trip = p.Trip" +
                   only("p.MemberID") + " GROUP BY p.MemberID",
               "field trip");
    // Meetings affect the last activity only when this option is set.
    if (dm.state.options.MeetingsAffectActivity) {
        readLatest(db,
                   "SELECT MemberID, max(Meeting) FROM BoardMeetingParticipation" +
                       only("MemberID") + " GROUP BY MemberID",
                   "board meeting");
        readLatest(db,
                   "SELECT MemberID, max(Meeting) FROM MonthlyMeetingParticipation" +
                       only("MemberID") + " GROUP BY MemberID",
                   "monthly meeting");
    }
    readTransfers(db);
    // Each member's activities pass through distinctByDate after every reader has added to them.
    // The duplicates list is collected only when rows are kept.
    for (MemberRecord& m : members)
        distinctByDate(m.activities, m_scope.keepRows ? &m.duplicates : nullptr);
}

} // namespace qf::status
