#pragma once
// The catalogue's layouts that are built from the request's parameters
// (layoutcatalogue.h gives them by name).

#include "reports/layout.h"
#include "reports/reportrequest.h"

namespace qf::reports::detail {

// A detail field of a layout table.
LayoutField column(double at, const QString& caption, const QString& field,
                   Align align = Align::Left, Format format = Format::Plain, bool wraps = false);

Layout eventListLayout(const ReportRequest& request);
Layout memberSheetLayout(const ReportRequest& request);
Layout peopleListLayout(const ReportRequest& request);
Layout peopleCardsLayout(const ReportRequest& request, bool withOrganization);
Layout labelsLayout(const ReportRequest& request, bool friends);

// An hour figure of the member sheet: rounded half away from zero to two decimals,
// without trailing zeros (12.125 -> "12.13", 12.5 -> "12.5", 0 -> "0").
QString sheetFigure(double x);

} // namespace qf::reports::detail
