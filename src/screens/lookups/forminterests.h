#pragma once
// The Member Interests screen: the list of interests members can have a
// level in. "Update" gives every member a level row for every interest.

#include "screens/lookups/lookuplist.h"

namespace qf::gui {

class TFormInterests : public LevelListForm {
    Q_OBJECT
public:
    explicit TFormInterests(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
