#pragma once
// The help pages shown inside the program: a browser window of its own with
// Back, Forward and Contents, so that no web browser is needed. Links to
// other sites are handed to the desktop.

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace qf {
class Messages;
}

namespace qf::gui {

// Where a help page ("help.htm", "tutorial.htm") is: in the folder "help"
// beside the program, or in share/quillfern/help of its installation.
// Empty when not found.
QString helpPagePath(const QString& name);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page at path, at the anchor when one is given.
    void showPage(const QString& path, const QString& anchor = {});
    QUrl currentUrl() const;
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QUrl m_contents;
};

// Shows the help page at the anchor in help (made as a window of owner the
// first time) and brings it to the front. A missing page is reported
// through messages; null then.
HelpWindow* showHelp(QPointer<HelpWindow>& help, QWidget* owner, Messages* messages,
                     const QString& anchor, const QString& page = QStringLiteral("help.htm"));

// F1 anywhere in window (a dialog, a window of its own) opens the help at
// anchor, in a help window of the window's own: a modal dialog's help is
// not blocked by the dialog, and the main window's F1 gives way to it.
void installHelpKey(QWidget* window, const QString& anchor, Messages* messages);
// The help window that F1 opened for window, if any.
HelpWindow* helpWindowOf(const QWidget* window);

} // namespace qf::gui
