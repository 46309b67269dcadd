#pragma once
// The activity summaries: each class, advanced training or field trip of a
// range (or of the complete history) with its members, hours, liked and
// disliked counts and a total row; each volunteer event with its members,
// event and travel hours and likes, then the public reached by event type
// and year. In a state report each builder also appends its named figures
// ("PreviousYear..." over a range, "Total..." over the history).

#include "reports/miscsupport.h"

namespace qf::reports {

enum class ActivityKind { AdvancedTraining, Classes, FieldTrips };

// Name (25), Date, Members, Hours, RecommendNo, RecommendYes; false with
// run.error when a statement failed.
bool buildActivitySummary(misc::Run& run, ActivityKind kind, ReportData* list);

// events: Name (25), EventStart, EventEnd, EventCompleted (1), Members,
// EventHours, TravelHours, RecommendYes, RecommendNo. types: Name (25),
// Year, Miles, Acres, NumberReached, Adults, Juveniles, Females, Males,
// Asians, Blacks, Caucasians, Hispanics, Indians.
bool buildVolunteerEventSummary(misc::Run& run, ReportData* events, ReportData* types);

} // namespace qf::reports
