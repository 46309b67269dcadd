#pragma once
// The person name block shared by applicants, members, contacts and friends:
// numbering, the required names, the derived name and address fields, the
// duplicate-name look-up and the carrying of a new name into the columns that
// refer to a person by name.

#include "store/datamodule.h"

#include <QList>
#include <QString>

namespace qf::rules {

// True when a name part or address part has been given: not empty, not the
// empty text and not only blanks.
bool present(const QVariant& v);

// One more than the highest value of an identifier column, 1 for an empty
// table. A failing read is reported and abandons the write.
int nextIdentifier(TDataModuleQF& dm, const QString& table, const QString& column);
// The shared number space of applicants and members.
int nextApplicantOrMemberId(TDataModuleQF& dm);

// Refuses the row unless both FirstName and LastName are given.
void requireNames(TDataModuleQF& dm, Dataset& row);

struct DerivedNames {
    QString reverseName, wholeName, prefixName;
};
// Last name first, first name first, and with the title in front. Friends
// set the suffix off with a comma ("Ann Lee, Jr."); the others with a blank.
DerivedNames deriveNames(const QString& first, const QString& last, const QVariant& prefix,
                         const QVariant& suffix, bool commaBeforeSuffix);
// Stores ReverseName, WholeName and PrefixName of the row.
void setDerivedNames(Dataset& row, bool commaBeforeSuffix);

// The last address line "City, ST Zip"; null unless city, state and zip code
// are all given.
QVariant cityStateZip(const QVariant& city, const QVariant& state, const QVariant& zip);
// Fills an empty State with the chapter's state, then sets CityStateZip.
void setAddressLine(TDataModuleQF& dm, Dataset& row);

// Refuses the row when another person of `table` has the same WholeName,
// letter case aside. The first such row in key order is the one found; it is
// the same person when its idColumn equals ownId, or formerId (the number
// of a row whose number is being changed). The message is `prefix` followed
// by the found row's name, address and address line.
void checkDuplicateName(TDataModuleQF& dm, const QString& wholeName, const QVariant& ownId,
                        const QString& table, const QString& idColumn, const QString& prefix,
                        const QVariant& formerId = {});
// The same over several tables, looked up in one statement and checked in
// the order given, as checkDuplicateName one table after the other.
struct NamePlace {
    QString table, idColumn, prefix;
};
void checkDuplicateNames(TDataModuleQF& dm, const QString& wholeName, const QVariant& ownId,
                         const QList<NamePlace>& places, const QVariant& formerId = {});

// Person numbers are 16-bit: 1 to HighestPersonNumber (people_numbers.cpp).
inline constexpr int HighestPersonNumber = 32767;
// True when next can still be given as a new number.
inline bool numberLeft(int next) {
    return next <= HighestPersonNumber;
}
// Gives the row `next` in idColumn and makes it the current person; when
// the numbers are used up, refuses with "All <space> numbers up to 32767
// are in use.".
void assignNumber(TDataModuleQF& dm, Dataset& row, const QString& idColumn, int next,
                  const QString& space);
// Refuses a number outside 1 to 32767, and a number (new, or changed by an
// edit) that another person of `table` already has. kind names such a
// person in the message ("member").
void checkNumber(TDataModuleQF& dm, const Dataset& row, const QString& idColumn,
                 const QString& table, const QString& kind);
// checkNumber, then the other table of the shared number space, in one
// look-up: refuses a number (new, or changed by an edit) that a person of
// another name has there. The same name is the same person: an applicant
// keeps the number as a member.
void checkNumbers(TDataModuleQF& dm, const Dataset& row, const QString& idColumn,
                  const QString& table, const QString& kind, const QString& otherTable,
                  const QString& otherIdColumn, const QString& otherKind);
// The number the row had when its edit began; empty for a new row.
QVariant formerNumber(const Dataset& row, const QString& idColumn);

// A column of another table that names a person by WholeName.
struct NameReference {
    const char* table;
    const char* column;
};
const QList<NameReference>& memberNameReferences();  // 12 columns
const QList<NameReference>& contactNameReferences(); // 14 columns

// Sets every listed column that names oldName (letter case aside: the
// columns hold names as they were typed in older databases) to newName. A
// failing statement is reported and abandons the write that caused it.
void carryRename(TDataModuleQF& dm, const QList<NameReference>& refs, const QString& oldName,
                 const QString& newName);

} // namespace qf::rules
