#pragma once
// The scrolling content area of the main window: hosts the open screen and
// otherwise shows its first page (the dashboard) or, without one, the
// background picture scaled to fit.

#include <QPointer>
#include <QScrollArea>

namespace qf::gui {

class ContentArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ContentArea(QWidget* parent = nullptr);
    // Shows a screen filling the area (scrolling when the area is smaller
    // than the screen's minimum size).
    void setScreen(QWidget* screen);
    // Removes the screen, showing the first page again; the caller disposes
    // of the screen.
    QWidget* takeScreen();
    // The open screen; null while the first page or the picture shows.
    QWidget* screen() const;
    // The page shown while no screen is open (the area keeps it); null: the
    // background picture.
    void setFirstPage(QWidget* page);
    QWidget* firstPage() const { return m_firstPage; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Takes the first page out of the view, keeping it as a hidden child.
    void putFirstPageAside();

    QPointer<QWidget> m_firstPage;
};

} // namespace qf::gui
