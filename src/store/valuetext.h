#pragma once
// Values written as text (the command line, CSV files) read into a column's
// type, and the text written for a stored value.

#include "store/fielddef.h"

#include <QString>
#include <QVariant>

namespace qf {

// Values given as text on the command line or in a CSV file, converted to a
// column's type: dates YYYY-MM-DD, booleans true/false, numbers as a person
// types them (store/typednumber.h).
// Returns false with *error naming the column and the bad value.
bool parseValue(const FieldDef& f, const QString& text, bool isNull, QVariant* out, QString* error);
// The text written for a value by export (the inverse of parseValue).
QVariant exportValue(const FieldDef& f, const QVariant& v);

} // namespace qf
