/*
 * The main window: a folder bar on the left, and on the right a heading over a content area that
 * holds one screen at a time or the dashboard. clickItem makes screens through screenFactory from
 * the class named in the item definitions. CloseOpenForm has to succeed before another screen, a
 * folder change, a chapter switch, an import or exit, and it resets the data module's state for
 * each screen class. A chapter switch reopens the data module on another file and runs the version
 * gate again. After that, updateItemStates decides which items and whether the dashboard are
 * offered.
 */
#include "shell/mainwindow.h"

#include "shell/aboutbox.h"
#include "shell/artwork.h"
#include "shell/contentarea.h"
#include "shell/dashboardview.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/importdialog.h"
#include "shell/newchapterdialog.h"
#include "store/datamodule.h"
#include "toolkit/childform.h"
#include "toolkit/screenregistry.h"
#include "toolkit/utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <optional>

namespace qf::gui {

namespace {

// Holds the factory for the Settings window; it is empty until setSettingsWindowFactory is called.
SettingsWindowFactory& settingsFactory() {
    static SettingsWindowFactory f;
    return f;
}

constexpr const char* MainCaption = "Quillfern Information System";
constexpr const char* ProblemSubject = "Quillfern Database Problem";

// Screens whose closing also closes the shared query.
bool usesSharedQuery(const QString& cls) {
    static const QStringList list = {
        "TFormSearch",          "TFormAttendance",  "TFormPeopleReport", "TFormMeetingAttendance",
        "TFormEventAlt",        "TFormTrainingAlt", "TFormEventType",    "TFormMemberReport",
        "TFormAttendanceReport"};
    return list.contains(cls);
}

} // namespace

// Must be called before the main window is built, because buildMenus enables Settings only for a
// factory present then.
void setSettingsWindowFactory(SettingsWindowFactory factory) {
    settingsFactory() = std::move(factory);
}

TFormMain::TFormMain(TDataModuleQF& dm, const QString& openError, QWidget* parent)
    : QMainWindow(parent), m_dm(dm) {
    setObjectName("FormMain");
    setWindowTitle(QString::fromLatin1(MainCaption));
    setWindowIcon(QIcon(logoPixmap(64)));
    buildMenus();

    m_folderBar = new FolderBar;
    buildFolderBar();

    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_heading = new QLabel;
    m_heading->setObjectName("PanelTop");
    m_heading->setFixedHeight(33);
    QFont hf(QStringLiteral("Arial"));
    hf.setPixelSize(16);
    hf.setBold(true);
    m_heading->setFont(hf);
    m_heading->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; "
                                            "padding-left: 12px; }")
                                 .arg(theme::Heading.name()));
    m_heading->setTextFormat(Qt::PlainText);
    column->addWidget(m_heading);
    m_content = new ContentArea;
    column->addWidget(m_content, 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName("SplitterMain");
    splitter->setHandleWidth(4);
    splitter->addWidget(m_folderBar);
    splitter->addWidget(panel);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(1, 1);
    // Starting widths of the folder bar and the panel, together the window's 1024.
    splitter->setSizes({111, 913});
    setCentralWidget(splitter);
    resize(1024, 748);
    // Keyboard focus starts in the content area, not on a folder caption.
    m_content->setFocus();

    // Creation: the temporary folder, the People folder, a clean state,
    // the top-left corner, then the database version.
    createTempFolder(m_dm.state);
    // folderChanged is called by hand to set the heading; with no screen open yet, its
    // CloseOpenForm cannot refuse.
    m_folderBar->setActiveFolder(PeopleFolder, false);
    folderChanged(PeopleFolder);
    m_dm.state.UpgradeRunning = false;
    m_dm.state.CurrentPersonID = 0;
    if (QScreen* s = screen())
        move(s->availableGeometry().topLeft());
    // The gate runs only on an open database, and its result decides in updateItemStates whether
    // screens are offered.
    if (m_dm.isConnected())
        m_versionGate = runVersionGate(m_dm);
    else
        showDatabaseError(openError);
    updateItemStates();
}

TFormMain::~TFormMain() = default;

void TFormMain::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setToolTipsVisible(true);
    file->addAction(QStringLiteral("&New Chapter..."), this, [this] { newChapter(); });
    file->addAction(QStringLiteral("&Open Chapter..."), this, [this] { openChapter(); });
    file->addSeparator();
    // Kept so that updateItemStates can disable importing while no database is open.
    m_importAction = file->addAction(QStringLiteral("&Import..."), this, [this] { importFile(); });
    file->addSeparator();
    m_settingsAction =
        file->addAction(QStringLiteral("&Settings"), this, [this] { showSettings(); });
    // Read once here, so a factory set after the window is built does not change this item's
    // state.
    m_settingsAction->setEnabled(bool(settingsFactory()));
    if (!settingsFactory())
        m_settingsAction->setToolTip(QStringLiteral("The Settings window is not built yet."));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, [this] { close(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    // Opens the help at the anchor named after the open screen's class, or with no anchor when no
    // screen is open; the shortcut works from every window of the program.
    QAction* contents = help->addAction(QStringLiteral("&Contents"), this,
                                        [this] { showHelpWindow(m_screenClass); });
    contents->setShortcut(QKeySequence::HelpContents);
    contents->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(QStringLiteral("&Instructions"), this,
                    [this] { showHelpPage(QStringLiteral("help.htm")); });
    help->addAction(QStringLiteral("&Report Problem"), this, [this] { reportProblem(); });
    help->addAction(QStringLiteral("&Tutorial"), this,
                    [this] { showHelpPage(QStringLiteral("tutorial.htm")); });
    help->addAction(QStringLiteral("&About"), this, [this] { showAbout(); });
}

void TFormMain::buildFolderBar() {
    for (const FolderDef& f : folderDefs())
        m_folderBar->addFolder(f.caption);
    for (const ItemDef& item : itemDefs()) {
        // Items are added in itemDefs order, so a button's index within its folder equals its
        // index in folderItems.
        FolderItemButton* b = m_folderBar->addItem(item.folder, item.caption, itemIcon(item));
        b->setObjectName(screenSlug(item));
    }
    connect(m_folderBar, &FolderBar::folderChanged, this, [this](int f) { folderChanged(f); });
    connect(m_folderBar, &FolderBar::itemClicked, this, [this](int folder, int item) {
        // A click on an item of a folder that is not the active one is ignored.
        if (folder == m_folderBar->activeFolder())
            clickItem(item);
    });
}

void TFormMain::updateItemStates() {
    const bool connected = m_dm.isConnected();
    if (m_importAction)
        m_importAction->setEnabled(connected);
    // A database left in an older structure (its carry-over or step failed)
    // stays open as it was, but the screens, which read the current
    // structure, are not offered on it.
    const bool older =
        m_versionGate == VersionGate::NeedsCarryOver || m_versionGate == VersionGate::StepFailed;
    for (int f = 0; f < m_folderBar->folderCount(); ++f) {
        const QList<ItemDef> items = folderItems(f);
        for (int i = 0; i < items.size(); ++i) {
            FolderItemButton* b = m_folderBar->itemButton(f, i);
            const bool built = bool(screenFactory(items[i].screenClass));
            // A button is enabled only when its screen has a factory, a database is open and the
            // gate did not leave the database older; the tooltip names the first of these that
            // fails, in that order.
            b->setEnabled(built && connected && !older);
            b->setToolTip(!built       ? QStringLiteral("This screen is not built yet.")
                          : !connected ? QStringLiteral("No database is open.")
                          : older      ? QStringLiteral("The database is of an older version and "
                                                             "was not carried over.")
                                       : QString());
        }
    }
    // The dashboard reads the current structure too.
    if (connected && !older) {
        // The dashboard is made once, on the first usable database, and is refreshed after that.
        if (m_dashboard) {
            m_dashboard->refresh();
        } else {
            m_dashboard = new DashboardView(m_dm);
            connect(m_dashboard, &DashboardView::openMember, this,
                    [this](int id) { openMember(id); });
            m_content->setFirstPage(m_dashboard);
        }
    } else {
        // Without a usable database, the content area has no first page.
        m_content->setFirstPage(nullptr);
    }
}

DashboardView* TFormMain::dashboard() const {
    return m_dashboard;
}

// Closes the open screen, then makes the member the current person before opening the members
// screen of the People folder. Returns false when the close is refused or no TFormMemberMain item
// is found.
bool TFormMain::openMember(int memberId) {
    if (!CloseOpenForm())
        return false;
    m_dm.state.CurrentPersonID = memberId;
    m_folderBar->setActiveFolder(PeopleFolder);
    const QList<ItemDef> items = folderItems(PeopleFolder);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].screenClass == QLatin1String("TFormMemberMain"))
            return clickItem(i);
    return false;
}

QString TFormMain::heading() const {
    return m_heading->text();
}

int TFormMain::activeFolder() const {
    return m_folderBar->activeFolder();
}

void TFormMain::setActiveFolder(int folder) {
    m_folderBar->setActiveFolder(folder);
}

void TFormMain::folderChanged(int folder) {
    // Out-of-range folders change nothing, not even the open screen.
    if (folder < 0 || folder >= folderDefs().size())
        return;
    if (!CloseOpenForm()) {
        // A pending row was refused: its screen stays open, and so does the
        // folder it belongs to.
        m_folderBar->setActiveFolder(m_screenFolder, false);
        return;
    }
    // The heading shows the folder's heading until a screen in that folder is opened.
    m_heading->setText(folderDefs()[folder].heading);
}

bool TFormMain::clickItem(int item) {
    // The item index is counted within the active folder, as the folder bar counts it.
    const int folder = m_folderBar->activeFolder();
    const QList<ItemDef> items = folderItems(folder);
    if (item < 0 || item >= items.size())
        return false;
    const ItemDef& def = items[item];
    if (m_screen && m_screenClass == def.screenClass)
        return true; // open already: neither closed nor opened again
    const ScreenFactory make = screenFactory(def.screenClass);
    if (!make || !m_dm.isConnected())
        return false;
    // The current screen is closed before the new one is made, so when make returns null the
    // content area is left with no screen.
    if (!CloseOpenForm())
        return false;
    TChildForm* s = make(m_dm, m_content);
    if (!s)
        return false;
    // The class and folder are recorded so that CloseOpenForm knows what to reset and
    // folderChanged knows which folder to return to.
    m_screen = s;
    m_screenClass = def.screenClass;
    m_screenFolder = folder;
    m_content->setScreen(s);
    s->show();
    m_heading->setText(def.heading);
    m_folderBar->setSelectedItem(folder, item);
    return true;
}

bool TFormMain::CloseOpenForm() {
    // With no screen, the class and folder are still cleared, so they never describe a screen that
    // is gone.
    if (!m_screen) {
        m_screenClass.clear();
        m_screenFolder = -1;
        return true;
    }
    const QString cls = m_screenClass;

    // The contact and friend screens leave their current person as the
    // current person. It is read after the pending row is written (a new
    // row gets its number then) and before the tables are closed.
    std::optional<int> person;
    // Writes any edit in progress first; a refused write returns false, and the whole close stops
    // with the screen open. The person is read only from an open, non-empty table with a non-null
    // value.
    auto readPerson = [&](Table& t, const char* column) {
        if (t.isEditing() && !t.post())
            return false;
        if (t.isOpen() && !t.isEmpty() && !t.isNull(column))
            person = t.value(column).toInt();
        return true;
    };
    if (cls == "TFormContact" && !readPerson(m_dm.TableContacts, "ContactID"))
        return false;
    if (cls == "TFormFriend" && !readPerson(m_dm.TableFriends, "FriendID"))
        return false;

    // The screen's own tables: pending rows posted, tables closed, orders
    // restored. A refused row stops here with the screen open.
    if (!m_screen->closeForm())
        return false;

    // Applied only after closeForm succeeded, so a close that stops halfway leaves the current
    // person unchanged.
    if (person)
        m_dm.state.CurrentPersonID = *person;
    if (usesSharedQuery(cls))
        m_dm.QuerySearch.close();
    // Each screen class undoes its own changes to the data module: temporary data sets closed,
    // permission flags cleared, filters removed or staging rows deleted.
    if (cls == "TFormMiscReport") {
        m_dm.ClientDataSetTemp.close();
        m_dm.ClientDataSetTemp2.close();
    } else if (cls == "TFormMemberReport") {
        m_dm.ClientDataSetTemp.close();
    } else if (cls == "TFormInterests") {
        m_dm.state.AllowInterestLevelDelete = false;
        m_dm.state.AllowInterestLevelInsert = false;
    } else if (cls == "TFormExpertise") {
        m_dm.state.AllowExpertiseLevelDelete = false;
        m_dm.state.AllowExpertiseLevelInsert = false;
    } else if (cls == "TFormOfficer") {
        m_dm.TableOfficers.clearWhere();
        m_dm.TableCommittee.clearWhere();
    } else if (cls == "TFormEventAlt") {
        // The staging rows never outlive their screen.
        m_dm.QueryCommand.exec(QStringLiteral("delete from VolunteerEventsAlt"));
    } else if (cls == "TFormTrainingAlt") {
        m_dm.QueryCommand.exec(QStringLiteral("delete from AdvancedTrainingAlt"));
    }

    TChildForm* s = m_screen;
    m_screen = nullptr;
    m_screenClass.clear();
    m_screenFolder = -1;
    m_content->takeScreen();
    s->hide();
    // Disposed of once control is back in the event loop: the close may
    // have been asked for from inside one of the screen's own handlers.
    s->deleteLater();
    // The folder bar's selection is cleared too, so no item shows as open.
    m_folderBar->setSelectedItem(-1, -1);
    return true;
}

// Runs on each activation of the window. When no person is current and a database is open, the
// first row of the members table in its default order becomes the current person, for instance
// MemberID 17 if that row comes first.
void TFormMain::FormActivate() {
    if (m_dm.state.CurrentPersonID != 0 || !m_dm.isConnected())
        return;
    Table& members = m_dm.TableMembers;
    // An open members table belongs to a screen: its row and any edit in
    // progress are left alone.
    if (members.isOpen())
        return;
    // The default order is restored before opening, so every activation picks the same first row.
    members.restoreDefaultOrder();
    if (!members.open())
        return;
    if (!members.isEmpty()) {
        members.first();
        if (!members.isNull("MemberID"))
            m_dm.state.CurrentPersonID = members.value("MemberID").toInt();
    }
    // Closed again; left open, it would make the next activation return early as if a screen held
    // it.
    members.close();
}

bool TFormMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(e);
}

void TFormMain::closeEvent(QCloseEvent* e) {
    // A pending row that is refused keeps the window open, so the row can
    // be corrected or its change given up instead of being lost.
    if (!CloseOpenForm()) {
        e->ignore();
        return;
    }
    // The temporary folder made at start is emptied only once the close can go ahead.
    emptyFolderTree(m_dm.state.TempFolder, m_dm.messages());
    if (m_about)
        m_about->close();
    if (m_settings)
        m_settings->close();
    e->accept();
}

void TFormMain::showDatabaseError(const QString& openError) {
    // The database path is named when no error text was given; the hint that follows depends on
    // whether a Settings window can be made.
    QString text =
        openError.isEmpty()
            ? QStringLiteral("The database %1 could not be opened.").arg(m_dm.databasePath())
            : openError;
    text += QStringLiteral("\n\nThe main window opens without a database. ");
    // Without a Settings window, the user is pointed to the settings file, or to Quillfern.ini
    // when no settings path is known.
    if (settingsFactory())
        text += QStringLiteral("Choose the database file in File, Settings.");
    else
        text += QStringLiteral("The database file is named in the settings file %1 (section "
                               "Program, key Database), or given with --db FILE when the "
                               "program starts.")
                    .arg(m_dm.settingsPath().isEmpty() ? QStringLiteral("Quillfern.ini")
                                                       : m_dm.settingsPath());
    m_dm.messages()->error(text);
}

void TFormMain::centreOnMe(QWidget* w) const {
    // Outer (frame) sizes, halves rounded toward zero.
    const QRect me = frameGeometry();
    const QSize box = w->frameGeometry().size();
    // A window at x 100 that is 1024 wide and a box 401 wide give 100 + 512 - 200 = 412.
    w->move(me.x() + me.width() / 2 - box.width() / 2, me.y() + me.height() / 2 - box.height() / 2);
}

void TFormMain::showSettings() {
    if (!settingsFactory())
        return;
    // Only one Settings window at a time: a second request brings the open one forward.
    if (m_settings) {
        m_settings->raise();
        m_settings->activateWindow();
        return;
    }
    // The settings window works on the whole chapter: the open screen goes
    // first (its pending row written).
    CloseOpenForm();
    // Inserting interest levels is allowed for the Settings window; CloseOpenForm for
    // TFormInterests clears this flag again.
    m_dm.state.AllowInterestLevelInsert = true;
    QWidget* w = settingsFactory()(m_dm, this);
    if (!w)
        return;
    m_settings = w;
    centreOnMe(w);
    w->show();
}

void TFormMain::showHelpPage(const QString& name) {
    // The pages are shown in the program's own help window: a desktop without
    // a web browser shows nothing (the opener cannot tell), and no browser is
    // needed for local pages.
    showHelpWindow({}, name);
}

HelpWindow* TFormMain::showHelpWindow(const QString& anchor, const QString& page) {
    return showHelp(m_help, this, m_dm.messages(), anchor, page);
}

int TFormMain::reportProblem() {
    // The support address from the settings is passed in two places, and sendMail's result is
    // returned as is.
    const QString to = m_dm.settings().supportAddress;
    return sendMail(m_dm.messages(), QString::fromLatin1(ProblemSubject), QString(), QString(), to,
                    to);
}

TFormAbout* TFormMain::showAbout() {
    // A second request brings the open About window forward instead of making another.
    if (m_about) {
        m_about->raise();
        m_about->activateWindow();
        return m_about;
    }
    m_about = new TFormAbout(m_dm, this);
    centreOnMe(m_about);
    m_about->show();
    return m_about;
}

void TFormMain::importFile() {
    if (!m_dm.isConnected()) {
        m_dm.messages()->error(QStringLiteral("No chapter is open to import into."));
        return;
    }
    // The open screen's rows are written first, and the screen reads the
    // imported rows when it opens again.
    if (!CloseOpenForm())
        return;
    // The dialog runs modally on the stack and is destroyed when it returns.
    ImportDialog dialog(m_dm, this);
    dialog.exec();
}

void TFormMain::newChapter() {
    // The suggestion is a free file name beside the default database; only the built-in dialog
    // uses it, not a replacement set in runNewChapterDialog.
    const QString suggested = freeFileName(QFileInfo(defaultDatabasePath()).absolutePath() +
                                           QStringLiteral("/chapter.db"));
    const QString made = runNewChapterDialog ? runNewChapterDialog(m_dm, this) : [&] {
        NewChapterDialog dialog(m_dm, suggested, this);
        return dialog.exec() == QDialog::Accepted ? dialog.createdFile() : QString();
    }();
    // An empty result (a cancel) leaves the chapter as it is.
    if (!made.isEmpty())
        switchChapter(made);
}

void TFormMain::openChapter() {
    // The file dialog starts in the folder of the open database; chooseChapterFile replaces it
    // when set.
    const QString path =
        chooseChapterFile
            ? chooseChapterFile(this)
            : QFileDialog::getOpenFileName(this, QStringLiteral("Open a chapter file"),
                                           QFileInfo(m_dm.databasePath()).absolutePath(),
                                           QStringLiteral("Chapter files (*.db);;All files (*)"));
    if (!path.isEmpty())
        switchChapter(QFileInfo(path).absoluteFilePath());
}

bool TFormMain::switchChapter(const QString& path) {
    // The open screen is closed before the file is checked, so a missing file still leaves no
    // screen open.
    if (!CloseOpenForm())
        return false;
    if (!QFileInfo::exists(path)) {
        m_dm.messages()->error(QStringLiteral("The chapter file %1 does not exist.").arg(path));
        return false;
    }
    const QString before = m_dm.databasePath();
    m_dm.setDatabasePath(path);
    QString error;
    if (!m_dm.openDatabase(&error)) {
        m_dm.messages()->error(error + QStringLiteral("\n\nThe chapter open before stays open."));
        // On failure the previous path is restored and reopened; that reopen's own error is shown
        // only when it fails and there was a previous path.
        m_dm.setDatabasePath(before);
        QString again;
        if (!m_dm.openDatabase(&again) && !before.isEmpty())
            showDatabaseError(again);
        updateItemStates();
        return false;
    }
    // The chosen chapter is the one opened at the next start too.
    if (!m_dm.settingsPath().isEmpty()) {
        // The settings file is read over a copy of the settings in memory, so its other values are
        // written back as they are on disk; the in-memory path changes only if the write
        // succeeded.
        Settings s = m_dm.settings();
        readSettings(m_dm.settingsPath(), s);
        s.databasePath = path;
        if (writeSettings(m_dm.settingsPath(), s, &error))
            m_dm.settings().databasePath = path;
        else
            m_dm.messages()->error(error);
    }
    // A new chapter starts with no current person, and the gate and item states are worked out for
    // it.
    m_dm.state.CurrentPersonID = 0;
    m_versionGate = runVersionGate(m_dm);
    updateItemStates();
    return true;
}

} // namespace qf::gui
