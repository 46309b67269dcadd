/*
 * Converts dates between the shown short form M/d/yyyy and the stored ISO form, and formats hours
 * and money in the fixed US English locale. The writers return an empty string for an invalid
 * date, and the readers return an invalid QDate when parsing fails. Figures that Hours keeps
 * exactly are rounded to cents before they are shown.
 */
#include "store/dates.h"

#include "store/hours.h"

#include <QRegularExpression>

namespace qf {

const QLocale& programLocale() {
    static const QLocale loc(QLocale::English, QLocale::UnitedStates);
    return loc;
}

QString shortDate(const QDate& d) {
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

QDate parseShortDate(const QString& s) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return {};
    int y = m.captured(3).toInt();
    // A two-digit year below 30 falls in the 2000s: 29 gives 2029, 30 gives 1930.
    if (m.captured(3).size() == 2)
        y += (y < 30) ? 2000 : 1900;
    // QDate rejects an impossible month or day, so "2/30/2007" gives an invalid date.
    return QDate(y, m.captured(1).toInt(), m.captured(2).toInt());
}

QString isoDate(const QDate& d) {
    if (!d.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // Four-digit years are written digit by digit into a preallocated string. Other years, such as
    // 999 or negative ones, take the arg path, which leaves the year unpadded.
    if (year >= 1000 && year <= 9999) {
        // Every date column of every row written comes through here.
        QString s(10, Qt::Uninitialized);
        QChar* c = s.data();
        // Writes the last `digits` digits of v from right to left and moves c past them, so month
        // 3 with two digits gives "03".
        auto put = [&c](int v, int digits) {
            for (int i = digits - 1; i >= 0; --i, v /= 10)
                c[i] = QChar(u'0' + v % 10);
            c += digits;
        };
        put(year, 4);
        *c++ = u'-';
        put(month, 2);
        *c++ = u'-';
        put(day, 2);
        return s;
    }
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'));
}

QDate parseStoredDate(const QString& s) {
    // The form every stored date has, read without the pattern: tables of
    // thousands of rows read many dates.
    auto digit = [&s](int i) { return s[i] >= u'0' && s[i] <= u'9'; };
    auto number = [&s](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i)
            v = v * 10 + (s[i].unicode() - u'0');
        return v;
    };
    // Matches exact yyyy-MM-dd, optionally followed by a space or T and a time part.
    if (s.size() >= 10 && digit(0) && digit(1) && digit(2) && digit(3) && s[4] == u'-' &&
        digit(5) && digit(6) && s[7] == u'-' && digit(8) && digit(9) &&
        (s.size() == 10 || s[10] == u' ' || s[10] == u'T'))
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    // Catches what the fast path skips: leading spaces, negative or short years, and one-digit
    // month or day, as in "999-3-9".
    static const QRegularExpression re(
        QStringLiteral("^\\s*(-?\\d{1,4})-(\\d{1,2})-(\\d{1,2})([ T].*)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

namespace {
// Rounded to cents as the decimal it is stored as; a figure beyond the
// range that is kept exactly (trillions) is shown as it is.
double roundedForDisplay(double v) {
    const Hours h = Hours::fromDouble(v);
    return h.isExact() ? h.roundedToHundredths().toDouble() : v;
}
} // namespace

QString formatHours(double v) {
    return programLocale().toString(roundedForDisplay(v), 'f', 2);
}

QString formatMoney(double v) {
    const double rounded = roundedForDisplay(v);
    // The minus sign goes before the dollar sign, so -1234.5 gives "-$1,234.50".
    return rounded < 0 ? QStringLiteral("-$") + programLocale().toString(-rounded, 'f', 2)
                       : QStringLiteral("$") + programLocale().toString(rounded, 'f', 2);
}

} // namespace qf
