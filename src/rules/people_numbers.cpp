// Person numbers: 16-bit, 1 to 32767, given once. A new person's number is
// one more than the highest in use, so the numbers run out at 32767 however
// many gaps there are; an explicit number (a member created from an
// applicant, a row added or edited on the command line) must be in range and
// not another person's. A changed number is carried into the rows that hang
// off the person by the database's cascades.

#include "rules/names.h"
#include "rules/ruleutil.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::rules {

namespace {

bool sameNumber(const QVariant& a, const QVariant& b) {
    return !a.isNull() && !b.isNull() && a.toLongLong() == b.toLongLong();
}

// The number is new to this row: a new row, or an edit that changed it.
bool numberIsNew(const Dataset& row, const QString& idColumn) {
    const QVariant former = formerNumber(row, idColumn);
    return former.isNull() || !sameNumber(former, row.value(idColumn));
}

// The WholeName of the person of table with the number; null when none.
// Prepared once per connection: it runs for every person written.
QVariant holderOf(TDataModuleQF& dm, const QString& table, const QString& idColumn,
                  const QVariant& number) {
    QSqlError error;
    QSqlQuery* q = dm.statements.prepared(
        dm.database(),
        QStringLiteral("SELECT coalesce(WholeName, '') FROM %1 WHERE %2 = ? LIMIT 1")
            .arg(sqlName(dm, table), sqlName(dm, idColumn)),
        &error);
    if (!q)
        refuse(dm, engineText(error));
    q->addBindValue(number);
    if (!q->exec())
        refuse(dm, engineText(q->lastError()));
    QVariant name;
    if (q->next())
        name = q->value(0);
    else if (q->lastError().isValid())
        refuse(dm, engineText(q->lastError()));
    q->finish();
    return name;
}

[[noreturn]] void refuseInUse(TDataModuleQF& dm, const QVariant& number, const QString& kind,
                              const QVariant& holder) {
    refuse(dm, QStringLiteral("Number %1 is already in use by %2 %3.")
                   .arg(number.toString(), kind, holder.toString())
                   .trimmed());
}

} // namespace

QVariant formerNumber(const Dataset& row, const QString& idColumn) {
    return row.state() == DataSetState::Edit ? row.oldValue(idColumn) : QVariant();
}

void assignNumber(TDataModuleQF& dm, Dataset& row, const QString& idColumn, int next,
                  const QString& space) {
    if (!numberLeft(next))
        refuse(dm, QStringLiteral("All %1 numbers up to %2 are in use.")
                       .arg(space)
                       .arg(HighestPersonNumber));
    row.setValue(idColumn, next);
    dm.state.CurrentPersonID = next;
}

void checkNumber(TDataModuleQF& dm, const Dataset& row, const QString& idColumn,
                 const QString& table, const QString& kind) {
    const QVariant v = row.value(idColumn);
    const bool whole = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
    if (!whole || v.toLongLong() < 1 || v.toLongLong() > HighestPersonNumber)
        refuse(dm, QStringLiteral("%1 must be a whole number from 1 to %2.")
                       .arg(idColumn)
                       .arg(HighestPersonNumber));
    if (!numberIsNew(row, idColumn))
        return;
    // The row's own stored number differs from the new one, so any row found
    // is another person's.
    const QVariant holder = holderOf(dm, table, idColumn, v);
    if (!holder.isNull())
        refuseInUse(dm, v, kind, holder);
}

void checkNumbers(TDataModuleQF& dm, const Dataset& row, const QString& idColumn,
                  const QString& table, const QString& kind, const QString& otherTable,
                  const QString& otherIdColumn, const QString& otherKind) {
    const QVariant v = row.value(idColumn);
    const bool whole = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
    if (!whole || v.toLongLong() < 1 || v.toLongLong() > HighestPersonNumber)
        refuse(dm, QStringLiteral("%1 must be a whole number from 1 to %2.")
                       .arg(idColumn)
                       .arg(HighestPersonNumber));
    if (!numberIsNew(row, idColumn))
        return;
    // Both holders in one look-up (one round trip to a server).
    const QString holder =
        QStringLiteral("(SELECT coalesce(WholeName, '') FROM %1 WHERE %2 = ? LIMIT 1)");
    QSqlError error;
    QSqlQuery* q = dm.statements.prepared(
        dm.database(),
        QStringLiteral("SELECT ") + holder.arg(sqlName(dm, table), sqlName(dm, idColumn)) +
            QStringLiteral(", ") + holder.arg(sqlName(dm, otherTable), sqlName(dm, otherIdColumn)),
        &error);
    if (!q)
        refuse(dm, engineText(error));
    q->addBindValue(v);
    q->addBindValue(v);
    if (!q->exec())
        refuse(dm, engineText(q->lastError()));
    if (!q->next())
        refuse(dm, q->lastError().isValid() ? engineText(q->lastError())
                                            : QStringLiteral("The person numbers cannot be read."));
    const QVariant own = q->value(0), other = q->value(1);
    q->finish();
    if (!own.isNull())
        refuseInUse(dm, v, kind, own);
    if (!other.isNull() &&
        other.toString().compare(row.text("WholeName"), Qt::CaseInsensitive) != 0)
        refuseInUse(dm, v, otherKind, other);
}

} // namespace qf::rules
