#pragma once
// The Volunteer Event Types screen: the list of types a volunteer event can
// have. Deleting a type first takes it off every event that has it.

#include "screens/lookups/lookuplist.h"

namespace qf::gui {

class TFormEventType : public LookupListForm {
    Q_OBJECT
public:
    explicit TFormEventType(TDataModuleQF& dm, QWidget* parent = nullptr);

    // The delete of the grid and the navigator: "Delete record?"; on OK the
    // events of the type lose it, then the type is deleted.
    void deleteType();

    // Closing also closes the shared query.
    bool closeForm() override;
};

} // namespace qf::gui
