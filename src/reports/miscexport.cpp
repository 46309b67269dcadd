/*
 * Writes a miscellaneous report's parts into the one requested file by handing each part's result
 * set and layout to exportReport.
 */
#include "reports/miscexport.h"

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"

namespace qf::reports {

bool exportMiscReport(const MiscReport& report, const ReportRequest& request, QString* error) {
    // An empty report writes nothing and still counts as success.
    if (report.parts.isEmpty())
        return true;
    DocumentParts parts;
    for (const MiscPart& part : report.parts)
        parts.append({layoutFor(part.layout, request), &part.data});
    return exportReport(parts, request, error);
}

} // namespace qf::reports
