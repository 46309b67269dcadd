#pragma once
// Key upkeep of the activity grids: the key column (Class, Training, Trip,
// Event) is the activity's name, one blank and its date as M/d/yyyy. While
// the user edits, the grid keeps the key up to date on every change of cell
// and on Up or Down, and remembers the last key so that the row can be found
// again after the table was reordered or reopened.

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace qf::gui {

class DataGrid;

class KeyUpkeep : public QObject {
    Q_OBJECT
public:
    KeyUpkeep(DataGrid* grid, const QString& nameField, const QString& dateField,
              const QString& keyField);

    // Also remembers this field of the row (a member may have the same event
    // on several dates), and finds the row again by both.
    void setExtraField(const QString& field) { m_extraField = field; }

    // Runs the upkeep on the current row: nothing when the name or the date
    // is empty; otherwise remembers the key and writes it when it differs.
    void run();

    const QString& rememberedKey() const { return m_key; }
    const QVariant& rememberedExtra() const { return m_extra; }
    void setRememberedKey(const QString& key, const QVariant& extra = {});
    // Finds the row of the remembered key again; false when there is none.
    // A row being edited stays where it is (it is the row of the key).
    bool findAgain();

    // The key of a name and a date ("Bird Walk 3/9/2007"); empty when either
    // is empty.
    static QString keyOf(const QVariant& name, const QVariant& date);

private:
    QPointer<DataGrid> m_grid;
    QString m_nameField, m_dateField, m_keyField, m_extraField;
    QString m_key;
    QVariant m_extra;
};

} // namespace qf::gui
