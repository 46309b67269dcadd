// Officers and committees of a year: dates in order, the year shown on the
// officers screen, tidy office and committee names, a member who exists.

#include "rules/activityrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

namespace qf::rules {

namespace {

void officeBeforePost(TDataModuleQF& dm, Dataset& ds, const QString& nameColumn,
                      const QString& missingMessage) {
    if (dm.state.UpgradeRunning)
        return;
    // An empty date counts as earlier than any date: an end date is needed
    // once there is a start date.
    if (isLater(ds.value("StartDate"), ds.value("EndDate")))
        emptyAndRefuse(dm, ds, "EndDate", "Start date must be before end date!");
    // The year shown on the officers screen; before that screen has chosen
    // one, a row keeps its own year (or takes the current one).
    if (dm.state.SelectedOfficerYear != 0)
        ds.setValue("Year", dm.state.SelectedOfficerYear);
    else if (ds.isNull("Year"))
        ds.setValue("Year", dm.state.today().year());
    capitalise(ds, nameColumn, 50);
    if (!personLookup(dm, ds, "Member", "Members", "Member name does not exist in Members!"))
        throw Abort{};
    // Year, name and member identify the row.
    if (blank(ds.value(nameColumn)) || blank(ds.value("Member")))
        refuse(dm, missingMessage);
}

void TableOfficersBeforePost(TDataModuleQF& dm, Dataset& ds) {
    officeBeforePost(dm, ds, "Office",
                     "Office and member must be filled out before posting the record!");
}

void TableCommitteeBeforePost(TDataModuleQF& dm, Dataset& ds) {
    officeBeforePost(dm, ds, "Committee",
                     "Committee and member must be filled out before posting the record!");
}

// The screen shows the rows as stored, so the table is read again.
void reread(Dataset& ds) {
    ds.refresh();
}

} // namespace

void installOfficerRules(TDataModuleQF& dm) {
    dm.TableOfficers.beforePost.add([&dm](Dataset& ds) { TableOfficersBeforePost(dm, ds); });
    dm.TableOfficers.afterPost.add(reread);
    dm.TableCommittee.beforePost.add([&dm](Dataset& ds) { TableCommitteeBeforePost(dm, ds); });
    dm.TableCommittee.afterPost.add(reread);
}

} // namespace qf::rules
