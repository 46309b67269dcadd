/*
 * Gathers the dashboard's figures: member standing and milestone groups, per-month volunteer,
 * training and class hours with the same month a year earlier, this year's leading event types,
 * and the forecast's risk groups. computeDashboard lays out the month slots, then a Reader reads
 * the members and three hours statements. Any EngineError thrown there becomes the error text and
 * an empty result. On SQLite the hours rows are stepped through the sqlite3 API (EngineRows),
 * otherwise through QSqlQuery (QueryRows), and read is a template over both. Figures collect
 * member ids with repeats, and settle sorts and de-duplicates them at the end.
 */
#include "status/dashboard.h"

#include "status/forecast.h"
#include "status/memberfacts.h"
#include "status/standing.h"
#include "status/statusquery.h"
#include "store/dates.h"
#include "store/engine.h"
#include "store/enginehandle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace qf::status {

namespace {

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    return runStatement(db, sql, binds);
}

bool more(QSqlQuery& q) {
    return nextRow(q);
}

// Many rows read straight from the engine, without a value object for each
// column: the hours statements return a row for every participation of
// three years. The values are bound as text. A server's rows come through
// Qt's SQL layer.
class EngineRows {
public:
    // The raw handle comes from engineHandle. Without one, a non-SQLite connection falls back to
    // QSqlQuery, and SQLite throws.
    EngineRows(const QSqlDatabase& db, const QString& sql, const QStringList& binds)
        : m_db(engineHandle(db)), m_stmt(nullptr, sqlite3_finalize) {
        if (!m_db && engineOf(db).kind() != EngineKind::Sqlite) {
            QVariantList values;
            for (const QString& b : binds)
                values << b;
            m_query = std::make_unique<QSqlQuery>(run(db, sql, values));
            return;
        }
        if (!m_db)
            throw EngineError{QStringLiteral("The database is not open.")};
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) !=
            SQLITE_OK)
            throw EngineError{QString::fromUtf8(sqlite3_errmsg(m_db))};
        // Held by the unique_ptr before binding, so a bind failure that throws still finalizes the
        // statement.
        m_stmt.reset(stmt);
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray b = binds[i].toUtf8();
            // Placeholders are numbered from 1. SQLITE_TRANSIENT makes SQLite copy the text,
            // because b is destroyed at the end of each iteration.
            if (sqlite3_bind_text(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK)
                throw EngineError{QString::fromUtf8(sqlite3_errmsg(m_db))};
        }
    }
    // The next row; a read error is thrown, never taken for the end.
    bool next() {
        if (m_query)
            return more(*m_query);
        const int rc = sqlite3_step(m_stmt.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw EngineError{QString::fromUtf8(sqlite3_errmsg(m_db))};
    }
    bool isNull(int column) const {
        if (m_query)
            return m_query->value(column).isNull();
        return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL;
    }
    int integer(int column) const {
        return m_query ? m_query->value(column).toInt() : sqlite3_column_int(m_stmt.get(), column);
    }
    QString text(int column) const {
        if (m_query)
            return m_query->value(column).toString();
        // The text is fetched before its byte count, as SQLite requires. A NULL gives a null
        // pointer and 0 bytes, so an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt.get(), column));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt.get(), column));
    }
    // A stored number as Hours takes it; null is 0, and a number stored as
    // text is read as Hours reads a text.
    Hours hours(int column) const {
        if (m_query)
            return Hours::fromVariant(m_query->value(column));
        switch (sqlite3_column_type(m_stmt.get(), column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // Integer and real values both go through double. A text or blob value falls to the
            // default branch and is read from its text.
            return Hours::fromDouble(sqlite3_column_double(m_stmt.get(), column));
        default:
            return Hours::fromVariant(text(column));
        }
    }

private:
    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_stmt;
    std::unique_ptr<QSqlQuery> m_query;
};

// The same rows through Qt's SQL layer, for a server's connection.
class QueryRows {
public:
    QueryRows(const QSqlDatabase& db, const QString& sql, const QStringList& binds)
        : m_q(run(db, sql, QVariantList(binds.begin(), binds.end()))) {}
    bool next() { return more(m_q); }
    bool isNull(int column) const { return m_q.isNull(column); }
    int integer(int column) const { return m_q.value(column).toInt(); }
    QString text(int column) const { return m_q.value(column).toString(); }
    Hours hours(int column) const { return Hours::fromVariant(m_q.value(column)); }

private:
    QSqlQuery m_q;
};

// The member is appended once per row, so repeats are expected here; settle removes them.
void add(Figure& f, int memberId, Hours hours) {
    f.hours += hours;
    f.members.push_back(memberId);
}

// Members ascending and each once; the count follows them.
void settle(Figure& f) {
    std::sort(f.members.begin(), f.members.end());
    f.members.erase(std::unique(f.members.begin(), f.members.end()), f.members.end());
    f.count = int(f.members.size());
}

// Consecutive months differ by exactly 1, even across a year end: December of year 1999 is 23999
// and January of 2000 is 24000. Subtracting two numbers therefore gives a month distance.
int monthNumber(const QDate& d) {
    return d.year() * 12 + d.month() - 1;
}

Figure named(const QString& caption) {
    Figure f;
    f.caption = caption;
    return f;
}

struct Reader {
    const QSqlDatabase& db;
    Dashboard& d;
    int first = 0; // month number of the earliest month read
    std::map<QString, Figure> types;

    // The month of the last 24 a month number falls in, or the year before
    // of one of the first 12 of them (the months 25 to 36 back).
    MonthFigures* monthOf(int number) {
        // i is the distance from the earliest month. i below 12 falls only in yearBefore[i]. From
        // 12 up to Months + 11 it falls in months[i - 12]. For example, i = 15 (with Months above
        // 15) goes to months[3] here and to yearBefore[15] through yearBeforeOf. Anything beyond
        // yields nullptr.
        const int i = number - first;
        if (i < 0 || i >= Dashboard::Months + 12)
            return nullptr;
        if (i >= 12)
            return &d.months[i - 12];
        return &d.yearBefore[i];
    }
    // A month 13 to 24 back is also the year before of one 12 months later.
    MonthFigures* yearBeforeOf(int number) {
        // Covers i from 12 to Months - 1, the part of yearBefore that monthOf does not fill.
        // Together the two fill yearBefore[i] for every i below Months.
        const int i = number - first;
        if (i < 12 || i >= Dashboard::Months)
            return nullptr;
        return &d.yearBefore[i];
    }

    void members() {
        QSqlQuery q = run(db, QStringLiteral("SELECT MemberID, WholeName, FirstName, LastName, "
                                             "Active, Certified, Graduated, MilestoneLevel "
                                             "FROM Members ORDER BY MemberID"));
        const QStringList& levels = milestoneLevels();
        for (const QString& l : levels)
            d.milestones.push_back(named(l));
        d.standing = {named(QStringLiteral("Active")), named(QStringLiteral("Certified")),
                      named(QStringLiteral("Graduated"))};
        while (more(q)) {
            // Rows without an id are skipped entirely and are not counted in d.members.
            if (q.value(0).isNull())
                continue;
            const int id = q.value(0).toInt();
            QString name = q.value(1).toString();
            // Falls back to first and last name. trimmed drops the space when either part is
            // empty.
            if (name.isEmpty())
                name = (q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString()).trimmed();
            // The rows arrive ordered by MemberID, so names stays sorted for nameOf's binary
            // search.
            d.names.emplace_back(id, name);
            ++d.members;
            // Columns 4 to 6 line up with the Active, Certified and Graduated entries of
            // d.standing.
            for (int k = 0; k < 3; ++k)
                if (q.value(4 + k).toBool())
                    d.standing[k].members.push_back(id);
            // A level not in the list, or an empty one, gives indexOf -1, which max raises to 0,
            // so such members count under the first level.
            const int level = std::max<qsizetype>(0, levels.indexOf(q.value(7).toString()));
            d.milestones[level].members.push_back(id);
        }
    }

    // Rows of MemberID, month number, two hours, the event type and a flag
    // set for the rows of today's year (null for the others).
    void hours(const QString& sql, const QStringList& binds, Figure MonthFigures::*kind) {
        if (engineOf(db).kind() == EngineKind::Sqlite) {
            EngineRows q(db, sql, binds);
            read(q, kind);
        } else {
            QueryRows q(db, sql, binds);
            read(q, kind);
        }
    }
    template <class Rows> void read(Rows& q, Figure MonthFigures::*kind) {
        while (q.next()) {
            // A row without a member or month cannot be placed and is dropped.
            if (q.isNull(0) || q.isNull(1))
                continue;
            const int id = q.integer(0);
            const int month = q.integer(1);
            // Event and travel hours are added; the training and class statements send NULL in the
            // second column, which reads as 0.
            const Hours h = q.hours(2) + q.hours(3);
            if (MonthFigures* m = monthOf(month))
                add(m->*kind, id, h);
            if (MonthFigures* m = yearBeforeOf(month))
                add(m->*kind, id, h);
            // Column 5 is set only for this year's rows, so only they count toward the event
            // types.
            if (q.isNull(5))
                continue;
            QString name = q.isNull(4) ? QString() : q.text(4).trimmed();
            if (name.isEmpty())
                name = QStringLiteral("(no type)");
            Figure& f = types[name];
            f.caption = name;
            add(f, id, h);
        }
    }

    void topTypes() {
        std::vector<Figure> all;
        // The Figures are moved out of the map, which is not read again. The map's name order
        // makes ties sort by name.
        for (auto& [type, f] : types)
            all.push_back(std::move(f));
        // stable_sort keeps that name order among equal hours. Only the TopEventTypes largest are
        // kept.
        std::stable_sort(all.begin(), all.end(),
                         [](const Figure& a, const Figure& b) { return a.hours > b.hours; });
        if (all.size() > size_t(Dashboard::TopEventTypes))
            all.resize(Dashboard::TopEventTypes);
        d.eventTypes = std::move(all);
    }
};

} // namespace

QString Dashboard::nameOf(int memberId) const {
    // Binary search over names sorted by id; an unknown id gives an empty string.
    const auto it =
        std::lower_bound(names.begin(), names.end(), memberId,
                         [](const std::pair<int, QString>& p, int id) { return p.first < id; });
    return it != names.end() && it->first == memberId ? it->second : QString();
}

QDate dashboardFirstMonth(const QDate& today) {
    // Goes back Months - 1 + 12 months from the first of today's month, so months[Months - 1] is
    // today's month and yearBefore[0] is the earliest month. With Months at 24 that is 35 months
    // back.
    const QDate month(today.year(), today.month(), 1);
    return month.addMonths(-(Dashboard::Months - 1) - 12);
}

std::optional<Dashboard> computeDashboard(TDataModuleQF& dm, QString* error) {
    Dashboard d;
    d.today = dm.state.today();
    const QDate first = dashboardFirstMonth(d.today);
    // yearBefore[i] is always the month 12 before months[i], so the two lists compare month by
    // month.
    d.months.resize(Dashboard::Months);
    d.yearBefore.resize(Dashboard::Months);
    for (int i = 0; i < Dashboard::Months; ++i) {
        d.yearBefore[i].month = first.addMonths(i);
        d.months[i].month = first.addMonths(i + 12);
    }
    const QSqlDatabase db = dm.database();
    Reader r{db, d, monthNumber(first), {}};
    try {
        r.members();
        // The month number (year * 12 + month - 1); the dates outside the
        // bound limits are never read.
        const Engine& engine = engineOf(db);
        const auto month = [&](const char* column) {
            return engine.monthNumber(QString::fromLatin1(column));
        };
        // The read runs from the earliest month up to the first day of next year. Rows later in
        // this year than today's month fall outside every month slot through monthOf, but still
        // count toward the event types.
        const QString from = isoDate(first), yearStart = isoDate(QDate(d.today.year(), 1, 1)),
                      end = isoDate(QDate(d.today.year() + 1, 1, 1));
        r.hours(QStringLiteral("SELECT p.MemberID, %1, p.EventHours, p.TravelHours, "
                               "CASE WHEN p.EventDate >= ? THEN e.EventType END, "
                               "CASE WHEN p.EventDate >= ? THEN 1 END "
                               "FROM VolunteerEventsParticipation p "
                               "LEFT JOIN VolunteerEvents e ON e.Event = p.Event "
                               "WHERE p.EventDate >= ? AND p.EventDate < ?")
                    .arg(month("p.EventDate")),
                {yearStart, yearStart, from, end}, &MonthFigures::volunteer);
        r.hours(QStringLiteral("SELECT p.MemberID, %1, a.TrainingHours, NULL, NULL, NULL "
                               "FROM AdvancedTrainingParticipation p "
                               "JOIN AdvancedTraining a ON a.Training = p.Training "
                               "WHERE a.TrainingDate >= ? AND a.TrainingDate < ?")
                    .arg(month("a.TrainingDate")),
                {from, end}, &MonthFigures::training);
        r.hours(QStringLiteral("SELECT p.MemberID, %1, c.ClassHours, NULL, NULL, NULL "
                               "FROM ClassParticipation p JOIN Classes c ON c.Class = p.Class "
                               "WHERE c.ClassDate >= ? AND c.ClassDate < ?")
                    .arg(month("c.ClassDate")),
                {from, end}, &MonthFigures::classes);
    } catch (const EngineError& e) {
        *error = e.message;
        return std::nullopt;
    }
    r.topTypes();

    // forecastMembers fills error itself when it fails.
    const std::optional<Forecast> f = forecastMembers(dm, Dashboard::ForecastDays, error);
    if (!f)
        return std::nullopt;
    d.risks = {named(QStringLiteral("At risk")), named(QStringLiteral("Short this year")),
               named(QStringLiteral("First certification due")),
               named(QStringLiteral("Becoming inactive"))};
    // A member with any risk is in "At risk"; the other three groups follow the forecast's single
    // flags.
    for (const ForecastRow& m : f->members) {
        if (!m.risks.isEmpty())
            d.risks[0].members.push_back(m.memberId);
        if (m.shortAfterCertifying)
            d.risks[1].members.push_back(m.memberId);
        if (m.firstCertificationDue)
            d.risks[2].members.push_back(m.memberId);
        if (m.becomingInactive)
            d.risks[3].members.push_back(m.memberId);
    }

    // Every Figure is settled last, after all rows and risks are in, so each count is of distinct
    // members.
    for (std::vector<Figure>* list : {&d.standing, &d.milestones, &d.eventTypes, &d.risks})
        for (Figure& x : *list)
            settle(x);
    for (std::vector<MonthFigures>* list : {&d.months, &d.yearBefore})
        for (MonthFigures& m : *list)
            for (Figure* x : {&m.volunteer, &m.training, &m.classes})
                settle(*x);
    return d;
}

} // namespace qf::status
