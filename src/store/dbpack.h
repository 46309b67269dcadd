#pragma once
// Compacting and repairing a closed database file in place.

#include <QString>

namespace qf {

struct PackOutcome {
    bool repaired;
    bool compacted;
};

// Checks the file and repairs it, then compacts it. The file must not be
// open on any connection of the caller.
//
// Repair: an integrity check; a sound file has its indexes rebuilt. A
// damaged file is copied into a fresh file beside it, the copy's indexes are
// rebuilt, and the copy replaces the original only when it passes the check
// itself; otherwise the original stays untouched. Compaction runs whatever the repair did.
//
// A missing file, a folder or a file that is not an SQLite database gives
// both false and is neither created nor changed. A file marked read-only
// (no write permission bit at all) is checked but never written.
PackOutcome packDatabaseFile(const QString& path);

// The message shown after packing.
QString packMessage(const PackOutcome& outcome);

} // namespace qf
