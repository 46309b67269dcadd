/*
 * Builds SQLite chapter files laid out as older program versions kept them, and fills them with
 * repeatable generated data. oldDefs takes each table's columns from the current schema and then
 * drops or adds columns by version; LocalInformation is defined by hand. OldChapterFile creates
 * every copy-plan table plus LocalInformation under its own connection, records the columns it
 * made, and writes the one LocalInformation row. insert caches one prepared statement per table
 * and column set, and the object owns those queries and the connection until close, which the
 * destructor also runs. fillOldChapter wraps its inserts in begin and commit and returns how many
 * rows it added.
 */
#include "oldchapter.h"

#include "rules/names.h"
#include "store/dates.h"
#include "store/schema.h"
#include "upgrade/copyplan.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qf::test {

namespace {

QString quoted(const QString& n) {
    return '"' + n + '"';
}

QString sqlType(FieldType t) {
    switch (t) {
    case FieldType::Int16:
    case FieldType::Int32:
        return "INTEGER";
    case FieldType::Real:
        return "DOUBLE";
    case FieldType::Bool:
        return "BOOLEAN";
    case FieldType::Date:
        return "DATE";
    default:
        return "TEXT";
    }
}

QList<QPair<QString, QString>> oldDefs(const QString& table, const QString& version) {
    QList<QPair<QString, QString>> cols;
    // The version is compared as a number: "2.1" counts as below 2.2, and text that is not a
    // number reads as 0.
    const double v = version.toDouble();
    if (table == "LocalInformation") {
        cols = {{"Version", "TEXT"}, {"Abbreviation", "TEXT"}};
        // Only version 1.6 gets the nine extra local columns.
        if (v == 1.6)
            cols += {{"Name", "TEXT"},      {"Address", "TEXT"},    {"City", "TEXT"},
                     {"State", "TEXT"},     {"ZipCode", "TEXT"},    {"Webpage", "TEXT"},
                     {"Titles", "INTEGER"}, {"Meeting", "INTEGER"}, {"CertTime", "INTEGER"}};
        return cols;
    }
    const TableDef* def = schemaTable(table);
    for (const FieldDef& f : def->fields) {
        // MemberPaid is left out for every version, and BackgroundCheck only below version 2.2.
        if (table == "Members" &&
            (f.name == "MemberPaid" || (f.name == "BackgroundCheck" && v < 2.2)))
            continue;
        cols.append({f.name, sqlType(f.type)});
    }
    // Version 1.6 Members also get one TEXT column per notes section listed by notesSections16.
    if (table == "Members" && v == 1.6)
        for (const auto& s : upgrade::notesSections16())
            cols.append({s.column, "TEXT"});
    if (table == "Friends") {
        // As Contacts orders them: names first, then the organization, and
        // the phone before the e-mail address.
        QStringList order = {"FriendID",    "Prefix",    "FirstName",  "LastName",     "Suffix",
                             "ReverseName", "WholeName", "PrefixName", "Organization", "Address",
                             "City",        "State",     "ZipCode",    "CityStateZip", "Phone",
                             "Email",       "Provides",  "Notes",      "Newsletter"};
        // A column missing from the order list has index -1 and so sorts before all listed ones.
        std::sort(cols.begin(), cols.end(), [&](const auto& a, const auto& b) {
            return order.indexOf(a.first) < order.indexOf(b.first);
        });
    }
    return cols;
}

} // namespace

QStringList oldColumns(const QString& table, const QString& version) {
    QStringList out;
    for (const auto& c : oldDefs(table, version))
        out << c.first;
    return out;
}

// The UUID makes each file's connection name unique, so several old files can be open at once.
OldChapterFile::OldChapterFile(const QString& path, const QString& version, const QStringList& omit)
    : m_connection("qf_oldfile_" + QUuid::createUuid().toString(QUuid::Id128)) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("cannot create %s", qPrintable(path));
    QStringList tables;
    for (const auto& p : upgrade::copyPlan())
        tables << p.table;
    tables << "LocalInformation";
    QSqlQuery q(db);
    for (const QString& t : tables) {
        QStringList defs;
        for (const auto& [name, type] : oldDefs(t, version)) {
            // Omitted columns are named "Table.Column"; they are left out of both the CREATE
            // statement and m_columns, so columns() reports only what the file has.
            if (omit.contains(t + "." + name))
                continue;
            defs << quoted(name) + " " + type;
            m_columns[t] << name;
        }
        if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t), defs.join(", "))))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    // This single row is the one setLocal's UPDATE, which has no WHERE clause, later changes.
    insert("LocalInformation", {{"Version", version}, {"Abbreviation", "QF-Old"}});
}

OldChapterFile::~OldChapterFile() {
    close();
}

void OldChapterFile::close() {
    // The cached queries are deleted before the connection is removed, so none still uses it. A
    // second call finds nothing left and returns.
    qDeleteAll(m_inserts);
    m_inserts.clear();
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase OldChapterFile::db() const {
    // Passing false returns the connection without trying to open it again.
    return QSqlDatabase::database(m_connection, false);
}

QStringList OldChapterFile::columns(const QString& table) const {
    return m_columns.value(table);
}

void OldChapterFile::insert(const QString& table, const QVariantMap& values) {
    QStringList cols = values.keys();
    // QVariantMap keeps its keys sorted, so the same column set gives the same cache key whatever
    // order the caller wrote it in. For example, InterestID and Interest give
    // "Interests|Interest|InterestID".
    const QString key = table + "|" + cols.join('|');
    // This takes a reference into the map, so the query created below is stored in the cache for
    // later calls.
    QSqlQuery*& q = m_inserts[key];
    if (!q) {
        q = new QSqlQuery(db());
        QStringList names, marks;
        for (const QString& c : cols) {
            names << quoted(c);
            marks << "?";
        }
        if (!q->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(table), names.join(", "), marks.join(", "))))
            qFatal("%s", qPrintable(q->lastError().text()));
    }
    int i = 0;
    for (const QString& c : cols) {
        QVariant v = values.value(c);
        // Dates are stored as ISO text such as "2024-01-01", and bools as 1 or 0; other values are
        // bound unchanged.
        if (v.typeId() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        else if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        q->bindValue(i++, v);
    }
    if (!q->exec())
        qFatal("%s: %s", qPrintable(table), qPrintable(q->lastError().text()));
}

void OldChapterFile::setLocal(const QVariantMap& values) {
    QSqlQuery q(db());
    for (auto it = values.begin(); it != values.end(); ++it) {
        q.prepare(QStringLiteral("UPDATE LocalInformation SET %1 = ?").arg(quoted(it.key())));
        q.addBindValue(it.value());
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

void OldChapterFile::begin() {
    db().transaction();
}

void OldChapterFile::commit() {
    db().commit();
}

qint64 fillOldChapter(OldChapterFile& f, const OldChapterSize& size) {
    // The fixed seed makes the same size produce the same rows on every run.
    QRandomGenerator rnd(7);
    qint64 rows = 0;
    auto add = [&](const QString& t, const QVariantMap& v) {
        f.insert(t, v);
        ++rows;
    };
    // Keys are built as the name plus the date, and the participation rows below refer to classes,
    // trainings, trips and events by these keys.
    auto key = [](const QString& name, const QDate& d) { return name + ' ' + shortDate(d); };
    f.begin();
    const QDate start(size.firstYear, 1, 1);
    for (const char* type : {"Cleanup", "Outreach", "Survey"})
        add("VolunteerEventsType", {{"EventType", type}});
    add("Interests", {{"InterestID", 1}, {"Interest", "Birds"}});
    add("Interests", {{"InterestID", 2}, {"Interest", "Trees"}});
    // Members join at the start of the first year or in one of its months.
    QList<QDate> joined;
    for (int m = 1; m <= size.members; ++m) {
        const QString first = QStringLiteral("First%1").arg(m);
        const QString last = QStringLiteral("Last%1").arg(m);
        const auto names = rules::deriveNames(first, last, {}, {}, false);
        // bounded(365) gives 0 to 364, so each join date falls on 1 January of firstYear or up to
        // 364 days before it.
        const QDate j = start.addDays(-int(rnd.bounded(365)));
        joined << j;
        QVariantMap v{{"MemberID", m},
                      {"FirstName", first},
                      {"LastName", last},
                      {"ReverseName", names.reverseName},
                      {"WholeName", names.wholeName},
                      {"PrefixName", names.prefixName},
                      {"Address", QStringLiteral("%1 Main St").arg(m)},
                      {"City", "Springfield"},
                      {"State", "IL"},
                      {"ZipCode", "62701-"},
                      {"CityStateZip", rules::cityStateZip("Springfield", "IL", "62701-")},
                      {"DateJoined", j},
                      {"Active", true},
                      {"CurrentWaiver", m % 3 == 0},
                      {"MemberLeft", false}};
        // Every 4th member gets notes, every 5th an interest level, and every 3rd a current
        // waiver.
        if (m % 4 == 0)
            v.insert("Notes", QStringLiteral("Prefers weekend events, member %1.").arg(m));
        add("Members", v);
        if (m % 5 == 0)
            add("InterestLevels", {{"MemberID", m}, {"Interest", "Birds"}, {"InterestLevel", 3}});
    }
    // Each year adds a fixed 72 rows: 1 course, 10 classes a week apart, 10 trainings, 6 trips, 20
    // events each spanning 60 days, 12 monthly meetings on the 10th, 12 board meetings a week
    // later, and 1 officer. Each member then adds 15 rows a year. Example: with 10 members and 1
    // year, 5 + 10 + 2 + 72 + 150 + 8 = 247 rows.
    for (int y = 0; y < size.years; ++y) {
        const QDate ys = start.addYears(y);
        const QString course = QStringLiteral("Course %1").arg(ys.year());
        add("Courses",
            {{"CourseID", y + 1}, {"Course", course}, {"CourseDate", ys}, {"ClassHours", 40}});
        QStringList classes, trainings, trips, events;
        QList<QDate> eventStarts;
        for (int c = 0; c < 10; ++c) {
            const QDate d = ys.addDays(7 * c);
            classes << key(QStringLiteral("Class %1").arg(c + 1), d);
            add("Classes", {{"Course", course},
                            {"Class", classes.last()},
                            {"ClassName", QStringLiteral("Class %1").arg(c + 1)},
                            {"ClassDate", d},
                            {"ClassHours", 4.0}});
        }
        for (int t = 0; t < 10; ++t) {
            const QDate d = ys.addDays(30 + 30 * t);
            trainings << key(QStringLiteral("Training %1").arg(t + 1), d);
            add("AdvancedTraining", {{"Training", trainings.last()},
                                     {"TrainingName", QStringLiteral("Training %1").arg(t + 1)},
                                     {"TrainingDate", d},
                                     {"TrainingHours", 2.5}});
        }
        for (int t = 0; t < 6; ++t) {
            const QDate d = ys.addDays(40 + 50 * t);
            trips << key(QStringLiteral("Trip %1").arg(t + 1), d);
            add("FieldTrips", {{"Trip", trips.last()},
                               {"TripName", QStringLiteral("Trip %1").arg(t + 1)},
                               {"TripDate", d},
                               {"TripHours", 6.0}});
        }
        for (int e = 0; e < 20; ++e) {
            const QDate d = ys.addDays(15 * e);
            events << key(QStringLiteral("Event %1").arg(e + 1), d);
            eventStarts << d;
            add("VolunteerEvents", {{"Event", events.last()},
                                    {"EventName", QStringLiteral("Event %1").arg(e + 1)},
                                    {"EventStart", d},
                                    {"EventEnd", d.addDays(60)},
                                    {"EventType", "Cleanup"},
                                    {"NumberReached", 10 + e}});
        }
        for (int mo = 0; mo < 12; ++mo) {
            const QDate d = ys.addMonths(mo).addDays(9);
            add("MonthlyMeetings",
                {{"Meeting", d}, {"ProgramTitle", "Program"}, {"Attendance", 20}});
            add("BoardMeetings", {{"Meeting", d.addDays(7)}, {"ProgramTitle", "Board"}});
        }
        add("Officers", {{"Year", ys.year()},
                         {"StartDate", ys},
                         {"EndDate", ys.addYears(1).addDays(-1)},
                         {"Office", "President"},
                         {"Member", "First1 Last1"}});
        for (int m = 1; m <= size.members; ++m) {
            // One draw per member per year picks that member's trainings, trip, meetings and
            // events. It also sets event hours to 2 + r % 5, which ranges from 2 to 6.
            const int r = int(rnd.bounded(1000));
            // Only in the first year, every 10th member attends the first 8 classes.
            if (y == 0 && m % 10 == 0)
                for (const QString& c : classes.mid(0, 8))
                    add("ClassParticipation", {{"MemberID", m}, {"Class", c}, {"Recommend", "Y"}});
            // The offsets keep the picks distinct: 0 to 2 of 10 trainings, months 0, 3, 6 and 9 of
            // 12, and 0 to 15 of 20 events. Meeting dates use the same day-of-month offsets as the
            // meeting rows, so each participation matches an existing meeting.
            for (int t = 0; t < 3; ++t)
                add("AdvancedTrainingParticipation",
                    {{"MemberID", m}, {"Training", trainings[(r + t) % trainings.size()]}});
            add("FieldTripParticipation", {{"MemberID", m}, {"Trip", trips[r % trips.size()]}});
            for (int mo = 0; mo < 4; ++mo)
                add("MonthlyMeetingParticipation",
                    {{"MemberID", m}, {"Meeting", ys.addMonths((r + 3 * mo) % 12).addDays(9)}});
            add("BoardMeetingParticipation",
                {{"MemberID", m}, {"Meeting", ys.addMonths(r % 12).addDays(16)}});
            for (int e = 0; e < 6; ++e) {
                const int ev = (r + 3 * e) % events.size();
                add("VolunteerEventsParticipation", {{"MemberID", m},
                                                     {"Event", events[ev]},
                                                     {"EventDate", eventStarts[ev].addDays(e)},
                                                     {"EventHours", 2.0 + (r % 5)},
                                                     {"TravelHours", 0.5}});
            }
        }
    }
    // A single commit covers every row added here. The LocalInformation row written by the
    // constructor is not included in the count.
    f.commit();
    return rows;
}

} // namespace qf::test
