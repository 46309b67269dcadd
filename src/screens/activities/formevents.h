#pragma once
// The volunteer event screen: one row per event with its type and dates, a
// second grid for sponsor, contact and committee, a third for the counts of
// people reached, and the event's comments below.

#include "screens/activities/activityform.h"

namespace qf::gui {

class TFormEvents : public TActivityForm {
    Q_OBJECT
public:
    explicit TFormEvents(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
