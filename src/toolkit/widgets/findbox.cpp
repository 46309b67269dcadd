#include "toolkit/widgets/findbox.h"

#include "store/dataset.h"
#include "toolkit/datasource.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace qf::gui {

FindBox::FindBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The beginning of a name completes to the first name of the list that
    // begins so, ignoring letter case, as a drop-down box does: "you" shows
    // "Young, Alice" with the rest selected, and leaving the box finds it.
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    setCompleter(completer);
    setMaxVisibleItems(16);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(18);
}

void FindBox::setSearch(Dataset* table, const QString& numberField, int* currentPerson) {
    m_table = table;
    m_numberField = numberField;
    m_currentPerson = currentPerson;
}

void FindBox::setNames(const QStringList& names) {
    // A plain list model: a chapter's few thousand names are made and
    // dropped with the screen far faster than as separate items.
    if (auto* list = qobject_cast<QStringListModel*>(model())) {
        list->setStringList(names);
    } else {
        auto* m = new QStringListModel(names, this);
        setModel(m);
        completer()->setModel(m);
    }
    setCurrentIndex(-1);
    clearEditText();
}

void FindBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    // Opening the list or switching windows is not leaving the box.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (m_busy || !isVisible())
        return;
    findNow();
}

bool FindBox::findNow() {
    const QString text = currentText();
    if (text.isEmpty() || !m_table)
        return false; // leaving an empty box does nothing
    m_busy = true;
    DataSource* src = DataSource::of(*m_table);
    bool found = false;
    // A pending row is written first; a refusal has shown its own message.
    if (m_table->checkBrowseMode()) {
        const int width = m_table->fieldDef(QStringLiteral("ReverseName")).width;
        found = (width <= 0 || text.size() <= width) &&
                m_table->locate(QStringLiteral("ReverseName"), text, Qt::CaseInsensitive);
        src->notify();
        if (found) {
            if (m_currentPerson && !m_table->isNull(m_numberField))
                *m_currentPerson = m_table->value(m_numberField).toInt();
            if (!m_emptyAfter) {
                setCurrentIndex(-1);
                clearEditText();
            }
            if (m_target)
                m_target();
            if (m_emptyAfter) {
                setCurrentIndex(-1);
                clearEditText();
            }
            emit personFound();
        } else {
            if (m_messages)
                m_messages->error(text + QStringLiteral(" was not found!"));
            setCurrentIndex(-1);
            clearEditText();
            setFocus(Qt::OtherFocusReason);
        }
    } else {
        src->notify();
    }
    m_busy = false;
    return found;
}

} // namespace qf::gui
