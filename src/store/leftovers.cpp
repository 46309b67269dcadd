#include "store/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace qf {

namespace {

// Whether another process holds one of the engine's locks on the file (the
// lock bytes sit at 1 GiB into the file, whatever its size).
bool lockedElsewhere(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000000;
    fl.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

} // namespace

QString temporaryBeside(const QString& target, const QString& stem) {
    const QFileInfo fi(target);
    return fi.absolutePath() + "/." + fi.fileName() + stem +
           QUuid::createUuid().toString(QUuid::Id128).left(8);
}

void removeLeftovers(const QString& databasePath) {
    const QFileInfo fi(databasePath);
    const QDir dir = fi.absoluteDir();
    const QRegularExpression ours(
        QStringLiteral("^\\.%1\\.(upgrading|copying|part)-[0-9a-f]{8}(\\.part-[0-9a-f]{8})?"
                       "(-journal|-wal|-shm)?$")
            .arg(QRegularExpression::escape(fi.fileName())));
    const QStringList names = dir.entryList({u'.' + fi.fileName() + QStringLiteral(".*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = ours.match(name);
        if (!m.hasMatch())
            continue;
        // A journal goes with its file; a file goes when no job holds it.
        const QString main =
            dir.filePath(m.captured(3).isEmpty() ? name : name.chopped(m.captured(3).size()));
        if (lockedElsewhere(main))
            continue;
        QFile::remove(dir.filePath(name));
    }
}

} // namespace qf
