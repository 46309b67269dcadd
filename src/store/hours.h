#pragma once
// Hours as exact decimals. A double such as 2.3 is not 2.3, and sums of
// such doubles miss the thresholds people add hours up to (2.3 + 29.9 + 7.8
// is 39.99999999999999 in binary). Every sum of hours and every comparison
// with a threshold goes through Hours: an integer count of millionths of an
// hour, taken from a stored double through its shortest decimal text, so a
// stored 2.3 is exactly 2.3 and sums and comparisons are exact.

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <limits>

namespace qf {

class Hours {
public:
    // Millionths of an hour: more decimals than any hours column is typed with.
    static constexpr std::int64_t UnitsPerHour = 1'000'000;

    constexpr Hours() = default;

    // The decimal a stored double stands for: its shortest text that reads
    // back as the same double, rounded half away from zero to millionths.
    // Not-a-number is 0; magnitudes beyond the range saturate.
    static Hours fromDouble(double v);
    // A stored value: null and empty text are 0, a number as fromDouble,
    // text as written with a point ("2.30"); unreadable text is 0.
    static Hours fromVariant(const QVariant& v);
    static constexpr Hours fromUnits(std::int64_t units) { return Hours(units); }
    static constexpr Hours whole(std::int64_t hours) { return Hours(hours * UnitsPerHour); }

    constexpr std::int64_t units() const { return m_units; }
    // The double nearest to the decimal (what is stored and shown).
    double toDouble() const;

    // Rounded half away from zero to hundredths, as shown and reported:
    // 90.115 -> 90.12, 1.005 -> 1.01, -0.125 -> -0.13.
    Hours roundedToHundredths() const;
    // The rounded value as a count of hundredths (90.115 -> 9012).
    std::int64_t hundredths() const;
    // The rounded value in plain digits with two decimals: "1234.50".
    QString text() const;

    constexpr bool isZero() const { return m_units == 0; }
    // False for a value beyond the range kept exactly (some nine trillion
    // hours), which saturated: it no longer stands for its decimal.
    constexpr bool isExact() const {
        return m_units != std::numeric_limits<std::int64_t>::max() &&
               m_units != std::numeric_limits<std::int64_t>::min();
    }

    Hours& operator+=(Hours other);
    Hours& operator-=(Hours other);
    friend Hours operator+(Hours a, Hours b) { return a += b; }
    friend Hours operator-(Hours a, Hours b) { return a -= b; }
    constexpr Hours operator-() const { return Hours(-m_units); }

    friend constexpr bool operator==(Hours, Hours) = default;
    friend constexpr auto operator<=>(Hours, Hours) = default;

private:
    explicit constexpr Hours(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

} // namespace qf
