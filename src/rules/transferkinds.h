#pragma once
// The types and kinds of a Transfer row that the screens offer. The
// evaluation adds the hours of each kind by these spellings, so the record
// rules store them so, whatever letter case was typed.

#include <QStringList>

namespace qf::rules {

inline QStringList transferTypes() {
    return {QStringLiteral("Exception"), QStringLiteral("Transfer")};
}

inline QStringList transferKinds() {
    return {QStringLiteral("Classes"), QStringLiteral("Field Trips"), QStringLiteral("Training"),
            QStringLiteral("Volunteer")};
}

} // namespace qf::rules
