// Attended classes, advanced trainings and field trips: one rule that checks
// the activity exists (writing its key as stored), that the member had
// joined by then, and that the recommendation is Y, N or empty.

#include "rules/activityrules.h"
#include "rules/participationutil.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

namespace qf::rules {

namespace {

struct Attended {
    QString keyColumn;     // in the participation row and the activity table
    QString activityTable; // where the key is looked up
    QString dateColumn;    // the activity's date
    Qt::CaseSensitivity cs;
    QString emptyMessage, unknownMessage, beforeJoiningMessage;
    QString kind; // what the activity is called in messages
};

const QString ClassBeforeJoining = QStringLiteral(
    "Cannot attend a class that occurred before they became a member. Please reselect class.");

void attendedBeforePost(TDataModuleQF& dm, Dataset& ds, const Attended& a) {
    if (dm.state.UpgradeRunning)
        return;
    if (blank(ds.value(a.keyColumn)))
        refuse(dm, a.emptyMessage);
    const auto activity = findFirst(dm, a.activityTable, a.keyColumn, ds.value(a.keyColumn), a.cs,
                                    {a.keyColumn, a.dateColumn});
    if (!activity)
        emptyAndRefuse(dm, ds, a.keyColumn, a.unknownMessage);
    ds.setValue(a.keyColumn, activity->at(0));
    // Attending on the day of joining is fine.
    const QVariant joined = memberValue(dm, ds, "DateJoined");
    if (!joined.isNull() && isLater(joined, activity->at(1)))
        emptyAndRefuse(dm, ds, a.keyColumn, a.beforeJoiningMessage);
    tidyRecommend(ds);
    refuseRepeat(dm, ds, {"MemberID", a.keyColumn}, a.kind + " " + ds.text(a.keyColumn));
}

void TableClassParticipationBeforePost(TDataModuleQF& dm, Dataset& ds) {
    static const Attended a{"Class",
                            "Classes",
                            "ClassDate",
                            Qt::CaseInsensitive,
                            "Class must be entered before posting record!",
                            "Class entered does not match any known class!",
                            ClassBeforeJoining,
                            "class"};
    attendedBeforePost(dm, ds, a);
}

void TableAdvancedTrainingParticipationBeforePost(TDataModuleQF& dm, Dataset& ds) {
    static const Attended a{"Training",
                            "AdvancedTraining",
                            "TrainingDate",
                            Qt::CaseInsensitive,
                            "Training class must be selected before posting!",
                            "Training class entered does not match any known class!",
                            ClassBeforeJoining,
                            "training"};
    attendedBeforePost(dm, ds, a);
}

void TableFieldTripParticipationBeforePost(TDataModuleQF& dm, Dataset& ds) {
    static const Attended a{"Trip",
                            "FieldTrips",
                            "TripDate",
                            Qt::CaseSensitive,
                            "Trip must be selected before posting!",
                            "Field trip entered does not match any known trip!",
                            "Cannot attend a field trip that occurred before they became a "
                            "member. Please reselect field trip.",
                            "field trip"};
    attendedBeforePost(dm, ds, a);
}

// The screen stays on the member whose row is deleted.
void TableFieldTripParticipationBeforeDelete(TDataModuleQF& dm, Dataset& ds) {
    if (dm.state.UpgradeRunning)
        return;
    dm.state.CurrentPersonID = ds.value("MemberID").toInt();
}

} // namespace

void installAttendanceRules(TDataModuleQF& dm) {
    dm.TableClassParticipation.beforePost.add(
        [&dm](Dataset& ds) { TableClassParticipationBeforePost(dm, ds); });
    dm.TableAdvancedTrainingParticipation.beforePost.add(
        [&dm](Dataset& ds) { TableAdvancedTrainingParticipationBeforePost(dm, ds); });
    dm.TableFieldTripParticipation.beforePost.add(
        [&dm](Dataset& ds) { TableFieldTripParticipationBeforePost(dm, ds); });
    dm.TableFieldTripParticipation.beforeDelete.add(
        [&dm](Dataset& ds) { TableFieldTripParticipationBeforeDelete(dm, ds); });
}

} // namespace qf::rules
