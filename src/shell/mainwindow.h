#pragma once
// The main window: the folder bar on the left, the heading strip and the
// content area that hosts one screen at a time, the menus, and the start-up
// work (temporary folder, database version check).

#include "shell/aboutbox.h"
#include "shell/versiongate.h"
#include "toolkit/childform.h"
#include "toolkit/helpwindow.h"
#include "toolkit/urlopener.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>

class QAction;
class QLabel;

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class ContentArea;
class DashboardView;
class FolderBar;

// Creates the Settings window (not modal, beside the main window).
using SettingsWindowFactory = std::function<QWidget*(TDataModuleQF&, QWidget* mainWindow)>;
void setSettingsWindowFactory(SettingsWindowFactory factory);

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The data module's database is open already, or openError tells why
    // it could not be opened.
    explicit TFormMain(TDataModuleQF& dm, const QString& openError = {}, QWidget* parent = nullptr);
    ~TFormMain() override;

    TDataModuleQF& dm() const { return m_dm; }
    VersionGate versionGate() const { return m_versionGate; }

    FolderBar* folderBar() const { return m_folderBar; }
    ContentArea* contentArea() const { return m_content; }
    QString heading() const;

    // Folder change: closes the open screen and shows the folder's heading.
    // A folder outside the six does nothing.
    void setActiveFolder(int folder);
    int activeFolder() const;
    // Item click in the active folder: opens that item's screen unless it
    // is open already. False when the screen is not open afterwards.
    bool clickItem(int item);

    // Closes the open screen: posts its pending rows, closes its tables,
    // restores their orders and disposes of it. False, leaving the screen
    // open, when a pending row is refused.
    bool CloseOpenForm();
    TChildForm* openScreen() const { return m_screen; }
    QString openScreenClass() const { return m_screenClass; }
    // The first page, shown while no screen is open on a usable database.
    DashboardView* dashboard() const;
    // Opens the Members screen on that member (the People folder). False
    // when the open screen cannot be closed or the Members screen opened.
    bool openMember(int memberId);

    // Activation: with no current person, makes the first member in name
    // order the current person.
    void FormActivate();

    // Enables the items whose screens are built, while a database is open.
    void updateItemStates();

    // Menu actions.
    void showSettings();
    void showHelpPage(const QString& name);
    // The help window (Help, Contents; F1) at the anchor given (a screen's
    // class names its row of the screens table), on the page given.
    HelpWindow* showHelpWindow(const QString& anchor = {},
                               const QString& page = QStringLiteral("help.htm"));
    HelpWindow* helpWindow() const { return m_help; }

    // File, New Chapter and Open Chapter: the chosen chapter becomes the
    // one in use (settings file) and is opened in place of the current one.
    void newChapter();
    void openChapter();
    // File, Import: rows of a spreadsheet's CSV export into a table.
    void importFile();
    // Opens the chapter file at path instead of the current database and
    // names it in the settings file. False, keeping the current one, when it
    // cannot be opened.
    bool switchChapter(const QString& path);
    // Replaceable for tests: asks for an existing chapter file (empty when
    // cancelled), and runs the new chapter dialog (the file made, or empty).
    std::function<QString(QWidget*)> chooseChapterFile;
    std::function<QString(TDataModuleQF&, QWidget*)> runNewChapterDialog;
    int reportProblem();
    TFormAbout* showAbout();
    TFormAbout* aboutBox() const { return m_about; }

    // Moves w so that its centre is the main window's centre.
    void centreOnMe(QWidget* w) const;

    QAction* settingsAction() const { return m_settingsAction; }
    // The Settings window while it is open.
    QWidget* settingsWindow() const { return m_settings; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildFolderBar();
    void folderChanged(int folder);
    void showDatabaseError(const QString& openError);

    TDataModuleQF& m_dm;
    FolderBar* m_folderBar = nullptr;
    QLabel* m_heading = nullptr;
    ContentArea* m_content = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_importAction = nullptr;
    QPointer<TChildForm> m_screen;
    QString m_screenClass;
    int m_screenFolder = -1;
    QPointer<TFormAbout> m_about;
    QPointer<QWidget> m_settings;
    QPointer<HelpWindow> m_help;
    QPointer<DashboardView> m_dashboard;
    VersionGate m_versionGate = VersionGate::NoDatabase;
};

} // namespace qf::gui
