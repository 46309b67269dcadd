/*
 * Sets up the Contact Expertise screen as a LevelListForm over TableContactExpertise with one
 * Expertise column. The form sets the two expertise-level flags while open, asks this question
 * before a delete, and runs updateExpertiseLevels from Update.
 */
#include "screens/lookups/formexpertise.h"

#include "rules/lookupactions.h"

namespace qf::gui {

TFormExpertise::TFormExpertise(TDataModuleQF& dm, QWidget* parent)
    : LevelListForm(dm,
                    {&dm.TableContactExpertise,
                     {"Expertise", 44, "Expertise"},
                     // Two blanks before "Delete now?".
                     "Deleting expertise will also delete associated contact expertise.  "
                     "Delete now?",
                     &dm.state.AllowExpertiseLevelInsert,
                     &dm.state.AllowExpertiseLevelDelete,
                     &updateExpertiseLevels,
                     "Gives every contact a level row for every expertise."},
                    parent) {
    setObjectName("FormExpertise");
}

} // namespace qf::gui
