/*
 * Provides in-program help. HelpWindow wraps a QTextBrowser with Back, Forward and Contents,
 * helpPagePath finds a page file, and showHelp creates the window on first use and shows a page at
 * an anchor. installHelpKey attaches a HelpKey, an application-wide event filter owned by one
 * window, that turns F1 inside that window into showHelp on its own help window; helpWindowOf
 * reaches that window through the HelpKey among the window's children.
 */
#include "toolkit/helpwindow.h"

#include "store/messages.h"
#include "toolkit/urlopener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace qf::gui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillfern Help"));
    resize(860, 680);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    // Each button is text only and is appended to the bar in call order, so Back, Forward and
    // Contents appear left to right.
    auto button = [&](const QString& name, const QString& text) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    m_back = button(QStringLiteral("ButtonBack"), QStringLiteral("< Back"));
    m_forward = button(QStringLiteral("ButtonForward"), QStringLiteral("Forward >"));
    QToolButton* contents = button(QStringLiteral("ButtonContents"), QStringLiteral("Contents"));
    bar->addStretch(1);

    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Pages of the help open here; other sites go to the desktop's browser.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Relative links resolve against the current page, so "tutorial.htm#start" followed from a
        // page in help/ opens help/tutorial.htm at that anchor.
        if (url.isLocalFile() || url.isRelative() || url.scheme() == QLatin1String("qrc"))
            m_browser->setSource(m_browser->source().resolved(url));
        else
            openUrl(url);
    });
    // Back and Forward stay disabled until the browser reports history in that direction.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QToolButton::clicked, this, [this] {
        if (m_contents.isValid())
            m_browser->setSource(m_contents);
    });
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Quillfern Help")
                                       : QStringLiteral("Quillfern Help: ") + title);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bar);
    column->addWidget(m_browser, 1);
}

void HelpWindow::showPage(const QString& path, const QString& anchor) {
    QUrl url = QUrl::fromLocalFile(path);
    // Only the first page shown becomes the Contents target, taken before the anchor is added, so
    // Contents returns to the top of that page.
    if (!m_contents.isValid())
        m_contents = url;
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
}

QUrl HelpWindow::currentUrl() const {
    return m_browser->source();
}

QString helpPagePath(const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath();
    // The folder beside the program is tried first; cleanPath removes the ".." of the installation
    // path.
    for (const QString& folder : {dir + "/help", dir + "/../share/quillfern/help"}) {
        const QFileInfo fi(folder + '/' + name);
        if (fi.isFile())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return {};
}

HelpWindow* showHelp(QPointer<HelpWindow>& help, QWidget* owner, Messages* messages,
                     const QString& anchor, const QString& page) {
    const QString path = helpPagePath(page);
    if (path.isEmpty()) {
        if (messages)
            messages->error(QStringLiteral("The help page %1 was not found. It belongs in the "
                                           "folder \"help\" beside the program.")
                                .arg(page));
        return nullptr;
    }
    // The pointer becomes null only when the window is deleted, so a closed but still existing
    // window is reused and shown again.
    if (!help)
        help = new HelpWindow(owner);
    help->showPage(path, anchor);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

namespace {

// Watches the keys of the whole application for F1 in its window. The
// shortcut override is taken first, so that the main window's F1 (an
// application shortcut) does not answer for a window that has help of its
// own.
class HelpKey : public QObject {
public:
    HelpKey(QWidget* window, const QString& anchor, Messages* messages)
        : QObject(window), m_window(window), m_anchor(anchor), m_messages(messages) {
        setObjectName(QStringLiteral("HelpKey"));
        qApp->installEventFilter(this);
    }
    HelpWindow* help() const { return m_help; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Both event types are handled: accepting the shortcut override makes Qt deliver F1 as a
        // key press instead of firing an application shortcut, and the key press then opens the
        // help.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad one, such as Shift+F1, lets the key pass on.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // Only keys aimed at a widget inside this filter's own window count, so each window with a
        // help key answers for itself.
        const auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWidgetType() || w->window() != m_window)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        showHelp(m_help, m_window, m_messages, m_anchor);
        return true;
    }

private:
    QWidget* m_window;
    QString m_anchor;
    Messages* m_messages;
    QPointer<HelpWindow> m_help;
};

} // namespace

void installHelpKey(QWidget* window, const QString& anchor, Messages* messages) {
    // The filter's parent is window, so it is deleted with it, which also ends its filtering.
    new HelpKey(window, anchor, messages);
}

HelpWindow* helpWindowOf(const QWidget* window) {
    // Only direct children are searched; the result is null when no help key was installed or F1
    // has not opened help yet.
    for (QObject* child : window->children())
        if (const auto* key = dynamic_cast<const HelpKey*>(child))
            return key->help();
    return nullptr;
}

} // namespace qf::gui
