#pragma once
// The forecast report: the members at risk of losing or missing their
// certification or their activity, with this year's window end and the
// hours still missing, for the preview, an export or the command line.
// Free of widgets.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportrequest.h"
#include "status/forecast.h"

namespace qf::reports {

inline constexpr const char* ForecastLayoutName = "TFormQRForecast";

// Letter, landscape: "Member", "Name", "Window Ends", "Volunteer Needed",
// "Training Needed" (hours), "At Risk".
Layout forecastLayout(const ReportRequest& request);

struct ForecastReport {
    bool ok = false;
    QString error;
    ReportData data;
    ReportRequest request; // title and dates line set
};

// One row per member at risk (by name), or "No member at risk".
ForecastReport buildForecastReport(TDataModuleQF& dm, const status::Forecast& forecast);

} // namespace qf::reports
