// add, import, export, edit and delete: rows written and read through the
// table objects, so every record rule applies as it does in the window.

#include "cli/cli.h"
#include "cli/progressline.h"
#include "store/engine.h"
#include "upkeep/csv.h"
#include "upkeep/importfile.h"
#include "upkeep/textencoding.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace qf::cli {

namespace {

// Prints the failure itself and returns null. Callers then return 1 without a message of their
// own.
Table* tableArg(Context& ctx, const QString& name) {
    Table* t = ctx.dm.tableFor(name);
    if (!t)
        fail(QStringLiteral("there is no table named %1.").arg(name));
    return t;
}

// COL=VALUE into a typed value of the table's column. A refused value is
// reported with rowNote (which names the row) after it.
bool assignment(const Table& t, const QString& arg, QPair<QString, QVariant>* out,
                const QString& rowNote = {}) {
    // Only the first "=" splits, so "Notes=a=b" sets Notes to "a=b". eq <= 0 catches both a
    // missing "=" and an empty column, as in "=5".
    const int eq = arg.indexOf('=');
    if (eq <= 0) {
        usage(QStringLiteral("\"%1\" is not COLUMN=VALUE.").arg(arg));
        return false;
    }
    const QString col = arg.left(eq);
    const int i = t.fieldIndex(col);
    // Calculated columns are refused as though they did not exist, since they cannot be given a
    // value.
    if (i < 0 || t.fields()[i].calculated) {
        fail(QStringLiteral("%1 has no column %2.").arg(t.tableName(), col));
        return false;
    }
    QString error;
    QVariant v;
    // "COL=" passes the empty text to parseValue. A refused value is reported with the row note
    // after it when one is given.
    if (!parseValue(t.fields()[i], arg.mid(eq + 1), false, &v, &error)) {
        fail(rowNote.isEmpty() ? error : error + " " + rowNote);
        return false;
    }
    *out = {t.fields()[i].name, v};
    return true;
}

// The table's key columns of the current row as "Members MemberID=12".
QString rowName(const Table& t) {
    // The primary key columns are used, or keyOrder when there are none.
    const TableDef* d = t.tableDef();
    const QStringList cols = d->primaryKey.isEmpty() ? d->keyOrder : d->primaryKey;
    QStringList parts{t.tableName()};
    for (const QString& c : cols)
        parts << c + "=" + exportValue(t.fieldDef(c), t.value(c)).toString();
    // With no key columns, the current row's rowid names it. With no current row, only the table
    // name remains.
    if (cols.isEmpty() && t.recNo() >= 0)
        parts << QStringLiteral("row %1").arg(t.rows()[t.recNo()].rowid);
    return parts.join(' ');
}

int cmdAdd(Context& ctx, const QStringList& args) {
    if (args.isEmpty())
        return usage("add needs a table name and COLUMN=VALUE pairs.");
    // Every pair is parsed before the transaction begins, so one bad pair writes nothing.
    if (!ctx.open())
        return 1;
    Table* t = tableArg(ctx, args[0]);
    if (!t)
        return 1;
    QList<QPair<QString, QVariant>> values;
    for (const auto& a : args.mid(1)) {
        QPair<QString, QVariant> v;
        if (!assignment(*t, a, &v,
                        QStringLiteral("The new row of %1 was not added.").arg(t->tableName())))
            return 1;
        values << v;
    }
    if (!ctx.dm.beginTransaction())
        return 1;
    // A refused insert is rolled back, so the failed row leaves nothing behind.
    if (!insertRow(ctx, *t, values)) {
        ctx.dm.rollback();
        return 1;
    }
    // The name is read while the new row is still current, before commit.
    const QString added = rowName(*t);
    if (!ctx.dm.commit())
        return 1;
    out() << "Added " << added << Qt::endl;
    return 0;
}

// Options and the two positional arguments may come in any order.
int cmdImport(Context& ctx, const QStringList& args) {
    bool keepGoing = false;
    Encoding encoding = Encoding::Detect;
    QHash<QString, QString> given;
    QStringList pos;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString name;
        if (a == "--keep-going") {
            keepGoing = true;
            continue;
        } else if (a == "--map" || a.startsWith("--map=")) {
            QString text;
            if (a == "--map") {
                if (i + 1 >= args.size())
                    return usage("--map needs \"HEADER=COLUMN,...\".");
                text = args[++i];
            } else {
                // mid(6) skips "--map="; likewise mid(11) below skips "--encoding=".
                text = a.mid(6);
            }
            QString error;
            QHash<QString, QString> more;
            if (!parseHeaderMap(text, &more, &error))
                return usage("--map: " + error);
            given.insert(more);
            continue;
        } else if (a == "--encoding") {
            if (i + 1 >= args.size())
                return usage("--encoding needs utf-8 or windows-1252.");
            name = args[++i];
        } else if (a.startsWith("--encoding=")) {
            name = a.mid(11);
        } else if (a.startsWith("--")) {
            return usage(QStringLiteral("unknown import option %1.").arg(a));
        } else {
            pos << a;
            continue;
        }
        // Only the two encoding branches reach this point; every other branch has already
        // continued or returned.
        if (!encodingFromName(name, &encoding))
            return usage(
                QStringLiteral("--encoding wants utf-8 or windows-1252, not \"%1\".").arg(name));
    }
    // Exactly two: the table, then the file.
    if (pos.size() != 2)
        return usage("import needs a table name and a CSV file.");
    const QString file = pos[1];
    ImportFile in;
    QString error;
    // The file is read before the store is opened, so an unreadable file never opens it.
    if (!readImportFile(file, encoding, &in, &error))
        return fail(error);
    if (in.readAs1252)
        err() << file << " is not UTF-8: read as Windows-1252." << Qt::endl;
    if (!ctx.open())
        return 1;
    Table* t = tableArg(ctx, pos[0]);
    if (!t)
        return 1;
    // The header is checked before the rows.
    QList<int> columns;
    // A header that maps to no column is reported before any row-read error or row write.
    if (!mapHeaders(*t, in.headers, given, &columns, &error))
        return fail(file + ": " + error);
    if (!in.readError.isEmpty())
        return fail(in.readError);

    ProgressLine line;
    // The progress callback always returns true, so the import is never cancelled from here.
    const ImportResult r = importRows(
        ctx.dm, *t, in, columns, keepGoing ? ImportMode::KeepGoing : ImportMode::AllOrNothing,
        [&](int done, int total) {
            line.show(QStringLiteral("Importing: row %1 of %2").arg(done).arg(total), false);
            return true;
        });
    line.finish();
    // Each refused row is printed with its line in the file, even when nothing is then written.
    for (const auto& [at, why] : r.refused)
        err() << QStringLiteral("%1 line %2: %3").arg(file).arg(at).arg(why) << Qt::endl;
    if (!r.error.isEmpty())
        return fail(r.error + QStringLiteral("; nothing was imported."));
    // !r.ok with no error means the all-or-nothing mode refused the whole file because of the rows
    // listed above.
    if (!r.ok)
        return fail(
            QStringLiteral("%1 row(s) refused; nothing was imported.").arg(r.refused.size()));
    out() << QStringLiteral("Imported %1 row(s) into %2.").arg(r.written).arg(t->tableName());
    if (!r.refused.isEmpty())
        out() << QStringLiteral(" %1 row(s) refused.").arg(r.refused.size());
    out() << Qt::endl;
    // With --keep-going, any refused row still gives status 1 even though other rows were written.
    return r.refused.isEmpty() ? 0 : 1;
}

// Writes the CSV to standard output.
int cmdExport(Context& ctx, const QStringList& args) {
    if (args.size() != 1)
        return usage("export needs one table name.");
    if (!ctx.open(OpenMode::ReadOnly))
        return 1;
    Table* t = tableArg(ctx, args[0]);
    if (!t)
        return 1;
    // The whole table, not the rows of one master row.
    Table whole("export", t->tableName(), ctx.dm.connectionName());
    whole.setMessages(&ctx.messages);
    whole.setOrder(t->order());
    if (!whole.open())
        return 1;
    QVariantList head;
    for (const auto& fd : whole.fields())
        head << fd.name;
    // The header row holds the field names, followed by one line per row in the table's order.
    out() << csv::line(head) << '\n';
    for (const Row& r : whole.rows()) {
        QVariantList vals;
        for (int i = 0; i < whole.fields().size(); ++i)
            vals << exportValue(whole.fields()[i], r.values[i]);
        out() << csv::line(vals) << '\n';
    }
    return 0;
}

// columns, values and conditions run in parallel, one entry per --where.
struct Selection {
    QStringList columns;
    QVariantList values;
    QStringList conditions; // as given, COLUMN=VALUE
    QList<QPair<QString, QVariant>> assignments;
    bool all = false; // --all: every matching row, not only a single one
};

// edit: the rows named by --where, the assignments and --all; delete: the
// rows named by --where and --all.
bool parseSelection(Table& t, const QStringList& args, bool forEdit, Selection* s) {
    // Assignments are gathered as text and parsed after every condition, so their refusal note can
    // name all the conditions.
    QStringList assignments;
    for (int i = 0; i < args.size(); ++i) {
        QPair<QString, QVariant> a;
        QString condition;
        if (args[i] == "--where") {
            if (i + 1 >= args.size()) {
                usage("--where needs COLUMN=VALUE.");
                return false;
            }
            condition = args[++i];
        } else if (args[i].startsWith("--where=")) {
            condition = args[i].mid(8);
        } else if (args[i] == "--all") {
            s->all = true;
            continue;
        } else if (forEdit && !args[i].startsWith("--")) {
            assignments << args[i];
            continue;
        } else {
            usage(QStringLiteral("unexpected argument %1.").arg(args[i]));
            return false;
        }
        // Conditions are parsed as typed values of the column, just like assignments.
        if (!assignment(t, condition, &a))
            return false;
        s->columns << a.first;
        s->values << a.second;
        s->conditions << condition;
    }
    if (s->columns.isEmpty()) {
        usage("name the rows with --where COLUMN=VALUE.");
        return false;
    }
    // For example: "No row of Members where MemberID=12 and City=X was changed."
    const QString note = QStringLiteral("No row of %1 where %2 was changed.")
                             .arg(t.tableName(), s->conditions.join(" and "));
    for (const QString& arg : assignments) {
        QPair<QString, QVariant> a;
        if (!assignment(t, arg, &a, note))
            return false;
        s->assignments << a;
    }
    return true;
}

// The stored rows matching the selection exactly, in stored order, with
// the value of the column that links them to a master row.
QList<QPair<qint64, QVariant>> findRows(Context& ctx, Table& t, const Selection& s,
                                        const QString& linkColumn) {
    // A null value needs IS NULL, since "= NULL" never matches in SQL. Other values are bound as
    // SQL values, not spliced into the text.
    QStringList conds;
    QVariantList binds;
    for (int i = 0; i < s.columns.size(); ++i) {
        if (s.values[i].isNull()) {
            conds << QStringLiteral("%1 IS NULL").arg(s.columns[i]);
        } else {
            conds << QStringLiteral("%1 = ?").arg(s.columns[i]);
            binds << toSqlValue(t.fieldDef(s.columns[i]), s.values[i]);
        }
    }
    QSqlQuery q(ctx.dm.database());
    // With no link column, NULL fills the second place, so every result has both values. ORDER BY
    // rowid keeps the stored order.
    q.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY rowid")
                  .arg(linkColumn.isEmpty() ? QStringLiteral("NULL") : linkColumn, t.tableName(),
                       conds.join(" AND ")));
    for (const auto& b : binds)
        q.addBindValue(b);
    QList<QPair<qint64, QVariant>> found;
    // On a failed query the failure is printed and the list comes back empty.
    if (!q.exec()) {
        fail(engineText(q.lastError()));
        return found;
    }
    while (q.next())
        found.append({q.value(0).toLongLong(), q.value(1)});
    // An error while stepping also clears the rows already read, so a partial list is never
    // returned.
    if (q.lastError().isValid()) {
        fail(engineText(q.lastError()));
        found.clear();
    }
    return found;
}

// Makes the stored row current in its table object, positioning the master
// first when the table shows one master row's rows.
bool positionOn(Context& ctx, Table& t, qint64 rowid, const QVariant& link) {
    // A table tied to a master shows only that master's rows, so the master row is found first.
    // The column choice matches linkColumnOf.
    if (Table* m = dynamic_cast<Table*>(t.master())) {
        if (!m->isOpen() && !m->open())
            return false;
        const QString mcol = t.tableName() == "Classes"  ? "Course"
                             : m == &ctx.dm.TableMembers ? "MemberID"
                             : m == &ctx.dm.TableFriends ? "FriendID"
                                                         : "ContactID";
        if (!m->locate(mcol, fromSqlValue(m->fieldDef(mcol), link)))
            return false;
        // For a Members master, the current person is set to the member's number as well.
        if (m == &ctx.dm.TableMembers)
            ctx.dm.state.CurrentPersonID = link.toInt();
    }
    if (!t.isOpen() && !t.open())
        return false;
    // The row is then found by rowid among the rows the table now shows.
    return t.locateRowid(rowid);
}

// Classes is checked first, so it uses Course whatever its master is. A master other than Friends
// or Contacts gets MemberID.
QString linkColumnOf(Context& ctx, Table& t) {
    if (!t.master())
        return {};
    if (t.tableName() == "Classes")
        return "Course";
    if (t.master() == &ctx.dm.TableFriends)
        return "FriendID";
    if (t.master() == &ctx.dm.TableContacts)
        return "ContactID";
    return "MemberID";
}

int cmdEdit(Context& ctx, const QStringList& args) {
    if (args.isEmpty())
        return usage("edit needs a table name, --where COLUMN=VALUE and COLUMN=VALUE pairs.");
    if (!ctx.open())
        return 1;
    Table* t = tableArg(ctx, args[0]);
    if (!t)
        return 1;
    Selection s;
    if (!parseSelection(*t, args.mid(1), true, &s))
        return 1;
    // The rows are found before any change, so an edit that alters a --where column cannot change
    // which rows are handled.
    const auto found = findRows(ctx, *t, s, linkColumnOf(ctx, *t));
    if (found.isEmpty())
        return fail(QStringLiteral("no row of %1 matches.").arg(t->tableName()));
    // Several matches without --all are refused before the transaction, so nothing is written.
    if (found.size() > 1 && !s.all)
        return fail(QStringLiteral("%1 rows of %2 match; nothing was changed. Name a single row, "
                                   "or give --all to change every matching row.")
                        .arg(found.size())
                        .arg(t->tableName()));
    // Every matching row, as found before the first change, in one unit.
    QStringList changed;
    if (!ctx.dm.beginTransaction())
        return 1;
    for (const auto& [rowid, link] : found) {
        // Any row that cannot be reached or edited rolls back every change made so far.
        if (!positionOn(ctx, *t, rowid, link) || !t->edit()) {
            ctx.dm.rollback();
            return fail("the row cannot be edited; nothing was changed.");
        }
        for (const auto& [col, v] : s.assignments)
            t->setValue(col, v);
        // cancel drops the pending edit before the rollback undoes the earlier rows.
        if (!t->post()) {
            t->cancel();
            ctx.dm.rollback();
            return 1;
        }
        // The name is read after post, so it shows the new key values.
        changed << rowName(*t);
    }
    if (!ctx.dm.commit())
        return 1;
    // The changed rows are printed only after the commit succeeds.
    for (const QString& c : changed)
        out() << "Changed " << c << '\n';
    out().flush();
    return 0;
}

int cmdDelete(Context& ctx, const QStringList& args) {
    if (args.isEmpty())
        return usage("delete needs a table name and --where COLUMN=VALUE.");
    if (!ctx.open())
        return 1;
    Table* t = tableArg(ctx, args[0]);
    if (!t)
        return 1;
    Selection s;
    if (!parseSelection(*t, args.mid(1), false, &s))
        return 1;
    const QString link = linkColumnOf(ctx, *t);
    // The link column is kept because the rows are looked up again after each delete.
    auto found = findRows(ctx, *t, s, link);
    if (found.isEmpty())
        return fail(QStringLiteral("no row of %1 matches.").arg(t->tableName()));
    // As for edit: a condition that matches more rows than meant takes
    // their participation and hours along, so several need --all.
    if (found.size() > 1 && !s.all)
        return fail(QStringLiteral("%1 rows of %2 match; nothing was deleted. Name a single row, "
                                   "or give --all to delete every matching row.")
                        .arg(found.size())
                        .arg(t->tableName()));
    int deleted = 0;
    if (!ctx.dm.beginTransaction())
        return 1;
    // Deleting one row may remove others through the cascades: look again
    // after each delete.
    while (!found.isEmpty()) {
        // The first of the fresh list is always taken. Say three rows match and deleting the first
        // also removes the second: the next lookup finds only the third, and deleted ends at 2.
        if (!positionOn(ctx, *t, found[0].first, found[0].second) || !t->remove()) {
            ctx.dm.rollback();
            return 1;
        }
        ++deleted;
        found = findRows(ctx, *t, s, link);
    }
    // A failed commit leaves the count unprinted, and the command returns 1.
    if (!ctx.dm.commit())
        return 1;
    out() << QStringLiteral("Deleted %1 row(s) from %2.").arg(deleted).arg(t->tableName())
          << Qt::endl;
    return 0;
}

} // namespace

// Registers the add, import, export, edit and delete subcommands, each with its usage line, help
// text and handler.
void registerRowCommands() {
    registerSubcommand({"add", "TABLE COL=VALUE ...",
                        "write one row through the record rules and print its key (COL= is the "
                        "empty text; values as below)",
                        cmdAdd});
    registerSubcommand({"import",
                        "TABLE FILE.csv [--map \"HEADER=COLUMN,...\"] [--keep-going] [--encoding "
                        "utf-8|windows-1252]",
                        "write the rows of a CSV file with a header row; all or nothing unless "
                        "--keep-going; a header names its column (letter case, blanks and "
                        "punctuation aside) or --map does (HEADER=- leaves it out); dates as "
                        "YYYY-MM-DD or M/D/YYYY, Yes/No, phone numbers with any punctuation; a "
                        "file that is not UTF-8 is read as Windows-1252 (and said so) unless "
                        "--encoding chooses",
                        cmdImport});
    registerSubcommand({"export", "TABLE", "print a table as CSV in its default order", cmdExport});
    registerSubcommand({"edit", "TABLE --where COL=VALUE [--where ...] [--all] COL=VALUE ...",
                        "change the matching row through the record rules and print its key; "
                        "several matching rows are refused unless --all (then every one, all "
                        "or nothing)",
                        cmdEdit});
    registerSubcommand({"delete", "TABLE --where COL=VALUE [--where ...] [--all]",
                        "delete the matching row through the record rules and the cascades; "
                        "several matching rows are refused unless --all (then every one, all "
                        "or nothing)",
                        cmdDelete});
}

} // namespace qf::cli
