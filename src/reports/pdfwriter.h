#pragma once
// Writes a report as a PDF file: US Letter in the layout's orientation and
// margins, every page of the paginator drawn by the painter.

#include "reports/documentpart.h"
#include "reports/reportrequest.h"

#include <QString>

namespace qf {
struct JobControl;
}

namespace qf::reports {

inline constexpr const char* ReportCancelledMessage =
    "The report was cancelled; no file was written.";

// Writes beside the target and renames into place, so a file of that name
// is replaced whole or not at all. False with the reason in *error.
bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error);
// The same, page by page through control (pages painted of all); a cancel
// leaves no file and an earlier file of that name as it was.
bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error, const JobControl& control);

// Several parts in one file, each part's pages after the previous part's,
// numbered on from them.
bool writePdf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error);
bool writePdf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error, const JobControl& control);

} // namespace qf::reports
