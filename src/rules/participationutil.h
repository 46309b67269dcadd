#pragma once
// Helpers of the participation rules.

#include "store/dataset.h"

namespace qf::rules {

// Recommend is "Y", "N" or empty: other letter case is raised, anything
// else is emptied.
inline void tidyRecommend(Dataset& ds) {
    const QVariant v = ds.value("Recommend");
    if (v.isNull())
        return;
    const QString r = v.toString().toUpper();
    if (r == QLatin1String("Y") || r == QLatin1String("N"))
        ds.setValue("Recommend", r);
    else
        ds.setNull("Recommend");
}

} // namespace qf::rules
