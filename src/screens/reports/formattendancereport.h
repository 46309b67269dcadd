#pragma once
// The attendance reports screen: the activity type, the sort of the
// activity list, the activity, the data fields; "Preview Report",
// "Preview Labels", "Email Attendees" and "Email Report".

#include "reports/attendancereport.h"
#include "toolkit/childform.h"

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPushButton;

namespace qf::gui {

class TFormAttendanceReport : public TChildForm {
    Q_OBJECT
public:
    explicit TFormAttendanceReport(TDataModuleQF& dm, QWidget* parent = nullptr);

    void ButtonPreviewClick();
    void ButtonLabelClick();
    void ButtonEmailPeopleClick();
    void ButtonEmailReportClick();

    reports::AttendanceChoice choice() const;

    QButtonGroup* typeChoice() const { return m_type; }
    QButtonGroup* sortChoice() const { return m_sort; }
    QButtonGroup* fileTypeChoice() const { return m_fileType; }
    QListWidget* activityList() const { return m_events; }
    QCheckBox* fieldBox(const QString& name) const;
    QPushButton* button(const QString& name) const;

    void prepareForPicture() override;

private:
    void build();
    void refill();
    bool run(const reports::AttendanceChoice& c, reports::AttendanceReport* out);
    void setChecks(bool prefix, bool address, bool city, bool email, bool phone);

    QButtonGroup *m_type = nullptr, *m_sort = nullptr, *m_fileType = nullptr;
    QListWidget* m_events = nullptr;
    QCheckBox *m_prefix = nullptr, *m_address = nullptr, *m_city = nullptr, *m_email = nullptr,
              *m_phone = nullptr;
};

} // namespace qf::gui
