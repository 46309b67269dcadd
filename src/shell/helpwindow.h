#pragma once
// The help pages shown inside the program: a browser window of its own with
// Back, Forward and Contents, so that no web browser is needed. Links to
// other sites are handed to the desktop.

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace qf::gui {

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

} // namespace qf::gui
