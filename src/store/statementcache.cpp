#include "store/statementcache.h"

#include <QSqlDriver>
#include <QSqlError>

namespace qf {

QSqlQuery* StatementCache::prepared(const QSqlDatabase& db, const QString& sql, QSqlError* error) {
    auto it = m_statements.find(sql);
    // A statement of a connection that has been closed and opened again is
    // prepared anew.
    if (it != m_statements.end() && (*it)->driver() == db.driver()) {
        (*it)->finish();
        return it->get();
    }
    auto q = std::make_shared<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (error)
            *error = q->lastError();
        m_statements.remove(sql);
        return nullptr;
    }
    m_statements.insert(sql, q);
    return q.get();
}

} // namespace qf
