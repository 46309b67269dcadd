/*
 * Picks the reader for an old file by its first bytes: a Jet or ACE signature selects the Access
 * reader. Anything else, even a file that cannot be opened, goes to the SQLite reader, which then
 * reports the error.
 */
#include "upgrade/olddatabase.h"

#include "upgrade/accesssource.h"
#include "upgrade/sqlitesource.h"

#include <QFile>

namespace qf::upgrade {

bool isAccessFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    // The first page names the engine at offset 4.
    return head.size() == 20 &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

std::unique_ptr<OldDatabase> openOldDatabase(const QString& path, QString* error) {
    if (isAccessFile(path))
        return AccessOldDatabase::open(path, error);
    return SqliteOldDatabase::open(path, error);
}

} // namespace qf::upgrade
