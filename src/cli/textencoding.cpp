/*
 * Turns bytes into text as UTF-8 or Windows-1252. decodeText chooses by Encoding: Windows1252 maps
 * each byte through fromWindows1252. Otherwise a three-byte prefix is dropped and firstInvalidUtf8
 * checks the rest, which is decoded as UTF-8 when valid. Under Detect, invalid bytes are instead
 * read as Windows-1252 with readAs1252 set. Under Utf8 with bad bytes, ok and text are not set and
 * badOffset gives the position.
 */
#include "cli/textencoding.h"

namespace qf::cli {

namespace {

// 0x80 to 0x9F; 0 where Windows-1252 assigns nothing (the byte keeps its
// Latin-1 meaning, a C1 control).
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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
        // lo and hi bound only the second byte; later continuation bytes must lie in 0x80 to 0xBF.
        // For E0 80 80 the second byte is below 0xA0, so offset 0 is returned.
        unsigned char lo = 0x80, hi = 0xBF;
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
        // i + extra is the index of the last byte the sequence needs. With n = 2 and a three-byte
        // lead at 0, 0 + 2 >= 2 ends the scan.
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
    // The name is trimmed and lower-cased, so " CP1252 " matches; an unknown name returns false
    // with *e untouched.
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

QString fromWindows1252(const QByteArray& bytes) {
    // One output unit per byte, so the text is as long as the input. Bytes outside 0x80 to 0x9F,
    // and table entries of 0, keep their own value.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const char16_t mapped = c >= 0x80 && c <= 0x9F ? windows1252High[c - 0x80] : 0;
        *out++ = QChar(mapped ? mapped : char16_t(c));
    }
    return s;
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
    // badOffset counts from after the removed prefix, not from the start of bytes.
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

} // namespace qf::cli
