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

// Whether a value holds a number (not text that reads as one).
bool isNumeric(const QVariant& v);
// The number a value holds: a null is 0; text that is no number fails.
bool numericValue(const QVariant& v, double* d);

} // namespace qf::reports
