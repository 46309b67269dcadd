/*
 * Describes the advanced training activity screen as data: an ActivitySetup naming the
 * AdvancedTraining table, its name, date and key fields, the delete question and the tables to
 * open on show. It also holds two grid descriptions, and the constructor hands the whole setup to
 * buildActivity. The first grid carries the training's own fields. The second comes from
 * instructorGrid, with four labels and four widths taken pairwise.
 */
#include "screens/activities/formtraining.h"

namespace qf::gui {

TFormTraining::TFormTraining(TDataModuleQF& dm, QWidget* parent) : TActivityForm(dm, parent) {
    setObjectName("FormTraining");
    using F = GridColumn::Format;
    ActivitySetup s;
    s.table = &dm.TableAdvancedTraining;
    s.nameField = "TrainingName";
    s.dateField = "TrainingDate";
    s.keyField = "Training";
    s.deleteQuestion = "Deleting the Advanced Training class will also delete associated member "
                       "training. Delete now?";
    s.openOnShow = {&dm.TableMembers, &dm.TableContacts, &dm.TableAdvancedTraining};

    ActivityGrid first;
    first.objectName = "GridTraining";
    first.columns = {{"TrainingName", 42, "Name"},
                     {"TrainingDate", 9, "Date"},
                     {"TrainingHours", 7, "Hours", false, true, F::Hours},
                     {"Location", 25, "Location"},
                     {"Committee1", 24, "Committee 1"},
                     {"Committee2", 24, "Committee 2"}};
    // Column 1, TrainingDate, is the grid's only date column.
    first.dateColumns = {1};
    first.editOnlyInDateColumns = true;
    // Columns 4 and 5, Committee1 and Committee2, pick from member names.
    first.pickLists = {{4, PickList::MemberNames}, {5, PickList::MemberNames}};
    first.spareColumn = 0;
    // A height share of 3 lets this grid take the larger part of the stretched height beside the
    // instructor grid.
    first.heightShare = 3;

    const ActivityGrid second = instructorGrid(
        {"Instructor 1", "Instructor 2", "Instructor3", "Instructor 4"}, {21, 21, 21, 22});

    s.grids = {first, second};
    buildActivity(std::move(s));
}

} // namespace qf::gui
