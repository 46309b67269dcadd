#pragma once
// Installs every record rule as hooks on the data module's table objects.

namespace qf {
class TDataModuleQF;
void installRecordRules(TDataModuleQF& dm);
} // namespace qf
