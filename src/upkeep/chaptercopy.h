#pragma once
// Moving a whole chapter from one database to another: a chapter file onto
// a PostgreSQL server and back, or between two of either kind.

#include <QString>

namespace qf {

struct JobControl;

namespace upkeep {

inline constexpr const char* CopyTargetNotEmpty =
    "%1 already holds chapter records (%2); a chapter is copied only into an empty database.";

// Copies every row of every table of the chapter at `from` (a file or a
// postgresql:// address, of the current version) into `to`, keeping each
// row's identity and so the stored order. `to` is a file that does not
// exist yet (it is made), an empty database on a server (its tables are
// made), or a chapter just made by init (only the states and the version
// row). Any other target is refused with CopyTargetNotEmpty and left as it
// is. The rows are written in one transaction: a failure or a cancel leaves
// the target as it was (a file made for the copy is removed again).
// Returns the number of rows copied, or -1 with *error.
qint64 copyChapter(const QString& from, const QString& to, const JobControl& control,
                   QString* error);

} // namespace upkeep
} // namespace qf
