#pragma once
// The first page of the main window while no screen is open: the chapter's
// figures drawn by the report painter (the same page as the dashboard
// report). A click on a figure lists the members it counts.

#include "reports/dashboardpage.h"
#include "shell/dashboardlist.h"
#include "status/dashboard.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class DashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(TDataModuleQF& dm, QWidget* parent = nullptr);

    // Reads the figures again and draws them.
    void refresh();
    const std::optional<status::Dashboard>& dashboard() const { return m_dashboard; }
    // Why the figures could not be read; empty when they were.
    const QString& failure() const { return m_failure; }
    const reports::DashboardDrawing& drawing() const { return m_drawing; }
    // A spot's place in the widget's pixels.
    QRect spotRect(const reports::DashboardSpot& spot) const;
    // The list opened by the last click on a figure, while it is open.
    DashboardList* memberList() const { return m_list; }

signals:
    // Open was chosen in a figure's list.
    void openMember(int memberId);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void layOut();
    QPointF toPoints(const QPointF& pixels) const;
    void showMembers(const reports::DashboardSpot& spot);

    TDataModuleQF& m_dm;
    std::optional<status::Dashboard> m_dashboard;
    QString m_failure;
    QString m_title;
    reports::DashboardDrawing m_drawing;
    QPointer<DashboardList> m_list;
};

} // namespace qf::gui
