#pragma once
// The classes screen: the classes of one course, chosen with a small course
// navigator, one row per class with its instructors in a second grid over
// the same row and its comments below. A new class belongs to the course
// shown.

#include "screens/activities/activityform.h"

class QLabel;

namespace qf::gui {

class TFormClasslist : public TActivityForm {
    Q_OBJECT
public:
    explicit TFormClasslist(TDataModuleQF& dm, QWidget* parent = nullptr);

    DbNavigator* courseNavigator() const { return m_courseNav; }
    QLabel* courseLabel() const { return m_course; }

private:
    void updateCourseState();

    DbNavigator* m_courseNav = nullptr;
    QLabel* m_course = nullptr;
    FieldBinding* m_courseBinding = nullptr;
};

} // namespace qf::gui
