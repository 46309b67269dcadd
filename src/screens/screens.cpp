// Every screen the folder bar can open. Each screen family registers its
// screens here.

#include "app/screenregistry.h"

namespace qf::gui {

void registerAllScreens() {}

} // namespace qf::gui
