#include "reports/export_file.h"

#include "reports/export_html.h"
#include "reports/export_rtf.h"
#include "reports/export_xlsx.h"
#include "reports/pdfwriter.h"

#include <QDir>

namespace qf::reports {

bool exportReport(const Layout& layout, const ReportData& data, const ReportRequest& request,
                  QString* error) {
    return exportReport(DocumentParts{{layout, &data}}, request, error);
}

bool exportReport(const DocumentParts& parts, const ReportRequest& request, QString* error) {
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
    switch (request.fileType) {
    case FileType::Html:
        return writeHtml(parts, request, request.filePath, error);
    case FileType::Rtf:
        return writeRtf(parts, request, request.filePath, error);
    case FileType::Xls:
        return writeXlsx(parts, request, request.filePath, error);
    case FileType::Pdf:
        return writePdf(parts, request, request.filePath, error);
    }
    if (error)
        *error = QStringLiteral("Unknown file type.");
    return false;
}

QString exportFileName(const QString& tempFolder, const QString& baseName, FileType type) {
    QString name = baseName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return QDir(tempFolder).filePath(name + QLatin1Char('.') + fileTypeExtension(type));
}

} // namespace qf::reports
