#pragma once
// The Applicants screen: one applicant at a time, with the dates of the
// application's progress, and "Create member", which turns the applicant
// into a member keeping the applicant's number.

#include "app/childform.h"
#include "screens/personfields.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qf::gui {

class DateBox;
class DbNavigator;
class FieldBinding;
class FindBox;

class TFormApps : public TChildForm {
    Q_OBJECT
public:
    explicit TFormApps(TDataModuleQF& dm, QWidget* parent = nullptr);

    // Turns the current applicant into a member (asks first). True when the
    // member was created and the applicant deleted.
    bool ButtonCreateMemberClick();
    // The navigator's delete hook.
    void deleteApplicant();
    // The three date order tests on the dates shown in the boxes.
    void checkDateOrder();

    FindBox* findBox() const { return m_find; }
    const PersonFields& person() const { return m_person; }
    QComboBox* course() const { return m_course; }
    DateBox* receivedDate() const { return m_received; }
    DateBox* letterSentDate() const { return m_letterSent; }
    DateBox* declinedDate() const { return m_declined; }
    QPlainTextEdit* notes() const { return m_notes; }
    DbNavigator* navigator() const { return m_nav; }
    QPushButton* createMemberButton() const { return m_create; }
    QLabel* idLabel() const { return m_id; }
    FieldBinding* binding() const { return m_binding; }

protected:
    void showActions() override;

private:
    void build();
    bool createMember();

    PersonFields m_person;
    FindBox* m_find = nullptr;
    QComboBox* m_course = nullptr;
    DateBox *m_received = nullptr, *m_letterSent = nullptr, *m_declined = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_id = nullptr;
    DbNavigator* m_nav = nullptr;
    QPushButton* m_create = nullptr;
    FieldBinding* m_binding = nullptr;
    bool m_checkingDates = false;
};

} // namespace qf::gui
