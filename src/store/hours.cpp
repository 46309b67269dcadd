#include "store/hours.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qf {

namespace {

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
// Beyond this many hours the units would not fit; such values saturate.
constexpr double Limit = 9.0e12;

// Digits of a plain decimal text ("123.4567891", no sign, no exponent) to
// millionths, rounded half away from zero. False on anything else.
bool unitsOfDigits(const char* p, const char* end, std::int64_t& out) {
    std::int64_t whole = 0;
    bool any = false;
    while (p != end && *p >= '0' && *p <= '9') {
        if (whole > Max / 10 / Hours::UnitsPerHour)
            return false;
        whole = whole * 10 + (*p++ - '0');
        any = true;
    }
    std::int64_t frac = 0;
    int decimals = 0;
    bool roundUp = false;
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') {
            if (decimals < 6)
                frac = frac * 10 + (*p - '0');
            else if (decimals == 6)
                roundUp = *p >= '5';
            ++decimals;
            ++p;
            any = true;
        }
    }
    if (!any || p != end)
        return false;
    for (int i = std::min(decimals, 6); i < 6; ++i)
        frac *= 10;
    out = whole * Hours::UnitsPerHour + frac + (roundUp ? 1 : 0);
    return true;
}

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? Max : Min;
    return r;
}

} // namespace

Hours Hours::fromDouble(double v) {
    if (std::isnan(v))
        return {};
    const double magnitude = std::fabs(v);
    if (magnitude >= Limit)
        return Hours(v > 0 ? Max : Min);
    if (magnitude < 1e-9)
        return {};
    // Below a million hours a double is exact to far less than a unit: when
    // it lies this close to a whole number of units, its shortest decimal
    // text rounds to that same number, so the text need not be written.
    if (magnitude < 1e6) {
        const double units = magnitude * UnitsPerHour;
        const double whole = std::nearbyint(units);
        if (std::fabs(units - whole) < 1e-3) {
            const auto n = static_cast<std::int64_t>(whole);
            return Hours(v < 0 ? -n : n);
        }
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    std::int64_t units = 0;
    if (r.ec != std::errc() || !unitsOfDigits(buf, r.ptr, units))
        return {};
    return Hours(v < 0 ? -units : units);
}

Hours Hours::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return whole(v.toLongLong());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QByteArray text = v.toString().trimmed().toLatin1();
        if (text.isEmpty())
            return {};
        const bool negative = text.startsWith('-');
        const char* p = text.constData() + (negative || text.startsWith('+') ? 1 : 0);
        std::int64_t units = 0;
        if (unitsOfDigits(p, text.constData() + text.size(), units))
            return Hours(negative ? -units : units);
        return fromDouble(v.toDouble());
    }
    default:
        return fromDouble(v.toDouble());
    }
}

double Hours::toDouble() const {
    // Read back from the decimal text, so that the result is the double
    // nearest the decimal (2.3 gives the double that prints as 2.3).
    if (m_units == Max || m_units == Min)
        return m_units > 0 ? Limit : -Limit;
    const std::int64_t magnitude = m_units < 0 ? -m_units : m_units;
    char buf[48];
    char* p = std::to_chars(buf, buf + 24, magnitude / UnitsPerHour).ptr;
    *p++ = '.';
    const std::int64_t frac = magnitude % UnitsPerHour;
    for (std::int64_t step = UnitsPerHour / 10; step > 0; step /= 10)
        *p++ = char('0' + frac / step % 10);
    double value = 0;
    std::from_chars(buf, p, value);
    return m_units < 0 ? -value : value;
}

Hours Hours::roundedToHundredths() const {
    constexpr std::int64_t Step = UnitsPerHour / 100;
    // A value at the edge of the range stays there: rounded up it would
    // leave the range.
    const std::int64_t h = hundredths();
    if (h > Max / Step)
        return Hours(Max);
    if (h < Min / Step)
        return Hours(Min);
    return Hours(h * Step);
}

std::int64_t Hours::hundredths() const {
    constexpr std::int64_t Step = UnitsPerHour / 100;
    const std::int64_t q = m_units / Step;
    const std::int64_t r = m_units % Step;
    if (r >= Step / 2)
        return q + 1;
    if (r <= -Step / 2)
        return q - 1;
    return q;
}

QString Hours::text() const {
    const std::int64_t h = hundredths();
    const std::int64_t magnitude = h < 0 ? -h : h;
    return QStringLiteral("%1%2.%3")
        .arg(h < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Hours& Hours::operator+=(Hours other) {
    m_units = saturatedAdd(m_units, other.m_units);
    return *this;
}

Hours& Hours::operator-=(Hours other) {
    m_units = saturatedAdd(m_units, other.m_units == Min ? Max : -other.m_units);
    return *this;
}

} // namespace qf
