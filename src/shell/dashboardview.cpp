/*
 * Shows the dashboard figures as a page from the report painter, laid out in points inside a pixel
 * margin. refresh reads the figures and title from the data module or stores a failure message,
 * which paintEvent shows instead of the page. layOut rebuilds the drawing at the widget's size on
 * each refresh and resize. Mouse positions are converted to points to find the spot under the
 * cursor, for hover tooltips and, on a left-button release, a DashboardList of that spot's members
 * whose choice is passed on as openMember.
 */
#include "shell/dashboardview.h"

#include "reports/dashboardreport.h"
#include "reports/painter.h"
#include "shell/dashboardlist.h"
#include "store/datamodule.h"

#include <QMouseEvent>
#include <QPainter>

namespace qf::gui {

namespace {
// Around the drawing, in pixels.
constexpr int Margin = 16;
} // namespace

DashboardView::DashboardView(TDataModuleQF& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName("Dashboard");
    setMouseTracking(true);
    setMinimumSize(640, 460);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void DashboardView::refresh() {
    m_failure.clear();
    // Both are cleared first, so a failed read never leaves the previous figures on screen.
    m_dashboard.reset();
    QString error;
    if (m_dm.isConnected()) {
        m_dashboard = status::computeDashboard(m_dm, &error);
        if (m_dashboard) {
            // Figures without a title count as a failure: the dashboard is dropped and the error
            // from the title read is shown.
            const std::optional<QString> title = reports::dashboardTitle(m_dm, &error);
            if (title)
                m_title = *title;
            else
                m_dashboard.reset();
        }
    } else {
        error = QStringLiteral("No database is open.");
    }
    if (!m_dashboard)
        m_failure = QStringLiteral("The chapter's figures cannot be read: %1").arg(error);
    layOut();
    update();
}

void DashboardView::layOut() {
    m_drawing = {};
    if (!m_dashboard)
        return;
    // Pixels to points: at 96 logical DPI a 672-pixel-wide widget gives (672 - 32) x 0.75 = 480
    // points of drawing width.
    const double toPt = 72.0 / logicalDpiX();
    const QSizeF size((width() - 2 * Margin) * toPt, (height() - 2 * Margin) * toPt);
    m_drawing = reports::drawDashboard(*m_dashboard, m_title, size, this);
}

QPointF DashboardView::toPoints(const QPointF& pixels) const {
    return QPointF((pixels.x() - Margin) * 72.0 / logicalDpiX(),
                   (pixels.y() - Margin) * 72.0 / logicalDpiY());
}

QRect DashboardView::spotRect(const reports::DashboardSpot& spot) const {
    // The inverse of toPoints: points are scaled by DPI/72 and shifted by the margin, then rounded
    // outward to whole pixels.
    const double sx = logicalDpiX() / 72.0, sy = logicalDpiY() / 72.0;
    return QRectF(Margin + spot.rect.x() * sx, Margin + spot.rect.y() * sy, spot.rect.width() * sx,
                  spot.rect.height() * sy)
        .toAlignedRect();
}

void DashboardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_failure.isEmpty()) {
        painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_failure);
        return;
    }
    painter.translate(Margin, Margin);
    reports::paintPage(painter, m_drawing.page, m_drawing.fonts);
}

void DashboardView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

void DashboardView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The rows may have changed while a screen was open.
    refresh();
}

void DashboardView::mouseMoveEvent(QMouseEvent* e) {
    const reports::DashboardSpot* spot = m_drawing.spotAt(toPoints(e->position()));
    setCursor(spot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(spot ? spot->title : QString());
    QWidget::mouseMoveEvent(e);
}

void DashboardView::mouseReleaseEvent(QMouseEvent* e) {
    // The release must fall inside the widget, so a press dragged out and released elsewhere opens
    // no list.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        if (const reports::DashboardSpot* spot = m_drawing.spotAt(toPoints(e->position()))) {
            showMembers(*spot);
            return;
        }
    QWidget::mouseReleaseEvent(e);
}

void DashboardView::showMembers(const reports::DashboardSpot& spot) {
    // Only one list is kept open: the previous one closes, and deletes itself, before the new one
    // is made.
    if (m_list)
        m_list->close();
    std::vector<std::pair<int, QString>> members;
    members.reserve(spot.members.size());
    for (int id : spot.members)
        members.emplace_back(id, m_dashboard ? m_dashboard->nameOf(id) : QString());
    auto* list = new DashboardList(spot.title, members, this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    connect(list, &DashboardList::memberChosen, this, &DashboardView::openMember);
    m_list = list;
    list->show();
}

} // namespace qf::gui
