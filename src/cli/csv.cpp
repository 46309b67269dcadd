/*
 * Converts between comma-separated text and Field records. parse makes one pass over the
 * characters. It switches between quoted and unquoted states, collects Field values into a Record,
 * and appends each finished record with the line it began on. quote and line build output that
 * parse reads back the same way, so a null value stays an empty unquoted field and the empty text
 * stays a quoted empty field.
 */
#include "cli/csv.h"

namespace qf::csv {

bool parse(const QString& text, QList<Record>* records, QList<int>* lines, QString* error) {
    Record rec;
    Field cur;
    bool inQuotes = false, fieldStarted = false;
    // line counts every newline, including those inside quoted fields, while recLine keeps the
    // line where the current record began.
    int line = 1, recLine = 1;
    auto endField = [&] {
        rec.append(cur);
        cur = Field{};
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(rec.size() == 1 && rec[0].text.isEmpty() && !rec[0].quoted)) {
            records->append(rec);
            lines->append(recLine);
        }
        rec.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cur.text += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                cur.text += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field; in a"b the quote is kept as text.
        if (c == '"' && !fieldStarted) {
            inQuotes = true;
            cur.quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\r') {
            // part of a CRLF line end
        } else if (c == '\n') {
            endRecord();
            ++line;
            recLine = line;
        } else {
            cur.text += c;
            fieldStarted = true;
        }
    }
    if (inQuotes) {
        if (error)
            *error = QStringLiteral("line %1: a quoted field is not closed").arg(recLine);
        return false;
    }
    // Flushes a last record that has no closing line end. Text ending in a newline has already
    // ended its record and adds nothing here, while a trailing comma gives the record a final
    // empty field.
    if (fieldStarted || !rec.isEmpty() || !cur.text.isEmpty())
        endRecord();
    return true;
}

QString quote(const QString& s) {
    if (s.isEmpty() || s.contains(',') || s.contains('"') || s.contains('\n') || s.contains('\r') ||
        s.startsWith(' ') || s.endsWith(' ')) {
        QString q = s;
        q.replace('"', "\"\"");
        return '"' + q + '"';
    }
    return s;
}

QString line(const QVariantList& values) {
    QStringList parts;
    for (const auto& v : values)
        parts << (v.isNull() ? QString() : quote(v.toString()));
    return parts.join(',');
}

} // namespace qf::csv
