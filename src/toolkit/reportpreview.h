#pragma once
// Showing a report on screen. Screens ask the previewer in place; the
// program's previewer opens the preview window (pages maximised and fitted,
// page navigation, zoom, Print and Save), and tests put a recording one in
// its place, as they do for mail.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportrequest.h"

class QWidget;

namespace qf {
class Messages;
}

namespace qf::gui {

class ReportPreviewer {
public:
    virtual ~ReportPreviewer() = default;
    // Shows the report and returns when the user has closed it.
    virtual void preview(const reports::Layout& layout, const reports::ReportData& data,
                         const reports::ReportRequest& request, QWidget* parent,
                         Messages* messages) = 0;
};

// The previewer in place (the preview window unless replaced).
ReportPreviewer* reportPreviewer();
// Puts another previewer in place (null: the preview window); returns the
// one it replaces.
ReportPreviewer* setReportPreviewer(ReportPreviewer* p);

} // namespace qf::gui
