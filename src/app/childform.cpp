/*
 * Closes a hosted screen in three passes over the lists each screen fills: post pending rows,
 * close tables, then restore their default orders.
 */
#include "app/childform.h"

namespace qf::gui {

TChildForm::TChildForm(TDataModuleQF& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {}

TChildForm::~TChildForm() = default;

bool TChildForm::closeForm() {
    for (Table* t : m_postOnClose)
        if (t->isEditing() && !t->post())
            return false;
    for (Table* t : m_closeOnClose)
        t->close();
    for (Table* t : m_restoreOrderOnClose)
        t->restoreDefaultOrder();
    return true;
}

} // namespace qf::gui
