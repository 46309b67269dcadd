/*
 * Runs reports::exportReport under a progress window named after the file and passes the window's
 * control to it, so Cancel can stop the export. The cancelled pointer must not be null.
 */
#include "toolkit/reportexport.h"

#include "reports/export_file.h"
#include "toolkit/jobprogress.h"

#include <QFileInfo>

namespace qf::gui {

bool exportReportWithProgress(const reports::Layout& layout, const reports::ReportData& data,
                              const reports::ReportRequest& request, QWidget* parent,
                              QString* error, bool* cancelled) {
    JobProgress progress(
        QStringLiteral("Writing %1...").arg(QFileInfo(request.filePath).fileName()),
        QStringLiteral("ReportProgress"), parent);
    const bool written = reports::exportReport(layout, data, request, error, progress.control());
    *cancelled = !written && progress.wasCancelled();
    return written;
}

} // namespace qf::gui
