// The activity rules: courses and their classes, advanced trainings, field
// trips, volunteer events and their types, meetings, officers and
// committees, and the lists of expertise and interests.

#include "rules/activityrules.h"
#include "rules/recordrules.h"

namespace qf::rules {

void installActivityRules(TDataModuleQF& dm) {
    installCourseRules(dm);
    installActivityKeyRules(dm);
    installVolunteerEventRules(dm);
    installEventTypeRules(dm);
    installMeetingRules(dm);
    installOfficerRules(dm);
    installListRules(dm);
}

} // namespace qf::rules
