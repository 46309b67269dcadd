/*
 * Keeps a grid row's key field equal to keyOf(name, date), running on each cell change and each Up
 * or Down release. It remembers the last key, and an optional extra value, so that findAgain can
 * locate the row later.
 */
#include "toolkit/keyupkeep.h"

#include "store/dates.h"
#include "toolkit/datagrid.h"

namespace qf::gui {

KeyUpkeep::KeyUpkeep(DataGrid* grid, const QString& nameField, const QString& dateField,
                     const QString& keyField)
    : QObject(grid), m_grid(grid), m_nameField(nameField), m_dateField(dateField),
      m_keyField(keyField) {
    connect(grid, &DataGrid::cellChanged, this, &KeyUpkeep::run);
    connect(grid, &DataGrid::upDownReleased, this, &KeyUpkeep::run);
}

QString KeyUpkeep::keyOf(const QVariant& name, const QVariant& date) {
    if (name.isNull() || date.isNull() || name.toString().isEmpty())
        return {};
    // A date arrives either as a QDate or as stored text, which parseStoredDate reads; an
    // unreadable date gives an empty key.
    const QDate d =
        date.typeId() == QMetaType::QDate ? date.toDate() : parseStoredDate(date.toString());
    if (!d.isValid())
        return {};
    return name.toString() + QLatin1Char(' ') + shortDate(d);
}

void KeyUpkeep::run() {
    if (!m_grid)
        return;
    Dataset& ds = m_grid->dataset();
    // An empty dataset is skipped unless a new row is being edited.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    const QString key = keyOf(ds.value(m_nameField), ds.value(m_dateField));
    if (key.isEmpty())
        return;
    // The key is remembered even when the row already holds it, so findAgain targets the row last
    // visited.
    m_key = key;
    if (!m_extraField.isEmpty())
        m_extra = ds.value(m_extraField);
    if (ds.text(m_keyField) == key)
        return;
    DataSource* src = m_grid->source();
    // When the row cannot enter editing nothing is written; the repaint after notifyValue shows
    // the new key in the grid at once.
    if (!src->beginEdit(false))
        return;
    ds.setValue(m_keyField, key);
    src->notifyValue(m_keyField);
    m_grid->view()->viewport()->update();
}

void KeyUpkeep::setRememberedKey(const QString& key, const QVariant& extra) {
    m_key = key;
    m_extra = extra;
}

bool KeyUpkeep::findAgain() {
    if (!m_grid || m_key.isEmpty())
        return false;
    Dataset& ds = m_grid->dataset();
    // A row being edited is the row of the key itself: there is nothing to
    // find, and finding must not write it on the way.
    if (ds.isEditing())
        return true;
    bool found;
    if (!m_extraField.isEmpty())
        found = ds.locate(QStringList{m_keyField, m_extraField}, QVariantList{m_key, m_extra});
    else
        found = ds.locate(m_keyField, m_key);
    m_grid->source()->notify();
    return found;
}

} // namespace qf::gui
