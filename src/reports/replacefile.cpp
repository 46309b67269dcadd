/*
 * Building blocks for replacing a file whole. writeReplacing does it in one call through
 * QSaveFile. createTemporaryBeside and renameIntoPlace split the same job for writers that open
 * files by name: create first, write to the returned name, then rename it. The temporary file gets
 * the rights the final file should have, because the rename carries them over.
 */
#include "reports/replacefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace qf::reports {

namespace {
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// What a file made now would get: read and write as the user's file mask
// allows.
QFileDevice::Permissions newFilePermissions() {
    // The mask can only be read by setting it, so it is set to 0 and at once put back; with mask
    // 022 the mode is 0644, giving owner read and write and read for group and others.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        p |= QFileDevice::WriteOther;
    return p;
}

} // namespace

bool writeReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    // A short write counts as failure, and the partial file is discarded.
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
    // A hidden name in the target's own directory, such as .report.pdf.XXXXXX with the Xs filled
    // in, so the later rename stays within one directory.
    QTemporaryFile file(
        target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    // The file must outlive this object; the caller renames it, or renameIntoPlace removes it on
    // failure.
    file.setAutoRemove(false);
    if (!file.open()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return {};
    }
    const QString name = file.fileName();
    // Closed so that the writer can open it by name.
    file.close();
    // A temporary file is the owner's alone; the report becomes a file like
    // any other: the one it replaces keeps its rights, a new one gets what
    // the user's file mask gives.
    QFile::setPermissions(name, target.exists() ? QFile::permissions(path) : newFilePermissions());
    return name;
}

bool renameIntoPlace(const QString& temporary, const QString& path, QString* error) {
    std::error_code ec;
    // UTF-16 paths keep non-ASCII names intact; the rename replaces an existing target.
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
