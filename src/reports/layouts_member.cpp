// The member reports' layouts: the activity list and the summary sheet.

#include "reports/formats.h"
#include "reports/layoutbuilders.h"
#include "reports/layoutcatalogue.h"

namespace qf::reports::detail {

Layout eventListLayout(const ReportRequest& request) {
    const QVariantMap& p = request.params;
    const int type = p.value(param::ReportType, 0).toInt();
    // Types 1 to 8 hide travel, so types 0 and 9 show it. Types 2, 6 and 7 also hide hours, so for
    // type 2 only the Name and Date columns remain.
    const bool showTravel = type < 1 || type > 8;
    const bool showHours = type != 2 && type != 6 && type != 7;

    Layout l;
    l.name = QStringLiteral("TFormQREventList");
    // The all-activities report fills the in-memory result set.
    l.dataSet = type == 0 ? QStringLiteral("ClientDataSetTemp") : QStringLiteral("QuerySearch");
    l.fields = {column(0.05, "Activity Name", "Name", Align::Left, Format::Plain, true),
                column(3.49, "Date", "DateStart")};
    if (showHours)
        l.fields.append(column(4.74, "Hours", "Hours1", Align::Right, Format::Fixed2Blank));
    if (showTravel)
        l.fields.append(column(5.99, "Travel Time", "Hours2", Align::Right, Format::Fixed2Blank));
    // Returning here leaves the summary empty, which means no summary band prints.
    if (!p.value(param::Summary, true).toBool())
        return l;

    SummaryItem records;
    records.at = 0.05;
    records.width = 2.9;
    // A given count prints as fixed text, such as "Total Records: 12". Without one, the item is a
    // Count, and its text prints before the number of rows.
    if (p.contains(param::RecordCount)) {
        records.kind = SummaryItem::Text;
        records.text = QStringLiteral("Total Records: ") +
                       QString::number(p.value(param::RecordCount).toInt());
    } else {
        records.kind = SummaryItem::Count;
        records.text = QStringLiteral("Total Records: ");
    }
    l.summary.append(records);
    auto sumOf = [](const QString& field) {
        SummaryItem s;
        s.kind = SummaryItem::Sum;
        s.field = field;
        s.align = Align::Right;
        s.format = Format::Fixed2;
        return s;
    };
    if (showHours) {
        SummaryItem caption;
        caption.kind = SummaryItem::Text;
        // The caption spans 3.0 to 4.69 and is right aligned, so it ends just before the Hours
        // column at 4.74.
        caption.at = 3.0;
        caption.width = 1.69;
        caption.text = QStringLiteral("Total Hours: ");
        caption.align = Align::Right;
        l.summary.append(caption);
        l.summary.append(sumOf("Hours1"));
    }
    if (showTravel)
        l.summary.append(sumOf("Hours2"));
    return l;
}

// Trailing zeros are stripped until the decimal point stops the loop, so whole figures keep their
// digits. For example, "100.00" becomes "100." and then "100", and "12.50" becomes "12.5". A "-0"
// left over from a negative figure that rounds to zero prints as "0".
QString sheetFigure(double x) {
    QString t = twoDecimals(x);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

namespace {

constexpr double LineStep = 0.1875;
constexpr double BlockTop = 1.25;
// The serif face is wider than the one the sheet was drawn for: the values
// stand a little further right than their labels' design position, and
// the hours table with them, so no label runs into its value.
constexpr double ValueAt = 1.70, TableAt = 3.10;
// The Total column spans 4.75 to 6.05, exactly where Current starts. Current ends at 7.35, inside
// the 7.5 printable inches of portrait Letter.
constexpr double TotalAt = 4.75, CurrentAt = 6.05, FigureWidth = 1.30;

// Every label's width stops short of the next column's position by this gap. For example, a values
// label is ValueAt - Gap = 1.65 inches wide.
constexpr double Gap = 0.05;
// Texts that carry one of these names are exported as rows and cells of that table. Texts with no
// table name are exported as plain lines.
const QString ValuesTable = QStringLiteral("values");
const QString HoursTable = QStringLiteral("hours");

SheetText sheetText(double x, double y, const QString& t, FontRole font = FontRole::Text,
                    Align align = Align::Left, double width = 0, const QString& table = {}) {
    SheetText s;
    s.table = table;
    s.x = x;
    s.y = y;
    s.width = width;
    s.text = t;
    s.align = align;
    s.font = font;
    return s;
}

} // namespace

Layout memberSheetLayout(const ReportRequest& request) {
    const QVariantMap member = request.params.value(param::Member).toMap();
    const QVariantList hours = request.params.value(param::Hours).toList();
    // A missing key gives an invalid QVariant, which counts as null, so that value prints as empty
    // text.
    auto value = [&](const char* key) { return formatValue(member.value(key), Format::Plain); };

    Layout l;
    l.name = QStringLiteral("TFormQRActivities");
    l.dataSet = QStringLiteral("ClientDataSetTemp");
    l.header = HeaderKind::Sheet;
    l.columnHeader = false;
    l.fields = {column(0.05, QString(), "Group"), column(ValueAt, QString(), "Value")};

    // The name and address lines sit at y = 0.50, 0.6875 and 0.875 and name no table, so they
    // export as lines.
    l.sheet = {sheetText(0, 0.50, value("WholeName"), FontRole::Caption),
               sheetText(0, 0.50 + LineStep, value("Address")),
               sheetText(0, 0.50 + 2 * LineStep, value("CityStateZip"))};
    static const char* const labels[][2] = {
        {"Course:", "Course"},
        {"Graduated:", "Graduated"},
        {"Certified:", "Certified"},
        {"Active:", "Active"},
        {"Date Joined:", "DateJoined"},
        {"Last Active:", "LastActive"},
        {"Current Waiver:", "CurrentWaiver"},
        {"Background Check:", "BackgroundCheck"},
        {"Member Fee Paid:", "MemberPaid"},
    };
    // Nine label and value rows run from 1.25 in steps of 0.1875, so the last row sits at 2.75.
    double y = BlockTop;
    for (const auto& label : labels) {
        l.sheet.append(sheetText(0, y, QString::fromLatin1(label[0]), FontRole::Text, Align::Left,
                                 ValueAt - Gap, ValuesTable));
        l.sheet.append(sheetText(ValueAt, y, value(label[1]), FontRole::Text, Align::Left,
                                 TableAt - ValueAt - Gap, ValuesTable));
        y += LineStep;
    }

    // The hours table's captions share y = BlockTop with the first values row, but they belong to
    // a different table.
    l.sheet.append(sheetText(TotalAt, BlockTop, "Total Hours", FontRole::Caption, Align::Right,
                             FigureWidth, HoursTable));
    l.sheet.append(sheetText(CurrentAt, BlockTop, "Current Hours", FontRole::Caption, Align::Right,
                             FigureWidth, HoursTable));
    static const char* const rows[] = {
        "Advanced Training:", "Classes:", "Field Trips:", "Volunteer Events:", "Volunteer Travel:"};
    // Row i takes lifetime figure i and current figure i + 5. A missing figure reads as 0 and
    // prints "0".
    for (int i = 0; i < 5; ++i) {
        const double rowY = BlockTop + (i + 1) * LineStep;
        l.sheet.append(sheetText(TableAt, rowY, QString::fromLatin1(rows[i]), FontRole::Text,
                                 Align::Left, TotalAt - TableAt - Gap, HoursTable));
        for (const auto& [at, figure] : {std::pair{TotalAt, hours.value(i).toDouble()},
                                         std::pair{CurrentAt, hours.value(i + 5).toDouble()}}) {
            SheetText t = sheetText(at, rowY, sheetFigure(figure), FontRole::Text, Align::Right,
                                    FigureWidth, HoursTable);
            // The text drops trailing zeros while the value stays numeric for the workbook. For
            // example, 12.125 prints "12.13" and stores 12.13.
            t.value = roundedTwoDecimals(figure);
            l.sheet.append(t);
        }
    }
    // The sheet takes 1.25 + 9 × 0.1875 + 0.25 = 3.1875 inches from the top of the page.
    l.sheetHeight = BlockTop + 9 * LineStep + 0.25;
    l.detailTables = true;
    return l;
}

} // namespace qf::reports::detail
