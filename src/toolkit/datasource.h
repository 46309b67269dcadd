#pragma once
// The link between one dataset and the widgets that show it. Every widget
// that shows a dataset (grids, bound form controls, navigators, footers)
// listens to the one DataSource of that dataset; it learns of every move,
// write, insert and cancel through the dataset's own hooks, and of changes
// a widget makes itself through notify().

#include "store/dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace qf::gui {

class DataSource : public QObject {
    Q_OBJECT
public:
    // The one source of a dataset, made on first use. It lives exactly as long
    // as the dataset: the dataset's hooks own it.
    static DataSource* of(Dataset& ds);

    Dataset& dataset() const { return *m_ds; }

    // Tells every listener that rows, the current row or the state may have
    // changed (called by widgets after an action of their own).
    void notify();
    // Tells listeners that one value of the current row was assigned.
    void notifyValue(const QString& field) { emit valueChanged(field); }

    // Starts editing the current row; an empty dataset begins a new row when
    // allowInsert is true. False when a hook refused or there is no row.
    bool beginEdit(bool allowInsert = true);

    // Whether something was typed into the row being inserted, by any grid
    // or control over this dataset: a new row begun in one grid and filled
    // in another is not an empty row to be dropped.
    bool newRowTouched() const { return m_touched && m_ds->state() == DataSetState::Insert; }
    void markTouched() { m_touched = m_ds->state() == DataSetState::Insert; }

    // A check that runs before the dataset writes its row: a widget holding
    // text it could not take in (a date without its year) says so and
    // returns false, and the row stays in editing. The check goes with its
    // owner.
    void addPostGuard(QObject* owner, std::function<bool()> check);

    ~DataSource() override;

signals:
    // The rows, the current row, the values or the state may have changed.
    void changed();
    // A value of the current row was assigned from a widget.
    void valueChanged(const QString& field);

private:
    explicit DataSource(Dataset& ds);
    Dataset* m_ds;
    bool m_notifying = false, m_again = false;
    bool m_touched = false;
    struct Guard {
        QPointer<QObject> owner;
        std::function<bool()> check;
    };
    QList<Guard> m_guards;
    bool guardsPass();
};

} // namespace qf::gui
