// Courses: numbering, required name and date, at least 40 class hours,
// committee members that exist, and a rename carried into the members and
// applicants that name the course.

#include "rules/activityrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

#include <memory>

namespace qf::rules {

namespace {

constexpr int MinimumClassHours = 40;

void TableCoursesBeforeEdit(TDataModuleQF& dm, Dataset& ds) {
    dm.state.KeyBeforeEdit = blank(ds.value("Course")) ? QString() : ds.text("Course");
}

void TableCoursesBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (ds.isNull("CourseID"))
        ds.setValue("CourseID", nextNumber(dm, "Courses", "CourseID"));
    if (blank(ds.value("Course")) || ds.isNull("CourseDate"))
        refuse(dm, "Course name and date is required!");
    if (ds.isNull("ClassHours") || ds.value("ClassHours").toInt() < MinimumClassHours)
        ds.setValue("ClassHours", MinimumClassHours);
    capitalise(ds, "Course", 25);
    if (!personLookup(dm, ds, "Committee1", "Members",
                      "Committee 1 name does not exist in Members!"))
        throw Abort{};
    if (!personLookup(dm, ds, "Committee2", "Members",
                      "Committee 2 name does not exist in Members!"))
        throw Abort{};
}

// Members and applicants name their course by its name; classes follow
// through the database's cascade on Classes.Course. Runs inside the write,
// so a failure takes the rename back with it.
void TableCoursesAfterPost(TDataModuleQF& dm, Dataset& ds) {
    const QString before = dm.state.KeyBeforeEdit;
    const QString now = ds.text("Course");
    if (before.isEmpty() || now == before)
        return;
    dm.QueryCommand.execOrAbort("UPDATE Members SET Course = ? WHERE Course = ?", {now, before});
    dm.QueryCommand.execOrAbort("UPDATE Applications SET Course = ? WHERE Course = ?",
                                {now, before});
}

} // namespace

void installCourseRules(TDataModuleQF& dm) {
    Table& t = dm.TableCourses;
    // Whether the write under way stores a new row: a new course has no
    // former name, whatever KeyBeforeEdit still holds from another row.
    auto inserting = std::make_shared<bool>(false);
    t.afterInsert.add([&dm](Dataset&) { dm.state.KeyBeforeEdit.clear(); });
    t.beforeEdit.add([&dm](Dataset& ds) { TableCoursesBeforeEdit(dm, ds); });
    t.beforePost.add([&dm, inserting](Dataset& ds) {
        *inserting = ds.state() == DataSetState::Insert;
        TableCoursesBeforePost(dm, ds);
    });
    t.afterPost.add([&dm, inserting](Dataset& ds) {
        if (!*inserting)
            TableCoursesAfterPost(dm, ds);
    });
}

} // namespace qf::rules
