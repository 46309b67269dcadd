#pragma once
// Comma-separated values as spreadsheets write them: fields with commas,
// quotes or line breaks are quoted, quotes doubled. An unquoted empty field
// is "no value"; a quoted empty field ("") is the empty text.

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
    explicit Reader(QString text);
    // The next record and the number of its first line. False at the end of
    // the text, or on an unterminated quote (error() then says where).
    bool next(Record* record, int* line);
    const QString& error() const { return m_error; }

private:
    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_error;
};

QString quote(const QString& s);
// One line (without the line end) from values; null is an empty field and
// the empty text is "".
QString line(const QVariantList& values);

} // namespace qf::csv
