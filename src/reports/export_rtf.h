#pragma once
// A report as an RTF document: Letter paper with the layout's margins, the
// headings as bold centred paragraphs, and one table whose cells end where
// the layout's columns end; cards and labels as a table of cells across.

#include "reports/documentpart.h"
#include "reports/reportrequest.h"

#include <QByteArray>
#include <QString>

namespace qf::reports {

QByteArray rtfDocument(const Layout& layout, const ReportData& data, const ReportRequest& request);

// Writes the document to path, replacing an earlier file of that name. On
// failure no file is left and error says why.
bool writeRtf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error);

// Several parts in one document, a section each: a later part starts on a
// new page and its page numbers run on.
QByteArray rtfDocument(const DocumentParts& parts, const ReportRequest& request);
bool writeRtf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error);

} // namespace qf::reports
