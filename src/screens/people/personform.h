#pragma once
// The frame the person screens (members, applicants, contacts, friends)
// share: the binding to the person's table, the person controls, the find
// box, the notes box and the bold ID number; the outer layout with the ID
// row and the body the screen fills; the find box and navigator along the
// bottom, and the navigator remembering the person it moves to. Each
// screen adds its own controls, columns and buttons.

#include "toolkit/childform.h"
#include "toolkit/personfields.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace qf::gui {

class DbNavigator;
class FieldBinding;
class FindBox;

class TPersonForm : public TChildForm {
    Q_OBJECT
public:
    using TChildForm::TChildForm;

    // The controls, for the window's own use and for tests.
    FindBox* findBox() const { return m_find; }
    const PersonFields& person() const { return m_person; }
    QPlainTextEdit* notes() const { return m_notes; }
    QLabel* idLabel() const { return m_id; }
    FieldBinding* binding() const { return m_binding; }

protected:
    // Creates the binding to table, the person controls and the find box
    // named findName. Called first, before the screen's own controls.
    void createPersonControls(Table& table, const QString& findName);
    // Creates the notes box and the ID label named idName, after the
    // screen's own controls.
    void createNotesAndId(const QString& idName);
    // The screen's outer layout, with the "ID Number:" row on top when
    // withIdRow; returns the body row the screen lays its columns in.
    QHBoxLayout* frameLayout(bool withIdRow);
    // The "ID Number:" caption and the ID label, for a screen that shows
    // them elsewhere than on top.
    QHBoxLayout* idNumberRow();
    // The find box with its caption and the navigator, added along the
    // bottom; returns the row for the screen's own buttons.
    QHBoxLayout* addFindRow(const QString& caption, DbNavigator* navigator);
    // Insert on the navigator puts the cursor in the first field; any other
    // button remembers the person now current (numberField of table). With
    // firstWhenUnknown, a row without a number moves to the first row.
    void rememberOnNavigation(DbNavigator* navigator, Table& table, const QString& numberField,
                              bool firstWhenUnknown = false);
    // The find box searches table by numberField (currentPerson, when
    // given, follows it) and then puts the cursor in the first field.
    void setUpFind(Table& table, const QString& numberField, int* currentPerson,
                   bool emptyAfterTarget);
    // Tab from each control of order to the next.
    void chainTabOrder(const QList<QWidget*>& order);
    void focusFirstField();

    PersonFields m_person;
    FindBox* m_find = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_id = nullptr;
    FieldBinding* m_binding = nullptr;

private:
    QVBoxLayout* m_root = nullptr;
};

} // namespace qf::gui
