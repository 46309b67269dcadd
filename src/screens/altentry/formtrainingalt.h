#pragma once
// The alternate advanced training screen: one member's advanced trainings,
// each row holding the training and the member's recommendation; a second
// grid for committee and instructors, and the training's comments below.

#include "screens/altentry/formaltentry.h"

namespace qf::gui {

class TFormTrainingAlt : public TAltEntryForm {
    Q_OBJECT
public:
    explicit TFormTrainingAlt(TDataModuleQF& dm, QWidget* parent = nullptr);

private:
    // Leaving column 0 of the first grid: the name's first letter in upper
    // case, cut to 50 characters.
    void capitaliseName();
    int m_lastColumn = 0;
};

} // namespace qf::gui
