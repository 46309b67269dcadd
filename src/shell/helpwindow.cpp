/*
 * A top-level help window: a text browser under a row of Back, Forward and Contents buttons. The
 * constructor ties the buttons to the browser's history, sends clicked links either into the
 * browser or to openUrl, and keeps the window title in step with the page's title. showPage loads
 * a local file and, on its first call, records that page as the target of Contents.
 */
#include "shell/helpwindow.h"

#include "toolkit/urlopener.h"

#include <QHBoxLayout>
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
        // Relative links are resolved against the page shown now, so "other.htm#x" opens beside
        // the current file.
        if (url.isLocalFile() || url.isRelative() || url.scheme() == QLatin1String("qrc"))
            m_browser->setSource(m_browser->source().resolved(url));
        else
            openUrl(url);
    });
    // Both buttons start disabled until the browser reports history in that direction.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QToolButton::clicked, this, [this] {
        // Before the first showPage there is no contents page, and the button does nothing.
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
    // The page is recorded before the anchor is added, so Contents returns to the top of the first
    // page shown, not to its anchor.
    if (!m_contents.isValid())
        m_contents = url;
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
}

QUrl HelpWindow::currentUrl() const {
    return m_browser->source();
}

} // namespace qf::gui
