// The staging rows of volunteer events: the event's columns and the
// member's day at it, checked like an event row and carried into the event
// and the member's volunteer hours at it.

#include "rules/altentry_rules.h"
#include "rules/participationutil.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "store/dates.h"

namespace qf::rules {

namespace {

const char* const DefaultEventType = "Miscellaneous";

// As the event rule: a known type is written as stored, the default type is
// always known, an empty type becomes the default.
void checkEventType(TDataModuleQF& dm, Dataset& ds) {
    const QVariant type = ds.value("EventType");
    if (blank(type)) {
        ds.setValue("EventType", DefaultEventType);
        return;
    }
    const auto found =
        findFirst(dm, "VolunteerEventsType", "EventType", type, Qt::CaseInsensitive, {"EventType"});
    if (found)
        ds.setValue("EventType", found->at(0));
    else if (type.toString().compare(DefaultEventType, Qt::CaseInsensitive) == 0)
        ds.setValue("EventType", DefaultEventType);
    else
        emptyAndRefuse(dm, ds, "EventType", "Event type does not match a known type!");
}

// A person who is not found stops the write (the event rule would let it go
// on without the name).
void requirePerson(TDataModuleQF& dm, Dataset& ds, const QString& column, const QString& table,
                   const QString& message) {
    if (!personLookup(dm, ds, column, table, message))
        throw Abort{};
}

} // namespace

// Only while AltEntryReady is raised (see installAltEntryTable).
void TableVolunteerEventsAltBeforePost(TDataModuleQF& dm, Dataset& ds) {
    // The third date required is the member's day at the event.
    if (blank(ds.value("EventName")) || ds.isNull("EventStart") || ds.isNull("EventDate"))
        refuse(dm, "Name, Start, and End must be filled in.");
    capitalise(ds, "EventName", 50);
    const QVariant start = ds.value("EventStart");
    const QVariant end = ds.value("EventEnd");
    if (!end.isNull()) {
        if (isLater(start, end))
            emptyAndRefuse(dm, ds, "EventEnd", "Start date cannot be after end date!");
        const QVariant date = ds.value("EventDate");
        if (isLater(start, date) || isLater(date, end))
            emptyAndRefuse(dm, ds, "EventDate", "Event date must be between start and end dates!");
    }
    ds.setValue("Event", ds.text("EventName") + " " + shortDate(start.toDate()));
    // An event without an end date is never completed.
    ds.setValue("EventCompleted", !end.isNull() && end.toDate() <= dm.state.today() ? "Y" : "N");
    tidyRecommend(ds);
    checkEventType(dm, ds);
    requirePerson(dm, ds, "Committee1", "Members", "Committee 1 name does not exist in Members!");
    requirePerson(dm, ds, "Committee2", "Members", "Committee 2 name does not exist in Members!");
    requirePerson(dm, ds, "Contact", "Contacts", "Contact name does not exist in Contacts");
    // The number reached is raised to its breakdowns when the event row
    // itself is written.
    for (const char* c : {"Miles", "Acres", "NumberReached", "Adults", "Juveniles", "Females",
                          "Males", "Asians", "Blacks", "Caucasians", "Hispanics", "Indians"})
        if (ds.isNull(c))
            ds.setValue(c, 0);
}

AltSetup altEventSetup(TDataModuleQF& dm) {
    AltSetup s;
    s.staging = &dm.TableVolunteerEventsAlt;
    s.activity = &dm.TableVolunteerEvents;
    s.participation = &dm.TableVolunteerEventsParticipation;
    s.keyColumn = "Event";
    // Comments too: the screen's Comments box edits them, and an edit the
    // user made is not dropped.
    s.activityColumns = {"Event",     "EventName",     "EventStart", "EventEnd",   "EventCompleted",
                         "EventType", "Sponsor",       "Contact",    "Committee1", "Committee2",
                         "Comments",  "NumberReached", "Males",      "Females",    "Adults",
                         "Juveniles", "Asians",        "Blacks",     "Caucasians", "Hispanics",
                         "Indians",   "Acres",         "Miles"};
    s.participationColumns = {"EventDate", "EventHours", "TravelHours", "Recommend"};
    s.participationDate = "EventDate";
    s.duplicateMessage =
        "A volunteer event with this name and start date has already been created. To create a "
        "new record change the name and/or date. To add another participation record to the "
        "current class, use the member activity form.";
    return s;
}

} // namespace qf::rules
