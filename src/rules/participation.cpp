// The participation rules: a member's classes, make-up classes, advanced
// trainings, field trips, volunteer hours, meetings and hours carried over.
// All but the carried-over hours stand aside while an upgrade copies rows
// as they were.

#include "rules/activityrules.h"
#include "rules/participationutil.h"
#include "rules/recordrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "rules/transferkinds.h"
#include "store/dates.h"

namespace qf::rules {

namespace {

void meetingAttendanceBeforePost(TDataModuleQF& dm, Dataset& ds, const QString& meetingTable,
                                 const QString& kind) {
    if (dm.state.UpgradeRunning)
        return;
    // An empty meeting counts as earlier than any date, so a member with a
    // joining date cannot leave it empty.
    const QVariant joined = memberValue(dm, ds, "DateJoined");
    if (!joined.isNull() && isLater(joined, ds.value("Meeting")))
        emptyAndRefuse(dm, ds, "Meeting",
                       "Cannot attend a meeting that occurred before they became a member. "
                       "Please reselect meeting.");
    // The row names its meeting by date; say plainly when there is none
    // rather than leave it to the database's link.
    if (ds.isNull("Meeting"))
        refuse(dm, "A meeting must be selected before posting the record!");
    if (!findFirst(dm, meetingTable, "Meeting", ds.value("Meeting"), Qt::CaseSensitive, {}))
        emptyAndRefuse(dm, ds, "Meeting", "Meeting entered does not match any known meeting!");
    refuseRepeat(dm, ds, {"MemberID", "Meeting"},
                 QStringLiteral("the %1 of %2").arg(kind, shortDate(ds.value("Meeting").toDate())));
}

void TableMonthlyMeetingParticipationBeforePost(TDataModuleQF& dm, Dataset& ds) {
    meetingAttendanceBeforePost(dm, ds, "MonthlyMeetings", "monthly meeting");
}

void TableBoardMeetingParticipationBeforePost(TDataModuleQF& dm, Dataset& ds) {
    meetingAttendanceBeforePost(dm, ds, "BoardMeetings", "board meeting");
}

// An offered type or kind typed in another letter case ("volunteer") is
// stored as offered ("Volunteer"): the evaluation compares it exactly.
// Anything else stays as typed.
void spellAsOffered(Dataset& ds, const QString& column, const QStringList& offered) {
    if (ds.isNull(column))
        return;
    const QString typed = ds.value(column).toString();
    for (const QString& o : offered) {
        // As the column holds it ("Field Trips" is "Field Trip" in ten
        // characters).
        const QString held = toFieldValue(ds.fieldDef(column), o).toString();
        if (typed != held && typed.compare(held, Qt::CaseInsensitive) == 0)
            ds.setValue(column, held);
    }
}

// Also while an upgrade runs.
void TableTransferBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (blank(ds.value("Type")) || blank(ds.value("Event")) || ds.isNull("Date") ||
        ds.isNull("Hours"))
        refuse(dm, "Type, Event, Date, and Hours cannot be null. Please enter a value or cancel "
                   "the edit.");
    spellAsOffered(ds, "Type", transferTypes());
    spellAsOffered(ds, "Event", transferKinds());
}

} // namespace

void installMeetingAttendanceRules(TDataModuleQF& dm) {
    dm.TableMonthlyMeetingParticipation.beforePost.add(
        [&dm](Dataset& ds) { TableMonthlyMeetingParticipationBeforePost(dm, ds); });
    dm.TableBoardMeetingParticipation.beforePost.add(
        [&dm](Dataset& ds) { TableBoardMeetingParticipationBeforePost(dm, ds); });
}

void installTransferRules(TDataModuleQF& dm) {
    dm.TableTransfer.beforePost.add([&dm](Dataset& ds) { TableTransferBeforePost(dm, ds); });
}

void installParticipationRules(TDataModuleQF& dm) {
    installAttendanceRules(dm);
    installMakeUpRules(dm);
    installVolunteerHoursRules(dm);
    installMeetingAttendanceRules(dm);
    installTransferRules(dm);
}

} // namespace qf::rules
