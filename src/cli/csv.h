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

// Splits text into records; line numbers of each record's first line are
// returned in *lines. Returns false with *error for an unterminated quote.
bool parse(const QString& text, QList<Record>* records, QList<int>* lines, QString* error);

QString quote(const QString& s);
// One line (without the line end) from values; null is an empty field and
// the empty text is "".
QString line(const QVariantList& values);

} // namespace qf::csv
