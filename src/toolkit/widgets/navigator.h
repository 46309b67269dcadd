#pragma once
// The navigator: a row of buttons acting on one dataset, always in the order
// First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh. A
// screen may show only some of them and may put its insert and delete hooks
// in place of the plain Insert and Delete.

#include "toolkit/datasource.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace qf {
class Messages;
}

namespace qf::gui {

enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

class DbNavigator : public QWidget {
    Q_OBJECT
public:
    // Shows the listed buttons (all ten when the list is empty).
    DbNavigator(Dataset& ds, QList<NavButton> visible = {}, QWidget* parent = nullptr);

    Dataset& dataset() const { return *m_ds; }
    void setMessages(Messages* m) { m_messages = m; }
    // Replace the plain Insert and Delete (the plain Delete asks "Delete
    // record?" with OK and Cancel).
    void setInsertHook(std::function<void()> hook) { m_insertHook = std::move(hook); }
    void setDeleteHook(std::function<void()> hook) { m_deleteHook = std::move(hook); }
    // Runs before each button's action; false leaves the action out (a
    // screen writes a pending row of a detail table before its master
    // moves, and stays put when that row is refused).
    void setBeforeAction(std::function<bool(NavButton)> check) { m_before = std::move(check); }

    QToolButton* button(NavButton b) const;
    // Performs a button's action as a click would, then signals clicked().
    void click(NavButton b);
    void updateButtons();

signals:
    // After a button's action (remember on navigation, footer totals).
    void clicked(NavButton b);

private:
    void act(NavButton b);

    Dataset* m_ds;
    QPointer<DataSource> m_src;
    Messages* m_messages = nullptr;
    std::function<void()> m_insertHook, m_deleteHook;
    std::function<bool(NavButton)> m_before;
    QList<QToolButton*> m_buttons; // indexed by NavButton
};

} // namespace qf::gui
