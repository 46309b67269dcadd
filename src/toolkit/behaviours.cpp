/*
 * Attaches the shared screen behaviours to controls that already exist, either through an
 * EventHook that filters one widget's events or through a grid's entered and exited signals.
 * EventHook is a child of the widget it watches, so it is deleted with that widget and needs no
 * other owner. The two focus-out hooks skip popups, window switches and hidden boxes, so only a
 * real move of the focus elsewhere posts a row or sends the focus back. queryList and fillList are
 * meant to be used together to fill a pick list from one statement.
 */
#include "toolkit/behaviours.h"

#include "store/datamodule.h"
#include "toolkit/datagrid.h"
#include "toolkit/datasource.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/utilities.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qf::gui {

namespace {

// Runs a function on one kind of event of one widget.
class EventHook : public QObject {
public:
    // The hook installs itself as the target's event filter. The function sees every event the
    // target gets, and returning true stops that event there.
    EventHook(QObject* target, std::function<bool(QEvent*)> fn)
        : QObject(target), m_fn(std::move(fn)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return m_fn(e); }

private:
    std::function<bool(QEvent*)> m_fn;
};

// Tab, Shift+Tab and a shortcut count as the keyboard leaving a box. A mouse click or any other
// reason does not.
bool isKeyboardExit(Qt::FocusReason r) {
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
}

} // namespace

QStringList queryList(TDataModuleQF& dm, const QString& sql, const QVariantList& binds) {
    QStringList out;
    Query& q = dm.QuerySearch;
    // The shared query is closed before it gets the new statement and closed again at the end, so
    // it is always left closed, whatever it held before.
    q.close();
    q.setSql(sql, binds);
    if (q.open()) {
        // Rows with no first value, or a null one, are skipped, so the list can be shorter than
        // the result.
        for (const Row& r : q.rows())
            if (!r.values.isEmpty() && !r.values[0].isNull())
                out << r.values[0].toString();
    }
    q.close();
    return out;
}

void fillList(QComboBox* list, const QStringList& items) {
    const QString keep = list->isEditable() ? list->currentText() : QString();
    list->clear();
    list->addItems(items);
    // No item is left chosen. An editable list then gets back the text it showed before the clear.
    list->setCurrentIndex(-1);
    if (list->isEditable())
        list->setEditText(keep);
}

void fillStates(QComboBox* list, TDataModuleQF& dm) {
    list->clear();
    Table& t = dm.TableStates;
    // An unopened States table is opened here and is left open afterwards.
    if (!t.isOpen())
        t.open();
    for (const Row& r : t.rows()) {
        // A missing column gives a null value, which shows and stores as an empty text.
        const QVariant code = r.values.value(t.fieldIndex(QStringLiteral("StateCode")));
        const QVariant name = r.values.value(t.fieldIndex(QStringLiteral("State")));
        list->addItem(name.toString(), code.toString());
    }
    list->setCurrentIndex(-1);
}

void installFieldClearing(QComboBox* list, FieldBinding* binding, const QString& field) {
    new EventHook(list, [binding, field, list](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() != Qt::Key_Delete && ke->key() != Qt::Key_Backspace)
            return false;
        // The field is emptied before the list handles the key itself.
        binding->clearField(field);
        list->update();
        return false; // the key goes on
    });
}

void installMailTo(QLineEdit* email, Messages* messages) {
    new EventHook(email, [email, messages](QEvent* e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        const QString address = email->text().trimmed();
        if (address.isEmpty())
            return false;
        sendMail(messages, QStringLiteral("Quillfern: "), QString(), QString(), address, address);
        // The double click is taken, so the box does not go on to handle it.
        return true;
    });
}

void installNotesExit(QWidget* notes, Dataset& table, QWidget* findBox) {
    Dataset* t = &table;
    new EventHook(notes, [notes, t, findBox](QEvent* e) {
        if (e->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
            !notes->isVisible())
            return false;
        if (t->isEditing()) {
            // The outcome of the post is shown either way. A refused row calls the focus back, and
            // the row stays in editing.
            const bool ok = t->post();
            DataSource::of(*t)->notify();
            if (!ok) {
                notes->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
        if (findBox && isKeyboardExit(reason))
            findBox->setFocus(Qt::OtherFocusReason);
        return false;
    });
}

void installCommentsExit(QWidget* comments, DataGrid* grid, std::function<void()> findAgain) {
    new EventHook(comments, [comments, grid, findAgain](QEvent* e) {
        if (e->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
            !comments->isVisible())
            return false;
        // A mouse click elsewhere (a cell of another grid) is honoured; the
        // keyboard leaving the box goes back to the first grid.
        if (!isKeyboardExit(reason))
            return false;
        // The column is chosen before the view gets the focus, so the editor opens on column 0.
        grid->selectColumn(0);
        grid->view()->setFocus(Qt::OtherFocusReason);
        if (findAgain)
            findAgain();
        return false;
    });
}

void installEditOnEnter(DataGrid* grid) {
    QObject::connect(grid, &DataGrid::entered, grid, [grid] { grid->source()->beginEdit(true); });
}

void installPostOnExit(DataGrid* grid, bool alsoNewRows) {
    QObject::connect(grid, &DataGrid::exited, grid, [grid, alsoNewRows] {
        Dataset& ds = grid->dataset();
        const DataSetState st = ds.state();
        // An edited row is always written. A new row is written only when alsoNewRows is set;
        // otherwise it stays pending. A refused post is not reported here.
        if (st == DataSetState::Edit || (alsoNewRows && st == DataSetState::Insert)) {
            ds.post();
            grid->source()->notify();
        }
    });
}

void installColumnZeroOnExit(DataGrid* grid) {
    QObject::connect(grid, &DataGrid::exited, grid, [grid] { grid->selectColumn(0); });
}

} // namespace qf::gui
