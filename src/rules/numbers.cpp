// The numbers every table object writes: a real column holds a finite
// number, an hours column holds no negative amount, and a whole-number
// column holds a value its type can keep. One check on every table, so
// that no screen, command or pass can store hours that would throw the
// totals and the members' standing off. Values entered or changed also
// keep within what they can mean: no more than 24 hours in one day's
// volunteer row, no negative donation (rows stored before stay as they are).

#include "rules/recordrules.h"
#include "rules/ruleutil.h"
#include "store/dates.h"
#include "store/hours.h"
#include "store/typednumber.h"

#include <cmath>
#include <limits>

namespace qf::rules {

namespace {

// EventHours, TravelHours, ClassHours, TrainingHours, TripHours, Hours,
// HoursVolunteers: amounts of time, never below zero.
bool isHours(const FieldDef& f) {
    return f.name.contains(QLatin1String("Hours"));
}

bool isWhole(FieldType t) {
    return t == FieldType::Int16 || t == FieldType::Int32;
}

void checkWhole(TDataModuleQF& dm, const FieldDef& f, const QVariant& v, bool hours) {
    const qlonglong lo = f.type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                    : std::numeric_limits<qint32>::min();
    const qlonglong hi = f.type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                    : std::numeric_limits<qint32>::max();
    // A value the column could not hold is kept as it was given (see
    // toFieldValue), so it is refused here rather than cut.
    const bool whole = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
    const qlonglong n = v.toLongLong();
    if (hours && whole && n < 0)
        refuse(dm, QStringLiteral("%1 must be a finite number of 0 or more.").arg(f.name));
    if (!whole || n < lo || n > hi)
        refuse(dm, QStringLiteral("%1 must be a whole number from %2 to %3.")
                       .arg(f.name)
                       .arg(hours ? 0 : lo)
                       .arg(hi));
}

bool entered(const TDataModuleQF& dm, const Dataset& ds, const QStringList& columns);

void checkNumbers(TDataModuleQF& dm, const Dataset& ds) {
    // The upgrade copies older rows as they were; only what no number can
    // mean is kept out of them.
    const bool upgrading = dm.state.UpgradeRunning;
    for (const FieldDef& f : ds.fields()) {
        if (f.calculated)
            continue;
        const QVariant v = ds.value(f.name);
        if (v.isNull())
            continue;
        const bool hours = isHours(f) && !upgrading;
        const bool number = isWhole(f.type) || f.type == FieldType::Real;
        if (number && v.typeId() == QMetaType::QString) {
            // Text that is no number (kept as it was, see toFieldValue):
            // refused when entered; a stored row keeps what it held.
            if (entered(dm, ds, {f.name}))
                refuse(dm,
                       QStringLiteral("%1: %2.").arg(f.name, invalidNumberMessage(v.toString())));
            continue;
        }
        if (isWhole(f.type)) {
            checkWhole(dm, f, v, hours);
        } else if (f.type == FieldType::Real) {
            const double x = v.toDouble();
            if (hours && !(std::isfinite(x) && x >= 0))
                refuse(dm, QStringLiteral("%1 must be a finite number of 0 or more.").arg(f.name));
            if (!std::isfinite(x))
                refuse(dm, QStringLiteral("%1 must be a finite number.").arg(f.name));
        }
    }
}

// A new row, or a stored row whose column changed: rows stored before (or
// carried over from an older file) are not refused for what they held.
bool entered(const TDataModuleQF& dm, const Dataset& ds, const QStringList& columns) {
    if (dm.state.UpgradeRunning)
        return false;
    if (ds.state() == DataSetState::Insert)
        return true;
    for (const QString& c : columns) {
        const QVariant now = ds.value(c), before = ds.oldValue(c);
        if (now.isNull() != before.isNull() || (!now.isNull() && now != before))
            return true;
    }
    return false;
}

const Hours HoursInADay = Hours::whole(24);

// One row is one day at one event: its event and travel hours together
// fit in a day.
void checkDayOfHours(TDataModuleQF& dm, const Dataset& ds) {
    const QStringList columns = {QStringLiteral("EventHours"), QStringLiteral("TravelHours")};
    if (!entered(dm, ds, columns))
        return;
    const Hours day =
        Hours::fromVariant(ds.value(columns[0])) + Hours::fromVariant(ds.value(columns[1]));
    if (day > HoursInADay)
        refuse(dm, QStringLiteral("One day's row holds at most 24 hours: %1 event hours and %2 "
                                  "travel hours make %3.")
                       .arg(Hours::fromVariant(ds.value(columns[0])).text(),
                            Hours::fromVariant(ds.value(columns[1])).text(), day.text()));
}

void checkDonation(TDataModuleQF& dm, const Dataset& ds) {
    const QVariant v = ds.value("Value");
    if (v.isNull() || !entered(dm, ds, {QStringLiteral("Value")}))
        return;
    if (v.toDouble() < 0)
        refuse(dm, QStringLiteral("A donation's value cannot be negative (%1).")
                       .arg(formatMoney(v.toDouble())));
}

} // namespace

void installNumberRules(TDataModuleQF& dm) {
    for (Table* t : dm.tables())
        t->beforePost.add([&dm](Dataset& ds) { checkNumbers(dm, ds); });
    dm.TableVolunteerEventsParticipation.beforePost.add(
        [&dm](Dataset& ds) { checkDayOfHours(dm, ds); });
    dm.TableDonations.beforePost.add([&dm](Dataset& ds) { checkDonation(dm, ds); });
}

} // namespace qf::rules
