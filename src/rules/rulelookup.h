#pragma once
// Look-ups and small value helpers shared by the activity and participation
// rules: capitalisation, find-first on a table by one column, person names,
// numbering, and the current member's columns.

#include "store/datamodule.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace qf::rules {

// First character to upper case (letters a to z only), the rest unchanged,
// cut to at most n characters.
QString capitalised(const QString& text, int n);
// Capitalises a column of the row being edited when it is not empty.
void capitalise(Dataset& ds, const QString& column, int n);

// The first stored row (in stored order) of table whose keyColumn equals
// value, compared exactly or ignoring letter case (any alphabet). Returns the
// values of `columns` of that row, typed as the table declares them, or
// nothing when no row matches or value is empty. A failing statement is
// reported and abandons the write under way.
std::optional<QVariantList> findFirst(TDataModuleQF& dm, const QString& table,
                                      const QString& keyColumn, const QVariant& value,
                                      Qt::CaseSensitivity cs, const QStringList& columns);

// Looks the column's value up as a WholeName of lookupTable ("Members" or
// "Contacts"), ignoring letter case. Found: the column takes the name exactly
// as stored. Not found: the column is emptied, message is shown as an error
// and false is returned (the caller decides whether to refuse). An empty
// value passes untouched.
bool personLookup(TDataModuleQF& dm, Dataset& ds, const QString& column, const QString& lookupTable,
                  const QString& message);

// One more than the highest value of column in table, or 1 for none.
int nextNumber(TDataModuleQF& dm, const QString& table, const QString& column);

// A column of the member a participation row belongs to: the current row of
// TableMembers (its edit buffer included) when that is the row's member,
// otherwise the stored member with the row's MemberID.
QVariant memberValue(TDataModuleQF& dm, const Dataset& row, const QString& column);

// a is later than b, where an empty value is earlier than every value and
// equal to another empty value.
bool isLater(const QVariant& a, const QVariant& b);

// Sets a column to the empty value and refuses the write with message.
[[noreturn]] void emptyAndRefuse(TDataModuleQF& dm, Dataset& ds, const QString& column,
                                 const QString& message);

} // namespace qf::rules
