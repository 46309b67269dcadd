#pragma once
// Statements prepared once per connection and reused: a look-up that runs
// for every row written parses its SQL once.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace qf {

class StatementCache {
public:
    // The statement prepared on db (forward only), its bound values and
    // results cleared; null with *error when the engine refuses the SQL.
    // The statement stays valid until clear() or the next call with the same
    // text: read its rows before running the same SQL again.
    QSqlQuery* prepared(const QSqlDatabase& db, const QString& sql, QSqlError* error);
    // Drops every statement (before the connection closes).
    void clear() { m_statements.clear(); }

private:
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
};

} // namespace qf
