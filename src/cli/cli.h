#pragma once
// The command line: global options, then a subcommand that works without a
// window. No subcommand means "open the main window".

#include "store/datamodule.h"
#include "store/valuetext.h"

#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace qf::cli {

// Prints rule messages to stderr as they come; confirmations are answered
// Yes (there is no one to ask) and said so.
class CliMessages : public Messages {
public:
    QStringList errors;
    void error(const QString& t) override;
    void information(const QString& t) override;
    bool confirm(const QString& t, ConfirmButtons) override;
    bool quiet = false; // collect errors without printing
};

struct GlobalOptions {
    QString db, settings, today;
    bool help = false;
};

class Context {
public:
    GlobalOptions opts;
    CliMessages messages;
    TDataModuleQF dm{&messages};

    // Installs the record rules on dm.
    Context();

    // Reads the settings, applies --db and --today, opens the database and
    // checks its version. Prints the reason and returns false on failure.
    bool open(OpenMode mode = OpenMode::ReadWrite);
    // Reads the settings file and --today only.
    bool loadSettings();

    // Makes the member with this MemberID the current row of the members
    // table, through an index of the rows by MemberID (rebuilt when the
    // rows have moved). False when there is no such member.
    bool moveToMember(int memberId);

private:
    QHash<int, int> m_memberRows; // MemberID -> position in TableMembers
};

struct Subcommand {
    QString name;
    QString usage;   // arguments after the name
    QString summary; // one line
    std::function<int(Context&, const QStringList&)> run;
};

// Every subcommand, in the order --help lists them.
const QList<Subcommand>& subcommands();
void registerSubcommand(Subcommand c);

QTextStream& out();
QTextStream& err();
// Prints "quillfern: " + text on stderr; returns exit status 1.
int fail(const QString& text);
// Usage error: prints text and returns 2.
int usage(const QString& text);

// --from and --to (YYYY-MM-DD, either may be left out) as the short dates a
// screen's date boxes would show. False, with the message in *error, for a
// text that is no date or a start after the end.
bool readDateRange(const QString& from, const QString& to, QString* startText, QString* endText,
                   QString* error);

// Runs the command line. Returns the exit status, or -1 when the arguments
// ask for the main window (no subcommand). *opts receives the global options.
int run(const QStringList& args, GlobalOptions* opts);
QString helpText();

// parseValue and exportValue: store/valuetext.h.

// Writes one row through the table object: starts a new row, assigns the
// named columns, posts. Rows that carry a MemberID make that member current
// first. Returns false when refused (the reason went through the messages).
bool insertRow(Context& ctx, Table& t, const QList<QPair<QString, QVariant>>& values);

} // namespace qf::cli
