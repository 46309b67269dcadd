/*
 * Walks the text one UTF-16 code unit at a time and appends each unit's RTF form, so a character
 * outside the basic plane becomes two escapes.
 */
#include "reports/rtftext.h"

namespace qf::reports {

QByteArray rtfText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'\r') {
            // A CR directly before an LF is skipped, so a CRLF pair yields a single \line, written
            // for the LF.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue;
            out += "\\line ";
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            continue; // other control characters have no printed form
        } else if (u < 0x80) {
            out += char(u);
        } else {
            const int n = u > 32767 ? int(u) - 65536 : int(u);
            out += "\\u" + QByteArray::number(n) + '?';
        }
    }
    return out;
}

} // namespace qf::reports
