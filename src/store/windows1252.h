#pragma once
// Text that spreadsheets and older programs on Windows write: Windows-1252.

#include <QByteArray>
#include <QString>

namespace qf {

// Every byte as its Windows-1252 character (0x80-0x9F as Windows assigns
// them, the rest as Latin-1; the five unassigned bytes as the C1 controls).
QString fromWindows1252(const QByteArray& bytes);

} // namespace qf
