// add, import, export, edit and delete: rows written and read through the
// table objects, so every record rule applies as it does in the window.

#include "cli/cli.h"
#include "cli/csv.h"
#include "cli/textencoding.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace qf::cli {

namespace {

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
    const int eq = arg.indexOf('=');
    if (eq <= 0) {
        usage(QStringLiteral("\"%1\" is not COLUMN=VALUE.").arg(arg));
        return false;
    }
    const QString col = arg.left(eq);
    const int i = t.fieldIndex(col);
    if (i < 0 || t.fields()[i].calculated) {
        fail(QStringLiteral("%1 has no column %2.").arg(t.tableName(), col));
        return false;
    }
    QString error;
    QVariant v;
    if (!parseValue(t.fields()[i], arg.mid(eq + 1), false, &v, &error)) {
        fail(rowNote.isEmpty() ? error : error + " " + rowNote);
        return false;
    }
    *out = {t.fields()[i].name, v};
    return true;
}

// The table's key columns of the current row as "Members MemberID=12".
QString rowName(const Table& t) {
    const TableDef* d = t.tableDef();
    const QStringList cols = d->primaryKey.isEmpty() ? d->keyOrder : d->primaryKey;
    QStringList parts{t.tableName()};
    for (const QString& c : cols)
        parts << c + "=" + exportValue(t.fieldDef(c), t.value(c)).toString();
    if (cols.isEmpty() && t.recNo() >= 0)
        parts << QStringLiteral("row %1").arg(t.rows()[t.recNo()].rowid);
    return parts.join(' ');
}

int cmdAdd(Context& ctx, const QStringList& args) {
    if (args.isEmpty())
        return usage("add needs a table name and COLUMN=VALUE pairs.");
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
    if (!insertRow(ctx, *t, values)) {
        ctx.dm.rollback();
        return 1;
    }
    const QString added = rowName(*t);
    if (!ctx.dm.commit())
        return 1;
    out() << "Added " << added << Qt::endl;
    return 0;
}

int cmdImport(Context& ctx, const QStringList& args) {
    bool keepGoing = false;
    Encoding encoding = Encoding::Detect;
    QStringList pos;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString name;
        if (a == "--keep-going") {
            keepGoing = true;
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
        if (!encodingFromName(name, &encoding))
            return usage(
                QStringLiteral("--encoding wants utf-8 or windows-1252, not \"%1\".").arg(name));
    }
    if (pos.size() != 2)
        return usage("import needs a table name and a CSV file.");
    const QString file = pos[1];
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(file, f.errorString()));
    const DecodedText decoded = decodeText(f.readAll(), encoding);
    f.close();
    if (!decoded.ok)
        return fail(QStringLiteral("%1 is not UTF-8 (byte %2 is not part of a UTF-8 character); "
                                   "nothing was imported. Give --encoding windows-1252 for a "
                                   "spreadsheet's Windows export.")
                        .arg(file)
                        .arg(decoded.badOffset + 1));
    if (decoded.readAs1252)
        err() << file << " is not UTF-8: read as Windows-1252." << Qt::endl;

    csv::Reader reader(decoded.text);
    csv::Record header;
    int headerLine = 0;
    if (!reader.next(&header, &headerLine)) {
        if (!reader.error().isEmpty())
            return fail(file + ": " + reader.error());
        return fail(file + ": the file is empty; a header row of column names is needed.");
    }
    if (!ctx.open())
        return 1;
    Table* t = tableArg(ctx, pos[0]);
    if (!t)
        return 1;

    // The header is checked before any row is read.
    QList<int> columns;
    for (const auto& h : header) {
        const int i = t->fieldIndex(h.text.trimmed());
        if (i < 0 || t->fields()[i].calculated)
            return fail(QStringLiteral("%1: wrong header: %2 has no column \"%3\".")
                            .arg(file, t->tableName(), h.text));
        if (columns.contains(i))
            return fail(
                QStringLiteral("%1: wrong header: column %2 is named twice.").arg(file, h.text));
        columns << i;
    }

    // Every row is read and checked first; the rows of a member's own
    // tables are then written member by member (in the file's order within
    // each member), so that each member is made current once and not once
    // per row of a file sorted some other way.
    struct Pending {
        int line;
        QList<QPair<QString, QVariant>> values;
    };
    QList<QPair<int, QString>> refusedAt; // line, why
    QList<Pending> pending;
    csv::Record rec;
    int line = 0;
    while (reader.next(&rec, &line)) {
        const QString where = QStringLiteral("%1 line %2").arg(file).arg(line);
        if (rec.size() != columns.size()) {
            refusedAt.append({line, QStringLiteral("%1: %2 fields where the header has %3.")
                                        .arg(where)
                                        .arg(rec.size())
                                        .arg(columns.size())});
            continue;
        }
        QList<QPair<QString, QVariant>> values;
        bool ok = true;
        for (int c = 0; c < columns.size() && ok; ++c) {
            const FieldDef& fd = t->fields()[columns[c]];
            QVariant v;
            QString why;
            const bool isNull = rec[c].text.isEmpty() && !rec[c].quoted;
            ok = parseValue(fd, rec[c].text, isNull, &v, &why);
            if (!ok)
                refusedAt.append({line, where + ": " + why});
            values << QPair<QString, QVariant>{fd.name, v};
        }
        if (ok)
            pending.append({line, std::move(values)});
    }
    if (!reader.error().isEmpty())
        return fail(file + ": " + reader.error() + "; nothing was imported.");
    const int memberAt = t->master() == &ctx.dm.TableMembers ? t->fieldIndex("MemberID") : -1;
    const int memberColumn = memberAt >= 0 ? int(columns.indexOf(memberAt)) : -1;
    if (memberColumn >= 0)
        std::stable_sort(pending.begin(), pending.end(),
                         [memberColumn](const Pending& a, const Pending& b) {
                             const QVariant &x = a.values[memberColumn].second,
                                            &y = b.values[memberColumn].second;
                             return !y.isNull() && (x.isNull() || x.toInt() < y.toInt());
                         });

    int written = 0;
    ctx.messages.quiet = true;
    if (!ctx.dm.beginTransaction())
        return 1;
    for (const Pending& p : pending) {
        ctx.messages.errors.clear();
        if (insertRow(ctx, *t, p.values))
            ++written;
        else
            refusedAt.append(
                {p.line, QStringLiteral("%1 line %2: ").arg(file).arg(p.line) +
                             (ctx.messages.errors.isEmpty() ? QStringLiteral("refused")
                                                            : ctx.messages.errors.join(" "))});
    }
    ctx.messages.quiet = false;
    std::stable_sort(refusedAt.begin(), refusedAt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList refused;
    for (const auto& r : refusedAt)
        refused << r.second;
    for (const auto& r : refused)
        err() << r << Qt::endl;
    if (!refused.isEmpty() && !keepGoing) {
        ctx.dm.rollback();
        return fail(QStringLiteral("%1 row(s) refused; nothing was imported.").arg(refused.size()));
    }
    if (!ctx.dm.commit())
        return fail("the import could not be written; nothing was imported.");
    out() << QStringLiteral("Imported %1 row(s) into %2.").arg(written).arg(t->tableName());
    if (!refused.isEmpty())
        out() << QStringLiteral(" %1 row(s) refused.").arg(refused.size());
    out() << Qt::endl;
    return refused.isEmpty() ? 0 : 1;
}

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
    out() << csv::line(head) << '\n';
    for (const Row& r : whole.rows()) {
        QVariantList vals;
        for (int i = 0; i < whole.fields().size(); ++i)
            vals << exportValue(whole.fields()[i], r.values[i]);
        out() << csv::line(vals) << '\n';
    }
    return 0;
}

struct Selection {
    QStringList columns;
    QVariantList values;
    QStringList conditions; // as given, COLUMN=VALUE
    QList<QPair<QString, QVariant>> assignments;
    bool all = false; // --all: every matching row, not only a single one
};

// edit: the rows named by --where, the assignments and --all; delete: the
// rows named by --where.
bool parseSelection(Table& t, const QStringList& args, bool forEdit, Selection* s) {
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
        } else if (forEdit && args[i] == "--all") {
            s->all = true;
            continue;
        } else if (forEdit && !args[i].startsWith("--")) {
            assignments << args[i];
            continue;
        } else {
            usage(QStringLiteral("unexpected argument %1.").arg(args[i]));
            return false;
        }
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
    QStringList conds;
    QVariantList binds;
    for (int i = 0; i < s.columns.size(); ++i) {
        if (s.values[i].isNull()) {
            conds << QStringLiteral("\"%1\" IS NULL").arg(s.columns[i]);
        } else {
            conds << QStringLiteral("\"%1\" = ?").arg(s.columns[i]);
            binds << toSqlValue(t.fieldDef(s.columns[i]), s.values[i]);
        }
    }
    QSqlQuery q(ctx.dm.database());
    q.prepare(QStringLiteral("SELECT rowid, %1 FROM \"%2\" WHERE %3 ORDER BY rowid")
                  .arg(linkColumn.isEmpty() ? QStringLiteral("NULL") : "\"" + linkColumn + "\"",
                       t.tableName(), conds.join(" AND ")));
    for (const auto& b : binds)
        q.addBindValue(b);
    QList<QPair<qint64, QVariant>> found;
    if (!q.exec()) {
        fail(q.lastError().text());
        return found;
    }
    while (q.next())
        found.append({q.value(0).toLongLong(), q.value(1)});
    if (q.lastError().isValid()) {
        fail(q.lastError().text());
        found.clear();
    }
    return found;
}

// Makes the stored row current in its table object, positioning the master
// first when the table shows one master row's rows.
bool positionOn(Context& ctx, Table& t, qint64 rowid, const QVariant& link) {
    if (Table* m = dynamic_cast<Table*>(t.master())) {
        if (!m->isOpen() && !m->open())
            return false;
        const QString mcol = t.tableName() == "Classes"  ? "Course"
                             : m == &ctx.dm.TableMembers ? "MemberID"
                             : m == &ctx.dm.TableFriends ? "FriendID"
                                                         : "ContactID";
        if (!m->locate(mcol, fromSqlValue(m->fieldDef(mcol), link)))
            return false;
        if (m == &ctx.dm.TableMembers)
            ctx.dm.state.CurrentPersonID = link.toInt();
    }
    if (!t.isOpen() && !t.open())
        return false;
    return t.locateRowid(rowid);
}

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
    const auto found = findRows(ctx, *t, s, linkColumnOf(ctx, *t));
    if (found.isEmpty())
        return fail(QStringLiteral("no row of %1 matches.").arg(t->tableName()));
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
        if (!positionOn(ctx, *t, rowid, link) || !t->edit()) {
            ctx.dm.rollback();
            return fail("the row cannot be edited; nothing was changed.");
        }
        for (const auto& [col, v] : s.assignments)
            t->setValue(col, v);
        if (!t->post()) {
            t->cancel();
            ctx.dm.rollback();
            return 1;
        }
        changed << rowName(*t);
    }
    if (!ctx.dm.commit())
        return 1;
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
    auto found = findRows(ctx, *t, s, link);
    if (found.isEmpty())
        return fail(QStringLiteral("no row of %1 matches.").arg(t->tableName()));
    int deleted = 0;
    if (!ctx.dm.beginTransaction())
        return 1;
    // Deleting one row may remove others through the cascades: look again
    // after each delete.
    while (!found.isEmpty()) {
        if (!positionOn(ctx, *t, found[0].first, found[0].second) || !t->remove()) {
            ctx.dm.rollback();
            return 1;
        }
        ++deleted;
        found = findRows(ctx, *t, s, link);
    }
    if (!ctx.dm.commit())
        return 1;
    out() << QStringLiteral("Deleted %1 row(s) from %2.").arg(deleted).arg(t->tableName())
          << Qt::endl;
    return 0;
}

} // namespace

void registerRowCommands() {
    registerSubcommand({"add", "TABLE COL=VALUE ...",
                        "write one row through the record rules and print its key (COL= is the "
                        "empty text; values as below)",
                        cmdAdd});
    registerSubcommand({"import", "TABLE FILE.csv [--keep-going] [--encoding utf-8|windows-1252]",
                        "write the rows of a CSV file with a header row; all or nothing unless "
                        "--keep-going; a file that is not UTF-8 is read as Windows-1252 (and "
                        "said so) unless --encoding chooses",
                        cmdImport});
    registerSubcommand({"export", "TABLE", "print a table as CSV in its default order", cmdExport});
    registerSubcommand({"edit", "TABLE --where COL=VALUE [--where ...] [--all] COL=VALUE ...",
                        "change the matching row through the record rules and print its key; "
                        "several matching rows are refused unless --all (then every one, all "
                        "or nothing)",
                        cmdEdit});
    registerSubcommand({"delete", "TABLE --where COL=VALUE [--where ...]",
                        "delete the matching rows through the record rules and the cascades",
                        cmdDelete});
}

} // namespace qf::cli
