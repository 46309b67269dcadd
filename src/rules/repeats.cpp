// A member takes part in an activity once: a second participation row with
// the same member and activity (and, for volunteer hours, the same day) is
// refused, naming both.

#include "rules/participationutil.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "store/chapterdb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::rules {

namespace {

// The row being edited still names what it named when it was read.
bool identityKept(const Dataset& ds, const QStringList& columns) {
    if (ds.state() != DataSetState::Edit)
        return false;
    for (const QString& c : columns)
        if (compareValues(ds.value(c), ds.oldValue(c), Qt::CaseSensitive) != 0)
            return false;
    return true;
}

} // namespace

void refuseRepeat(TDataModuleQF& dm, const Dataset& ds, const QStringList& columns,
                  const QString& activity) {
    const auto* table = dynamic_cast<const Table*>(&ds);
    if (!table || identityKept(ds, columns))
        return;
    QStringList conditions;
    QVariantList binds;
    for (const QString& c : columns) {
        const QVariant v = ds.value(c);
        if (v.isNull())
            return;
        conditions << QStringLiteral("%1 = ?").arg(c);
        binds << toSqlValue(ds.fieldDef(c), v);
    }
    // Prepared once per connection: every participation row written asks.
    QSqlError prepareError;
    QSqlQuery* q = dm.statements.prepared(dm.database(),
                                          QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                              .arg(table->tableName(), conditions.join(" AND ")),
                                          &prepareError);
    if (!q)
        refuse(dm, engineMessage(prepareError));
    for (const QVariant& b : binds)
        q->addBindValue(b);
    if (!q->exec())
        refuse(dm, engineMessage(q->lastError()));
    const bool found = q->next();
    const QSqlError readError = q->lastError();
    q->finish();
    // A read that fails is no answer: the row is not taken as new.
    if (!found && readError.isValid())
        refuse(dm, engineMessage(readError));
    if (!found)
        return;
    QString member = memberValue(dm, ds, "WholeName").toString();
    if (member.isEmpty())
        member = QStringLiteral("Member %1").arg(ds.value("MemberID").toString());
    refuse(dm, QStringLiteral("%1 is already entered for %2.").arg(member, activity));
}

} // namespace qf::rules
