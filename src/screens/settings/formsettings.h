#pragma once
// The Settings window: the chapter's identity, the options and the database
// location, kept in the settings file, and the buttons of the whole-database
// actions (compact and repair, member transfer in, synchronization, status
// evaluation, certification reset, deleting all data) with a progress line.
// Not modal; opened from File, Settings.

#include <QDialog>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class TFormSettings : public QDialog {
    Q_OBJECT
public:
    // mainWindow: the main window, whose open screen is closed when this
    // window shows.
    TFormSettings(TDataModuleQF& dm, QWidget* mainWindow);

    // Picks an existing file: the dialog's title and the suggested name (or
    // path). Empty when cancelled. A file dialog unless replaced (tests).
    std::function<QString(const QString& title, const QString& suggested)> openFile;
    // How long a compact, sync or evaluation runs before its progress
    // window (with Cancel) shows.
    int progressDelayMs = 800;

    QLineEdit* editName() const { return m_name; }
    QLineEdit* editAbbrev() const { return m_abbrev; }
    QLineEdit* editState() const { return m_state; }
    QLineEdit* editWebpage() const { return m_webpage; }
    QLineEdit* editDatabase() const { return m_database; }
    QLineEdit* editMonths() const { return m_months; }
    QCheckBox* checkTitle() const { return m_title; }
    QCheckBox* checkMeeting() const { return m_meeting; }
    QCheckBox* checkInitialCert() const { return m_initialCert; }
    QToolButton* monthsUp() const { return m_up; }
    QToolButton* monthsDown() const { return m_down; }
    QLabel* messageLine() const { return m_message; }
    QPushButton* closeButton() const { return m_close; }

    // The buttons' actions.
    void ButtonPackClick();
    void ButtonTransferClick();
    void ButtonImportClick();
    void ButtonStatusClick();
    void ButtonResetCertClick();
    void ButtonDeleteClick();
    void ButtonOkayClick();
    void ButtonBrowseClick();
    void EditWebpageDblClick();
    // Leaving the months box: a number above 15 becomes 15, with a message.
    // False (after an error) when the text is not a whole number.
    bool EditMonthsExit();

    // The closing check and save: false (window stays open) when the state
    // is unknown or the months are not a number.
    bool saveSettings();
    // Whether the database location typed is one to keep: a server address
    // without a password in it, whose server answers now or which the person
    // keeps anyway when asked.
    bool databaseLocationTaken(const QString& location);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void showProgress(const QString& text);
    void stepMonths(int by);
    QPushButton* addAction(QGridLayout* grid, int row, const char* name, const QString& label);

    TDataModuleQF& m_dm;
    QLineEdit *m_name, *m_abbrev, *m_address, *m_city, *m_state, *m_zip, *m_webpage, *m_database,
        *m_months;
    QPushButton* m_browse;
    QCheckBox *m_title, *m_meeting, *m_initialCert;
    QToolButton *m_up, *m_down;
    QLabel* m_message;
    QPushButton* m_close = nullptr;
    bool m_shownOnce = false;
};

} // namespace qf::gui
