#pragma once
// Reminders from the forecast: one prepared message per member at risk,
// with the member's own figures, for the mail hand-off (one message each);
// the members at risk without an e-mail address are listed apart.

#include "status/forecast.h"

namespace qf::status {

struct Reminder {
    int memberId = 0;
    QString name, address, subject, body;
};

struct Reminders {
    std::vector<Reminder> messages; // by name
    QStringList withoutAddress;     // "Ann Lee (12)", by name
};

Reminders prepareReminders(const Forecast& forecast);

} // namespace qf::status
