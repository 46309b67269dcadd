#pragma once
// The officers report: the executive board and the committee members of
// one year, or of every year, under their two headings, for the preview,
// an export or the command line. Free of widgets.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportrequest.h"

#include <optional>

namespace qf {
class TDataModuleQF;
}

namespace qf::reports {

inline constexpr const char* OfficersLayoutName = "TFormQROfficers";

// The layout: Letter, portrait, the title centred on each page, then
// "Position or Committee", "Name", "Start Date" and "End Date".
Layout officersLayout(const ReportRequest& request);

struct OfficersReport {
    bool ok = false;
    QString error; // the engine's message when a statement failed
    ReportData data;
    ReportRequest request; // title set
};

// Fills ClientDataSetTemp with the rows "Officers", one row per officer
// (or "No officers found"), an empty row, "Committees", one row per
// committee member (or "No committee members found"), each ordered by
// office or committee, then start date. With a year only that year's rows;
// without one the complete history. Every value is bound.
OfficersReport buildOfficersReport(TDataModuleQF& dm, std::optional<int> year);

} // namespace qf::reports
