#pragma once
// Export of a report to a file in the format the request asks for, and the
// names export files are given.

#include "reports/documentpart.h"
#include "reports/reportrequest.h"

#include <QString>

namespace qf {
struct JobControl;
}

namespace qf::reports {

// Writes the report to request.filePath in request.fileType, replacing an
// earlier file of that name. On failure no file is left and error says why.
bool exportReport(const Layout& layout, const ReportData& data, const ReportRequest& request,
                  QString* error);
// The same with the job's progress and Cancel: a PDF page by page, the other
// types in one step. A cancel leaves no file (error says
// ReportCancelledMessage, pdfwriter.h).
bool exportReport(const Layout& layout, const ReportData& data, const ReportRequest& request,
                  QString* error, const JobControl& control);
// Several parts in the one file, each after the previous one with its
// page numbers running on.
bool exportReport(const DocumentParts& parts, const ReportRequest& request, QString* error);
bool exportReport(const DocumentParts& parts, const ReportRequest& request, QString* error,
                  const JobControl& control);

// The path of an export file in the report folder: the base name ("Members
// Report", "3/14/2008 Attendance") with each "/" and "\" replaced by "-",
// then "." and the file type's extension.
QString exportFileName(const QString& tempFolder, const QString& baseName, FileType type);

} // namespace qf::reports
