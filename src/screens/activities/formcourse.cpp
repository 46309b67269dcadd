/*
 * Runs the Courses screen: one grid and one navigator over the courses table, both deleting
 * through deleteCourse. The constructor builds the widgets and the close lists. showActions opens
 * the courses and members tables, fills both committee columns from the member names and moves to
 * the first course.
 */
#include "screens/activities/formcourse.h"

#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/widgets/navigator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qf::gui {

namespace {
// Indices into the column list the constructor gives the grid; reordering those columns means
// changing these.
constexpr int DateColumn = 1;
constexpr int Committee1Column = 3;
constexpr int Committee2Column = 4;
} // namespace

TFormCourse::TFormCourse(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormCourse");
    Table& courses = dm.TableCourses;
    m_grid = new DataGrid(courses,
                          {{"Course", 32, "Name"},
                           {"CourseDate", 12, "Date"},
                           {"ClassHours", 13, "Class Hours", false, true},
                           {"Committee1", 21, "Committee 1"},
                           {"Committee2", 21, "Committee 2"}},
                          this);
    m_grid->setObjectName("GridCourses");
    m_grid->setMessages(dm.messages());
    // Delete or Backspace empties the date only in the Date column, and
    // only there does it put the row in editing.
    m_grid->setDateColumns({DateColumn}, true);
    m_grid->setInsertHookEnabled(true);
    m_grid->setDeleteHook([this] { deleteCourse(); });
    m_grid->setRequiredField("Course");
    // An empty prefix makes a title click sort by the clicked column alone.
    m_grid->setSortPrefix(QStringList{});
    m_grid->setStretchColumn(0);

    m_nav = new DbNavigator(courses, {}, this);
    m_nav->setObjectName("NavigatorCourses");
    m_nav->setMessages(dm.messages());
    // A navigator insert goes through the grid, so a new course starts as a grid insert would.
    m_nav->setInsertHook([this] { m_grid->insertHook(); });
    m_nav->setDeleteHook([this] { deleteCourse(); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);
    root->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_nav);
    bottom->addStretch(1);
    root->addLayout(bottom);

    m_postOnClose = {&dm.TableCourses};
    // Members is closed as well because showActions opens it.
    m_closeOnClose = {&dm.TableCourses, &dm.TableMembers};
    m_restoreOrderOnClose = {&dm.TableCourses};
}

void TFormCourse::showActions() {
    TDataModuleQF& d = dm();
    d.TableCourses.open();
    d.TableMembers.open();
    // One query feeds both committee pick lists.
    const QStringList names = queryList(d, "select WholeName from Members order by WholeName");
    m_grid->model()->setPickItems(Committee1Column, names);
    m_grid->model()->setPickItems(Committee2Column, names);
    d.TableCourses.first();
    DataSource::of(d.TableCourses)->notify();
}

void TFormCourse::deleteCourse() {
    Table& t = dm().TableCourses;
    // Nothing is asked when the table is closed, or when it is empty with no new course being
    // edited.
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    // The classes of the course, their make-up classes and participation
    // go with it through the database.
    if (messages()->confirm(QStringLiteral("Deleting course will also delete associated classes "
                                           "and member class attendence. Delete now?"),
                            ConfirmButtons::YesNo))
        t.remove();
    // The views are refreshed whether or not the course was removed.
    DataSource::of(t)->notify();
}

} // namespace qf::gui
