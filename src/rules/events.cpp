// Volunteer events and their types: the event's key, its dates and
// completion, its type, the people it names and the counts of people
// reached; a changed key or a deleted event carried into the non-member
// rows that name the event.

#include "rules/activityrules.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "store/dates.h"

#include <algorithm>
#include <memory>

namespace qf::rules {

namespace {

const char* const DefaultEventType = "Miscellaneous";

int count(const Dataset& ds, const char* column) {
    return ds.value(column).toInt();
}

void TableVolunteerEventsBeforeEdit(TDataModuleQF& dm, Dataset& ds) {
    dm.state.KeyBeforeEdit = ds.text("Event");
}

void TableVolunteerEventsBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (dm.state.UpgradeRunning)
        return;
    if (blank(ds.value("EventName")) || ds.isNull("EventStart"))
        refuse(dm, "Event Name and Event Start must be filled out before posting the record!");
    capitalise(ds, "EventName", 50);
    const QDate start = ds.value("EventStart").toDate();
    ds.setValue("Event", ds.text("EventName") + " " + shortDate(start));

    const QVariant end = ds.value("EventEnd");
    if (!end.isNull() && start > end.toDate())
        emptyAndRefuse(dm, ds, "EventEnd", "Start date cannot be after end date!");
    // An event without an end date is never completed.
    ds.setValue("EventCompleted", !end.isNull() && end.toDate() <= dm.state.today() ? "Y" : "N");

    const QVariant type = ds.value("EventType");
    if (blank(type)) {
        ds.setValue("EventType", DefaultEventType);
    } else {
        const auto found = findFirst(dm, "VolunteerEventsType", "EventType", type,
                                     Qt::CaseInsensitive, {"EventType"});
        if (found)
            ds.setValue("EventType", found->at(0));
        // The default type is always known, listed or not: an event that
        // took it can be written again.
        else if (type.toString().compare(DefaultEventType, Qt::CaseInsensitive) == 0)
            ds.setValue("EventType", DefaultEventType);
        else
            emptyAndRefuse(dm, ds, "EventType", "Event type does not match a known type!");
    }

    personLookup(dm, ds, "Committee1", "Members", "Committee 1 name does not exist in Members!");
    personLookup(dm, ds, "Committee2", "Members", "Committee 2 name does not exist in Members!");
    personLookup(dm, ds, "Contact", "Contacts", "Contact name does not exist in Contacts");

    for (const char* c : {"Miles", "Acres", "NumberReached", "Adults", "Juveniles", "Females",
                          "Males", "Asians", "Blacks", "Caucasians", "Hispanics", "Indians"})
        if (ds.isNull(c))
            ds.setValue(c, 0);
    // The number of people reached is never less than any of the breakdowns.
    const int reached =
        std::max({count(ds, "NumberReached"), count(ds, "Males") + count(ds, "Females"),
                  count(ds, "Adults") + count(ds, "Juveniles"),
                  count(ds, "Asians") + count(ds, "Blacks") + count(ds, "Caucasians") +
                      count(ds, "Hispanics") + count(ds, "Indians")});
    ds.setValue("NumberReached", reached);
}

// Non-member rows name their event by its key without a database link, so
// a changed key is carried into them here (participation rows follow
// through the database's cascade). Runs inside the write.
void TableVolunteerEventsAfterPost(TDataModuleQF& dm, Dataset& ds) {
    const QString before = dm.state.KeyBeforeEdit;
    const QString now = ds.text("Event");
    if (before.isEmpty() || now == before)
        return;
    dm.QueryCommand.execOrAbort("UPDATE NonMembers SET Event = ? WHERE Event = ?", {now, before});
}

void TableVolunteerEventsBeforeDelete(TDataModuleQF& dm, Dataset& ds) {
    dm.QueryCommand.execOrAbort("DELETE FROM NonMembers WHERE Event = ?", {ds.text("Event")});
}

void TableVolunteerEventsTypeBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (blank(ds.value("EventType")))
        refuse(dm, "Event type must be filled out before posting the record!");
    capitalise(ds, "EventType", 25);
}

} // namespace

void installVolunteerEventRules(TDataModuleQF& dm) {
    Table& t = dm.TableVolunteerEvents;
    // A new event has no former key: neither the KeyBeforeEdit left by
    // another row nor any other value moves non-member rows to it.
    auto inserting = std::make_shared<bool>(false);
    t.afterInsert.add([&dm](Dataset&) { dm.state.KeyBeforeEdit.clear(); });
    t.beforeEdit.add([&dm](Dataset& ds) { TableVolunteerEventsBeforeEdit(dm, ds); });
    t.beforePost.add([&dm, inserting](Dataset& ds) {
        *inserting = ds.state() == DataSetState::Insert;
        TableVolunteerEventsBeforePost(dm, ds);
    });
    t.afterPost.add([&dm, inserting](Dataset& ds) {
        if (!*inserting)
            TableVolunteerEventsAfterPost(dm, ds);
    });
    t.beforeDelete.add([&dm](Dataset& ds) { TableVolunteerEventsBeforeDelete(dm, ds); });

    dm.TableVolunteerEventsType.beforePost.add(
        [&dm](Dataset& ds) { TableVolunteerEventsTypeBeforePost(dm, ds); });
}

} // namespace qf::rules
