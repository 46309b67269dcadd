#pragma once
// The controls of the person name block shared by the person screens
// (prefix, names, address, state, zip code, phones, email), the labelled
// columns they are laid out in, and their binding to the person's table.

#include <QString>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace qf::gui {

class FieldBinding;
class MaskedBox;

// A column of labelled controls, each caption above its control.
class FieldColumn {
public:
    explicit FieldColumn(QBoxLayout* into);
    // Adds a caption and its control; returns the caption label.
    QLabel* add(const QString& caption, QWidget* control);
    void addWidget(QWidget* w);
    void addStretch();
    QVBoxLayout* layout() const { return m_layout; }

private:
    QVBoxLayout* m_layout;
};

// A caption of the read-only displays ("Active:"), a value beside it.
QLabel* displayValueLabel(QWidget* parent);

struct PersonFields {
    QLineEdit *prefix = nullptr, *firstName = nullptr, *lastName = nullptr, *suffix = nullptr,
              *address = nullptr, *city = nullptr, *email = nullptr;
    QComboBox* state = nullptr;
    MaskedBox *zipCode = nullptr, *homePhone = nullptr, *workPhone = nullptr;

    // Creates the controls (not yet in a layout).
    void create(QWidget* parent);
    // Binds them to the fields of the same names.
    void bind(FieldBinding& b);
    // Binds the name, address and email controls only (a table whose phone
    // fields are named otherwise binds its phones itself).
    void bindNameAndAddress(FieldBinding& b);
    // Adds the name and address controls, in screen order (prefix to zip
    // code), to a column; an organization box, when given, comes after the
    // suffix.
    void addNameAndAddress(FieldColumn& column, QWidget* organization = nullptr) const;
};

} // namespace qf::gui
