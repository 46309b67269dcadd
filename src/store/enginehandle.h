#pragma once
// The engine's own connection behind a Qt connection to a SQLite file, for
// what Qt's SQL layer does not offer: copying a file page by page, reading
// many rows without making a value object of each column.

#include <QSqlDatabase>

struct sqlite3;

namespace qf {

// Null when db is not open or not a SQLite connection. Valid while db stays
// open; statements made on it are finished before db is closed.
sqlite3* engineHandle(const QSqlDatabase& db);

} // namespace qf
