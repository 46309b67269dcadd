#pragma once
// The fonts of a layout's printed texts.

#include "reports/layout.h"

#include <QFont>

namespace qf::reports {

// The layout's face at the role's size; captions, headings and the title
// bold. Unhinted, so that texts measure the same on every device.
QFont reportFont(const Fonts& fonts, FontRole role);

} // namespace qf::reports
