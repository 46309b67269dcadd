#pragma once
// The dashboard as a report file: a PDF is the one drawn page (the same
// drawing the window shows); HTML, RTF and the workbook carry its figures as
// tables: the members by standing, milestone level and risk, the hours by
// month beside the year before, and this year's event types.

#include "reports/documentpart.h"
#include "reports/reportrequest.h"
#include "status/dashboard.h"

namespace qf::reports {

inline constexpr const char* DashboardReportName = "dashboard";

// "<chapter abbreviation> Dashboard" (LocalInformation), or why it cannot
// be read in *error.
std::optional<QString> dashboardTitle(TDataModuleQF& dm, QString* error);

// The tables of the figures, each with its layout (landscape letter).
struct DashboardTables {
    ReportData members, months, eventTypes;
    Layout membersLayout, monthsLayout, eventTypesLayout;
    DocumentParts parts() const;
};
DashboardTables dashboardTables(const status::Dashboard& d);

// Writes request.filePath in request.fileType with request.titleText as
// the title; the printing date is the dashboard's today. False with the
// reason in *error, leaving no file.
bool exportDashboard(const status::Dashboard& d, const ReportRequest& request, QString* error);

} // namespace qf::reports
