#include "store/fielddef.h"

#include "store/dates.h"

namespace qf {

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
        return v.toInt();
    case FieldType::Real:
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
    case FieldType::Text: return "text";
    case FieldType::Memo: return "memo";
    case FieldType::Int16: return "int16";
    case FieldType::Int32: return "int32";
    case FieldType::Real: return "real";
    case FieldType::Bool: return "yes/no";
    case FieldType::Date: return "date";
    }
    return {};
}

} // namespace qf
