#pragma once
// The chapter's figures at a glance: members by their stored standing and
// milestone level, the hours of the last 24 months beside the same months a
// year before, this year's volunteer hours by event type and the members at
// risk by the forecast's reasons. Each figure carries the members it counts,
// so that a click on it can list them.
//
// The standing is what the evaluation last wrote (`Active`, `Certified`,
// `Graduated`, `MilestoneLevel` of each member); the hours are the chapter's
// own activities (volunteer events: event and travel hours; advanced
// training and classes: the activity's hours for each member who took
// part), by the activity's date, summed as exact decimals.

#include "store/datamodule.h"
#include "store/hours.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace qf::status {

struct Figure {
    QString caption;
    int count = 0;            // the members counted (for hours: the members with hours in it)
    Hours hours;              // hour figures only
    std::vector<int> members; // MemberID ascending, each once
};

struct MonthFigures {
    QDate month; // the month's first day
    Figure volunteer, training, classes;
};

struct Dashboard {
    inline static constexpr int Months = 24;
    inline static constexpr int TopEventTypes = 8;
    inline static constexpr int ForecastDays = 90;

    QDate today;
    int members = 0;
    std::vector<Figure> standing;   // "Active", "Certified", "Graduated"
    std::vector<Figure> milestones; // "None" ... "Diamond"; other stored values count as "None"
    // The 24 months up to and including today's, oldest first, and the same
    // months a year before (yearBefore[i] is months[i] less 12 months).
    std::vector<MonthFigures> months, yearBefore;
    // Volunteer hours of today's calendar year by event type, most hours
    // first (then by name), at most TopEventTypes; an event without a type
    // is counted under "(no type)".
    std::vector<Figure> eventTypes;
    // The forecast ForecastDays ahead: "At risk" (any reason), then by
    // reason: "Short this year" (certified last year), "First certification
    // due", "Becoming inactive".
    std::vector<Figure> risks;
    // MemberID and name of every member, MemberID ascending.
    std::vector<std::pair<int, QString>> names;

    QString nameOf(int memberId) const;
};

// The first day of the earliest month the dashboard reads: the year before
// of its first month, 35 months before today's.
QDate dashboardFirstMonth(const QDate& today);

// The figures of the open chapter as of dm.state.today(). Nothing, with the
// reason in *error, when a read fails.
std::optional<Dashboard> computeDashboard(TDataModuleQF& dm, QString* error);

} // namespace qf::status
