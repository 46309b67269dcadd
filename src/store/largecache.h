#pragma once
// For a whole-database job that changes pages all over the file in one
// transaction: while it lasts, the connection's page cache may hold all of
// them (taken as needed, up to the size given), so that no changed page is
// written out to the file and read back before the commit. The size before
// is put back afterwards.

#include <QSqlDatabase>

namespace qf {

class LargePageCache {
public:
    LargePageCache(const QSqlDatabase& db, int megabytes);
    ~LargePageCache();
    LargePageCache(const LargePageCache&) = delete;
    LargePageCache& operator=(const LargePageCache&) = delete;

private:
    QSqlDatabase m_db;
    bool m_changed = false;
    qint64 m_before = 0;
};

} // namespace qf
