// The first hour: the welcome at the first start, the new chapter dialog,
// File, New Chapter and Open Chapter, and the help window with F1 on a
// screen and in a dialog.

#include "cli/cli.h"
#include "gui.h"
#include "screencatalogue.h"
#include "screens/settings/formsettings.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/importdialog.h"
#include "shell/mainwindow.h"
#include "shell/newchapterdialog.h"
#include "shell/welcomedialog.h"
#include "store/chapterdb.h"
#include "store/settings.h"
#include "testsupport.h"
#include "toolkit/helpwindow.h"

#include <QComboBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

using namespace qf;
using namespace qf::gui;

namespace {

// The pages beside this test, as the build puts them beside quillfern.
void copyHelpPages() {
    // Copies every file from the help folder beside the program named by QF_BINARY into a help
    // folder beside this test. Each target is removed first because QFile::copy does not overwrite
    // an existing file.
    const QString from = QFileInfo(qEnvironmentVariable("QF_BINARY")).absolutePath() + "/help";
    const QString to = QCoreApplication::applicationDirPath() + "/help";
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + "/" + f);
        QVERIFY(QFile::copy(from + "/" + f, to + "/" + f));
    }
}

// Types into the dialog's box as a person would: click, then keys.
void typeInto(QWidget* dialog, const char* box, const QString& text) {
    // Finds the line edit by object name and clicks near its right edge. selectAll makes the typed
    // text replace whatever the box held.
    auto* e = dialog->findChild<QLineEdit*>(QString::fromLatin1(box));
    QVERIFY2(e, box);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    e->selectAll();
    QTest::keyClicks(e, text);
}

void clickButton(QWidget* dialog, const char* name) {
    // Clicks a third of the way across the button found by object name; QVERIFY2 names the missing
    // button when none is found.
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 3, b->height() / 2));
}

qint64 applicationId(const QString& path) {
    const QString conn = QStringLiteral("appid");
    qint64 id = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA application_id")) && q.next())
                id = q.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return id;
}

// What a person does in each dialog the welcome runs, in turn.
struct Script {
    // Steps are used one per dialog shown, in order; at counts how many have been used.
    QStringList steps; // "welcome:ButtonX", "new:fill", "new:cancel", "new:create"
    QString chapterName = QStringLiteral("Prairie Chapter");
    QString file;
    int at = 0;
    // Shows the dialog and waits for it to be exposed. Rejected is returned when it is never
    // exposed or the steps have run out, so a dialog beyond the script is cancelled. A welcome:
    // step clicks the button named after the 8-character prefix. new:create fills the form and
    // clicks the button labelled Create. The result is whatever that click or reject left, without
    // running exec.
    int run(QDialog& d) {
        d.show();
        if (!QTest::qWaitForWindowExposed(&d) || at >= steps.size())
            return QDialog::Rejected;
        const QString step = steps[at++];
        if (step.startsWith("welcome:"))
            clickButton(&d, qPrintable(step.mid(8)));
        else if (step == "new:cancel")
            d.reject();
        else if (step == "new:create") {
            typeInto(&d, "EditName", chapterName);
            typeInto(&d, "EditAbbrev", "PC");
            auto* state = d.findChild<QComboBox*>("ComboState");
            // The state box is chosen by item data, not by visible text, so IL picks the entry
            // whose data is IL.
            state->setCurrentIndex(state->findData("IL"));
            typeInto(&d, "EditFile", file);
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == "Create")
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        return d.result();
    }
};

} // namespace

class TestWelcome : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_settings;

private slots:
    // XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR point into m_tmp, so the program's usual places
    // land there. The sample row checks that its file lies inside m_tmp.
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // The program's usual places are inside the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp.path() + "/data"));
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        registerAllScreens();
    }

    // Each row gives the typed name, the file name, whether a file should be made, and a piece of
    // the expected error.
    void newChapterDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("error");
        QTest::newRow("a chapter") << "Prairie Chapter"
                                   << "prairie.db" << true << "";
        QTest::newRow("no name") << ""
                                 << "noname.db" << false << "Please enter the chapter's name.";
        QTest::newRow("blank name") << "   "
                                    << "blank.db" << false << "Please enter the chapter's name.";
        QTest::newRow("no file") << "Prairie Chapter"
                                 << "" << false << "Please choose where to keep the chapter file.";
        QTest::newRow("file exists") << "Prairie Chapter"
                                     << "exists.db" << false << "already exists";
    }
    void newChapterDialog() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(bool, made);
        QFETCH(QString, error);
        QTemporaryDir dir;
        test::Chapter ch;
        const QString settings = dir.filePath("Quillfern.ini");
        QString err;
        QVERIFY(ch.dm->loadSettings(settings, &err));
        // No file name leaves the path empty; otherwise the file lies in this row's folder.
        const QString path = file.isEmpty() ? QString() : dir.filePath(file);
        QByteArray before;
        // The existing file holds plain text, and its digest shows the dialog did not overwrite
        // it.
        if (file == "exists.db") {
            test::writeFile(path, "not a chapter");
            before = test::digest(path);
        }
        NewChapterDialog d(*ch.dm, QString());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        typeInto(&d, "EditName", name);
        typeInto(&d, "EditAbbrev", "PC");
        auto* state = d.findChild<QComboBox*>("ComboState");
        state->setCurrentIndex(state->findData("IL"));
        typeInto(&d, "EditFile", path);
        // accept() is called directly rather than clicking Create. When the form is refused the
        // dialog stays visible with one error recorded, and createdFile stays empty.
        d.accept();
        QCOMPARE(d.createdFile().isEmpty(), !made);
        if (!made) {
            QCOMPARE(ch.messages.errors.size(), 1);
            QVERIFY2(ch.messages.errors[0].contains(error), qPrintable(ch.messages.errors[0]));
            QVERIFY(d.isVisible());
            // A refused form writes no settings file and creates no chapter file.
            QVERIFY(!QFileInfo::exists(settings));
            if (!before.isEmpty())
                QCOMPARE(test::digest(path), before);
            else if (!path.isEmpty())
                QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QVERIFY(ch.messages.errors.isEmpty());
        QCOMPARE(d.createdFile(), QFileInfo(path).absoluteFilePath());
        // A new chapter file carries this application_id; welcomeChoices checks the same value for
        // the file made through the welcome.
        QCOMPARE(applicationId(path), qint64(0x5146524e));
        Settings s;
        QVERIFY(readSettings(settings, s));
        QCOMPARE(s.name, name);
        QCOMPARE(s.abbrev, QStringLiteral("PC"));
        QCOMPARE(s.state, QStringLiteral("IL"));
        // The settings record the typed name, the abbreviation, the chosen state and the chapter
        // file's absolute path.
        QCOMPARE(s.databasePath, QFileInfo(path).absoluteFilePath());
    }

    void welcomeChoices_data() {
        QTest::addColumn<QStringList>("steps");
        // Empty means the welcome ended with no file chosen; the other values name the choice
        // expected to decide the result.
        QTest::addColumn<QString>("expect"); // "", "new", "open", "carry", "sample"
        QTest::newRow("cancel") << QStringList{} << "";
        QTest::newRow("new chapter")
            << QStringList{"welcome:ButtonNewChapter", "new:create"} << "new";
        QTest::newRow("new chapter cancelled, then cancel")
            << QStringList{"welcome:ButtonNewChapter", "new:cancel", "welcome:ButtonCancel"} << "";
        QTest::newRow("open") << QStringList{"welcome:ButtonOpenChapter"} << "open";
        QTest::newRow("carry over") << QStringList{"welcome:ButtonCarryOver"} << "carry";
        QTest::newRow("sample") << QStringList{"welcome:ButtonSample"} << "sample";
    }
    void welcomeChoices() {
        QFETCH(QStringList, steps);
        QFETCH(QString, expect);
        QTemporaryDir dir;
        test::Chapter ch;
        QString err;
        QVERIFY(ch.dm->loadSettings(dir.filePath("Quillfern.ini"), &err));
        const QString existing = dir.filePath("existing.db");
        QVERIFY(createChapterDatabase(existing, &err));
        Script script;
        script.steps = steps;
        script.file = dir.filePath("new.db");
        WelcomeHooks hooks;
        // Every dialog the welcome shows is driven by the script. chooseFile returns the existing
        // chapter, so Open and Carry over both end on existing.db.
        hooks.runDialog = [&](QDialog& d) { return script.run(d); };
        hooks.chooseFile = [&](QWidget*, const QString&, const QString&) { return existing; };
        const QString suggested = dir.filePath("suggested.db");
        const QString chosen = runWelcome(*ch.dm, suggested, hooks);
        QVERIFY2(ch.messages.errors.isEmpty(), qPrintable(ch.messages.errors.join('\n')));
        // In no row is the suggested path created, whatever was chosen.
        QVERIFY(!QFileInfo::exists(suggested));
        if (expect.isEmpty()) {
            QVERIFY(chosen.isEmpty());
            QVERIFY(!QFileInfo::exists(script.file));
        } else if (expect == "new") {
            QCOMPARE(chosen, QFileInfo(script.file).absoluteFilePath());
            QCOMPARE(applicationId(chosen), qint64(0x5146524e));
        } else if (expect == "open" || expect == "carry") {
            QCOMPARE(chosen, existing);
        } else if (expect == "sample") {
            // The sample chapter lies at sampleChapterPath inside the temporary folder. It holds
            // more than 50 members with some marked active, and no *.part-* file is left beside
            // it.
            QCOMPARE(chosen, sampleChapterPath());
            QVERIFY(chosen.startsWith(m_tmp.path()));
            const QString conn = QStringLiteral("sample");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
                db.setDatabaseName(chosen);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec("SELECT COUNT(*), SUM(Active) FROM Members") && q.next());
                QVERIFY(q.value(0).toInt() > 50);
                QVERIFY(q.value(1).toInt() > 0); // the standing is worked out
            }
            QSqlDatabase::removeDatabase(conn);
            QVERIFY(QDir(QFileInfo(chosen).absolutePath())
                        .entryList({"*.part-*"}, QDir::Files)
                        .isEmpty());
        }
    }

    // A settings file that names a chapter (and no chapter name) opens it:
    // it is no first start.
    void chapterNamedInSettingsOpensWithoutWelcome() {
        QTemporaryDir dir;
        test::Chapter ch;
        const QString file = ch.path;
        // Releases the test's data module after its file is made, so the module that runWindow
        // builds opens the file on its own.
        ch.dm.reset();
        cli::GlobalOptions opts;
        opts.settings = dir.filePath("Quillfern.ini");
        // The settings file names only the database, under [Program], and no chapter name.
        test::writeFile(opts.settings, "[Program]\nDatabase=" + file.toUtf8() + "\n");
        WelcomeHooks hooks;
        int welcomes = 0;
        hooks.runDialog = [&](QDialog&) {
            ++welcomes;
            return int(QDialog::Rejected);
        };
        bool connected = false;
        QTimer poll;
        // Every 50 ms any modal message box is accepted first. Otherwise a visible main window has
        // its connection and path recorded and is then closed, which ends runWindow.
        connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    box->accept();
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<TFormMain*>(w); main && main->isVisible()) {
                    connected = main->dm().isConnected() && main->dm().databasePath() == file;
                    main->close();
                }
        });
        poll.start(50);
        QCOMPARE(runWindow(opts, hooks), 0);
        poll.stop();
        // No welcome dialog was run, and the main window was connected to exactly the file named
        // in the settings.
        QCOMPARE(welcomes, 0);
        QVERIFY(connected);
    }

    // The first start, cancelled: the program makes no file, not even at the
    // usual place, and the window says how to make or open a chapter.
    void cancelAtFirstStartLeavesNoFile_data() {
        QTest::addColumn<bool>("givenDb");
        QTest::newRow("the usual place") << false;
        QTest::newRow("--db new.db") << true;
    }
    void cancelAtFirstStartLeavesNoFile() {
        QFETCH(bool, givenDb);
        QTemporaryDir dir;
        cli::GlobalOptions opts;
        opts.settings = dir.filePath("Quillfern.ini");
        if (givenDb)
            opts.db = dir.filePath("new.db");
        // The file that must not appear is either the one given with --db or defaultDatabasePath,
        // and neither exists at the start.
        const QString expected = givenDb ? opts.db : defaultDatabasePath();
        QVERIFY(!QFileInfo::exists(expected));
        WelcomeHooks hooks;
        int welcomes = 0;
        hooks.runDialog = [&](QDialog&) {
            ++welcomes;
            return int(QDialog::Rejected);
        };
        // The welcome is rejected and any file chooser answers with nothing, so the first start
        // ends without a chapter.
        hooks.chooseFile = [](QWidget*, const QString&, const QString&) { return QString(); };
        QStringList shown;
        QTimer poll;
        // The window's message box text is collected and accepted first. Then the main window is
        // checked for having no connection, Settings is opened and closed, and the window is
        // closed. A failing QVERIFY inside the lambda returns only from the lambda.
        connect(&poll, &QTimer::timeout, [&] {
            // The message box of the window, then the window itself.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    shown << box->text();
                    box->accept();
                }
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<TFormMain*>(w); main && main->isVisible()) {
                    QVERIFY(!main->dm().isConnected());
                    // Settings opened and closed make no chapter file either.
                    main->showSettings();
                    if (QWidget* settings = main->settingsWindow())
                        settings->close();
                    main->close();
                }
        });
        poll.start(50);
        QCOMPARE(runWindow(opts, hooks), 0);
        poll.stop();
        // The welcome ran once, and no file whose name starts with the expected name is left in
        // its folder, so no companion file remains either.
        QCOMPARE(welcomes, 1);
        QVERIFY(!QFileInfo::exists(expected));
        QCOMPARE(QDir(QFileInfo(expected).absolutePath())
                     .entryList({QFileInfo(expected).fileName() + "*"}, QDir::Files),
                 QStringList{});
        // Exactly one message was shown, and it points to File, New Chapter.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("File, New Chapter"), qPrintable(shown[0]));
    }

    void fileMenuNewAndOpenChapter() {
        QTemporaryDir dir;
        test::Chapter ch;
        QString err;
        const QString settings = dir.filePath("Quillfern.ini");
        QVERIFY(ch.dm->loadSettings(settings, &err));
        const QString first = ch.dm->databasePath();
        TFormMain w(*ch.dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction* newAction = nullptr;
        QAction* openAction = nullptr;
        // The actions are found by their menu text, ampersand included.
        for (QAction* a : w.findChildren<QAction*>()) {
            if (a->text() == "&New Chapter...")
                newAction = a;
            if (a->text() == "&Open Chapter...")
                openAction = a;
        }
        QVERIFY(newAction && openAction);

        const QString made = dir.filePath("second.db");
        // The New Chapter dialog opens on the made path. Only the name is typed, and the hook
        // returns the file the dialog created.
        w.runNewChapterDialog = [&](TDataModuleQF& dm, QWidget*) {
            NewChapterDialog d(dm, made);
            d.show();
            typeInto(&d, "EditName", "Second Chapter");
            d.accept();
            return d.createdFile();
        };
        newAction->trigger();
        // After New Chapter the module is connected to the new file, and the settings file records
        // its path and name.
        QVERIFY2(ch.messages.errors.isEmpty(), qPrintable(ch.messages.errors.join('\n')));
        QCOMPARE(ch.dm->databasePath(), made);
        QVERIFY(ch.dm->isConnected());
        Settings s;
        QVERIFY(readSettings(settings, s));
        QCOMPARE(s.databasePath, made);
        QCOMPARE(s.name, QStringLiteral("Second Chapter"));

        // A file that is no chapter is refused and the open chapter stays.
        const QString junk = dir.filePath("junk.db");
        // A file of plain text is refused with one error, and the module stays on the second
        // chapter.
        test::writeFile(junk, "these are not the pages of a database");
        w.chooseChapterFile = [&](QWidget*) { return junk; };
        openAction->trigger();
        QCOMPARE(ch.messages.errors.size(), 1);
        QCOMPARE(ch.dm->databasePath(), made);
        QVERIFY(ch.dm->isConnected());

        // Opening the first chapter again adds no error and points both the module and the
        // settings file back at it.
        w.chooseChapterFile = [&](QWidget*) { return first; };
        openAction->trigger();
        QCOMPARE(ch.messages.errors.size(), 1);
        QCOMPARE(ch.dm->databasePath(), first);
        QVERIFY(readSettings(settings, s));
        QCOMPARE(s.databasePath, first);
    }

    // F1 opens the help window at the open screen's part of the pages.
    void f1OpensTheScreensHelp_data() {
        // Each row gives the folder to show and the screen to open there. An empty screen means F1
        // is pressed with no screen open, so the help opens with an empty fragment.
        QTest::addColumn<int>("folder");
        QTest::addColumn<QString>("screen");
        QTest::newRow("members") << int(PeopleFolder) << "TFormMemberMain";
        QTest::newRow("classes") << 0 << "TFormClasslist";
        QTest::newRow("no screen") << int(PeopleFolder) << "";
    }
    void f1OpensTheScreensHelp() {
        QFETCH(int, folder);
        QFETCH(QString, screen);
        copyHelpPages();
        test::Chapter ch;
        TFormMain w(*ch.dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.setActiveFolder(folder);
        if (!screen.isEmpty()) {
            // The item index is that screen's position in the folder's list of items.
            int item = -1;
            const QList<ItemDef> items = folderItems(folder);
            for (int i = 0; i < items.size(); ++i)
                if (items[i].screenClass == screen)
                    item = i;
            QVERIFY(w.clickItem(item));
            // processEvents lets the opened screen appear and take focus before F1 is sent.
            QApplication::processEvents();
        }
        // F1 goes to the focused widget, or to the main window when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F1);
        HelpWindow* help = w.helpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The help opens help.htm at the screen's class name as fragment. The page text proves
        // copyHelpPages put the pages in place.
        QCOMPARE(help->currentUrl().fileName(), QStringLiteral("help.htm"));
        QCOMPARE(help->currentUrl().fragment(), screen);
        QVERIFY(help->browser()->toPlainText().contains("The folders and their screens"));
        if (!screen.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowExposed(help));
            // For a screen the page must have scrolled to its anchor; QTRY_VERIFY keeps retrying
            // until the scroll bar moves or its timeout ends.
            QTRY_VERIFY(help->browser()->verticalScrollBar()->value() > 0);
        }
        QVERIFY(ch.messages.errors.isEmpty());
    }

    // F1 in a dialog, modal over the main window, opens the help at the
    // dialog's own part of the pages, in a help window that the dialog does
    // not block; the main window's F1 does not answer for it.
    void f1InADialogOpensItsHelp_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("welcome") << "welcome"
                                 << "firststart";
        QTest::newRow("import") << "import"
                                << "import";
        QTest::newRow("settings") << "settings"
                                  << "settings";
    }
    void f1InADialogOpensItsHelp() {
        QFETCH(QString, dialog);
        QFETCH(QString, anchor);
        copyHelpPages();
        test::Chapter ch;
        TFormMain w(*ch.dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        std::unique_ptr<QWidget> d;
        if (dialog == "welcome")
            d = std::make_unique<WelcomeDialog>(*ch.dm, &w);
        else if (dialog == "import")
            d = std::make_unique<ImportDialog>(*ch.dm, &w);
        else
            d = std::make_unique<TFormSettings>(*ch.dm, &w);
        // Delete-on-close is turned off so the unique_ptr stays the only owner of the dialog.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QWidget* focus = QApplication::focusWidget();
        // F1 goes to the focused widget only when it belongs to the dialog, otherwise to the
        // dialog itself.
        QTest::keyClick(focus && focus->window() == d.get() ? focus : d.get(), Qt::Key_F1);
        HelpWindow* help = helpWindowOf(d.get());
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The help belongs to the dialog through helpWindowOf. The main window has none, so its
        // own F1 did not answer.
        QVERIFY(!w.helpWindow());
        QCOMPARE(help->currentUrl().fileName(), QStringLiteral("help.htm"));
        QCOMPARE(help->currentUrl().fragment(), anchor);
        QVERIFY(ch.messages.errors.isEmpty());
    }
};

QTEST_MAIN(TestWelcome)
#include "tst_gui_welcome.moc"
