/*
 * Derives, from a report layout and its data, the shapes that the RTF and workbook writers share.
 * These are Letter paper sizes and printable width, column positions and widths, heading lines,
 * summary items grouped by column, member-sheet blocks, detail tables split at blank rows, and
 * card texts for grids. Positions are in inches. Positions within Tolerance count as one, and
 * texts whose y values differ by at most 0.01 share a line. Each function builds a fresh list from
 * its inputs and changes none of them.
 */
#include "reports/exportmodel.h"

#include "reports/formats.h"
#include "store/dates.h"
#include "store/hours.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qf::reports {

namespace {
constexpr double LetterShort = 8.5;
constexpr double LetterLong = 11.0;
// Positions closer than this are the same position.
constexpr double Tolerance = 0.005;
} // namespace

double paperWidth(const Page& page) {
    return page.landscape ? LetterLong : LetterShort;
}

double paperHeight(const Page& page) {
    return page.landscape ? LetterShort : LetterLong;
}

double printableWidth(const Page& page) {
    // Portrait with 0.5-inch margins gives 8.5 - 1 = 7.5 inches.
    return paperWidth(page) - page.marginLeft - page.marginRight;
}

QList<ExportColumn> exportColumns(const Layout& layout) {
    const double right = printableWidth(layout.page);
    QList<ExportColumn> columns;
    columns.reserve(layout.fields.size());
    for (const LayoutField& f : layout.fields) {
        double next = std::numeric_limits<double>::max();
        // next is the nearest field start more than Tolerance to the right. Fields at the same
        // position therefore share the same next.
        for (const LayoutField& other : layout.fields)
            if (other.at > f.at + Tolerance)
                next = std::min(next, other.at);
        if (next == std::numeric_limits<double>::max())
            next = std::max(right, f.at);
        // For fields at 0, 1.5 and 4 with no widths and a printable width of 7.5, the widths are
        // 1.5, 2.5 and 3.5.
        const double width = f.width > 0 ? f.width : next - f.at;
        columns.append({f, f.at, width});
    }
    return columns;
}

QStringList headingLines(const Layout& layout, const ReportRequest& request) {
    QStringList lines;
    switch (layout.header) {
    case HeaderKind::TitleAndDates:
        lines << request.titleText;
        if (!request.datesLine.isEmpty())
            lines << request.datesLine;
        break;
    case HeaderKind::TitleOnly:
    case HeaderKind::TitleBlock:
        lines << request.titleText;
        break;
    case HeaderKind::Sheet: {
        // The sheet's texts line by line, left to right (the member
        // summary's name, address, labelled values and hours).
        QList<SheetText> texts = layout.sheet;
        // Sorts by y, then x, treating y values within 0.01 as one line. The stable sort keeps
        // layout order for exact ties.
        std::stable_sort(texts.begin(), texts.end(), [](const SheetText& a, const SheetText& b) {
            return a.y < b.y - 0.01 || (std::abs(a.y - b.y) <= 0.01 && a.x < b.x);
        });
        double y = -1;
        for (const SheetText& t : texts) {
            // Each text is compared with the previous text's y, not the line's first, so slowly
            // drifting y values can stay on one line. Texts on one line are joined with two
            // spaces.
            if (lines.isEmpty() || std::abs(t.y - y) > 0.01)
                lines << t.text;
            else
                lines.last() += QStringLiteral("  ") + t.text;
            y = t.y;
        }
        break;
    }
    case HeaderKind::None:
        break;
    }
    return lines;
}

bool hasCaptionRow(const Layout& layout) {
    // A caption row exists only when the column header is on and at least one field has a caption.
    if (!layout.columnHeader)
        return false;
    return std::any_of(layout.fields.begin(), layout.fields.end(),
                       [](const LayoutField& f) { return !f.caption.isEmpty(); });
}

QList<QList<SummaryItem>> summaryByColumn(const Layout& layout,
                                          const QList<ExportColumn>& columns) {
    // There is one list per column, and a column without items gets an empty list.
    QList<QList<SummaryItem>> cells(columns.size());
    if (columns.isEmpty())
        return cells;
    // The column that holds a place: the last that starts at or before it.
    auto columnAt = [&](double at) {
        // Among columns starting at or before at (within Tolerance), the one that starts furthest
        // right wins, and the later index wins ties. A place left of every column goes to the
        // leftmost column. With lefts 0, 1.5 and 4, at 2 gives column 1 and at -0.5 gives column
        // 0.
        int under = -1, leftmost = 0;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].left < columns[leftmost].left)
                leftmost = c;
            if (columns[c].left <= at + Tolerance &&
                (under < 0 || columns[c].left >= columns[under].left))
                under = c;
        }
        return under < 0 ? leftmost : under;
    };
    for (const SummaryItem& item : layout.summary) {
        int c = -1;
        // A Sum without a position goes under the column whose field matches case-insensitively;
        // the last match wins.
        if (item.kind == SummaryItem::Sum && item.at == 0 && item.width == 0) {
            // A total under its own column; none when the column is not shown.
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].field.field.compare(item.field, Qt::CaseInsensitive) == 0)
                    c = i;
            if (c < 0)
                continue;
        } else if (item.align == Align::Right && item.width > 0) {
            // A right-aligned caption belongs where it ends, beside its total.
            c = columnAt(item.at + item.width - 2 * Tolerance);
        } else {
            c = columnAt(item.at);
        }
        // Items keep their layout order within each cell.
        cells[c].append(item);
    }
    return cells;
}

double columnSum(const ReportData& data, const QString& field) {
    const int c = data.columnIndex(field);
    // An unknown field sums to 0.
    if (c < 0)
        return 0;
    // Summed as exact decimals: 2.3 + 29.9 + 7.8 is 40.
    Hours sum;
    for (const QVariantList& row : data.rows)
        sum += Hours::fromVariant(row.value(c));
    return sum.toDouble();
}

QString summaryText(const SummaryItem& item, const ReportData& data) {
    switch (item.kind) {
    case SummaryItem::Text:
        return item.text;
    case SummaryItem::Sum:
        // The sum is rounded to two decimals and then printed in the item's format.
        return formatValue(roundedTwoDecimals(columnSum(data, item.field)), item.format);
    case SummaryItem::Count:
        // The text is a prefix: "Count " with 12 rows gives "Count 12".
        return item.text + QString::number(data.rows.size());
    }
    // Reached only for a kind outside the three enumerators.
    return {};
}

QString summaryCellText(const QList<SummaryItem>& items, const ReportData& data) {
    QStringList parts;
    for (const SummaryItem& item : items)
        parts << summaryText(item, data);
    return parts.join(QLatin1Char(' '));
}

QString printedDateText(const ReportRequest& request) {
    // When no valid printing date was requested, today's date is used.
    return shortDate(request.printedOn.isValid() ? request.printedOn : QDate::currentDate());
}

QList<SheetBlock> sheetBlocks(const Layout& layout) {
    QList<SheetText> texts = layout.sheet;
    std::stable_sort(texts.begin(), texts.end(), [](const SheetText& a, const SheetText& b) {
        return a.y < b.y - 0.01 || (std::abs(a.y - b.y) <= 0.01 && a.x < b.x);
    });
    // The blocks in the order of their first text, top to bottom.
    QList<SheetBlock> blocks;
    // An untitled text joins the last block if that block is also untitled, so consecutive
    // untitled texts form one block. A named table gathers all its texts into one block, placed
    // where its first text falls.
    auto blockOf = [&](const QString& table) -> SheetBlock& {
        if (table.isEmpty() && !blocks.isEmpty() && blocks.last().table.isEmpty())
            return blocks.last();
        if (!table.isEmpty())
            for (SheetBlock& b : blocks)
                if (b.table == table)
                    return b;
        blocks.append(SheetBlock{table, {}, {}, {}});
        return blocks.last();
    };
    for (const SheetText& t : texts) {
        SheetBlock& b = blockOf(t.table);
        // A text starts a new row when its y differs by more than 0.01 from the first text of the
        // block's last row.
        if (b.rows.isEmpty() || std::abs(b.rows.last().first().y - t.y) > 0.01)
            b.rows.append({t});
        else
            b.rows.last().append(t);
    }
    const double right = printableWidth(layout.page);
    for (SheetBlock& b : blocks) {
        if (b.table.isEmpty())
            continue;
        // The columns: the distinct positions, each as wide as its texts
        // reach, else to the next column.
        QList<double> lefts;
        // The columns are the distinct x positions within Tolerance; the first x seen stands for
        // its group.
        for (const QList<SheetText>& row : b.rows)
            for (const SheetText& t : row)
                if (std::none_of(lefts.begin(), lefts.end(),
                                 [&](double x) { return std::abs(x - t.x) <= Tolerance; }))
                    lefts.append(t.x);
        std::sort(lefts.begin(), lefts.end());
        b.left = lefts;
        b.width = QList<double>(lefts.size(), 0.0);
        for (int c = 0; c < lefts.size(); ++c) {
            double reach = 0;
            for (const QList<SheetText>& row : b.rows)
                for (const SheetText& t : row)
                    if (std::abs(t.x - lefts[c]) <= Tolerance && t.width > 0)
                        reach = std::max(reach, t.width);
            // A column's width is its widest explicit text width, otherwise the distance to the
            // next column or to the printable right edge. Lefts 0.5 and 2 on a 7.5-inch page with
            // no widths give 1.5 and 5.5.
            const double next = c + 1 < lefts.size() ? lefts[c + 1] : right;
            b.width[c] = reach > 0 ? reach : next - lefts[c];
        }
        for (QList<SheetText>& row : b.rows) {
            // Spreads each row into one slot per column. A later text at the same column replaces
            // an earlier one.
            QList<SheetText> cells(lefts.size());
            for (const SheetText& t : row)
                for (int c = 0; c < lefts.size(); ++c)
                    if (std::abs(t.x - lefts[c]) <= Tolerance)
                        cells[c] = t;
            for (int c = 0; c < lefts.size(); ++c)
                if (cells[c].text.isEmpty() && !cells[c].value.isValid()) {
                    cells[c].x = lefts[c];
                    cells[c].y = row.first().y;
                }
            // Every table row now has exactly as many cells as columns.
            row = cells;
        }
    }
    return blocks;
}

QList<DetailTable> detailTables(const Layout& layout, const ReportData& data) {
    QList<DetailTable> tables;
    bool open = false;
    for (int r = 0; r < data.rows.size(); ++r) {
        QStringList cells;
        bool empty = true;
        for (const LayoutField& f : layout.fields) {
            cells << formatValue(data.value(r, f.field), f.format);
            empty = empty && cells.last().isEmpty();
        }
        // An all-empty row closes the current table, and any further blank rows are skipped.
        if (empty) {
            open = false;
            continue;
        }
        if (!open) {
            // The first non-blank row after a gap becomes the captions. Rows A, B, blank, C, D
            // give the tables A over [B] and C over [D].
            tables.append(DetailTable{cells, {}});
            open = true;
        } else {
            tables.last().rows.append(cells);
        }
    }
    return tables;
}

QList<QStringList> gridCells(const Layout& layout, const ReportData& data) {
    QList<QStringList> cells;
    cells.reserve(data.rows.size());
    for (int r = 0; r < data.rows.size(); ++r) {
        QStringList lines;
        for (const QString& column : layout.grid.lines)
            lines << formatValue(data.value(r, column), Format::Plain);
        cells.append(lines);
    }
    return cells;
}

} // namespace qf::reports
