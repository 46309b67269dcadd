/*
 * Runs prepared statements and reads their rows, turning a failure to prepare, execute or fetch
 * into an EngineError carrying the engine's own message.
 */
#include "status/statusquery.h"

#include "status/memberfacts.h"
#include "store/engine.h"

#include <QSqlError>

namespace qf::status {

QSqlQuery runStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The result of prepare is kept and checked together with exec, so a failure in either one is
    // thrown.
    bool ok = q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!ok || !q.exec())
        throw EngineError{engineText(q.lastError())};
    return q;
}

bool nextRow(QSqlQuery& q) {
    if (q.next())
        return true;
    // A false from next() that comes with an error is a failed read and is thrown.
    if (q.lastError().isValid())
        throw EngineError{engineText(q.lastError())};
    return false;
}

} // namespace qf::status
