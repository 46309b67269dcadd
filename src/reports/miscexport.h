#pragma once
// Writing a miscellaneous report to its file. A report of one layout is one
// export; the volunteer events report runs two layouts (the events, then
// the public reached by event type) into the one file in every format, the
// second after the first with the page numbers running on.

#include "reports/miscreports.h"

namespace qf::reports {

// Writes request.filePath. On failure error says why.
bool exportMiscReport(const MiscReport& report, const ReportRequest& request, QString* error);

} // namespace qf::reports
