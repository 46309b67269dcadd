/*
 * Binds form controls to fields of a dataset's current row in both directions. add() records each
 * widget with its field and a show function and shows the current value at once, while load() and
 * loadField() rerun those functions when the shared DataSource reports a change. User edits go
 * through write(), which begins editing via the source, sets the value, marks a new row touched
 * and notifies others. m_writing keeps the binding from reloading on its own notifications, and
 * m_loading keeps show-triggered signals from writing back. A post guard holds the row while a
 * number box holds unreadable text.
 */
#include "toolkit/fieldbinding.h"

#include "store/messages.h"
#include "store/typednumber.h"
#include "toolkit/datasetmodel.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/maskedbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qf::gui {

namespace {
// Each bound widget carries its dataset's address, which boundDataset() reads back.
constexpr const char* BoundDatasetProperty = "qfBoundDataset";
// The message for a number box's text that is no number (empty: none).
constexpr const char* UntakenProperty = "qfUntakenNumber";
} // namespace

FieldBinding::FieldBinding(Dataset& ds, QObject* parent)
    : QObject(parent), m_ds(&ds), m_src(DataSource::of(ds)) {
    if (m_src) {
        // The row is not written while a number box holds text that is no
        // number: the user is told and the text stays.
        m_src->addPostGuard(this, [this] {
            // The first box holding a message reports it and refuses the post; with no Messages
            // object available, the post is refused silently.
            for (const auto& e : m_entries) {
                const QString why =
                    e.widget ? e.widget->property(UntakenProperty).toString() : QString();
                if (why.isEmpty())
                    continue;
                if (Messages* m = m_messages ? m_messages : m_ds->messages())
                    m->error(why);
                return false;
            }
            return true;
        });
        connect(m_src, &DataSource::changed, this, [this] {
            // Skipped while this binding notifies, so the control being typed in keeps its text
            // and caret.
            if (!m_writing)
                load();
        });
        connect(m_src, &DataSource::valueChanged, this, [this](const QString& f) {
            if (!m_writing)
                loadField(f);
        });
    }
}

bool FieldBinding::hasRow() const {
    // A row exists while editing, including a new row in an empty dataset, or when there are rows
    // and recNo is not negative.
    return m_ds->isOpen() && (m_ds->isEditing() || (!m_ds->isEmpty() && m_ds->recNo() >= 0));
}

QVariant FieldBinding::currentValue(const QString& field) const {
    // Null when there is no row or no such field, so controls clear instead of showing stale
    // values.
    if (!hasRow() || !m_ds->hasField(field))
        return {};
    return m_ds->value(field);
}

Dataset* boundDataset(const QWidget* w) {
    return w ? static_cast<Dataset*>(w->property(BoundDatasetProperty).value<void*>()) : nullptr;
}

void FieldBinding::add(QWidget* w, const QString& field,
                       std::function<void(const QVariant&)> show) {
    w->setProperty(BoundDatasetProperty, QVariant::fromValue(static_cast<void*>(m_ds)));
    m_entries.append({w, field, std::move(show)});
    // show runs under m_loading so any signal the widget emits while being set does not write
    // back.
    m_loading = true;
    m_entries.last().show(currentValue(field));
    m_loading = false;
}

QString FieldBinding::fieldOf(QWidget* w) const {
    for (const auto& e : m_entries)
        if (e.widget == w)
            return e.field;
    return {};
}

void FieldBinding::load() {
    m_loading = true;
    for (const auto& e : m_entries)
        if (e.widget)
            e.show(currentValue(e.field));
    m_loading = false;
}

// Field names match case-insensitively, as in write().
void FieldBinding::loadField(const QString& field) {
    m_loading = true;
    for (const auto& e : m_entries)
        if (e.widget && e.field.compare(field, Qt::CaseInsensitive) == 0)
            e.show(currentValue(e.field));
    m_loading = false;
}

bool FieldBinding::write(const QString& field, const QVariant& value) {
    // Writes caused by showing a value are ignored and reported as success.
    if (m_loading)
        return true;
    // A counter, not a flag, because write() nests notify() calls under it.
    ++m_writing;
    const DataSetState before = m_ds->state();
    // Whether an empty dataset may begin a new row here depends on m_allowInsert.
    bool ok = m_src ? m_src->beginEdit(m_allowInsert) : m_ds->edit();
    if (ok) {
        m_ds->setValue(field, value);
        if (m_src)
            m_src->markTouched();
    }
    --m_writing;
    if (!ok) {
        // When editing is refused, the typed change is discarded and the stored values are shown
        // again.
        load(); // the row cannot be edited: show what it holds
        return false;
    }
    if (m_src) {
        // The row changed state, for example browse to insert, so other listeners are told; this
        // binding is skipped by m_writing, so it reloads its other fields itself and leaves the
        // one being typed in alone.
        if (before != m_ds->state()) {
            // A new row may have been begun (its number, its defaults).
            ++m_writing;
            m_src->notify();
            --m_writing;
            m_loading = true;
            for (const auto& e : m_entries)
                if (e.widget && e.field.compare(field, Qt::CaseInsensitive) != 0)
                    e.show(currentValue(e.field));
            m_loading = false;
        }
        ++m_writing;
        m_src->notifyValue(field);
        --m_writing;
    }
    return true;
}

// write() skips this binding's own reload, so the cleared field's controls are refreshed here.
bool FieldBinding::clearField(const QString& field) {
    if (!write(field, QVariant()))
        return false;
    loadField(field);
    return true;
}

void FieldBinding::bind(QLineEdit* w, const QString& field) {
    const FieldDef& f = m_ds->fieldDef(field);
    if (f.type == FieldType::Text && f.width > 0)
        w->setMaxLength(f.width);
    add(w, field, [this, w](const QVariant& v) {
        // Text that is no number stays in its box while the row is edited.
        if (!w->property(UntakenProperty).toString().isEmpty() && m_ds->isEditing())
            return;
        w->setProperty(UntakenProperty, QString());
        const QString t = displayValue(v);
        if (w->text() != t)
            w->setText(t);
    });
    // textEdited comes only from the user. Number text the reader refuses still puts the row into
    // editing with its old value, and the reason is stored on the box for the post guard; readable
    // text clears the mark.
    connect(w, &QLineEdit::textEdited, this, [this, w, field](const QString& t) {
        const FieldDef& fd = m_ds->fieldDef(field);
        const bool number = fd.type == FieldType::Int16 || fd.type == FieldType::Int32 ||
                            fd.type == FieldType::Real;
        QVariant v;
        QString why;
        if (number && !readTypedValue(fd.type, t, &v, &why)) {
            // A number box keeps what was typed; the row enters editing
            // with its last value and is not written while the text is
            // there.
            if (write(field, currentValue(field)))
                w->setProperty(UntakenProperty, why);
            return;
        }
        w->setProperty(UntakenProperty, QString());
        bool ok = false;
        v = parseTyped(fd, t, &ok);
        // Text refused by parseTyped writes nothing, leaving the field's old value.
        if (ok)
            write(field, v);
    });
}

void FieldBinding::bind(QPlainTextEdit* w, const QString& field) {
    add(w, field, [w](const QVariant& v) {
        const QString t = v.toString();
        if (w->toPlainText() != t)
            w->setPlainText(t);
    });
    connect(w, &QPlainTextEdit::textChanged, this, [this, w, field] {
        // textChanged also fires from setPlainText while loading, hence the check.
        if (m_loading)
            return;
        const QString t = w->toPlainText();
        write(field, t.isEmpty() ? QVariant() : QVariant(t));
    });
}

void FieldBinding::bind(QCheckBox* w, const QString& field) {
    // Null shows as unchecked.
    add(w, field, [w](const QVariant& v) { w->setChecked(!v.isNull() && v.toBool()); });
    connect(w, &QCheckBox::clicked, this, [this, field](bool on) { write(field, on); });
}

void FieldBinding::bind(DateBox* w, const QString& field) {
    add(w, field, [w](const QVariant& v) {
        const QDate d = v.toDate();
        // The date is also reset when emptiness disagrees with validity: an empty box for a valid
        // date, or a filled box for a null one.
        if (w->date() != d || (w->isEmpty() == d.isValid()))
            w->setDate(d);
    });
    connect(w, &DateBox::dateEdited, this, [this, field](const QDate& d) {
        write(field, d.isValid() ? QVariant(d) : QVariant());
    });
    w->setInvalidHandler([this](const QString& text) {
        Messages* m = m_messages ? m_messages : m_ds->messages();
        if (m)
            m->error(invalidDateMessage(text));
    });
}

void FieldBinding::bind(MaskedBox* w, const QString& field) {
    add(w, field, [w](const QVariant& v) {
        if (w->storedValue() != v || v.isNull() != w->storedValue().isNull())
            w->setStoredValue(v);
    });
    connect(w, &MaskedBox::valueEdited, this,
            [this, field](const QVariant& stored) { write(field, stored); });
    w->setRefusedHandler([this](const QString& message) {
        if (Messages* m = m_messages ? m_messages : m_ds->messages())
            m->error(message);
    });
}

void FieldBinding::bind(QComboBox* w, const QString& field) {
    add(w, field, [w](const QVariant& v) {
        const QString t = v.toString();
        if (w->isEditable()) {
            if (w->currentText() != t)
                w->setEditText(t);
        } else {
            // MatchFixedString matches text case-insensitively; a null value or no match gives
            // index -1, which clears the choice.
            w->setCurrentIndex(v.isNull() ? -1 : w->findText(t, Qt::MatchFixedString));
        }
    });
    if (w->isEditable()) {
        // Every keystroke is written, empty text as null; picking an item writes that item's text.
        connect(w->lineEdit(), &QLineEdit::textEdited, this, [this, field](const QString& t) {
            write(field, t.isEmpty() ? QVariant() : QVariant(t));
        });
        connect(w, &QComboBox::activated, this,
                [this, w, field](int i) { write(field, w->itemText(i)); });
    } else {
        connect(w, &QComboBox::activated, this, [this, w, field](int i) {
            write(field, i < 0 ? QVariant() : QVariant(w->itemText(i)));
        });
    }
}

// Items carry their stored value in UserRole: the shown item is the one whose data matches, and
// picking writes that data, not the visible text.
void FieldBinding::bindLookup(QComboBox* w, const QString& field) {
    add(w, field, [w](const QVariant& v) {
        w->setCurrentIndex(
            v.isNull() ? -1 : w->findData(v.toString(), Qt::UserRole, Qt::MatchFixedString));
    });
    connect(w, &QComboBox::activated, this,
            [this, w, field](int i) { write(field, i < 0 ? QVariant() : w->itemData(i)); });
}

void FieldBinding::bindDisplay(QLabel* w, const QString& field,
                               std::function<QString(const QVariant&)> format) {
    // A label is display-only: no signal is connected, and without a format the shared
    // displayValue text is used.
    add(w, field,
        [w, format](const QVariant& v) { w->setText(format ? format(v) : displayValue(v)); });
}

} // namespace qf::gui
