#pragma once
// quillfern report names-and-addresses and quillfern report attendance:
// the two people reports written to a file without a window.

#include <QStringList>

namespace qf::cli {

class Context;

// The report names, as quillfern report --list shows them.
inline constexpr const char* NamesAndAddressesReportName = "names-and-addresses";
inline constexpr const char* AttendanceReportName = "attendance";

// args: the options after the report's name.
int namesAndAddressesReport(Context& ctx, const QStringList& args);
int attendanceReport(Context& ctx, const QStringList& args);

} // namespace qf::cli
