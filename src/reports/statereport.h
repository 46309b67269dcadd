#pragma once
// The state report: the chapter's yearly summary for the sponsoring
// programme as a tab-separated text file, "State Report.tab". The figures of
// the activity summaries over a period (by default the previous calendar
// year) and over the complete history, the membership's make-up, and the
// donations and service events of the previous calendar year.

#include "reports/miscsupport.h"

#include <QByteArray>
#include <QDate>

namespace qf::reports {

inline constexpr const char* StateReportFileName = "State Report.tab";

struct StateReport {
    bool ok = false;
    QString error; // the date check's or the engine's message
    misc::AnnualRows rows;
    // The period as the date boxes show it afterwards (the previous
    // calendar year, "01/01/2025" and "12/31/2025", when none was given).
    QString startText, endText;
};

// The period boxes' texts of the previous calendar year of today.
QString previousYearStart(const QDate& today);
QString previousYearEnd(const QDate& today);

// Collects the rows. The range is both box texts or neither; with one only,
// nothing is collected and error holds the date message.
StateReport buildStateReport(TDataModuleQF& dm, const QString& startText, const QString& endText,
                             const QString& abbreviation, const QDate& today);

// The file's bytes: one line per row, "Field1\tField2\tField3\tField4\r\n",
// UTF-8.
QByteArray stateReportBytes(const misc::AnnualRows& rows);
// Writes the file whole (beside its target, then renamed into place).
bool writeStateReport(const QString& path, const misc::AnnualRows& rows, QString* error);

} // namespace qf::reports
