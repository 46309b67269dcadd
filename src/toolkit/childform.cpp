/*
 * Base of the hosted screens. It holds the data module, and each screen fills three table lists
 * that closeForm works through in order: post, close, restore order. The show actions run once, on
 * the first show or on an earlier ensureShown. The screen finds its row from CurrentPersonID and
 * writes back to it.
 */
#include "toolkit/childform.h"

#include "toolkit/datasource.h"
#include "toolkit/enteradvance.h"

namespace qf::gui {

TChildForm::TChildForm(TDataModuleQF& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {}

TChildForm::~TChildForm() = default;

bool TChildForm::closeForm() {
    for (Table* t : m_postOnClose)
        if (t->isEditing() && !t->post()) {
            DataSource::of(*t)->notify();
            return false;
        }
    for (Table* t : m_closeOnClose)
        t->close();
    for (Table* t : m_restoreOrderOnClose)
        t->restoreDefaultOrder();
    return true;
}

void TChildForm::ensureShown() {
    if (m_shown)
        return;
    // The flag is set first, so a show raised during showActions does not run them again.
    m_shown = true;
    showActions();
}

void TChildForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ensureShown();
}

EnterAdvance* TChildForm::enterAdvance() {
    if (!m_enter)
        m_enter = new EnterAdvance(this);
    return m_enter;
}

bool TChildForm::positionOnCurrentPerson(Dataset& table, const QString& numberField,
                                         Positioning how) {
    const int id = m_dm.state.CurrentPersonID;
    bool found = false;
    // Person with id 0 skips the search and goes to the first row, returning false.
    // ContactOrFriend and MemberBased search even for id 0.
    if (how != Positioning::Person || id != 0)
        found = table.locate(numberField, id);
    if (!found)
        table.first();
    DataSource::of(table)->notify();
    return found;
}

bool TChildForm::rememberPerson(const Dataset& table, const QString& numberField) {
    // A closed table or an empty number leaves CurrentPersonID as it was.
    if (!table.isOpen() || table.isNull(numberField))
        return false;
    m_dm.state.CurrentPersonID = table.value(numberField).toInt();
    return true;
}

} // namespace qf::gui
