#pragma once
// Helpers of the participation rules.

#include "store/datamodule.h"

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

// Refuses the row when another stored row of its table has the same values
// in columns (the member and the activity), naming the member and
// `activity` ("class Botany 3/5/2020") in the message. An edit that keeps
// those values passes, and so does a row with one of them empty.
void refuseRepeat(TDataModuleQF& dm, const Dataset& ds, const QStringList& columns,
                  const QString& activity); // repeats.cpp

} // namespace qf::rules
