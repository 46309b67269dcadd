#pragma once
// The preview window: a report's pages, maximised and fitted to the window,
// with page navigation, zoom, Print (the print dialog: printer, copies,
// page range) and Save in the four formats. The program never prints
// without it.

#include "reports/core/layout.h"
#include "reports/core/reportdata.h"
#include "reports/core/reportrequest.h"

#include <QDialog>

namespace qf {
class Messages;
}

namespace qf::gui {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(reports::Layout layout, reports::ReportData reportData,
                  reports::ReportRequest request, Messages* messages, QWidget* parent = nullptr);
    ~PreviewWindow() override;

private:
    reports::Layout m_layout;
    reports::ReportData m_data;
    reports::ReportRequest m_request;
    Messages* m_messages;
};

} // namespace qf::gui
