#pragma once
// The scrolling content area of the main window: hosts the open screen and
// otherwise shows the background picture, scaled to fit.

#include <QScrollArea>

namespace qf::gui {

class ContentArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ContentArea(QWidget* parent = nullptr);
    // Shows a screen filling the area (scrolling when the area is smaller
    // than the screen's minimum size).
    void setScreen(QWidget* screen);
    // Removes the screen; the caller disposes of it.
    QWidget* takeScreen();
    QWidget* screen() const { return widget(); }

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace qf::gui
