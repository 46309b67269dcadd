/*
 * Builds the parts every person screen shares and wires the find box and navigator to the person
 * table. A screen calls createPersonControls first and createNotesAndId after its own controls.
 * m_id must exist before frameLayout or idNumberRow place it, and frameLayout must run before
 * addFindRow, which appends to m_root. Both navigation and a successful find end with the cursor
 * in the first person field.
 */
#include "screens/people/personform.h"

#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qf::gui {

void TPersonForm::createPersonControls(Table& table, const QString& findName) {
    // The binding has the form as its parent and carries the data module's message sink for its
    // errors.
    m_binding = new FieldBinding(table, this);
    m_binding->setMessages(dm().messages());
    m_person.create(this);
    m_find = new FindBox(this);
    m_find->setObjectName(findName);
}

void TPersonForm::createNotesAndId(const QString& idName) {
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName("MemoNotes");
    m_notes->setTabChangesFocus(true);
    m_id = new QLabel(this);
    m_id->setObjectName(idName);
    QFont bold = m_id->font();
    bold.setBold(true);
    m_id->setFont(bold);
    m_id->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_id->setMinimumWidth(50);
}

QHBoxLayout* TPersonForm::frameLayout(bool withIdRow) {
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(12, 10, 12, 10);
    m_root->setSpacing(10);
    if (withIdRow)
        m_root->addLayout(idNumberRow());
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    m_root->addLayout(body, 1);
    return body;
}

QHBoxLayout* TPersonForm::idNumberRow() {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("ID Number:"), this));
    row->addWidget(m_id);
    row->addStretch(1);
    return row;
}

QHBoxLayout* TPersonForm::addFindRow(const QString& caption, DbNavigator* navigator) {
    auto* row = findAndNavigatorRow(this, caption, m_find, navigator);
    m_root->addLayout(row);
    return row;
}

// table is captured by reference, so it must live as long as the form does.
void TPersonForm::rememberOnNavigation(DbNavigator* navigator, Table& table,
                                       const QString& numberField, bool firstWhenUnknown) {
    connect(navigator, &DbNavigator::clicked, this,
            [this, &table, numberField, firstWhenUnknown](NavButton b) {
                if (b == NavButton::Insert) {
                    focusFirstField();
                    return;
                }
                // The fallback to the first row happens only when the row had no usable number,
                // firstWhenUnknown is set, and the table is open and not being edited. The notify
                // makes bound controls reload the new row.
                if (!rememberPerson(table, numberField) && firstWhenUnknown && table.isOpen() &&
                    !table.isEditing()) {
                    table.first();
                    DataSource::of(table)->notify();
                }
            });
}

void TPersonForm::setUpFind(Table& table, const QString& numberField, int* currentPerson,
                            bool emptyAfterTarget) {
    m_find->setMessages(dm().messages());
    m_find->setSearch(&table, numberField, currentPerson);
    m_find->setTarget([this] { focusFirstField(); }, emptyAfterTarget);
}

// Links each widget to the next: a list of n widgets sets n-1 links, and a list of zero or one
// sets none.
void TPersonForm::chainTabOrder(const QList<QWidget*>& order) {
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// m_person.prefix exists only after createPersonControls has run.
void TPersonForm::focusFirstField() {
    m_person.prefix->setFocus(Qt::OtherFocusReason);
}

} // namespace qf::gui
