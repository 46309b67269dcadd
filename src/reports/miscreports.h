#pragma once
// The miscellaneous reports: the chapter-wide lists and summaries of the
// miscellaneous reports screen, each over a date range or the complete
// history, as result sets, request and layout names ready for the preview
// or an export. Free of widgets: the screen, the command line and the state
// report share them.

#include "reports/miscsupport.h"
#include "reports/reportrequest.h"

#include <QList>
#include <QStringList>

namespace qf::reports {

// The report types in the order the screen lists them.
enum MiscReportType {
    MiscAdvancedTraining = 0,
    MiscApplicants,
    MiscBackgroundCheck,
    MiscClasses,
    MiscCourses,
    MiscDonations,
    MiscFieldTrips,
    MiscMemberDemographics,
    MiscMemberHours,
    MiscMembershipFee,
    MiscMilestoneLevels,
    MiscNonMemberHours,
    MiscVolunteerEvents,
    MiscWaivers,
};
// "Advanced Training", "Applicants", ... "Waivers" (the screen's items).
const QStringList& miscReportItems();
// The title after the chapter abbreviation (" Advanced Training", ...).
QString miscTitleSuffix(int type);

inline constexpr const char* DatesBothOrNeitherMessage =
    "Start and End dates must both be blank or filled!";

struct MiscChoice {
    int type = -1;
    // Both empty or both filled; the texts as the date boxes show them.
    QString startText, endText;
    QString abbreviation; // the chapter's, as every title begins
    // A state report's run: the activity summaries leave their lists empty
    // and only work out the figures they append.
    bool figuresOnly = false;
};

// One layout run over one result set ("Volunteer Events" has two).
struct MiscPart {
    QString layout;
    ReportData data;
};

struct MiscReport {
    enum Outcome { Ready, Error } outcome = Error;
    QString message;       // why not Ready
    QList<MiscPart> parts; // empty when no report type is chosen
    ReportRequest request; // title, dates line, origin, layout parameters
};

// Checks the range and runs the chosen report's builder. With annual set
// (a state report), the builders also append their rows to it.
MiscReport buildMiscReport(TDataModuleQF& dm, const MiscChoice& choice,
                           misc::AnnualRows* annual = nullptr);

// The range of two box texts: both empty gives the complete history;
// false with the message when one is empty or unreadable.
bool periodOf(const QString& startText, const QString& endText, misc::Period* period,
              QString* message);

} // namespace qf::reports
