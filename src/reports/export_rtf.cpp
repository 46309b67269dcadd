/*
 * Builds an RTF byte string for one or more report parts and writes it to a file through
 * writeReplacing. rtfDocument writes the document header from the first part's layout. Then, for
 * each part, it writes a section, the page header and headings, and a body: a grid of cards,
 * detail tables or one row per data row. Every body goes through writeRow, which emits one RTF
 * table row whose cell right edges are twips taken from the layout's inch positions. Texts pass
 * through rtfText and font sizes are given in half points. The only shared state is the output
 * buffer, and the RTF is valid only because these functions append to it in this order.
 */
#include "reports/export_rtf.h"

#include "reports/exportmodel.h"
#include "reports/formats.h"
#include "reports/replacefile.h"
#include "reports/rtftext.h"

#include <QList>
#include <cmath>

namespace qf::reports {

namespace {

// Space between a cell's edge and its text, in twips.
constexpr int CellGap = 58;

// Converts inches to twips at 1440 per inch, rounded to the nearest whole twip; 0.75 inch gives
// 1080.
int twips(double inches) {
    return int(std::lround(inches * 1440));
}

// Font sizes are counted in half points.
QByteArray halfPoints(double pt) {
    // For example, 10.5 pt gives "21".
    return QByteArray::number(std::lround(pt * 2));
}

QByteArray alignment(Align a) {
    switch (a) {
    case Align::Left:
        return "\\ql";
    case Align::Right:
        return "\\qr";
    case Align::Center:
        return "\\qc";
    }
    // Reached only for a value outside the three enumerators, which then falls back to left
    // alignment.
    return "\\ql";
}

// One cell's text and paragraph alignment. A default RtfCell is empty and left-aligned, and that
// default is what cells.value(i) returns past the end of the list.
struct RtfCell {
    QString text;
    Align align = Align::Left;
};

// One table row: the cells' right edges, then each cell's paragraph. The row
// starts one gap left of the first column so that its text starts there.
void writeRow(QByteArray& out, int left, const QList<int>& rightEdges, const QList<RtfCell>& cells,
              bool bold, const QByteArray& fontSize, bool header = false) {
    // Setting \trleft to left minus CellGap puts the inset text exactly at left; left 1440 gives
    // \trleft1382.
    out += "\\trowd\\trgaph" + QByteArray::number(CellGap) + "\\trleft" +
           QByteArray::number(left - CellGap);
    if (header)
        out += "\\trhdr"; // repeated at the top of every page
    for (int edge : rightEdges)
        out += "\\cellx" + QByteArray::number(edge);
    out += '\n';
    // The loop runs over the edges, not the cells, so every row has as many cells as \cellx
    // entries. Missing cells come out empty and any cells beyond the edges are dropped.
    for (int i = 0; i < rightEdges.size(); ++i) {
        const RtfCell cell = cells.value(i);
        out += "\\pard\\intbl" + alignment(cell.align) + "\\fs" + fontSize;
        // Bold applies to the whole row, not to single cells.
        out += bold ? "\\b " : "\\b0 ";
        out += rtfText(cell.text);
        out += "\\cell\n";
    }
    out += "\\row\n";
}

void writeHeader(QByteArray& out, const Layout& layout) {
    const Page& page = layout.page;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\froman\\fcharset0 " + rtfText(layout.fonts.family) + ";}}\n";
    // The document-wide paper size and margins come from the first part only; writeSection
    // restates the size for each part.
    out += "\\paperw" + QByteArray::number(twips(paperWidth(page))) + "\\paperh" +
           QByteArray::number(twips(paperHeight(page)));
    out += "\\margl" + QByteArray::number(twips(page.marginLeft)) + "\\margr" +
           QByteArray::number(twips(page.marginRight)) + "\\margt" +
           QByteArray::number(twips(page.marginTop)) + "\\margb" +
           QByteArray::number(twips(page.marginBottom));
    if (page.landscape)
        out += "\\landscape";
    out += '\n';
}

// A section of the layout's page: its size and orientation. Page numbers
// run on from the section before.
void writeSection(QByteArray& out, const Layout& layout) {
    const Page& page = layout.page;
    // \sectd resets section properties to their defaults, so a part never inherits the previous
    // part's orientation or size.
    out += "\\sectd";
    if (page.landscape)
        out += "\\lndscpsxn";
    out += "\\pgwsxn" + QByteArray::number(twips(paperWidth(page))) + "\\pghsxn" +
           QByteArray::number(twips(paperHeight(page))) + '\n';
}

// The page header of every page: "Page: " with the page number field and
// the printing date below it at the right; the member sheet has the date at
// the left and the page number at the right on one line.
void writePageHeader(QByteArray& out, const Layout& layout, const ReportRequest& request) {
    if (layout.header == HeaderKind::None)
        return;
    const QByteArray size = halfPoints(layout.fonts.textPt);
    // The \fldrslt value 1 is the cached result a reader shows until it updates the PAGE field.
    const QByteArray page = "Page: {\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}";
    const QByteArray date = rtfText(printedDateText(request));
    out += "{\\header";
    // A right tab stop at the printable width puts the page number flush right on the same line as
    // the date.
    if (layout.header == HeaderKind::Sheet)
        out += "\\pard\\plain\\f0\\fs" + size + "\\tqr\\tx" +
               QByteArray::number(twips(printableWidth(layout.page))) + ' ' + date + "\\tab " +
               page + "\\par";
    else
        out += "\\pard\\plain\\qr\\f0\\fs" + size + ' ' + page + "\\par\\pard\\qr\\f0\\fs" + size +
               ' ' + date + "\\par";
    out += "}\n";
}

// A table of texts at their columns; the first column's left edge is the
// table's.
void writeSheetTable(QByteArray& out, const Layout& layout, const SheetBlock& b) {
    QList<int> edges;
    // Column c's right edge is its left plus its width. sheetBlocks fills left and width to the
    // same length.
    for (int c = 0; c < b.left.size(); ++c)
        edges << twips(b.left[c] + b.width[c]);
    for (const QList<SheetText>& row : b.rows) {
        QList<RtfCell> cells;
        bool bold = false;
        for (const SheetText& t : row) {
            cells.append({t.text, t.align});
            // The row is bold if any non-empty text uses a font other than Text. Empty cells do
            // not count, because writeRow bolds the whole row.
            bold = bold || (t.font != FontRole::Text && !t.text.isEmpty());
        }
        // The table's left is the first column's left, or 0 when the block has no columns.
        writeRow(out, twips(b.left.value(0)), edges, cells, bold, halfPoints(layout.fonts.textPt));
    }
    // The empty paragraph ends the table, so the next table or line is not joined to it.
    out += "\\pard\\f0\\fs" + halfPoints(layout.fonts.textPt) + "\\par\n";
}

// The member sheet: the name and address lines, then its tables.
void writeSheet(QByteArray& out, const Layout& layout) {
    const QByteArray size = halfPoints(layout.fonts.textPt);
    for (const SheetBlock& b : sheetBlocks(layout)) {
        // Blocks named as tables become RTF tables. Other blocks become one left-aligned paragraph
        // per line, with its texts joined by spaces.
        if (!b.table.isEmpty()) {
            writeSheetTable(out, layout, b);
            continue;
        }
        for (const QList<SheetText>& line : b.rows) {
            QStringList parts;
            bool bold = false;
            for (const SheetText& t : line) {
                parts << t.text;
                // Here empty texts also count toward bold, unlike in writeSheetTable.
                bold = bold || t.font != FontRole::Text;
            }
            // The trailing \b0 turns bold off again before the next paragraph.
            out += "\\pard\\ql\\f0\\fs" + size + (bold ? "\\b " : "\\b0 ") +
                   rtfText(parts.join(QLatin1Char(' '))) + "\\b0\\par\n";
        }
        out += "\\pard\\f0\\fs" + size + "\\par\n";
    }
}

// The detail rows as tables of two columns with their captions in bold.
void writeDetailTables(QByteArray& out, const Layout& layout, const ReportData& data) {
    // The column edges come from the layout's export columns; every detail table shares them.
    const QList<ExportColumn> columns = exportColumns(layout);
    if (columns.isEmpty())
        return;
    QList<int> edges;
    for (const ExportColumn& c : columns)
        edges << twips(c.left + c.width);
    const QByteArray size = halfPoints(layout.fonts.textPt);
    for (const DetailTable& t : detailTables(layout, data)) {
        QList<RtfCell> captions;
        for (const QString& c : t.captions)
            captions.append({c, Align::Left});
        // The caption row is marked as a header row, so it repeats on each page the table runs
        // onto.
        writeRow(out, twips(columns.first().left), edges, captions, true, size, true);
        for (const QStringList& row : t.rows) {
            QList<RtfCell> cells;
            for (const QString& c : row)
                cells.append({c, Align::Left});
            writeRow(out, twips(columns.first().left), edges, cells, false, size);
        }
        out += "\\pard\\f0\\fs" + size + "\\par\n";
    }
}

void writeHeadings(QByteArray& out, const Layout& layout, const ReportRequest& request) {
    writePageHeader(out, layout, request);
    // The member sheet takes the place of the heading lines; both follow the page header.
    if (layout.header == HeaderKind::Sheet) {
        writeSheet(out, layout);
        return;
    }
    for (const QString& line : headingLines(layout, request))
        out += "\\pard\\qc\\f0\\fs" + halfPoints(layout.fonts.headingPt) + "\\b " + rtfText(line) +
               "\\b0\\par\n";
    // A blank paragraph separates the headings from the table that follows.
    out += "\\pard\\f0\\fs" + halfPoints(layout.fonts.textPt) + "\\par\n";
}

void writeRows(QByteArray& out, const Layout& layout, const ReportData& data) {
    const QList<ExportColumn> columns = exportColumns(layout);
    if (columns.isEmpty())
        return;
    const int left = twips(columns.first().left);
    QList<int> edges;
    for (const ExportColumn& c : columns)
        edges << twips(c.left + c.width);
    const QByteArray textSize = halfPoints(layout.fonts.textPt);

    // The caption row is bold, uses the caption font size and repeats on each page.
    if (hasCaptionRow(layout)) {
        QList<RtfCell> cells;
        for (const ExportColumn& c : columns)
            cells.append({c.field.caption, c.field.align});
        writeRow(out, left, edges, cells, true, halfPoints(layout.fonts.captionPt), true);
    }
    for (int r = 0; r < data.rows.size(); ++r) {
        QList<RtfCell> cells;
        for (const ExportColumn& c : columns)
            cells.append(
                {formatValue(data.value(r, c.field.field), c.field.format), c.field.align});
        writeRow(out, left, edges, cells, false, textSize);
    }
    // The summary row has one cell per column. Each cell takes the alignment of its first item,
    // and a column without items is left-aligned and empty.
    if (!layout.summary.isEmpty()) {
        QList<RtfCell> cells;
        for (const QList<SummaryItem>& items : summaryByColumn(layout, columns))
            cells.append({summaryCellText(items, data),
                          items.isEmpty() ? Align::Left : items.first().align});
        writeRow(out, left, edges, cells, false, textSize);
    }
}

void writeGrid(QByteArray& out, const Layout& layout, const ReportData& data) {
    // perRow is at least 1, so the loop below always advances, even when the grid has zero or
    // negative columns.
    const int perRow = qMax(1, layout.grid.columns);
    QList<int> edges;
    for (int i = 0; i < perRow; ++i)
        edges << twips((i + 1) * layout.grid.cellWidth + i * layout.grid.gap);
    const QList<QStringList> cards = gridCells(layout, data);
    // The last row may hold fewer cards; writeRow fills it with empty cells.
    for (int i = 0; i < cards.size(); i += perRow) {
        QList<RtfCell> cells;
        for (int j = i; j < i + perRow && j < cards.size(); ++j)
            cells.append({cards[j].join(QLatin1Char('\n')), Align::Left});
        // Grid rows start at 0, so \trleft becomes -CellGap.
        writeRow(out, 0, edges, cells, false, halfPoints(layout.fonts.textPt));
    }
}

} // namespace

QByteArray rtfDocument(const Layout& layout, const ReportData& data, const ReportRequest& request) {
    // Wraps the single layout and data as a one-part document. The data is held by pointer, so it
    // must outlive the call.
    return rtfDocument(DocumentParts{{layout, &data}}, request);
}

QByteArray rtfDocument(const DocumentParts& parts, const ReportRequest& request) {
    QByteArray out;
    // With no parts the result is an empty byte array, not an RTF document.
    if (parts.isEmpty())
        return out;
    writeHeader(out, parts.first().layout);
    for (int i = 0; i < parts.size(); ++i) {
        const Layout& layout = parts[i].layout;
        const ReportData& data = *parts[i].data;
        if (i > 0)
            out += "\\pard\\par\\sect\n";
        writeSection(out, layout);
        writeHeadings(out, layout, request);
        if (layout.isGrid)
            writeGrid(out, layout, data);
        else if (layout.detailTables)
            writeDetailTables(out, layout, data);
        else
            writeRows(out, layout, data);
    }
    // The final paragraph and brace close the \rtf1 group that writeHeader opened.
    out += "\\pard\\par\n}\n";
    return out;
}

bool writeRtf(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QString& path, QString* error) {
    return writeReplacing(path, rtfDocument(layout, data, request), error);
}

bool writeRtf(const DocumentParts& parts, const ReportRequest& request, const QString& path,
              QString* error) {
    return writeReplacing(path, rtfDocument(parts, request), error);
}

} // namespace qf::reports
