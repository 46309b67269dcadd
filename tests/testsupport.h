#pragma once
// Shared test fixtures: a fresh chapter database in a temporary folder with a
// data module on it, and a way to run the program's command line.

#include "store/datamodule.h"
#include "store/engine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace qf::test {

// Whether a chapter's data module carries the record rules.
enum class Rules { Installed, None };

// The engines a test runs on: a test class whose initTestCase_data() calls
// engineRows() runs each of its tests once in a chapter file ("file") and
// once in a PostgreSQL database ("postgresql") of the server named by
// QF_TEST_PG (tools/pgtest.sh starts one for the test run). Without that
// server the PostgreSQL rows fail; they are never skipped.
void engineRows();
// The engine of the current row of engineRows(); a file when the test class
// has no such rows.
EngineKind engineUnderTest();

// A fresh, empty PostgreSQL database on the test server with a chapter in
// it (or none), dropped again by the destructor. Stops the test program
// when the server cannot be reached.
struct ServerDatabase {
    explicit ServerDatabase(bool withChapter = true);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;
    QString name;     // the database's name
    QString location; // postgresql://...
};

// The address of a database of the test server (QF_TEST_PG with another
// database name).
QString serverLocation(const QString& database);

struct Chapter {
    QTemporaryDir dir;
    QString path; // the file, or the database's postgresql:// address
    RecordingMessages messages;
    std::unique_ptr<TDataModuleQF> dm;

    // Creates an empty chapter database and opens a data module on it:
    // a file, or a fresh database on the test server when the test runs on
    // PostgreSQL (engineUnderTest). Today is fixed to 2026-12-12 unless
    // changed through dm->state.
    explicit Chapter(Rules rules = Rules::Installed);
    Chapter(Rules rules, EngineKind engine);
    ~Chapter();
    Rules rules;
    EngineKind engine = EngineKind::Sqlite;
    bool onServer() const { return engine == EngineKind::Postgres; }
    std::unique_ptr<ServerDatabase> server;
    // Reopens the data module (a fresh instance on the same file), telling
    // the user through `through` when given (it may pass on to `messages`).
    void reopen(Messages* through = nullptr);
};

struct RunResult {
    int exitCode = -1;
    QString out, err;
};

// Makes the engine refuse every update of column (empty: of any column)
// in table with the message, as a damaged or locked database would: a
// trigger of the file or of the server. False when it cannot be made.
bool refuseUpdates(Chapter& c, const QString& table, const QString& column, const QString& message);

// Takes refuseUpdates' trigger away again.
bool allowUpdates(Chapter& c, const QString& table);

// Runs the quillfern binary (QF_BINARY) with the arguments; settings go to a
// file in dir so nothing of the user's is read.
RunResult runProgram(const QStringList& args, const QString& workDir = {},
                     const QByteArray& stdinData = {});

// The SHA-256 of a file's bytes (to show a file was not touched).
QByteArray digest(const QString& path);
// Writes a file whole; stops the test program when it cannot.
void writeFile(const QString& path, const QByteArray& data);

// Runs a poppler tool (pdftotext, pdfinfo); its output, or the empty string
// and the reason in *error.
QString poppler(const QString& tool, const QStringList& args, QString* error);

// Every row of a query as text lines "a|b|c", for compact assertions.
QStringList rowsOf(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {});

} // namespace qf::test
