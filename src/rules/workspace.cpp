/*
 * Remembers which tables were open and which member the members' table showed, then opens the rest
 * and settles any pending screen rows. The destructor closes only the tables it opened and moves
 * back to that member unless keepOn was called.
 */
#include "rules/workspace.h"

#include "store/datamodule.h"

namespace qf {

Workspace::Workspace(TDataModuleQF& dm, QList<Table*> tables)
    : m_dm(dm), m_tables(std::move(tables)) {
    Table& members = dm.TableMembers;
    if (members.isOpen() && members.recNo() >= 0)
        m_memberId = members.value("MemberID");
    for (Table* t : m_tables) {
        m_wasOpen << t->isOpen();
        // After the first failure, later tables are neither opened nor checked, but m_wasOpen
        // still gets one entry for each table, so the destructor's indices line up.
        if (m_ok && !t->isOpen())
            m_ok = t->open();
    }
    // A pending row of the screens is written (or refused) before ours.
    for (Table* t : m_tables)
        if (m_ok)
            m_ok = t->checkBrowseMode();
}

Workspace::~Workspace() {
    for (qsizetype i = m_tables.size() - 1; i >= 0; --i)
        if (!m_wasOpen.at(i))
            m_tables.at(i)->close();
    Table& members = m_dm.TableMembers;
    // After keepOn, the members' table stays where the job left it.
    if (m_keepNewMember.isNull() && members.isOpen() && !m_memberId.isNull())
        members.locate("MemberID", m_memberId);
}

void Workspace::refresh() {
    for (Table* t : m_tables)
        if (t->isOpen()) {
            // Pending edits are cancelled first, so the refresh reads the stored rows.
            if (t->isEditing())
                t->cancel();
            t->refresh();
        }
}

} // namespace qf
