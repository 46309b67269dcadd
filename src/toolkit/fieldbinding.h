#pragma once
// Binds form controls to the fields of a dataset's current row. Controls
// show the current row (the edit buffer while editing) and every change the
// user makes is written into the row at once: the row enters editing on the
// first keystroke, so moving away, the navigator's Post or closing the
// screen writes it. Record rules stay on the dataset; this only carries
// values back and forth.

#include "toolkit/datasource.h"

#include <QMap>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace qf {
class Messages;
}

namespace qf::gui {

class DateBox;
class MaskedBox;

// The dataset a form control is bound to (null for other widgets): a new
// row begun in a grid is still the row being worked on when the focus goes
// to a control of the same dataset (its Comments box).
Dataset* boundDataset(const QWidget* w);

class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(Dataset& ds, QObject* parent = nullptr);

    Dataset& dataset() const { return *m_ds; }
    DataSource* source() const { return m_src; }
    // Typing into the controls of an empty dataset begins a new row (the
    // default); without it the controls refuse the typing.
    void setAllowInsert(bool on) { m_allowInsert = on; }
    // Where a date box reports text that is not a date.
    void setMessages(Messages* m) { m_messages = m; }

    void bind(QLineEdit* w, const QString& field);
    void bind(QPlainTextEdit* w, const QString& field);
    void bind(QCheckBox* w, const QString& field);
    void bind(DateBox* w, const QString& field);
    void bind(MaskedBox* w, const QString& field);
    // A list: a fixed list stores the picked text; a list that accepts
    // typing stores the typed text.
    void bind(QComboBox* w, const QString& field);
    // A lookup list: shows item texts, stores the item data (a State list
    // shows the state's name and stores its code).
    void bindLookup(QComboBox* w, const QString& field);
    // A read-only display.
    void bindDisplay(QLabel* w, const QString& field,
                     std::function<QString(const QVariant&)> format = {});

    // The field a control shows, or an empty text.
    QString fieldOf(QWidget* w) const;
    // Writes a value into the current row (entering editing first). False
    // when the row cannot be edited.
    bool write(const QString& field, const QVariant& value);
    // Empties a field of the current row and its controls (field clearing).
    bool clearField(const QString& field);

    // Shows the current row in every control.
    void load();
    void loadField(const QString& field);

private:
    struct Entry {
        QPointer<QWidget> widget;
        QString field;
        std::function<void(const QVariant&)> show;
    };
    void add(QWidget* w, const QString& field, std::function<void(const QVariant&)> show);
    QVariant currentValue(const QString& field) const;
    bool hasRow() const;

    Dataset* m_ds;
    QPointer<DataSource> m_src;
    Messages* m_messages = nullptr;
    QList<Entry> m_entries;
    bool m_allowInsert = true;
    bool m_loading = false;
    int m_writing = 0;
};

} // namespace qf::gui
