#include "toolkit/utilities.h"

#include "store/dates.h"
#include "store/messages.h"
#include "store/programstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace qf::gui {

QString systemTempFolder() {
    QString t = QDir::tempPath();
    if (!t.endsWith('/'))
        t += '/';
    return t;
}

QString programTempFolder() {
    return systemTempFolder() + QStringLiteral("Quillfern");
}

namespace {

// A folder we may use and later empty: a real folder (not a link) that
// belongs to this user. The shared temporary folder lets anyone create a
// "Quillfern" entry first, for instance a link into someone's documents.
bool usableOwnFolder(const QString& path) {
    const QFileInfo fi(path);
    return fi.isDir() && !fi.isSymLink() && fi.ownerId() == static_cast<uint>(::getuid());
}

bool makePrivateFolder(const QString& path) {
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return usableOwnFolder(path);
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString createTempFolder(ProgramState& state) {
    QString path = programTempFolder();
    if (!makePrivateFolder(path)) {
        // Someone else's entry is in the way: use a name of our own.
        const QString own = path + QStringLiteral("-%1").arg(::getuid());
        if (makePrivateFolder(own) || !QFileInfo(path).exists())
            path = own;
    }
    state.TempFolder = path;
    return path;
}

QString dateText(const QDate& d) {
    return isoDate(d);
}

void emptyFolderTree(const QString& path, Messages* messages) {
    if (path.isEmpty())
        return;
    const QFileInfo root(path);
    if (!root.isDir() || root.isSymLink())
        return;
    // Folders in the order found; entries appended during the walk are
    // visited too, so the list ends with the deepest folders.
    QStringList folders{root.absoluteFilePath()};
    for (int i = 0; i < folders.size(); ++i) {
        const QDir dir(folders[i]);
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entries) {
            if (e.isDir() && !e.isSymLink())
                folders << e.absoluteFilePath();
            else
                QFile::remove(e.absoluteFilePath()); // a file that resists is skipped
        }
    }
    QStringList kept;
    for (int i = folders.size() - 1; i >= 1; --i)
        if (!QDir().rmdir(folders[i]))
            kept.prepend(QDir::toNativeSeparators(folders[i]));
    if (!kept.isEmpty() && messages)
        messages->error(
            kept.size() == 1
                ? QStringLiteral("The folder %1 could not be removed.").arg(kept[0])
                : QStringLiteral("These folders could not be removed:\n%1").arg(kept.join('\n')));
}

QStringList xdgEmailArguments(const QString& subject, const QString& body,
                              const QString& attachment, const QString& address,
                              const QString& displayName) {
    // The texts are handed over as UTF-8 as they are.
    QStringList args{QStringLiteral("--utf8")};
    // xdg-email refuses an empty --subject or --body, so empty parts are left out.
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    const QString addr = address.trimmed();
    if (!addr.isEmpty()) {
        // A recipient starting with "-" would be read as an option and one
        // starting with "mailto:" as a whole link (which could name its own
        // attachments); xdg-email wants an '@' in anything else.
        if (addr.startsWith('-') ||
            addr.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) || !addr.contains('@') ||
            addr.contains('<') || addr.contains('>'))
            return {};
        // The display name goes in front of the address as "Name <address>",
        // without the characters that would split or end the recipient.
        QString name = displayName;
        for (const QChar c :
             {QChar(','), QChar(';'), QChar('<'), QChar('>'), QChar('"'), QChar('\n'), QChar('\r')})
            name.remove(c);
        name = name.simplified();
        if (name.isEmpty() || name == addr || name.startsWith('-') ||
            name.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            args << addr;
        else
            args << QStringLiteral("%1 <%2>").arg(name, addr);
    }
    return args;
}

namespace {
// An address xdg-email takes as one recipient and cannot read as an option
// or a ready-made link.
bool passableAddress(const QString& addr) {
    return !addr.isEmpty() && !addr.startsWith('-') &&
           !addr.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) && addr.contains('@') &&
           !addr.contains('<') && !addr.contains('>') && !addr.contains(',') &&
           !addr.contains(';') && !addr.contains(' ');
}

int runXdgEmail(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    // The hand-off returns once the mail program has the message.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit)
        return 4;
    return p.exitCode();
}
} // namespace

QStringList xdgEmailBlindArguments(const QString& subject, const QString& body,
                                   const QStringList& addresses) {
    QStringList args = xdgEmailArguments(subject, body, {}, {}, {});
    for (const QString& a : addresses) {
        const QString addr = a.trimmed();
        if (!passableAddress(addr))
            return {};
        args << QStringLiteral("--bcc") << addr;
    }
    return args;
}

int MailSender::sendBlindCopies(const QString& subject, const QString& body,
                                const QStringList& addresses) {
    if (!addresses.isEmpty())
        return 1;
    return send(subject, body, {}, {}, {});
}

int XdgEmailSender::sendBlindCopies(const QString& subject, const QString& body,
                                    const QStringList& addresses) {
    const QStringList args = xdgEmailBlindArguments(subject, body, addresses);
    if (args.isEmpty())
        return 1;
    return runXdgEmail(program, args);
}

int XdgEmailSender::send(const QString& subject, const QString& body, const QString& attachment,
                         const QString& address, const QString& displayName) {
    const QStringList args = xdgEmailArguments(subject, body, attachment, address, displayName);
    if (args.isEmpty())
        return 1;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    // The hand-off returns once the mail program has the message.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit)
        return 4;
    return p.exitCode();
}

namespace {
XdgEmailSender& defaultSender() {
    static XdgEmailSender s;
    return s;
}
MailSender*& currentSender() {
    static MailSender* s = nullptr;
    return s;
}
} // namespace

MailSender* mailSender() {
    return currentSender() ? currentSender() : &defaultSender();
}

MailSender* setMailSender(MailSender* sender) {
    MailSender* previous = mailSender();
    currentSender() = sender;
    return previous;
}

QString mailNotSentText(int status, const QString& attachment) {
    QString why;
    switch (status) {
    case -1:
        why = QStringLiteral("xdg-email, which hands mail to the mail program, could not be "
                             "started (is xdg-utils installed?).");
        break;
    case 1:
        why = QStringLiteral("the mail could not be prepared (an address it cannot take).");
        break;
    case 2:
        why = QStringLiteral("the file to attach was not found.");
        break;
    case 3:
        why = QStringLiteral("no mail program was found.");
        break;
    case 4:
        why = QStringLiteral("the mail program failed or was closed.");
        break;
    default:
        why = QStringLiteral("the mail hand-off ended with status %1.").arg(status);
        break;
    }
    QString text = QString::fromLatin1(MailNotSentMessage) + QStringLiteral(": ") + why;
    if (!attachment.isEmpty() && status != 2)
        text += QStringLiteral("\n\nThe file is saved as %1.")
                    .arg(QDir::toNativeSeparators(QFileInfo(attachment).absoluteFilePath()));
    return text;
}

QString keepForUser(const QString& file) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QDir dir(folder + QStringLiteral("/Quillfern"));
    if (!QDir().mkpath(dir.path()))
        return {};
    const QFileInfo info(file);
    QString target = dir.filePath(info.fileName());
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = dir.filePath(
            QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
    return QFile::copy(file, target) ? target : QString();
}

int sendMail(Messages* messages, const QString& subject, const QString& body,
             const QString& attachment, const QString& address, const QString& displayName) {
    const QString name = displayName.isEmpty() ? address : displayName;
    const int status = mailSender()->send(subject, body, attachment, address, name);
    if (status != 0 && messages) {
        // The file was written for the mail into the folder emptied when the
        // program closes: the user keeps a copy of it where files stay.
        QString kept = attachment;
        if (!attachment.isEmpty() && QFileInfo::exists(attachment))
            if (const QString copy = keepForUser(attachment); !copy.isEmpty())
                kept = copy;
        messages->error(mailNotSentText(status, kept));
    }
    return status;
}

int sendMailToMany(Messages* messages, const QString& subject, const QString& body,
                   const QStringList& addresses) {
    const int status = mailSender()->sendBlindCopies(subject, body, addresses);
    if (status != 0 && messages)
        messages->error(mailNotSentText(status, QString()));
    return status;
}

} // namespace qf::gui
