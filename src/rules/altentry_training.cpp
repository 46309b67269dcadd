// The staging rows of advanced training: the training's columns and the
// member's recommendation, checked like a training row and carried into the
// training and the member's attendance of it.

#include "rules/altentry_rules.h"
#include "rules/participationutil.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "store/dates.h"

namespace qf::rules {

// Only while AltEntryReady is raised (see installAltEntryTable).
void TableAdvancedTrainingAltBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (blank(ds.value("TrainingName")) || ds.isNull("TrainingDate"))
        refuse(dm, "Event Name and Event Date must be filled out before posting the record!");
    capitalise(ds, "TrainingName", 50);
    ds.setValue("Training",
                ds.text("TrainingName") + " " + shortDate(ds.value("TrainingDate").toDate()));
    capitalise(ds, "Location", 75);
    tidyRecommend(ds);
    // A person who is not found stops the write (the training rule would
    // let it go on without the name).
    auto require = [&](const QString& column, const QString& table, const QString& message) {
        if (!personLookup(dm, ds, column, table, message))
            throw Abort{};
    };
    require("Committee1", "Members", "Committee 1 name does not exist in Members!");
    require("Committee2", "Members", "Committee 2 name does not exist in Members!");
    for (int i = 1; i <= 4; ++i)
        require(QStringLiteral("Contact%1").arg(i), "Contacts",
                QStringLiteral("Instructor %1 name does not exist in Contacts").arg(i));
}

AltSetup altTrainingSetup(TDataModuleQF& dm) {
    AltSetup s;
    s.staging = &dm.TableAdvancedTrainingAlt;
    s.activity = &dm.TableAdvancedTraining;
    s.participation = &dm.TableAdvancedTrainingParticipation;
    s.keyColumn = "Training";
    s.activityColumns = {"Training", "TrainingName", "TrainingDate", "TrainingHours",
                         "Location", "Committee1",   "Committee2",   "Contact1",
                         "Contact2", "Contact3",     "Contact4",     "Comments"};
    s.participationColumns = {"Recommend"};
    s.duplicateMessage =
        "An advanced training class with this name and date has already been created. To create "
        "a new record change the name and/or date. To add another participation record to the "
        "current class, use the member training form.";
    return s;
}

} // namespace qf::rules
