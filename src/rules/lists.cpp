// The lists of expertise and interests: numbering of new names, and the
// guards that keep a contact's expertise levels and a member's interest
// levels from being added or removed one by one (they are made and removed
// in bulk with their contact, member, expertise or interest).

#include "rules/activityrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

namespace qf::rules {

namespace {

void number(TDataModuleQF& dm, Dataset& ds, const QString& table, const QString& column) {
    if (ds.isNull(column))
        ds.setValue(column, nextNumber(dm, table, column));
}

void TableContactExpertiseAfterInsert(TDataModuleQF& dm, Dataset& ds) {
    number(dm, ds, "ContactExpertise", "ExpertiseID");
}

void TableInterestsAfterInsert(TDataModuleQF& dm, Dataset& ds) {
    number(dm, ds, "Interests", "InterestID");
}

// Abandoned without a word: the screens never offer it.
void TableInterestLevelsBeforeInsert(TDataModuleQF& dm, Dataset&) {
    if (!dm.state.AllowInterestLevelInsert)
        throw Abort{};
}

void TableContactExpertiseLevelsBeforeInsert(TDataModuleQF& dm, Dataset&) {
    if (!dm.state.AllowExpertiseLevelInsert)
        throw Abort{};
}

void TableInterestLevelsBeforeDelete(TDataModuleQF& dm, Dataset&) {
    if (!dm.state.AllowInterestLevelDelete)
        refuse(dm, "Individual member interests levels cannot be deleted!");
}

void TableContactExpertiseLevelsBeforeDelete(TDataModuleQF& dm, Dataset&) {
    if (!dm.state.AllowExpertiseLevelDelete)
        refuse(dm, "Individual contact expertise levels cannot be deleted!");
}

} // namespace

void installListRules(TDataModuleQF& dm) {
    dm.TableContactExpertise.afterInsert.add(
        [&dm](Dataset& ds) { TableContactExpertiseAfterInsert(dm, ds); });
    dm.TableInterests.afterInsert.add([&dm](Dataset& ds) { TableInterestsAfterInsert(dm, ds); });
    dm.TableInterestLevels.beforeInsert.add(
        [&dm](Dataset& ds) { TableInterestLevelsBeforeInsert(dm, ds); });
    dm.TableContactExpertiseLevels.beforeInsert.add(
        [&dm](Dataset& ds) { TableContactExpertiseLevelsBeforeInsert(dm, ds); });
    dm.TableInterestLevels.beforeDelete.add(
        [&dm](Dataset& ds) { TableInterestLevelsBeforeDelete(dm, ds); });
    dm.TableContactExpertiseLevels.beforeDelete.add(
        [&dm](Dataset& ds) { TableContactExpertiseLevelsBeforeDelete(dm, ds); });
}

} // namespace qf::rules
