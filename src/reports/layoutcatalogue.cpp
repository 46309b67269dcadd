/*
 * Holds the program's report layouts under their names. Each fixed table layout is built by a
 * small function from tableLayout, column, text and sum. The layouts that depend on request
 * parameters come from the builders in layoutbuilders.h. catalogue() pairs each name with its
 * builder in a single static list. layoutNames, hasLayout and layoutFor walk that list in order,
 * so the list's order is the order the names are reported in, and the first entry with a matching
 * name wins.
 */
#include "reports/layoutcatalogue.h"

#include "reports/layoutbuilders.h"
#include "reports/officersreport.h"

#include <functional>

namespace qf::reports {

using detail::column;

namespace {

constexpr Align L = Align::Left;
constexpr Align R = Align::Right;
constexpr Align C = Align::Center;
constexpr Format Plain = Format::Plain;
constexpr Format F2 = Format::Fixed2;
constexpr bool Wraps = true;

// Only the name, the result set, the orientation, the header kind and the fields are set.
// Everything else keeps the Layout defaults: a column header, one column, no summary band and the
// default fonts.
Layout tableLayout(const QString& name, const QString& dataSet, QList<LayoutField> fields,
                   bool landscape = false, HeaderKind header = HeaderKind::TitleAndDates) {
    Layout l;
    l.name = name;
    l.dataSet = dataSet;
    l.page.landscape = landscape;
    l.header = header;
    l.fields = std::move(fields);
    return l;
}

SummaryItem text(double at, double width, const QString& t, Align align = L) {
    SummaryItem s;
    s.kind = SummaryItem::Text;
    s.at = at;
    s.width = width;
    s.text = t;
    s.align = align;
    return s;
}

// A sum under its column (the column's position and width).
SummaryItem sum(const QString& field) {
    // A sum keeps at and width 0 and the Fixed2 format. Per columnSum, nulls and non-numeric texts
    // in the summed column count as 0.
    SummaryItem s;
    s.kind = SummaryItem::Sum;
    s.field = field;
    s.align = R;
    s.format = F2;
    return s;
}

// No field sets a width, so each column runs to the next field's position and the last one to the
// right margin.
Layout misc(const ReportRequest&) {
    return tableLayout(
        "TFormQRMisc", "ClientDataSetTemp",
        {column(0.05, "Name", "Name", L, Plain, Wraps), column(2.35, "Date", "Date"),
         column(3.31, "Members", "Members", R), column(4.30, "Hours", "Hours", R, F2),
         column(5.12, "Liked", "RecommendYes", R), column(5.94, "Disliked", "RecommendNo", R)});
}

Layout applicants(const ReportRequest&) {
    return tableLayout("TFormQRApplicants", "QuerySearch",
                       {column(0.00, "Applicant Name", "WholeName"),
                        column(2.25, "Application Received", "ApplicationReceived")});
}

Layout course(const ReportRequest&) {
    return tableLayout("TFormQRCourse", "QuerySearch",
                       {column(0.00, "Date", "CourseDate"), column(0.99, "Name", "Course"),
                        column(3.90, "Class Hours", "ClassHours", R),
                        column(5.14, "Members", "Members", R)});
}

Layout friends(const ReportRequest&) {
    return tableLayout("TFormQRFriends", "ClientDataSetTemp",
                       {column(0.00, "Name", "Name"), column(3.24, "Organization", "Organization"),
                        column(6.25, "Item", "Item"),
                        column(9.01, "Value", "Value", R, Format::Money)},
                       true);
}

Layout members(const ReportRequest&) {
    // Number is given one inch, from 2.00 to 3.00, instead of running to the right margin. With no
    // captions and columnHeader off, no caption row prints.
    LayoutField number = column(2.00, QString(), "Number", R);
    number.width = 1.0;
    Layout l = tableLayout("TFormQRMembers", "ClientDataSetTemp",
                           {column(0.00, QString(), "Type"), number});
    l.columnHeader = false;
    return l;
}

// The designed positions leave little room for the captions of the wide
// tables in this face: they print smaller there. The event list's two date
// columns hold a date of ten characters only in a smaller face as well.
Layout events(const ReportRequest&) {
    Layout l = tableLayout(
        "TFormQREvents", "ClientDataSetTemp",
        {column(0.05, "Name", "Name", L, Plain, Wraps), column(3.03, "Start Date", "EventStart"),
         column(3.96, "End Date", "EventEnd"), column(4.84, "Completed", "EventCompleted"),
         column(5.73, "Members", "Members", R), column(6.64, "Event", "EventHours", R, F2),
         column(7.29, "Travel", "TravelHours", R, F2), column(7.97, "Liked", "RecommendYes", R),
         column(8.54, "Disliked", "RecommendNo", R)},
        true);
    l.fonts.textPt = 10;
    l.fonts.captionPt = 10;
    return l;
}

Layout events2(const ReportRequest&) {
    Layout l = tableLayout(
        "TFormQREvents2", "ClientDataSetTemp2",
        {column(0.00, "Name", "Name"), column(1.75, "Year", "Year", R),
         column(2.19, "Miles", "Miles", R, F2), column(2.72, "Acres", "Acres", R, F2),
         column(3.28, "Public", "NumberReached", R), column(3.82, "Adults", "Adults", R),
         column(4.42, "Juveniles", "Juveniles", R), column(5.22, "Females", "Females", R),
         column(5.92, "Males", "Males", R), column(6.47, "Asians", "Asians", R),
         column(7.07, "Blacks", "Blacks", R), column(7.62, "Caucasians", "Caucasians", R),
         column(8.47, "Hispanics", "Hispanics", R), column(9.27, "Indian", "Indians", R)},
        true);
    // Fourteen columns share the landscape width. Some are about half an inch apart, which is why
    // the captions alone shrink to 8 pt while the text stays at 11 pt.
    l.fonts.captionPt = 8;
    return l;
}

Layout levels(const ReportRequest&) {
    return tableLayout("TFormQRLevels", "QuerySearch",
                       {column(0.05, "Name", "WholeName", L, Plain, Wraps),
                        column(2.35, "Volunteer Hours", "Hours", R, F2),
                        column(3.98, "Milestone Level", "MilestoneLevel", C),
                        column(5.53, "Milestone Date", "DateMilestoneReached")},
                       false, HeaderKind::TitleOnly);
}

Layout nonmembers(const ReportRequest&) {
    Layout l = tableLayout("TFormQRNonmembers", "QuerySearch",
                           {column(0.05, "Name", "WholeName", L, Plain, Wraps),
                            column(6.82, "Hours", "Hours", R, F2)});
    // The label spans 4.50 to 6.75 and is right aligned, so it ends just before the Hours column
    // at 6.82, beside its total.
    l.summary = {text(4.50, 2.25, "Total Hours:", R), sum("Hours")};
    return l;
}

Layout memberHours(const ReportRequest&) {
    Layout l = tableLayout(
        "TFormQRMemberHours", "ClientDataSetTemp",
        {column(0.05, "Name", "Name", L, Plain, Wraps), column(3.14, "Graduation Date", "Grad", R),
         column(4.53, "Class", "Class", R, F2), column(5.10, "Training", "Training", R, F2),
         column(5.89, "Volunteer", "Event", R, F2), column(6.82, "Travel", "Travel", R, F2)});
    l.fonts.captionPt = 10;
    // The label spans 0.05 to 3.05, which stays clear of the first summed column, Graduation Date,
    // at 3.14.
    l.summary = {text(0.05, 3.0, "Total Hours Earned in Chapter:"), sum("Class"), sum("Training"),
                 sum("Event"), sum("Travel")};
    return l;
}

// The name is Latin-1 text. The builder takes the request, so parameterised layouts can read its
// params.
struct Entry {
    const char* name;
    std::function<Layout(const ReportRequest&)> build;
};

// The list is built once, on the first call, and is shared afterwards. The lambdas fix the bool
// argument, so one builder serves two names, for example TFormQRPeople2 and TFormQRPeople3.
const QList<Entry>& catalogue() {
    static const QList<Entry> entries = {
        {"TFormQRMisc", misc},
        {"TFormQRApplicants", applicants},
        {"TFormQRCourse", course},
        {"TFormQRFriends", friends},
        {"TFormQRMembers", members},
        {"TFormQREvents", events},
        {"TFormQREvents2", events2},
        {"TFormQRLevels", levels},
        {"TFormQRNonmembers", nonmembers},
        {"TFormQRMemberHours", memberHours},
        {OfficersLayoutName, officersLayout},
        {"TFormQREventList", detail::eventListLayout},
        {"TFormQRActivities", detail::memberSheetLayout},
        {"TFormQRPeople1", detail::peopleListLayout},
        {"TFormQRPeople2",
         [](const ReportRequest& r) { return detail::peopleCardsLayout(r, false); }},
        {"TFormQRPeople3",
         [](const ReportRequest& r) { return detail::peopleCardsLayout(r, true); }},
        {"TFormQRLabelMain", [](const ReportRequest& r) { return detail::labelsLayout(r, false); }},
        {"TFormQRLabelFriends",
         [](const ReportRequest& r) { return detail::labelsLayout(r, true); }},
    };
    return entries;
}

} // namespace

namespace detail {
// The width stays 0, so the field runs to the next field or the right margin unless a caller sets
// it.
LayoutField column(double at, const QString& caption, const QString& field, Align align,
                   Format format, bool wraps) {
    LayoutField f;
    f.at = at;
    f.caption = caption;
    f.field = field;
    f.align = align;
    f.format = format;
    f.wraps = wraps;
    return f;
}
} // namespace detail

QStringList layoutNames() {
    QStringList names;
    for (const Entry& e : catalogue())
        names.append(QString::fromLatin1(e.name));
    return names;
}

// Builds the whole name list on each call and searches it linearly.
bool hasLayout(const QString& name) {
    return layoutNames().contains(name);
}

// The first entry whose name matches is built for this request. With no match, a default Layout
// with an empty name is returned.
Layout layoutFor(const QString& name, const ReportRequest& request) {
    for (const Entry& e : catalogue())
        if (name == QLatin1String(e.name))
            return e.build(request);
    return {};
}

} // namespace qf::reports
