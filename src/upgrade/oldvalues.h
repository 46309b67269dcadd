#pragma once
// Values of an old database as the new structure holds them. Old files keep
// flags and numbers in more than one form (a flag as -1, 1, "Yes" or
// "True"; a number with a decimal comma); each is read as what it means, and
// a value that means nothing of the column's kind is refused, never stored
// as 0 or false.

#include "store/fielddef.h"

#include <QVariant>

namespace qf::upgrade {

// The value for a column of the new structure, or false with *why (a
// sentence quoting the value) when the old value cannot be read as one.
bool carriedValue(const FieldDef& f, const QVariant& old, QVariant* out, QString* why);

} // namespace qf::upgrade
