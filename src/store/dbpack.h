#pragma once
// Compacting and repairing a closed database file in place.

#include <QString>

namespace qf {

struct JobControl;

struct PackOutcome {
    bool repaired;
    bool compacted;
    bool cancelled = false; // stopped through the job control; the file is as it was
};

inline constexpr const char* PackCancelledMessage =
    "Compacting was cancelled; the database is as it was.";

// Checks the file and repairs it, then compacts it. The file must not be
// open on any connection of the caller.
//
// Repair and compaction: an integrity check, then the file is copied
// (compacted) into a fresh file beside it, the copy's indexes are rebuilt,
// and only a copy that passes the check itself is written back over the
// file, in one transaction of the file's own (so another program with the
// file open sees the new contents); a damaged file that cannot take it is
// replaced by the copy. When no sound copy can be made (a damaged file
// beyond repair), the file is compacted where it is.
//
// control hears of the four steps (check, copy, indexes, replacing) and is
// asked after each of the first three whether to stop: the copy then goes
// and the file is left byte for byte as it was.
//
// A missing file, a folder or a file that is not an SQLite database gives
// both false and is neither created nor changed. A file marked read-only
// (no write permission bit at all) is checked but never written.
PackOutcome packDatabaseFile(const QString& path, const JobControl& control);
PackOutcome packDatabaseFile(const QString& path);

// The message shown after packing.
QString packMessage(const PackOutcome& outcome);

} // namespace qf
