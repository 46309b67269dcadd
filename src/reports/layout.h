#pragma once
// A report layout as a plain value: the page, the fonts, the bands and the
// fields with their positions in inches from the left margin. The catalogue
// of the program's layouts (layoutcatalogue.h) is built from these.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qf::reports {

enum class Align { Left, Right, Center };

// How a value prints.
enum class Format {
    Plain,       // the value's text; booleans True/False, dates M/d/yyyy
    Fixed2,      // "0.00": two decimals; zero and null print 0.00
    Fixed2Blank, // "0.00;0.00;#.##": two decimals, no sign; zero and null print nothing
    Money,       // "$1,234.50"
};

struct Page {
    bool landscape = false;
    // Inches. US Letter is 8.5 x 11.
    double marginLeft = 0.5, marginRight = 0.5, marginTop = 0.5, marginBottom = 0.5;
};

struct Fonts {
    QString family = QStringLiteral("DejaVu Serif");
    double textPt = 11;    // column text
    double captionPt = 11; // column captions, bold
    double headingPt = 15; // headings, bold
    double titlePt = 14;   // the people lists' title, bold
};

// The face a printed text takes.
enum class FontRole { Text, Caption, Heading, Title };

// One printed field: a column of the result set at a position.
struct LayoutField {
    double at = 0;    // inches from the left margin
    double width = 0; // inches; 0: up to the next field or the right margin
    QString caption;  // column header text; empty: none
    QString field;    // column of the result set
    Align align = Align::Left;
    Format format = Format::Plain;
    bool wraps = false;
};

// What the summary band prints under a column at the end of the report.
struct SummaryItem {
    enum Kind { Text, Sum, Count } kind = Text;
    double at = 0;
    double width = 0;
    QString text;  // Text: printed as is; Count: printed before the count
    QString field; // Sum: the column summed
    Align align = Align::Left;
    Format format = Format::Fixed2;
};

// Where the page's headings go.
enum class HeaderKind {
    TitleAndDates, // page header on each page: TitleText, then DatesLine
    TitleOnly,     // page header on each page: TitleText only
    TitleBlock,    // title band on the first page only, page number and date on later pages
    Sheet,         // page header on each page: date at the left, page number at the right,
                   // then the layout's sheet texts (the member summary)
    None,          // no headings (labels)
};

// A fixed text of a page header sheet, in inches from the top left of the
// printable area.
struct SheetText {
    double x = 0;
    double y = 0;
    double width = 0; // 0: up to the right margin
    QString text;
    Align align = Align::Left;
    FontRole font = FontRole::Text;
    // The exports write a sheet as blocks: texts of no table as lines, texts
    // that name the same table as its rows (by y) and cells (by x).
    QString table;
    // A figure's number (the workbook stores it); invalid for other texts.
    QVariant value;
};

// The two grid forms: cards across the page, and label sheets.
struct GridForm {
    int columns = 3;
    double cellWidth = 2.5;   // inches
    double cellHeight = 1.0;  // inches
    double gap = 0;           // inches between columns
    double lineStep = 0.1875; // inches between lines of a cell
    QList<double> lineTops;   // when set, each line's top from the cell's top
    double lineLeft = 0;      // inches from the cell's left edge
    QStringList lines;        // the columns printed, one per line
    bool wraps = true;
};

struct Layout {
    QString name;    // "TFormQRMisc", ...
    QString dataSet; // the result set the layout is designed over ("QuerySearch", ...)
    Page page;
    Fonts fonts;
    HeaderKind header = HeaderKind::TitleAndDates;
    bool columnHeader = true;
    QList<LayoutField> fields;  // detail row (and the column header's captions)
    int columns = 1;            // detail rows flow down, then across this many columns
    QList<SummaryItem> summary; // empty: no summary band
    bool isGrid = false;        // cards or labels instead of rows
    GridForm grid;
    QList<SheetText> sheet; // HeaderKind::Sheet: the texts below the date and page number
    double sheetHeight = 0; // inches the sheet takes, from the top of the page
    // HeaderKind::Sheet: the exports write the detail rows as tables, one
    // for each run of rows between empty rows, its first row the captions.
    bool detailTables = false;
};

} // namespace qf::reports
