#include "reports/paginator.h"

#include "reports/formats.h"
#include "reports/textmeasure.h"
#include "store/dates.h"
#include "store/hours.h"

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
    double need = 0; // points its widest text takes (aligned fields)
};

class Paginator {
public:
    Paginator(const Layout& layout, const ReportData& data, const ReportRequest& request,
              const QPaintDevice* device, int firstNumber)
        : layout_(layout), data_(data), request_(request), measure_(layout.fonts, device),
          size_(printableSize(layout.page)), firstNumber_(firstNumber) {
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

    // Each field gets a box on the line, and its text stays inside it. A
    // left-aligned field runs from its position to the next field's box. A
    // right-aligned or centred field ends where its caption ends and reaches
    // left as far as its widest value needs, up to the field before it.
    void placeFields() {
        const double columnWidth = layout_.isGrid ? size_.width() : columnStep_;
        for (const LayoutField& f : layout_.fields) {
            Placed p;
            p.field = f;
            p.column = data_.columnIndex(f.field);
            p.x = f.at * Pt;
            if (f.width > 0)
                p.width = f.width * Pt;
            else if (f.align != Align::Left && !f.caption.isEmpty())
                p.width = measure_.width(f.caption, FontRole::Caption);
            placed_.append(p);
        }
        // The field before each one (the nearest smaller position).
        auto before = [&](const Placed& p) {
            const Placed* b = nullptr;
            for (const Placed& o : placed_)
                if (o.field.at < p.field.at && (!b || o.field.at > b->field.at))
                    b = &o;
            return b;
        };
        // Where a field pushed to the right must stop: before the next
        // left-aligned field.
        auto limitAfter = [&](const Placed& p) {
            double limit = columnWidth;
            for (const Placed& o : placed_)
                if (o.field.at > p.field.at && o.field.align == Align::Left)
                    limit = std::min(limit, o.field.at * Pt - FieldGap);
            return limit;
        };
        for (Placed& p : placed_) {
            if (p.field.align == Align::Left || p.width <= 0)
                continue;
            double widest = p.width;
            if (p.column >= 0)
                for (int r = 0; r < data_.rows.size(); ++r)
                    widest = std::max(widest, measure_.width(valueText(r, p.column, p.field.format),
                                                             FontRole::Text));
            for (const SummaryItem& s : layout_.summary)
                if (s.kind == SummaryItem::Sum && s.at == 0 && s.width == 0 &&
                    s.field.compare(p.field.field, Qt::CaseInsensitive) == 0)
                    widest = std::max(widest,
                                      measure_.width(formatValue(columnTotal(p.column), s.format),
                                                     FontRole::Text));
            const Placed* b = before(p);
            double floor = 0;
            if (b)
                floor = b->field.align == Align::Left ? b->field.at * Pt + 2 * FieldGap
                                                      : b->x + b->width + FieldGap;
            const double centre = p.x + p.width / 2;
            double right = p.field.align == Align::Center ? centre + widest / 2 : p.x + p.width;
            // A right-aligned figure wider than the room between the field
            // before it and its designed right edge moves that edge to the
            // right (and the figures after it follow), up to the next
            // left-aligned field or the column's edge: a figure is cut only
            // when the line has no room left for it.
            if (p.field.align == Align::Right && right - floor < widest)
                right = std::max(right, std::min(floor + widest, limitAfter(p)));
            right = std::min(right, columnWidth);
            const double left = std::max(floor, right - widest);
            p.x = left;
            p.width = std::max(FieldGap, right - left);
            p.need = widest;
        }
        // Figures pushed past the field after them or the column's edge come
        // back to the left, from the last one on, as far as the field before
        // each allows.
        QList<Placed*> fromRight;
        for (Placed& p : placed_)
            fromRight.append(&p);
        std::stable_sort(fromRight.begin(), fromRight.end(), [](const Placed* a, const Placed* b) {
            return a->field.at > b->field.at;
        });
        for (Placed* p : fromRight) {
            if (p->field.align != Align::Right || p->width <= 0)
                continue;
            double limit = columnWidth;
            for (const Placed& o : placed_)
                if (o.field.at > p->field.at)
                    limit = std::min(limit, (o.field.align == Align::Left ? o.field.at * Pt : o.x) -
                                                FieldGap);
            const double right = std::min(p->x + p->width, limit);
            if (p->x + p->width <= limit + 0.01 && p->width >= p->need - 0.01)
                continue;
            double floor = 0;
            if (const Placed* b = before(*p))
                floor = b->field.align == Align::Left    ? b->field.at * Pt + 2 * FieldGap
                        : b->field.align == Align::Right ? 0
                                                         : b->x + b->width + FieldGap;
            const double left = std::max(floor, std::min(p->x, right - p->need));
            p->x = left;
            p->width = std::max(FieldGap, right - left);
        }
        for (Placed& p : placed_) {
            if (p.field.width > 0 || (p.field.align != Align::Left && !p.field.caption.isEmpty())) {
                p.width = std::min(p.width, columnWidth - p.x);
                continue;
            }
            double next = columnWidth;
            for (const Placed& other : placed_)
                if (other.field.at > p.field.at)
                    next = std::min(next, std::min(other.x, other.field.at * Pt) - FieldGap);
            p.width = std::max(FieldGap, next - p.x);
        }
    }

    const Placed* placedField(const QString& name) const {
        for (const Placed& p : placed_)
            if (p.field.field.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
        return nullptr;
    }

    // --- items ----------------------------------------------------------

    // A text in its box: cut at the box's width, the box kept between the
    // margins, so that nothing prints over the next column or off the paper.
    void text(double x, double y, double width, const QString& t, FontRole font, Align align) {
        if (t.isEmpty())
            return;
        const double left = std::clamp(x, 0.0, size_.width());
        const double right = std::clamp(x + width, left, size_.width());
        const QString shown = measure_.cut(t, font, right - left);
        if (shown.isEmpty())
            return;
        PageItem item;
        item.kind = PageItem::Text;
        item.rect = QRectF(left, y, right - left, measure_.lineHeight(font));
        item.text = shown;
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
        text(0, 0, w, QStringLiteral("Page: ") + QString::number(pages_.last().number),
             FontRole::Text, Align::Right);
        text(0, textLine_, w, printedOn_, FontRole::Text, Align::Right);
        return 2 * textLine_;
    }

    // --- pages ----------------------------------------------------------

    void startPage() {
        ReportPage page;
        page.number = firstNumber_ + int(pages_.size());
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
            text(0, 0, size_.width(),
                 QStringLiteral("Page: ") + QString::number(pages_.last().number), FontRole::Text,
                 Align::Right);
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

    // A column's total, summed as exact decimals.
    double columnTotal(int column) const {
        Hours total;
        if (column >= 0)
            for (const QVariantList& row : data_.rows)
                total += Hours::fromVariant(row.value(column));
        return total.toDouble();
    }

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
            // A left-aligned text that does not wrap may run on over the
            // fields after it that print nothing in this row (a heading row).
            double width = p.width;
            if (p.field.align == Align::Left && !p.field.wraps) {
                double reach = columns_ > 1 ? columnStep_ : size_.width();
                for (int j = 0; j < placed_.size(); ++j)
                    if (placed_[j].x > p.x && !cells[j].join(QString()).isEmpty())
                        reach = std::min(reach, placed_[j].x - FieldGap);
                width = std::max(width, reach - p.x);
            }
            for (int l = 0; l < cells[i].size(); ++l)
                text(at.x() + p.x, at.y() + l * textLine_, width, cells[i][l], FontRole::Text,
                     p.field.align);
        }
    }

    // A card or label is a box of the form's size: its lines start where the
    // form puts them (a wrapped line pushes the lines below it down) and are
    // cut at the box's right edge. When the lines do not all fit above the
    // box's bottom, wrapped lines give up their last parts first (the one
    // with the most parts, the lower of equals), so that every line keeps
    // its first part while there is room for it. The next box starts where
    // the sheet says.
    void gridCell(int r) {
        const GridForm& g = layout_.grid;
        const double left = g.lineLeft * Pt;
        const double width = g.cellWidth * Pt - left - FieldGap;
        const double height = g.cellHeight * Pt;
        const double step = g.lineTops.isEmpty() ? g.lineStep * Pt : textLine_;
        QList<QStringList> parts;
        QList<double> designed;
        for (int i = 0; i < g.lines.size(); ++i) {
            designed.append((i < g.lineTops.size() ? g.lineTops[i] : i * g.lineStep) * Pt);
            const QString t = valueText(r, data_.columnIndex(g.lines[i]), Format::Plain);
            parts.append(
                g.wraps ? measure_.wrap(t, FontRole::Text, width)
                        : QStringList{QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        }
        struct CellLine {
            double y;
            QString text;
        };
        auto lay = [&](double* bottom) {
            QList<CellLine> out;
            double next = 0; // the first free place below the lines so far
            for (int i = 0; i < parts.size(); ++i) {
                double y = std::max(designed[i], next);
                for (const QString& part : parts[i]) {
                    out.append({y, part});
                    y += step;
                }
                next = y;
                *bottom = std::max(*bottom, y - step + textLine_);
            }
            return out;
        };
        double bottom = 0;
        QList<CellLine> out = lay(&bottom);
        while (bottom > height + 0.01) {
            int most = -1;
            for (int i = 0; i < parts.size(); ++i)
                if (parts[i].size() > 1 && (most < 0 || parts[i].size() >= parts[most].size()))
                    most = i;
            if (most < 0)
                break;
            parts[most].removeLast();
            bottom = 0;
            out = lay(&bottom);
        }
        const QPointF at = place(height);
        for (const CellLine& l : out)
            if (l.y + textLine_ <= height + 0.01)
                text(at.x() + left, at.y() + l.y, width, l.text, FontRole::Text, Align::Left);
    }

    // The summary band: each total under its column, each text in its own
    // box, which ends before the next item of the band begins.
    void summaryBand() {
        if (layout_.summary.isEmpty())
            return;
        struct Item {
            double x, w;
            QString text;
            Align align;
            bool sum;
        };
        QList<Item> items;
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
                t = formatValue(columnTotal(p->column), s.format);
                break;
            }
            }
            if (w <= 0)
                w = size_.width() - x;
            items.append({x, w, t, s.align, s.kind == SummaryItem::Sum});
        }
        for (Item& item : items) {
            if (item.sum)
                continue;
            for (const Item& other : items)
                if (other.x > item.x && other.x < item.x + item.w + FieldGap)
                    item.w = std::max(FieldGap, other.x - FieldGap - item.x);
        }
        const QPointF at = place(BandGap + textLine_);
        const double y = at.y() + BandGap;
        for (const Item& item : items) {
            if (item.sum)
                line(at.x() + item.x, y - 2, at.x() + item.x + item.w, y - 2);
            text(at.x() + item.x, y, item.w, item.text, FontRole::Text, item.align);
        }
    }

    const Layout& layout_;
    const ReportData& data_;
    const ReportRequest& request_;
    TextMeasure measure_;
    QSizeF size_;
    int firstNumber_ = 1;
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
                           const ReportRequest& request, const QPaintDevice* device,
                           int firstNumber) {
    return Paginator(layout, data, request, device, firstNumber).run();
}

} // namespace qf::reports
