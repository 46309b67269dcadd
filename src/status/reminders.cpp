/*
 * Turns a forecast into reminders. Members whose row carries at least one risk are sorted by name.
 * Those with an e-mail address get one message whose body holds a paragraph for each risk flag set
 * on their row. Those without an address are only listed as name and id.
 */
#include "status/reminders.h"

#include "store/dates.h"

#include <algorithm>

namespace qf::status {

namespace {

QString hoursMissingText(const ForecastRow& r) {
    QStringList parts;
    // Only nonzero shortfalls are named, joined by "and". With both at zero the phrase is empty.
    if (!r.volunteerNeeded.isZero())
        parts << QStringLiteral("%1 volunteer hours").arg(r.volunteerNeeded.text());
    if (!r.trainingNeeded.isZero())
        parts << QStringLiteral("%1 training hours").arg(r.trainingNeeded.text());
    return parts.join(QStringLiteral(" and "));
}

QString bodyOf(const ForecastRow& r) {
    QStringList p;
    p << QStringLiteral("Dear %1,").arg(r.name) << QString();
    // Each flag set adds its own paragraph and a blank line, always in this order, so a member
    // with several risks reads them one after another.
    if (r.shortAfterCertifying)
        p << QStringLiteral("You certified last year. To certify again this year, in the window "
                            "from %1 to %2, you still need %3.")
                 .arg(shortDate(r.windowStart), shortDate(r.windowEnd), hoursMissingText(r))
          << QString();
    if (r.firstCertificationDue)
        p << QStringLiteral("Your first certification is due by %1. In your window from %2 to "
                            "%3 you still need %4.")
                 .arg(shortDate(r.limit), shortDate(r.windowStart), shortDate(r.windowEnd),
                      hoursMissingText(r))
          << QString();
    if (r.becomingInactive)
        p << QStringLiteral("Your last activity with the chapter was on %1. Without another "
                            "activity before %2 you will no longer be counted as an active "
                            "member.")
                 .arg(shortDate(r.lastActive), shortDate(r.inactiveFrom))
          << QString();
    p << QStringLiteral("Thank you for all you do for the chapter.");
    return p.join('\n');
}

} // namespace

Reminders prepareReminders(const Forecast& forecast) {
    std::vector<const ForecastRow*> rows;
    for (const ForecastRow& r : forecast.members)
        if (!r.risks.isEmpty())
            rows.push_back(&r);
    // Names are compared by the user's locale, and the stable sort keeps forecast order for equal
    // names.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
        return a->name.localeAwareCompare(b->name) < 0;
    });
    Reminders out;
    for (const ForecastRow* r : rows) {
        // No message is built without an address, so the member appears only in withoutAddress.
        if (r->email.isEmpty()) {
            out.withoutAddress << QStringLiteral("%1 (%2)").arg(r->name).arg(r->memberId);
            continue;
        }
        out.messages.push_back({r->memberId, r->name, r->email,
                                QStringLiteral("Quillfern: a reminder about your standing"),
                                bodyOf(*r)});
    }
    return out;
}

} // namespace qf::status
