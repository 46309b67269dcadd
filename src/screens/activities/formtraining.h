#pragma once
// The advanced training screen: one row per training, its instructors in a
// second grid over the same row, its comments below.

#include "screens/activities/activityform.h"

namespace qf::gui {

class TFormTraining : public TActivityForm {
    Q_OBJECT
public:
    explicit TFormTraining(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
