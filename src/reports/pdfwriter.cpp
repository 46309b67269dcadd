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
constexpr int Resolution = 1200;

void fail(QString* error, const QString& why) {
    if (error)
        *error = why;
}
} // namespace

bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error) {
    return writePdf(layout, data, request, path, error, JobControl{});
}

bool writePdf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error, const JobControl& control) {
    if (layout.name.isEmpty()) {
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
        if (!writer.setPageLayout(pageLayoutFor(layout.page))) {
            fail(error, QStringLiteral("The page layout was refused"));
            file.cancelWriting();
            return false;
        }
        const QList<ReportPage> pages = paginate(layout, data, request, &writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            fail(error, QStringLiteral("Cannot draw on ") + path);
            file.cancelWriting();
            return false;
        }
        // Page by page, asking after each whether to stop: a cancelled file
        // is never put in place.
        bool painted = true;
        const qint64 count = pages.size();
        control.advance(0, count);
        for (qint64 i = 0; painted && i < count; ++i) {
            if (control.cancelled()) {
                painter.end();
                fail(error, QString::fromLatin1(ReportCancelledMessage));
                file.cancelWriting();
                return false;
            }
            painted = (i == 0 || writer.newPage());
            if (painted)
                paintPage(painter, pages[i], layout.fonts);
            control.advance(i + 1, count);
        }
        painter.end();
        if (!painted) {
            fail(error, QStringLiteral("Cannot start a new page in ") + path);
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        fail(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace qf::reports
