#pragma once
// The data-aware grid: a table view over a dataset through DatasetModel,
// with the cell editor always shown, the grid keyboard, new rows on Down and
// Insert, Ctrl+Delete, title sort, numeric titles, alternating rows, wrapping
// text and an optional footer row of totals.

#include "toolkit/datasetmodel.h"

#include <QFrame>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>

namespace qf {
class Messages;
}

namespace qf::gui {

class GridFooter;
class GridView;

class DataGrid : public QFrame {
    Q_OBJECT
public:
    DataGrid(Dataset& ds, QList<GridColumn> columns, QWidget* parent = nullptr);
    ~DataGrid() override;

    QTableView* view() const;
    DatasetModel* model() const { return m_model; }
    Dataset& dataset() const { return m_model->dataset(); }
    DataSource* source() const { return m_model->source(); }
    // Where questions and errors go (the generic delete's question).
    void setMessages(Messages* m) { m_messages = m; }
    Messages* messages() const;

    // Grid keyboard (rules for Ctrl+Delete, Insert, Delete on dates, Left in
    // column 0, Right in the wrap column, Tab in the wrap column). Without
    // it the grid has the plain cell movement only.
    void setKeyboard(bool on) { m_keyboard = on; }
    void setWrapColumn(int column) { m_wrap = column; }
    int wrapColumn() const;
    void setDateColumns(const QList<int>& columns, bool editOnlyInDateColumns = false);
    // Tab in the wrap column runs the target (find the row again, focus the
    // next grid or notes box) and is swallowed.
    void setTabTarget(std::function<void()> target) { m_tabTarget = std::move(target); }
    // Insert key and navigator Insert run the insert hook.
    void setInsertHookEnabled(bool on) { m_insertHook = on; }
    bool insertHookEnabled() const { return m_insertHook; }
    // The grid where the insert hook and new row on Down begin the new row
    // (by default this one): on a screen whose grids show one table, every
    // new row starts in column 0 of its first grid.
    void setInsertTarget(DataGrid* grid) { m_insertTarget = grid; }
    // Ctrl+Delete runs this instead of the generic delete.
    void setDeleteHook(std::function<void()> hook) { m_deleteHook = std::move(hook); }
    // New row on Down: when Down is released and this field of the row now
    // current is empty, the insert hook runs.
    void setRequiredField(const QString& field) { m_requiredField = field; }

    // Title sort: a click on a title orders the table by the prefix and the
    // column's field. Without a prefix the titles do not sort.
    void setSortPrefix(std::optional<QStringList> prefix) { m_sortPrefix = std::move(prefix); }
    void setSortAllowed(std::function<bool()> allowed) { m_sortAllowed = std::move(allowed); }
    void titleSort(int column);

    void setFooterVisible(bool on);
    void setFooterText(int column, const QString& text);
    QString footerText(int column) const;
    // The column that takes the width left over (by default the last one).
    void setStretchColumn(int column);
    // Row height in lines of text (wrapped cell text shows that many lines).
    void setRowLines(int lines);

    // The shared actions.
    void insertHook();             // column 0, focus, append
    void genericDelete();          // "Delete record?" with OK and Cancel
    void deleteRow();              // the delete hook, or the generic delete
    void selectColumn(int column); // keeps the current row
    int currentColumn() const { return m_col; }
    // Moves the current row by a number of rows; Down past the last row
    // begins a new row.
    void moveRows(int delta, bool newRowAtEnd = true);
    // Shows the dataset's current row and the remembered column.
    void syncFromDataset();
    // Cancels a new row that nothing was typed into, as leaving the grid
    // does (an action run from a button beside the grid need not wait for
    // the focus to move). True when such a row was dropped.
    bool dropUntouchedNewRow();

signals:
    void entered(); // the focus came into the grid
    void exited();  // the focus left the grid for another control
    void cellChanged(int row, int column);
    void upDownReleased(int key);
    void titleSorted(int column);

private:
    friend class GridView;
    friend class GridSelectionModel;
    friend class GridDelegate;
    bool gridKey(QKeyEvent* e, QWidget* editor);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onSourceChanged();
    bool contains(QWidget* w) const;
    void keyReleased(QKeyEvent* e);

    DatasetModel* m_model;
    GridView* m_view;
    GridFooter* m_footer;
    Messages* m_messages = nullptr;
    int m_col = 0;
    bool m_syncing = false;
    bool m_resetting = false;
    bool m_keyboard = true;
    int m_wrap = -1;
    QList<int> m_dateColumns;
    bool m_editOnlyInDateColumns = false;
    std::function<void()> m_tabTarget;
    bool m_insertHook = false;
    QPointer<DataGrid> m_insertTarget;
    std::function<void()> m_deleteHook;
    QString m_requiredField;
    std::optional<QStringList> m_sortPrefix;
    std::function<bool()> m_sortAllowed;
};

} // namespace qf::gui
