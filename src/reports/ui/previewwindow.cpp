/*
 * Only stores the layout, data and request it is given, each moved in, together with the message
 * sink, and sets the window title.
 */
#include "reports/ui/previewwindow.h"

namespace qf::gui {

PreviewWindow::PreviewWindow(reports::Layout layout, reports::ReportData reportData,
                             reports::ReportRequest request, Messages* messages, QWidget* parent)
    : QDialog(parent), m_layout(std::move(layout)), m_data(std::move(reportData)),
      m_request(std::move(request)), m_messages(messages) {
    setWindowTitle(QStringLiteral("Preview"));
}

PreviewWindow::~PreviewWindow() = default;

} // namespace qf::gui
