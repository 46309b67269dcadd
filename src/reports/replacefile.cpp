#include "reports/replacefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace qf::reports {

namespace {
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}
} // namespace

bool writeReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

QString createTemporaryBeside(const QString& path, QString* error) {
    const QFileInfo target(path);
    QTemporaryFile file(
        target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return {};
    }
    const QString name = file.fileName();
    file.close();
    return name;
}

bool renameIntoPlace(const QString& temporary, const QString& path, QString* error) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        QFile::remove(temporary);
        setError(
            error,
            QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(ec.message())));
        return false;
    }
    return true;
}

} // namespace qf::reports
