#pragma once
// Messages for the window: modal message boxes with the error, information
// or question icon over the main window.

#include "store/messages.h"

#include <QPointer>
#include <QWidget>

namespace qf::gui {

// The title of the program's message boxes.
inline constexpr const char* ApplicationTitle = "Quillfern Database System";

class BoxMessages : public Messages {
public:
    explicit BoxMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    // The window the boxes are centred on (the active window when none).
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void error(const QString& text) override;
    void information(const QString& text) override;
    // Yes/No or OK/Cancel; true only for Yes or OK. The question icon
    // unless another is given.
    bool confirm(const QString& text, ConfirmButtons buttons = ConfirmButtons::YesNo) override;
    bool confirm(const QString& text, ConfirmButtons buttons, ConfirmIcon icon) override;
    // The question with No (or Cancel) as the answer Enter gives.
    bool confirmDefaultNo(const QString& text, ConfirmButtons buttons, ConfirmIcon icon);

private:
    bool ask(const QString& text, ConfirmButtons buttons, ConfirmIcon icon, bool refuseByDefault);
    QWidget* parentWidget() const;
    QPointer<QWidget> m_parent;
};

// Asks a question whose Yes takes much with it: where the messages are the
// window's boxes No (or Cancel) is the answer Enter gives; elsewhere it is
// the plain question.
bool confirmDefaultNo(Messages* messages, const QString& text, ConfirmButtons buttons,
                      ConfirmIcon icon = ConfirmIcon::Question);

} // namespace qf::gui
