#pragma once
// The dashboard drawn as one page of texts, lines and bars: the members by
// standing and milestone level, the hours by month beside the same months a
// year before, this year's event types and the members at risk. The window
// draws it on its first page and the report on a PDF page, both through the
// report painter; the spots say which figure lies where, for the clicks.

#include "reports/layout.h"
#include "reports/reportpage.h"
#include "status/dashboard.h"

#include <QSizeF>
#include <vector>

class QPaintDevice;

namespace qf::reports {

// What a click on a place of the page lists: the figure in words and the
// members it counts.
struct DashboardSpot {
    QRectF rect; // points from the top left of the page
    QString title;
    std::vector<int> members;
};

struct DashboardDrawing {
    ReportPage page;
    Fonts fonts;
    std::vector<DashboardSpot> spots;
    // The spot at a point of the page; null where there is none.
    const DashboardSpot* spotAt(const QPointF& at) const;
};

// The colours of the hours chart: volunteer, training and classes, and the
// same a year before.
QColor volunteerColor();
QColor trainingColor();
QColor classesColor();
QColor yearBeforeOf(const QColor& c);

// The page in points (the printable area of a report page or a window's
// size in points), its texts measured as the device draws them (null: as a
// PDF page). The title heads it, with "As of" today's date at the right.
DashboardDrawing drawDashboard(const status::Dashboard& d, const QString& title, QSizeF size,
                               const QPaintDevice* device);

} // namespace qf::reports
