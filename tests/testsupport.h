#pragma once
// Shared test fixtures: a fresh chapter database in a temporary folder with a
// data module on it, and a way to run the program's command line.

#include "store/datamodule.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace qf::test {

// Whether a chapter's data module carries the record rules.
enum class Rules { Installed, None };

struct Chapter {
    QTemporaryDir dir;
    QString path;
    RecordingMessages messages;
    std::unique_ptr<TDataModuleQF> dm;

    // Creates an empty chapter database and opens a data module on it.
    // Today is fixed to 2026-12-12 unless changed through dm->state.
    explicit Chapter(Rules rules = Rules::Installed);
    Rules rules;
    // Reopens the data module (a fresh instance on the same file), telling
    // the user through `through` when given (it may pass on to `messages`).
    void reopen(Messages* through = nullptr);
};

struct RunResult {
    int exitCode = -1;
    QString out, err;
};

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
