#pragma once
// The program's one date and number convention: US English, whatever the
// machine's LANG says. Activity keys and every displayed date use the short
// date "M/d/yyyy"; the database stores ISO "yyyy-MM-dd".

#include <QDate>
#include <QLocale>
#include <QString>

namespace qf {

inline constexpr const char* ShortDateFormat = "M/d/yyyy";

// The locale used for every number and date the program shows.
const QLocale& programLocale();

// "M/d/yyyy", e.g. 3/9/2007. Empty for an invalid date.
QString shortDate(const QDate& d);
// Reads "M/d/yyyy" (one- or two-digit month and day; a two-digit year is
// taken in 1930..2029). Invalid date on failure.
QDate parseShortDate(const QString& s);

// Year-month-day with two-digit month and day; the year without leading
// zeros (9 March 2007 -> "2007-03-09"). This is also the stored form.
QString isoDate(const QDate& d);
// Reads the stored form (also accepts a trailing time part).
QDate parseStoredDate(const QString& s);

// "1,234.50": hours and other decimal figures, the decimal that was stored
// rounded half away from zero (90.115 -> "90.12").
QString formatHours(double v);
// "$1,234.50"
QString formatMoney(double v);

} // namespace qf
