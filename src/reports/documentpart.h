#pragma once
// One layout run over its result set. A report file holds one part or
// several one after the other (the volunteer events report: the events,
// then the public reached by event type), numbering its pages on.

#include "reports/layout.h"
#include "reports/reportdata.h"

#include <QList>

namespace qf::reports {

struct DocumentPart {
    Layout layout;
    const ReportData* data = nullptr;
};

using DocumentParts = QList<DocumentPart>;

} // namespace qf::reports
