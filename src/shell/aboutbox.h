#pragma once
// The About box: the program's name, logo, versions and web links. Shown
// beside the main window (not modal); "Close" disposes of it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

inline constexpr const char* FenmarkPageUrl = "https://www.fenmark.org/quillfern/";
inline constexpr const char* HomePageUrl = "https://www.quillfern.org/";

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(TDataModuleQF& dm, QWidget* parent = nullptr);

    QLabel* databaseVersionLabel() const { return m_dbVersion; }
    QPushButton* closeButton() const { return m_close; }

    // Closes LocalInformation (when this box opened it) and disposes of the box.
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent* e) override;
    // Every way of closing the box (Close, Escape, the main window
    // closing) comes here.
    void done(int result) override;

private:
    TDataModuleQF& m_dm;
    QLabel* m_dbVersion = nullptr;
    QPushButton* m_close = nullptr;
    bool m_openedLocal = false;
};

} // namespace qf::gui
