#pragma once
// Small helpers shared by the record rules.

#include "store/datamodule.h"

namespace qf::rules {

// Shows the rule's message as an error and abandons the write.
[[noreturn]] inline void refuse(TDataModuleQF& dm, const QString& message) {
    dm.messages()->error(message);
    throw Abort{};
}

// True when the value is null or the empty text (where a rule treats the two
// alike).
inline bool blank(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty();
}

} // namespace qf::rules
