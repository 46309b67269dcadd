#pragma once
// The window that the Members screen's "Reminders" button opens: one
// prepared message per member at risk, each previewed before anything is
// sent, the members without an e-mail address listed; "Send All" hands
// each message to the mail program on its own.

#include "status/reminders.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qf {
class Messages;
}

namespace qf::gui {

class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    ReminderWindow(Messages* messages, QWidget* parent = nullptr);
    void showReminders(const status::Reminders& reminders);

    QListWidget* list() const { return m_list; }
    QPlainTextEdit* preview() const { return m_preview; }
    QLabel* withoutAddress() const { return m_without; }
    QPushButton* sendButton() const { return m_send; }

    // Hands every message to the mail program, one at a time; stops at the
    // first one not handed over.
    void sendAll();

private:
    void showMessage(int row);

    Messages* m_messages;
    status::Reminders m_reminders;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QLabel* m_without = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace qf::gui
