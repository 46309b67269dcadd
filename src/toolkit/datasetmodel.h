#pragma once
// A Qt item model over a dataset. The dataset keeps the current row, the
// editing state and the hooks; the model shows its rows (with the row being
// inserted in its place) and writes cell edits into the dataset's edit
// buffer, so that a grid and the navigator and form controls on the same
// dataset always agree.

#include "toolkit/datasource.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace qf::gui {

struct GridColumn {
    enum class Format { Auto, Hours, Money };
    GridColumn(QString f, int w, QString t, bool ro = false, bool numeric = false,
               Format fmt = Format::Auto)
        : field(std::move(f)), width(w), title(std::move(t)), readOnly(ro), numericTitle(numeric),
          format(fmt) {}

    QString field;
    int width = 10; // display width in characters
    QString title;
    bool readOnly = false;
    bool numericTitle = false; // title (and cells) right-aligned
    Format format = Format::Auto;
    QStringList pickItems; // when set, the cell editor is a list that accepts typing
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The field value of a cell (null kept apart from the empty text).
    static constexpr int ValueRole = Qt::UserRole + 1;

    DatasetModel(Dataset& ds, QList<GridColumn> columns, QObject* parent = nullptr);

    Dataset& dataset() const { return *m_ds; }
    DataSource* source() const { return m_src; }
    const QList<GridColumn>& columns() const { return m_cols; }
    void setPickItems(int column, const QStringList& items) { m_cols[column].pickItems = items; }
    int fieldIndex(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The view row of the dataset's current row (the new row while
    // inserting); -1 when there is none.
    int currentRow() const;
    // The view row of the row being inserted, or -1.
    int newRow() const;
    // True once something was typed into the row being inserted.
    // (by any grid or control over the same dataset).
    bool newRowTouched() const { return m_src ? m_src->newRowTouched() : m_touched; }
    // True while the model itself writes a cell (its own notifications).
    bool isWriting() const { return m_writing; }

    // Moves the dataset to a view row: one step is next/prior from the
    // current row; farther moves find the clicked row again after a pending
    // row is written. A new row that nothing was typed into is cancelled
    // when left. False when a pending row was refused.
    bool moveToRow(int viewRow);

    // True when the rows the view knows differ in number from the dataset's.
    bool needsReset() const;
    // Brings the model in line with the dataset: rows added or removed reset
    // it, anything else repaints it.
    void sync();

    // Cell text as shown.
    QString displayText(int row, int column) const;

private:
    QVariant cellValue(int row, int column) const;
    QList<qint64> currentIds() const;

    Dataset* m_ds;
    QPointer<DataSource> m_src;
    QList<GridColumn> m_cols;
    QList<qint64> m_ids; // row ids as the view knows them (-2 = the new row)
    bool m_touched = false;
    bool m_writing = false;
};

// Text of a field value as grids and displays show it: dates M/d/yyyy, yes/no
// as True/False, hours with two decimals, money with a dollar sign.
QString displayValue(const QVariant& v, GridColumn::Format format = GridColumn::Format::Auto);

// Reads typed text as a value of the field; ok is false when the text does
// not fit the field's type. The empty text gives null.
QVariant parseTyped(const FieldDef& f, const QString& text, bool* ok);

} // namespace qf::gui
