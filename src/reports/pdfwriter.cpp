/*
 * Writes one or more report parts into a single PDF through a QSaveFile, so the target is replaced
 * only when commit succeeds. Every overload funnels into the last one, wrapping a single layout as
 * a one-part list or passing an idle JobControl. For each part, the writer gets that part's page
 * layout, the paginator measures against the writer and numbers on from the pages already written,
 * and each page is painted after a cancel check. Every failure or cancel calls cancelWriting, so
 * nothing is put in place.
 */
#include "reports/pdfwriter.h"

#include "reports/pagesetup.h"
#include "reports/paginator.h"
#include "reports/painter.h"
#include "store/jobcontrol.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace qf::reports {

namespace {
// The paginator measures against this writer, so texts are measured at the same resolution they
// are drawn.
constexpr int Resolution = 1200;

// A null error pointer is allowed; the reason is then dropped.
void fail(QString* error, const QString& why) {
    if (error)
        *error = why;
}
} // namespace

bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error) {
    return writePdf(DocumentParts{{layout, &data}}, request, path, error, JobControl{});
}

bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error, const JobControl& control) {
    return writePdf(DocumentParts{{layout, &data}}, request, path, error, control);
}

bool writePdf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error) {
    return writePdf(parts, request, path, error, JobControl{});
}

bool writePdf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error, const JobControl& control) {
    // Every part needs a named layout and its data; an unnamed layout counts as missing.
    for (const DocumentPart& part : parts)
        if (part.layout.name.isEmpty() || !part.data) {
            fail(error, QStringLiteral("No such report layout"));
            return false;
        }
    // An empty list is refused the same way.
    if (parts.isEmpty()) {
        fail(error, QStringLiteral("No such report layout"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    {
        // The writer and painter live in this block so they are finished and gone before the file
        // is committed.
        QPdfWriter writer(&file);
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Quillfern records"));
        writer.setTitle(request.titleText);
        QPainter painter;
        qint64 pagesWritten = 0;
        for (const DocumentPart& part : parts) {
            // The page layout set before the part's first page takes effect
            // on it (for the first part, before the painter begins).
            if (!writer.setPageLayout(pageLayoutFor(part.layout.page))) {
                fail(error, QStringLiteral("The page layout was refused"));
                file.cancelWriting();
                return false;
            }
            // Numbering runs on across parts: a first part of 3 pages makes the second part start
            // at 4.
            const QList<ReportPage> pages =
                paginate(part.layout, *part.data, request, &writer, int(pagesWritten) + 1);
            // Page by page, asking after each whether to stop: a cancelled
            // file is never put in place. The total grows part by part.
            const qint64 total = pagesWritten + pages.size();
            // The total covers only the parts paginated so far: with parts of 3 and 2 pages,
            // control sees 0 of 3, then 3 of 5 when the second part starts.
            control.advance(pagesWritten, total);
            for (qsizetype i = 0; i < pages.size(); ++i) {
                if (control.cancelled()) {
                    if (painter.isActive())
                        painter.end();
                    fail(error, QString::fromLatin1(ReportCancelledMessage));
                    file.cancelWriting();
                    return false;
                }
                // The painter begins on the first page painted, after that part's page layout is
                // set; later pages need newPage instead.
                if (pagesWritten == 0) {
                    if (!painter.begin(&writer)) {
                        fail(error, QStringLiteral("Cannot draw on ") + path);
                        file.cancelWriting();
                        return false;
                    }
                } else if (!writer.newPage()) {
                    painter.end();
                    fail(error, QStringLiteral("Cannot start a new page in ") + path);
                    file.cancelWriting();
                    return false;
                }
                paintPage(painter, pages[i], part.layout.fonts);
                ++pagesWritten;
                control.advance(pagesWritten, total);
            }
        }
        // When no part yielded a page, the painter is still begun and ended, so the writer is
        // started and finished before commit.
        if (pagesWritten == 0 && !painter.begin(&writer)) {
            fail(error, QStringLiteral("Cannot draw on ") + path);
            file.cancelWriting();
            return false;
        }
        painter.end();
    }
    // Commit puts the finished file in place of the target.
    if (!file.commit()) {
        fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace qf::reports
