#include "rules/recordrules.h"

#include "store/datamodule.h"

namespace qf {

void installRecordRules(TDataModuleQF& dm) {
    (void)dm;
}

} // namespace qf
