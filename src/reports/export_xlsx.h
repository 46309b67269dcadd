#pragma once
// A report as a spreadsheet workbook: the headings in the first rows, the
// column captions in bold, then one row per detail row with numbers, money
// and dates kept as numbers under their number formats, and the summary as
// the last row. Cards and labels: one cell per card, several cards across.

#include "reports/documentpart.h"
#include "reports/reportrequest.h"

#include <QString>

namespace qf::reports {

// Characters of a spreadsheet column per inch of the layout.
inline constexpr double CharactersPerInch = 13.0;

// Writes the workbook to path, replacing an earlier file of that name. On
// failure no file is left and error says why.
bool writeXlsx(const Layout& layout, const ReportData& data, const ReportRequest& request,
               const QString& path, QString* error);

// Several parts in one workbook, a sheet each in order.
bool writeXlsx(const DocumentParts& parts, const ReportRequest& request, const QString& path,
               QString* error);

} // namespace qf::reports
