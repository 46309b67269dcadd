/*
 * Gathers the state report's rows as lists of four fields, then turns them into tab-separated
 * UTF-8 lines and writes the file. buildStateReport appends its heading rows itself and has
 * buildMiscReport append each summary into the same list, so the order of the calls is the order
 * of the file's rows. The first failing step returns at once with ok still false and its message
 * in error; the rows collected up to then stay in the result.
 */
#include "reports/statereport.h"

#include "reports/miscreports.h"
#include "reports/replacefile.h"
#include "store/datamodule.h"
#include "store/dates.h"

#include <QSqlQuery>

namespace qf::reports {

using namespace misc;

QString previousYearStart(const QDate& today) {
    return QStringLiteral("01/01/%1").arg(today.year() - 1);
}

QString previousYearEnd(const QDate& today) {
    return QStringLiteral("12/31/%1").arg(today.year() - 1);
}

StateReport buildStateReport(TDataModuleQF& dm, const QString& startText, const QString& endText,
                             const QString& abbreviation, const QDate& today) {
    StateReport s;
    // The range is checked once, before anything is collected.
    Period period;
    if (!periodOf(startText, endText, &period, &s.error))
        return s;
    s.startText = startText.trimmed();
    s.endText = endText.trimmed();
    // An empty start means no range was given, because periodOf has already refused a single
    // filled box. Both texts then become the previous calendar year, and the first pass of the
    // activity summaries uses that year.
    if (s.startText.isEmpty()) {
        s.startText = previousYearStart(today);
        s.endText = previousYearEnd(today);
    }
    AnnualRows& rows = s.rows;
    // Values are cut to 50 characters, and a QStringList(4) row prints as a blank line of three
    // tabs.
    rows.append({"Group Name", abbreviation.left(50), {}, {}});
    rows.append({"Start Date of Report", s.startText.left(50), {}, {}});
    rows.append({"End Date of Report", s.endText.left(50), {}, {}});
    rows.append(QStringList(4));
    rows.append({"Activity Summaries", {}, {}, {}});

    // Builds one miscellaneous report in figures-only mode, appending its rows to rows. On failure
    // it copies the report's message into s.error and returns false, so each caller returns at
    // once.
    auto run = [&](int type, const QString& start, const QString& end) {
        MiscChoice c;
        c.type = type;
        c.startText = start;
        c.endText = end;
        c.abbreviation = abbreviation;
        c.figuresOnly = true;
        const MiscReport r = buildMiscReport(dm, c, &rows);
        if (r.outcome != MiscReport::Ready)
            s.error = r.message;
        return r.outcome == MiscReport::Ready;
    };
    const QList<int> activities = {MiscAdvancedTraining, MiscClasses, MiscFieldTrips,
                                   MiscVolunteerEvents};
    // The period, then the complete history.
    for (int type : activities)
        if (!run(type, s.startText, s.endText))
            return s;
    for (int type : activities)
        if (!run(type, {}, {}))
            return s;

    rows.append(QStringList(4));
    rows.append({"Membership Summaries", {}, {}, {}});
    QSqlQuery q(dm.database());
    // exec and finished each return false with the message in count.error. The same q is reused
    // for the service events query further down.
    Run count{dm, {}, nullptr, {}, {}, false};
    if (!count.exec(q, QStringLiteral("select count(MemberID) from Members where ") +
                           QLatin1String(NotLeft))) {
        s.error = count.error;
        return s;
    }
    // If the count query returns no row, the total is taken as zero.
    const qint64 members = q.next() ? q.value(0).toLongLong() : 0;
    if (!count.finished(q)) {
        s.error = count.error;
        return s;
    }
    rows.append({"Total Members", plainNumber(members), {}, {}});
    // The milestone levels list adds no rows to a state report: it is not
    // built here.
    if (!run(MiscMemberDemographics, {}, {}))
        return s;

    // Donations and service events always cover the previous calendar year.
    const QString yearStart = previousYearStart(today), yearEnd = previousYearEnd(today);
    rows.append(QStringList(4));
    rows.append({"Donations", {}, {}, {}});
    // This column-heading row comes before the rows that the donations run appends.
    rows.append({"Name", "Organization", "Item", "Value"});
    if (!run(MiscDonations, yearStart, yearEnd))
        return s;

    rows.append(QStringList(4));
    rows.append({"Service Events", {}, {}, {}});
    rows.append({"Event", "StartDate", "Completed", {}});
    // Each event is listed once if any participation day falls within the previous calendar year.
    // The year texts are parsed back into dates and bound as ISO strings to the two placeholders.
    if (!count.exec(q,
                    "select distinct EventName, EventStart, EventCompleted from VolunteerEvents "
                    "where Event in (select Event from VolunteerEventsParticipation where "
                    "EventDate >= ? and EventDate <= ?) order by EventName nulls first, "
                    "EventStart nulls first, EventCompleted nulls first",
                    {isoDate(parseShortDate(yearStart)), isoDate(parseShortDate(yearEnd))})) {
        s.error = count.error;
        return s;
    }
    while (q.next()) {
        // An event whose start converts to null keeps an empty StartDate field rather than a bad
        // date.
        const QVariant start = dateValue(q.value(1));
        rows.append({q.value(0).toString().left(50),
                     start.isNull() ? QString() : shortDate(start.toDate()),
                     q.value(2).toString().left(50),
                     {}});
    }
    if (!count.finished(q)) {
        s.error = count.error;
        return s;
    }
    rows.append(QStringList(4));
    // ok is raised only here, after every step has succeeded and the closing blank row is in
    // place.
    s.ok = true;
    return s;
}

QByteArray stateReportBytes(const AnnualRows& rows) {
    QByteArray out;
    for (const QStringList& r : rows) {
        // A row shorter than four entries is padded, because value(i) returns an empty string past
        // the end; every line therefore has exactly three tabs.
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                out += '\t';
            // A tab or line break inside a value would break the line apart.
            QString f = r.value(i);
            // For the value "a\tb" the field is written as "a b", so the line keeps its four
            // fields.
            f.replace(QLatin1Char('\t'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += f.toUtf8();
        }
        out += "\r\n";
    }
    return out;
}

bool writeStateReport(const QString& path, const AnnualRows& rows, QString* error) {
    return writeReplacing(path, stateReportBytes(rows), error);
}

} // namespace qf::reports
