#include "reports/paginator.h"

#include "reports/formats.h"
#include "reports/textmeasure.h"
#include "store/dates.h"

#include <algorithm>

namespace qf::reports {

namespace {

constexpr double Pt = 72; // points per inch
constexpr double FieldGap = 0.05 * Pt;
constexpr double BandGap = 0.15 * Pt;
constexpr double TitleSide = 1.0 * Pt;      // kept free beside a centred heading
constexpr double TitleBlockSide = 1.5 * Pt; // the people lists' title block

// A detail field with its place worked out.
struct Placed {
    LayoutField field;
    int column = -1; // in the result set; -1: prints nothing
    double x = 0;    // points from the left of the detail column
    double width = 0;
};

class Paginator {
public:
    Paginator(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QPaintDevice* device)
        : layout_(layout), data_(data), request_(request), measure_(layout.fonts, device),
          size_(printableSize(layout.page)) {
        const QDate printed =
            request.printedOn.isValid() ? request.printedOn : QDate::currentDate();
        printedOn_ = shortDate(printed);
        textLine_ = measure_.lineHeight(FontRole::Text);
        if (layout_.isGrid) {
            columns_ = std::max(1, layout_.grid.columns);
            columnStep_ = (layout_.grid.cellWidth + layout_.grid.gap) * Pt;
        } else {
            columns_ = std::max(1, layout_.columns);
            columnStep_ = size_.width() / columns_;
        }
        placeFields();
    }

    QList<ReportPage> run() {
        startPage();
        for (int r = 0; r < data_.rows.size(); ++r) {
            if (layout_.isGrid)
                gridCell(r);
            else
                detailRow(r);
        }
        summaryBand();
        return std::move(pages_);
    }

private:
    // --- places ---------------------------------------------------------

    void placeFields() {
        const double columnWidth = layout_.isGrid ? size_.width() : columnStep_;
        for (const LayoutField& f : layout_.fields) {
            Placed p;
            p.field = f;
            p.column = data_.columnIndex(f.field);
            p.x = f.at * Pt;
            double next = columnWidth;
            for (const LayoutField& other : layout_.fields)
                if (other.at > f.at)
                    next = std::min(next, other.at * Pt - FieldGap);
            if (f.width > 0)
                p.width = f.width * Pt;
            else if (f.align != Align::Left && !f.caption.isEmpty())
                p.width = measure_.width(f.caption, FontRole::Caption);
            else
                p.width = std::max(FieldGap, next - p.x);
            placed_.append(p);
        }
    }

    const Placed* placedField(const QString& name) const {
        for (const Placed& p : placed_)
            if (p.field.field.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
        return nullptr;
    }

    // --- items ----------------------------------------------------------

    void text(double x, double y, double width, const QString& t, FontRole font, Align align) {
        if (t.isEmpty())
            return;
        PageItem item;
        item.kind = PageItem::Text;
        item.rect = QRectF(x, y, width, measure_.lineHeight(font));
        item.text = t;
        item.font = font;
        item.align = align;
        pages_.last().items.append(item);
    }

    void line(double x1, double y1, double x2, double y2) {
        PageItem item;
        item.kind = PageItem::Line;
        item.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        pages_.last().items.append(item);
    }

    // Centred lines of a heading between two side blocks; returns its height.
    double centred(double y, const QString& t, FontRole font, double side) {
        const double width = size_.width() - 2 * side;
        const QStringList lines = measure_.wrap(t, font, width);
        const double step = measure_.lineHeight(font);
        for (int i = 0; i < lines.size(); ++i)
            text(side, y + i * step, width, lines[i], font, Align::Center);
        return lines.size() * step;
    }

    // "Page: N" at the top right, the printing date below it.
    double pageAndDate() {
        const double w = size_.width();
        text(0, 0, w, QStringLiteral("Page: ") + QString::number(pages_.size()), FontRole::Text,
             Align::Right);
        text(0, textLine_, w, printedOn_, FontRole::Text, Align::Right);
        return 2 * textLine_;
    }

    // --- pages ----------------------------------------------------------

    void startPage() {
        ReportPage page;
        page.number = int(pages_.size()) + 1;
        pages_.append(page);
        double y = 0;
        switch (layout_.header) {
        case HeaderKind::TitleAndDates:
        case HeaderKind::TitleOnly: {
            double h = centred(0, request_.titleText, FontRole::Heading, TitleSide);
            if (layout_.header == HeaderKind::TitleAndDates && !request_.datesLine.isEmpty())
                h += centred(h, request_.datesLine, FontRole::Heading, TitleSide);
            y = std::max(h, pageAndDate()) + BandGap;
            break;
        }
        case HeaderKind::TitleBlock:
            if (pages_.size() == 1) {
                const double h = centred(0, request_.titleText, FontRole::Title, TitleBlockSide);
                y = std::max(h, pageAndDate()) + BandGap;
            } else {
                y = pageAndDate() + BandGap;
            }
            break;
        case HeaderKind::Sheet:
            text(0, 0, size_.width(), printedOn_, FontRole::Text, Align::Left);
            text(0, 0, size_.width(), QStringLiteral("Page: ") + QString::number(pages_.size()),
                 FontRole::Text, Align::Right);
            for (const SheetText& s : layout_.sheet) {
                const double x = s.x * Pt;
                const double w = s.width > 0 ? s.width * Pt : size_.width() - x;
                text(x, s.y * Pt, w, s.text, s.font, s.align);
            }
            y = std::max(layout_.sheetHeight * Pt, textLine_ + BandGap);
            break;
        case HeaderKind::None:
            break;
        }
        if (layout_.columnHeader && !layout_.isGrid)
            y = columnHeader(y);
        top_ = y;
        column_ = 0;
        y_ = top_;
    }

    double columnHeader(double y) {
        bool any = false;
        for (int c = 0; c < columns_; ++c)
            for (const Placed& p : placed_) {
                if (p.field.caption.isEmpty())
                    continue;
                text(c * columnStep_ + p.x, y, p.width, p.field.caption, FontRole::Caption,
                     p.field.align);
                any = true;
            }
        if (!any)
            return y;
        const double h = measure_.lineHeight(FontRole::Caption);
        line(0, y + h + 1, size_.width(), y + h + 1);
        return y + h + 4;
    }

    // Where a block of this height goes: below the last one in the column,
    // else at the top of the next column, else on a new page.
    QPointF place(double height) {
        if (y_ + height > size_.height() + 0.01 && y_ > top_) {
            if (column_ + 1 < columns_) {
                ++column_;
                y_ = top_;
            } else {
                startPage();
            }
        }
        const QPointF at(column_ * columnStep_, y_);
        y_ += height;
        return at;
    }

    // --- bands ----------------------------------------------------------

    QString valueText(int row, int column, Format format) const {
        if (column < 0)
            return {};
        return formatValue(data_.rows[row].value(column), format);
    }

    void detailRow(int r) {
        QList<QStringList> cells;
        cells.reserve(placed_.size());
        int lines = 1;
        for (const Placed& p : placed_) {
            const QString t = valueText(r, p.column, p.field.format);
            QStringList cell;
            if (p.field.wraps)
                cell = measure_.wrap(t, FontRole::Text, p.width);
            else
                cell = QStringList{QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '))};
            lines = std::max(lines, int(cell.size()));
            cells.append(cell);
        }
        const QPointF at = place(lines * textLine_);
        for (int i = 0; i < placed_.size(); ++i) {
            const Placed& p = placed_[i];
            for (int l = 0; l < cells[i].size(); ++l)
                text(at.x() + p.x, at.y() + l * textLine_, p.width, cells[i][l], FontRole::Text,
                     p.field.align);
        }
    }

    void gridCell(int r) {
        const GridForm& g = layout_.grid;
        const double left = g.lineLeft * Pt;
        const double width = g.cellWidth * Pt - left - FieldGap;
        struct CellLine {
            double y;
            QString text;
        };
        QList<CellLine> out;
        double extra = 0; // added by wrapped lines above
        double bottom = g.cellHeight * Pt;
        for (int i = 0; i < g.lines.size(); ++i) {
            const double lineTop =
                (i < g.lineTops.size() ? g.lineTops[i] : i * g.lineStep) * Pt + extra;
            const QString t = valueText(r, data_.columnIndex(g.lines[i]), Format::Plain);
            const QStringList parts =
                g.wraps ? measure_.wrap(t, FontRole::Text, width) : QStringList{t};
            const double step = g.lineTops.isEmpty() ? g.lineStep * Pt : textLine_;
            for (int l = 0; l < parts.size(); ++l)
                out.append({lineTop + l * step, parts[l]});
            extra += (parts.size() - 1) * step;
            bottom = std::max(bottom, lineTop + (parts.size() - 1) * step + textLine_);
        }
        const QPointF at = place(bottom);
        for (const CellLine& l : out)
            text(at.x() + left, at.y() + l.y, width, l.text, FontRole::Text, Align::Left);
    }

    void summaryBand() {
        if (layout_.summary.isEmpty())
            return;
        const QPointF at = place(BandGap + textLine_);
        const double y = at.y() + BandGap;
        for (const SummaryItem& s : layout_.summary) {
            double x = s.at * Pt, w = s.width * Pt;
            QString t;
            switch (s.kind) {
            case SummaryItem::Text:
                t = s.text;
                break;
            case SummaryItem::Count:
                t = s.text + QString::number(data_.rows.size());
                break;
            case SummaryItem::Sum: {
                const Placed* p = placedField(s.field);
                if (!p)
                    continue; // the column is not shown
                if (s.at == 0 && s.width == 0) {
                    x = p->x;
                    w = p->width;
                }
                double total = 0;
                if (p->column >= 0)
                    for (const QVariantList& row : data_.rows)
                        total += row.value(p->column).toDouble();
                t = formatValue(total, s.format);
                line(at.x() + x, y - 2, at.x() + x + w, y - 2);
                break;
            }
            }
            if (w <= 0)
                w = size_.width() - x;
            text(at.x() + x, y, w, t, FontRole::Text, s.align);
        }
    }

    const Layout& layout_;
    const ReportData& data_;
    const ReportRequest& request_;
    TextMeasure measure_;
    QSizeF size_;
    QString printedOn_;
    double textLine_ = 0;
    int columns_ = 1;
    double columnStep_ = 0;
    QList<Placed> placed_;
    QList<ReportPage> pages_;
    double top_ = 0;
    double y_ = 0;
    int column_ = 0;
};

} // namespace

QSizeF printableSize(const Page& page) {
    const double w = page.landscape ? 11 : 8.5;
    const double h = page.landscape ? 8.5 : 11;
    return QSizeF((w - page.marginLeft - page.marginRight) * Pt,
                  (h - page.marginTop - page.marginBottom) * Pt);
}

QList<ReportPage> paginate(const Layout& layout, const ReportData& data,
                           const ReportRequest& request, const QPaintDevice* device) {
    return Paginator(layout, data, request, device).run();
}

} // namespace qf::reports
