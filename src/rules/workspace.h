#pragma once
// The table objects a whole-database job writes through: opened when closed
// (a pending row of the screens written, or refused, before the job's own),
// and put back when the job is done: what was opened is closed again and the
// members' table returns to the member it showed.

#include <QList>
#include <QVariant>

namespace qf {
class Table;
class TDataModuleQF;

class Workspace {
public:
    Workspace(TDataModuleQF& dm, QList<Table*> tables);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // False when a table could not be opened or its pending row was refused.
    bool ok() const { return m_ok; }
    // The members' table stays on this member when done (a member the job
    // added) instead of going back.
    void keepOn(const QVariant& memberId) { m_keepNewMember = memberId; }
    // After a rollback the rows read before it are stale: edits are dropped
    // and the open tables read again.
    void refresh();

private:
    TDataModuleQF& m_dm;
    QList<Table*> m_tables;
    QList<bool> m_wasOpen;
    QVariant m_memberId, m_keepNewMember;
    bool m_ok = true;
};

} // namespace qf
