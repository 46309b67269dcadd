// Every screen the folder bar can open. Each screen family registers its
// screens here.

#include "screencatalogue.h"
#include "screens/activities/formclasslist.h"
#include "screens/activities/formcourse.h"
#include "screens/activities/formevents.h"
#include "screens/activities/formmeetings.h"
#include "screens/activities/formtraining.h"
#include "screens/activities/formtrips.h"
#include "screens/altentry/formeventalt.h"
#include "screens/altentry/formtrainingalt.h"
#include "screens/lookups/formeventtype.h"
#include "screens/lookups/formexpertise.h"
#include "screens/lookups/forminterests.h"
#include "screens/participation/formattendance.h"
#include "screens/participation/formtransfer.h"
#include "screens/participation/participationscreens.h"
#include "screens/people/formapps.h"
#include "screens/people/formcontact.h"
#include "screens/people/formfriend.h"
#include "screens/people/formmembermain.h"
#include "screens/people/formofficer.h"
#include "screens/people/formsearch.h"
#include "screens/reports/formattendancereport.h"
#include "screens/reports/formmemberreport.h"
#include "screens/reports/formmiscreport.h"
#include "screens/reports/formpeoplereport.h"
#include "screens/settings/formsettings.h"
#include "shell/mainwindow.h"
#include "toolkit/childform.h" // QWidget first: the registry header only names it
#include "toolkit/screenregistry.h"

namespace qf::gui {

// Only stores factories: no screen is built here. Each lambda runs later, when a screen of that
// name is asked for, with the data module and parent given at that time.
void registerAllScreens() {
    // Each key is a plain string spelled like the class it builds, so renaming a class leaves its
    // key as it was. The lambdas capture nothing, so each screen built gets the data module passed
    // to the factory, not one held here.
    registerScreen("TFormApps", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormApps(dm, parent);
    });
    // Every factory returns its screen as a TChildForm pointer, so the code that opens screens
    // works with the common base rather than the concrete class.
    registerScreen("TFormMemberMain", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMemberMain(dm, parent);
    });
    registerScreen("TFormCourse", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormCourse(dm, parent);
    });
    // The three screens from screens/lookups follow (event types, interests, expertise); they
    // differ only in the class they build.
    registerScreen("TFormEventType", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormEventType(dm, parent);
    });
    registerScreen("TFormInterests", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormInterests(dm, parent);
    });
    registerScreen("TFormExpertise", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormExpertise(dm, parent);
    });
    // The activity screens: meetings, class list, training, trips and events, as in the headers
    // under screens/activities.
    registerScreen("TFormMeetings", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMeetings(dm, parent);
    });
    registerScreen("TFormClasslist", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormClasslist(dm, parent);
    });
    registerScreen("TFormTraining", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormTraining(dm, parent);
    });
    registerScreen("TFormTrips", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormTrips(dm, parent);
    });
    registerScreen("TFormEvents", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormEvents(dm, parent);
    });
    // Attendance comes from screens/participation; the two AltEntry screens after it come from
    // screens/altentry.
    registerScreen("TFormAttendance", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormAttendance(dm, parent);
    });
    registerScreen("TFormEventAlt", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormEventAlt(dm, parent);
    });
    registerScreen("TFormTrainingAlt", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormTrainingAlt(dm, parent);
    });
    // The report screens are split: these two are here and two more are at the end.
    registerScreen("TFormMemberReport", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMemberReport(dm, parent);
    });
    registerScreen("TFormMiscReport", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMiscReport(dm, parent);
    });
    // The participation screens for classwork, training, trips and events follow, then meeting
    // attendance and non-members.
    registerScreen("TFormClasswork", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormClasswork(dm, parent);
    });
    registerScreen("TFormTrainingParticipation",
                   [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
                       return new TFormTrainingParticipation(dm, parent);
                   });
    registerScreen("TFormTripParticipation", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormTripParticipation(dm, parent);
    });
    registerScreen("TFormEventParticipation",
                   [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
                       return new TFormEventParticipation(dm, parent);
                   });
    // Meeting attendance is a different class from TFormAttendance above and has its own key.
    registerScreen("TFormMeetingAttendance", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMeetingAttendance(dm, parent);
    });
    registerScreen("TFormNonMembers", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormNonMembers(dm, parent);
    });
    registerScreen("TFormTransfer", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormTransfer(dm, parent);
    });
    // People screens: contacts, friends, officers and search, which join the applicant and member
    // screens registered above.
    registerScreen("TFormContact", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormContact(dm, parent);
    });
    registerScreen("TFormFriend", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormFriend(dm, parent);
    });
    registerScreen("TFormOfficer", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormOfficer(dm, parent);
    });
    registerScreen("TFormSearch", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormSearch(dm, parent);
    });
    // The last two report screens, people and attendance.
    registerScreen("TFormPeopleReport", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormPeopleReport(dm, parent);
    });
    registerScreen("TFormAttendanceReport", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormAttendanceReport(dm, parent);
    });
    // The settings window is kept apart from the named screens: its factory returns a plain
    // QWidget rather than a TChildForm, and it gets the main window as its parent.
    setSettingsWindowFactory([](TDataModuleQF& dm, QWidget* mainWindow) -> QWidget* {
        return new TFormSettings(dm, mainWindow);
    });
}

} // namespace qf::gui
