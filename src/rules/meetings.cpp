// Monthly and board meetings: tidy program titles, a speaker who exists,
// and the meeting's date, which is its key.

#include "rules/activityrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

namespace qf::rules {

namespace {

// The date identifies the meeting; the database would take a row without
// one and then could not tell such rows apart.
void requireMeetingDate(TDataModuleQF& dm, Dataset& ds) {
    if (ds.isNull("Meeting"))
        refuse(dm, "Meeting date must be filled out before posting the record!");
}

void TableMonthlyMeetingsBeforePost(TDataModuleQF& dm, Dataset& ds) {
    requireMeetingDate(dm, ds);
    capitalise(ds, "ProgramTitle", 50);
    if (!personLookup(dm, ds, "Speaker", "Contacts", "Speaker name does not exist in Contacts!"))
        throw Abort{};
}

void TableBoardMeetingsBeforePost(TDataModuleQF& dm, Dataset& ds) {
    requireMeetingDate(dm, ds);
    capitalise(ds, "ProgramTitle", 50);
}

} // namespace

void installMeetingRules(TDataModuleQF& dm) {
    dm.TableMonthlyMeetings.beforePost.add(
        [&dm](Dataset& ds) { TableMonthlyMeetingsBeforePost(dm, ds); });
    dm.TableBoardMeetings.beforePost.add(
        [&dm](Dataset& ds) { TableBoardMeetingsBeforePost(dm, ds); });
}

} // namespace qf::rules
