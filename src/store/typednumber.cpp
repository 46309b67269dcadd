#include "store/typednumber.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace qf {

namespace {

bool allDigits(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Digits grouped by commas in their real places: "1,234", "12,345,678".
bool groupedDigits(QStringView s, QString* digits) {
    const auto parts = s.split(u',');
    if (parts.size() < 2 || parts.first().isEmpty() || parts.first().size() > 3)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!allDigits(parts[i]) || (i > 0 && parts[i].size() != 3))
            return false;
        *digits += parts[i];
    }
    return true;
}

// The whole part before the decimal separator: plain or grouped digits.
bool wholePart(QStringView s, QString* digits) {
    if (!s.contains(u',')) {
        if (!allDigits(s))
            return false;
        *digits = s.toString();
        return true;
    }
    return groupedDigits(s, digits);
}

// The text in the C locale's plain form ("-1234.5"), or empty when the text
// is no number in the program's format.
QString plainForm(const QString& text) {
    QStringView s = QStringView(text).trimmed();
    QString sign;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        if (s.front() == u'-')
            sign = QStringLiteral("-");
        s = s.mid(1);
    }
    QString whole, fraction;
    const qsizetype point = s.indexOf(u'.');
    if (point >= 0) {
        // With a point, commas can only group the whole part.
        const QStringView after = s.mid(point + 1);
        if (!allDigits(after) || !wholePart(s.left(point), &whole))
            return {};
        fraction = after.toString();
    } else if (s.count(u',') == 1) {
        // No point and one comma: the comma is the decimal separator, unless
        // three digits follow it, when it may as well group thousands (a
        // spreadsheet writes a thousand as "1,000"): such a text is refused
        // rather than read as one of the two.
        const qsizetype comma = s.indexOf(u',');
        const QStringView before = s.left(comma), after = s.mid(comma + 1);
        if (after.isEmpty() || !allDigits(before) || !allDigits(after))
            return {};
        if (after.size() == 3 && !before.isEmpty() && before.size() <= 3)
            return {};
        whole = before.toString();
        fraction = after.toString();
    } else if (!wholePart(s, &whole)) {
        return {};
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return {};
    return sign + (whole.isEmpty() ? QStringLiteral("0") : whole) +
           (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

} // namespace

bool isAmbiguousComma(const QString& text) {
    QStringView s = QStringView(text).trimmed();
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+'))
        s = s.mid(1);
    const qsizetype comma = s.indexOf(u',');
    if (comma <= 0 || comma > 3 || s.count(u',') != 1 || s.contains(u'.'))
        return false;
    return s.size() - comma - 1 == 3 && allDigits(s.left(comma)) && allDigits(s.mid(comma + 1));
}

bool readTypedNumber(const QString& text, double* out) {
    const QString plain = plainForm(text);
    if (plain.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool readTypedValue(FieldType type, const QString& text, QVariant* out, QString* error) {
    if (text.trimmed().isEmpty()) {
        *out = QVariant();
        return true;
    }
    double v = 0;
    if (!readTypedNumber(text, &v)) {
        *error = invalidNumberMessage(text.trimmed());
        if (isAmbiguousComma(text))
            *error += QStringLiteral(" (a thousands comma or a decimal comma? Type it without "
                                     "the comma, or with a point)");
        return false;
    }
    if (type != FieldType::Int16 && type != FieldType::Int32) {
        *out = v;
        return true;
    }
    if (v != std::trunc(v)) {
        *error = notWholeNumberMessage(text.trimmed());
        return false;
    }
    // A whole number beyond an int stays as it is, for the record rules to
    // refuse rather than a cut or wrapped number to be stored.
    if (v >= double(std::numeric_limits<int>::min()) &&
        v <= double(std::numeric_limits<int>::max()))
        *out = int(v);
    else if (std::abs(v) < 9.0e15)
        *out = qlonglong(v);
    else
        *out = v;
    return true;
}

QString invalidNumberMessage(const QString& text) {
    return QStringLiteral("%1 is not a valid number").arg(text);
}

QString notWholeNumberMessage(const QString& text) {
    return QStringLiteral("%1 is not a whole number").arg(text);
}

} // namespace qf
