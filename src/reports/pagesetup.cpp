/*
 * Turns a layout's page, whose margins are in inches, into a US Letter QPageLayout in points at 72
 * per inch, so a one-inch margin becomes 72 points.
 */
#include "reports/pagesetup.h"

#include <QMarginsF>
#include <QPageSize>

namespace qf::reports {

QPageLayout pageLayoutFor(const Page& page) {
    const QMarginsF margins(page.marginLeft * 72, page.marginTop * 72, page.marginRight * 72,
                            page.marginBottom * 72);
    return QPageLayout(QPageSize(QPageSize::Letter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Point);
}

} // namespace qf::reports
