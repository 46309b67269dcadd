#pragma once
// The alternate volunteer events screen: one member's volunteer events, each
// row holding the event and the member's day, hours, travel and
// recommendation; a second grid for the counts of people reached, a third
// for sponsor, contact and committee, and the event's comments below.

#include "screens/altentry/formaltentry.h"

namespace qf::gui {

class TFormEventAlt : public TAltEntryForm {
    Q_OBJECT
public:
    explicit TFormEventAlt(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
