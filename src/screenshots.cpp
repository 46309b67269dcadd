/*
 * Renders the program's windows offscreen into PNG files for the "screenshot DIR" subcommand.
 * takeScreenshots copies the chapter database into a temporary folder and opens that copy. It then
 * builds the main window, opens each registered screen, and grabs it, followed by the settings,
 * About, help, welcome, import and report preview windows. framed adds the title bar and border
 * the offscreen platform leaves out, and settle runs the event loop between steps so each grab
 * sees finished layouts. Last it reopens on a missing path to show the start without a database,
 * then restores the message sink and handler.
 */
#include "screenshots.h"
#include "screencatalogue.h"

#include "cli/cli.h"
#include "reports/layoutcatalogue.h"
#include "reports/memberreports.h"
#include "screens/people/formmembermain.h"
#include "screens/people/formmemberwhy.h"
#include "shell/aboutbox.h"
#include "shell/contentarea.h"
#include "shell/dashboardview.h"
#include "shell/folders.h"
#include "shell/importdialog.h"
#include "shell/mainwindow.h"
#include "shell/welcomedialog.h"
#include "store/engine.h"
#include "store/jobcontrol.h"
#include "toolkit/boxmessages.h"
#include "toolkit/childform.h"
#include "toolkit/previewwindow.h"
#include "toolkit/screenregistry.h"
#include "upkeep/chaptercopy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace qf::gui {

namespace {

// Size of every main-window picture; the help and import dialogs are made 124 by 68 pixels smaller
// than this, 900 by 680.
constexpr int ShotWidth = 1024;
constexpr int ShotHeight = 748;

// Lets layouts, paints and disposals that are waiting happen.
void settle() {
    // Several rounds are run because handling one batch can post more events. DeferredDelete is
    // sent explicitly because processEvents does not deliver deferred deletes, so objects closed
    // with WA_DeleteOnClose are really gone after a settle.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The picture of a dialog as it shows over the window: a title bar above
// it (the offscreen platform draws no window frames) and a thin border.
QPixmap framed(QWidget* dialog, const QString& title) {
    // The picture is 2 pixels wider and bar + 1 taller than the grab: one pixel of grey border on
    // the left, right and bottom, and the bar, whose top row is also border. A 400x300 dialog
    // gives 402x327, with the body drawn at (1, 26).
    const QPixmap body = dialog->grab();
    const int bar = 26;
    QPixmap pm(body.width() + 2, body.height() + bar + 1);
    pm.fill(QColor(0x55, 0x55, 0x55));
    QPainter p(&pm);
    p.fillRect(QRect(1, 1, body.width(), bar - 1), QColor(0x2d, 0x55, 0x4b));
    QFont f = dialog->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The title is inset 10 pixels from both ends of the bar and centred vertically in its 25
    // rows.
    p.drawText(QRect(10, 1, body.width() - 20, bar - 1), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.drawPixmap(1, bar, body);
    return pm;
}

// Centres over on under, painting a translucent shadow offset 4 pixels down and right first, so
// only the offset strip of it shows. The result keeps under's size; 402x327 over 1024x748 lands at
// (311, 210), by integer division.
QPixmap composite(const QPixmap& under, const QPixmap& over) {
    QPixmap pm = under;
    QPainter p(&pm);
    const QPoint at((pm.width() - over.width()) / 2, (pm.height() - over.height()) / 2);
    p.fillRect(QRect(at + QPoint(4, 4), over.size()), QColor(0, 0, 0, 60));
    p.drawPixmap(at, over);
    return pm;
}

// The offscreen platform warns about every fixed-size window; the pictures
// need no such warning.
QtMessageHandler previousHandler = nullptr;
// Drops only messages containing that text and passes every other one to the handler saved when
// this one was installed; with no saved handler the message is dropped as well.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Position of the item among its folder's items, matched by screenClass, which is the index
// clickItem is given once the folder is active; -1 when no item matches.
int itemIndexInFolder(const ItemDef& item) {
    const QList<ItemDef> items = folderItems(item.folder);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].screenClass == item.screenClass)
            return i;
    return -1;
}

// The preview window over the member summary of the first member, in name
// order, with volunteer hours; a null picture when there is none.
QPixmap previewShot(TDataModuleQF& dm, Messages* messages) {
    // Picks members with at least one participation row of positive EventHours; MemberID after
    // ReverseName breaks ties, so every run picks the same member.
    QSqlQuery q(dm.database());
    q.prepare(QStringLiteral(
        "SELECT m.MemberID FROM Members m WHERE EXISTS (SELECT 1 FROM "
        "VolunteerEventsParticipation p WHERE p.MemberID = m.MemberID AND p.EventHours > 0) "
        "ORDER BY m.ReverseName, m.MemberID LIMIT 1"));
    // A failed query and an empty result both give a null picture, which the caller skips.
    if (!q.exec() || !q.next())
        return {};
    // Only the report type is set; the summary is built for the data module's current date.
    reports::MemberReportChoice choice;
    choice.type = reports::SummaryReport;
    const reports::BuiltReport built =
        reports::buildMemberReport(dm, q.value(0).toInt(), choice, dm.state.today());
    // Any outcome other than Ready leaves no picture.
    if (built.outcome != reports::BuiltReport::Ready)
        return {};
    PreviewWindow w(reports::layoutFor(built.layout, built.request), built.data, built.request,
                    messages);
    // Clearing any maximized or full-screen state first lets the resize below decide the size that
    // is grabbed.
    w.setWindowState(Qt::WindowNoState);
    w.resize(ShotWidth, ShotHeight);
    w.show();
    settle();
    // fitPage runs once the window has its final size, and the second settle lets the rescaled
    // page paint before the grab.
    w.fitPage();
    settle();
    const QPixmap shot = framed(&w, w.windowTitle());
    w.close();
    settle();
    return shot;
}

} // namespace

int takeScreenshots(cli::Context& ctx, const QString& dir) {
    // Grabbing widgets needs a QApplication; under a plain QCoreApplication the cast gives null
    // and the command stops with a hint.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return cli::fail(QStringLiteral("screenshot needs the window system; run it as "
                                        "quillfern --db FILE screenshot DIR."));
    if (!ctx.loadSettings())
        return 1;
    const QString source = ctx.dm.databasePath();
    // A server location is no file, so the existence check is made only for local paths.
    const bool onServer = isServerLocation(source);
    if (!onServer && !QFileInfo(source).isFile())
        return cli::fail(QStringLiteral("Database file %1 does not exist.").arg(source));
    QDir out(dir);
    // mkpath also succeeds for a folder that already exists, so pictures of the same names there
    // are replaced.
    if (!QDir().mkpath(dir))
        return cli::fail(QStringLiteral("The folder %1 cannot be created.").arg(dir));

    // The pictures are taken of a copy: the start-up check may bring an
    // older database up to date, and the chapter's file must not change.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/quillfern-screenshots-XXXXXX"));
    // The six Xs become a unique name; the folder and everything in it, the copy and the
    // spreadsheet included, are removed when work goes out of scope at return.
    if (!work.isValid())
        return cli::fail(
            QStringLiteral("No temporary folder can be made: %1").arg(work.errorString()));
    const QString copy = work.filePath(QStringLiteral("quillfern.db"));
    // A chapter on a server is copied into a chapter file, read as it is.
    QString copyError;
    if (onServer) {
        // copyChapter reports failure with a negative result and fills copyError.
        if (upkeep::copyChapter(source, copy, JobControl{}, &copyError) < 0)
            return cli::fail(copyError);
    } else if (!QFile::copy(source, copy)) {
        return cli::fail(QStringLiteral("%1 cannot be copied to %2.").arg(source, copy));
    }
    // Owner read and write make the copy writable whatever permissions the source had, since the
    // start-up check may change it.
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The program's temporary folder goes inside the work folder, so that
    // a copy of the program in use keeps its own.
    qputenv("TMPDIR", QFile::encodeName(work.path()));

    // Messages from the data module go to messages; its errors are printed at the end, and the
    // missing-database error is drawn as a box.
    RecordingMessages messages;
    ctx.dm.setMessages(&messages);
    // The path is switched before opening, so the start-up check works on the copy only.
    ctx.dm.setDatabasePath(copy);
    // Screens must be registered before the loop below asks screenFactory for them; items without
    // a factory are skipped.
    registerAllScreens();
    QString error;
    if (!ctx.dm.openDatabase(&error))
        return cli::fail(error);

    // The old handler is kept to forward other messages and is put back before the one return
    // below this point.
    previousHandler = qInstallMessageHandler(quietHandler);
    QStringList written;
    bool ok = true;
    // A failed write is reported and fails the run, but the remaining pictures are still taken;
    // only paths written are printed.
    auto save = [&](const QPixmap& pm, const QString& name) {
        const QString path = out.filePath(name);
        if (!pm.save(path, "PNG")) {
            cli::err() << "quillfern: " << path << " cannot be written." << Qt::endl;
            ok = false;
            return;
        }
        written << path;
    };

    {
        TFormMain w(ctx.dm);
        w.resize(ShotWidth, ShotHeight);
        w.show();
        settle();
        w.FormActivate();
        save(w.grab(), QStringLiteral("main.png"));
        // The dashboard, the first page while no screen is open.
        if (w.dashboard() && w.contentArea()->firstPage() == w.dashboard())
            save(w.grab(), QStringLiteral("dashboard.png"));
        // Each screen is opened as a click on its folder's item would open it.
        for (const ItemDef& item : itemDefs()) {
            if (!screenFactory(item.screenClass))
                continue;
            w.setActiveFolder(item.folder);
            // A screen that cannot be opened is reported and fails the run; the loop goes on with
            // the next item.
            if (!w.clickItem(itemIndexInFolder(item))) {
                cli::err() << "quillfern: the screen " << item.screenClass
                           << " could not be opened." << Qt::endl;
                ok = false;
                continue;
            }
            settle();
            // prepareForPicture is given the open screen, and the settle lets its changes paint
            // before the grab.
            if (TChildForm* screen = w.openScreen()) {
                screen->prepareForPicture();
                settle();
            }
            save(w.grab(), screenSlug(item) + QStringLiteral(".png"));
            // The Members screen's Why? window beside it.
            if (auto* members = qobject_cast<TFormMemberMain*>(w.openScreen())) {
                members->whyButton()->click();
                settle();
                if (StandingWhyWindow* why = members->whyWindow()) {
                    save(framed(why, why->windowTitle()), QStringLiteral("members-why.png"));
                    why->hide();
                }
            }
        }
        // The last screen is closed and the People folder chosen before the settings window is
        // opened.
        w.CloseOpenForm();
        w.setActiveFolder(PeopleFolder);
        settle();
        w.showSettings();
        settle();
        // No settings window means no picture.
        if (QWidget* settings = w.settingsWindow()) {
            save(framed(settings, settings->windowTitle()), QStringLiteral("file-settings.png"));
            // Not closed: closing saves the boxes into the settings file.
            delete settings;
            settle();
        }
        // The About box deletes itself when closed, so about is not touched after ButtonCloseClick
        // and the settle.
        TFormAbout* about = w.showAbout();
        settle();
        save(framed(about, about->windowTitle()), QStringLiteral("about.png"));
        about->ButtonCloseClick();
        settle();
        // The help window as F1 opens it on the members screen.
        if (HelpWindow* help = w.showHelpWindow(QStringLiteral("TFormMemberMain"))) {
            help->resize(ShotWidth - 124, ShotHeight - 68);
            settle();
            save(framed(help, help->windowTitle()), QStringLiteral("help.png"));
            help->close();
        }
        // The window is closed and events settled before it is destroyed at the end of the block.
        w.close();
        settle();
    }
    {
        // The first start's welcome.
        WelcomeDialog welcome(ctx.dm);
        welcome.show();
        settle();
        save(framed(&welcome, welcome.windowTitle()), QStringLiteral("first-start.png"));
        welcome.hide();
    }
    {
        // File, Import with a member list as a spreadsheet saves it, checked:
        // one row names a day that does not exist. Checking writes nothing.
        const QString sheet = work.filePath(QStringLiteral("new members.csv"));
        // The sheet lives in the work folder and goes with it; if it cannot be written, loadFile
        // fails and no picture is taken.
        QFile f(sheet);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("Member ID,First Name,Last Name,Date Joined,Home Phone,Current Waiver,"
                    "Shoe Size\r\n"
                    "9001,Hazel,Whitcombe,3/15/2026,(217) 555-0101,Yes,7\r\n"
                    "9002,Rowan,Pellegrini,4/2/2026,217.555.0142,No,9\r\n"
                    "9003,Tamsin,Okafor,2/30/2026,,Yes,8\r\n"
                    "9004,Emmett,Larkspur,4/9/2026,555-0199,Yes,10\r\n");
            f.close();
        }
        ImportDialog import(ctx.dm);
        import.resize(ShotWidth - 124, ShotHeight - 68);
        // The picture exists only when the file loads; check runs after the dialog is shown and
        // laid out.
        if (import.loadFile(sheet)) {
            import.show();
            settle();
            import.check();
            settle();
            save(framed(&import, import.windowTitle()), QStringLiteral("file-import.png"));
        }
        import.hide();
    }
    {
        // The preview shares messages, so its errors are printed with the others.
        const QPixmap preview = previewShot(ctx.dm, &messages);
        if (!preview.isNull())
            save(preview, QStringLiteral("reports-preview.png"));
    }
    // The errors so far are kept before messages is cleared for the start without a database.
    const QStringList screenErrors = messages.errors;

    // The start without a database: the window with its message over it.
    ctx.dm.closeDatabase();
    // The missing folder inside work gives a path with no file; openDatabase's result is not
    // checked, and the error it leaves goes to the window.
    ctx.dm.setDatabasePath(work.filePath(QStringLiteral("missing/quillfern.db")));
    ctx.dm.openDatabase(&error);
    // Only messages from this start are shown in the box.
    messages.clear();
    {
        TFormMain w(ctx.dm, error);
        w.resize(ShotWidth, ShotHeight);
        w.show();
        settle();
        QPixmap shot = w.grab();
        // With an error recorded, the first one is drawn in a critical box composited over the
        // window; otherwise the plain window is saved.
        if (!messages.errors.isEmpty()) {
            QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
                            messages.errors.first(), QMessageBox::Ok, &w);
            box.show();
            settle();
            shot = composite(shot, framed(&box, box.windowTitle()));
            box.hide();
        }
        save(shot, QStringLiteral("no-database.png"));
        w.close();
        settle();
    }

    // Recorded errors go to the error stream, written paths to standard output, one per line.
    for (const QString& e : screenErrors)
        cli::err() << "quillfern: message while taking the pictures: " << e << Qt::endl;
    for (const QString& path : written)
        cli::out() << path << Qt::endl;
    // The data module's usual messages and the previous handler are restored before returning.
    ctx.dm.setMessages(&ctx.messages);
    qInstallMessageHandler(previousHandler);
    // Any failed save or screen gives status 1, even when other pictures were written.
    return ok ? 0 : 1;
}

void registerScreenshotCommand() {
    cli::registerSubcommand(
        {QStringLiteral("screenshot"), QStringLiteral("DIR"),
         QStringLiteral("write PNG pictures of the main window with each screen open, the About "
                        "box and the start without a database into DIR (works without a display)"),
         [](cli::Context& ctx, const QStringList& args) {
             // Any count of arguments but one gets the usage text instead of a run.
             if (args.size() != 1)
                 return cli::usage(QStringLiteral("screenshot wants one folder: quillfern --db "
                                                  "FILE screenshot DIR"));
             return takeScreenshots(ctx, args[0]);
         }});
}

} // namespace qf::gui
