#include "upkeep/safetycopy.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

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
    const QString path = safetyCopyPath(dm.databasePath(), before, QDateTime::currentDateTime());
    QSqlQuery q(dm.database());
    if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) {
        *error =
            QStringLiteral("No safety copy could be written: %1").arg(engineMessage(q.lastError()));
        return {};
    }
    q.addBindValue(path);
    if (!q.exec()) {
        *error = QStringLiteral("No safety copy could be written to %1: %2")
                     .arg(path, engineMessage(q.lastError()));
        QFile::remove(path);
        return {};
    }
    return path;
}

} // namespace qf::maintenance
