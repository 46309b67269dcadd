/*
 * Ensures XDG_RUNTIME_DIR is set. When it is missing, a folder named with the user id is created
 * in the temporary folder and exported only after the entry passes the ownership and mode checks.
 */
#include "cli/runtimefolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::cli {

bool provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return true;
    const QString path =
        QDir::temp().filePath(QStringLiteral("quillfern-runtime-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Someone else's entry, or a link, under that name is not used.
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the S_ISDIR test.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return qputenv("XDG_RUNTIME_DIR", native);
}

} // namespace qf::cli
