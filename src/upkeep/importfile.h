#pragma once
// Rows of a CSV file (as spreadsheets write it) imported into one table
// through its table object, so every record rule applies as in the window.
// Shared by File, Import in the window and `quillfern import`:
//   readImportFile   the file's text (UTF-8 or Windows-1252, a byte order
//                    mark, any line ends) as a header and records;
//   mapHeaders       each header to a column: given by the user, or the
//                    column whose name it is when letter case, blanks and
//                    punctuation are ignored ("First Name", "date_joined");
//   readImportValue  a field as spreadsheets write it: M/D/YYYY dates,
//                    Yes/No, phone punctuation, besides the program's forms;
//   importRows       every row checked, then written all or nothing (or,
//                    asked to, the rows the rules accept), refused rows
//                    listed with their line and reason; a trial run writes
//                    nothing at all.

#include "upkeep/csv.h"
#include "upkeep/textencoding.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qf {

class TDataModuleQF;
class Table;
struct FieldDef;

struct ImportFile {
    QString path;
    QStringList headers;
    QList<csv::Record> records;
    QList<int> lines; // the file's line number of each record
    bool readAs1252 = false;
    // What separates the fields: a comma, or a semicolon from a spreadsheet
    // set up for a decimal comma (where "1.500" is fifteen hundred), or a tab.
    QChar separator = u',';
    // A broken quote: the records before it are read; the caller reports
    // this after the header, and imports nothing.
    QString readError;
};

// False with *error when the file cannot be read, is not text in the
// encoding given, or is empty.
bool readImportFile(const QString& path, Encoding encoding, ImportFile* out, QString* error);

// A name with letter case, blanks and punctuation left out.
QString plainName(const QString& name);

// "First Name=FirstName,Joined=DateJoined" as header -> column; a column "-"
// (or empty) leaves the header's values out. False with *error when a pair
// is not HEADER=COLUMN.
bool parseHeaderMap(const QString& text, QHash<QString, QString>* out, QString* error);

// The column of each header: -1 to leave it out. Headers found in given
// (compared by plainName) take that column ("-": left out); the others take
// the column of their own plain name. Unknown headers or columns, and a
// column named twice, are refused with *error naming them.
bool mapHeaders(const Table& t, const QStringList& headers, const QHash<QString, QString>& given,
                QList<int>* columns, QString* error, QStringList* unknown = nullptr);
// The same without refusing: headers without a column get -1.
QList<int> suggestColumns(const Table& t, const QStringList& headers,
                          const QHash<QString, QString>& given = {});

// A field read into its column's type, accepting what spreadsheets write:
// dates as YYYY-MM-DD or M/D/YYYY, Yes/No, Y/N, 1/0 and -1 besides true/false, and
// phone numbers with any punctuation for the program's phone boxes. An
// unquoted empty field is no value. False with *error naming the column
// and the text.
bool readImportValue(const FieldDef& f, const QString& text, bool quoted, QVariant* out,
                     QString* error);

enum class ImportMode {
    Trial, // check every row with the rules, then undo it all
    AllOrNothing,
    KeepGoing // write the rows the rules accept, list the others
};

struct ImportResult {
    bool ok = false;                    // Trial: no row refused; else: the rows are written
    int written = 0;                    // rows written (in a trial: rows that would be)
    QList<QPair<int, QString>> refused; // line, reason; in the file's order
    QString error;                      // what stopped the job, when it did not finish
};

// Imports the records of file into t with the columns given (one per
// header, -1 leaves it out). progress (rows done, rows in all) is called now
// and then; returning false from it cancels the job, which then writes
// nothing.
ImportResult importRows(TDataModuleQF& dm, Table& t, const ImportFile& file,
                        const QList<int>& columns, ImportMode mode,
                        const std::function<bool(int, int)>& progress = {});

} // namespace qf
