#pragma once
// Enter-advance: Enter in a control moves the focus to the next control in
// tab order and is swallowed, so that it never starts a new line in a notes
// box or does anything else in the control.

#include <QObject>

class QWidget;

namespace qf::gui {

// The next widget after `from` in its window's tab order that takes the focus
// by Tab; `from` itself when there is none. Backwards when forward is false.
QWidget* nextTabStop(QWidget* from, bool forward = true);

// Moves the focus to the next (or previous) tab stop after `from`.
void focusNextTabStop(QWidget* from, bool forward = true);

class EnterAdvance : public QObject {
    Q_OBJECT
public:
    explicit EnterAdvance(QObject* parent = nullptr) : QObject(parent) {}
    // Gives the control Enter-advance (an editable list's text box too).
    void install(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qf::gui
