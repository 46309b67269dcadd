/*
 * Turns a report cell value into text according to its format. Plain writes null as empty,
 * booleans as True or False, dates as short dates and floating values with up to 15 significant
 * digits. The fixed and money formats first read the value as a number through numberOf, and fall
 * back to the value's own text when it is not one.
 */
#include "reports/core/formats.h"

#include "store/dates.h"

#include <QDate>
#include <cmath>

namespace qf::reports {

namespace {
bool isNumber(const QVariant& v) {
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

// A null reads as zero, so Fixed2 writes it as "0.00". Text is trimmed and parsed, so " 3.5" gives
// 3.5, while "abc" sets ok to false.
double numberOf(const QVariant& v, bool* ok) {
    if (v.isNull()) {
        *ok = true;
        return 0;
    }
    if (isNumber(v)) {
        *ok = true;
        return v.toDouble();
    }
    return v.toString().trimmed().toDouble(ok);
}
} // namespace

QString formatValue(const QVariant& v, Format f) {
    switch (f) {
    case Format::Plain:
        break;
    case Format::Fixed2: {
        bool ok = false;
        const double d = numberOf(v, &ok);
        return ok ? QString::number(d, 'f', 2) : v.toString();
    }
    case Format::Fixed2Blank: {
        bool ok = false;
        const double d = numberOf(v, &ok);
        if (!ok)
            return v.toString();
        // The sign is dropped, and anything that rounds to 0.00, including -0.004, gives an empty
        // cell.
        const QString t = QString::number(std::fabs(d), 'f', 2);
        return t == QLatin1String("0.00") ? QString() : t;
    }
    case Format::Money: {
        if (v.isNull())
            return {};
        bool ok = false;
        const double d = numberOf(v, &ok);
        if (!ok)
            return v.toString();
        // Unlike Fixed2, a null gives an empty cell. A negative amount is put in parentheses:
        // -1234.5 gives "($1,234.50)" under a locale that groups with commas.
        const QString t = QLatin1Char('$') + programLocale().toString(std::fabs(d), 'f', 2);
        return d < 0 ? QLatin1Char('(') + t + QLatin1Char(')') : t;
    }
    }
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return shortDate(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

} // namespace qf::reports
