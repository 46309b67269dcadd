/*
 * Installs all record rules in a fixed order: person, activity, participation and AltEntry rules,
 * then the number rules last.
 */
#include "rules/recordrules.h"

#include "rules/altentry.h"

#include "store/datamodule.h"

namespace qf {

void installRecordRules(TDataModuleQF& dm) {
    rules::installPersonRules(dm);
    rules::installActivityRules(dm);
    rules::installParticipationRules(dm);
    rules::installAltEntryRules(dm);
    rules::installNumberRules(dm);
}

} // namespace qf
