#pragma once
// Text as an RTF document carries it: 7-bit, with the control characters of
// RTF escaped and everything beyond ASCII as Unicode escapes.

#include <QByteArray>
#include <QString>

namespace qf::reports {

// "\", "{" and "}" escaped; tabs as \tab and line breaks as \line; other
// characters beyond ASCII as \uN? with N the signed 16-bit code unit (a
// character outside the basic plane as its two surrogates). The document
// must declare \uc1 (one fallback character per escape).
QByteArray rtfText(const QString& text);

} // namespace qf::reports
