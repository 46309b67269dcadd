#include "upkeep/safetycopy.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "store/leftovers.h"
#include "store/pagecopy.h"
#include "upkeep/chaptercopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

namespace {

// A chapter on a server is copied into a chapter file in the program's data
// folder ("safety copies"), named by the database: the same rows, readable
// by the program and carried back with quillfern copy.
QString writeServerSafetyCopy(TDataModuleQF& dm, const QString& before, QString* error) {
    ServerAddress a;
    if (!parseServerLocation(dm.databasePath(), &a, error))
        return {};
    const QString folder = safetyCopyFolder(dm.databasePath());
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("No safety copy could be written: the folder %1 cannot be made.")
                     .arg(folder);
        return {};
    }
    const QString base = QDir(folder).filePath(a.database + QStringLiteral(".db"));
    removeLeftovers(base);
    const QString path = safetyCopyPath(base, before, QDateTime::currentDateTime());
    // Written under a name of its own and renamed when whole, as a file's
    // copy is: a copy cut short never carries the name of a safety copy.
    const QString tmp = temporaryBeside(base, QStringLiteral(".copying-"));
    QString why;
    if (upkeep::copyChapter(dm.databasePath(), tmp, JobControl{}, &why) < 0) {
        *error = QStringLiteral("No safety copy could be written to %1: %2").arg(path, why);
        return {};
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("No safety copy could be written to %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(tmp);
        return {};
    }
    return path;
}

} // namespace

QString safetyCopyFolder(const QString& databasePath) {
    if (isServerLocation(databasePath))
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
               QStringLiteral("/safety copies");
    return QFileInfo(databasePath).absolutePath();
}

QString writeSafetyCopy(TDataModuleQF& dm, const QString& before, QString* error) {
    if (isServerLocation(dm.databasePath()))
        return writeServerSafetyCopy(dm, before, error);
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
