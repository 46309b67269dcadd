/*
 * Sets up the volunteer event screen as an activity form over the volunteer events table, with no
 * sort prefix. It has three grids: event details, then sponsor, contact and committees, then
 * counts. Pick lists come from the event types, contact names and member names.
 */
#include "screens/activities/formevents.h"

namespace qf::gui {

TFormEvents::TFormEvents(TDataModuleQF& dm, QWidget* parent) : TActivityForm(dm, parent) {
    setObjectName("FormEvents");
    ActivitySetup s;
    s.table = &dm.TableVolunteerEvents;
    s.nameField = "EventName";
    s.dateField = "EventStart";
    s.keyField = "Event";
    s.deleteQuestion = "Deleting volunteer event will also delete associated member volunteer "
                       "events. Delete now?";
    s.openOnShow = {&dm.TableVolunteerEvents, &dm.TableVolunteerEventsType, &dm.TableMembers,
                    &dm.TableContacts};

    ActivityGrid first;
    first.objectName = "GridEvents";
    first.columns = {{"EventName", 67, "Name"},
                     {"EventType", 19, "Type"},
                     {"EventStart", 16, "Start"},
                     {"EventEnd", 16, "End"},
                     {"EventCompleted", 15, "Completed"}};
    // The Start and End columns; editOnlyInDateColumns stays false, so Delete or Backspace may put
    // the row into editing in other columns too.
    first.dateColumns = {2, 3};
    first.pickLists = {{1, PickList::EventTypes}};
    first.spareColumn = 0;
    first.heightShare = 3;

    ActivityGrid second;
    second.objectName = "GridSponsors";
    second.columns = {{"Sponsor", 33, "Sponsor"},
                      {"Contact", 33, "Contact"},
                      {"Committee1", 32, "Committee 1"},
                      {"Committee2", 36, "Committee 2"}};
    // Indices into the second grid: 1 is Contact, while 2 and 3 are the committees, which share
    // one member-name query per fill.
    second.pickLists = {
        {1, PickList::ContactNames}, {2, PickList::MemberNames}, {3, PickList::MemberNames}};
    second.heightShare = 2;

    // The counts: their titles stay left-aligned on this screen.
    ActivityGrid third;
    third.objectName = "GridCounts";
    third.columns = {
        {"Acres", 7, "Acres"}, {"Miles", 7, "Miles"}, {"NumberReached", 14, "Public Present"}};
    // Each count's field name is also its title; with the three above, the grid has twelve
    // columns.
    for (const char* f : {"Adults", "Juveniles", "Males", "Females", "Asians", "Blacks",
                          "Caucasians", "Hispanics", "Indians"})
        third.columns.append(GridColumn(f, 11, f));
    third.heightShare = 2;

    s.grids = {first, second, third};
    buildActivity(std::move(s));
}

} // namespace qf::gui
