#pragma once
// Files this program builds beside a chapter database under a temporary name
// (a carried-over database, a safety copy) before it renames them into
// place: ".NAME.upgrading-1a2b3c4d", ".NAME.copying-1a2b3c4d" and
// ".NAME.part-1a2b3c4d" for the file NAME (and ".part-1a2b3c4d" after one of
// them while a new chapter file is made under that name). A job killed
// halfway leaves one behind; the next job on the same database removes it.

#include <QString>

namespace qf {

// A new temporary name beside target: its folder, "." + its file name +
// stem + eight hexadecimal digits (stem ".upgrading-", ".copying-" or
// ".part-").
QString temporaryBeside(const QString& target, const QString& stem);

// Removes the temporary files of this program left beside databasePath by a
// job that did not finish, with their journals. A file another process
// still holds locked (a job under way) is left alone, and so is every file
// not named by this program.
void removeLeftovers(const QString& databasePath);

} // namespace qf
