/*
 * Sets up the Member Interests screen as a LevelListForm over TableInterests with one Interest
 * column. The form sets the two interest-level flags while open, asks this question before a
 * delete, and runs updateInterestLevels from Update.
 */
#include "screens/lookups/forminterests.h"

#include "rules/lookupactions.h"

namespace qf::gui {

TFormInterests::TFormInterests(TDataModuleQF& dm, QWidget* parent)
    : LevelListForm(dm,
                    {&dm.TableInterests,
                     {"Interest", 44, "Interest"},
                     "Deleting interest will also delete associated member interests. "
                     "Delete now?",
                     &dm.state.AllowInterestLevelInsert,
                     &dm.state.AllowInterestLevelDelete,
                     &updateInterestLevels,
                     "Gives every member a level row for every interest."},
                    parent) {
    setObjectName("FormInterests");
}

} // namespace qf::gui
