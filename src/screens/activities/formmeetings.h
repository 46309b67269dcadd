#pragma once
// The Meetings screen: board meetings above monthly meetings, each group
// with its grid, its Comments box, "Update Attendance" and a navigator.
// Meetings are keyed by their date; the screen remembers the date of the
// meeting last visited in either grid, to find it again after the focus
// comes back from a Comments box.

#include "toolkit/childform.h"

#include <QDate>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace qf::gui {

class DataGrid;
class DbNavigator;
class FieldBinding;

class TFormMeetings : public TChildForm {
    Q_OBJECT
public:
    explicit TFormMeetings(TDataModuleQF& dm, QWidget* parent = nullptr);

    enum Group { Board, Monthly };

    // "Update Attendance": every meeting of the group gets the number of
    // members recorded as present.
    void ButtonUpdateAttendanceClick(Group g);
    // The delete hook of both grids and navigators: the meeting question,
    // then on Yes the generic "Delete record?".
    void deleteMeeting(Group g);
    // Finds the remembered meeting date in the group's table.
    bool findRememberedMeeting(Group g);

    QDate rememberedMeeting() const { return m_meeting; }

    QGroupBox* groupBox(Group g) const { return m_groups[g].box; }
    DataGrid* grid(Group g) const { return m_groups[g].grid; }
    QPlainTextEdit* comments(Group g) const { return m_groups[g].comments; }
    QPushButton* updateButton(Group g) const { return m_groups[g].update; }
    DbNavigator* navigator(Group g) const { return m_groups[g].nav; }

protected:
    void showActions() override;

private:
    struct Parts {
        Table* table = nullptr;
        QGroupBox* box = nullptr;
        DataGrid* grid = nullptr;
        QPlainTextEdit* comments = nullptr;
        QPushButton* update = nullptr;
        DbNavigator* nav = nullptr;
        FieldBinding* binding = nullptr;
    };
    void buildGroup(Group g);
    void rememberMeeting(Group g);

    Parts m_groups[2];
    QDate m_meeting;
};

} // namespace qf::gui
