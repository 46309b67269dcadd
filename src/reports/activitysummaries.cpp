/*
 * Builds the data of the activity summaries (advanced training, classes, field trips) and of the
 * volunteer event summary, and hands state-report figures to run.annualRow. Kind turns an activity
 * kind into the table and column names that every query is assembled from, and range adds a
 * two-bound date filter whose values come from run.rangeBinds. With run.figuresOnly set, only the
 * totals are worked out, through queries that skip the per-row lists; otherwise the lists are
 * filled and get a Total row. Hours are added up as integer hundredths and divided by 100 only at
 * the end, so list rows and totals agree. Every query goes through run.exec and run.finished, and
 * any failure returns false at once.
 */
#include "reports/activitysummaries.h"

#include "store/datamodule.h"
#include "store/engine.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace qf::reports {

using namespace misc;

namespace {

// The table and column names of one activity kind; stateHours and stateMembers are suffixes of
// state-report row names, and an empty stateMembers means no members row is written for that kind.
struct Kind {
    QString table, participation, key, participationKey, name, date, hours;
    QString stateHours, stateMembers; // after "PreviousYear" or "Total"
};

// The braces fill Kind's fields in order. For Classes, both the activity key and the participation
// key are "Class". Classes is the only kind with a members row ("InClasses"). A value outside the
// switch gives an all-empty Kind.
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

// A dated period with "ClassHours" gives "PreviousYearClassHours"; an undated one gives
// "TotalClassHours".
QString stateName(const Run& run, const QString& suffix) {
    return (run.period.dated() ? QStringLiteral("PreviousYear") : QStringLiteral("Total")) + suffix;
}

// A null part becomes "\x01", so a null name keys apart from an empty one, and QChar(0) sits
// between name and date so the two parts stay apart.
QString dateKey(const QVariant& name, const QVariant& date) {
    return (name.isNull() ? QStringLiteral("\x01") : name.toString()) + QChar(0) +
           (date.isNull() ? QStringLiteral("\x01") : date.toString());
}

// Whether two values group together as the engine groups them: nulls with
// nulls, other values by equality.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Two nulls match; a null never matches a value.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

// The activity list: a row per activity name and date with its members,
// hours and likes (make-up classes added to the class made up in; one
// without an attendance row is left out of the list); *total gets every
// attendance's hours.
bool activityList(Run& run, QSqlQuery& q, const Kind& k, ActivityKind kind, const QString& join,
                  const QString& makeUp, const QString& range, ReportData* list, qint64* total) {
    // Each activity, matched on its whole name and date.
    if (!run.exec(
            q,
            QStringLiteral("select %1, %2, count(MemberID), %3, "
                           "sum(case when Recommend = 'N' then 1 else 0 end), "
                           "sum(case when Recommend = 'Y' then 1 else 0 end) from %4 "
                           "where 1 = 1%5 group by %1, %2 order by %1 nulls first, %2 nulls first")
                .arg(k.name, k.date, hundredthsSum(run, k.hours), join, range),
            run.rangeBinds()))
        return false;
    // rowOf finds a list row by its name and date, so the make-up pass can add to it;
    // rowHundredths keeps each row's hours as integers until they are written.
    QHash<QString, int> rowOf;
    QList<qint64> rowHundredths;
    while (q.next()) {
        rowOf.insert(dateKey(q.value(0), q.value(1)), list->rows.size());
        rowHundredths << hundredthsOf(q.value(3));
        *total += hundredthsOf(q.value(3));
        // The Hours cell is left empty here and filled after make-up classes have been added.
        list->rows.append({cutText(q.value(0), 25), dateValue(q.value(1)), q.value(2).toInt(),
                           QVariant(), q.value(4).toInt(), q.value(5).toInt()});
    }
    if (!run.finished(q))
        return false;
    // Only classes have make-ups: each make-up group adds its members and hours to the list row
    // with the same ClassName and ClassDate.
    if (kind == ActivityKind::Classes) {
        if (!run.exec(q,
                      QStringLiteral("select ClassName, ClassDate, count(MemberID), %1 from %2 "
                                     "where 1 = 1%3 group by ClassName, ClassDate")
                          .arg(hundredthsSum(run, "ClassHours"), makeUp, range),
                      run.rangeBinds()))
            return false;
        while (q.next()) {
            *total += hundredthsOf(q.value(3));
            // A make-up with no matching list row has already counted in *total; it is only left
            // out of the list.
            const auto it = rowOf.constFind(dateKey(q.value(0), q.value(1)));
            if (it == rowOf.constEnd())
                continue;
            QVariantList& row = list->rows[*it];
            row[2] = row[2].toInt() + q.value(2).toInt();
            rowHundredths[*it] += hundredthsOf(q.value(3));
        }
        if (!run.finished(q))
            return false;
    }
    // Hours are written last: 12345 hundredths become 123.45.
    for (int i = 0; i < list->rows.size(); ++i)
        list->rows[i][3] = double(rowHundredths[i]) / 100.0;
    return true;
}

// The hours of every attendance of the activities in the range, as the
// list's total sums them (each attendance's hours rounded to hundredths):
// the attendances are counted per activity from the participation's key
// index, without reading the rows.
bool attendanceHours(Run& run, QSqlQuery& q, const QString& table, const QString& participation,
                     const QString& key, const QString& participationKey, const QString& hours,
                     const QString& range, qint64* total) {
    // The subquery counts participation rows per key, and each activity's hours are multiplied by
    // that count: 2.5 hours with 4 attendances adds 1000 hundredths. Activities with no
    // participation rows drop out of the inner join.
    if (!run.exec(q,
                  QStringLiteral("select sum(%1 * p.n) from %2 "
                                 "a join (select %3 as k, count(*) as n from %4 group by %3) p "
                                 "on p.k = a.%5 where 1 = 1%6")
                      .arg(hundredthsOfValue(run, "a." + hours), table, participationKey,
                           participation, key, range),
                  run.rangeBinds()))
        return false;
    if (q.next())
        *total += hundredthsOf(q.value(0));
    return run.finished(q);
}

// The hours of a state report: every participation row of an event, in
// the range, summed as the event list's total row sums them. The event is
// matched as an expression (Event || ''), so that a file reads the rows by
// the date index and not by the event's.
bool volunteerTotals(Run& run, QSqlQuery& q, const QString& range) {
    if (!run.exec(
            q,
            QStringLiteral("select %1, %2 from VolunteerEventsParticipation where 1 = 1%3 "
                           "and Event || '' in (select Event from VolunteerEvents)")
                .arg(hundredthsSum(run, "EventHours"), hundredthsSum(run, "TravelHours"), range),
            run.rangeBinds()))
        return false;
    // Both stay zero when the query gives no row.
    qint64 event = 0, travel = 0;
    if (q.next()) {
        event = hundredthsOf(q.value(0));
        travel = hundredthsOf(q.value(1));
    }
    if (!run.finished(q))
        return false;
    run.totals.eventHours = double(event) / 100.0;
    run.totals.travelHours = double(travel) / 100.0;
    return true;
}

// The event list: a row per event name, start, end and completion with
// its members (each once per name and start date), hours and likes, then
// the total row. The participation rows are read once, in the table's own
// order, and summed per event here: sorting several hundred thousand rows
// by their event in the engine costs more than the whole list.
bool eventList(Run& run, QSqlQuery& q, const QString& range, ReportData* events) {
    // One list candidate per VolunteerEvents row. Its event and travel hours are kept in
    // hundredths. The flag any marks an event with participation rows. The flags eventAny and
    // travelAny mark a non-null hours value, so a row whose hours are all null shows an empty cell
    // instead of 0.
    struct Event {
        QVariant name, start, end, completed;
        int group = 0; // the events of one name and start date share one
        bool any = false, eventAny = false, travelAny = false;
        qint64 event = 0, travel = 0, liked = 0, disliked = 0;
    };
    // The events in the list's order.
    if (!run.exec(q, "select Event, EventName, EventStart, EventEnd, EventCompleted from "
                     "VolunteerEvents where Event is not null order by EventName nulls first, "
                     "EventStart nulls first, EventEnd nulls first, EventCompleted nulls first, "
                     "Event"))
        return false;
    QList<Event> list;
    QHash<QString, int> indexOf;
    int groups = 0;
    // Events arrive sorted by name and then by start, so those sharing both are adjacent. groups
    // grows at each change: names A, A, B with one start give groups 0, 0, 1.
    while (q.next()) {
        // QHash::insert replaces, so a later event with the same Event text takes over the index.
        indexOf.insert(q.value(0).toString(), int(list.size()));
        Event e;
        e.name = q.value(1);
        e.start = q.value(2);
        e.end = q.value(3);
        e.completed = q.value(4);
        if (list.isEmpty() || !sameValue(list.last().name, e.name) ||
            !sameValue(list.last().start, e.start))
            ++groups;
        e.group = groups - 1;
        list.append(e);
    }
    if (!run.finished(q))
        return false;
    // A participation row whose event is gone counts nowhere. The members
    // are gathered as (name and start date, member) pairs and counted once
    // each after sorting.
    if (!run.exec(q,
                  "select Event, MemberID, " + hundredthsOfValue(run, "EventHours") + ", " +
                      hundredthsOfValue(run, "TravelHours") +
                      ", case when Recommend = 'Y' then 1 when Recommend = 'N' then 2 else 0 "
                      "end from VolunteerEventsParticipation where Event is not null" +
                      range,
                  run.rangeBinds()))
        return false;
    // One (group, member) pair per participation row that has a member.
    std::vector<std::pair<int, qint64>> attended;
    while (q.next()) {
        const auto at = indexOf.constFind(q.value(0).toString());
        if (at == indexOf.constEnd())
            continue;
        Event& e = list[*at];
        e.any = true;
        const QVariant member = q.value(1), hours = q.value(2), travel = q.value(3),
                       recommend = q.value(4);
        if (!member.isNull())
            attended.emplace_back(e.group, member.toLongLong());
        if (!hours.isNull()) {
            e.event += hours.toLongLong();
            e.eventAny = true;
        }
        if (!travel.isNull()) {
            e.travel += travel.toLongLong();
            e.travelAny = true;
        }
        const int r = recommend.toInt(); // 1 liked, 2 disliked
        if (r == 1)
            ++e.liked;
        else if (r == 2)
            ++e.disliked;
    }
    if (!run.finished(q))
        return false;
    // Sorting and removing duplicates leaves each member once per group: (0,7), (0,7), (1,7)
    // become (0,7), (1,7), so member 7 counts in both groups.
    std::sort(attended.begin(), attended.end());
    attended.erase(std::unique(attended.begin(), attended.end()), attended.end());
    QList<int> membersOf(groups, 0);
    // The same members once each over all groups, for the Total row: in the example above, member
    // 7 counts once.
    std::vector<qint64> volunteers;
    volunteers.reserve(attended.size());
    for (const auto& [group, member] : attended) {
        ++membersOf[group];
        volunteers.push_back(member);
    }
    std::sort(volunteers.begin(), volunteers.end());
    volunteers.erase(std::unique(volunteers.begin(), volunteers.end()), volunteers.end());

    // Members and likes go by event name and start date; a list row also
    // by end date and completion.
    qint64 eventTotal = 0, travelTotal = 0;
    // Each pass takes one group, list[i] up to groupEnd, the events of one name and start date.
    for (int i = 0; i < list.size();) {
        int groupEnd = i;
        while (groupEnd < list.size() && list[groupEnd].group == list[i].group)
            ++groupEnd;
        // Likes and members are summed over the whole group, so every list row of a group shows
        // the same three figures.
        qint64 liked = 0, disliked = 0;
        for (int k = i; k < groupEnd; ++k) {
            liked += list[k].liked;
            disliked += list[k].disliked;
        }
        // Events without participation that come before any row are skipped, and a group with none
        // makes no row. A row starts at an event with participation and takes every following
        // event with the same end and completion. Events without participation inside that run add
        // nothing and do not end it.
        for (int k = i; k < groupEnd;) {
            if (!list[k].any) {
                ++k;
                continue;
            }
            const Event& first = list[k];
            qint64 event = 0, travel = 0;
            bool eventAny = false, travelAny = false;
            for (;
                 k < groupEnd && (!list[k].any || (sameValue(list[k].end, first.end) &&
                                                   sameValue(list[k].completed, first.completed)));
                 ++k) {
                event += list[k].event;
                travel += list[k].travel;
                eventAny = eventAny || list[k].eventAny;
                travelAny = travelAny || list[k].travelAny;
            }
            events->rows.append({cutText(first.name, 25), dateValue(first.start),
                                 dateValue(first.end), cutText(first.completed, 1),
                                 membersOf[first.group],
                                 eventAny ? QVariant(double(event) / 100.0) : QVariant(),
                                 travelAny ? QVariant(double(travel) / 100.0) : QVariant(),
                                 int(liked), int(disliked)});
            eventTotal += event;
            travelTotal += travel;
        }
        i = groupEnd;
    }
    // The hours totals are set even when the list is empty; members and the Total row only when it
    // has rows.
    run.totals.eventHours = double(eventTotal) / 100.0;
    run.totals.travelHours = double(travelTotal) / 100.0;
    if (!events->rows.isEmpty()) {
        run.totals.members = int(volunteers.size());
        events->rows.append({QStringLiteral("Total"), QVariant(), QVariant(), QVariant(),
                             run.totals.members, run.totals.eventHours, run.totals.travelHours,
                             QVariant(), QVariant()});
    }
    return true;
}

} // namespace

// Fills the list of one activity kind (unless figuresOnly), then counts distinct members and
// writes the hours row, plus the members row when the kind has one, to the state report.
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
    // Distinct members of the activities in the range; for classes, a union with those who made a
    // class up, which also removes duplicates between the two.
    QString members =
        QStringLiteral("select distinct MemberID from %1 where 1 = 1%2").arg(join, range);
    QVariantList memberBinds = run.rangeBinds();
    // Make-up classes count as attendance of the class made up in.
    const QString makeUp =
        QStringLiteral("Classes join ClassMakeUp on Classes.Class = ClassMakeUp.MakeUpClass");
    if (kind == ActivityKind::Classes) {
        members += QStringLiteral(" union select distinct MemberID from %1 where 1 = 1%2")
                       .arg(makeUp, range);
        // The range appears twice in the class query, so it needs its binds twice.
        memberBinds += run.rangeBinds();
    }
    qint64 total = 0;
    bool any = false;
    // Only the hours are counted here; the list keeps just its columns.
    if (run.figuresOnly) {
        if (!attendanceHours(run, q, k.table, k.participation, k.key, k.participationKey, k.hours,
                             range, &total))
            return false;
        if (kind == ActivityKind::Classes &&
            !attendanceHours(run, q, "Classes", "ClassMakeUp", "Class", "MakeUpClass", "ClassHours",
                             range, &total))
            return false;
    } else if (!activityList(run, q, k, kind, join, makeUp, range, list, &total)) {
        return false;
    }
    any = !list->rows.isEmpty();
    run.totals.hours = double(total) / 100.0;
    // Classes always count members, because their state report has a members row. Other kinds
    // count members only when the list has rows, so with figuresOnly they skip the count and keep
    // run.totals.members as it was.
    if (kind == ActivityKind::Classes || any) {
        if (!run.exec(q, "select count(MemberID) from (" + members + ") as Attended", memberBinds))
            return false;
        if (q.next())
            run.totals.members = q.value(0).toInt();
        if (!run.finished(q))
            return false;
        if (!run.figuresOnly)
            list->rows.append({QStringLiteral("Total"), QVariant(), run.totals.members,
                               run.totals.hours, QVariant(), QVariant()});
    }
    run.annualRow(stateName(run, k.stateHours), plainNumber(run.totals.hours));
    if (!k.stateMembers.isEmpty())
        run.annualRow(stateName(run, k.stateMembers), plainNumber(qint64(run.totals.members)));
    return true;
}

// Fills the event list (unless figuresOnly) and the event-type table, and writes the hours, miles,
// acres and public-reached rows to the state report.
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
    // The count columns of the type table, summed per type and year.
    const QStringList counts = {"NumberReached", "Adults", "Juveniles",  "Females",   "Males",
                                "Asians",        "Blacks", "Caucasians", "Hispanics", "Indians"};
    for (const QString& c : counts)
        typeColumns.append({c, FieldType::Int32});
    *types = withColumns(typeColumns);

    const bool dated = run.period.dated();
    const QString range =
        dated ? QStringLiteral(" and EventDate >= ? and EventDate <= ?") : QString();
    QSqlQuery q(run.dm.database());
    // figuresOnly takes the single-query totals; otherwise eventList sets the same totals and also
    // fills the list.
    if (!(run.figuresOnly ? volunteerTotals(run, q, range) : eventList(run, q, range, events)))
        return false;
    run.annualRow(stateName(run, "VolunteerHours"), plainNumber(run.totals.eventHours));
    run.annualRow(stateName(run, "TravelHours"), plainNumber(run.totals.travelHours));

    // The public reached, by event type and the year the event started;
    // over a range, the events that start or end within it.
    QString sums = QStringLiteral("sum(Miles), sum(Acres)");
    for (const QString& c : counts)
        sums += QStringLiteral(", sum(%1)").arg(c);
    // An event counts when its start or its end falls in the range; the four placeholders take the
    // range twice.
    const QString eventRange =
        dated ? QStringLiteral(" where (EventStart >= ? and EventStart <= ?) or "
                               "(EventEnd >= ? and EventEnd <= ?)")
              : QString();
    const QVariantList eventBinds = dated ? run.rangeBinds() + run.rangeBinds() : QVariantList();
    // The arguments fill %1, %2 and %3 in order. Each row holds the type, the start year, miles,
    // acres and then the counts from index 4.
    if (!run.exec(q,
                  QStringLiteral("select EventType, %3 as StartYear, %1 from VolunteerEvents%2 "
                                 "group by StartYear, EventType order by StartYear nulls first, "
                                 "EventType nulls first")
                      .arg(sums, eventRange, run.dm.engine().yearOf(QStringLiteral("EventStart"))),
                  eventBinds))
        return false;
    double miles = 0, acres = 0;
    QList<qint64> totals(counts.size(), 0);
    while (q.next()) {
        QVariantList row = {cutText(q.value(0), 25), intValue(q.value(1)), realValue(q.value(2)),
                            realValue(q.value(3))};
        // Totals add the raw values, while the cells go through realValue and intValue.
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
    // State row names in the order of the sums: miles, acres, then one per entry of counts, with
    // NumberReached reported as "PublicPresent".
    const QStringList names = {"TrailMiles", "AcresImpacted", "PublicPresent", "Adults",
                               "Juveniles",  "Females",       "Males",         "Asians",
                               "Blacks",     "Caucasians",    "Hispanics",     "Indians"};
    run.annualRow(stateName(run, names[0]), plainNumber(miles));
    run.annualRow(stateName(run, names[1]), plainNumber(acres));
    // names[2 + i] pairs with counts[i], so Adults goes to "Adults" and Indians to "Indians".
    for (int i = 0; i < counts.size(); ++i)
        run.annualRow(stateName(run, names[2 + i]), plainNumber(totals[i]));
    return true;
}

} // namespace qf::reports
