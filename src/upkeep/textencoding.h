#pragma once
// The text of files read from elsewhere (imports): UTF-8, or Windows-1252 as
// spreadsheets on Windows write it.

#include "store/windows1252.h"

#include <QByteArray>
#include <QString>

namespace qf {

enum class Encoding { Detect, Utf8, Windows1252 };

// "utf-8" or "windows-1252" (any letter case; "utf8" and "cp1252" too).
// False for any other name.
bool encodingFromName(const QString& name, Encoding* e);

// fromWindows1252: store/windows1252.h.

struct DecodedText {
    QString text;
    bool ok = false;          // false: not valid in the chosen encoding
    bool readAs1252 = false;  // Detect found invalid UTF-8 and read Windows-1252
    qsizetype badOffset = -1; // the first byte that is not UTF-8, when !ok
};

// Decodes a file's bytes without a byte order mark. Detect reads UTF-8 and
// falls back to Windows-1252 when the bytes are not valid UTF-8; Utf8
// refuses invalid bytes.
DecodedText decodeText(const QByteArray& bytes, Encoding e);

} // namespace qf
