#pragma once
// A copy of an open database page by page, through the engine's own copying
// of a file's pages: far cheaper than writing every table and index again,
// and as consistent, since the pages are read within one read transaction
// of the connection.

#include <QSqlDatabase>
#include <QString>

namespace qf {

// Copies the main database of db (an open SQLite connection, outside any
// write of its own) into a new file at target, which must not exist yet.
// False with *error (the engine's reason) otherwise; a file begun is
// removed again.
bool copyDatabasePages(const QSqlDatabase& db, const QString& target, QString* error);

} // namespace qf
