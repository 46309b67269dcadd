#include "reports/pdfwriter.h"

#include "reports/pagesetup.h"
#include "reports/paginator.h"
#include "reports/painter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace qf::reports {

namespace {
constexpr int Resolution = 1200;

void fail(QString* error, const QString& why) {
    if (error)
        *error = why;
}
} // namespace

bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error) {
    return writePdf(DocumentParts{{layout, &data}}, request, path, error);
}

bool writePdf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error) {
    for (const DocumentPart& part : parts)
        if (part.layout.name.isEmpty() || !part.data) {
            fail(error, QStringLiteral("No such report layout"));
            return false;
        }
    if (parts.isEmpty()) {
        fail(error, QStringLiteral("No such report layout"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(error, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Quillfern records"));
        writer.setTitle(request.titleText);
        QPainter painter;
        int pagesWritten = 0;
        for (const DocumentPart& part : parts) {
            // The page layout set before the part's first page takes effect
            // on it (for the first part, before the painter begins).
            if (!writer.setPageLayout(pageLayoutFor(part.layout.page))) {
                fail(error, QStringLiteral("The page layout was refused"));
                file.cancelWriting();
                return false;
            }
            const QList<ReportPage> pages =
                paginate(part.layout, *part.data, request, &writer, pagesWritten + 1);
            if (pagesWritten == 0) {
                if (!painter.begin(&writer)) {
                    fail(error, QStringLiteral("Cannot draw on ") + path);
                    file.cancelWriting();
                    return false;
                }
            } else if (!writer.newPage()) {
                fail(error, QStringLiteral("Cannot start a new page in ") + path);
                file.cancelWriting();
                return false;
            }
            pagesWritten += int(pages.size());
            if (!paintPages(painter, writer, pages, part.layout.fonts)) {
                fail(error, QStringLiteral("Cannot start a new page in ") + path);
                file.cancelWriting();
                return false;
            }
        }
        painter.end();
    }
    if (!file.commit()) {
        fail(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace qf::reports
