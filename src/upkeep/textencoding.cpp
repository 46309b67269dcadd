/*
 * Turns imported file bytes into text. encodingFromName maps a user-given name to an Encoding.
 * decodeText reads Windows-1252 as it is; otherwise it strips a UTF-8 byte order mark, checks the
 * bytes with firstInvalidUtf8 and, under Detect, falls back to Windows-1252 when that check finds
 * a bad byte.
 */
#include "upkeep/textencoding.h"

#include "store/windows1252.h"

namespace qf {

namespace {

// The offset of the first byte that does not belong to valid UTF-8, or -1.
qsizetype firstInvalidUtf8(const QByteArray& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF;
        // Each lead byte fixes how many continuation bytes follow and the allowed range of the
        // first one: E0 A0 80 passes, but E0 9F BF stops at its E0 because 9F is below A0.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0; // no overlong forms
            if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F; // nothing above U+10FFFF
        } else {
            return i;
        }
        // The last continuation byte would fall at or past the end: a three-byte lead at offset 0
        // with n = 2 gives 0 + 2 >= 2.
        if (i + extra >= n)
            return i; // cut off at the end
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = p[i + k];
            if (d < (k == 1 ? lo : 0x80) || d > (k == 1 ? hi : 0xBF))
                return i;
        }
        i += extra + 1;
    }
    return -1;
}

} // namespace

bool encodingFromName(const QString& name, Encoding* e) {
    const QString n = name.trimmed().toLower();
    if (n == "utf-8" || n == "utf8") {
        *e = Encoding::Utf8;
        return true;
    }
    if (n == "windows-1252" || n == "cp1252") {
        *e = Encoding::Windows1252;
        return true;
    }
    return false;
}

DecodedText decodeText(const QByteArray& bytes, Encoding e) {
    DecodedText d;
    QByteArray b = bytes;
    if (e == Encoding::Windows1252) {
        d.text = fromWindows1252(b);
        d.ok = true;
        return d;
    }
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    // The offset counts from after a removed byte order mark; under Utf8 a bad byte leaves ok
    // false and text empty.
    d.badOffset = firstInvalidUtf8(b);
    if (d.badOffset < 0) {
        d.text = QString::fromUtf8(b);
        d.ok = true;
    } else if (e == Encoding::Detect) {
        d.text = fromWindows1252(b);
        d.ok = true;
        d.readAs1252 = true;
    }
    return d;
}

} // namespace qf
