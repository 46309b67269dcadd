// init and query: making a new chapter database and reading one.

#include "cli/cli.h"
#include "cli/progressline.h"
#include "store/chapterdb.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "store/schema.h"
#include "upkeep/chaptercopy.h"
#include "upkeep/csv.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace qf::cli {

namespace {

// A file path made absolute; a server address as it is.
QString location(const QString& arg) {
    // A relative file name is resolved against the current directory.
    return isServerLocation(arg) ? arg : QFileInfo(arg).absoluteFilePath();
}

int cmdInit(Context&, const QStringList& args) {
    if (args.size() != 1)
        return usage("init needs one file name or database address.");
    QString error;
    if (!createChapterDatabase(location(args[0]), &error))
        return fail(error);
    out() << "Created " << args[0] << Qt::endl;
    return 0;
}

int cmdCopy(Context&, const QStringList& args) {
    if (args.size() != 2)
        return usage("copy needs the chapter to copy and where to copy it.");
    ProgressLine progress;
    JobControl control;
    // The copy reports the number of tables done and the total, shown as the progress line's text.
    control.advanced = [&](qint64 done, qint64 total) {
        progress.show(QStringLiteral("Copying tables: %1 of %2").arg(done).arg(total));
    };
    QString error;
    const qint64 rows = upkeep::copyChapter(location(args[0]), location(args[1]), control, &error);
    // The progress line is finished before the outcome is printed, on success or failure.
    progress.finish();
    if (rows < 0)
        return fail(error);
    out() << "Copied " << rows << " rows from " << args[0] << " to " << args[1] << Qt::endl;
    return 0;
}

// What a statement is, told from its words outside quotes, comments and
// parentheses.
enum class StatementKind { Reads, Writes, Unknown, Several };

// Scans the text once. Words at parenthesis depth zero are kept in lower case; quoted text and
// comments give no words. For example, "SELECT 1; SELECT 2" returns Several once a letter follows
// the ';', while "SELECT 1;  " stays one statement.
StatementKind statementKind(const QString& sql) {
    QStringList words; // lower case, outside parentheses
    QString word;
    int depth = 0;
    bool ended = false; // a ';' was seen outside quotes
    auto endWord = [&] {
        if (!word.isEmpty() && depth == 0)
            words << word.toLower();
        word.clear();
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar n = i + 1 < sql.size() ? sql[i + 1] : QChar();
        // Quoted names and literals are skipped whole. A quote opening after a ';' means a second
        // statement.
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            endWord();
            if (ended)
                return StatementKind::Several;
            const QChar close = c == '[' ? QChar(']') : c;
            for (++i; i < sql.size(); ++i)
                if (sql[i] == close) {
                    // For example, 'it''s' stays one literal. Brackets have no doubled form, so a
                    // bracketed name ends at its first ']'.
                    if (c != '[' && i + 1 < sql.size() && sql[i + 1] == close)
                        ++i; // a doubled quote
                    else
                        break;
                }
            continue;
        }
        // The scan stops on the '\n', and the loop's increment steps past it.
        if (c == '-' && n == '-') {
            endWord();
            while (i < sql.size() && sql[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && n == '*') {
            endWord();
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text. Otherwise i lands on the
            // closing '/', and the loop's increment moves past it.
            i = close < 0 ? sql.size() : close + 1;
            continue;
        }
        if (c.isLetterOrNumber() || c == '_') {
            if (ended)
                return StatementKind::Several;
            word += c;
            continue;
        }
        endWord();
        if (c == ';')
            ended = true;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (ended && !c.isSpace())
            return StatementKind::Several;
    }
    endWord();
    static const QStringList reading{"select", "values"};
    static const QStringList writing{"insert",  "update", "delete",  "replace",  "create",
                                     "drop",    "alter",  "pragma",  "attach",   "detach",
                                     "begin",   "commit", "end",     "rollback", "savepoint",
                                     "release", "vacuum", "analyze", "reindex",  "explain"};
    // The verb is the first word at depth zero; empty text gives an empty verb and so Unknown.
    QString verb = words.value(0);
    // WITH ... AS (...): the statement is the first verb after the common
    // table expressions.
    if (verb == "with") {
        verb.clear();
        for (const QString& w : words.mid(1))
            if (reading.contains(w) || writing.contains(w)) {
                verb = w;
                break;
            }
    }
    if (reading.contains(verb))
        return StatementKind::Reads;
    if (writing.contains(verb))
        return StatementKind::Writes;
    return StatementKind::Unknown;
}

// A result column's heading. A server folds the names a statement writes
// without quotes to small letters: a column or table of the chapter is
// headed as the chapter writes it, as it is from a file.
QString columnHeading(const Engine& engine, const QString& name) {
    // Only a Postgres engine changes names. A lowercase result name matching a schema table or
    // field gets the schema's spelling, and other names stay as they are. When a table and a field
    // share a lowercase name, the field's spelling is stored last and wins.
    if (engine.kind() != EngineKind::Postgres)
        return name;
    static const QHash<QString, QString> written = [] {
        QHash<QString, QString> h;
        for (const TableDef& t : schemaTables()) {
            h.insert(t.name.toLower(), t.name);
            for (const FieldDef& f : t.fields)
                h.insert(f.name.toLower(), f.name);
        }
        return h;
    }();
    return written.value(name, name);
}

int cmdQuery(Context& ctx, const QStringList& args) {
    if (args.size() != 1)
        return usage("query needs one SELECT statement (in quotes).");
    const StatementKind kind = statementKind(args[0]);
    if (kind == StatementKind::Several)
        return fail("query runs one statement at a time.");
    if (kind == StatementKind::Writes)
        return fail("query runs only SELECT statements; the database is not changed.");
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    QSqlQuery q(ctx.dm.database());
    // Rows are read once, front to back.
    q.setForwardOnly(true);
    // A statement the engine cannot read gets the engine's own words.
    if (!q.prepare(args[0]))
        return fail(engineText(q.lastError()));
    // Unknown statements are refused only after prepare. That way a statement the engine cannot
    // read reports the engine's error first.
    if (kind != StatementKind::Reads)
        return fail("query runs only SELECT statements; the database is not changed.");
    if (!q.exec())
        return fail(engineText(q.lastError()));
    const QSqlRecord rec = q.record();
    QVariantList head;
    for (int i = 0; i < rec.count(); ++i)
        head << columnHeading(ctx.dm.engine(), rec.fieldName(i));
    out() << csv::line(head) << '\n';
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            // NULL prints as an empty field. A double is written with 15 significant digits, so
            // 0.1 prints as "0.1".
            row << (v.isNull() ? QVariant()
                    : v.typeId() == QMetaType::Double
                        ? QVariant(QString::number(v.toDouble(), 'g', 15))
                        : v);
        }
        out() << csv::line(row) << '\n';
    }
    // next() also returns false on an error, so the error is checked once the loop ends.
    if (q.lastError().isValid())
        return fail(engineText(q.lastError()));
    return 0;
}

} // namespace

void registerDatabaseCommands() {
    registerSubcommand({"init", "FILE|postgresql://user@host:port/dbname",
                        "create a new, empty chapter database (never overwrites)", cmdInit});
    registerSubcommand({"copy", "FROM TO",
                        "copy a whole chapter into a new file or an empty database (a file or "
                        "postgresql://...), in one transaction",
                        cmdCopy});
    registerSubcommand({"query", "\"SELECT ...\"",
                        "run one read-only statement and print the rows as CSV with a header",
                        cmdQuery});
}

} // namespace qf::cli
