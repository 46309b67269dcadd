#pragma once
// The Contacts screen: one outside person the chapter works with at a time
// (instructors, speakers, event contacts), the kinds of activity the
// contact helps with, and the contact's level in each field of expertise.

#include "screens/people/personform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qf::gui {

class DataGrid;
class DbNavigator;
class FieldBinding;
class FindBox;

class TFormContact : public TPersonForm {
    Q_OBJECT
public:
    explicit TFormContact(TDataModuleQF& dm, QWidget* parent = nullptr);

    // The contact navigator's delete hook.
    void deleteContact();
    // Gives the current contact one expertise-level row per expertise, all
    // without a level (no confirmation).
    void ButtonResetExpertiseClick();
    // The program's pictures show the contact with the most rated kinds of
    // expertise.
    void prepareForPicture() override;

    QLineEdit* organization() const { return m_organization; }
    QCheckBox* classBox() const { return m_class; }
    QCheckBox* fieldTripBox() const { return m_fieldTrip; }
    QCheckBox* trainingBox() const { return m_training; }
    QCheckBox* volunteerBox() const { return m_volunteer; }
    DataGrid* expertiseGrid() const { return m_expertise; }
    DbNavigator* contactNavigator() const { return m_contactNav; }
    DbNavigator* expertiseNavigator() const { return m_expertiseNav; }
    QPushButton* resetExpertiseButton() const { return m_reset; }

protected:
    void showActions() override;

private:
    void build();

    QLineEdit* m_organization = nullptr;
    QCheckBox *m_class = nullptr, *m_fieldTrip = nullptr, *m_training = nullptr,
              *m_volunteer = nullptr;
    DataGrid* m_expertise = nullptr;
    DbNavigator *m_contactNav = nullptr, *m_expertiseNav = nullptr;
    QPushButton* m_reset = nullptr;
};

} // namespace qf::gui
