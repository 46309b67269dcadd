/*
 * Builds the lists the bulk attendance screen chooses from. sourceOf maps each attendance type to
 * its activity table, key column and date column. bulkActivities selects those two columns as Name
 * and ActivityDate inside a subquery, limits the date column when a limit is given, and orders the
 * result with orderClause. A type's command-line word is derived from its caption, so the captions
 * must stay in BulkType order. Meeting keys come back as stored dates and are turned into
 * short-date text.
 */
#include "rules/bulkactivities.h"

#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf {

namespace {

// The activity table of a type: key column, date column.
struct Source {
    const char* table = nullptr;
    const char* key = nullptr;
    const char* date = nullptr;
};

// Meetings use their date as both key and date column. The attribute types fall to the default and
// get a null table, which bulkActivities answers with an empty list.
Source sourceOf(BulkType type) {
    switch (type) {
    case BulkType::AdvancedTraining:
        return {"AdvancedTraining", "Training", "TrainingDate"};
    case BulkType::BoardMeeting:
        return {"BoardMeetings", "Meeting", "Meeting"};
    case BulkType::Class:
        return {"Classes", "Class", "ClassDate"};
    case BulkType::FieldTrip:
        return {"FieldTrips", "Trip", "TripDate"};
    case BulkType::MonthlyMeeting:
        return {"MonthlyMeetings", "Meeting", "Meeting"};
    case BulkType::VolunteerEvent:
        return {"VolunteerEvents", "Event", "EventStart"};
    default:
        return {};
    }
}

QString orderClause(BulkType type, BulkSort sort) {
    const bool descending = sort == BulkSort::DescendingName || sort == BulkSort::DescendingDate;
    // A meeting's Name is its date, so name order is already date order and the date sorts fall
    // back to it. For example, DescendingDate for a class gives " order by ActivityDate desc, Name
    // desc".
    const bool byDate = !isMeetingType(type) &&
                        (sort == BulkSort::AscendingDate || sort == BulkSort::DescendingDate);
    const QString dir = descending ? QStringLiteral(" desc") : QString();
    // Activities of the same day keep their names in order.
    return byDate ? QStringLiteral(" order by ActivityDate%1, Name%1").arg(dir)
                  : QStringLiteral(" order by Name%1").arg(dir);
}

} // namespace

const QStringList& bulkTypeCaptions() {
    static const QStringList captions = {
        "Advanced Training", "Background Check", "Board Meeting",   "Class",  "Field Trip",
        "Membership Fees",   "Monthly Meeting",  "Volunteer Event", "Waivers"};
    return captions;
}

// For example, AdvancedTraining gives "advanced-training". A number outside the caption list gives
// empty text, so BulkType::None never has a word.
QString bulkTypeWord(BulkType type) {
    const int i = int(type);
    if (i < 0 || i >= bulkTypeCaptions().size())
        return {};
    return bulkTypeCaptions().at(i).toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The input is trimmed and lowered before comparing, so " Field-Trip " finds FieldTrip.
BulkType bulkTypeFromWord(const QString& word) {
    for (int i = 0; i < bulkTypeCaptions().size(); ++i)
        if (bulkTypeWord(BulkType(i)) == word.trimmed().toLower())
            return BulkType(i);
    return BulkType::None;
}

const QStringList& bulkSortCaptions() {
    static const QStringList captions = {"Ascending Name", "Descending Name", "Ascending Date",
                                         "Descending Date"};
    return captions;
}

bool isMeetingType(BulkType type) {
    return type == BulkType::BoardMeeting || type == BulkType::MonthlyMeeting;
}

QStringList bulkActivities(TDataModuleQF& dm, BulkType type, const QDate& start, const QDate& end,
                           BulkSort sort) {
    const Source s = sourceOf(type);
    if (!s.table)
        return {};
    // The inner select renames the columns so that one order clause fits every table. The date
    // limits stay inside it and use the table's own column name.
    QString sql = QStringLiteral("select * from (select %1 as Name, %2 as ActivityDate "
                                 "from %3")
                      .arg(QLatin1String(s.key), QLatin1String(s.date), QLatin1String(s.table));
    QVariantList binds;
    QStringList where;
    if (start.isValid()) {
        where << QStringLiteral("%1 >= ?").arg(QLatin1String(s.date));
        // The bind values are added in the same order as their placeholders, start before end, and
        // both are bound as ISO text.
        binds << isoDate(start);
    }
    if (end.isValid()) {
        where << QStringLiteral("%1 <= ?").arg(QLatin1String(s.date));
        binds << isoDate(end);
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(") as Activities") + orderClause(type, sort);

    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    QStringList names;
    // A failed query reports the engine's text and returns an empty list, the same result as a
    // range with no activities.
    if (!q.exec()) {
        dm.messages()->error(engineText(q.lastError()));
        return names;
    }
    const bool meeting = isMeetingType(type);
    while (q.next())
        names << (meeting ? shortDate(parseStoredDate(q.value(0).toString()))
                          : q.value(0).toString());
    return names;
}

} // namespace qf
