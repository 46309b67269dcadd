#include "reports/activitysummaries.h"

#include "store/datamodule.h"

#include <QHash>
#include <QSqlQuery>

namespace qf::reports {

using namespace misc;

namespace {

struct Kind {
    QString table, participation, key, participationKey, name, date, hours;
    QString stateHours, stateMembers; // after "PreviousYear" or "Total"
};

Kind kindOf(ActivityKind k) {
    switch (k) {
    case ActivityKind::AdvancedTraining:
        return {"AdvancedTraining",
                "AdvancedTrainingParticipation",
                "Training",
                "Training",
                "TrainingName",
                "TrainingDate",
                "TrainingHours",
                "TrainingHours",
                {}};
    case ActivityKind::Classes:
        return {"Classes",   "ClassParticipation", "Class",      "Class",    "ClassName",
                "ClassDate", "ClassHours",         "ClassHours", "InClasses"};
    case ActivityKind::FieldTrips:
        return {"FieldTrips", "FieldTripParticipation", "Trip", "Trip", "TripName", "TripDate",
                "TripHours",  "FieldTripHours",         {}};
    }
    return {};
}

QString stateName(const Run& run, const QString& suffix) {
    return (run.period.dated() ? QStringLiteral("PreviousYear") : QStringLiteral("Total")) + suffix;
}

QString dateKey(const QVariant& name, const QVariant& date) {
    return (name.isNull() ? QStringLiteral("\x01") : name.toString()) + QChar(0) +
           (date.isNull() ? QStringLiteral("\x01") : date.toString());
}

// Whether two values group together as the engine groups them: nulls with
// nulls, other values by equality.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

} // namespace

bool buildActivitySummary(Run& run, ActivityKind kind, ReportData* list) {
    const Kind k = kindOf(kind);
    *list = withColumns({{"Name", FieldType::Text},
                         {"Date", FieldType::Date},
                         {"Members", FieldType::Int32},
                         {"Hours", FieldType::Real},
                         {"RecommendNo", FieldType::Int32},
                         {"RecommendYes", FieldType::Int32}});
    const QString range =
        run.period.dated() ? QStringLiteral(" and %1 >= ? and %1 <= ?").arg(k.date) : QString();
    const QString join = QStringLiteral("%1 join %2 on %1.%3 = %2.%4")
                             .arg(k.table, k.participation, k.key, k.participationKey);
    QSqlQuery q(run.dm.database());
    // Each activity, matched on its whole name and date.
    if (!run.exec(q,
                  QStringLiteral("select %1, %2, count(MemberID), %3, "
                                 "sum(case when Recommend = 'N' then 1 else 0 end), "
                                 "sum(case when Recommend = 'Y' then 1 else 0 end) from %4 "
                                 "where 1 = 1%5 group by %1, %2 order by %1, %2")
                      .arg(k.name, k.date, hundredthsSum(k.hours), join, range),
                  run.rangeBinds()))
        return false;
    QHash<QString, int> rowOf;
    QList<qint64> rowHundredths;
    qint64 total = 0;
    while (q.next()) {
        rowOf.insert(dateKey(q.value(0), q.value(1)), list->rows.size());
        rowHundredths << hundredthsOf(q.value(3));
        total += hundredthsOf(q.value(3));
        list->rows.append({cutText(q.value(0), 25), dateValue(q.value(1)), q.value(2).toInt(),
                           QVariant(), q.value(4).toInt(), q.value(5).toInt()});
    }
    if (!run.finished(q))
        return false;
    const bool any = !list->rows.isEmpty();
    QString members =
        QStringLiteral("select distinct MemberID from %1 where 1 = 1%2").arg(join, range);
    QVariantList memberBinds = run.rangeBinds();
    if (kind == ActivityKind::Classes) {
        // Make-up classes count as attendance of the class made up in; one
        // without an attendance row in the list is left out of the list.
        const QString makeUp = QStringLiteral("Classes join ClassMakeUp on Classes.Class = "
                                              "ClassMakeUp.MakeUpClass");
        if (!run.exec(q,
                      QStringLiteral("select ClassName, ClassDate, count(MemberID), %1 from %2 "
                                     "where 1 = 1%3 group by ClassName, ClassDate")
                          .arg(hundredthsSum("ClassHours"), makeUp, range),
                      run.rangeBinds()))
            return false;
        while (q.next()) {
            total += hundredthsOf(q.value(3));
            const auto it = rowOf.constFind(dateKey(q.value(0), q.value(1)));
            if (it == rowOf.constEnd())
                continue;
            QVariantList& row = list->rows[*it];
            row[2] = row[2].toInt() + q.value(2).toInt();
            rowHundredths[*it] += hundredthsOf(q.value(3));
        }
        if (!run.finished(q))
            return false;
        members += QStringLiteral(" union select distinct MemberID from %1 where 1 = 1%2")
                       .arg(makeUp, range);
        memberBinds += run.rangeBinds();
    }
    for (int i = 0; i < list->rows.size(); ++i)
        list->rows[i][3] = double(rowHundredths[i]) / 100.0;
    run.totals.hours = double(total) / 100.0;
    if (kind == ActivityKind::Classes || any) {
        if (!run.exec(q, "select count(MemberID) from (" + members + ")", memberBinds))
            return false;
        if (q.next())
            run.totals.members = q.value(0).toInt();
        if (!run.finished(q))
            return false;
        list->rows.append({QStringLiteral("Total"), QVariant(), run.totals.members,
                           run.totals.hours, QVariant(), QVariant()});
    }
    run.annualRow(stateName(run, k.stateHours), plainNumber(run.totals.hours));
    if (!k.stateMembers.isEmpty())
        run.annualRow(stateName(run, k.stateMembers), plainNumber(qint64(run.totals.members)));
    return true;
}

bool buildVolunteerEventSummary(Run& run, ReportData* events, ReportData* types) {
    *events = withColumns({{"Name", FieldType::Text},
                           {"EventStart", FieldType::Date},
                           {"EventEnd", FieldType::Date},
                           {"EventCompleted", FieldType::Text},
                           {"Members", FieldType::Int32},
                           {"EventHours", FieldType::Real},
                           {"TravelHours", FieldType::Real},
                           {"RecommendYes", FieldType::Int32},
                           {"RecommendNo", FieldType::Int32}});
    QList<ReportColumn> typeColumns = {{"Name", FieldType::Text},
                                       {"Year", FieldType::Int32},
                                       {"Miles", FieldType::Real},
                                       {"Acres", FieldType::Real}};
    const QStringList counts = {"NumberReached", "Adults", "Juveniles",  "Females",   "Males",
                                "Asians",        "Blacks", "Caucasians", "Hispanics", "Indians"};
    for (const QString& c : counts)
        typeColumns.append({c, FieldType::Int32});
    *types = withColumns(typeColumns);

    const bool dated = run.period.dated();
    const QString range =
        dated ? QStringLiteral(" and EventDate >= ? and EventDate <= ?") : QString();
    QSqlQuery q(run.dm.database());
    // One pass over the participation rows in the order of their key index
    // (member, event, date): each member's figures at each event, then each
    // event's. The events then come in the list's order: by name, start
    // date, end date and completion. A key without its event (v.Event
    // null) counts nowhere.
    const QString perEvent =
        QStringLiteral(
            "select Event, count(MemberID) as m, sum(e) as e, sum(t) as t, sum(y) as y, "
            "sum(n) as n from (select MemberID, Event, %1 as e, %2 as t, "
            "sum(case when Recommend = 'Y' then 1 else 0 end) as y, "
            "sum(case when Recommend = 'N' then 1 else 0 end) as n from "
            "VolunteerEventsParticipation where 1 = 1%3 group by MemberID, Event) group by Event")
            .arg(hundredthsSum("EventHours"), hundredthsSum("TravelHours"), range);
    if (!run.exec(q,
                  "select v.Event is null, v.EventName, v.EventStart, v.EventEnd, "
                  "v.EventCompleted, p.m, p.e, p.t, p.y, p.n from (" +
                      perEvent +
                      ") p left join VolunteerEvents v on v.Event = p.Event order by "
                      "v.EventName, v.EventStart, v.EventEnd, v.EventCompleted",
                  run.rangeBinds()))
        return false;
    // Members and likes go by event name and start date; an event list row
    // also by end date and completion.
    struct Group {
        QVariant name, start;
        qint64 members = 0, liked = 0, disliked = 0;
        int keys = 0;
    };
    QList<Group> groups;
    QList<int> groupOf; // per list row
    QVariant lastEnd, lastCompleted;
    QList<qint64> eventSums, travelSums;
    QList<bool> eventAny, travelAny;
    bool orphans = false;
    while (q.next()) {
        if (q.value(0).toBool()) {
            orphans = true;
            continue;
        }
        const QVariant name = q.value(1), start = q.value(2), end = q.value(3),
                       completed = q.value(4);
        const bool newGroup = groups.isEmpty() || !sameValue(groups.last().name, name) ||
                              !sameValue(groups.last().start, start);
        if (newGroup)
            groups.append({name, start});
        Group& g = groups.last();
        ++g.keys;
        g.members += q.value(5).toLongLong();
        g.liked += q.value(8).toLongLong();
        g.disliked += q.value(9).toLongLong();
        if (newGroup || !sameValue(lastEnd, end) || !sameValue(lastCompleted, completed)) {
            groupOf << int(groups.size()) - 1;
            events->rows.append({cutText(name, 25), dateValue(start), dateValue(end),
                                 cutText(completed, 1), QVariant(), QVariant(), QVariant(),
                                 QVariant(), QVariant()});
            eventSums << 0;
            travelSums << 0;
            eventAny << false;
            travelAny << false;
            lastEnd = end;
            lastCompleted = completed;
        }
        if (!q.value(6).isNull()) {
            eventSums.last() += q.value(6).toLongLong();
            eventAny.last() = true;
        }
        if (!q.value(7).isNull()) {
            travelSums.last() += q.value(7).toLongLong();
            travelAny.last() = true;
        }
    }
    if (!run.finished(q))
        return false;
    // An event name and start date shared by several keys: its members
    // counted once.
    for (Group& g : groups) {
        if (g.keys < 2)
            continue;
        if (!run.exec(q,
                      "select count(distinct p.MemberID) from VolunteerEvents v join "
                      "VolunteerEventsParticipation p on v.Event = p.Event where v.EventName is ? "
                      "and v.EventStart is ?" +
                          range,
                      QVariantList{g.name, g.start} + run.rangeBinds()))
            return false;
        g.members = q.next() ? q.value(0).toLongLong() : 0;
        if (!run.finished(q))
            return false;
    }
    qint64 eventTotal = 0, travelTotal = 0;
    for (int i = 0; i < events->rows.size(); ++i) {
        QVariantList& row = events->rows[i];
        const Group& g = groups[groupOf[i]];
        row[4] = int(g.members);
        row[5] = eventAny[i] ? QVariant(double(eventSums[i]) / 100.0) : QVariant();
        row[6] = travelAny[i] ? QVariant(double(travelSums[i]) / 100.0) : QVariant();
        row[7] = int(g.liked);
        row[8] = int(g.disliked);
        eventTotal += eventSums[i];
        travelTotal += travelSums[i];
    }
    run.totals.eventHours = double(eventTotal) / 100.0;
    run.totals.travelHours = double(travelTotal) / 100.0;
    if (!events->rows.isEmpty()) {
        // The volunteers, each once; with no key missing its event, straight
        // from the key index.
        const QString distinct =
            orphans ? QStringLiteral("select count(distinct MemberID) from VolunteerEvents join "
                                     "VolunteerEventsParticipation on VolunteerEvents.Event = "
                                     "VolunteerEventsParticipation.Event where 1 = 1")
                    : QStringLiteral("select count(distinct MemberID) from "
                                     "VolunteerEventsParticipation where 1 = 1");
        if (!run.exec(q, distinct + range, run.rangeBinds()))
            return false;
        if (q.next())
            run.totals.members = q.value(0).toInt();
        if (!run.finished(q))
            return false;
        events->rows.append({QStringLiteral("Total"), QVariant(), QVariant(), QVariant(),
                             run.totals.members, run.totals.eventHours, run.totals.travelHours,
                             QVariant(), QVariant()});
    }
    run.annualRow(stateName(run, "VolunteerHours"), plainNumber(run.totals.eventHours));
    run.annualRow(stateName(run, "TravelHours"), plainNumber(run.totals.travelHours));

    // The public reached, by event type and the year the event started;
    // over a range, the events that start or end within it.
    QString sums = QStringLiteral("sum(Miles), sum(Acres)");
    for (const QString& c : counts)
        sums += QStringLiteral(", sum(%1)").arg(c);
    const QString eventRange =
        dated ? QStringLiteral(" where (EventStart >= ? and EventStart <= ?) or "
                               "(EventEnd >= ? and EventEnd <= ?)")
              : QString();
    const QVariantList eventBinds = dated ? run.rangeBinds() + run.rangeBinds() : QVariantList();
    if (!run.exec(q,
                  QStringLiteral("select EventType, cast(strftime('%Y', EventStart) as integer) "
                                 "as StartYear, %1 from VolunteerEvents%2 group by StartYear, "
                                 "EventType order by StartYear, EventType")
                      .arg(sums, eventRange),
                  eventBinds))
        return false;
    double miles = 0, acres = 0;
    QList<qint64> totals(counts.size(), 0);
    while (q.next()) {
        QVariantList row = {cutText(q.value(0), 25), intValue(q.value(1)), realValue(q.value(2)),
                            realValue(q.value(3))};
        miles += q.value(2).toDouble();
        acres += q.value(3).toDouble();
        for (int i = 0; i < counts.size(); ++i) {
            row << intValue(q.value(4 + i));
            totals[i] += q.value(4 + i).toLongLong();
        }
        types->rows.append(row);
    }
    if (!run.finished(q))
        return false;
    if (!types->rows.isEmpty()) {
        QVariantList row = {QStringLiteral("Total"), QVariant(), miles, acres};
        for (qint64 t : totals)
            row << QVariant(t);
        types->rows.append(row);
    }
    const QStringList names = {"TrailMiles", "AcresImpacted", "PublicPresent", "Adults",
                               "Juveniles",  "Females",       "Males",         "Asians",
                               "Blacks",     "Caucasians",    "Hispanics",     "Indians"};
    run.annualRow(stateName(run, names[0]), plainNumber(miles));
    run.annualRow(stateName(run, names[1]), plainNumber(acres));
    for (int i = 0; i < counts.size(); ++i)
        run.annualRow(stateName(run, names[2 + i]), plainNumber(totals[i]));
    return true;
}

} // namespace qf::reports
