// The numbers every table object writes: a real column holds a finite
// number, an hours column holds no negative amount, and a whole-number
// column holds a value its type can keep. One check on every table, so
// that no screen, command or pass can store hours that would throw the
// totals and the members' standing off.

#include "rules/recordrules.h"
#include "rules/ruleutil.h"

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

} // namespace

void installNumberRules(TDataModuleQF& dm) {
    for (Table* t : dm.tables())
        t->beforePost.add([&dm](Dataset& ds) { checkNumbers(dm, ds); });
}

} // namespace qf::rules
