#pragma once
// Small routines used across the program: the temporary folder, the date
// text of SQL date literals, emptying a folder tree, and handing a prepared
// mail to the user's mail program.

#include <QDate>
#include <QString>
#include <QStringList>

namespace qf {
class Messages;
struct ProgramState;
} // namespace qf

namespace qf::gui {

// The system's temporary folder, with a trailing '/'.
QString systemTempFolder();
// The program's own temporary folder: systemTempFolder() + "Quillfern".
QString programTempFolder();
// Creates the program's temporary folder (an existing one stays; a failure
// is ignored) and records it in state.TempFolder. Returns the path.
QString createTempFolder(ProgramState& state);

// Year-month-day with two-digit month and day (2007-02-01); the year has no
// leading zeros. The form that goes between the # signs of a date literal.
QString dateText(const QDate& d);

// Deletes every file below path and removes every folder below it; path
// itself remains, empty. A missing folder or an empty path does nothing. A
// file that cannot be deleted is skipped; folders that then cannot be
// removed are reported through messages as one error. Symbolic links are
// removed as links: what they point to is never touched.
void emptyFolderTree(const QString& path, Messages* messages);

// The message shown when a mail could not be handed over.
inline constexpr const char* MailNotSentMessage = "Email was not sent";
// That message with why (from the hand-off's status) and, when a file was
// to go with the mail, where it is saved: "Email was not sent: no mail
// program was found.\n\nThe file is saved as /tmp/x.pdf."
QString mailNotSentText(int status, const QString& attachment);

// A copy of file in the user's documents folder ("Quillfern" in it, made
// when missing), under its own name or "name (2).ext" when that is taken.
// Empty when no copy could be made.
QString keepForUser(const QString& file);

// Hands one prepared mail to a mail program for the user to review and
// send. Returns 0 when handed over, anything else when not.
class MailSender {
public:
    virtual ~MailSender() = default;
    virtual int send(const QString& subject, const QString& body, const QString& attachment,
                     const QString& address, const QString& displayName) = 0;
    // One prepared mail to many people, every address a blind copy, so that
    // no recipient sees the others' addresses. This one can only send a
    // mail without recipients (through send); mail programs that take blind
    // copies override it.
    virtual int sendBlindCopies(const QString& subject, const QString& body,
                                const QStringList& addresses);
};

// The desktop's mail program, reached through xdg-email. Statuses: 0 handed
// over; -1 xdg-email could not be started; otherwise xdg-email's exit status
// (1 bad arguments or an unusable address, 2 attachment missing, 3 no mail
// program, 4 the mail program failed).
class XdgEmailSender : public MailSender {
public:
    int send(const QString& subject, const QString& body, const QString& attachment,
             const QString& address, const QString& displayName) override;
    int sendBlindCopies(const QString& subject, const QString& body,
                        const QStringList& addresses) override;
    QString program = QStringLiteral("xdg-email");
};

// The arguments given to xdg-email for a mail to blind copies only; empty
// when one of the addresses cannot be passed safely.
QStringList xdgEmailBlindArguments(const QString& subject, const QString& body,
                                   const QStringList& addresses);

// The arguments given to xdg-email; empty when the recipient cannot be
// passed safely (an address that xdg-email would read as an option or as a
// ready-made mailto: link, or one without '@').
QStringList xdgEmailArguments(const QString& subject, const QString& body,
                              const QString& attachment, const QString& address,
                              const QString& displayName);

// The mail hand-off in use (the xdg-email one unless replaced).
MailSender* mailSender();
// Replaces the mail hand-off (nullptr puts the xdg-email one back); returns
// the previous one. The caller keeps ownership.
MailSender* setMailSender(MailSender* sender);

// Sends one mail through mailSender(). Any of the texts may be empty; the
// display name defaults to the address. A status other than 0 shows
// mailNotSentText() through messages. Returns the status.
int sendMail(Messages* messages, const QString& subject, const QString& body,
             const QString& attachment, const QString& address, const QString& displayName);

// Sends one mail to every address as a blind copy through mailSender();
// a status other than 0 shows mailNotSentText(). Returns the status.
int sendMailToMany(Messages* messages, const QString& subject, const QString& body,
                   const QStringList& addresses);

} // namespace qf::gui
