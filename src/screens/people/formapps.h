#pragma once
// The Applicants screen: one applicant at a time, with the dates of the
// application's progress, and "Create member", which turns the applicant
// into a member keeping the applicant's number.

#include "screens/people/personform.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qf::gui {

class DateBox;
class DbNavigator;
class FieldBinding;
class FindBox;

class TFormApps : public TPersonForm {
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

    QComboBox* course() const { return m_course; }
    DateBox* receivedDate() const { return m_received; }
    DateBox* letterSentDate() const { return m_letterSent; }
    DateBox* declinedDate() const { return m_declined; }
    DbNavigator* navigator() const { return m_nav; }
    QPushButton* createMemberButton() const { return m_create; }

protected:
    void showActions() override;

private:
    void build();
    bool createMember();

    QComboBox* m_course = nullptr;
    DateBox *m_received = nullptr, *m_letterSent = nullptr, *m_declined = nullptr;
    DbNavigator* m_nav = nullptr;
    QPushButton* m_create = nullptr;
    bool m_checkingDates = false;
};

} // namespace qf::gui
