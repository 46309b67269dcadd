/*
 * Runs the command line. run reads the global options that come before the command word, prints
 * help or the version, and otherwise looks the word up among the registered subcommands, which are
 * filled on the first lookup. A matching command gets a Context holding the parsed options;
 * Context::open loads the settings, applies --db and --today, opens the database and refuses any
 * other schema version. Return codes are 0 for success, 1 from fail, 2 from usage, and -1 when no
 * command was named, which leaves the window to the caller.
 */
#include "cli/cli.h"

#include "rules/recordrules.h"
#include "store/chapterdb.h"
#include "store/dates.h"
#include "store/engine.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>

namespace qf::cli {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Flushes standard output first, so lines already printed come before the error. It returns 1 so
// that a command can end with return fail(...).
int fail(const QString& text) {
    out().flush();
    err() << "quillfern: " << text << Qt::endl;
    return 1;
}

// Code 2 marks wrong use, as opposed to the 1 of a failed action.
int usage(const QString& text) {
    out().flush();
    err() << "quillfern: " << text << "\nTry 'quillfern --help'." << Qt::endl;
    return 2;
}

// An empty argument is skipped, and its text is left as it was. Each given argument must be an ISO
// date and is written out as shortDate text. The order check runs only when both are given, and
// equal dates pass. The texts are already written when that check fails.
bool readDateRange(const QString& from, const QString& to, QString* startText, QString* endText,
                   QString* error) {
    QDate dates[2];
    const QString* isos[2] = {&from, &to};
    QString* texts[2] = {startText, endText};
    for (int i = 0; i < 2; ++i) {
        if (isos[i]->isEmpty())
            continue;
        dates[i] = QDate::fromString(*isos[i], Qt::ISODate);
        if (!dates[i].isValid()) {
            *error = QStringLiteral("--from and --to want dates as YYYY-MM-DD, not \"%1\".")
                         .arg(*isos[i]);
            return false;
        }
        *texts[i] = shortDate(dates[i]);
    }
    if (dates[0].isValid() && dates[1].isValid() && dates[0] > dates[1]) {
        *error =
            QStringLiteral("--from %1 is after --to %2: the range holds no day.").arg(from, to);
        return false;
    }
    return true;
}

// Errors are kept even when quiet, so a caller can read them afterwards; information is only
// printed.
void CliMessages::error(const QString& t) {
    errors << t;
    if (!quiet)
        err() << t << Qt::endl;
}

void CliMessages::information(const QString& t) {
    if (!quiet)
        err() << t << Qt::endl;
}

// With no one to ask, every question is answered yes.
bool CliMessages::confirm(const QString& t, ConfirmButtons) {
    if (!quiet)
        err() << t << " (answered yes)" << Qt::endl;
    return true;
}

Context::Context() {
    installRecordRules(dm);
}

bool Context::loadSettings() {
    const QString path = opts.settings.isEmpty() ? defaultSettingsPath() : opts.settings;
    QString error;
    if (!dm.loadSettings(path, &error)) {
        fail(error);
        return false;
    }
    // --db replaces the settings file's database. A server location is kept as given, and a file
    // path is made absolute so that it does not depend on the working folder.
    if (!opts.db.isEmpty())
        dm.setDatabasePath(isServerLocation(opts.db) ? opts.db
                                                     : QFileInfo(opts.db).absoluteFilePath());
    if (!opts.today.isEmpty()) {
        const QDate d = QDate::fromString(opts.today, Qt::ISODate);
        if (!d.isValid()) {
            fail(QStringLiteral("--today wants a date as YYYY-MM-DD, not \"%1\".").arg(opts.today));
            return false;
        }
        dm.state.fixedToday = d;
    }
    return true;
}

bool Context::open(OpenMode mode) {
    if (!loadSettings())
        return false;
    QString error;
    // Only an existing file is checked here; a path that does not exist yet is left to
    // openDatabase.
    if (mode == OpenMode::ReadWrite) {
        const QString why = notWritableReason(dm.databasePath());
        if (QFileInfo::exists(dm.databasePath()) && !why.isEmpty()) {
            fail(why + " Nothing was changed.");
            return false;
        }
    }
    if (!dm.openDatabase(&error, mode)) {
        fail(error);
        return false;
    }
    const QString v = dm.databaseVersion();
    // The version must match exactly. The numeric comparison only chooses the message, and the
    // database is closed either way.
    if (v != QLatin1String(SchemaVersion)) {
        const double n = versionNumber(v);
        if (n > versionNumber(SchemaVersion))
            fail(QStringLiteral("%1 has database version %2, newer than this program's %3. "
                                "Use a newer program.")
                     .arg(dm.databasePath(), v, SchemaVersion));
        else
            fail(QStringLiteral("%1 has database version %2; open it in the program to bring it to "
                                "version %3 first (or carry it over with \"quillfern upgrade "
                                "%1\").")
                     .arg(dm.databasePath(), v, SchemaVersion));
        dm.closeDatabase();
        return false;
    }
    return true;
}

// Finds the member's row through m_memberRows, a map from id to row filled from the open table.
// The current row is used directly when the table is not editing. A cached row whose id no longer
// matches, as after rows shift, causes the whole map to be rebuilt once. Rows with no MemberID are
// left out. holds checks the range, so the -1 of an unknown id gives false.
bool Context::moveToMember(int memberId) {
    Table& m = dm.TableMembers;
    const int col = m.fieldIndex("MemberID");
    auto holds = [&](int row) {
        if (row < 0 || row >= m.recordCount())
            return false;
        const QVariant& v = m.rows()[row].values[col];
        return !v.isNull() && v.toInt() == memberId;
    };
    if (!m.isEditing() && holds(m.recNo()))
        return true;
    int row = m_memberRows.value(memberId, -1);
    if (!holds(row)) {
        m_memberRows.clear();
        for (int i = 0; i < m.recordCount(); ++i)
            if (!m.rows()[i].values[col].isNull())
                m_memberRows.insert(m.rows()[i].values[col].toInt(), i);
        row = m_memberRows.value(memberId, -1);
    }
    return holds(row) && m.moveTo(row);
}

// MemberID is matched without regard to case, and when it appears more than once the last one
// wins. With no MemberID, the members table is opened but not moved.
bool insertRow(Context& ctx, Table& t, const QList<QPair<QString, QVariant>>& values) {
    TDataModuleQF& dm = ctx.dm;
    // Rows of a member's own tables need that member as the current row of
    // the members table, as they have on the member screens.
    if (t.master() == &dm.TableMembers) {
        QVariant id;
        for (const auto& [col, v] : values)
            if (col.compare("MemberID", Qt::CaseInsensitive) == 0)
                id = v;
        if (!dm.TableMembers.isOpen() && !dm.TableMembers.open())
            return false;
        if (!id.isNull()) {
            if (!ctx.moveToMember(id.toInt())) {
                dm.messages()->error(
                    QStringLiteral("There is no member with MemberID %1.").arg(id.toString()));
                return false;
            }
            dm.state.CurrentPersonID = id.toInt();
        }
    }
    if (!t.isOpen() && !t.open())
        return false;
    if (!t.append())
        return false;
    for (const auto& [col, v] : values)
        t.setValue(col, v);
    // A refused row is cancelled so the table does not stay in append mode; the caller only sees
    // false.
    if (!t.post()) {
        t.cancel();
        return false;
    }
    return true;
}

namespace {
// A function-local static is built on first use, whatever order other files' statics start in.
QList<Subcommand>& registry() {
    static QList<Subcommand> r;
    return r;
}
} // namespace

void registerSubcommand(Subcommand c) {
    registry().append(std::move(c));
}

void registerAll(); // commands.cpp

const QList<Subcommand>& subcommands() {
    static bool done = false;
    // done is set before registerAll runs, so a call back into subcommands during registration
    // gets the partial list instead of recursing.
    if (!done) {
        done = true;
        registerAll();
    }
    return registry();
}

// A path under the home folder as ~/..., so the text (and the manual page
// made from it) does not show one person's home.
QString homeShortened(const QString& path) {
    const QString home = QDir::homePath() + QLatin1Char('/');
    return path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size()) : path;
}

QString helpText() {
    QString h;
    QTextStream s(&h);
    s << "Usage: quillfern [--db FILE] [--settings FILE] [--today YYYY-MM-DD] [COMMAND ...]\n"
         "       quillfern CHAPTER-FILE\n\n"
         "Without a command the main window opens (on CHAPTER-FILE when one is given).\n\n"
         "Global options:\n"
         "  --db FILE           the chapter database to use (instead of the settings file's);\n"
         "                      postgresql://user@host:port/dbname for one on a server\n"
         "  --settings FILE     the settings file (default "
      << homeShortened(defaultSettingsPath())
      << ")\n"
         "  --today YYYY-MM-DD  the date taken as today\n"
         "  --help              this text (COMMAND --help: that command's usage)\n"
         "  --version           the program's version\n\n"
         "Commands:\n";
    // Commands appear in registration order, each followed by its usage when it has one.
    for (const auto& c : subcommands()) {
        const QString head = c.name + (c.usage.isEmpty() ? QString() : " " + c.usage);
        s << "  " << head << "\n      " << c.summary << "\n";
    }
    s << "\nValues (add, edit, --where and import):\n"
         "  text            as given, at most the column's width (a longer text is refused)\n"
         "  dates           YYYY-MM-DD, e.g. 2024-03-15\n"
         "  numbers         a point before the decimals: 2.5, 1234; commas may group\n"
         "                  thousands (1,234.5); a comma with no point is the decimal\n"
         "                  separator (2,5 is 2.5); no exponents\n"
         "  whole numbers   e.g. MemberID: -32768 to 32767\n"
         "  booleans        true or false\n"
         "  empty           COL= is the empty text in a text column, no value in any other;\n"
         "                  in a CSV file an empty field is no value and \"\" the empty text\n";
    return h;
}

// Only options before the command word are global. The first word not starting with '-' ends the
// scan and names the command, and everything after it goes to that command untouched.
int run(const QStringList& args, GlobalOptions* opts) {
    GlobalOptions o;
    int i = 1;
    for (; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument whatever it is: "--db --today" makes --today the file name.
        auto takeValue = [&](QString* target) -> bool {
            if (i + 1 >= args.size())
                return false;
            *target = args[++i];
            return true;
        };
        if (a == "--db") {
            if (!takeValue(&o.db))
                return usage("--db needs a file name.");
        } else if (a.startsWith("--db=")) {
            o.db = a.mid(5);
        } else if (a == "--settings") {
            if (!takeValue(&o.settings))
                return usage("--settings needs a file name.");
        } else if (a.startsWith("--settings=")) {
            o.settings = a.mid(11);
        } else if (a == "--today") {
            if (!takeValue(&o.today))
                return usage("--today needs a date.");
        } else if (a.startsWith("--today=")) {
            o.today = a.mid(8);
        } else if (a == "--help" || a == "-h" || a == "help") {
            o.help = true;
        } else if (a == "--version") {
            // --version answers at once and ignores any options or command after it.
            out() << "quillfern " << QF_PROGRAM_VERSION << '\n';
            out().flush();
            return 0;
        } else if (a.startsWith("-")) {
            return usage(QStringLiteral("unknown option %1.").arg(a));
        } else {
            break;
        }
    }
    // The options are handed back before help or dispatch, so a caller that gets -1 still knows
    // --db and the others.
    if (opts)
        *opts = o;
    if (o.help) {
        out() << helpText();
        out().flush();
        return 0;
    }
    if (i >= args.size())
        return -1;
    const QString name = args[i];
    for (const auto& c : subcommands())
        if (c.name == name) {
            const QStringList rest = args.mid(i + 1);
            // A --help or -h anywhere after the command prints that command's usage without
            // running it.
            if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
                out() << "Usage: quillfern " << c.name
                      << (c.usage.isEmpty() ? QString() : " " + c.usage) << "\n  " << c.summary
                      << "\n";
                out().flush();
                return 0;
            }
            Context ctx;
            ctx.opts = o;
            const int rc = c.run(ctx, rest);
            out().flush();
            err().flush();
            return rc;
        }
    return usage(QStringLiteral("unknown command %1.").arg(name));
}

} // namespace qf::cli
