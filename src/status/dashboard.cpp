#include "status/dashboard.h"

#include "status/forecast.h"
#include "status/memberfacts.h"
#include "status/standing.h"
#include "store/dates.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace qf::status {

namespace {

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!ok || !q.exec())
        throw EngineError{q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                 : q.lastError().databaseText()};
    return q;
}

// The next row; a read error is thrown, never taken for the end.
bool more(QSqlQuery& q) {
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw EngineError{q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                 : q.lastError().databaseText()};
    return false;
}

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

    // The month of the last 24 a date falls in, or the year before of one
    // of the first 12 of them (the months 25 to 36 back).
    MonthFigures* monthOf(const QDate& date) {
        const int i = monthNumber(date) - first;
        if (i < 0 || i >= Dashboard::Months + 12)
            return nullptr;
        if (i >= 12)
            return &d.months[i - 12];
        return &d.yearBefore[i];
    }
    // A month 13 to 24 back is also the year before of one 12 months later.
    MonthFigures* yearBeforeOf(const QDate& date) {
        const int i = monthNumber(date) - first;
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
            if (q.value(0).isNull())
                continue;
            const int id = q.value(0).toInt();
            QString name = q.value(1).toString();
            if (name.isEmpty())
                name = (q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString()).trimmed();
            d.names.emplace_back(id, name);
            ++d.members;
            for (int k = 0; k < 3; ++k)
                if (q.value(4 + k).toBool())
                    d.standing[k].members.push_back(id);
            const int level = std::max<qsizetype>(0, levels.indexOf(q.value(7).toString()));
            d.milestones[level].members.push_back(id);
        }
    }

    void hours(const QString& sql, Figure MonthFigures::*kind, bool byType) {
        const QDate from = QDate(first / 12, first % 12 + 1, 1);
        const QDate yearEnd = QDate(d.today.year() + 1, 1, 1);
        QSqlQuery q = run(db, sql, {isoDate(from), isoDate(yearEnd)});
        while (more(q)) {
            if (q.value(0).isNull())
                continue;
            const int id = q.value(0).toInt();
            const QDate date = storedDate(q.value(1));
            if (!date.isValid())
                continue;
            const Hours h = Hours::fromVariant(q.value(2)) + Hours::fromVariant(q.value(3));
            if (MonthFigures* m = monthOf(date))
                add(m->*kind, id, h);
            if (MonthFigures* m = yearBeforeOf(date))
                add(m->*kind, id, h);
            if (byType && date.year() == d.today.year()) {
                QString type = q.value(4).toString().trimmed();
                if (type.isEmpty())
                    type = QStringLiteral("(no type)");
                Figure& f = types[type];
                f.caption = type;
                add(f, id, h);
            }
        }
    }

    void topTypes() {
        std::vector<Figure> all;
        for (auto& [type, f] : types)
            all.push_back(std::move(f));
        std::stable_sort(all.begin(), all.end(),
                         [](const Figure& a, const Figure& b) { return a.hours > b.hours; });
        if (all.size() > size_t(Dashboard::TopEventTypes))
            all.resize(Dashboard::TopEventTypes);
        d.eventTypes = std::move(all);
    }
};

} // namespace

QString Dashboard::nameOf(int memberId) const {
    const auto it =
        std::lower_bound(names.begin(), names.end(), memberId,
                         [](const std::pair<int, QString>& p, int id) { return p.first < id; });
    return it != names.end() && it->first == memberId ? it->second : QString();
}

QDate dashboardFirstMonth(const QDate& today) {
    const QDate month(today.year(), today.month(), 1);
    return month.addMonths(-(Dashboard::Months - 1) - 12);
}

std::optional<Dashboard> computeDashboard(TDataModuleQF& dm, QString* error) {
    Dashboard d;
    d.today = dm.state.today();
    const QDate first = dashboardFirstMonth(d.today);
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
        r.hours(QStringLiteral("SELECT p.MemberID, p.EventDate, p.EventHours, p.TravelHours, "
                               "e.EventType FROM VolunteerEventsParticipation p "
                               "LEFT JOIN VolunteerEvents e ON e.Event = p.Event "
                               "WHERE p.EventDate >= ? AND p.EventDate < ?"),
                &MonthFigures::volunteer, true);
        r.hours(QStringLiteral("SELECT p.MemberID, a.TrainingDate, a.TrainingHours, NULL "
                               "FROM AdvancedTrainingParticipation p "
                               "JOIN AdvancedTraining a ON a.Training = p.Training "
                               "WHERE a.TrainingDate >= ? AND a.TrainingDate < ?"),
                &MonthFigures::training, false);
        r.hours(QStringLiteral("SELECT p.MemberID, c.ClassDate, c.ClassHours, NULL "
                               "FROM ClassParticipation p JOIN Classes c ON c.Class = p.Class "
                               "WHERE c.ClassDate >= ? AND c.ClassDate < ?"),
                &MonthFigures::classes, false);
    } catch (const EngineError& e) {
        *error = e.message;
        return std::nullopt;
    }
    r.topTypes();

    const std::optional<Forecast> f = forecastMembers(dm, Dashboard::ForecastDays, error);
    if (!f)
        return std::nullopt;
    d.risks = {named(QStringLiteral("At risk")), named(QStringLiteral("Short this year")),
               named(QStringLiteral("First certification due")),
               named(QStringLiteral("Becoming inactive"))};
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
