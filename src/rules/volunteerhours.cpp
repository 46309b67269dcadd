// A member's hours at a volunteer event: the event exists (its key written
// as stored), it had not ended before the member joined, and the date of the
// hours lies within the event.

#include "rules/activityrules.h"
#include "rules/participationutil.h"
#include "rules/rulelookup.h"
#include "rules/ruleutil.h"
#include "store/dates.h"

namespace qf::rules {

namespace {

void TableVolunteerEventsParticipationBeforePost(TDataModuleQF& dm, Dataset& ds) {
    if (dm.state.UpgradeRunning)
        return;
    if (ds.isNull("EventHours"))
        ds.setValue("EventHours", 0.0);
    if (ds.isNull("TravelHours"))
        ds.setValue("TravelHours", 0.0);
    tidyRecommend(ds);
    if (ds.isNull("EventDate") || blank(ds.value("Event")))
        refuse(dm, "Event and date cannot be blank!");
    const auto event = findFirst(dm, "VolunteerEvents", "Event", ds.value("Event"),
                                 Qt::CaseInsensitive, {"Event", "EventStart", "EventEnd"});
    if (!event)
        emptyAndRefuse(dm, ds, "Event", "Event does not match any known volunteer event!");
    ds.setValue("Event", event->at(0));
    const QVariant start = event->at(1), end = event->at(2);
    // Hours for an event that began before joining count as long as it
    // ended on or after the joining date.
    const QVariant joined = memberValue(dm, ds, "DateJoined");
    if (!joined.isNull() && !end.isNull() && isLater(joined, end))
        emptyAndRefuse(dm, ds, "Event",
                       "Cannot attend event that ended before they became a member. Please "
                       "reselect class.");
    const QVariant date = ds.value("EventDate");
    if (isLater(start, date))
        emptyAndRefuse(dm, ds, "EventDate", "Event date cannot be before event start!");
    // An event without an end accepts any date from its start on.
    if (!end.isNull() && isLater(date, end))
        emptyAndRefuse(dm, ds, "EventDate", "Event date cannot be after event end!");
    // Several days of one event are several rows; one day is one row.
    refuseRepeat(dm, ds, {"MemberID", "Event", "EventDate"},
                 "event " + ds.text("Event") + " on " + shortDate(date.toDate()));
}

} // namespace

void installVolunteerHoursRules(TDataModuleQF& dm) {
    dm.TableVolunteerEventsParticipation.beforePost.add(
        [&dm](Dataset& ds) { TableVolunteerEventsParticipationBeforePost(dm, ds); });
}

} // namespace qf::rules
