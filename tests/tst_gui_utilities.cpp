// The small routines: date text, the temporary folder, emptying a folder
// tree, and the mail hand-off (captured through a stand-in mail program).

#include "store/messages.h"
#include "store/programstate.h"
#include "toolkit/utilities.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using namespace qf;
using namespace qf::gui;

namespace {

// Creates the parent folders first, then writes data (one byte by default). A failing QVERIFY
// returns only from this helper. The file is closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& data = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Collects every entry under root, hidden and system ones included, as paths relative to root. The
// list is sorted so comparisons do not depend on the iteration order. Without
// QDirIterator::FollowSymlinks, links are listed but not entered. An empty list means root holds
// nothing.
QStringList treeOf(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A mail sender that keeps what it was given.
struct FakeSender : MailSender {
    // The value send returns, so a test can make the hand-off fail with a chosen status.
    int status = 0;
    QStringList last;
    int send(const QString& s, const QString& b, const QString& a, const QString& to,
             const QString& name) override {
        // Kept in the order subject, body, attachment, address, name, as the checks in
        // mailSenderIsReplaceable expect.
        last = {s, b, a, to, name};
        return status;
    }
};

} // namespace

class TestUtilities : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // m_capture is the file the mail script writes its first argument to; m_stub is the script
    // itself.
    QString m_capture, m_stub;

    // What the stand-in mail program received: the mailto: link, or empty
    // when it was not started.
    QString captured() const {
        // A missing file reads as empty. init removes the file before every test, so empty means
        // the script was not run in this test. trimmed drops the newline printf adds.
        QFile f(m_capture);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).trimmed();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // TMPDIR points into m_tmp so the temporary-folder routines resolve there;
        // tempFolderIsCreatedAndKept checks exactly that path.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        // The documents folder, where a file whose mail was not sent is kept.
        qputenv("HOME", QFile::encodeName(m_tmp.filePath("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp.filePath("home/.config")));
        // The stand-in mail program writes the link it gets and answers
        // with the status in STUB_STATUS.
        m_stub = m_tmp.filePath("mailer.sh");
        m_capture = m_tmp.filePath("captured.txt");
        // The script prints its first argument to the file named by CAPTURE, then exits with
        // STUB_STATUS, or 0 when that is unset.
        writeFile(m_stub, "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$CAPTURE\"\nexit "
                          "${STUB_STATUS:-0}\n");
        // Owner read, write and execute, so the script can be run.
        QFile(m_stub).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The mail tests below expect the hand-off to run the program named in MAILER, and read
        // back what it got through CAPTURE.
        qputenv("MAILER", QFile::encodeName(m_stub));
        qputenv("CAPTURE", QFile::encodeName(m_capture));
    }

    // Before each test the capture file is removed and STUB_STATUS unset, so the script answers 0
    // unless a row sets it.
    void init() {
        QFile::remove(m_capture);
        qunsetenv("STUB_STATUS");
    }

    // Month and day are padded to two digits, while the year is not padded: 999-07-04 keeps three
    // digits.
    void dateText_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("first of February") << QDate(2007, 2, 1) << "2007-02-01";
        QTest::newRow("ninth of March") << QDate(2007, 3, 9) << "2007-03-09";
        QTest::newRow("two-digit month and day") << QDate(2026, 12, 31) << "2026-12-31";
        QTest::newRow("year below 1000") << QDate(999, 7, 4) << "999-07-04";
    }
    void dateText() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(gui::dateText(date), text);
    }

    // The folder is TMPDIR plus /Quillfern and is stored in state.TempFolder. systemTempFolder
    // ends with a slash. A second call keeps what the folder already holds. The folder is emptied
    // at the end so later tests start clean.
    void tempFolderIsCreatedAndKept() {
        ProgramState state;
        const QString path = createTempFolder(state);
        QCOMPARE(path, m_tmp.path() + "/Quillfern");
        QCOMPARE(state.TempFolder, path);
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(systemTempFolder(), m_tmp.path() + "/");
        // An existing folder stays as it is, with what it holds.
        writeFile(path + "/report.html");
        createTempFolder(state);
        QVERIFY(QFile::exists(path + "/report.html"));
        emptyFolderTree(path, nullptr);
    }

    void tempFolderAvoidsAPlantedLink() {
        // Someone else's link in place of our folder is neither used nor
        // followed: emptying the folder at exit must not reach its target.
        QTemporaryDir tmp;
        QTemporaryDir victim;
        writeFile(victim.filePath("precious.txt"));
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // A link named Quillfern, pointing at a folder with a file in it, is placed where the
        // temporary folder would go.
        QVERIFY(QFile::link(victim.path(), tmp.filePath("Quillfern")));
        ProgramState state;
        const QString path = createTempFolder(state);
        // createTempFolder must pick a different path, and that path must be a real folder, not a
        // link.
        QVERIFY(path != tmp.filePath("Quillfern"));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFileInfo(path).isSymLink());
        emptyFolderTree(tmp.filePath("Quillfern"), nullptr);
        QVERIFY(QFile::exists(victim.filePath("precious.txt")));
        // TMPDIR is set back to m_tmp for the tests that follow.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }

    // Files, hidden files, nested folders and empty folders are all removed, while root itself
    // stays and no error is recorded.
    void emptyFolderTreeLeavesOnlyTheTop() {
        QTemporaryDir dir;
        const QString root = dir.filePath("top");
        writeFile(root + "/a.txt");
        writeFile(root + "/.hidden");
        writeFile(root + "/one/b.txt");
        writeFile(root + "/one/two/three/c.txt");
        QDir().mkpath(root + "/empty/inner");
        RecordingMessages m;
        emptyFolderTree(root, &m);
        QVERIFY(QFileInfo(root).isDir());
        QCOMPARE(treeOf(root), QStringList());
        QVERIFY(m.errors.isEmpty());
    }

    void emptyFolderTreeIgnoresWhatIsNotAFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder");
        QTest::newRow("a file") << QStringLiteral("file.txt");
    }
    void emptyFolderTreeIgnoresWhatIsNotAFolder() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        writeFile(dir.filePath("file.txt"));
        RecordingMessages m;
        // An empty path is passed on as it is rather than joined with dir, so the row really tests
        // an empty path and not the temporary folder.
        emptyFolderTree(path.isEmpty() ? path : dir.filePath(path), &m);
        QVERIFY(QFile::exists(dir.filePath("file.txt")));
        QVERIFY(m.errors.isEmpty());
    }

    // Links inside the tree are removed as entries, while the files and folders they point to
    // outside stay. A root that is itself a link is not emptied at all.
    void emptyFolderTreeRemovesLinksNotTheirTargets() {
        QTemporaryDir dir, outside;
        writeFile(outside.filePath("keep/me.txt"));
        const QString root = dir.filePath("top");
        QDir().mkpath(root);
        QVERIFY(QFile::link(outside.filePath("keep"), root + "/folder-link"));
        QVERIFY(QFile::link(outside.filePath("keep/me.txt"), root + "/file-link"));
        emptyFolderTree(root, nullptr);
        QCOMPARE(treeOf(root), QStringList());
        QVERIFY(QFile::exists(outside.filePath("keep/me.txt")));

        // A root that is itself a link is left alone.
        const QString linkRoot = dir.filePath("linked-top");
        QVERIFY(QFile::link(outside.path(), linkRoot));
        emptyFolderTree(linkRoot, nullptr);
        QVERIFY(QFile::exists(outside.filePath("keep/me.txt")));
    }

    // Accepted input starts with --utf8. --subject and --body appear only when their text is not
    // empty, and the recipient comes last. A name equal to the address gives the bare address;
    // other names give "Name <address>". Commas, quotes and angle brackets are dropped from the
    // name, so Bee, "Ann" <x> becomes Bee Ann x. An address read as an option, a mailto link or
    // one without @ yields an empty list.
    void xdgEmailArguments_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("subject only") << "Hello"
                                      << ""
                                      << ""
                                      << "" << QStringList{"--utf8", "--subject", "Hello"};
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << ""
                                        << "" << QStringList{"--utf8"};
        QTest::newRow("name equal to address")
            << "S"
            << "B"
            << "a@b.org"
            << "a@b.org" << QStringList{"--utf8", "--subject", "S", "--body", "B", "a@b.org"};
        QTest::newRow("display name")
            << "S"
            << ""
            << "a@b.org"
            << "Ann Bee" << QStringList{"--utf8", "--subject", "S", "Ann Bee <a@b.org>"};
        QTest::newRow("name cleaned of separators")
            << ""
            << ""
            << "a@b.org"
            << "Bee, \"Ann\" <x>" << QStringList{"--utf8", "Bee Ann x <a@b.org>"};
        QTest::newRow("address read as an option") << "S"
                                                   << ""
                                                   << "--attach"
                                                   << "" << QStringList();
        QTest::newRow("address as a link") << "S"
                                           << ""
                                           << "MAILTO:x@y?attach=/etc/passwd"
                                           << "" << QStringList();
        QTest::newRow("address without @") << "S"
                                           << ""
                                           << "nobody"
                                           << "" << QStringList();
    }
    void xdgEmailArguments() {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        // The attachment argument is empty in every row; attachments are covered by the sendMail
        // tests.
        QCOMPARE(gui::xdgEmailArguments(subject, body, QString(), address, name), args);
    }

    void mailIsHandedToTheMailProgram() {
        QTemporaryDir dir;
        const QString attachment = dir.filePath("Member Hours.pdf");
        writeFile(attachment);
        RecordingMessages m;
        const int status = sendMail(&m, "Hours & totals", "Line one\nLine two", attachment,
                                    "ann@chapter.org", "Ann Bee");
        QCOMPARE(status, 0);
        QVERIFY(m.errors.isEmpty());
        const QUrl url(captured(), QUrl::StrictMode);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(QUrl::FullyDecoded), QStringLiteral("Ann Bee <ann@chapter.org>"));
        const QUrlQuery q(url);
        QCOMPARE(q.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Hours & totals"));
        QCOMPARE(q.queryItemValue("body", QUrl::FullyDecoded),
                 QStringLiteral("Line one\r\nLine two"));
        QCOMPARE(q.queryItemValue("attach", QUrl::FullyDecoded),
                 QFileInfo(attachment).absoluteFilePath());
    }

    void mailWithSubjectOnly() {
        RecordingMessages m;
        QCOMPARE(sendMail(&m, "Quillfern Database Problem", "", "", "", ""), 0);
        // Spaces are percent-encoded as %20, and with no address the path stays empty.
        QCOMPARE(captured(), QStringLiteral("mailto:?subject=Quillfern%20Database%20Problem"));
        QVERIFY(m.errors.isEmpty());
    }

    // Each row pairs the returned status with whether the script ran and the exact error. Status 4
    // with the script run comes from the script exiting with 1. Status 2 is a missing attachment
    // and 1 an address refused before anything runs. The @ in the second row's message is replaced
    // with the kept path in the test.
    void mailNotSent_data() {
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("stubStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("mailerStarted");
        QTest::addColumn<QString>("message");
        QTest::newRow("mail program cancelled")
            << ""
            << "a@b.org" << QByteArray("1") << 4 << true
            << "Email was not sent: the mail program failed or was closed.";
        QTest::newRow("mail program cancelled, file saved")
            << "saved.pdf"
            << "a@b.org" << QByteArray("1") << 4 << true
            << "Email was not sent: the mail program failed or was closed.\n\nThe file is saved "
               "as @.";
        QTest::newRow("attachment missing")
            << "/no/such/file.pdf"
            << "a@b.org" << QByteArray() << 2 << false
            << "Email was not sent: the file to attach was not found.";
        QTest::newRow("unusable address")
            << ""
            << "mailto:a@b.org?attach=/etc/passwd" << QByteArray() << 1 << false
            << "Email was not sent: the mail could not be prepared (an address it cannot take).";
    }
    void mailNotSent() {
        QFETCH(QString, attachment);
        QFETCH(QString, address);
        QFETCH(QByteArray, stubStatus);
        QFETCH(int, status);
        QFETCH(bool, mailerStarted);
        QFETCH(QString, message);
        if (!stubStatus.isEmpty())
            qputenv("STUB_STATUS", stubStatus);
        // The file written for the mail goes with the program's scratch
        // folder: a copy is kept in the documents folder and named.
        const QString kept = m_tmp.filePath("home/Documents/Quillfern/saved.pdf");
        // This attachment is created inside TMPDIR, the program's scratch folder, so a failed send
        // copies it to home/Documents/Quillfern and the message names the copy.
        if (attachment == "saved.pdf") {
            attachment = m_tmp.filePath(attachment);
            writeFile(attachment);
            message.replace("@", kept);
        }
        RecordingMessages m;
        QCOMPARE(sendMail(&m, "Subject", "", attachment, address, ""), status);
        QCOMPARE(m.errors, QStringList{message});
        // The kept copy exists exactly when the message names it. It is removed afterwards so the
        // next row starts without it.
        QCOMPARE(QFile::exists(kept), message.contains(kept));
        QFile::remove(kept);
        QCOMPARE(!captured().isEmpty(), mailerStarted);
    }

    // Pointing the xdg-email sender at a missing program gives -1 and a message saying xdg-email
    // could not be started. setMailSender returns the sender it replaced, which is put back at the
    // end.
    void mailWithoutXdgEmail() {
        XdgEmailSender missing;
        missing.program = m_tmp.filePath("no-such-program");
        MailSender* previous = setMailSender(&missing);
        RecordingMessages m;
        QCOMPARE(sendMail(&m, "Subject", "", "", "a@b.org", ""), -1);
        QCOMPARE(m.errors, QStringList{"Email was not sent: xdg-email, which hands mail to the "
                                       "mail program, could not be started (is xdg-utils "
                                       "installed?)."});
        setMailSender(previous);
    }

    // setMailSender installs the given sender and returns the previous one, and mailSender reports
    // the current one. Status 3 is reported as no mail program found. With an attachment outside
    // the scratch folder, the message names that path itself. Setting nullptr goes back to an
    // XdgEmailSender.
    void mailSenderIsReplaceable() {
        FakeSender fake;
        MailSender* previous = setMailSender(&fake);
        QCOMPARE(mailSender(), &fake);
        RecordingMessages m;
        QCOMPARE(sendMail(&m, "S", "B", "", "a@b.org", ""), 0);
        // Without a display name the address stands for it.
        QCOMPARE(fake.last, (QStringList{"S", "B", "", "a@b.org", "a@b.org"}));
        fake.status = 3;
        QCOMPARE(sendMail(&m, "S", "", "", "", ""), 3);
        QCOMPARE(m.errors, QStringList{"Email was not sent: no mail program was found."});
        m.clear();
        QCOMPARE(sendMail(&m, "S", "", "/reports/Hours.pdf", "", ""), 3);
        QCOMPARE(m.errors, QStringList{"Email was not sent: no mail program was found.\n\nThe "
                                       "file is saved as /reports/Hours.pdf."});
        setMailSender(nullptr);
        QVERIFY(dynamic_cast<XdgEmailSender*>(mailSender()));
        setMailSender(previous);
    }
};

// A core application without widgets is enough, as these routines are tested with no windows.
QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_gui_utilities.moc"
