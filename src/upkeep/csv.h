#pragma once
// Comma-separated values as spreadsheets write them: fields with commas,
// quotes or line breaks are quoted, quotes doubled. An unquoted empty field
// is "no value"; a quoted empty field ("") is the empty text. Spreadsheets
// set up for a decimal comma separate fields with semicolons, and their
// "text" exports with tabs: the reader takes the separator its first line
// uses. Lines end in LF, CRLF or a lone CR.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qf::csv {

struct Field {
    QString text;
    bool quoted = false;
};
using Record = QList<Field>;

// Reads records one at a time from text, in time and memory linear in the
// text's size whatever the width of its records.
class Reader {
public:
    // Reads text separated by separator; a null separator is the one of
    // comma, semicolon and tab that the first line holds most of outside
    // quotes (comma when it holds none).
    explicit Reader(QString text, QChar separator = QChar());
    QChar separator() const { return m_separator; }
    // The next record and the number of its first line. False at the end of
    // the text, or on an unterminated quote (error() then says where).
    bool next(Record* record, int* line);
    const QString& error() const { return m_error; }

private:
    QString m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_error;
};

QString quote(const QString& s);
// One line (without the line end) from values; null is an empty field and
// the empty text is "".
QString line(const QVariantList& values);

} // namespace qf::csv
