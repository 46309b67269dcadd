// Every screen the folder bar can open. Each screen family registers its
// screens here.

#include "app/childform.h" // QWidget first: the registry header only names it
#include "app/screenregistry.h"
#include "reports/ui/formmemberreport.h"
#include "screens/formapps.h"
#include "screens/formclasslist.h"
#include "screens/formcourse.h"
#include "screens/formeventalt.h"
#include "screens/formevents.h"
#include "screens/formeventtype.h"
#include "screens/formexpertise.h"
#include "screens/forminterests.h"
#include "screens/formmeetings.h"
#include "screens/formmembermain.h"
#include "screens/formtraining.h"
#include "screens/formtrainingalt.h"
#include "screens/formtrips.h"

namespace qf::gui {

void registerAllScreens() {
    registerScreen("TFormApps", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormApps(dm, parent);
    });
    registerScreen("TFormMemberMain", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMemberMain(dm, parent);
    });
    registerScreen("TFormCourse", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormCourse(dm, parent);
    });
    registerScreen("TFormEventType", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormEventType(dm, parent);
    });
    registerScreen("TFormInterests", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormInterests(dm, parent);
    });
    registerScreen("TFormExpertise", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormExpertise(dm, parent);
    });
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
    registerScreen("TFormEventAlt", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormEventAlt(dm, parent);
    });
    registerScreen("TFormTrainingAlt", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormTrainingAlt(dm, parent);
    });
    registerScreen("TFormMemberReport", [](TDataModuleQF& dm, QWidget* parent) -> TChildForm* {
        return new TFormMemberReport(dm, parent);
    });
}

} // namespace qf::gui
