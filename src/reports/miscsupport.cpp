/*
 * Implements the Run helpers that every miscellaneous builder uses to run bound statements and
 * keep the first engine message. It also holds the conversions from stored values to the kinds the
 * result sets hold. Hours are summed in SQL as whole hundredths using the engine's own expression,
 * and turned back into hours only when they are read.
 */
#include "reports/miscsupport.h"

#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QSqlError>
#include <cmath>

namespace qf::reports::misc {

bool Run::exec(QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    // Set before prepare and exec, so the result is read once, row by row.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        error = engineText(q.lastError());
        return false;
    }
    // Binds are by position, the first value to the first ?, so binds must follow the order of the
    // placeholders.
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec()) {
        error = engineText(q.lastError());
        return false;
    }
    return true;
}

bool Run::finished(const QSqlQuery& q) {
    if (q.lastError().isValid()) {
        error = engineText(q.lastError());
        return false;
    }
    return true;
}

QVariantList Run::rangeBinds() const {
    if (!period.dated())
        return {};
    return {period.start, period.end};
}

void Run::annualRow(const QString& f1, const QString& f2, const QString& f3, const QString& f4) {
    if (!annual)
        return;
    annual->append({f1.left(50), f2.left(50), f3.left(50), f4.left(50)});
}

QString hundredthsOfValue(const Run& run, const QString& expression) {
    // The parentheses keep a compound expression such as "coalesce(a, 0) + coalesce(b, 0)" rounded
    // as one value.
    return engineOf(run.dm.database()).hundredths(QStringLiteral("(%1)").arg(expression));
}

QString hundredthsSum(const Run& run, const QString& column) {
    return QStringLiteral("sum(%1)").arg(hundredthsOfValue(run, column));
}

qint64 hundredthsOf(const QVariant& v) {
    return v.isNull() ? 0 : v.toLongLong();
}

QVariant hoursFromHundredths(const QVariant& v) {
    if (v.isNull())
        return {};
    // Example: 1250 hundredths read back as 12.5 hours.
    return QVariant(double(v.toLongLong()) / 100.0);
}

QString plainNumber(double v) {
    // Negative zero compares equal to 0, so it too is written as "0".
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

QString plainNumber(qint64 v) {
    return QString::number(v);
}

QVariant cutText(const QVariant& v, int width) {
    if (v.isNull())
        return {};
    return QVariant(v.toString().left(width));
}

QVariant dateValue(const QVariant& v) {
    if (v.isNull())
        return {};
    const QDate d = parseStoredDate(v.toString());
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant intValue(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(v.toInt());
}

QVariant realValue(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

ReportData withColumns(const QList<ReportColumn>& columns) {
    ReportData d;
    d.columns = columns;
    return d;
}

} // namespace qf::reports::misc
