#include "store/dates.h"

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
    if (m.captured(3).size() == 2)
        y += (y < 30) ? 2000 : 1900;
    return QDate(y, m.captured(1).toInt(), m.captured(2).toInt());
}

QString isoDate(const QDate& d) {
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'));
}

QDate parseStoredDate(const QString& s) {
    // The form the program writes, "2007-03-09", read without the pattern:
    // every date of every row fetched comes through here.
    if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
        int parts[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
        bool digits = true;
        for (int p = 0; p < 3 && digits; ++p)
            for (int i = starts[p]; i < starts[p] + lengths[p] && digits; ++i) {
                const char16_t c = s[i].unicode();
                digits = c >= u'0' && c <= u'9';
                parts[p] = parts[p] * 10 + (c - u'0');
            }
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    static const QRegularExpression re(
        QStringLiteral("^\\s*(-?\\d{1,4})-(\\d{1,2})-(\\d{1,2})([ T].*)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString formatHours(double v) {
    return programLocale().toString(v, 'f', 2);
}

QString formatMoney(double v) {
    return v < 0 ? QStringLiteral("-$") + programLocale().toString(-v, 'f', 2)
                 : QStringLiteral("$") + programLocale().toString(v, 'f', 2);
}

} // namespace qf
