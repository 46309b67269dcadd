/*
 * Routes a report to the writer for its file type. The layout-and-data overloads wrap their pair
 * in a one-part DocumentParts, and the overloads without a JobControl pass a default one, so every
 * call ends in the four-argument parts version. That version rejects an empty path or an empty
 * list of parts and hands a PDF to writePdf, which reports its own progress. It reports any other
 * type as one step, checking for cancel before writing. exportFileName builds the target path
 * separately.
 */
#include "reports/export_file.h"

#include "reports/export_html.h"
#include "reports/export_rtf.h"
#include "reports/export_xlsx.h"
#include "reports/pdfwriter.h"
#include "store/jobcontrol.h"

#include <QDir>

namespace qf::reports {

bool exportReport(const Layout& layout, const ReportData& data, const ReportRequest& request,
                  QString* error) {
    return exportReport(DocumentParts{{layout, &data}}, request, error, JobControl{});
}

bool exportReport(const Layout& layout, const ReportData& data, const ReportRequest& request,
                  QString* error, const JobControl& control) {
    return exportReport(DocumentParts{{layout, &data}}, request, error, control);
}

bool exportReport(const DocumentParts& parts, const ReportRequest& request, QString* error) {
    return exportReport(parts, request, error, JobControl{});
}

bool exportReport(const DocumentParts& parts, const ReportRequest& request, QString* error,
                  const JobControl& control) {
    // The error pointer may be null here; each message is set only when it is given.
    if (request.filePath.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name was given for the report.");
        return false;
    }
    if (parts.isEmpty()) {
        if (error)
            *error = QStringLiteral("No such report layout");
        return false;
    }
    if (request.fileType == FileType::Pdf)
        return writePdf(parts, request, request.filePath, error, control);
    // The other types are written in one step.
    control.advance(0, 1);
    // Cancel is checked only once, before writing; once a writer starts, it runs to the end.
    if (control.cancelled()) {
        if (error)
            *error = QString::fromLatin1(ReportCancelledMessage);
        return false;
    }
    bool written = false;
    switch (request.fileType) {
    case FileType::Html:
        written = writeHtml(parts, request, request.filePath, error);
        break;
    case FileType::Rtf:
        written = writeRtf(parts, request, request.filePath, error);
        break;
    case FileType::Xls:
        written = writeXlsx(parts, request, request.filePath, error);
        break;
    // Pdf has already returned above. It is listed so the switch names every type, and written
    // stays false.
    case FileType::Pdf:
        break;
    }
    if (written) {
        control.advance(1, 1);
        return true;
    }
    // A writer's own message is kept. The generic text fills in only when none was given.
    if (error && error->isEmpty())
        *error = QStringLiteral("Unknown file type.");
    return false;
}

// Only the two path separators are replaced; every other character passes through. "3/14
// Attendance" becomes "3-14 Attendance" plus "." and the type's extension.
QString exportFileName(const QString& tempFolder, const QString& baseName, FileType type) {
    QString name = baseName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return QDir(tempFolder).filePath(name + QLatin1Char('.') + fileTypeExtension(type));
}

} // namespace qf::reports
