#pragma once
// A rendered page: texts and lines at their places, in points (1/72 inch)
// from the top left of the printable area. The paginator makes the pages,
// the painter draws them on any paint device.

#include "reports/layout.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace qf::reports {

struct PageItem {
    enum Kind { Text, Line, Box } kind = Text;
    // A text: its box, one line high; the text is aligned in it and may run
    // over its edges. A line: from the top left to the bottom right corner.
    // A box: filled with its colour, without an outline (a chart's bar).
    QRectF rect;
    QString text;
    FontRole font = FontRole::Text;
    Align align = Align::Left;
    QColor color = Qt::black; // a box's fill
};

struct ReportPage {
    int number = 1;
    QList<PageItem> items;
};

} // namespace qf::reports
