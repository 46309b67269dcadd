#pragma once
// Export files appear whole or not at all: they are written beside their
// target under a temporary name and renamed into place at the end, replacing
// a file of the same name from an earlier export.

#include <QByteArray>
#include <QString>

namespace qf::reports {

// Writes the bytes to a temporary file beside path and renames it to path.
// On failure no file is left and error says why.
bool writeReplacing(const QString& path, const QByteArray& bytes, QString* error);

// A fresh, empty file beside path, for a writer that opens files by name
// itself. Empty on failure (error says why).
QString createTemporaryBeside(const QString& path, QString* error);

// Renames the temporary file to path, replacing what is there. On failure
// the temporary file is removed and error says why.
bool renameIntoPlace(const QString& temporary, const QString& path, QString* error);

} // namespace qf::reports
