#pragma once
// The bulk attendance screen: one activity recorded for many members at
// once. The user picks an activity type and one activity, moves the members
// who took part from the list of those eligible into a second list and
// presses one button, which records, re-records or deletes the rows of all
// of them in one unit of work. For the three yes/no member attributes
// (background check, membership fees, waiver) the same screen sets the
// attribute for many members.

#include "rules/bulkattendance.h"
#include "toolkit/childform.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qf::gui {

class DateBox;

class TFormAttendance : public TChildForm {
    Q_OBJECT
public:
    explicit TFormAttendance(TDataModuleQF& dm, QWidget* parent = nullptr);

    // The chosen activity type (None until one is chosen).
    BulkType activityType() const;
    // The key of the selected activity (a meeting's date as short-date
    // text); empty until an activity is selected.
    QString selectedActivity() const { return m_activityKey; }

    // Choosing a type (also after a sort click and on leaving a date box):
    // the buttons for the type, the activities listed, both member lists
    // emptied (filled with every member for the attribute types).
    void RadioGroupEventClick();
    // Selecting an activity: the members eligible for it.
    void ListBoxEventsClick();
    // ">", "<", ">>", "<<".
    void ButtonMoveOneClick();
    void ButtonRemoveOneClick();
    void ButtonMoveAllClick();
    void ButtonRemoveAllClick();
    // Attendance with recommendation "Y", "N" or none; "Did Not Attend".
    void ButtonYesClick();
    void ButtonNoClick();
    void ButtonBlankClick();
    void ButtonAbsentClick();
    // The attribute of the chosen type set to Yes or No.
    void ButtonWaiverYClick();
    void ButtonWaiverNClick();

    // The MemberIDs of ListBoxSelected, top to bottom.
    QList<int> selectedMembers() const;

    // Chooses the type and selects the first activity offering at least
    // `members` members, then moves about a third of them across; false when
    // no activity of the type offers that many.
    bool chooseSample(BulkType type, int members);
    void prepareForPicture() override;

    QButtonGroup* typeGroup() const { return m_type; }
    QButtonGroup* sortGroup() const { return m_sort; }
    DateBox* dateStart() const { return m_start; }
    DateBox* dateEnd() const { return m_end; }
    DateBox* dateService() const { return m_service; }
    QLabel* serviceLabel() const { return m_serviceLabel; }
    QListWidget* eventsList() const { return m_events; }
    QListWidget* allList() const { return m_all; }
    QListWidget* selectedList() const { return m_selected; }
    QCheckBox* limitToCourse() const { return m_limit; }
    QPushButton* buttonYes() const { return m_yes; }
    QPushButton* buttonNo() const { return m_no; }
    QPushButton* buttonBlank() const { return m_blank; }
    QPushButton* buttonAbsent() const { return m_absent; }
    QPushButton* buttonWaiverY() const { return m_waiverY; }
    QPushButton* buttonWaiverN() const { return m_waiverN; }
    QPushButton* buttonMoveOne() const { return m_moveOne; }
    QPushButton* buttonRemoveOne() const { return m_removeOne; }
    QPushButton* buttonMoveAll() const { return m_moveAll; }
    QPushButton* buttonRemoveAll() const { return m_removeAll; }

protected:
    void showActions() override;

private:
    void build();
    void record(BulkAction action);
    void setAttribute(bool value);

    QButtonGroup *m_type = nullptr, *m_sort = nullptr;
    DateBox *m_start = nullptr, *m_end = nullptr, *m_service = nullptr;
    QLabel* m_serviceLabel = nullptr;
    QListWidget *m_events = nullptr, *m_all = nullptr, *m_selected = nullptr;
    QCheckBox* m_limit = nullptr;
    QPushButton *m_yes = nullptr, *m_no = nullptr, *m_blank = nullptr, *m_absent = nullptr;
    QPushButton *m_waiverY = nullptr, *m_waiverN = nullptr;
    QPushButton *m_moveOne = nullptr, *m_removeOne = nullptr, *m_moveAll = nullptr,
                *m_removeAll = nullptr;
    QString m_activityKey;
};

} // namespace qf::gui
