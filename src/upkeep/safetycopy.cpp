#include "upkeep/safetycopy.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/leftovers.h"
#include "store/pagecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qf::maintenance {

QString safetyCopyPath(const QString& databasePath, const QString& before, const QDateTime& when) {
    const QFileInfo fi(databasePath);
    const QString stem = fi.completeBaseName() + u'-' + before + u'-' +
                         when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    QString path = fi.dir().filePath(stem + suffix);
    // Two copies within one second get a number each.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = fi.dir().filePath(stem + u'-' + QString::number(n) + suffix);
    return path;
}

QString writeSafetyCopy(TDataModuleQF& dm, const QString& before, QString* error) {
    removeLeftovers(dm.databasePath());
    const QString path = safetyCopyPath(dm.databasePath(), before, QDateTime::currentDateTime());
    // Written under a name of its own and renamed when whole: a copy cut
    // short never carries the name of a safety copy.
    const QString tmp = temporaryBeside(dm.databasePath(), QStringLiteral(".copying-"));
    auto discard = [&] {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    };
    // The engine's snapshot copied page by page: the tables and indexes are
    // not built again, as a vacuum into the copy would.
    QString why;
    if (!copyDatabasePages(dm.database(), tmp, &why)) {
        *error = QStringLiteral("No safety copy could be written to %1: %2").arg(path, why);
        discard();
        return {};
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("No safety copy could be written to %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        discard();
        return {};
    }
    return path;
}

} // namespace qf::maintenance
