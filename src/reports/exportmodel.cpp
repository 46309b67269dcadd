#include "reports/exportmodel.h"

#include "reports/formats.h"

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
    return paperWidth(page) - page.marginLeft - page.marginRight;
}

QList<ExportColumn> exportColumns(const Layout& layout) {
    const double right = printableWidth(layout.page);
    QList<ExportColumn> columns;
    columns.reserve(layout.fields.size());
    for (const LayoutField& f : layout.fields) {
        double next = std::numeric_limits<double>::max();
        for (const LayoutField& other : layout.fields)
            if (other.at > f.at + Tolerance)
                next = std::min(next, other.at);
        if (next == std::numeric_limits<double>::max())
            next = std::max(right, f.at);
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
        std::stable_sort(texts.begin(), texts.end(), [](const SheetText& a, const SheetText& b) {
            return a.y < b.y - 0.01 || (std::abs(a.y - b.y) <= 0.01 && a.x < b.x);
        });
        double y = -1;
        for (const SheetText& t : texts) {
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
    if (!layout.columnHeader)
        return false;
    return std::any_of(layout.fields.begin(), layout.fields.end(),
                       [](const LayoutField& f) { return !f.caption.isEmpty(); });
}

QList<QList<SummaryItem>> summaryByColumn(const Layout& layout,
                                          const QList<ExportColumn>& columns) {
    QList<QList<SummaryItem>> cells(columns.size());
    if (columns.isEmpty())
        return cells;
    for (const SummaryItem& item : layout.summary) {
        int under = -1, leftmost = 0;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].left < columns[leftmost].left)
                leftmost = c;
            if (columns[c].left <= item.at + Tolerance &&
                (under < 0 || columns[c].left >= columns[under].left))
                under = c;
        }
        cells[under < 0 ? leftmost : under].append(item);
    }
    return cells;
}

double columnSum(const ReportData& data, const QString& field) {
    const int c = data.columnIndex(field);
    if (c < 0)
        return 0;
    double sum = 0;
    for (const QVariantList& row : data.rows) {
        const QVariant v = row.value(c);
        if (v.isNull())
            continue;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            sum += d;
    }
    return sum;
}

QString summaryText(const SummaryItem& item, const ReportData& data) {
    switch (item.kind) {
    case SummaryItem::Text:
        return item.text;
    case SummaryItem::Sum:
        return formatValue(columnSum(data, item.field), item.format);
    case SummaryItem::Count:
        return item.text + QString::number(data.rows.size());
    }
    return {};
}

QString summaryCellText(const QList<SummaryItem>& items, const ReportData& data) {
    QStringList parts;
    for (const SummaryItem& item : items)
        parts << summaryText(item, data);
    return parts.join(QLatin1Char(' '));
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
