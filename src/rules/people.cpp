#include "rules/recordrules.h"
#include "rules/ruleutil.h"

namespace qf::rules {

void installPersonRules(TDataModuleQF& dm) {
    (void)dm;
}

} // namespace qf::rules
