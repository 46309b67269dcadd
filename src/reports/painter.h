#pragma once
// Draws rendered pages on any paint device (a PDF file, a printer, the
// preview). Drawing changes nothing but the device, so a page can be drawn
// as often as a preview asks.

#include "reports/layout.h"
#include "reports/reportpage.h"

class QPainter;
class QPagedPaintDevice;

namespace qf::reports {

// Draws the page with the painter's origin at the top left of the
// printable area, scaled from points to the device's resolution.
void paintPage(QPainter& painter, const ReportPage& page, const Fonts& fonts);

// Draws the pages one after the other on a paged device (a PDF writer, a
// printer) that the painter is active on, starting a new device page
// between them. False when the device refuses a new page.
bool paintPages(QPainter& painter, QPagedPaintDevice& device, const QList<ReportPage>& pages,
                const Fonts& fonts);

} // namespace qf::reports
