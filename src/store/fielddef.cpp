#include "store/fielddef.h"

#include "store/dates.h"

#include <cmath>
#include <limits>

namespace qf {

namespace {

bool fitsInt(qlonglong n) {
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

// A text that reads as a number the way a stored value is read ("2.5",
// " 3", "1e2"); "lots" or an empty text does not.
bool isNumberText(const QVariant& v) {
    bool ok = false;
    v.toString().toDouble(&ok);
    return ok;
}

// A whole number as an int. A number that an int cannot hold (beyond its
// range, not finite) is kept as it was given rather than cut or wrapped
// round, so that the record rules see and refuse the value that was meant.
QVariant wholeNumber(const QVariant& v) {
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        const bool fits = std::isfinite(x) && x > std::numeric_limits<int>::min() - 0.5 &&
                          x < std::numeric_limits<int>::max() + 0.5;
        return fits ? QVariant(v.toInt()) : QVariant(x);
    }
    default: {
        const qlonglong n = v.toLongLong(&ok);
        if (ok)
            return fitsInt(n) ? QVariant(int(n)) : QVariant(n);
        if (isText(v) && v.toString().trimmed().isEmpty())
            return {};
        if (isText(v) && !isNumberText(v))
            return v.toString(); // no number at all: kept, for the rules to refuse
        return v.toInt();
    }
    }
}

} // namespace

QVariant toFieldValue(const FieldDef& f, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (f.type) {
    case FieldType::Text: {
        QString s = v.toString();
        if (f.width > 0 && s.size() > f.width)
            s.truncate(f.width);
        return s;
    }
    case FieldType::Memo:
        return v.toString();
    case FieldType::Int16:
    case FieldType::Int32:
        return wholeNumber(v);
    case FieldType::Real:
        if (isText(v) && v.toString().trimmed().isEmpty())
            return {};
        if (isText(v) && !isNumberText(v))
            return v.toString(); // no number at all: kept, for the rules to refuse
        return v.toDouble();
    case FieldType::Bool:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            return s == "1" || s == "true" || s == "yes" || s == "y";
        }
        return v.toBool();
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        const QDate d = parseStoredDate(v.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    }
    return v;
}

QVariant toSqlValue(const FieldDef& f, const QVariant& v) {
    const QVariant x = toFieldValue(f, v);
    if (x.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (f.type) {
    case FieldType::Bool:
        return x.toBool() ? 1 : 0;
    case FieldType::Date:
        return isoDate(x.toDate());
    default:
        return x;
    }
}

QVariant fromSqlValue(const FieldDef& f, const QVariant& v) {
    if (v.isNull())
        return {};
    switch (f.type) {
    case FieldType::Bool:
        return v.toInt() != 0;
    case FieldType::Date: {
        const QDate d = parseStoredDate(v.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        return toFieldValue(f, v);
    }
}

QString fieldTypeName(FieldType t) {
    switch (t) {
    case FieldType::Text:
        return "text";
    case FieldType::Memo:
        return "memo";
    case FieldType::Int16:
        return "int16";
    case FieldType::Int32:
        return "int32";
    case FieldType::Real:
        return "real";
    case FieldType::Bool:
        return "yes/no";
    case FieldType::Date:
        return "date";
    }
    return {};
}

} // namespace qf
