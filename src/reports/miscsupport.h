#pragma once
// What the miscellaneous report builders share: the date range as stored
// dates, the rows a state report collects, the report totals, bound
// statements that keep the engine's message, and the values the result
// sets hold (texts cut to their width, hours summed in hundredths).

#include "reports/reportdata.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qf {
class TDataModuleQF;
}

namespace qf::reports::misc {

// The range of a dated report as stored dates; both empty: the complete
// history.
struct Period {
    QString start, end;
    bool dated() const { return !start.isEmpty(); }
};

// The rows of a state report: four texts each, in the order appended.
using AnnualRows = QList<QStringList>;

// The figures a summary builder leaves behind (its total row).
struct Totals {
    double hours = 0, eventHours = 0, travelHours = 0;
    int members = 0;
};

// One builder's run: the data module, the range, the state report's rows
// when one is being collected (null otherwise), and the first error met.
// With figuresOnly (a state report, which shows no list) a summary builder
// works out its totals and state-report rows without its list.
struct Run {
    TDataModuleQF& dm;
    Period period;
    AnnualRows* annual = nullptr;
    QString error;
    Totals totals;
    bool figuresOnly = false;

    // Prepares, binds and runs the statement on q (forward only). False with
    // the engine's message in error.
    bool exec(QSqlQuery& q, const QString& sql, const QVariantList& binds = {});
    // After a loop over q.next(): false (with the message) when it ended on
    // an error instead of the last row.
    bool finished(const QSqlQuery& q);
    // The range's two dates to bind, or none.
    QVariantList rangeBinds() const;
    // Appends a state-report row (each field cut to 50 characters); nothing
    // outside a state report.
    void annualRow(const QString& f1, const QString& f2 = {}, const QString& f3 = {},
                   const QString& f4 = {});
};

// SQL that sums a column of hours exactly, as whole hundredths (null when
// every value is null), each value rounded as Hours rounds it
// (Engine::hundredths).
QString hundredthsSum(const Run& run, const QString& column);
// SQL for one value of hours as whole hundredths, rounded the same way.
QString hundredthsOfValue(const Run& run, const QString& expression);
// Hundredths read back as hours (null stays null).
QVariant hoursFromHundredths(const QVariant& v);
qint64 hundredthsOf(const QVariant& v);

// A number as the state report writes it: plain decimal text, no thousands
// separators, up to 15 significant digits.
QString plainNumber(double v);
QString plainNumber(qint64 v);

// A text value cut to width characters (null stays null).
QVariant cutText(const QVariant& v, int width);
// A stored date as a date (null or unreadable: null).
QVariant dateValue(const QVariant& v);
// A value read as a whole number (null stays null).
QVariant intValue(const QVariant& v);
QVariant realValue(const QVariant& v);

// A result set's columns.
ReportData withColumns(const QList<ReportColumn>& columns);

// The filter of members still in the chapter.
inline constexpr const char* NotLeft = "coalesce(MemberLeft, 0) = 0";

} // namespace qf::reports::misc
