/*
 * Sets up the field trip screen over the FieldTrips table. An ActivitySpec holds the trip's name,
 * date and key fields, the delete question and the tables opened on show. Two grids are added, and
 * the constructor hands the spec to buildActivity.
 */
#include "screens/formtrips.h"

namespace qf::gui {

TFormTrips::TFormTrips(TDataModuleQF& dm, QWidget* parent) : TActivityForm(dm, parent) {
    setObjectName("FormTrips");
    using F = GridColumn::Format;
    ActivitySpec s;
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
    // Columns 4 and 5 here are Committee1 and Committee2; TripHours sits at column 3.
    first.pickLists = {{4, PickList::MemberNames}, {5, PickList::MemberNames}};
    first.spareColumn = 0;
    first.heightShare = 3;

    ActivityGrid second;
    second.objectName = "GridInstructors";
    second.columns = {{"Contact1", 21, "Instructor 1"},
                      {"Contact2", 21, "Instructor 2"},
                      {"Contact3", 21, "Instructor 3"},
                      {"Contact4", 21, "Instructor 4"}};
    // Each of the four instructor columns picks from contact names.
    second.pickLists = {{0, PickList::ContactNames},
                        {1, PickList::ContactNames},
                        {2, PickList::ContactNames},
                        {3, PickList::ContactNames}};
    // Height shares of 3 and 2 give the trip grid three fifths of the stretched height.
    second.heightShare = 2;

    s.grids = {first, second};
    buildActivity(std::move(s));
}

} // namespace qf::gui
