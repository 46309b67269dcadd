#pragma once
// The member reports: what each of the ten report types finds for one
// member, as result set, request and layout name, ready for the preview or
// an export. Free of widgets, so the screen and the command line share it.

#include "reports/reportdata.h"
#include "reports/reportrequest.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace qf {
class TDataModuleQF;
}

namespace qf::reports {

// The report types in the order the screen lists them.
enum MemberReportType {
    AllActivities = 0,
    AdvancedTrainingReport,
    BoardMeetingsReport,
    ClassesTaken,
    ClassesMissed,
    FieldTripsReport,
    MonthlyMeetingsReport,
    SummaryReport,
    TransferAndException,
    VolunteerEventsReport,
};
// "All Activities", "Advanced Training", ... (the screen's items).
const QStringList& memberReportItems();
// "Ascending Name", "Descending Name", "Ascending Date", "Descending Date".
const QStringList& sortDirectionItems();
// The sort clause of a participation report type and a sort direction
// (empty for all activities and the summary).
QString memberSortClause(int type, int direction);

struct MemberReportChoice {
    int type = SummaryReport;
    QString sortClause; // as last set by the screen's choices
    // The "Sort Direction" choice (0..3, as sortDirectionItems); -1: the
    // screen's first choice. The all-activities report sorts each of its
    // sections by it.
    int sortDirection = -1;
    // Both empty or both filled; the texts as the date boxes show them.
    QString startText, endText;
    // The types ticked for the all-activities report (1, 2, 3, 5, 6, 8, 9).
    QList<int> activities;
};

struct BuiltReport {
    enum Outcome { Ready, Information, Error } outcome = Error;
    QString message; // what to tell the user when not Ready
    QString layout;  // TFormQREventList or TFormQRActivities
    ReportData data;
    ReportRequest request; // title, dates line and layout parameters set
};

// Builds the chosen report about the member with this number. today gives
// the summary's current year.
BuiltReport buildMemberReport(TDataModuleQF& dm, int memberId, const MemberReportChoice& choice,
                              const QDate& today);

} // namespace qf::reports
