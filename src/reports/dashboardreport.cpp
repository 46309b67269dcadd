/*
 * Turns a status::Dashboard into a report file by one of two routes. A PDF request goes to
 * writeDrawnPdf, which paints the page that drawDashboard builds onto a single landscape
 * QPdfWriter page. Every other file type goes through dashboardTables, which copies the figures
 * into three ReportData tables with landscape layouts, and exportReport writes them one after the
 * other. exportDashboard picks the route and, for tables, stamps the dashboard's today as the
 * printing date. dashboardTitle is read on its own, for the heading.
 */
#include "reports/dashboardreport.h"

#include "reports/dashboardpage.h"
#include "reports/export_file.h"
#include "reports/layoutbuilders.h"
#include "reports/pagesetup.h"
#include "reports/painter.h"
#include "store/dates.h"
#include "store/query.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace qf::reports {

namespace {

using status::Figure;

// Dots per inch given to the PDF writer before the page layout is set and the page is measured and
// drawn.
constexpr int PdfResolution = 1200;

// The shared start of the three table layouts: landscape, the title-and-dates header and the
// ClientDataSetTemp data set. Each caller then adds its own fields.
Layout tableLayout(const char* name) {
    Layout l;
    l.name = QString::fromLatin1(name);
    l.dataSet = QStringLiteral("ClientDataSetTemp");
    l.page.landscape = true;
    l.header = HeaderKind::TitleAndDates;
    return l;
}

// Month and year with no zero padding: month 3 gives "3/" followed by the year.
QString monthText(const QDate& m) {
    return QStringLiteral("%1/%2").arg(m.month()).arg(m.year());
}

// Writing goes through QSaveFile, so the target is replaced only on commit. Every early return
// either cancels or never commits, which leaves no file behind.
bool writeDrawnPdf(const status::Dashboard& d, const ReportRequest& request, QString* error) {
    QSaveFile file(request.filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Quillfern records"));
        writer.setTitle(request.titleText);
        Page page;
        page.landscape = true;
        const QPageLayout pageLayout = pageLayoutFor(page);
        // A refused layout stops here with no file, rather than drawing on the writer's default
        // page.
        if (!writer.setPageLayout(pageLayout)) {
            *error = QStringLiteral("The page layout was refused");
            file.cancelWriting();
            return false;
        }
        // The size is the landscape paint rect in points, and texts are measured on this writer
        // rather than as a null device, so the widths match what it draws.
        const DashboardDrawing drawing = drawDashboard(
            d, request.titleText, pageLayout.paintRect(QPageLayout::Point).size(), &writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("Cannot draw on ") + request.filePath;
            file.cancelWriting();
            return false;
        }
        paintPage(painter, drawing.page, drawing.fonts);
        painter.end();
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// An empty failure text means the query ran. An empty abbreviation still yields "Dashboard",
// because trimming drops the leading space.
std::optional<QString> dashboardTitle(TDataModuleQF& dm, QString* error) {
    QString failure;
    const QVariant abbreviation = scalar(
        dm.database(), QStringLiteral("SELECT Abbreviation FROM LocalInformation"), {}, &failure);
    if (!failure.isEmpty()) {
        *error = failure;
        return std::nullopt;
    }
    return (abbreviation.toString() + QStringLiteral(" Dashboard")).trimmed();
}

// The list order is the order in the file. The parts point into this object's tables, so the
// object must outlive the returned list.
DocumentParts DashboardTables::parts() const {
    return {{membersLayout, &members}, {monthsLayout, &months}, {eventTypesLayout, &eventTypes}};
}

DashboardTables dashboardTables(const status::Dashboard& d) {
    DashboardTables t;

    // One members table holds every group. The first row is the total, then the standing,
    // milestone and risk figures, each row tagged with its group name.
    t.members.columns = {
        {"Group", FieldType::Text}, {"Figure", FieldType::Text}, {"Members", FieldType::Int32}};
    t.members.rows << QVariantList{QStringLiteral("Standing"), QStringLiteral("All"), d.members};
    auto list = [&](const QString& group, const std::vector<Figure>& figures) {
        for (const Figure& f : figures)
            t.members.rows << QVariantList{group, f.caption, f.count};
    };
    list(QStringLiteral("Standing"), d.standing);
    list(QStringLiteral("Milestone level"), d.milestones);
    // The group name carries the forecast window: if ForecastDays were 30, it reads "Risk within
    // 30 days".
    list(QStringLiteral("Risk within %1 days").arg(status::Dashboard::ForecastDays), d.risks);
    t.membersLayout = tableLayout("TFormQRDashboardMembers");
    t.membersLayout.fields = {detail::column(0.0, "Group", "Group"),
                              detail::column(2.6, "Figure", "Figure"),
                              detail::column(5.6, "Members", "Members", Align::Right)};
    // Only the Members column's width is set; the other two keep what detail::column gives them.
    t.membersLayout.fields[2].width = 1.2;

    t.months.columns = {{"Month", FieldType::Text},          {"Volunteer", FieldType::Real},
                        {"Training", FieldType::Real},       {"Classes", FieldType::Real},
                        {"MonthBefore", FieldType::Text},    {"VolunteerBefore", FieldType::Real},
                        {"TrainingBefore", FieldType::Real}, {"ClassesBefore", FieldType::Real}};
    // yearBefore is read at the same index as months, so it must be at least as long as months.
    // Each row pairs a month with the one a year earlier.
    for (size_t i = 0; i < d.months.size(); ++i) {
        const status::MonthFigures& m = d.months[i];
        const status::MonthFigures& b = d.yearBefore[i];
        t.months.rows << QVariantList{monthText(m.month),          m.volunteer.hours.toDouble(),
                                      m.training.hours.toDouble(), m.classes.hours.toDouble(),
                                      monthText(b.month),          b.volunteer.hours.toDouble(),
                                      b.training.hours.toDouble(), b.classes.hours.toDouble()};
    }
    t.monthsLayout = tableLayout("TFormQRDashboardMonths");
    // The captions and field names are the same three words. Each year-before column adds "
    // Before" to the caption and "Before" to the field, so "Training Before" reads TrainingBefore.
    const char* captions[] = {"Volunteer", "Training", "Classes"};
    const char* fields[] = {"Volunteer", "Training", "Classes"};
    t.monthsLayout.fields << detail::column(0.0, "Month", "Month");
    // This year's hour columns start at 0.8 and step by 1.2 (0.8, 2.0, 3.2). The year-before month
    // sits at 5.0, and its hours at 6.1, 7.4 and 8.7.
    for (int k = 0; k < 3; ++k)
        t.monthsLayout.fields << detail::column(0.8 + k * 1.2, captions[k], fields[k], Align::Right,
                                                Format::Fixed2);
    t.monthsLayout.fields << detail::column(5.0, "Year Before", "MonthBefore");
    for (int k = 0; k < 3; ++k)
        t.monthsLayout.fields << detail::column(
            6.1 + k * 1.3, QString::fromLatin1(captions[k]) + QStringLiteral(" Before"),
            QString::fromLatin1(fields[k]) + QStringLiteral("Before"), Align::Right,
            Format::Fixed2);
    // Every right-aligned column, which here means all six hour columns, gets width 1.1.
    for (LayoutField& f : t.monthsLayout.fields)
        if (f.align == Align::Right)
            f.width = 1.1;

    t.eventTypes.columns = {
        {"EventType", FieldType::Text}, {"Hours", FieldType::Real}, {"Members", FieldType::Int32}};
    for (const Figure& f : d.eventTypes)
        t.eventTypes.rows << QVariantList{f.caption, f.hours.toDouble(), f.count};
    t.eventTypesLayout = tableLayout("TFormQRDashboardEventTypes");
    // The first caption names the dashboard's year, since the event types cover this year only.
    t.eventTypesLayout.fields = {
        detail::column(0.0, QStringLiteral("Event Type %1").arg(d.today.year()), "EventType"),
        detail::column(4.0, "Volunteer Hours", "Hours", Align::Right, Format::Fixed2),
        detail::column(6.0, "Members", "Members", Align::Right)};
    t.eventTypesLayout.fields[1].width = 1.6;
    t.eventTypesLayout.fields[2].width = 1.2;
    return t;
}

// The empty-path check comes before the PDF branch because writeDrawnPdf does not make it. The
// table route would be rejected by exportReport anyway.
bool exportDashboard(const status::Dashboard& d, const ReportRequest& request, QString* error) {
    if (request.filePath.isEmpty()) {
        *error = QStringLiteral("No file name was given for the report.");
        return false;
    }
    if (request.fileType == FileType::Pdf)
        return writeDrawnPdf(d, request, error);
    // The request is copied so that the caller's printedOn stays as it was.
    ReportRequest r = request;
    r.printedOn = d.today;
    const DashboardTables tables = dashboardTables(d);
    return exportReport(tables.parts(), r, error);
}

} // namespace qf::reports
