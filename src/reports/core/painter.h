#pragma once
// Draws rendered pages on any paint device (a PDF file, a printer, the
// preview). Drawing changes nothing but the device, so a page can be drawn
// as often as a preview asks.

#include "reports/core/layout.h"
#include "reports/core/reportpage.h"

class QPainter;

namespace qf::reports {

// Draws the page with the painter's origin at the top left of the
// printable area, scaled from points to the device's resolution.
void paintPage(QPainter& painter, const ReportPage& page, const Fonts& fonts);

} // namespace qf::reports
