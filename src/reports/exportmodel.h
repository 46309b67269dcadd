#pragma once
// What the exporters share: a layout read as logical rows and bands rather
// than as page geometry. The columns with their extent, the headings, the
// summary band laid under the columns, and the cells of a grid form.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportrequest.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qf::reports {

// A detail field with the room it has: from its position to its own width,
// or else to the next field or the right margin. Inches from the left margin.
struct ExportColumn {
    LayoutField field;
    double left = 0;
    double width = 0;
};

// The width between the margins (Letter, turned for landscape).
double printableWidth(const Page& page);
double paperWidth(const Page& page);
double paperHeight(const Page& page);

QList<ExportColumn> exportColumns(const Layout& layout);

// The heading lines the layout prints at its top: the title, and the dates
// line where the layout has one and it is not empty.
QStringList headingLines(const Layout& layout, const ReportRequest& request);

// Whether the column header prints: the layout has one and some caption.
bool hasCaptionRow(const Layout& layout);

// The summary band laid on the columns: for each column the items that
// print under it, in the layout's order. An item belongs to the last column
// that starts at or before it (the leftmost column when it starts before all).
QList<QList<SummaryItem>> summaryByColumn(const Layout& layout, const QList<ExportColumn>& columns);

// The total of a column: nulls and texts that are not numbers count as 0.
double columnSum(const ReportData& data, const QString& field);
// A summary item as it prints: its text, its sum in its format, or its text
// followed by the number of rows.
QString summaryText(const SummaryItem& item, const ReportData& data);
// The items of one column as one cell's text.
QString summaryCellText(const QList<SummaryItem>& items, const ReportData& data);

// The date the headings print (the request's, else today) as short date text.
QString printedDateText(const ReportRequest& request);

// A page header sheet (HeaderKind::Sheet) as the exports write it: blocks
// from top to bottom, each either lines of text (the texts of no table) or
// a table (the texts that name it). A table's columns are the texts'
// distinct positions; each row has one text per column (an empty text where
// the row has none there).
struct SheetBlock {
    QString table;                // empty: lines
    QList<double> left, width;    // the columns, inches from the left margin
    QList<QList<SheetText>> rows; // lines: the texts of each line, left to right
};
QList<SheetBlock> sheetBlocks(const Layout& layout);

// The detail rows of a layout with detailTables as tables: one for each run
// of rows between rows that print nothing, its first row the captions.
struct DetailTable {
    QStringList captions;
    QList<QStringList> rows;
};
QList<DetailTable> detailTables(const Layout& layout, const ReportData& data);

// A grid form's cells, one per row of the data: each line's value as it prints.
QList<QStringList> gridCells(const Layout& layout, const ReportData& data);

} // namespace qf::reports
