#pragma once
// The recertification forecast: for every member, this year's certification
// window with its end and the hours still missing in it, and whether the
// member is at risk: certified last year but short this year, not yet
// certified with the limit date of the first certification close, or
// becoming inactive soon. Decided by the functions the evaluation uses
// (memberstanding.h), on the rows as they are stored now.

#include "status/memberstanding.h"
#include "store/datamodule.h"

#include <optional>

namespace qf::status {

struct ForecastRow {
    int memberId = 0;
    QString name;
    QString email;
    bool active = false, graduated = false, certified = false;
    QDate windowStart, windowEnd; // this year's window; null when none applies
    Hours volunteerNeeded, trainingNeeded;
    QDate limit; // the limit date of the first certification
    QDate lastActive;
    QDate inactiveFrom; // the first day without being active
    // The risks: certified last year but short this year; the first
    // certification due within the days with hours missing; becoming
    // inactive within the days.
    bool shortAfterCertifying = false, firstCertificationDue = false, becomingInactive = false;
    QStringList risks; // the same in words; empty: not at risk
};

struct Forecast {
    QDate today;
    int withinDays = 0;
    std::vector<ForecastRow> members; // in MemberID order
    int atRisk() const;
};

// Looks withinDays ahead of dm.state.today(). Nothing, with the reason in
// *error, when a read fails.
std::optional<Forecast> forecastMembers(TDataModuleQF& dm, int withinDays, QString* error);

} // namespace qf::status
