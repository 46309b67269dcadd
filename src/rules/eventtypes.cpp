// A renamed event type is carried into the events (and the staging rows of
// the alternate entry) that have it, in the same write as the rename, so
// that they can still be written afterwards. A change of letter case alone
// is carried too.

#include "rules/activityrules.h"
#include "rules/ruleutil.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace qf::rules {

namespace {

struct TypeRuleState {
    QString before;
    bool inserting = false;
};

// The tables whose EventType names a type.
const char* const TypeColumns[] = {"VolunteerEvents", "VolunteerEventsAlt"};

// The distinct values of a column, for the spellings of the old type.
QStringList distinctValues(TDataModuleQF& dm, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    const bool ok = q.prepare(sql);
    for (const auto& b : binds)
        q.addBindValue(b);
    if (!ok || !q.exec()) {
        const QSqlError e = q.lastError();
        refuse(dm, engineText(e));
    }
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A spelling of the old type other than its own belongs to it only when no
// other type has that spelling, letter case aside.
bool spellingOf(const QString& v, const QString& before, const QStringList& others) {
    if (v == before)
        return true;
    if (v.compare(before, Qt::CaseInsensitive) != 0)
        return false;
    for (const QString& o : others)
        if (v.compare(o, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void carryTypeRename(TDataModuleQF& dm, const QString& before, const QString& now) {
    const QStringList others =
        distinctValues(dm, "SELECT EventType FROM VolunteerEventsType WHERE EventType <> ?", {now});
    for (const char* table : TypeColumns) {
        const QStringList spellings = distinctValues(
            dm,
            QStringLiteral("SELECT DISTINCT EventType FROM %1 WHERE EventType IS NOT NULL")
                .arg(QLatin1String(table)),
            {});
        for (const QString& v : spellings)
            if (v != now && spellingOf(v, before, others))
                dm.QueryCommand.execOrAbort(
                    QStringLiteral("UPDATE %1 SET EventType = ? WHERE EventType = ?")
                        .arg(QLatin1String(table)),
                    {now, v});
    }
    // An open events table shows the new type at once.
    Table& events = dm.TableVolunteerEvents;
    if (events.isOpen() && !events.isEditing())
        events.refresh();
}

} // namespace

void installEventTypeRules(TDataModuleQF& dm) {
    auto st = std::make_shared<TypeRuleState>();
    Table& t = dm.TableVolunteerEventsType;
    t.afterInsert.add([st](Dataset&) { st->before.clear(); });
    t.beforeEdit.add([st](Dataset& ds) { st->before = ds.text("EventType"); });
    t.beforePost.add([st](Dataset& ds) { st->inserting = ds.state() == DataSetState::Insert; });
    t.afterPost.add([&dm, st](Dataset& ds) {
        const QString now = ds.text("EventType");
        if (!st->inserting && !st->before.isEmpty() && now != st->before)
            carryTypeRename(dm, st->before, now);
    });
}

} // namespace qf::rules
