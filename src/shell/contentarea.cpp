/*
 * Keeps one widget in the scroll area at a time: the open screen, else the kept first page, else
 * none, and then paintEvent draws the background picture. While a screen shows, the first page
 * waits as a hidden child, and takeScreen puts it back.
 */
#include "shell/contentarea.h"

#include "shell/artwork.h"

#include <QPainter>

namespace qf::gui {

ContentArea::ContentArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName("BoxMain");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

void ContentArea::setScreen(QWidget* screen) {
    putFirstPageAside();
    setWidget(screen);
    viewport()->update();
}

QWidget* ContentArea::takeScreen() {
    // With only the first page or nothing showing there is no screen to take, so the first page
    // stays where it is.
    if (!screen())
        return nullptr;
    QWidget* w = takeWidget();
    if (m_firstPage) {
        setWidget(m_firstPage);
        m_firstPage->show();
    }
    viewport()->update();
    return w;
}

QWidget* ContentArea::screen() const {
    QWidget* w = widget();
    return w && w != m_firstPage ? w : nullptr;
}

void ContentArea::putFirstPageAside() {
    if (!m_firstPage || widget() != m_firstPage)
        return;
    takeWidget();
    // Taken out of the view it has no parent: it stays ours, hidden.
    m_firstPage->setParent(this);
    m_firstPage->hide();
}

void ContentArea::setFirstPage(QWidget* page) {
    if (page == m_firstPage)
        return;
    putFirstPageAside();
    if (m_firstPage && m_firstPage != page)
        m_firstPage->deleteLater();
    m_firstPage = page;
    // A screen already in the view keeps its place; takeScreen brings this page in later.
    if (page && !widget()) {
        setWidget(page);
        page->show();
    }
    viewport()->update();
}

void ContentArea::paintEvent(QPaintEvent* e) {
    if (widget()) {
        QScrollArea::paintEvent(e);
        return;
    }
    QPainter p(viewport());
    paintBackground(p, viewport()->rect());
}

} // namespace qf::gui
