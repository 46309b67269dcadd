#pragma once
// The names and addresses screen: the group, the data fields, the contact
// types, the members' type and activity, the expertise or interests with
// a minimum level; "Preview Report", "Preview Labels", "Email People" and
// "Email Report".

#include "reports/namesaddresses.h"
#include "toolkit/childform.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qf::gui {

class TFormPeopleReport : public TChildForm {
    Q_OBJECT
public:
    explicit TFormPeopleReport(TDataModuleQF& dm, QWidget* parent = nullptr);

    void ButtonPreviewClick();
    void ButtonLabelClick();
    void ButtonEmailPeopleClick();
    void ButtonEmailReportClick();

    // The choices as the builder takes them.
    reports::PeopleChoice choice() const;

    // The controls, for tests and pictures.
    QButtonGroup* groupChoice() const { return m_group; }
    QButtonGroup* memberTypeChoice() const { return m_memberType; }
    QButtonGroup* activityChoice() const { return m_activity; }
    QButtonGroup* fileTypeChoice() const { return m_fileType; }
    QCheckBox* fieldBox(const QString& name) const; // "CheckBoxAddress", ...
    QGroupBox* contactTypeBox() const { return m_contactBox; }
    QListWidget* listAll() const { return m_all; }
    QListWidget* listSelected() const { return m_selected; }
    QLineEdit* minimumBox() const { return m_minimum; }
    QPushButton* button(const QString& name) const;

    void prepareForPicture() override;

private:
    void build();
    void groupClicked();
    void move(QListWidget* from, QListWidget* to, bool all);
    // The common steps: the choices checked, the statement run. False when
    // refused (the user was told).
    bool run(const reports::PeopleChoice& c, reports::PeopleReport* out);
    void setChecks(bool prefix, bool address, bool city, bool email, bool phone);
    QString groupText() const;

    QButtonGroup *m_group = nullptr, *m_memberType = nullptr, *m_activity = nullptr,
                 *m_fileType = nullptr;
    QGroupBox *m_fieldsBox = nullptr, *m_contactBox = nullptr, *m_memberTypeBox = nullptr,
              *m_activityBox = nullptr;
    QCheckBox *m_prefix = nullptr, *m_address = nullptr, *m_city = nullptr, *m_email = nullptr,
              *m_phone = nullptr;
    QCheckBox *m_training = nullptr, *m_classes = nullptr, *m_trips = nullptr, *m_events = nullptr,
              *m_allContacts = nullptr;
    QListWidget *m_all = nullptr, *m_selected = nullptr;
    QLineEdit* m_minimum = nullptr;
};

} // namespace qf::gui
