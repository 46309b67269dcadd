#include "store/valuetext.h"

#include "store/dates.h"

#include <QDate>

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
    bool ok = false;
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
    case FieldType::Int16: {
        const int v = text.trimmed().toInt(&ok);
        if (!ok || v < -32768 || v > 32767)
            return bad("a whole number from -32768 to 32767");
        *out = v;
        return true;
    }
    case FieldType::Int32: {
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            return bad("a whole number");
        *out = v;
        return true;
    }
    case FieldType::Real: {
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            return bad("a number");
        *out = v;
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
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

} // namespace qf
