/*
 * Database look-ups and small value helpers the record rules call while a row is being written.
 * findFirst is the core look-up; personLookup and memberValue build on it, and nextNumber reads a
 * column's maximum. A failing statement goes through refuse, which shows the message and throws
 * Abort, so a failed read is never taken as "not found". Prepared statements come from
 * dm.statements and are finished after reading, so the cached statement can run again.
 */
#include "rules/rulelookup.h"

#include "rules/ruleutil.h"
#include "store/chapterdb.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::rules {

namespace {

// True for the empty text; decides whether the engine's own case folding can do the comparison.
bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

[[noreturn]] void engineFailure(TDataModuleQF& dm, const QSqlQuery& q) {
    const QSqlError e = q.lastError();
    refuse(dm, engineText(e));
}

} // namespace

// Only a to z are raised, so "zebra" with n 3 gives "Zeb", while a first letter outside a to z
// stays as typed.
QString capitalised(const QString& text, int n) {
    QString s = text;
    if (!s.isEmpty() && s[0] >= QLatin1Char('a') && s[0] <= QLatin1Char('z'))
        s[0] = QChar(s[0].unicode() - 'a' + 'A');
    if (s.size() > n)
        s.truncate(n);
    return s;
}

void capitalise(Dataset& ds, const QString& column, int n) {
    const QVariant v = ds.value(column);
    // A null or empty value is left alone, so a null column does not become the empty text.
    if (!blank(v))
        ds.setValue(column, capitalised(v.toString(), n));
}

std::optional<QVariantList> findFirst(TDataModuleQF& dm, const QString& table,
                                      const QString& keyColumn, const QVariant& value,
                                      Qt::CaseSensitivity cs, const QStringList& columns) {
    const TableDef* def = schemaTable(table);
    const FieldDef* key = def ? def->field(keyColumn) : nullptr;
    // An unknown table or column refuses the write instead of reporting "no match".
    if (!key)
        refuse(dm, QStringLiteral("%1 has no column %2.").arg(table, keyColumn));
    const bool isText = key->type == FieldType::Text || key->type == FieldType::Memo;
    // Text is bound whole: cutting it to the column's width could make a
    // longer value match a shorter stored one.
    const QVariant bound = isText ? (value.isNull() ? QVariant() : QVariant(value.toString()))
                                  : toSqlValue(*key, value);
    // An empty value matches nothing, and no statement is run for it.
    if (bound.isNull())
        return std::nullopt;

    // The key column comes first so the scan can compare it; the wanted columns follow from index
    // 1.
    QStringList select{sqlName(dm, key->name)};
    QList<const FieldDef*> wanted;
    for (const QString& c : columns) {
        const FieldDef* f = def->field(c);
        if (!f)
            refuse(dm, QStringLiteral("%1 has no column %2.").arg(table, c));
        select << sqlName(dm, f->name);
        wanted << f;
    }
    // SQLite folds the letter case of ASCII letters only; a value with other
    // letters is compared here, row by row in stored order.
    const bool scan = isText && cs == Qt::CaseInsensitive && !isAscii(bound.toString());
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(select.join(", "), sqlName(dm, def->name));
    // Without the scan, the database filters: both sides go through the engine's caseless form for
    // case-insensitive text, or are compared with plain equality otherwise.
    if (!scan) {
        const QString column = sqlName(dm, key->name);
        sql += cs == Qt::CaseInsensitive && isText
                   ? QStringLiteral(" WHERE %1 = %2")
                         .arg(dm.engine().caseless(column), dm.engine().caseless("?"))
                   : QStringLiteral(" WHERE %1 = ?").arg(column);
    }
    // Stored order makes "first" repeatable; LIMIT 1 is added only when the database filters,
    // because the scan must keep reading until a row matches.
    sql += QStringLiteral(" ORDER BY rowid");
    if (!scan)
        sql += QStringLiteral(" LIMIT 1");

    // Prepared once per connection: rules look up for every row written.
    QSqlError prepareError;
    QSqlQuery* q = dm.statements.prepared(dm.database(), sql, &prepareError);
    if (!q)
        refuse(dm, engineText(prepareError));
    // The scan's statement has no placeholder, so nothing is bound.
    if (!scan)
        q->addBindValue(bound);
    if (!q->exec())
        engineFailure(dm, *q);
    const QString wantText = bound.toString();
    std::optional<QVariantList> found;
    // The loop stops at the first match; a scan for "émile" skips rows until one compares equal
    // ignoring case, such as "ÉMILE".
    while (!found && q->next()) {
        if (scan && QString::compare(q->value(0).toString(), wantText, cs) != 0)
            continue;
        QVariantList out;
        for (int i = 0; i < wanted.size(); ++i)
            out << fromSqlValue(*wanted[i], q->value(i + 1));
        found = out;
    }
    q->finish();
    return found;
}

bool personLookup(TDataModuleQF& dm, Dataset& ds, const QString& column, const QString& lookupTable,
                  const QString& message) {
    const QVariant v = ds.value(column);
    if (blank(v))
        return true;
    const auto found =
        findFirst(dm, lookupTable, "WholeName", v, Qt::CaseInsensitive, {"WholeName"});
    if (found) {
        // The stored spelling replaces the typed one: "jane doe" becomes "Jane Doe" when that is
        // how it is stored.
        ds.setValue(column, found->at(0));
        return true;
    }
    ds.setNull(column);
    dm.messages()->error(message);
    return false;
}

int nextNumber(TDataModuleQF& dm, const QString& table, const QString& column) {
    QSqlQuery q(dm.database());
    if (!q.exec(QStringLiteral("SELECT max(%1) AS LastID FROM %2")
                    .arg(sqlName(dm, column), sqlName(dm, table))))
        engineFailure(dm, q);
    // An empty table gives a NULL maximum, so numbering starts at 1; a maximum of 41 gives 42.
    if (!q.next() || q.value(0).isNull())
        return 1;
    return q.value(0).toInt() + 1;
}

QVariant memberValue(TDataModuleQF& dm, const Dataset& row, const QString& column) {
    const QVariant id = row.value("MemberID");
    const Table& members = dm.TableMembers;
    // Uses the members' table's current row, including unsaved edits, when it is open, on a row or
    // editing, and shows this MemberID; otherwise it reads the stored member. A null MemberID
    // finds nothing and gives a null value.
    if (members.isOpen() && (members.isEditing() || members.recNo() >= 0) && !id.isNull() &&
        compareValues(members.value("MemberID"), id, Qt::CaseSensitive) == 0)
        return members.value(column);
    const auto found = findFirst(dm, "Members", "MemberID", id, Qt::CaseSensitive, {column});
    return found ? found->at(0) : QVariant();
}

bool isLater(const QVariant& a, const QVariant& b) {
    return compareValues(a, b, Qt::CaseSensitive) > 0;
}

void emptyAndRefuse(TDataModuleQF& dm, Dataset& ds, const QString& column, const QString& message) {
    // The column is emptied before the throw, so it stays empty after the write is abandoned.
    ds.setNull(column);
    refuse(dm, message);
}

} // namespace qf::rules
