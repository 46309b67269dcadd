/*
 * Builds the person name block: PersonFields creates the controls with fixed object names, binds
 * them through a FieldBinding, and places the name and address controls into a FieldColumn, a
 * vertical layout of caption-above-control pairs. create must run before bind or
 * addNameAndAddress, which use the created pointers.
 */
#include "toolkit/personfields.h"

#include "toolkit/fieldbinding.h"
#include "toolkit/widgets/maskedbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qf::gui {

// The column's layout has no margins and 2-pixel spacing and is added to into at once, so its
// place follows the moment of construction.
FieldColumn::FieldColumn(QBoxLayout* into) : m_layout(new QVBoxLayout) {
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(0, 0, 0, 0);
    into->addLayout(m_layout);
}

QLabel* FieldColumn::add(const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    // The extra 4-pixel gap goes only between pairs, never above the first caption.
    if (m_layout->count() > 0)
        m_layout->addSpacing(4);
    m_layout->addWidget(label);
    m_layout->addWidget(control);
    return label;
}

void FieldColumn::addWidget(QWidget* w) {
    m_layout->addWidget(w);
}

void FieldColumn::addStretch() {
    m_layout->addStretch(1);
}

QLabel* displayValueLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    // Selectable by mouse so the shown value can be copied; it is not editable.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(80);
    return l;
}

void PersonFields::create(QWidget* parent) {
    prefix = new QLineEdit(parent);
    firstName = new QLineEdit(parent);
    lastName = new QLineEdit(parent);
    suffix = new QLineEdit(parent);
    address = new QLineEdit(parent);
    city = new QLineEdit(parent);
    state = new QComboBox(parent);
    // Up to 16 states show before the list scrolls.
    state->setMaxVisibleItems(16);
    zipCode = new MaskedBox(MaskedBox::Pattern::Zip, parent);
    homePhone = new MaskedBox(MaskedBox::Pattern::Phone, parent);
    workPhone = new MaskedBox(MaskedBox::Pattern::Phone, parent);
    email = new QLineEdit(parent);
    email->setToolTip(QStringLiteral("Double-click to write an email to this address"));
    prefix->setObjectName("EditPrefix");
    firstName->setObjectName("EditFirstName");
    lastName->setObjectName("EditLastName");
    suffix->setObjectName("EditSuffix");
    address->setObjectName("EditAddress");
    city->setObjectName("EditCity");
    state->setObjectName("ComboState");
    zipCode->setObjectName("EditZipCode");
    homePhone->setObjectName("EditHomePhone");
    workPhone->setObjectName("EditWorkPhone");
    email->setObjectName("EditEmail");
}

void PersonFields::bind(FieldBinding& b) {
    bindNameAndAddress(b);
    // The phones are bound after the name and address; bindNameAndAddress alone leaves them to the
    // caller.
    b.bind(homePhone, "HomePhone");
    b.bind(workPhone, "WorkPhone");
}

void PersonFields::bindNameAndAddress(FieldBinding& b) {
    b.bind(prefix, "Prefix");
    b.bind(firstName, "FirstName");
    b.bind(lastName, "LastName");
    b.bind(suffix, "Suffix");
    b.bind(address, "Address");
    b.bind(city, "City");
    // State is a lookup: the combo must hold items whose data are the stored values.
    b.bindLookup(state, "State");
    b.bind(zipCode, "ZipCode");
    b.bind(email, "Email");
}

// Phones and email are not placed here; the screen lays them out itself.
void PersonFields::addNameAndAddress(FieldColumn& column, QWidget* organization) const {
    column.add("Prefix", prefix);
    column.add("First Name", firstName);
    column.add("Last Name", lastName);
    column.add("Suffix", suffix);
    if (organization)
        column.add("Organization", organization);
    column.add("Address", address);
    column.add("City", city);
    column.add("State", state);
    column.add("ZipCode", zipCode);
}

} // namespace qf::gui
