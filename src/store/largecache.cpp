#include "store/largecache.h"

#include <QSqlQuery>
#include <QVariant>

namespace qf {

// The size is a hint to the engine, and neither reading nor setting it
// changes a row: when the engine does not answer, the job runs with the
// cache it has, only slower.
LargePageCache::LargePageCache(const QSqlDatabase& db, int megabytes) : m_db(db) {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA cache_size")) || !q.next())
        return;
    m_before = q.value(0).toLongLong();
    q.finish();
    // A pragma takes no bound value; both numbers are the program's own.
    m_changed = q.exec(QStringLiteral("PRAGMA cache_size = %1").arg(-qint64(megabytes) * 1024));
}

LargePageCache::~LargePageCache() {
    if (m_changed)
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
}

} // namespace qf
