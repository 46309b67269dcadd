#pragma once
// Chapters for tests of the command line on the engine of the current row
// (engineRows): a file made by "quillfern init", or a fresh database on the
// test server, named by the location the program's --db takes; and reading
// and writing such a chapter past the program, on either engine.

#include "testsupport.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace qf::test {

// The chapters one test class makes. A server's databases stay until
// drop() or the end of the object.
class CliChapters {
public:
    explicit CliChapters(const QTemporaryDir& dir) : m_dir(dir) {}
    // A new, empty chapter: the file name in the folder (made again when it
    // is there) or a new database on the server.
    QString fresh(const QString& fileName);
    // A chapter file's records on the engine under test: the file itself,
    // or a new server database that "quillfern copy" filled from it.
    QString copyOf(const QString& file);
    // Drops the databases made on the server so far.
    void drop() { m_servers.clear(); }

private:
    const QTemporaryDir& m_dir;
    std::vector<std::unique_ptr<ServerDatabase>> m_servers;
};

// Whether the location names a database on a server.
bool onServer(const QString& location);

// Runs one statement on the chapter past the program; every row it gives as
// rowsOf() does ("ERROR: ..." when it fails).
QStringList sqlAt(const QString& location, const QString& statement,
                  const QVariantList& binds = {});

// What the chapter holds, to show that nothing was changed: a file's bytes'
// digest; on a server, the digest of every table's rows in their order.
QByteArray chapterState(const QString& location);

} // namespace qf::test
