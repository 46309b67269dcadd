#pragma once
// The member reports screen: one member at a time (navigator and find box),
// the report type, sort direction, date range and, for the all-activities
// report, the activities it lists. "Preview Report" shows the report;
// "Email Report" writes it into the temporary folder and hands it to the
// mail program addressed to the member.

#include "reports/memberreports.h"
#include "toolkit/childform.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qf::gui {

class DateBox;
class DbNavigator;
class FieldBinding;
class FindBox;

class TFormMemberReport : public TChildForm {
    Q_OBJECT
public:
    explicit TFormMemberReport(TDataModuleQF& dm, QWidget* parent = nullptr);

    void ButtonPreviewClick();
    void ButtonEmailClick();

    // The choices as the report builder takes them, for the shown member.
    reports::MemberReportChoice choice() const;
    // The number of the member the reports are about (0 when none is shown).
    int shownMemberId() const;
    // The order by clause of the participation reports, as last set by a
    // click on the report type or the sort direction.
    const QString& sortClause() const { return m_sortClause; }

    // The controls, for tests and pictures.
    QButtonGroup* reportGroup() const { return m_reportType; }
    QButtonGroup* sortGroup() const { return m_sort; }
    QButtonGroup* fileTypeGroup() const { return m_fileType; }
    DateBox* startDate() const { return m_start; }
    DateBox* endDate() const { return m_end; }
    QGroupBox* activitiesBox() const { return m_activitiesBox; }
    // The all-activities tick box of a report type (1, 2, 3, 5, 6, 8, 9).
    QCheckBox* activityBox(int type) const;
    FindBox* findBox() const { return m_find; }
    DbNavigator* memberNavigator() const { return m_nav; }
    QLabel* idLabel() const { return m_id; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* emailButton() const { return m_email; }

protected:
    void showActions() override;

private:
    void build();
    void reportTypeClicked();
    void setSortClause();
    reports::BuiltReport buildReport() const;
    // Tells the user why a report was not made; true when it is ready.
    bool reportReady(const reports::BuiltReport& built);

    QButtonGroup *m_reportType = nullptr, *m_sort = nullptr, *m_fileType = nullptr;
    DateBox *m_start = nullptr, *m_end = nullptr;
    QGroupBox* m_activitiesBox = nullptr;
    QList<QPair<int, QCheckBox*>> m_activities; // report type, tick box
    FindBox* m_find = nullptr;
    DbNavigator* m_nav = nullptr;
    QLabel* m_id = nullptr;
    QPushButton *m_preview = nullptr, *m_email = nullptr;
    FieldBinding* m_binding = nullptr;
    QString m_sortClause;
};

} // namespace qf::gui
