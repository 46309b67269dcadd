#pragma once
// The page a layout prints on, for a PDF writer or a printer: US Letter in
// the layout's orientation with its margins.

#include "reports/layout.h"

#include <QPageLayout>

namespace qf::reports {

QPageLayout pageLayoutFor(const Page& page);

} // namespace qf::reports
