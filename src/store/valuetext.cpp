#include "store/valuetext.h"

#include "store/dates.h"
#include "store/typednumber.h"

#include <QDate>
#include <QLocale>

namespace qf {

bool parseValue(const FieldDef& f, const QString& text, bool isNull, QVariant* out,
                QString* error) {
    auto bad = [&](const char* what) {
        *error = QStringLiteral("%1: \"%2\" is not %3.").arg(f.name, text, QLatin1String(what));
        return false;
    };
    if (isNull || (text.isEmpty() && f.type != FieldType::Text && f.type != FieldType::Memo)) {
        *out = QVariant();
        return true;
    }
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // The table object would cut a longer text to the column's width.
        if (f.width > 0 && text.size() > f.width) {
            *error = QStringLiteral("%1: \"%2\" has %3 characters; the column holds at most %4.")
                         .arg(f.name, text)
                         .arg(text.size())
                         .arg(f.width);
            return false;
        }
        *out = text;
        return true;
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Real: {
        // Numbers are read as a person types them (store/typednumber.h).
        QString why;
        if (!readTypedValue(f.type, text, out, &why)) {
            *error = QStringLiteral("%1: %2.").arg(f.name, why);
            return false;
        }
        // A whole number the column cannot hold is refused here, before any
        // rule of the row speaks.
        const bool fits =
            out->typeId() == QMetaType::Int &&
            (f.type != FieldType::Int16 || (out->toInt() >= -32768 && out->toInt() <= 32767));
        if (f.type == FieldType::Int16 && !fits)
            return bad("a whole number from -32768 to 32767");
        if (f.type == FieldType::Int32 && !fits)
            return bad("a whole number from -2147483648 to 2147483647");
        return true;
    }
    case FieldType::Bool: {
        const QString t = text.trimmed().toLower();
        if (t != "true" && t != "false")
            return bad("true or false");
        *out = t == "true";
        return true;
    }
    case FieldType::Date: {
        const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid() || text.trimmed().size() != 10)
            return bad("a date as YYYY-MM-DD");
        *out = d;
        return true;
    }
    }
    return false;
}

QVariant exportValue(const FieldDef& f, const QVariant& v) {
    if (v.isNull())
        return {};
    switch (f.type) {
    case FieldType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Date:
        return isoDate(v.toDate());
    case FieldType::Real:
        // A stored text that is no number goes out as it is, not as 0.
        if (v.typeId() == QMetaType::QString)
            return v;
        // Plain digits, never an exponent, so that import reads it back.
        return QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return v.toString();
    }
}

} // namespace qf
