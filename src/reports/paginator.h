#pragma once
// Lays a report out on pages: headings as the layout's header kind says,
// column captions, the detail rows (wrapping fields grow their row), grid
// forms (cards, labels) and the summary band at the end.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportpage.h"
#include "reports/reportrequest.h"

#include <QList>
#include <QSizeF>

class QPaintDevice;

namespace qf::reports {

// The printable area of a US Letter page in points, margins taken off.
QSizeF printableSize(const Page& page);

// The pages of the report. Texts are measured as the device will draw them
// (a null device measures as a 1200 dpi page). An empty result set gives
// one page with the headings. The pages are numbered from firstNumber: a
// report that follows another in the same document goes on counting.
QList<ReportPage> paginate(const Layout& layout, const ReportData& data,
                           const ReportRequest& request, const QPaintDevice* device = nullptr,
                           int firstNumber = 1);

} // namespace qf::reports
