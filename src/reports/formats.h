#pragma once
// The text a value prints as under a layout field's format.

#include "reports/layout.h"

#include <QVariant>

namespace qf::reports {

// Plain: null prints nothing, booleans True/False, dates M/d/yyyy, numbers
// as they are. Fixed2: two decimals, null as 0.00. Fixed2Blank: two
// decimals without sign, zero and null print nothing. Money: "$1,234.50",
// a negative amount in parentheses, null prints nothing.
QString formatValue(const QVariant& v, Format f);

// The one rounding of printed figures: half away from zero at two decimals,
// taken on the decimal the value stands for (qf::Hours), so that 1.005
// gives 1.01 and 90.115 gives 90.12 although neither is exact as a double. The text has
// two decimals and no grouping ("-3.50"); the number is that text's value,
// which the workbook stores.
QString twoDecimals(double v);
double roundedTwoDecimals(double v);

// Whether a value holds a number (not text that reads as one).
bool isNumeric(const QVariant& v);
// The number a value holds: a null is 0; text that is no number fails.
bool numericValue(const QVariant& v, double* d);

} // namespace qf::reports
