/*
 * Sets up the advanced training screen over the AdvancedTraining table. An ActivitySpec holds its
 * name, date and key fields, the delete question and the tables opened on show. Two grids are
 * added, and the constructor hands the spec to buildActivity.
 */
#include "screens/formtraining.h"

namespace qf::gui {

TFormTraining::TFormTraining(TDataModuleQF& dm, QWidget* parent) : TActivityForm(dm, parent) {
    setObjectName("FormTraining");
    using F = GridColumn::Format;
    ActivitySpec s;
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
    // Column 1, TrainingDate, is the only date column.
    first.dateColumns = {1};
    first.editOnlyInDateColumns = true;
    // Columns 4 and 5, Committee1 and Committee2, pick from member names.
    first.pickLists = {{4, PickList::MemberNames}, {5, PickList::MemberNames}};
    first.spareColumn = 0;
    first.heightShare = 3;

    ActivityGrid second;
    second.objectName = "GridInstructors";
    second.columns = {{"Contact1", 21, "Instructor 1"},
                      {"Contact2", 21, "Instructor 2"},
                      {"Contact3", 21, "Instructor3"},
                      {"Contact4", 22, "Instructor 4"}};
    // Each of the four instructor columns picks from contact names.
    second.pickLists = {{0, PickList::ContactNames},
                        {1, PickList::ContactNames},
                        {2, PickList::ContactNames},
                        {3, PickList::ContactNames}};
    // Height shares of 3 and 2 give the training grid three fifths of the stretched height.
    second.heightShare = 2;

    s.grids = {first, second};
    buildActivity(std::move(s));
}

} // namespace qf::gui
