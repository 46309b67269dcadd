/*
 * Configures the alternate volunteer events screen and passes it to buildAlt from the constructor.
 * It sets up an AltScreenSetup over the VolunteerEventsAlt staging table with three grids, footer
 * sums of event and travel hours, and Enter advancing out of Comments.
 */
#include "screens/altentry/formeventalt.h"

namespace qf::gui {

TFormEventAlt::TFormEventAlt(TDataModuleQF& dm, QWidget* parent) : TAltEntryForm(dm, parent) {
    setObjectName("FormEventAlt");
    AltScreenSetup s;
    s.kind = AltEntry::VolunteerEvents;
    s.staging = &dm.TableVolunteerEventsAlt;
    s.nameField = "EventName";
    s.dateField = "EventStart";
    s.keyField = "Event";
    // One member may have the same event on several days.
    s.extraKeyField = "EventDate";
    s.activityWord = "event";
    s.deleteQuestion = "If any other members attended this event, their participation records "
                       "will be deleted as well. Delete now?";
    s.footerStatement = "select sum(EventHours) as SumEvent,sum(TravelHours) as SumTravel from "
                        "VolunteerEventsAlt where VolunteerEventsAlt.MemberID=";
    // SumEvent shows under column 6, EventHours, and SumTravel under column 7, TravelHours.
    s.footerTotals = {{"SumEvent", 6}, {"SumTravel", 7}};
    s.openOnShow = {&dm.TableMembers,         &dm.TableMemberMilestones,
                    &dm.TableContacts,        &dm.TableVolunteerEventsType,
                    &dm.TableVolunteerEvents, &dm.TableVolunteerEventsParticipation};
    // Enter in Comments moves on through enterAdvance.
    s.commentsEnterAdvance = true;

    AltGrid first;
    first.objectName = "GridEvents";
    first.columns = {{"EventName", 37, "Name"},
                     {"EventType", 19, "Type"},
                     {"EventStart", 10, "Start"},
                     {"EventEnd", 10, "End"},
                     {"EventCompleted", 11, "Completed"},
                     {"EventDate", 10, "Date"},
                     {"EventHours", 11, "Event Hours", false, true},
                     {"TravelHours", 11, "Travel Hours", false, true},
                     {"Recommend", 9, "Recommend"}};
    // Columns 2, 3 and 5 are EventStart, EventEnd and EventDate.
    first.dateColumns = {2, 3, 5};
    // Column 1, EventType, picks from the event type list.
    first.pickLists = {{1, AltPick::EventTypes}};
    first.heightShare = 3;

    AltGrid second;
    second.objectName = "GridCounts";
    second.columns = {{"Acres", 9, "Acres"},
                      {"Miles", 9, "Miles"},
                      {"NumberReached", 12, "Public Present"},
                      {"Males", 10, "Male"},
                      {"Females", 10, "Female"},
                      {"Adults", 10, "Adult"},
                      {"Juveniles", 10, "Juvenile"},
                      {"Asians", 11, "Asian"},
                      {"Blacks", 11, "Black"},
                      {"Caucasians", 12, "Caucasian"},
                      {"Hispanics", 11, "Hispanic"},
                      {"Indians", 11, "Indian"}};
    // Height shares of 3, 2 and 2 give the first grid 3 of every 7 parts of the stretched height.
    second.heightShare = 2;

    AltGrid third;
    third.objectName = "GridSponsors";
    third.columns = {{"Sponsor", 27, "Sponsor"},
                     {"Contact", 17, "Contact"},
                     {"Committee1", 17, "Committee 1"},
                     {"Committee2", 17, "Committee 2"}};
    // Column 1, Contact, picks contact names; columns 2 and 3, the committees, pick member names.
    third.pickLists = {
        {1, AltPick::ContactNames}, {2, AltPick::MemberNames}, {3, AltPick::MemberNames}};
    third.heightShare = 2;

    // All three grids keep the default sorts and keyUpkeep, so every grid here runs key upkeep.
    s.grids = {first, second, third};
    buildAlt(std::move(s));
}

} // namespace qf::gui
