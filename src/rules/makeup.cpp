// Make-up classes: the member missed OriginalClass and attended MakeUpClass
// in its place. The make-up class must be recorded as attended, the missed
// one must not be, and the missed class cannot come after its make-up.

#include "rules/activityrules.h"
#include "rules/participationutil.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"

#include <QSqlQuery>

namespace qf::rules {

namespace {

// The class's stored key and date, or the column emptied and the write
// refused with message.
QVariantList knownClass(TDataModuleQF& dm, Dataset& ds, const QString& column,
                        const QString& message) {
    const auto found = findFirst(dm, "Classes", "Class", ds.value(column), Qt::CaseInsensitive,
                                 {"Class", "ClassDate"});
    if (!found)
        emptyAndRefuse(dm, ds, column, message);
    ds.setValue(column, found->at(0));
    return *found;
}

bool attended(TDataModuleQF& dm, const Dataset& ds, const QVariant& classKey) {
    QString error;
    const QVariant n = scalar(dm.database(),
                              "SELECT count(*) FROM ClassParticipation WHERE MemberID = ? AND "
                              "Class = ?",
                              {ds.value("MemberID"), classKey}, &error);
    if (!error.isEmpty())
        refuse(dm, error);
    return n.toInt() > 0;
}

void TableClassMakeUpBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (dm.state.UpgradeRunning)
        return;
    if (blank(ds.value("OriginalClass")) || blank(ds.value("MakeUpClass")))
        refuse(dm, "Both original and make-up classes most be filled in prior to posting!");
    const QVariantList makeUp =
        knownClass(dm, ds, "MakeUpClass", "Make-up class entered does not match any known class!");
    if (!attended(dm, ds, makeUp[0]))
        emptyAndRefuse(dm, ds, "MakeUpClass", "This class has not been entered as Attended!");
    const QVariantList original = knownClass(
        dm, ds, "OriginalClass", "Original class entered does not match any known class!");
    if (attended(dm, ds, original[0]))
        emptyAndRefuse(dm, ds, "OriginalClass", "This class has already been entered as Attended!");
    // Both on the same day is fine.
    if (isLater(original[1], makeUp[1]))
        emptyAndRefuse(dm, ds, "MakeUpClass",
                       "Original class must have occured before the make-up class!");
    const QVariant joined = memberValue(dm, ds, "DateJoined");
    if (!joined.isNull() && isLater(joined, makeUp[1]))
        emptyAndRefuse(dm, ds, "MakeUpClass",
                       "Cannot attend a class that occurred before they became a member. Please "
                       "reselect class.");
    refuseRepeat(dm, ds, {"MemberID", "MakeUpClass"}, "make-up class " + ds.text("MakeUpClass"));
}

} // namespace

void installMakeUpRules(TDataModuleQF& dm) {
    dm.TableClassMakeUp.beforePost.add([&dm](Dataset& ds) { TableClassMakeUpBeforePost(dm, ds); });
}

} // namespace qf::rules
