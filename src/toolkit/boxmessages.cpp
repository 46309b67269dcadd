/*
 * Shows the program's messages as modal message boxes titled ApplicationTitle and centred on the
 * chosen widget, or on the active window. Both confirm overloads and confirmDefaultNo go through
 * ask, which differ only in icon and default button. The free confirmDefaultNo asks with No as the
 * default only when the messages are box messages; any other Messages falls back to its plain
 * confirm.
 */
#include "toolkit/boxmessages.h"

#include <QApplication>
#include <QMessageBox>

namespace qf::gui {

QWidget* BoxMessages::parentWidget() const {
    // The QPointer turns null once that widget is deleted, and the box then falls back to the
    // active window.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

void BoxMessages::error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                    QMessageBox::Ok, parentWidget());
    box.exec();
}

void BoxMessages::information(const QString& text) {
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(ApplicationTitle), text,
                    QMessageBox::Ok, parentWidget());
    box.exec();
}

bool BoxMessages::confirm(const QString& text, ConfirmButtons buttons) {
    return confirm(text, buttons, ConfirmIcon::Question);
}

bool BoxMessages::confirm(const QString& text, ConfirmButtons buttons, ConfirmIcon icon) {
    return ask(text, buttons, icon, false);
}

bool BoxMessages::confirmDefaultNo(const QString& text, ConfirmButtons buttons, ConfirmIcon icon) {
    return ask(text, buttons, icon, true);
}

bool BoxMessages::ask(const QString& text, ConfirmButtons buttons, ConfirmIcon icon,
                      bool refuseByDefault) {
    const bool yesNo = buttons == ConfirmButtons::YesNo;
    // YesNo gives Yes and No; any other choice gives OK and Cancel.
    const QMessageBox::StandardButton accept = yesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButton refuse = yesNo ? QMessageBox::No : QMessageBox::Cancel;
    // Only ConfirmIcon::Error gives the critical icon; every other icon shows the question mark.
    QMessageBox box(icon == ConfirmIcon::Error ? QMessageBox::Critical : QMessageBox::Question,
                    QString::fromLatin1(ApplicationTitle), text, accept | refuse, parentWidget());
    box.setDefaultButton(refuseByDefault ? refuse : accept);
    // Escape and closing the box both give the refusing answer.
    box.setEscapeButton(refuse);
    // Closing the box any other way is not an answer of Yes or OK.
    return box.exec() == accept;
}

bool confirmDefaultNo(Messages* messages, const QString& text, ConfirmButtons buttons,
                      ConfirmIcon icon) {
    if (auto* boxes = dynamic_cast<BoxMessages*>(messages))
        return boxes->confirmDefaultNo(text, buttons, icon);
    return messages->confirm(text, buttons, icon);
}

} // namespace qf::gui
