#include "toolkit/enteradvance.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace qf::gui {

namespace {
// The control that owns a focus widget: an editable list's text box belongs
// to the list.
QWidget* owner(QWidget* w) {
    while (w && w->focusProxy() && w->focusProxy() != w)
        w = w->focusProxy();
    return w;
}

bool takesTab(QWidget* w, QWidget* window) {
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
           w->isVisibleTo(window) && !w->focusProxy();
}
} // namespace

QWidget* nextTabStop(QWidget* from, bool forward) {
    from = owner(from);
    if (!from)
        return nullptr;
    QWidget* window = from->window();
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return from;
        // Children of the starting control (a list's text box, a grid's
        // editor) are part of it.
        if (from->isAncestorOf(w))
            continue;
        if (takesTab(w, window))
            return w;
    }
    return from;
}

void focusNextTabStop(QWidget* from, bool forward) {
    QWidget* next = nextTabStop(from, forward);
    if (next && next != owner(from))
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void EnterAdvance::install(QWidget* w) {
    w->installEventFilter(this);
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->installEventFilter(this);
}

bool EnterAdvance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return false;
    if (ke->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (auto* cb = qobject_cast<QComboBox*>(owner(w)); cb && cb->view() && cb->view()->isVisible())
        return false; // Enter picks from the open list
    focusNextTabStop(w);
    return true;
}

} // namespace qf::gui
