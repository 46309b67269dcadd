/*
 * Turns one old value into the form a column of the new structure holds, or refuses it with a
 * sentence that names the column and quotes the value. Text, memo and date columns take the value
 * as read. Flag and number columns accept several spellings, and treat blank text as null.
 */
#include "upgrade/oldvalues.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace qf::upgrade {

namespace {

// A value quoted in a message: its first 80 characters.
QString quoted(const QVariant& v) {
    const QString t = v.toString();
    return u'"' + (t.size() > 80 ? t.left(80) + QStringLiteral("...") : t) + u'"';
}

// A bool or text holding digits is not counted here, so both go through their own checks below.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A number written as text: digits with one decimal point or comma (as a
// machine set to another country writes it), a sign in front.
bool numberFromText(const QString& text, double* out) {
    // Accepts "12", "-3.5", "3,5", "7." and ".5"; rejects "1,234.5", exponents and text without
    // digits.
    static const QRegularExpression form(QStringLiteral("^[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    *out = c.toDouble(&ok);
    return ok && std::isfinite(*out);
}

} // namespace

bool carriedValue(const FieldDef& f, const QVariant& old, QVariant* out, QString* why) {
    // Both an invalid and a null QVariant carry over as null, whatever the column's type.
    if (!old.isValid() || old.isNull()) {
        *out = QVariant();
        return true;
    }
    // Text that holds nothing is no value in a column of numbers or flags.
    const bool text = old.typeId() == QMetaType::QString || old.typeId() == QMetaType::QByteArray;
    // Only text can be blank; a stored number 0 is a value.
    const bool blank = text && old.toString().trimmed().isEmpty();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
        *out = old;
        return true;
    case FieldType::Bool: {
        if (blank) {
            *out = QVariant();
            return true;
        }
        if (old.typeId() == QMetaType::Bool) {
            *out = old.toBool();
            return true;
        }
        // A numeric old value is matched by its text form, so 1, -1 and 0 pass but 2 is refused.
        const QString t = old.toString().trimmed().toLower();
        if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("1") ||
            t == QLatin1String("-1")) {
            *out = true;
            return true;
        }
        if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("0")) {
            *out = false;
            return true;
        }
        *why = QStringLiteral("%1 %2 is not a yes/no value (Yes, No, True, False, -1, 1 or 0).")
                   .arg(f.name, quoted(old));
        return false;
    }
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Real: {
        if (blank) {
            *out = QVariant();
            return true;
        }
        double x = 0;
        bool ok = false;
        // A bool is refused in a number column rather than read as 0 or 1.
        if (old.typeId() == QMetaType::Bool) {
            ok = false;
        } else if (isNumber(old)) {
            x = old.toDouble();
            ok = std::isfinite(x);
        } else {
            ok = numberFromText(old.toString(), &x);
        }
        // A real column takes any finite number, whole or not.
        if (ok && f.type == FieldType::Real) {
            *out = x;
            return true;
        }
        const double lo = f.type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                     : std::numeric_limits<qint32>::min();
        const double hi = f.type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                     : std::numeric_limits<qint32>::max();
        // Example: in an Int16 column, 3.0 is stored as 3, while 2.5 and 40000 (above 32767) are
        // refused.
        if (ok && x == std::trunc(x) && x >= lo && x <= hi) {
            *out = int(x);
            return true;
        }
        *why = f.type == FieldType::Real
                   ? QStringLiteral("%1 %2 is not a number.").arg(f.name, quoted(old))
                   : QStringLiteral("%1 %2 is not a whole number.").arg(f.name, quoted(old));
        return false;
    }
    }
    *out = old;
    return true;
}

} // namespace qf::upgrade
