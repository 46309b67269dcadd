#include "screens/activities/formclasslist.h"

#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/widgets/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qf::gui {

TFormClasslist::TFormClasslist(TDataModuleQF& dm, QWidget* parent) : TActivityForm(dm, parent) {
    setObjectName("FormClasslist");
    using F = GridColumn::Format;
    ActivitySetup s;
    // The classes table shows the classes of the courses table's current
    // course, and a new class takes that course.
    s.table = &dm.TableClasses;
    s.nameField = "ClassName";
    s.dateField = "ClassDate";
    s.keyField = "Class";
    s.sortPrefix = {"Course"};
    s.deleteQuestion = "Deleting class will also delete associated make-up classes and class "
                       "participation. Delete now?";
    s.openOnShow = {&dm.TableCourses, &dm.TableClasses, &dm.TableMembers, &dm.TableContacts};

    ActivityGrid first;
    first.objectName = "GridClasses";
    first.columns = {{"ClassName", 46, "Name"},
                     {"ClassDate", 13, "Date"},
                     {"ClassHours", 11, "Hours", false, true, F::Hours},
                     {"Location", 28, "Location"},
                     {"Committee1", 17, "Committee 1"},
                     {"Committee2", 16, "Committee 2 "}};
    first.dateColumns = {1};
    first.pickLists = {{4, PickList::MemberNames}, {5, PickList::MemberNames}};
    first.spareColumn = 0;
    first.heightShare = 3;

    const ActivityGrid second =
        instructorGrid({"Contact 1", "Contact 2", "Contact 3", "Contact 4"}, {19, 19, 20, 20});

    s.grids = {first, second};
    buildActivity(std::move(s));

    // Entering either grid puts the class into editing.
    for (int i = 0; i < gridCount(); ++i)
        installEditOnEnter(grid(i));

    // The course of interest and its navigator, above the classes' own.
    m_course = new QLabel(this);
    m_course->setObjectName("LabelCourse");
    QFont bold = m_course->font();
    bold.setBold(true);
    m_course->setFont(bold);
    m_courseBinding = new FieldBinding(dm.TableCourses, this);
    m_courseBinding->bindDisplay(m_course, "Course");
    m_courseNav = new DbNavigator(
        dm.TableCourses, {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last},
        this);
    m_courseNav->setObjectName("NavigatorCourses");
    m_courseNav->setMessages(dm.messages());
    // A class being worked on is written before the course changes (and
    // the course stays when the class is refused); a new class that
    // nothing was typed into is dropped.
    m_courseNav->setBeforeAction([this](NavButton) {
        grid(0)->dropUntouchedNewRow();
        Table& classes = table();
        if (classes.checkBrowseMode())
            return true;
        DataSource::of(classes)->notify();
        return false;
    });
    // The classes of the course now shown open on their first row (unless
    // a refused class kept the course where it was).
    connect(m_courseNav, &DbNavigator::clicked, this, [this] {
        if (table().isEditing())
            return;
        table().first();
        DataSource::of(table())->notify();
    });
    connect(DataSource::of(dm.TableCourses), &DataSource::changed, this,
            &TFormClasslist::updateCourseState);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Select course of interest:"), this));
    row->addWidget(m_course);
    row->addSpacing(8);
    row->addWidget(m_courseNav);
    row->addStretch(1);
    extraArea()->addLayout(row);
    updateCourseState();
}

void TFormClasslist::updateCourseState() {
    // Without a course there is nothing a class could belong to.
    const Table& courses = dm().TableCourses;
    const bool hasCourse = courses.isOpen() && !courses.isEmpty();
    for (int i = 0; i < gridCount(); ++i)
        grid(i)->setEnabled(hasCourse);
    comments()->setEnabled(hasCourse);
    navigator()->setEnabled(hasCourse);
}

} // namespace qf::gui
