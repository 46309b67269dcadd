/*
 * Builds the first-start welcome, in which each of four command-link buttons records a choice and
 * accepts the dialog. runWelcome shows a new welcome each round and carries out the choice. A
 * choice that yields no file (a chooser left empty, a new-chapter dialog abandoned, a failed
 * Access carry-over or sample build) brings the welcome back, until a chapter path is returned or
 * the welcome is cancelled. Dialogs and file choosers go through WelcomeHooks, so they can be
 * swapped out. makeSampleChapter points the data module at a scratch file while it builds and puts
 * the earlier database path back before it returns.
 */
#include "shell/welcomedialog.h"

#include "demo/demo.h"
#include "shell/artwork.h"
#include "shell/newchapterdialog.h"
#include "shell/upgradewindow.h"
#include "status/evaluation.h"
#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/messages.h"
#include "store/settings.h"
#include "toolkit/helpwindow.h"
#include "upgrade/olddatabase.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace qf::gui {

WelcomeDialog::WelcomeDialog(TDataModuleQF& dm, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WelcomeDialog"));
    setWindowTitle(QStringLiteral("Welcome to Quillfern"));
    installHelpKey(this, QStringLiteral("firststart"), dm.messages());
    auto* logo = new QLabel;
    logo->setPixmap(logoPixmap(72, devicePixelRatioF()));
    auto* title = new QLabel(QStringLiteral("<b>Welcome to the Quillfern records.</b><br>"
                                            "There is no chapter to open yet. What would you "
                                            "like to do?"));
    title->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addWidget(title, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    // Each button captures its own Choice by value. A click calls choose, which accepts, so
    // runDialog reports Accepted only through one of these buttons. Cancel and closing the window
    // reject. The button is returned so a caller can adjust it.
    auto add = [&](const char* name, const QString& text, const QString& detail, Choice c) {
        auto* b = new QCommandLinkButton(text, detail);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QCommandLinkButton::clicked, this, [this, c] { choose(c); });
        column->addWidget(b);
        return b;
    };
    // The default button, so Enter starts a new chapter.
    add("ButtonNewChapter", QStringLiteral("Start a new chapter"),
        QStringLiteral("An empty chapter file: you give the chapter's name, abbreviation, state "
                       "and address, and where to keep the file."),
        NewChapter)
        ->setDefault(true);
    add("ButtonOpenChapter", QStringLiteral("Open a chapter file"),
        QStringLiteral("A chapter file that exists already, for example one copied from "
                       "another computer."),
        OpenChapter);
    add("ButtonCarryOver", QStringLiteral("Carry over an older database"),
        QStringLiteral("A database of an earlier version of the program, or an Access file: "
                       "it is copied into a new chapter file and left as it is."),
        CarryOver);
    add("ButtonSample", QStringLiteral("Look around in the sample chapter"),
        QStringLiteral("A made-up chapter with members, activities and hours, to try every "
                       "screen and report. It is kept apart from your own chapter."),
        SampleChapter);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cancel);
    column->addLayout(bottom);
}

// m_choice keeps Cancelled unless a button set it first, so choice() is never stale after a
// reject.
void WelcomeDialog::choose(Choice c) {
    m_choice = c;
    accept();
}

WelcomeHooks defaultWelcomeHooks() {
    WelcomeHooks h;
    h.chooseFile = [](QWidget* p, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(p, title, QString(), filter);
    };
    // exec's result code is what runWelcome compares with QDialog::Accepted.
    h.runDialog = [](QDialog& d) { return d.exec(); };
    return h;
}

// The directory of the default database path with "sample.db" appended: "/data/chapter.db" gives
// "/data/sample.db".
QString sampleChapterPath() {
    return QFileInfo(defaultDatabasePath()).absolutePath() + QStringLiteral("/sample.db");
}

bool makeSampleChapter(TDataModuleQF& dm, const QString& path, QWidget* parent) {
    Messages& msg = *dm.messages();
    // The build goes to a scratch name made of the path, ".part-" and the first 8 hex digits of a
    // fresh UUID (Id128 is 32 digits without braces), so a leftover from an earlier attempt does
    // not collide.
    const QString part = path + ".part-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString keep = dm.databasePath();
    // The connection is closed before deleting, and the SQLite journal and WAL side files go with
    // the main file. The earlier path is restored so the data module points where it did before.
    auto removePart = [&] {
        dm.closeDatabase();
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(part + QLatin1String(suffix));
        dm.setDatabasePath(keep);
    };
    QString error;
    if (!createChapterDatabase(part, &error)) {
        msg.error(error);
        return false;
    }
    dm.setDatabasePath(part);
    if (!dm.openDatabase(&error)) {
        removePart();
        msg.error(error);
        return false;
    }
    // A range of 0 to 0 gives a busy bar, and the empty cancel text leaves no cancel button. A
    // minimum duration of 0 plus processEvents paints it at once.
    QProgressDialog progress(QStringLiteral("Making the sample chapter..."), QString(), 0, 0,
                             parent);
    progress.setObjectName(QStringLiteral("SampleProgress"));
    progress.setWindowTitle(QStringLiteral("Sample chapter"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::processEvents();
    // User input is excluded, so the window repaints during the build but clicks elsewhere cannot
    // act.
    const auto step = [&](const QString& stage) {
        progress.setLabelText(QStringLiteral("Making the sample chapter: %1").arg(stage));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    demo::DemoOptions options;
    bool ok = demo::buildDemoChapter(dm, options, &error, nullptr, step);
    if (ok) {
        step(QStringLiteral("the members' standing"));
        status::evaluateMemberStatus(dm);
    }
    // Closed before the rename, so the finished file is not held open while it moves.
    dm.closeDatabase();
    progress.close();
    // The file appears under path only after the rename. The message says which step failed: ok
    // true means the rename failed, otherwise the build did.
    if (!ok || !QFile::rename(part, path)) {
        removePart();
        msg.error(ok ? QStringLiteral("%1 could not be written.").arg(path)
                     : QStringLiteral("The sample chapter could not be made: %1").arg(error));
        return false;
    }
    dm.setDatabasePath(keep);
    return true;
}

QString runWelcome(TDataModuleQF& dm, const QString& suggestedFile, const WelcomeHooks& hooks,
                   QWidget* parent) {
    // Each break below returns here and shows a new welcome; only a return ends the loop.
    for (;;) {
        WelcomeDialog welcome(dm, parent);
        if (hooks.runDialog(welcome) != QDialog::Accepted)
            return {};
        switch (welcome.choice()) {
        case WelcomeDialog::Cancelled:
            return {};
        case WelcomeDialog::NewChapter: {
            NewChapterDialog dialog(dm, freeFileName(suggestedFile), parent);
            // An accepted dialog that reports no created file is treated like a cancelled one.
            if (hooks.runDialog(dialog) == QDialog::Accepted && !dialog.createdFile().isEmpty())
                return dialog.createdFile();
            break; // back to the welcome
        }
        case WelcomeDialog::OpenChapter: {
            const QString path =
                hooks.chooseFile(parent, QStringLiteral("Open a chapter file"),
                                 QStringLiteral("Chapter files (*.db);;All files (*)"));
            if (!path.isEmpty())
                return QFileInfo(path).absoluteFilePath();
            break;
        }
        case WelcomeDialog::CarryOver: {
            const QString path =
                hooks.chooseFile(parent, QStringLiteral("Carry over an older database"),
                                 QStringLiteral("Databases (*.db *.mdb *.accdb);;All files (*)"));
            if (path.isEmpty())
                break;
            const QString abs = QFileInfo(path).absoluteFilePath();
            // An Access file is copied into a chapter file beside it; an older
            // chapter file is carried over when it opens (the version check).
            if (upgrade::isAccessFile(abs)) {
                const QString made = carryOverAccessFile(dm, abs, false, parent);
                // carryOverAccessFile returns the Access path unchanged on failure, so a different
                // path means a new chapter file was made. An unchanged one goes back to the
                // welcome.
                if (made != abs)
                    return made;
                break;
            }
            return abs;
        }
        case WelcomeDialog::SampleChapter: {
            const QString path = sampleChapterPath();
            // An existing sample is reused as it is; makeSampleChapter runs only when none exists.
            if (QFileInfo::exists(path) || makeSampleChapter(dm, path, parent))
                return path;
            break;
        }
        }
    }
}

} // namespace qf::gui
