#pragma once
// The Contact Expertise screen: the list of fields a contact can have a
// level of expertise in. "Update" gives every contact a level row for
// every expertise.

#include "screens/lookups/lookuplist.h"

namespace qf::gui {

class TFormExpertise : public LevelListForm {
    Q_OBJECT
public:
    explicit TFormExpertise(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
