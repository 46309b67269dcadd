#pragma once
// The attendance reports: the members who attended one activity (or joined
// under one course), as a result set with its title, the note mailed to
// them and the layout that shows them. Every value is bound. Free of
// widgets, so the screen and the command line share it.

#include "reports/reportdata.h"
#include "reports/reportrequest.h"

#include <QStringList>

namespace qf {
class TDataModuleQF;
}

namespace qf::reports {

enum AttendanceType {
    AttendTraining = 0,
    AttendBoardMeeting,
    AttendClass,
    AttendCourse,
    AttendFieldTrip,
    AttendMonthlyMeeting,
    AttendVolunteerEvent,
};
// "Advanced Training", "Board Meeting", "Class", "Course", "Field Trip",
// "Monthly Meeting", "Volunteer Event".
const QStringList& attendanceTypeItems();
// A type's item in lower case, words joined by "-" ("field-trip"); -1 for
// a word that names none.
int attendanceTypeFromWord(const QString& word);
bool isMeeting(int type);

inline constexpr const char* NoActivityTypeMessage = "Activity type must be selected first!";

// The activities of a type as the list shows them (keys; meetings as
// short dates; courses by name) in the sort order of the screen's "Sort
// Direction" (0 ascending name, 1 descending name, 2 ascending date, 3
// descending date; meetings sort by their date either way). False with the
// engine's message.
bool attendanceActivities(TDataModuleQF& dm, int type, int sort, QStringList* out, QString* error);

struct AttendanceChoice {
    int type = -1;    // AttendanceType; -1: none chosen
    QString activity; // the list's text
    bool prefix = false, address = false, city = false, email = false, phone = false;
};

int attendanceFieldCount(const AttendanceChoice& c);
AttendanceChoice attendanceLabelChoice(AttendanceChoice c);
AttendanceChoice attendanceEmailChoice(AttendanceChoice c);

struct AttendanceReport {
    enum Outcome { Ready, Error } outcome = Error;
    QString message;
    ReportData data;
    QString title;
    QString note; // the body of "Email Attendees"
};

// The attendees of the chosen activity, listed once each in name order.
AttendanceReport buildAttendanceReport(TDataModuleQF& dm, const AttendanceChoice& c);

// The layouts of "Preview Report" and "Preview Labels" with their
// parameters set in *request; the list or the cards whatever the count.
QString attendanceReportLayout(const AttendanceChoice& c, ReportRequest* request);
QString attendanceLabelsLayout(const AttendanceChoice& c, ReportRequest* request);
QString attendanceListLayout(const AttendanceChoice& c, ReportRequest* request);

// The export's base name ("3/14/2008 Attendance"), the report mail's
// subject and body.
QString attendanceBaseName(const QString& activity);
QString attendanceReportSubject(const QString& activity);
QString attendanceReportBody(const QString& activity);

} // namespace qf::reports
