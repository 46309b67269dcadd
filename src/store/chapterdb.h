#pragma once
// Creating, opening and checking chapter database files.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace qf {

// Creates a new, empty chapter database (every table, the states, version
// "2.3"). Refuses an existing file; never leaves a half-made file behind.
// On a PostgreSQL server (a postgresql:// address) the database must exist
// and hold no chapter; the tables are made in one transaction.
bool createChapterDatabase(const QString& path, QString* error);

enum class OpenMode { ReadWrite, ReadOnly };

// Opens a connection with the given name to an existing chapter database
// (a file, or a postgresql:// address), with foreign keys switched on. Checks that the file exists,
// is an SQLite database with every table and column of this program's structure, and reports the
// stored version in *version. A database of another version is opened (the caller decides what to
// do) unless it lacks the structure. On failure the connection is removed and *error names the file
// and reason.
bool openChapterDatabase(const QString& connection, const QString& path, OpenMode mode,
                         QString* error, QString* version = nullptr);

// Opens a connection to a database on a PostgreSQL server
// (postgresql://user@host:port/dbname) without looking at what it holds.
bool openServerConnection(const QString& connection, const QString& location, OpenMode mode,
                          QString* error);

// Closes and removes the connection.
void closeConnection(const QString& connection);

// How long a statement waits for another program's lock on the file before
// it gives up, in milliseconds: 5 seconds, or QUILLFERN_BUSY_TIMEOUT_MS.
int busyTimeoutMs();

// The reason a statement failed, in the engine's words; a file that another
// program keeps locked is said so plainly (BusyMessage).
inline constexpr const char* BusyMessage = "The chapter database is in use by another program.";
QString engineMessage(const QSqlError& e);

// The stored version as a number ("2.3" -> 2.3); 0 when unreadable.
double versionNumber(const QString& version);

// Why a file cannot be written to, or empty when it can.
QString notWritableReason(const QString& path);

} // namespace qf
