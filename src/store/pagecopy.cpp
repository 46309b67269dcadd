/*
 * Copies every page of an open database's main schema into a new file at target through the
 * engine's backup API, and never overwrites an existing file. On any failure it deletes the target
 * and its journal and puts the engine's message in *error, which must not be null.
 */
#include "store/pagecopy.h"

#include "store/enginehandle.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace qf {

bool copyDatabasePages(const QSqlDatabase& db, const QString& target, QString* error) {
    sqlite3* source = engineHandle(db);
    if (!source) {
        *error = QStringLiteral("the database is not open.");
        return false;
    }
    // Checked first because opening with SQLITE_OPEN_CREATE would open an existing file instead of
    // refusing it.
    if (QFileInfo::exists(target)) {
        *error = QStringLiteral("%1 already exists.").arg(target);
        return false;
    }
    auto removeTarget = [&] {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
    };
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString why;
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", source, "main");
        if (!b) {
            why = QString::fromUtf8(sqlite3_errmsg(copy));
        } else {
            // Every page in one step: the source is read under one read
            // lock, so no write of another program falls in between.
            rc = sqlite3_backup_step(b, -1);
            const int finished = sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE)
                why = QString::fromUtf8(sqlite3_errstr(rc));
            else if (finished != SQLITE_OK)
                why = QString::fromUtf8(sqlite3_errmsg(copy));
        }
    } else {
        // A failed open can still return a handle, whose message is more specific than the bare
        // result code.
        why =
            copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString::fromUtf8(sqlite3_errstr(rc));
    }
    // Runs on every path; closing a null handle does nothing. A close failure is reported only
    // when nothing failed earlier.
    if (sqlite3_close(copy) != SQLITE_OK && why.isEmpty())
        why = QStringLiteral("the copy could not be closed.");
    if (!why.isEmpty()) {
        removeTarget();
        *error = why;
        return false;
    }
    return true;
}

} // namespace qf
