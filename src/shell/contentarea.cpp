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
    setWidget(screen);
    viewport()->update();
}

QWidget* ContentArea::takeScreen() {
    QWidget* w = takeWidget();
    viewport()->update();
    return w;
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
