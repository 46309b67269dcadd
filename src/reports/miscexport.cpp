#include "reports/miscexport.h"

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/pagesetup.h"
#include "reports/paginator.h"
#include "reports/painter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace qf::reports {

namespace {

// Every part's pages into one PDF file, written whole or not at all.
bool writeParts(const MiscReport& report, const ReportRequest& request, QString* error) {
    QSaveFile file(request.filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Quillfern records"));
        writer.setTitle(request.titleText);
        QPainter painter;
        bool first = true;
        for (const MiscPart& part : report.parts) {
            const Layout layout = layoutFor(part.layout, request);
            if (!writer.setPageLayout(pageLayoutFor(layout.page))) {
                *error = QStringLiteral("The page layout was refused");
                file.cancelWriting();
                return false;
            }
            const QList<ReportPage> pages = paginate(layout, part.data, request, &writer);
            if (first) {
                if (!painter.begin(&writer)) {
                    *error = QStringLiteral("Cannot draw on ") + request.filePath;
                    file.cancelWriting();
                    return false;
                }
            } else if (!writer.newPage()) {
                *error = QStringLiteral("Cannot start a new page in ") + request.filePath;
                file.cancelWriting();
                return false;
            }
            first = false;
            if (!paintPages(painter, writer, pages, layout.fonts)) {
                *error = QStringLiteral("Cannot start a new page in ") + request.filePath;
                file.cancelWriting();
                return false;
            }
        }
        if (painter.isActive())
            painter.end();
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString secondPartPath(const QString& path) {
    const QFileInfo f(path);
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(" Event Types.") + f.suffix());
}

bool exportMiscReport(const MiscReport& report, const ReportRequest& request, QString* error,
                      QStringList* written) {
    if (report.parts.isEmpty())
        return true;
    if (report.parts.size() > 1 && request.fileType == FileType::Pdf) {
        if (!writeParts(report, request, error))
            return false;
        if (written)
            written->append(request.filePath);
        return true;
    }
    for (int i = 0; i < report.parts.size(); ++i) {
        ReportRequest r = request;
        if (i > 0)
            r.filePath = secondPartPath(request.filePath);
        const MiscPart& part = report.parts[i];
        if (!exportReport(layoutFor(part.layout, r), part.data, r, error))
            return false;
        if (written)
            written->append(r.filePath);
    }
    return true;
}

} // namespace qf::reports
