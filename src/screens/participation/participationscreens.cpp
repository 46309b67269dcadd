/*
 * Defines six participation screens, each of whose constructors fills a ParticipationSetup and
 * hands it to buildParticipation. attendedGrid gives the shape shared by class, training and trip
 * participation, and meetingGrid the shape of the two meeting grids; the make-up, event and
 * non-member grids are written out in place. alsoOpen names the activity tables opened beside
 * Members and the grids' own tables.
 */
#include "screens/participation/participationscreens.h"

namespace qf::gui {

namespace {

using F = GridColumn::Format;

// The grid of an attended activity (class, advanced training, field trip):
// the key picked from the activity list, the activity's hours looked up,
// the recommendation; Right from the Hours column goes on to the next row,
// and the footer adds up the member's hours.
ParticipationGrid attendedGrid(const QString& objectName, const QString& label, Table& table,
                               const QString& keyField, int keyWidth, const QString& keyTitle,
                               ActivityList list, const QString& footerStatement) {
    // Column 0 is the picked key, column 1 Hours and column 2 Recommend; wrap column 1 is Hours, a
    // missing key begins a new row, and SumHours appears under column 1.
    ParticipationGrid g;
    g.objectName = objectName;
    g.label = label;
    g.table = &table;
    g.columns = {{keyField, keyWidth, keyTitle},
                 {"Hours", 7, "Hours", true, true, F::Hours},
                 {"Recommend", 10, "Recommend"}};
    g.wrapColumn = 1;
    g.requiredField = keyField;
    g.footerStatement = footerStatement;
    g.footerTotals = {{"SumHours", 1}};
    g.pickLists = {{0, list}};
    return g;
}

ParticipationGrid meetingGrid(const QString& objectName, const QString& label, Table& table) {
    // One Meeting column and no wrap column, so no grid keyboard or new row on Down; no title
    // sort, and the six-button meeting navigator.
    ParticipationGrid g;
    g.objectName = objectName;
    g.label = label;
    g.table = &table;
    g.columns = {{"Meeting", 18, "Meeting Date"}};
    g.titleSort = false;
    g.meetingNavigator = true;
    return g;
}

} // namespace

TFormClasswork::TFormClasswork(TDataModuleQF& dm, QWidget* parent)
    : TParticipationForm(dm, parent) {
    setObjectName("FormClasswork");
    ParticipationSetup s;
    s.alsoOpen = {&dm.TableClasses};
    // Both columns pick from the Classes list, and a row needs MakeUpClass; with heightShare 2
    // against the Classes grid's 3, it gets two fifths of the height.
    ParticipationGrid makeUp;
    makeUp.objectName = "GridMakeUp";
    makeUp.label = "Make Up Classes";
    makeUp.table = &dm.TableClassMakeUp;
    makeUp.columns = {{"OriginalClass", 30, "Original Class"},
                      {"MakeUpClass", 31, "Make Up Class"}};
    makeUp.wrapColumn = 1;
    makeUp.requiredField = "MakeUpClass";
    makeUp.pickLists = {{0, ActivityList::Classes}, {1, ActivityList::Classes}};
    makeUp.spareColumn = -1;
    makeUp.heightShare = 2;
    s.grids = {attendedGrid("GridClasses", "Classes", dm.TableClassParticipation, "Class", 43,
                            "Class", ActivityList::Classes,
                            "select sum(ClassHours) as SumHours from Classes,ClassParticipation "
                            "where Classes.Class=ClassParticipation.Class and "
                            "ClassParticipation.MemberID="),
               makeUp};
    // Set after the helper call, because attendedGrid leaves heightShare at its default of 1.
    s.grids[0].heightShare = 3;
    buildParticipation(std::move(s));
}

TFormTrainingParticipation::TFormTrainingParticipation(TDataModuleQF& dm, QWidget* parent)
    : TParticipationForm(dm, parent) {
    setObjectName("FormTrainingParticipation");
    ParticipationSetup s;
    s.alsoOpen = {&dm.TableAdvancedTraining};
    s.grids = {attendedGrid(
        "GridTraining", "Advanced Training", dm.TableAdvancedTrainingParticipation, "Training", 62,
        "Training", ActivityList::Trainings,
        "select sum(TrainingHours) as SumHours from AdvancedTraining,AdvancedTrainingParticipation "
        "where AdvancedTraining.Training=AdvancedTrainingParticipation.Training and "
        "AdvancedTrainingParticipation.MemberID=")};
    buildParticipation(std::move(s));
}

TFormTripParticipation::TFormTripParticipation(TDataModuleQF& dm, QWidget* parent)
    : TParticipationForm(dm, parent) {
    setObjectName("FormTripParticipation");
    ParticipationSetup s;
    s.alsoOpen = {&dm.TableFieldTrips};
    s.grids = {
        attendedGrid("GridTrips", "Field Trips", dm.TableFieldTripParticipation, "Trip", 64, "Trip",
                     ActivityList::Trips,
                     "select sum(TripHours) as SumHours from FieldTrips,FieldTripParticipation "
                     "where FieldTrips.Trip=FieldTripParticipation.Trip and "
                     "FieldTripParticipation.MemberID=")};
    buildParticipation(std::move(s));
}

TFormEventParticipation::TFormEventParticipation(TDataModuleQF& dm, QWidget* parent)
    : TParticipationForm(dm, parent) {
    setObjectName("FormEventParticipation");
    ParticipationSetup s;
    // Member milestones are opened besides the events table.
    s.alsoOpen = {&dm.TableMemberMilestones, &dm.TableVolunteerEvents};
    ParticipationGrid g;
    g.objectName = "GridEvents";
    g.label = "Volunteer Events";
    g.table = &dm.TableVolunteerEventsParticipation;
    g.columns = {{"Event", 75, "Volunteer Event"},
                 {"EventDate", 17, "Date"},
                 {"EventHours", 13, "Hours", false, true, F::Hours},
                 {"TravelHours", 13, "Travel", false, true, F::Hours},
                 {"Recommend", 14, "Recommend"}};
    // Wrap column 4 is Recommend, the last column; column 1, EventDate, is the date column, and a
    // row needs an Event.
    g.wrapColumn = 4;
    g.dateColumns = {1};
    g.requiredField = "Event";
    g.footerStatement = "select sum(EventHours) as SumEvent,sum(TravelHours) as SumTravel from "
                        "VolunteerEventsParticipation where VolunteerEventsParticipation.MemberID=";
    // Event hours total under column 2 and travel hours under column 3.
    g.footerTotals = {{"SumEvent", 2}, {"SumTravel", 3}};
    g.pickLists = {{0, ActivityList::Events}};
    s.grids = {g};
    buildParticipation(std::move(s));
}

TFormMeetingAttendance::TFormMeetingAttendance(TDataModuleQF& dm, QWidget* parent)
    : TParticipationForm(dm, parent) {
    setObjectName("FormMeetingAttendance");
    ParticipationSetup s;
    // Both grids read only their own tables, so alsoOpen stays empty; the two sit side by side
    // with equal shares.
    s.grids = {
        meetingGrid("GridMonthlyMeetings", "Monthly Meetings", dm.TableMonthlyMeetingParticipation),
        meetingGrid("GridBoardMeetings", "Board Meetings", dm.TableBoardMeetingParticipation)};
    s.sideBySide = true;
    buildParticipation(std::move(s));
}

TFormNonMembers::TFormNonMembers(TDataModuleQF& dm, QWidget* parent)
    : TParticipationForm(dm, parent) {
    setObjectName("FormNonMembers");
    ParticipationSetup s;
    s.alsoOpen = {&dm.TableVolunteerEvents};
    ParticipationGrid g;
    g.objectName = "GridNonMembers";
    g.label = "Non-Member Volunteers";
    // No wrap column, so this grid has no keyboard and no required field; its one pick list fills
    // Event.
    g.table = &dm.TableNonMembers;
    g.columns = {{"Event", 110, "Event"},
                 {"EventDate", 13, "Date"},
                 {"HoursVolunteers", 10, "Hours", false, true, F::Hours}};
    g.footerShown = true; // shown without a total
    g.pickLists = {{0, ActivityList::Events}};
    s.grids = {g};
    buildParticipation(std::move(s));
}

} // namespace qf::gui
