#include "rules/recordrules.h"
#include "rules/ruleutil.h"

namespace qf::rules {

void installParticipationRules(TDataModuleQF& dm) {
    (void)dm;
}

} // namespace qf::rules
