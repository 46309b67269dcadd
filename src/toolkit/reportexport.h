#pragma once
// Writing a report file from the window: the export with a progress window
// whose Cancel stops it (a PDF page by page) and leaves no file.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportrequest.h"

class QWidget;

namespace qf::gui {

// Writes request.filePath as exportReport does. False with the reason in
// *error when it failed, or with *cancelled set when the user cancelled
// (then there is nothing to tell).
bool exportReportWithProgress(const reports::Layout& layout, const reports::ReportData& data,
                              const reports::ReportRequest& request, QWidget* parent,
                              QString* error, bool* cancelled);

} // namespace qf::gui
