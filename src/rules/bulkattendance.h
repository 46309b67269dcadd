#pragma once
// The actions behind the bulk attendance buttons: one activity recorded (or
// taken back) for many members at once, and the three yes/no member
// attributes set for many members. Free of widgets, so the screen, the
// command line and tests share them. Rows are written through the data
// module's table objects, so the record rules check every one.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace qf {
class TDataModuleQF;

// The activity types, numbered as the screen lists them.
enum class BulkType {
    None = -1,
    AdvancedTraining = 0,
    BackgroundCheck = 1,
    BoardMeeting = 2,
    Class = 3,
    FieldTrip = 4,
    MembershipFees = 5,
    MonthlyMeeting = 6,
    VolunteerEvent = 7,
    Waivers = 8,
};

// What the attendance buttons record: a recommendation "Y", "N" or none, or
// that the members did not attend (their rows are deleted).
enum class BulkAction { Recommended, NotRecommended, Blank, DidNotAttend };

// True for the types that record attendance at an activity.
bool isAttendanceType(BulkType type);

// Records the action for every member of memberIds at the activity whose key
// is activityKey (for the meeting types the meeting's date, as a date or as
// short-date text). serviceDate is the day served at a volunteer event.
// Classes, trainings, field trips and volunteer events: an existing row takes
// the recommendation, otherwise a row is added with it. Meetings: a row is
// added when there is none, an existing one is left alone (they carry no
// recommendation). DidNotAttend deletes the members' rows.
// One unit of work: every member is recorded or none is. A refused row is
// reported by its rule, then by a message naming the member; false is
// returned.
bool recordBulkAttendance(TDataModuleQF& dm, BulkType type, const QVariant& activityKey,
                          const QList<int>& memberIds, BulkAction action,
                          const QDate& serviceDate = {});

// Sets BackgroundCheck, MemberPaid or CurrentWaiver (by type) to value for
// every member of memberIds, in one unit of work as above.
bool setBulkAttribute(TDataModuleQF& dm, BulkType type, const QList<int>& memberIds, bool value);

struct EligibleMember {
    int memberId = 0;
    QString reverseName;
};

// The members that can be chosen, in Members order. For the attribute types,
// every member who has not left. For an activity, every member who has not
// left and joined on or before the activity's date (members without a joining
// date are not offered); for a class with limitToCourse, only the members of
// the class's course. Empty when the activity is not found.
QList<EligibleMember> bulkEligibleMembers(TDataModuleQF& dm, BulkType type,
                                          const QVariant& activityKey = {},
                                          bool limitToCourse = true);

} // namespace qf
