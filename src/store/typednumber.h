#pragma once
// Numbers as people type them into a cell, a box or a command. One reader
// for all of them: the program's own number format ("1,234.5"), where commas
// group thousands only in their real places, and a decimal comma ("1,5",
// "12,50") read as the decimal separator when the text has no point. Text it
// cannot read ("1e12", "x1", "1.000,5") is never turned into another number:
// the caller keeps it and says so with invalidNumberMessage.

#include "store/fielddef.h"

#include <QString>
#include <QVariant>

namespace qf {

// The number a typed text stands for. False for text that is no number in
// the program's format (and for blank text). The sign may lead; blanks
// around the number are ignored.
bool readTypedNumber(const QString& text, double* out);

// A typed text as the value of a number column: null for blank text, an
// int (a qlonglong or a double when an int cannot hold it, for the record
// rules to refuse) for a whole-number column, a double for a real column.
// False, with the message for the user in *error, when the text is no
// number, or no whole number for a whole-number column.
bool readTypedValue(FieldType type, const QString& text, QVariant* out, QString* error);

// "<text> is not a valid number"
// "1,000", "-2,500": one comma before exactly three digits and no point,
// which reads as a thousand or as one; such a text is refused.
bool isAmbiguousComma(const QString& text);

QString invalidNumberMessage(const QString& text);
// "<text> is not a whole number"
QString notWholeNumberMessage(const QString& text);

} // namespace qf
