#pragma once
// Column widths are given in characters. They are laid out at their width
// in the grid's font and fill the grid: the spare column takes what is left
// over, or without one every column widens in proportion; when the columns
// are wider than the grid they are narrowed in proportion, so that every
// column stays in view without scrolling sideways.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qf::gui {

class DataGrid;

class ColumnFit : public QObject {
public:
    // Lays out the grid's columns now and whenever the grid is resized;
    // owned by the grid.
    ColumnFit(DataGrid* grid, int spareColumn);

    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    DataGrid* m_grid;
    // The grid's viewport, kept apart: while the grid is destroyed its
    // children still send events here, when the grid is no grid any more.
    QPointer<QWidget> m_viewport;
    int m_spare;
};

} // namespace qf::gui
