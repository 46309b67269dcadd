/*
 * Turns a field value into its printed text under one of the four formats. numericValue reads
 * nulls, numeric types and numeric text as a double. The fixed and money formats pass that number
 * through twoDecimals or roundedTwoDecimals, so every printed figure rounds the same way. Plain
 * falls through to a per-type rendering.
 */
#include "reports/formats.h"

#include "store/dates.h"
#include "store/hours.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace qf::reports {

// Non-finite values skip the Hours rounding and print as QString::number gives them, for example
// "inf" or "nan".
QString twoDecimals(double v) {
    if (!std::isfinite(v))
        return QString::number(v);
    return Hours::fromDouble(v).text();
}

double roundedTwoDecimals(double v) {
    return std::isfinite(v) ? Hours::fromDouble(v).roundedToHundredths().toDouble() : v;
}

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Only a null, a numeric type or text that parses after trimming succeeds. For example, " 3.5 "
// reads as 3.5, while a bool or "abc" fails.
bool numericValue(const QVariant& v, double* d) {
    if (v.isNull()) {
        *d = 0;
        return true;
    }
    if (isNumeric(v)) {
        *d = v.toDouble();
        return true;
    }
    bool ok = false;
    *d = v.toString().trimmed().toDouble(&ok);
    return ok;
}

QString formatValue(const QVariant& v, Format f) {
    switch (f) {
    case Format::Plain:
        break;
    case Format::Fixed2: {
        double d = 0;
        const bool ok = numericValue(v, &d);
        return ok ? twoDecimals(d) : v.toString();
    }
    case Format::Fixed2Blank: {
        double d = 0;
        const bool ok = numericValue(v, &d);
        if (!ok)
            return v.toString();
        // fabs drops the sign, so -3.5 prints "3.50". A value such as 0.001 rounds to "0.00" and
        // prints blank.
        const QString t = twoDecimals(std::fabs(d));
        return t == QLatin1String("0.00") ? QString() : t;
    }
    case Format::Money: {
        // The null check comes before numericValue, which would otherwise read null as 0 and print
        // "$0.00".
        if (v.isNull())
            return {};
        double d = 0;
        const bool ok = numericValue(v, &d);
        if (!ok)
            return v.toString();
        const QString t =
            QLatin1Char('$') + programLocale().toString(roundedTwoDecimals(std::fabs(d)), 'f', 2);
        return d < 0 ? QLatin1Char('(') + t + QLatin1Char(')') : t;
    }
    }
    // A Yes/No column holds yes or no; one never set prints as no.
    if (v.isNull())
        return v.typeId() == QMetaType::Bool ? QStringLiteral("False") : QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return shortDate(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits hide binary noise, so 0.1 + 0.2 prints "0.3" rather than
        // "0.30000000000000004".
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

} // namespace qf::reports
