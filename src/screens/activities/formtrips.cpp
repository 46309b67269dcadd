/*
 * Fills an ActivitySetup for the field trip screen over the FieldTrips table, and the constructor
 * passes it to buildActivity. The first grid lists each trip's fields. The second, built by
 * instructorGrid, holds its four instructors, one label and one width each.
 */
#include "screens/activities/formtrips.h"

namespace qf::gui {

TFormTrips::TFormTrips(TDataModuleQF& dm, QWidget* parent) : TActivityForm(dm, parent) {
    setObjectName("FormTrips");
    using F = GridColumn::Format;
    ActivitySetup s;
    s.table = &dm.TableFieldTrips;
    s.nameField = "TripName";
    s.dateField = "TripDate";
    s.keyField = "Trip";
    s.deleteQuestion =
        "Deleting field trip will also delete associated member field trips. Delete now?";
    s.openOnShow = {&dm.TableFieldTrips, &dm.TableMembers, &dm.TableContacts};

    ActivityGrid first;
    first.objectName = "GridTrips";
    first.columns = {
        {"TripName", 36, "Name"},         {"TripDate", 12, "Date"},
        {"Location", 31, "Location"},     {"TripHours", 7, "Hours", false, true, F::Hours},
        {"Committee1", 21, "Committee1"}, {"Committee2", 22, "Committee2"}};
    // Column 1, TripDate, is the only date column.
    first.dateColumns = {1};
    // Columns 4 and 5 are Committee1 and Committee2; here TripHours sits at column 3, not 2.
    first.pickLists = {{4, PickList::MemberNames}, {5, PickList::MemberNames}};
    first.spareColumn = 0;
    first.heightShare = 3;

    const ActivityGrid second = instructorGrid(
        {"Instructor 1", "Instructor 2", "Instructor 3", "Instructor 4"}, {21, 21, 21, 21});

    s.grids = {first, second};
    buildActivity(std::move(s));
}

} // namespace qf::gui
