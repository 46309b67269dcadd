// The Members screen's "Reminders" button and its window.

#include "screens/people/formmemberreminders.h"

#include "screens/people/formmembermain.h"
#include "store/datamodule.h"
#include "toolkit/utilities.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf::gui {

// The dialog is modeless and parented to the Members screen, which keeps one instance in
// m_reminderWindow and shows it again on each click.
ReminderWindow::ReminderWindow(Messages* messages, QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setObjectName("Reminders");
    setModal(false);
    setWindowTitle(QStringLiteral("Reminders"));
    m_list = new QListWidget(this);
    m_list->setObjectName("ReminderList");
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName("ReminderPreview");
    m_preview->setReadOnly(true);
    m_without = new QLabel(this);
    m_without->setObjectName("ReminderWithoutAddress");
    m_without->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_send = buttons->addButton(QStringLiteral("Send All"), QDialogButtonBox::ActionRole);
    m_send->setObjectName("ButtonSendReminders");
    // Close only hides the window, so the same object and its list survive until the next
    // showReminders.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    connect(m_send, &QPushButton::clicked, this, &ReminderWindow::sendAll);
    // Picking a row previews that message. Clearing the list reports row -1, which showMessage
    // ignores.
    connect(m_list, &QListWidget::currentRowChanged, this, &ReminderWindow::showMessage);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addWidget(m_preview, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_without);
    layout->addWidget(buttons);
    resize(820, 480);
}

void ReminderWindow::showReminders(const status::Reminders& reminders) {
    // The list is kept as a copy, so the preview rows and Send All both work from exactly the list
    // shown, not a newer forecast.
    m_reminders = reminders;
    m_list->clear();
    for (const status::Reminder& r : m_reminders.messages)
        m_list->addItem(QStringLiteral("%1 <%2>").arg(r.name, r.address));
    m_without->setText(m_reminders.withoutAddress.isEmpty()
                           ? QString()
                           : QStringLiteral("At risk, without an e-mail address: %1")
                                 .arg(m_reminders.withoutAddress.join(", ")));
    // With nothing to send, Send All is disabled and the preview explains why in place of a
    // message.
    m_send->setEnabled(!m_reminders.messages.empty());
    if (m_reminders.messages.empty())
        m_preview->setPlainText(QStringLiteral("No member at risk has an e-mail address."));
    else
        m_list->setCurrentRow(0);
    show();
    raise();
    activateWindow();
}

void ReminderWindow::showMessage(int row) {
    // Guards against -1 from an empty or cleared list, and against any row past the stored
    // messages.
    if (row < 0 || row >= int(m_reminders.messages.size()))
        return;
    const status::Reminder& r = m_reminders.messages[size_t(row)];
    m_preview->setPlainText(
        QStringLiteral("To: %1 <%2>\nSubject: %3\n\n%4").arg(r.name, r.address, r.subject, r.body));
}

// sendAll counts the messages handed over before the first failure. With 5 messages and the third
// refused, the summary reads "2 of 5". When the first one fails, no summary appears and sendMail's
// own message is all the user sees.
void ReminderWindow::sendAll() {
    int sent = 0;
    for (const status::Reminder& r : m_reminders.messages) {
        // sendMail says why when the mail program does not take it.
        if (sendMail(m_messages, r.subject, r.body, QString(), r.address, r.name) != 0)
            break;
        ++sent;
    }
    if (sent > 0)
        m_messages->information(QStringLiteral("%1 of %2 reminders were handed to the mail "
                                               "program, one message each.")
                                    .arg(sent)
                                    .arg(m_reminders.messages.size()));
}

void TFormMemberMain::ButtonRemindersClick() {
    // A failed forecast has already been reported to the user, so this returns quietly.
    const std::optional<status::Forecast> f = forecastOfStoredRows();
    if (!f)
        return;
    if (!m_reminderWindow)
        m_reminderWindow = new ReminderWindow(messages(), this);
    m_reminderWindow->showReminders(status::prepareReminders(*f));
}

} // namespace qf::gui
