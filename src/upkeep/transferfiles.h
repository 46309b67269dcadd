#pragma once
// The two member transfer files, as text and data: "TransferMember.txt", the
// member's personal record, one value a line, and "TransferHours.xml", the
// member's hours as yearly totals plus the member's own carried-over rows, as
// an XML data packet. No database work here: transfer.h writes and reads
// them for a chapter.
//
// Member file: 21 lines in the order of memberFileColumns(), each ending in
// CR LF. An empty value is the marker "xxx"; dates are short dates
// ("M/d/yyyy"); any other value is its text. A value holding a line break
// (the notes) is written as LineBreakMarker followed by the text with "\" as
// "\\" and each line break as "\n", so the file keeps its 21 lines; a
// single-line value is written as it is (unless it begins with the marker
// itself, when it is encoded the same way so it reads back unchanged).

#include "store/fielddef.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace qf {
class Dataset;
class MemDataSet;
} // namespace qf

namespace qf::transfer {

inline constexpr const char* MemberFileName = "TransferMember.txt";
inline constexpr const char* HoursFileName = "TransferHours.xml";
inline constexpr int MemberFileLines = 21;
inline constexpr const char* EmptyMarker = "xxx";
inline constexpr const char* LineBreakMarker = "~lines~";

// The Members columns of the member file, line 1 first.
const QList<FieldDef>& memberFileColumns();

// One value as its line of the member file (without the line ending).
QString memberLine(const FieldDef& column, const QVariant& value);
// The whole member file for the current row of a dataset with the Members
// columns.
QByteArray memberFileBytes(const Dataset& member);

// The member file read back: the values of memberFileColumns() in order
// ("xxx" -> empty, dates read as short dates, encoded line breaks restored).
// A file that is not exactly 21 lines or has a line that cannot be read is
// refused with *error naming fileName and the line.
bool parseMemberFile(const QByteArray& bytes, const QString& fileName, QVariantList* values,
                     QString* error);

// One row of the hours file (and of the Transfer table).
struct TransferRow {
    QString type;  // width 9
    QString event; // width 10
    QDate date;
    double hours = 0;
    QVariant notes; // memo; may be empty
};

// Defines the hours file's five columns (Type, Event, Date, Hours, Notes) on
// a closed result set and opens it empty.
bool defineHoursFields(MemDataSet& ds);
// Writes the rows as the hours file's data packet at path.
bool writeHoursFile(const QList<TransferRow>& rows, const QString& path, QString* error);
// Reads the hours file at path: a data packet with exactly the five columns
// (Type and Event text, Date a date, Hours a number, Notes a memo) and rows
// that each have a type, event, date and hours. Otherwise false with *error
// naming the file (and the line or row).
bool readHoursFile(const QString& path, QList<TransferRow>* rows, QString* error);

} // namespace qf::transfer
