// The rules both staging tables of the alternate entry share. A written
// staging row is carried into its activity and the member's participation
// row through their table objects, so the activity and participation rules
// check them like any other write; the staging write and every write it
// causes are one unit: when any of them is refused nothing is kept and the
// staging row stays in editing. A deleted staging row deletes its activity,
// and the database takes every member's participation with it.

#include "rules/altentry.h"
#include "rules/altentry_rules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

#include <memory>

namespace qf::rules {

namespace {

// What one staging table's rules carry from the before-post to the
// after-post and the after-abort.
struct AltWrite {
    bool inserting = false;
    // The participation row's date when editing began: the row to update.
    QVariant participationDate;
    // The activity's columns the user changed in an edited row: only they
    // are carried into the activity, so that another row of the same
    // activity (another day at an event), read before that row was written,
    // does not put back what it showed.
    QStringList changed;
    // The activity tables were written inside the unit under way.
    bool touched = false;
};

// Opens the tables the rules write through and puts the members' table on
// the staging row's member, so that the participation table holds that
// member's rows; closes what it opened and moves back when done.
class Workspace {
public:
    Workspace(TDataModuleQF& dm, const QList<Table*>& tables, const QVariant& memberId) : m_dm(dm) {
        Table& members = dm.TableMembers;
        if (!members.isOpen()) {
            m_ok = members.open();
            m_opened << &members;
        } else if (members.recNo() >= 0) {
            m_back = members.value("MemberID");
        }
        if (m_ok && compareValues(members.value("MemberID"), memberId, Qt::CaseSensitive) != 0 &&
            !members.locate("MemberID", memberId)) {
            dm.messages()->error(
                QStringLiteral("There is no member number %1.").arg(memberId.toString()));
            m_ok = false;
        }
        for (Table* t : tables)
            if (m_ok && !t->isOpen()) {
                m_ok = t->open();
                m_opened << t;
            }
    }
    ~Workspace() {
        for (int i = m_opened.size() - 1; i >= 0; --i)
            m_opened[i]->close();
        Table& members = m_dm.TableMembers;
        if (!m_back.isNull() && members.isOpen() &&
            compareValues(members.value("MemberID"), m_back, Qt::CaseSensitive) != 0)
            members.locate("MemberID", m_back);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    bool ok() const { return m_ok; }

private:
    TDataModuleQF& m_dm;
    QList<Table*> m_opened;
    QVariant m_back;
    bool m_ok = true;
};

// The member of a staging row: its MemberID, which is the member the screen
// shows.
QVariant memberOf(TDataModuleQF& dm, const Dataset& ds) {
    const QVariant id = ds.value("MemberID");
    return id.isNull() ? QVariant(dm.state.CurrentPersonID) : id;
}

// Starts a new row or edits the current one, copies the columns from the
// staging row, and writes it; a refused row is abandoned along with the
// whole unit (its rule has said why).
void writeFrom(Table& t, bool inserting, const Dataset& from, const QStringList& columns,
               const std::function<void(Table&)>& more = {}) {
    if (inserting ? !t.append() : !t.edit())
        throw Abort{};
    for (const QString& c : columns)
        t.setValue(c, from.value(c));
    if (more)
        more(t);
    if (!t.post()) {
        t.cancel();
        throw Abort{};
    }
}

void carryIntoActivity(TDataModuleQF& dm, Dataset& ds, const AltSetup& s, AltWrite& w,
                       const QString& before) {
    const QString key = ds.text(s.keyColumn);
    const QVariant member = memberOf(dm, ds);
    Workspace ws(dm, {s.activity, s.participation}, member);
    if (!ws.ok())
        throw Abort{};
    // An edited row stands for the activity it was read from; a new row for
    // no activity yet, whatever key it was given while it was typed.
    const bool edited = !w.inserting && !before.isEmpty();
    // Keeping the name and the date keeps the activity: it is updated. A
    // key that another activity has is refused, also in other letter case:
    // the participation rules find an activity by its key ignoring case, so
    // two such keys would name one activity for them.
    const auto taken = findFirst(dm, s.activity->tableName(), s.keyColumn, key, Qt::CaseInsensitive,
                                 {s.keyColumn});
    if (taken && !(edited && taken->at(0).toString() == before))
        refuse(dm, s.duplicateMessage);

    Table& activity = *s.activity;
    Table& participation = *s.participation;
    const bool update = edited && activity.locate(s.keyColumn, before);
    if (!update)
        writeFrom(activity, true, ds, s.activityColumns);
    else if (!w.changed.isEmpty())
        writeFrom(activity, false, ds, w.changed);
    const QString stored = activity.text(s.keyColumn);

    bool found = false;
    if (update) {
        // The database has carried a changed key into the participation
        // rows of every member.
        if (!participation.refresh())
            throw Abort{};
        QStringList columns{"MemberID", s.keyColumn};
        QVariantList values{member, stored};
        if (!s.participationDate.isEmpty()) {
            columns << s.participationDate;
            values << w.participationDate;
        }
        found = participation.locate(columns, values);
    }
    // A member's row that is not there (yet) is added: what was typed for
    // the member is not dropped.
    writeFrom(participation, !found, ds, s.participationColumns, [&](Table& t) {
        if (!found) {
            t.setValue("MemberID", member);
            t.setValue(s.keyColumn, stored);
        }
    });
}

void altAfterPost(TDataModuleQF& dm, Dataset& ds, const AltSetup& s, AltWrite& w) {
    if (!dm.state.AltEntryReady)
        return;
    const QString before = dm.state.KeyBeforeEdit;
    w.touched = true;
    try {
        carryIntoActivity(dm, ds, s, w, before);
    } catch (const Abort&) {
        // The staging row stays in editing and stands for the same activity
        // when it is written again (the activity's own rules have set the
        // key of their rows meanwhile).
        dm.state.KeyBeforeEdit = before;
        throw;
    }
    w.touched = false;
    dm.state.KeyBeforeEdit.clear();
}

void altBeforeDelete(Dataset& ds, const AltSetup& s, AltWrite& w) {
    const QString key = ds.text(s.keyColumn);
    if (key.isEmpty())
        return;
    w.touched = true;
    Table& activity = *s.activity;
    const bool wasOpen = activity.isOpen();
    if (!wasOpen && !activity.open())
        throw Abort{};
    // Deleted through its table object: its own rule takes the rows that
    // name it without a database link (non-member hours), the database the
    // participation of every member.
    bool ok = true;
    if (activity.locate(s.keyColumn, key))
        ok = activity.remove();
    if (!wasOpen)
        activity.close();
    if (!ok)
        throw Abort{};
    if (s.participation->isOpen() && !s.participation->isEditing())
        s.participation->refresh();
}

// After a refused or failed staging write the database no longer holds what
// the rules wrote inside it: the tables they wrote through read it again.
void altAfterAbort(const AltSetup& s, AltWrite& w) {
    if (!w.touched)
        return;
    w.touched = false;
    for (Table* t : {s.activity, s.participation})
        if (t->isOpen()) {
            t->cancel();
            t->refresh();
        }
}

} // namespace

void installAltEntryTable(TDataModuleQF& dm, const AltSetup& setup,
                          std::function<void(TDataModuleQF&, Dataset&)> beforePost) {
    auto w = std::make_shared<AltWrite>();
    Table& t = *setup.staging;
    // Shared by both tables: a new staging row stands for no activity yet.
    t.afterInsert.add([&dm](Dataset&) { dm.state.KeyBeforeEdit.clear(); });
    // Whatever AltEntryReady: the key the row had when editing began.
    t.beforeEdit.add([&dm, key = setup.keyColumn](Dataset& ds) {
        const QString k = ds.text(key);
        if (!k.isEmpty())
            dm.state.KeyBeforeEdit = k;
    });
    t.beforePost.add([&dm, w, setup, beforePost](Dataset& ds) {
        w->inserting = ds.state() == DataSetState::Insert;
        w->changed.clear();
        if (!w->inserting)
            for (const QString& c : setup.activityColumns)
                if (compareValues(ds.value(c), ds.oldValue(c), Qt::CaseSensitive) != 0)
                    w->changed << c;
        w->participationDate = w->inserting || setup.participationDate.isEmpty()
                                   ? QVariant()
                                   : ds.oldValue(setup.participationDate);
        if (!dm.state.AltEntryReady)
            return;
        if (dm.state.KeyBeforeEdit.isEmpty())
            dm.state.KeyBeforeEdit = ds.text(setup.keyColumn);
        beforePost(dm, ds);
    });
    t.afterPost.add([&dm, w, setup](Dataset& ds) { altAfterPost(dm, ds, setup, *w); });
    t.beforeDelete.add([w, setup](Dataset& ds) { altBeforeDelete(ds, setup, *w); });
    t.afterAbort.add([w, setup](Dataset&) { altAfterAbort(setup, *w); });
}

void installAltEntryRules(TDataModuleQF& dm) {
    installAltEntryTable(dm, altEventSetup(dm), TableVolunteerEventsAltBeforePost);
    installAltEntryTable(dm, altTrainingSetup(dm), TableAdvancedTrainingAltBeforePost);
}

} // namespace qf::rules
