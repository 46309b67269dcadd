#include "upkeep/synchronize.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"
#include "store/schema.h"
#include "upkeep/memberrows.h"
#include "upkeep/safetycopy.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace qf::maintenance {

namespace {

// The values of the updated columns as the record rules store them: a
// recommendation is "Y", "N" or nothing (an empty text is nothing), hours
// left empty are 0. Compared in this form, a row the rules would store
// unchanged is no change.
QVariantList asStored(const SyncTable& wanted, QVariantList values) {
    for (int i = 0; i < wanted.updated.size(); ++i) {
        const QString& column = wanted.updated[i];
        QVariant& v = values[i];
        if (column == QLatin1String("Recommend")) {
            const QString r = v.isNull() ? QString() : v.toString().toUpper();
            v = r == QLatin1String("Y") || r == QLatin1String("N") ? QVariant(r) : QVariant();
        } else if (column == QLatin1String("EventHours") ||
                   column == QLatin1String("TravelHours")) {
            if (v.isNull())
                v = 0.0;
        }
    }
    return values;
}

// The identifying values as one text, letter case folded: equal texts for
// values that are equal ignoring case.
QString keyOf(const TableDef& def, const QList<int>& keyIdx, const QVariantList& values) {
    QString k;
    k.reserve(64);
    for (int i : keyIdx) {
        const QVariant& v = values[i];
        k += QChar(0x1f);
        if (v.isNull()) {
            k += QChar(0x1e);
            continue;
        }
        switch (def.fields[i].type) {
        case FieldType::Date:
            k += QString::number(v.toDate().toJulianDay());
            break;
        case FieldType::Real:
            k += QString::number(v.toDouble(), 'g', 17);
            break;
        case FieldType::Int16:
        case FieldType::Int32:
            if (v.typeId() == QMetaType::Int) {
                k += QString::number(v.toInt());
                break;
            }
            k += v.toString().toCaseFolded();
            break;
        default: {
            const QString s = v.toString();
            bool ascii = true;
            for (QChar c : s)
                ascii = ascii && c.unicode() < 0x80;
            if (ascii) {
                // Folding ASCII letters is lowering them.
                for (QChar c : s)
                    k += c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
            } else {
                k += s.toCaseFolded();
            }
        }
        }
    }
    return k;
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return compareValues(a, b, Qt::CaseSensitive) == 0;
}

QVariantList pick(const QVariantList& values, const QList<int>& idx) {
    QVariantList out;
    for (int i : idx)
        out << values[i];
    return out;
}

QList<int> indexes(const TableDef& def, const QStringList& columns) {
    QList<int> idx;
    for (const QString& c : columns)
        idx << def.indexOf(c);
    return idx;
}

QString describeRow(const TableDef& def, const QStringList& keys, const QVariantList& values);

void planTable(const TableDef& def, const SyncTable& wanted, const QList<StoredRow>& here,
               const QList<StoredRow>& other, SyncTablePlan* plan) {
    const QList<int> keyIdx = indexes(def, wanted.keys);
    const QList<int> updIdx = indexes(def, wanted.updated);
    QList<QString> hereKeys;
    hereKeys.reserve(here.size());
    QHash<QString, int> hereByKey; // the first row here of each key
    for (int i = 0; i < here.size(); ++i) {
        hereKeys << keyOf(def, keyIdx, here[i].values);
        if (!hereByKey.contains(hereKeys.last()))
            hereByKey.insert(hereKeys.last(), i);
    }
    // Most members' rows are the same in both files, row for row: with no
    // key here twice, each row of the other file then finds its own twin,
    // equal in every column, and nothing is to be done.
    if (here.size() == other.size() && hereByKey.size() == here.size() &&
        std::equal(here.cbegin(), here.cend(), other.cbegin(),
                   [](const StoredRow& a, const StoredRow& b) { return a.values == b.values; }))
        return;
    QHash<QString, int> addByKey;     // planned adds, which later rows find as well
    QHash<qint64, int> changeByRowid; // planned changes, by row here
    QSet<QString> otherKeys;
    QHash<QString, int> repeatedAt; // a key of the other file seen before: its entry
    for (const StoredRow& o : other) {
        const QString k = keyOf(def, keyIdx, o.values);
        if (otherKeys.contains(k)) {
            if (const auto r = repeatedAt.constFind(k); r != repeatedAt.constEnd()) {
                ++plan->repeatedKeys[*r].second;
            } else {
                repeatedAt.insert(k, int(plan->repeatedKeys.size()));
                plan->repeatedKeys.append(
                    {describeRow(def, wanted.keys, pick(o.values, keyIdx)), 2});
            }
        }
        otherKeys.insert(k);
        const QVariantList newValues = asStored(wanted, pick(o.values, updIdx));
        auto differs = [&](const QVariantList& current) {
            for (int i = 0; i < newValues.size(); ++i)
                if (!sameValue(current[i], newValues[i]))
                    return true;
            return false;
        };
        if (const auto h = hereByKey.constFind(k); h != hereByKey.constEnd()) {
            const StoredRow& row = here[*h];
            const auto c = changeByRowid.constFind(row.rowid);
            const QVariantList current = c != changeByRowid.constEnd()
                                             ? plan->changes[*c].values
                                             : asStored(wanted, pick(row.values, updIdx));
            if (!differs(current))
                continue;
            if (c != changeByRowid.constEnd()) {
                plan->changes[*c].values = newValues;
            } else {
                changeByRowid.insert(row.rowid, int(plan->changes.size()));
                plan->changes.append({row.rowid, pick(row.values, keyIdx), newValues});
            }
        } else if (const auto a = addByKey.constFind(k); a != addByKey.constEnd()) {
            QVariantList& added = plan->adds[*a];
            for (int i = 0; i < updIdx.size(); ++i)
                added[updIdx[i]] = newValues[i];
        } else {
            addByKey.insert(k, int(plan->adds.size()));
            plan->adds.append(o.values);
        }
    }
    for (int i = 0; i < here.size(); ++i)
        if (!otherKeys.contains(hereKeys[i]))
            plan->deletes.append({here[i].rowid, pick(here[i].values, keyIdx), {}});
}

// "MemberID 12, Training "Birds 3/5/2024""
QString describeRow(const TableDef& def, const QStringList& keys, const QVariantList& values) {
    QStringList parts;
    for (int i = 0; i < keys.size(); ++i) {
        const FieldDef* f = def.field(keys[i]);
        const QVariant& v = values.value(i);
        QString text;
        if (v.isNull())
            text = QStringLiteral("(empty)");
        else if (f->type == FieldType::Date)
            text = shortDate(v.toDate());
        else if (f->type == FieldType::Text)
            text = QStringLiteral("\"%1\"").arg(v.toString());
        else
            text = v.toString();
        parts << keys[i] + u' ' + text;
    }
    return parts.join(QStringLiteral(", "));
}

// Two addresses of one database: the same server (its name in any letter
// case, the loopback address as "localhost") and the same database name.
bool sameServerDatabase(const ServerAddress& a, const ServerAddress& b) {
    auto host = [](const QString& h) {
        const QString l = h.toLower();
        return l == QLatin1String("127.0.0.1") || l == QLatin1String("::1")
                   ? QStringLiteral("localhost")
                   : l;
    };
    return host(a.host) == host(b.host) && a.port == b.port && a.database == b.database;
}

// An engine's message as a sentence of ours.
QString sentence(const QString& text) {
    const QString t = text.trimmed();
    return t.endsWith(u'.') ? t : t + u'.';
}

// While a table's changes are made, its object holds only the stored rows
// they touch (and the rows it adds), in stored order and apart from the
// members' current row: moving from member to member then reads and sorts
// none of their other rows. Afterwards the object is a detail of the
// members' table again (the participation objects carry no restriction of
// their own), in its order, and opened again when it was open.
class ChangedRowsOnly {
public:
    explicit ChangedRowsOnly(Table& t)
        : m_t(t), m_wasOpen(t.isOpen()), m_master(t.master()), m_order(t.order()) {}
    ~ChangedRowsOnly() { restore(); }
    ChangedRowsOnly(const ChangedRowsOnly&) = delete;
    ChangedRowsOnly& operator=(const ChangedRowsOnly&) = delete;

    // Holds the stored rows with these row ids, read again.
    bool show(const QList<qint64>& rowids) {
        m_t.close();
        if (!m_narrowed) {
            m_narrowed = true;
            m_t.setMasterLink(nullptr, {}, {});
            m_t.setOrder({});
        }
        QStringList ids;
        ids.reserve(rowids.size());
        for (qint64 id : rowids)
            ids << QString::number(id);
        // The row ids bound as one list that the engine reads as a table.
        m_t.setWhere(
            QStringLiteral("t.rowid IN (%1)").arg(engineOf(m_t.database()).numbersOfJsonArray()),
            {QString(u'[' + ids.join(u',') + u']')});
        return m_t.open();
    }
    void restore() {
        if (!m_narrowed)
            return;
        m_narrowed = false;
        if (m_t.isEditing())
            m_t.cancel();
        m_t.close();
        m_t.clearWhere();
        m_t.setMasterLink(m_master, QStringLiteral("MemberID"), QStringLiteral("MemberID"));
        m_t.setOrder(m_order);
        if (m_wasOpen)
            m_t.open();
    }

private:
    Table& m_t;
    const bool m_wasOpen;
    Dataset* const m_master;
    const QStringList m_order;
    bool m_narrowed = false;
};

} // namespace

const QList<SyncTable>& syncTables() {
    static const QList<SyncTable> tables = {
        {"AdvancedTrainingParticipation",
         {"MemberID", "Training"},
         {"Recommend"},
         "Advanced Training Synchronization Finished"},
        {"BoardMeetingParticipation",
         {"MemberID", "Meeting"},
         {},
         "Board Meeting Synchronization Finished"},
        {"ClassParticipation",
         {"MemberID", "Class"},
         {"Recommend"},
         "Class Synchronization Finished"},
        {"FieldTripParticipation",
         {"MemberID", "Trip"},
         {"Recommend"},
         "Field Trip Synchronization Finished"},
        {"MonthlyMeetingParticipation",
         {"MemberID", "Meeting"},
         {},
         "Monthly Meeting Synchronization Finished"},
        {"VolunteerEventsParticipation",
         {"MemberID", "Event", "EventDate"},
         {"EventHours", "TravelHours", "Recommend"},
         "Volunteer Event Synchronization Finished"},
    };
    return tables;
}

bool SyncPlan::isEmpty() const {
    for (const SyncTablePlan& t : tables)
        if (t.added() || t.changed() || t.deleted())
            return false;
    return true;
}

bool planSynchronization(TDataModuleQF& dm, const QString& otherPath, SyncPlan* plan,
                         QString* error) {
    *plan = SyncPlan();
    plan->otherPath = otherPath;
    // The other copy is a chapter file or a chapter on a server.
    if (isServerLocation(otherPath)) {
        ServerAddress there;
        QString why;
        if (!parseServerLocation(otherPath, &there, &why)) {
            *error = why + QStringLiteral(" Nothing was synchronized.");
            return false;
        }
        ServerAddress here;
        if (isServerLocation(dm.databasePath()) &&
            parseServerLocation(dm.databasePath(), &here, &why) &&
            sameServerDatabase(here, there)) {
            *error = QStringLiteral("%1 is this chapter's own database; choose another copy to "
                                    "synchronize with.")
                         .arg(otherPath);
            return false;
        }
    } else {
        const QFileInfo other(otherPath);
        if (!other.isFile()) {
            *error = QStringLiteral("%1 is not there; nothing was synchronized.").arg(otherPath);
            return false;
        }
        if (!isServerLocation(dm.databasePath()) &&
            other.canonicalFilePath() == QFileInfo(dm.databasePath()).canonicalFilePath()) {
            *error = QStringLiteral("%1 is this chapter's own database; choose another copy to "
                                    "synchronize with.")
                         .arg(otherPath);
            return false;
        }
    }
    QString why;
    QString version;
    if (!dm.openSynch(otherPath, &why, &version)) {
        *error = QStringLiteral("%1 cannot be synchronized with: it is not a chapter database "
                                "this program can read. %2")
                     .arg(otherPath, why);
        return false;
    }
    if (version != QLatin1String(SchemaVersion)) {
        dm.closeSynch();
        *error = QStringLiteral("%1 has database version %2; only a chapter database of version "
                                "%3 can be synchronized with. Nothing was synchronized.")
                     .arg(otherPath, version.isEmpty() ? QStringLiteral("(none)") : version,
                          QString::fromLatin1(SchemaVersion));
        return false;
    }
    bool ok = true;
    for (const SyncTable& wanted : syncTables()) {
        const TableDef* def = schemaTable(wanted.table);
        SyncTablePlan t;
        t.table = wanted;
        // Both files' rows side by side in member order: a member's rows
        // are compared while the next member's are still unread. Rows the
        // same as stored in both files, with no key twice, need nothing;
        // only the others are made into values and compared key by key.
        const QList<int> keyIdx = indexes(*def, wanted.keys);
        MemberRowReader here(dm.database(), *def), there(dm.synchDatabase(), *def);
        bool hereRead = here.start(&why);
        bool thereRead = hereRead && there.start(&why);
        MemberGroup hereRows, thereRows;
        std::vector<bool> hereKept, thereKept;
        while (hereRead && thereRead && !(here.atEnd() && there.atEnd())) {
            const int c = here.atEnd() ? 1 : there.atEnd() ? -1 : here.compareMember(there);
            hereRows.clear();
            thereRows.clear();
            if (c <= 0)
                hereRead = here.take(&hereRows, &why);
            if (c >= 0 && hereRead)
                thereRead = there.take(&thereRows, &why);
            if (!hereRead || !thereRead)
                break;
            const bool hereDistinct = hereRows.keysSurelyDistinct(*def, keyIdx);
            if (hereDistinct && hereRows.sameRows(thereRows))
                continue;
            if (hereDistinct && thereRows.keysSurelyDistinct(*def, keyIdx)) {
                // With no key twice on either side, a row the same in both
                // files is the other's only match by key and needs nothing:
                // leaving such pairs out changes nothing the others need.
                MemberGroup::pairSameRows(hereRows, thereRows, &hereKept, &thereKept);
                planTable(*def, wanted, hereRows.values(*def, &hereKept),
                          thereRows.values(*def, &thereKept), &t);
            } else {
                planTable(*def, wanted, hereRows.values(*def), thereRows.values(*def), &t);
            }
        }
        if (!hereRead || !thereRead) {
            *error =
                QStringLiteral("The table %1 of %2 could not be read: %3 Nothing was "
                               "synchronized.")
                    .arg(wanted.table, hereRead ? otherPath : dm.databasePath(), sentence(why));
            ok = false;
            break;
        }
        plan->tables.append(std::move(t));
    }
    dm.closeSynch();
    return ok;
}

QStringList planSummary(const SyncPlan& plan) {
    QStringList lines;
    for (const SyncTablePlan& t : plan.tables) {
        lines << QStringLiteral("%1: %2 added, %3 changed, %4 deleted")
                     .arg(t.table.table)
                     .arg(t.added())
                     .arg(t.changed())
                     .arg(t.deleted());
        for (const auto& [row, count] : t.repeatedKeys)
            lines << QStringLiteral("  The other copy holds %1 rows for %2; they are one row "
                                    "here, with the values of the last.")
                         .arg(count)
                         .arg(row);
    }
    return lines;
}

SyncResult applySynchronization(TDataModuleQF& dm, const SyncPlan& plan,
                                const SyncProgress& progress, SyncRun run,
                                const JobControl& control) {
    SyncResult result;
    Messages& msg = *dm.messages();
    const bool dryRun = run == SyncRun::DryRun;
    auto say = [&](const QString& t) {
        if (progress)
            progress(t);
    };
    if (plan.isEmpty()) {
        // Nothing to change: no safety copy, no unit of work.
        say(QStringLiteral("Starting Synchronization"));
        say(QStringLiteral("Synchronization Finished"));
        result.ok = true;
        return result;
    }
    Table& members = dm.TableMembers;
    if (!members.isOpen() && !members.open())
        return result;
    // A pending row of a screen is written (or refused) before ours.
    for (Table* t : dm.tables())
        if (t->isOpen() && !t->checkBrowseMode())
            return result;
    QString error;
    if (!dryRun)
        result.safetyCopy = writeSafetyCopy(dm, QStringLiteral("before-sync"), &error);
    if (!dryRun && result.safetyCopy.isEmpty()) {
        msg.error(error + QStringLiteral(" Nothing was synchronized."));
        return result;
    }
    const QVariant memberBefore = members.recNo() >= 0 ? members.value("MemberID") : QVariant();
    const int personBefore = dm.state.CurrentPersonID;
    auto putBack = [&] {
        if (members.isEditing())
            members.cancel();
        members.refresh();
        if (!memberBefore.isNull())
            members.locate("MemberID", memberBefore);
        dm.state.CurrentPersonID = personBefore;
    };
    if (!dm.beginTransaction(UnitKind::AllOrNothing)) {
        putBack();
        return result;
    }
    say(QStringLiteral("Starting Synchronization"));
    qint64 rowsDone = 0, rowsInAll = 0;
    for (const SyncTablePlan& tp : plan.tables)
        rowsInAll += tp.added() + tp.changed() + tp.deleted();
    control.advance(0, rowsInAll);
    // After each row written: how far, and whether to stop.
    bool stopped = false;
    auto rowWritten = [&] {
        control.advance(++rowsDone, rowsInAll);
        stopped = control.cancelled();
        return !stopped;
    };
    // A table is finished when the whole unit is committed, not before.
    QStringList finished;
    for (const SyncTablePlan& tp : plan.tables) {
        const TableDef* def = schemaTable(tp.table.table);
        Table* t = dm.tableFor(tp.table.table);
        ChangedRowsOnly rows(*t);
        auto readFailed = [&] {
            dm.rollback();
            rows.restore();
            putBack();
            return result;
        };
        if (!rows.show({}))
            return readFailed();
        // The participation rows hang off the members' current row: the
        // changes are made member by member.
        struct Ops {
            QList<const QVariantList*> adds;
            QList<const SyncRowChange*> changes, deletes;
        };
        QMap<int, Ops> byMember;
        const int memberIdx = def->indexOf("MemberID");
        QString refusedRow;
        for (const QVariantList& a : tp.adds) {
            if (a[memberIdx].isNull())
                refusedRow =
                    describeRow(*def, tp.table.keys, pick(a, indexes(*def, tp.table.keys)));
            byMember[a[memberIdx].toInt()].adds << &a;
        }
        for (const SyncRowChange& c : tp.changes)
            byMember[c.keyValues[0].toInt()].changes << &c;
        for (const SyncRowChange& d : tp.deletes)
            byMember[d.keyValues[0].toInt()].deletes << &d;
        bool ok = refusedRow.isEmpty();
        // The rows to change or delete are read a few hundred at a time, the
        // members' in turn: removing a row from the object's rows moves
        // those behind it, so it holds no more than these.
        auto shownUpTo = byMember.cbegin();
        for (auto it = byMember.cbegin(); ok && it != byMember.cend(); ++it) {
            const Ops& ops = it.value();
            if (it == shownUpTo && (!ops.changes.isEmpty() || !ops.deletes.isEmpty())) {
                QList<qint64> shown;
                for (; shownUpTo != byMember.cend() && shown.size() < 256; ++shownUpTo) {
                    for (const SyncRowChange* c : shownUpTo->changes)
                        shown << c->rowid;
                    for (const SyncRowChange* d : shownUpTo->deletes)
                        shown << d->rowid;
                }
                if (!rows.show(shown))
                    return readFailed();
            } else if (it == shownUpTo) {
                ++shownUpTo;
            }
            auto firstRow = [&] {
                return !ops.adds.isEmpty() ? pick(*ops.adds.first(), indexes(*def, tp.table.keys))
                       : !ops.changes.isEmpty() ? ops.changes.first()->keyValues
                                                : ops.deletes.first()->keyValues;
            };
            if (!members.locate("MemberID", it.key())) {
                refusedRow = describeRow(*def, tp.table.keys, firstRow());
                msg.error(QStringLiteral("There is no member with MemberID %1 in this database.")
                              .arg(it.key()));
                ok = false;
                break;
            }
            for (const QVariantList* a : ops.adds) {
                ok = t->append();
                if (ok) {
                    for (int i = 0; i < def->fields.size(); ++i)
                        t->setValue(def->fields[i].name, (*a)[i]);
                    ok = t->post();
                }
                if (!ok) {
                    refusedRow =
                        describeRow(*def, tp.table.keys, pick(*a, indexes(*def, tp.table.keys)));
                    break;
                }
                if (!rowWritten()) {
                    ok = false;
                    break;
                }
            }
            for (int i = 0; ok && i < ops.changes.size(); ++i) {
                const SyncRowChange& c = *ops.changes[i];
                ok = t->locateRowid(c.rowid) && t->edit();
                if (ok) {
                    for (int j = 0; j < tp.table.updated.size(); ++j)
                        t->setValue(tp.table.updated[j], c.values[j]);
                    ok = t->post();
                }
                if (!ok)
                    refusedRow = describeRow(*def, tp.table.keys, c.keyValues);
                else
                    ok = rowWritten();
            }
            for (int i = 0; ok && i < ops.deletes.size(); ++i) {
                const SyncRowChange& d = *ops.deletes[i];
                ok = t->locateRowid(d.rowid) && t->remove();
                if (!ok)
                    refusedRow = describeRow(*def, tp.table.keys, d.keyValues);
                else
                    ok = rowWritten();
            }
        }
        if (!ok) {
            if (t->isEditing())
                t->cancel();
            dm.rollback();
            rows.restore();
            putBack();
            // Nothing changed: the copy of the unchanged file is not needed.
            if (!result.safetyCopy.isEmpty())
                QFile::remove(result.safetyCopy);
            result.safetyCopy.clear();
            if (stopped) {
                // The one who cancelled needs no error for it.
                result.cancelled = true;
                say(QString::fromLatin1(SyncCancelledText));
                return result;
            }
            msg.error(dryRun ? QStringLiteral("The synchronization would be refused: the %1 row "
                                              "%2 is refused, and nothing would be synchronized.")
                                   .arg(tp.table.table, refusedRow)
                             : QStringLiteral("Nothing was synchronized: the %1 row %2 was "
                                              "refused. This database is as it was before.")
                                   .arg(tp.table.table, refusedRow));
            return result;
        }
        rows.restore();
        finished << tp.table.finishedText;
    }
    if (dryRun) {
        // Every change was made and accepted; none is kept.
        dm.rollback();
        putBack();
        result.ok = true;
        return result;
    }
    if (!dm.commit()) {
        putBack();
        return result;
    }
    putBack();
    for (Table* t : dm.tables())
        if (t->isOpen() && t != &members)
            t->refresh();
    for (const QString& t : finished)
        say(t);
    say(QStringLiteral("Synchronization Finished"));
    result.ok = true;
    return result;
}

} // namespace qf::maintenance
