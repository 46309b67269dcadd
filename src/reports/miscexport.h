#pragma once
// Writing a miscellaneous report to its file. A report of one layout is one
// export; the volunteer events report runs two layouts (the events, then
// the public reached by event type): as PDF both go into the one file, page
// after page; in the other formats the second goes beside the first, its
// name ending in " Event Types".

#include "reports/miscreports.h"

namespace qf::reports {

// The path the second layout of a two-layout report is written to when it
// cannot share the first one's file.
QString secondPartPath(const QString& path);

// Writes request.filePath (and the second part's file where needed); the
// paths written go to *written. On failure error says why.
bool exportMiscReport(const MiscReport& report, const ReportRequest& request, QString* error,
                      QStringList* written = nullptr);

} // namespace qf::reports
