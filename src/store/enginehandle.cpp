/*
 * Digs the engine's connection pointer out of an open Qt connection, returning null unless the
 * driver's handle is typed "sqlite3*".
 */
#include "store/enginehandle.h"

#include <QSqlDriver>
#include <QVariant>

namespace qf {

sqlite3* engineHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

} // namespace qf
