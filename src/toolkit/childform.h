#pragma once
// A hosted screen: one data-entry or report screen shown inside the main
// window's content area. Screens derive from it and list the table objects
// that closing the screen must post, close and restore. It also carries the
// behaviours every person screen shares: the show actions run once when the
// screen is first shown, positioning on CurrentPersonID, and remembering
// the person on navigation.

#include "store/datamodule.h"

#include <QWidget>

namespace qf::gui {

class EnterAdvance;

class TChildForm : public QWidget {
    Q_OBJECT
public:
    TChildForm(TDataModuleQF& dm, QWidget* parent = nullptr);
    ~TChildForm() override;

    TDataModuleQF& dm() const { return m_dm; }
    Messages* messages() const { return m_dm.messages(); }

    // Closing the screen: posts every listed table with a pending row,
    // closes the listed tables and restores their default orders. Returns
    // false, leaving everything open, when a pending row is refused.
    virtual bool closeForm();

    // True once the show actions have run.
    bool isShown() const { return m_shown; }
    // Runs the show actions now if they have not run (they otherwise run
    // when the screen is first shown).
    void ensureShown();

    // How a screen finds its row on CurrentPersonID when it opens.
    enum class Positioning {
        Person,          // member and applicant screens: only when not 0; else the first row
        ContactOrFriend, // also when 0; else the first row
        MemberBased,     // the member, or the members table stays on its first row
    };
    // Positions the table; true when the row of CurrentPersonID was found.
    bool positionOnCurrentPerson(Dataset& table, const QString& numberField, Positioning how);
    // CurrentPersonID := the current row's number, when it is not empty.
    bool rememberPerson(const Dataset& table, const QString& numberField);

    // Puts the screen into a state worth picturing (choices made, lists
    // filled) for the screenshot command, after it has been shown. Most
    // screens show their data as they open and do nothing here.
    virtual void prepareForPicture() {}

protected:
    // The screen's show actions: open its tables, fill its lists, position.
    virtual void showActions() {}
    void showEvent(QShowEvent* e) override;

    // Enter-advance for this screen's controls.
    EnterAdvance* enterAdvance();

    // Set by each screen: tables posted if pending, closed, order restored.
    QList<Table*> m_postOnClose, m_closeOnClose, m_restoreOrderOnClose;

private:
    TDataModuleQF& m_dm;
    EnterAdvance* m_enter = nullptr;
    bool m_shown = false;
};

} // namespace qf::gui
