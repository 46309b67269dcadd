#pragma once
// A hosted screen: one data-entry or report screen shown inside the main
// window's content area. Screens derive from it and list the table objects
// that closing the screen must post, close and restore.

#include "store/datamodule.h"

#include <QWidget>

namespace qf::gui {

class TChildForm : public QWidget {
    Q_OBJECT
public:
    TChildForm(TDataModuleQF& dm, QWidget* parent = nullptr);
    ~TChildForm() override;

    TDataModuleQF& dm() const { return m_dm; }

    // Closing the screen: posts every listed table with a pending row,
    // closes the listed tables and restores their default orders. Returns
    // false, leaving everything open, when a pending row is refused.
    virtual bool closeForm();

protected:
    // Set by each screen: tables posted if pending, closed, order restored.
    QList<Table*> m_postOnClose, m_closeOnClose, m_restoreOrderOnClose;

private:
    TDataModuleQF& m_dm;
};

} // namespace qf::gui
