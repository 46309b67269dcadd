// Classes, advanced trainings and field trips: one rule that requires a name
// and a date, tidies them, builds the activity's key from them, and checks
// the committee members and instructors it names.

#include "rules/activityrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "store/dates.h"

namespace qf::rules {

namespace {

struct KeyedActivity {
    QString nameColumn, dateColumn, keyColumn;
    QString missingMessage;
};

void activityBeforePost(TDataModuleQF& dm, Dataset& ds, const KeyedActivity& a) {
    if (dm.state.UpgradeRunning)
        return;
    if (blank(ds.value(a.nameColumn)) || ds.isNull(a.dateColumn))
        refuse(dm, a.missingMessage);
    capitalise(ds, a.nameColumn, 50);
    ds.setValue(a.keyColumn,
                ds.text(a.nameColumn) + " " + shortDate(ds.value(a.dateColumn).toDate()));
    capitalise(ds, "Location", 75);
    // Names that are not found are dropped with a message; the row is
    // written without them.
    personLookup(dm, ds, "Committee1", "Members", "Committee 1 name does not exist in Members!");
    personLookup(dm, ds, "Committee2", "Members", "Committee 2 name does not exist in Members!");
    for (int i = 1; i <= 4; ++i)
        personLookup(dm, ds, QStringLiteral("Contact%1").arg(i), "Contacts",
                     QStringLiteral("Instructor %1 name does not exist in Contacts").arg(i));
}

void TableClassesBeforePost(TDataModuleQF& dm, Dataset& ds) {
    static const KeyedActivity a{"ClassName", "ClassDate", "Class",
                                 "Class Name Date must be filled out before posting the record!"};
    activityBeforePost(dm, ds, a);
}

void TableAdvancedTrainingBeforePost(TDataModuleQF& dm, Dataset& ds) {
    static const KeyedActivity a{"TrainingName", "TrainingDate", "Training",
                                 "Name and Date must be filled out before posting the record"};
    activityBeforePost(dm, ds, a);
}

void TableFieldTripsBeforePost(TDataModuleQF& dm, Dataset& ds) {
    static const KeyedActivity a{"TripName", "TripDate", "Trip",
                                 "Name and Date must be filled out before posting the record"};
    activityBeforePost(dm, ds, a);
}

} // namespace

void installActivityKeyRules(TDataModuleQF& dm) {
    dm.TableClasses.beforePost.add([&dm](Dataset& ds) { TableClassesBeforePost(dm, ds); });
    dm.TableAdvancedTraining.beforePost.add(
        [&dm](Dataset& ds) { TableAdvancedTrainingBeforePost(dm, ds); });
    dm.TableFieldTrips.beforePost.add([&dm](Dataset& ds) { TableFieldTripsBeforePost(dm, ds); });
}

} // namespace qf::rules
