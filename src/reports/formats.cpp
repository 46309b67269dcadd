#include "reports/formats.h"

#include "store/dates.h"

#include <QDate>
#include <cmath>

namespace qf::reports {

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
        return ok ? QString::number(d, 'f', 2) : v.toString();
    }
    case Format::Fixed2Blank: {
        double d = 0;
        const bool ok = numericValue(v, &d);
        if (!ok)
            return v.toString();
        const QString t = QString::number(std::fabs(d), 'f', 2);
        return t == QLatin1String("0.00") ? QString() : t;
    }
    case Format::Money: {
        if (v.isNull())
            return {};
        double d = 0;
        const bool ok = numericValue(v, &d);
        if (!ok)
            return v.toString();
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
