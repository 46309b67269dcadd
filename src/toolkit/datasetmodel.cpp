/*
 * Presents a dataset's rows to Qt views as a table and writes cell edits back into the dataset's
 * edit buffer. m_ids is the view's snapshot of row ids, with -2 standing for the row being
 * inserted at the place newRow() gives. cellValue maps view rows back to dataset rows around that
 * slot and reads the live buffer for the inserted or edited row. sync() compares the snapshot with
 * currentIds() to choose between a full reset and a repaint. setData parses text with parseTyped,
 * writes only while the target row still matches the snapshot, then notifies the shared DataSource
 * so other widgets reload.
 */
#include "toolkit/datasetmodel.h"

#include "store/dates.h"
#include "store/typednumber.h"

#include <QFont>

namespace qf::gui {

// The branch follows the variant's stored type, not the field's: 7.5 as a double gives "7.50" in
// an Hours column and "7.5" under Auto, while null or invalid values give empty text.
QString displayValue(const QVariant& v, GridColumn::Format format) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return shortDate(v.toDate());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        if (format == GridColumn::Format::Money)
            return formatMoney(v.toDouble());
        if (format == GridColumn::Format::Hours)
            return QString::number(v.toDouble(), 'f', 2);
        // Fifteen significant digits with 'g' keeps 0.1 as "0.1" instead of a long binary tail.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        // Values that are not doubles but convert to one, such as an integer 8 in an Hours column,
        // still show as "8.00".
        if (format == GridColumn::Format::Hours && v.canConvert<double>())
            return QString::number(v.toDouble(), 'f', 2);
        return v.toString();
    }
}

// *ok starts true, so blank text in a non-text field is accepted as null; only refused text clears
// it.
QVariant parseTyped(const FieldDef& f, const QString& text, bool* ok) {
    *ok = true;
    const QString t = text.trimmed();
    if (f.type != FieldType::Text && f.type != FieldType::Memo && t.isEmpty())
        return {};
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Text and memo keep the untrimmed text, so "  " is stored as spaces and only completely
        // empty text becomes null.
        return text.isEmpty() ? QVariant() : QVariant(text);
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Real: {
        // One reader for every number typed (store/typednumber.h); a whole
        // number beyond its column is taken as typed, for the record rules
        // to refuse.
        QVariant v;
        QString why;
        *ok = readTypedValue(f.type, t, &v, &why);
        return v;
    }
    case FieldType::Bool: {
        // Compared after trimming and lowering, so " Yes " gives true; any other word refuses the
        // text.
        const QString s = t.toLower();
        if (s == "true" || s == "yes" || s == "y" || s == "1")
            return true;
        if (s == "false" || s == "no" || s == "n" || s == "0")
            return false;
        *ok = false;
        return {};
    }
    case FieldType::Date: {
        // An invalid result from parseShortDate refuses the text rather than storing null.
        const QDate d = parseShortDate(t);
        *ok = d.isValid();
        return *ok ? QVariant(d) : QVariant();
    }
    }
    // Reached only for field types the switch does not list; the raw text is returned untouched.
    return text;
}

DatasetModel::DatasetModel(Dataset& ds, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_ds(&ds), m_src(DataSource::of(ds)),
      m_cols(std::move(columns)) {
    // The snapshot is taken at once so rowCount agrees with the dataset before any sync().
    m_ids = currentIds();
}

int DatasetModel::fieldIndex(int column) const {
    // Out-of-range columns give -1; callers treat any negative index as "no field".
    if (column < 0 || column >= m_cols.size())
        return -1;
    return m_ds->fieldIndex(m_cols[column].field);
}

// While inserting, the new row appears after all rows when the dataset is empty or at eof,
// otherwise at recNo clamped to 0..n. Example: 5 rows, recNo 2 gives view row 2, and dataset rows
// 2..4 move down to view rows 3..5.
int DatasetModel::newRow() const {
    if (m_ds->state() != DataSetState::Insert)
        return -1;
    const int n = m_ds->recordCount();
    if (n == 0 || m_ds->eof())
        return n;
    return std::clamp(m_ds->recNo(), 0, n);
}

int DatasetModel::currentRow() const {
    if (!m_ds->isOpen())
        return -1;
    const int nr = newRow();
    if (nr >= 0)
        return nr;
    return m_ds->recNo();
}

// One id per dataset row in order, plus -2 at newRow()'s place, so while inserting the list is one
// longer than recordCount (hence the reserve of size + 1).
QList<qint64> DatasetModel::currentIds() const {
    QList<qint64> ids;
    if (!m_ds->isOpen())
        return ids;
    const auto& rows = m_ds->rows();
    ids.reserve(rows.size() + 1);
    for (const auto& r : rows)
        ids << r.rowid;
    const int nr = newRow();
    if (nr >= 0)
        ids.insert(nr, -2);
    return ids;
}

void DatasetModel::sync() {
    // Leaving insert clears the model's own touched flag so the next new row starts untouched.
    if (m_ds->state() != DataSetState::Insert)
        m_touched = false;
    const QList<qint64> ids = currentIds();
    // A change in row count or in where the new row sits needs a reset; anything else keeps the
    // rows and only repaints.
    if (needsReset()) {
        beginResetModel();
        m_ids = ids;
        endResetModel();
        return;
    }
    m_ids = ids;
    if (!m_ids.isEmpty() && !m_cols.isEmpty()) {
        // Every cell and row header is repainted because any value or the cursor marker may have
        // moved; an empty model is skipped since index(-1, …) would be invalid.
        emit dataChanged(index(0, 0), index(m_ids.size() - 1, m_cols.size() - 1));
        emit headerDataChanged(Qt::Vertical, 0, m_ids.size() - 1);
    }
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ids.size());
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cols.size());
}

QVariant DatasetModel::cellValue(int row, int column) const {
    const int fi = fieldIndex(column);
    if (fi < 0 || !m_ds->isOpen())
        return {};
    const int nr = newRow();
    if (row == nr)
        return m_ds->value(fi);
    // View rows after the new row are shifted back by one: with the new row at 2, view row 3 reads
    // dataset row 2.
    const int dsRow = (nr >= 0 && row > nr) ? row - 1 : row;
    if (dsRow < 0 || dsRow >= m_ds->recordCount())
        return {};
    // The edited row reads the edit buffer so unposted changes show; other rows read their stored
    // values.
    if (m_ds->state() == DataSetState::Edit && dsRow == m_ds->recNo())
        return m_ds->value(fi);
    return m_ds->rows()[dsRow].values.value(fi);
}

QString DatasetModel::displayText(int row, int column) const {
    if (column < 0 || column >= m_cols.size())
        return {};
    return displayValue(cellValue(row, column), m_cols[column].format);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_cols.size())
        return {};
    const GridColumn& c = m_cols[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        const QVariant v = cellValue(index.row(), index.column());
        // Hours and Money doubles are given to editors as plain two-decimal text without the money
        // formatting, for example 12.5 becomes "12.50".
        if (v.typeId() == QMetaType::Double && c.format != GridColumn::Format::Auto)
            return QString::number(v.toDouble(), 'f', 2);
        return displayValue(v);
    }
    case Qt::TextAlignmentRole:
        return int((c.numericTitle ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The raw value, so a caller can tell null from empty text, which DisplayRole cannot.
    case ValueRole:
        return cellValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= m_cols.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_cols[section].title;
        if (role == Qt::TextAlignmentRole)
            return int((m_cols[section].numericTitle ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        return {};
    }
    // The row marker: where the cursor is and what it is doing.
    if (role == Qt::DisplayRole) {
        // Only the current row gets a marker: a star while inserting, a pencil while editing, a
        // small triangle otherwise.
        if (section != currentRow())
            return QString();
        switch (m_ds->state()) {
        case DataSetState::Insert:
            return QStringLiteral("*");
        case DataSetState::Edit:
            return QStringLiteral("\u270E");
        default:
            return QStringLiteral("\u25B8");
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int fi = fieldIndex(index.column());
    // Editable only when the column maps to a field, the column is not read-only and the field is
    // not calculated; setData relies on this to index fields() safely.
    if (fi >= 0 && !m_cols[index.column()].readOnly && !m_ds->fields()[fi].calculated)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.model() != this || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Only the current row is written, and only while the view's picture of
    // the rows is the dataset's: an editor closing after the rows changed
    // must not write its text into another row.
    const int row = index.row();
    if (row != currentRow() || row >= m_ids.size())
        return false;
    // The new row is expected as -2; otherwise the snapshot must still hold the current record's
    // row id at this view row.
    const qint64 expected = newRow() >= 0 ? -2 : m_ds->rows().value(m_ds->recNo()).rowid;
    if (m_ids[row] != expected)
        return false;
    const int fi = fieldIndex(index.column());
    const FieldDef& f = m_ds->fields()[fi];
    QVariant v;
    // Strings are parsed by field type and refused text leaves the row untouched; other variants
    // are taken as given.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        v = parseTyped(f, value.toString(), &ok);
        if (!ok)
            return false;
    } else {
        v = value;
    }
    const QVariant now = m_ds->value(fi);
    const QVariant want = toFieldValue(f, v);
    // Equal means both null, or both non-null and equal after toFieldValue, for example clearing
    // an already empty cell.
    if (want.isNull() == now.isNull() && (want.isNull() || want == now))
        return true; // nothing changes: the row does not enter editing for it
    m_writing = true;
    const DataSetState before = m_ds->state();
    // beginEdit(false) means a grid edit on an empty dataset never starts a new row.
    bool ok = m_src ? m_src->beginEdit(false) : m_ds->edit();
    // Beginning the edit runs hooks and tells every listener: the row must
    // still be the one the view shows there.
    ok = ok && m_ds->isEditing() && currentRow() == row && currentIds() == m_ids;
    if (ok) {
        m_ds->setValue(fi, v);
        // Marking both the model and the source keeps moveToRow, in this or any other grid, from
        // cancelling a filled-in new row.
        if (m_ds->state() == DataSetState::Insert) {
            m_touched = true;
            if (m_src)
                m_src->markTouched();
        }
        emit dataChanged(index, index);
        if (m_src) {
            // notify() only when the state moved (for example browse to edit) so markers update;
            // valueChanged always goes out so bound controls reload that field.
            if (before != m_ds->state())
                m_src->notify();
            m_src->notifyValue(f.name);
        }
    }
    m_writing = false;
    return ok;
}

bool DatasetModel::needsReset() const {
    const QList<qint64> ids = currentIds();
    // indexOf gives -1 when no new row exists, so beginning or ending an insert always counts as a
    // change.
    return ids.size() != m_ids.size() || ids.indexOf(-2) != m_ids.indexOf(-2);
}

bool DatasetModel::moveToRow(int viewRow) {
    const int cur = currentRow();
    if (viewRow == cur)
        return true;
    // The row asked for is the row shown there now, by identity: writing the
    // pending row may move rows in the table's order.
    const qint64 want = (viewRow >= 0 && viewRow < m_ids.size()) ? m_ids[viewRow] : -1;
    bool ok = true;
    // An untouched new row is cancelled; anything else must pass checkBrowseMode, which can refuse
    // and stop the move.
    if (newRow() >= 0 && !newRowTouched())
        m_ds->cancel();
    else
        ok = m_ds->checkBrowseMode();
    if (ok && want >= 0)
        m_ds->locateRowid(want);
    else if (ok && want == -1)
        m_ds->moveTo(viewRow); // rows of a query carry no row id
    // Listeners are told even when the move was refused, so they show the row the dataset actually
    // kept.
    if (m_src)
        m_src->notify();
    return ok;
}

} // namespace qf::gui
