#pragma once
// The field trip screen: one row per trip, its instructors in a
// second grid over the same row, its comments below.

#include "screens/activities/activityform.h"

namespace qf::gui {

class TFormTrips : public TActivityForm {
    Q_OBJECT
public:
    explicit TFormTrips(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
