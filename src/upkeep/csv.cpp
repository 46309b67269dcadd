/*
 * Splits text into records of fields, one record per call, and writes values back as
 * comma-separated lines. The Reader keeps its position and line number between calls to next, so
 * records are read in order from one pass over the text. The constructor picks the separator from
 * the first line when none is given. next walks characters with a quote state, counting line ends
 * both inside and outside quotes, so a record's line number is where it starts.
 */
#include "upkeep/csv.h"

namespace qf::csv {

namespace {

QChar separatorOfFirstLine(const QString& text) {
    int comma = 0, semicolon = 0, tab = 0;
    bool inQuotes = false;
    // A doubled quote toggles twice and so leaves the quote state unchanged.
    for (const QChar c : text) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == u'\n' || c == u'\r'))
            break;
        else if (!inQuotes && c == u',')
            ++comma;
        else if (!inQuotes && c == u';')
            ++semicolon;
        else if (!inQuotes && c == u'\t')
            ++tab;
    }
    // Tab wins only over more commas and at least as many semicolons; "a;b,c" has one of each and
    // gives comma.
    if (tab > comma && tab >= semicolon)
        return u'\t';
    if (semicolon > comma)
        return u';';
    return u',';
}

} // namespace

Reader::Reader(QString text, QChar separator)
    : m_text(std::move(text)),
      m_separator(separator.isNull() ? separatorOfFirstLine(m_text) : separator) {}

bool Reader::next(Record* record, int* line) {
    const qsizetype n = m_text.size();
    while (m_pos < n) {
        // Each record gets a list of its own size: reusing one buffer would
        // give every later record the capacity of the widest one.
        Record rec;
        Field cur;
        bool inQuotes = false, fieldStarted = false;
        const int recLine = m_line;
        while (m_pos < n) {
            const QChar c = m_text[m_pos++];
            if (inQuotes) {
                if (c == '"') {
                    // Inside quotes, "" is one quote character in the field.
                    if (m_pos < n && m_text[m_pos] == '"') {
                        cur.text += '"';
                        ++m_pos;
                    } else {
                        inQuotes = false;
                    }
                } else {
                    // A CR followed by LF is not counted, so a CRLF inside quotes adds one line.
                    if (c == '\n' || (c == '\r' && (m_pos >= n || m_text[m_pos] != '\n')))
                        ++m_line;
                    cur.text += c;
                }
                continue;
            }
            // A quote after other characters of a field is kept as plain text.
            if (c == '"' && !fieldStarted) {
                inQuotes = true;
                cur.quoted = true;
                fieldStarted = true;
            } else if (c == m_separator) {
                rec.append(std::move(cur));
                cur = Field{};
                fieldStarted = false;
            } else if (c == '\r' && m_pos < n && m_text[m_pos] == '\n') {
                // part of a CRLF line end
            } else if (c == '\n' || c == '\r') {
                ++m_line;
                break;
            } else {
                cur.text += c;
                fieldStarted = true;
            }
        }
        // Moving to the end makes every later call return false.
        if (inQuotes) {
            m_error = QStringLiteral("line %1: a quoted field is not closed").arg(recLine);
            m_pos = n;
            return false;
        }
        rec.append(std::move(cur));
        // A blank line is no record.
        if (rec.size() == 1 && rec[0].text.isEmpty() && !rec[0].quoted)
            continue;
        *record = std::move(rec);
        *line = recLine;
        return true;
    }
    return false;
}

// Empty text is quoted so it reads back as the empty text rather than as no value; leading or
// trailing spaces are quoted so they survive readers that trim.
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
