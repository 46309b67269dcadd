#pragma once
// A copy of the chapter database as it is, written beside it before a
// whole-database change, so that the chapter can go back to it.

#include <QDateTime>
#include <QString>

namespace qf {
class TDataModuleQF;
}

namespace qf::maintenance {

// The name of the copy: the database's name, what comes next and the date
// and time, e.g. "chapter-before-sync-20261212-231500.db", beside the file.
QString safetyCopyPath(const QString& databasePath, const QString& before, const QDateTime& when);

// Writes a consistent copy of the open main connection's database beside its
// file (the engine's own snapshot, so a pending write of another program is
// never half copied) and returns its path. Outside any unit of work only.
// Empty with *error when it cannot be written; then nothing should change.
// A chapter on a PostgreSQL server is copied into a chapter file in the
// program's data folder, under "safety copies", named after the database.
QString writeSafetyCopy(TDataModuleQF& dm, const QString& before, QString* error);

// The folder a safety copy of the database goes into: the file's own, or
// for a chapter on a server the data folder's "safety copies".
QString safetyCopyFolder(const QString& databasePath);

} // namespace qf::maintenance
