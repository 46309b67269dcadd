/*
 * Builds an HTML report as one string and writes it with writeReplacing. htmlDocument writes a
 * head whose stylesheet comes from the first part's fonts. It then writes, for each part, its
 * headings and one body: a grid of cards, caption-led detail tables, or a row table with an
 * optional summary row. Alignment and wrapping become the short classes r, c and nw, which
 * writeHead defines, so cellClass and the stylesheet must use the same names. Every value passes
 * through htmlText before it is placed in markup.
 */
#include "reports/export_html.h"

#include "reports/exportmodel.h"
#include "reports/formats.h"
#include "reports/replacefile.h"

#include <QStringList>

namespace qf::reports {

namespace {

// Escaped, with the value's own line breaks kept.
QString htmlText(const QString& text) {
    // Escaping comes first so the inserted br tags stay unescaped. CRLF is folded to LF first so
    // that no stray carriage return is left before a line break.
    QString t = text.toHtmlEscaped();
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return t;
}

// Right-aligned and not wrapping gives class="r nw". Left-aligned and wrapping gives an empty
// string, so no class attribute is written.
QString cellClass(Align align, bool wraps) {
    QStringList classes;
    if (align == Align::Right)
        classes << QStringLiteral("r");
    else if (align == Align::Center)
        classes << QStringLiteral("c");
    if (!wraps)
        classes << QStringLiteral("nw");
    return classes.isEmpty() ? QString()
                             : QStringLiteral(" class=\"%1\"").arg(classes.join(QLatin1Char(' ')));
}

// Two decimals with the CSS unit: 1.2 gives "1.20in".
QString inches(double v) {
    return QString::number(v, 'f', 2) + QStringLiteral("in");
}

// The fonts come only from the layout passed in, which htmlDocument takes from the first part.
// Later parts with other fonts still use these styles.
void writeHead(QString& out, const Layout& layout, const ReportRequest& request) {
    out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    out += QStringLiteral("<title>%1</title>\n").arg(htmlText(request.titleText));
    out += QStringLiteral("<style>\n");
    out += QStringLiteral("body { font-family: \"%1\", serif; font-size: %2pt; }\n")
               .arg(layout.fonts.family.toHtmlEscaped(), QString::number(layout.fonts.textPt));
    out += QStringLiteral("h1, h2 { text-align: center; font-size: %1pt; }\n")
               .arg(QString::number(layout.fonts.headingPt));
    out += QStringLiteral("table { border-collapse: collapse; }\n");
    out += QStringLiteral("th, td { text-align: left; vertical-align: top; padding: 0 0.05in; }\n");
    out += QStringLiteral("th { font-size: %1pt; }\n").arg(QString::number(layout.fonts.captionPt));
    out += QStringLiteral(".r { text-align: right; }\n.c { text-align: center; }\n");
    out += QStringLiteral(".nw { white-space: nowrap; }\n");
    out += QStringLiteral(".printed { margin: 0; }\n.sheet { margin-bottom: 0.15in; }\n");
    out += QStringLiteral("</style>\n</head>\n<body>\n");
}

// The printing date where the page header prints it: at the top right,
// on the member sheet at the top left.
void writePrinted(QString& out, const Layout& layout, const ReportRequest& request) {
    // With no header there is no printing date at all. Sheet leaves the paragraph left-aligned;
    // any other header adds the r class.
    if (layout.header == HeaderKind::None)
        return;
    out += QStringLiteral("<p class=\"printed%1\">%2</p>\n")
               .arg(layout.header == HeaderKind::Sheet ? QString() : QStringLiteral(" r"),
                    htmlText(printedDateText(request)));
}

// The member sheet: the lines of the name and address, then each table of
// labels and values or figures.
void writeSheet(QString& out, const Layout& layout) {
    // A block with no table name becomes one paragraph, its rows joined by line breaks, and a line
    // is bold when any of its texts uses a font other than Text. A named block becomes a table
    // that also carries its name as a class.
    for (const SheetBlock& b : sheetBlocks(layout)) {
        if (b.table.isEmpty()) {
            out += QStringLiteral("<p class=\"sheet\">");
            for (int i = 0; i < b.rows.size(); ++i) {
                QStringList parts;
                bool bold = false;
                for (const SheetText& t : b.rows[i]) {
                    parts << htmlText(t.text);
                    bold = bold || t.font != FontRole::Text;
                }
                const QString line = parts.join(QLatin1Char(' '));
                out += (i ? QStringLiteral("<br>") : QString()) +
                       (bold ? QStringLiteral("<b>%1</b>").arg(line) : line);
            }
            out += QStringLiteral("</p>\n");
            continue;
        }
        out +=
            QStringLiteral("<table class=\"sheet %1\">\n<colgroup>").arg(b.table.toHtmlEscaped());
        for (double w : b.width)
            out += QStringLiteral("<col style=\"width: %1\">").arg(inches(w));
        out += QStringLiteral("</colgroup>\n");
        for (const QList<SheetText>& row : b.rows) {
            out += QStringLiteral("<tr>");
            for (const SheetText& t : row) {
                // A label in any non-Text font becomes a header cell.
                const QString tag =
                    t.font == FontRole::Text ? QStringLiteral("td") : QStringLiteral("th");
                out += QStringLiteral("<%1%2>%3</%1>")
                           .arg(tag, cellClass(t.align, true), htmlText(t.text));
            }
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
}

// The detail rows as tables with their captions (the sheet's milestones
// and certification years).
void writeDetailTables(QString& out, const Layout& layout, const ReportData& data) {
    // Widths come from the layout's export columns, and captions and cells come from each detail
    // table as ready strings, so no alignment class or format is applied here.
    const QList<ExportColumn> columns = exportColumns(layout);
    for (const DetailTable& t : detailTables(layout, data)) {
        out += QStringLiteral("<table class=\"sheet\">\n<colgroup>");
        for (const ExportColumn& c : columns)
            out += QStringLiteral("<col style=\"width: %1\">").arg(inches(c.width));
        out += QStringLiteral("</colgroup>\n<thead>\n<tr>");
        for (const QString& caption : t.captions)
            out += QStringLiteral("<th>%1</th>").arg(htmlText(caption));
        out += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        for (const QStringList& row : t.rows) {
            out += QStringLiteral("<tr>");
            for (const QString& cell : row)
                out += QStringLiteral("<td>%1</td>").arg(htmlText(cell));
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</tbody>\n</table>\n");
    }
}

// A sheet layout replaces the heading lines with the sheet. Otherwise the first heading line is h1
// and the rest are h2.
void writeHeadings(QString& out, const Layout& layout, const ReportRequest& request) {
    writePrinted(out, layout, request);
    if (layout.header == HeaderKind::Sheet) {
        writeSheet(out, layout);
        return;
    }
    const QStringList lines = headingLines(layout, request);
    for (int i = 0; i < lines.size(); ++i) {
        const QString tag = i == 0 ? QStringLiteral("h1") : QStringLiteral("h2");
        out += QStringLiteral("<%1>%2</%1>\n").arg(tag, htmlText(lines[i]));
    }
}

void writeRows(QString& out, const Layout& layout, const ReportData& data) {
    const QList<ExportColumn> columns = exportColumns(layout);
    out += QStringLiteral("<table>\n<colgroup>");
    for (const ExportColumn& c : columns)
        out += QStringLiteral("<col style=\"width: %1\">").arg(inches(c.width));
    out += QStringLiteral("</colgroup>\n");
    if (hasCaptionRow(layout)) {
        out += QStringLiteral("<thead>\n<tr>");
        for (const ExportColumn& c : columns)
            out += QStringLiteral("<th%1>%2</th>")
                       .arg(cellClass(c.field.align, c.field.wraps), htmlText(c.field.caption));
        out += QStringLiteral("</tr>\n</thead>\n");
    }
    out += QStringLiteral("<tbody>\n");
    // Each cell is formatted by its field's format before escaping, and takes the field's
    // alignment and wrapping as classes.
    for (int r = 0; r < data.rows.size(); ++r) {
        out += QStringLiteral("<tr>");
        for (const ExportColumn& c : columns)
            out += QStringLiteral("<td%1>%2</td>")
                       .arg(cellClass(c.field.align, c.field.wraps),
                            htmlText(formatValue(data.value(r, c.field.field), c.field.format)));
        out += QStringLiteral("</tr>\n");
    }
    // The summary is the last body row, with one cell per column. A column with no items is
    // left-aligned; otherwise its first item sets the alignment. Summary cells never wrap.
    if (!layout.summary.isEmpty()) {
        const QList<QList<SummaryItem>> summary = summaryByColumn(layout, columns);
        out += QStringLiteral("<tr class=\"summary\">");
        for (const QList<SummaryItem>& items : summary) {
            const Align align = items.isEmpty() ? Align::Left : items.first().align;
            out += QStringLiteral("<td%1>%2</td>")
                       .arg(cellClass(align, false), htmlText(summaryCellText(items, data)));
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n");
}

void writeGrid(QString& out, const Layout& layout, const ReportData& data) {
    // At least one card per row, so a zero or negative column count still makes progress. Each
    // column is a card width plus the gap.
    const int perRow = qMax(1, layout.grid.columns);
    const QList<QStringList> cells = gridCells(layout, data);
    out += QStringLiteral("<table class=\"grid\">\n<colgroup>");
    for (int i = 0; i < perRow; ++i)
        out += QStringLiteral("<col style=\"width: %1\">")
                   .arg(inches(layout.grid.cellWidth + layout.grid.gap));
    out += QStringLiteral("</colgroup>\n<tbody>\n");
    // Cards fill rows of perRow and the last row may be short: 7 cards at 3 per row give rows of
    // 3, 3 and 1.
    for (int i = 0; i < cells.size(); i += perRow) {
        out += QStringLiteral("<tr>");
        for (int j = i; j < i + perRow && j < cells.size(); ++j) {
            QStringList lines;
            for (const QString& line : cells[j])
                lines << htmlText(line);
            out += QStringLiteral("<td%1>%2</td>")
                       .arg(cellClass(Align::Left, layout.grid.wraps),
                            lines.join(QStringLiteral("<br>")));
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n");
}

} // namespace

QByteArray htmlDocument(const Layout& layout, const ReportData& data,
                        const ReportRequest& request) {
    return htmlDocument(DocumentParts{{layout, &data}}, request);
}

QByteArray htmlDocument(const DocumentParts& parts, const ReportRequest& request) {
    QString out;
    // No parts gives an empty byte array, with no head or body at all.
    if (parts.isEmpty())
        return {};
    writeHead(out, parts.first().layout, request);
    for (int i = 0; i < parts.size(); ++i) {
        const Layout& layout = parts[i].layout;
        const ReportData& data = *parts[i].data;
        // A later part starts on a new printed page.
        if (i > 0)
            out += QStringLiteral("<div style=\"break-before: page\"></div>\n");
        writeHeadings(out, layout, request);
        // The grid wins over detail tables when a layout sets both.
        if (layout.isGrid)
            writeGrid(out, layout, data);
        else if (layout.detailTables)
            writeDetailTables(out, layout, data);
        else
            writeRows(out, layout, data);
    }
    out += QStringLiteral("</body>\n</html>\n");
    // Encoded as UTF-8, matching the charset the head declares.
    return out.toUtf8();
}

// Both writers build the whole document in memory before anything is written to path.
bool writeHtml(const Layout& layout, const ReportData& data, const ReportRequest& request,
               const QString& path, QString* error) {
    return writeReplacing(path, htmlDocument(layout, data, request), error);
}

bool writeHtml(const DocumentParts& parts, const ReportRequest& request, const QString& path,
               QString* error) {
    return writeReplacing(path, htmlDocument(parts, request), error);
}

} // namespace qf::reports
