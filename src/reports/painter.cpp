/*
 * Turns rendered pages into drawing calls on whatever device the painter is active on. Each item's
 * rectangle is kept in points and scaled here by the device's logical dpi over 72, then drawn as a
 * line, a filled box or a single line of text. paintPages walks the list in order, asks the device
 * for a new page before every page but the first, and stops at the first refusal.
 */
#include "reports/painter.h"

#include "reports/reportfonts.h"

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <array>

namespace qf::reports {

namespace {
Qt::Alignment alignment(Align a) {
    switch (a) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}
} // namespace

void paintPage(QPainter& painter, const ReportPage& page, const Fonts& fonts) {
    const QPaintDevice* device = painter.device();
    // Scale from points to device units; at 1200 dpi sx is 1200 / 72 ≈ 16.67, so an item at x = 72
    // pt lands 1200 units (one inch) from the left.
    const double sx = device->logicalDpiX() / 72.0;
    const double sy = device->logicalDpiY() / 72.0;
    // The role's numeric value picks the face below, so this array's order must follow FontRole's
    // values.
    const std::array<QFont, 4> faces = {
        reportFont(fonts, FontRole::Text), reportFont(fonts, FontRole::Caption),
        reportFont(fonts, FontRole::Heading), reportFont(fonts, FontRole::Title)};

    // Saved and restored so the caller's pen and font come back unchanged.
    painter.save();
    QPen pen(Qt::black);
    // A half-point rule at any resolution.
    pen.setWidthF(0.5 * sx);
    painter.setPen(pen);
    for (const PageItem& item : page.items) {
        const QRectF r(item.rect.x() * sx, item.rect.y() * sy, item.rect.width() * sx,
                       item.rect.height() * sy);
        if (item.kind == PageItem::Line) {
            painter.drawLine(r.topLeft(), r.bottomRight());
            continue;
        }
        if (item.kind == PageItem::Box) {
            painter.fillRect(r, item.color);
            continue;
        }
        painter.setFont(faces[static_cast<int>(item.font)]);
        // Top-aligned and unclipped, so a text may run past its box as measured by the paginator.
        painter.drawText(
            r, int(alignment(item.align) | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
            item.text);
    }
    painter.restore();
}

bool paintPages(QPainter& painter, QPagedPaintDevice& device, const QList<ReportPage>& pages,
                const Fonts& fonts) {
    for (int i = 0; i < pages.size(); ++i) {
        // The first page needs no newPage, since an active painter already has one.
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, pages[i], fonts);
    }
    return true;
}

} // namespace qf::reports
