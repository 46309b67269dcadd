#pragma once
// A report as one HTML document: the headings, then one table of the
// detail rows under their column captions with the summary as its last row,
// or, for cards and labels, one cell per card.

#include "reports/documentpart.h"
#include "reports/reportrequest.h"

#include <QByteArray>
#include <QString>

namespace qf::reports {

// The document's bytes (UTF-8).
QByteArray htmlDocument(const Layout& layout, const ReportData& data, const ReportRequest& request);

// Writes the document to path, replacing an earlier file of that name. On
// failure no file is left and error says why.
bool writeHtml(const Layout& layout, const ReportData& data, const ReportRequest& request,
               const QString& path, QString* error);

// Several parts in one document, each after the previous one on a new
// printed page.
QByteArray htmlDocument(const DocumentParts& parts, const ReportRequest& request);
bool writeHtml(const DocumentParts& parts, const ReportRequest& request, const QString& path,
               QString* error);

} // namespace qf::reports
