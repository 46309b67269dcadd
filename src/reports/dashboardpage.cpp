/*
 * Lays out a one-page dashboard as page items measured in points. From top to bottom it holds a
 * title and as-of line, two columns of member counts (by standing and by milestone), a chart of
 * monthly hours that takes the height left over, and two columns of event-type hours and members
 * at risk. A local Painter appends text, boxes and lines to the drawing's page. It also records a
 * clickable spot, with a title and the figure's member ids, for each row and each chart part, and
 * spotAt later finds those spots. Text is measured with the device's fonts and cut when wider than
 * its cell.
 */
#include "reports/dashboardpage.h"

#include "reports/textmeasure.h"
#include "store/dates.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace qf::reports {

namespace {

using status::Dashboard;
using status::Figure;
using status::MonthFigures;

constexpr double Gap = 12;  // points between the parts of the page
constexpr double Bar = 0.6; // a row's bar: its share of the line height

const QColor Grid(0xd0, 0xd0, 0xd0);
const QColor MemberBar(0x54, 0x6e, 0x7a);
const QColor RiskBar(0xc6, 0x28, 0x28);

QString count(int n) {
    return programLocale().toString(n);
}

QString hoursText(const Hours& h) {
    return formatHours(h.toDouble());
}

// A step for the hours axis: 1, 2 or 5 times a power of ten, so that about
// four steps reach the top.
double niceStep(double top) {
    if (top <= 0)
        return 1;
    const double raw = top / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

// Holds references to the drawing and the measure, so it must not outlive them. lineHeight is the
// Text font's line height.
struct Painter {
    DashboardDrawing& out;
    const TextMeasure& measure;
    double lineHeight = 0;

    void text(double x, double y, double w, const QString& s, FontRole font = FontRole::Text,
              Align align = Align::Left) {
        PageItem i;
        i.kind = PageItem::Text;
        i.rect = QRectF(x, y, w, measure.lineHeight(font));
        // Text wider than its cell is cut by the measure to fit the width.
        i.text = measure.width(s, font) > w ? measure.cut(s, font, w) : s;
        i.font = font;
        i.align = align;
        out.page.items << i;
    }
    void box(const QRectF& r, const QColor& c) {
        PageItem i;
        i.kind = PageItem::Box;
        i.rect = r;
        i.color = c;
        out.page.items << i;
    }
    void line(double x1, double y1, double x2, double y2) {
        PageItem i;
        i.kind = PageItem::Line;
        i.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        out.page.items << i;
    }
    void spot(const QRectF& r, const QString& title, const Figure& f) {
        out.spots.push_back({r, title, f.members});
    }

    // A list of figures as rows: caption, a bar of its share of `whole`,
    // and the figure's text at the right. Gives the height taken.
    double rows(double x, double y, double w, const QString& heading,
                const std::vector<Figure>& figures, double whole, const QColor& color, bool hours,
                const QString& spotWord) {
        text(x, y, w, heading, FontRole::Caption);
        const double step = lineHeight * 1.3;
        double top = y + measure.lineHeight(FontRole::Caption) + 4;
        // The caption takes 45% of the width up to 150 points, and the figure column is wider for
        // hours. The bar gets what remains, but never less than 10 points.
        const double captionW = std::min(150.0, w * 0.45);
        const double figureW = hours ? 58 : 40;
        const double barX = x + captionW + 4;
        const double barW = std::max(10.0, w - captionW - figureW - 8);
        if (figures.empty()) {
            text(x, top, w, QStringLiteral("None"));
            return top + step - y;
        }
        for (const Figure& f : figures) {
            text(x, top, captionW, f.caption);
            const double value = hours ? f.hours.toDouble() : f.count;
            // A bar's length is value/whole, capped at 1 and at least 0.8 points, so a small
            // nonzero figure still shows. There is no bar when either is zero.
            if (whole > 0 && value > 0)
                box(QRectF(barX, top + lineHeight * (1 - Bar) / 2,
                           std::max(0.8, barW * std::min(1.0, value / whole)), lineHeight * Bar),
                    color);
            text(x + w - figureW, top, figureW, hours ? hoursText(f.hours) : count(f.count),
                 FontRole::Text, Align::Right);
            QString title = spotWord.arg(f.caption);
            if (hours)
                title += QStringLiteral(": ") + hoursText(f.hours);
            // The spot covers the whole row: caption, bar and figure.
            spot(QRectF(x, top, w, step), title, f);
            top += step;
        }
        return top - y;
    }

    // Keys go left to right and stop at the first one that does not fit, so a narrow width drops
    // the later keys.
    void legend(double x, double y, double w) {
        const double s = lineHeight * 0.7;
        const struct {
            QColor color;
            QString text;
        } keys[] = {{volunteerColor(), QStringLiteral("Volunteer")},
                    {trainingColor(), QStringLiteral("Training")},
                    {classesColor(), QStringLiteral("Classes")},
                    {yearBeforeOf(volunteerColor()), QStringLiteral("Volunteer a year before")},
                    {yearBeforeOf(trainingColor()), QStringLiteral("Training a year before")},
                    {yearBeforeOf(classesColor()), QStringLiteral("Classes a year before")}};
        double at = x;
        for (const auto& k : keys) {
            const double tw = measure.width(k.text, FontRole::Text);
            if (at + s + 4 + tw > x + w)
                break;
            box(QRectF(at, y + (lineHeight - s) / 2, s, s), k.color);
            text(at + s + 3, y, tw + 2, k.text);
            at += s + 3 + tw + 10;
        }
    }

    // One stacked bar of a month: volunteer at the bottom, then training,
    // then classes; each part a spot of its own.
    void stack(const MonthFigures& m, double x, double w, double baseY, double scale,
               bool yearBefore) {
        // Parts grow upward from baseY, so y falls as each part is stacked. A part with no hours
        // is skipped and gets no spot.
        double y = baseY;
        // A thin part is still a place to click: its place may reach above
        // it, and the places of the parts above it start higher.
        double spotTop = baseY;
        const QString when = QStringLiteral("%1/%2").arg(m.month.month()).arg(m.month.year());
        const struct {
            const Figure& f;
            QColor color;
            const char* word;
        } parts[] = {{m.volunteer, volunteerColor(), "Volunteer"},
                     {m.training, trainingColor(), "Training"},
                     {m.classes, classesColor(), "Class"}};
        for (const auto& p : parts) {
            const double h = p.f.hours.toDouble() * scale;
            if (h <= 0)
                continue;
            const QRectF r(x, y - h, w, h);
            box(r, yearBefore ? yearBeforeOf(p.color) : p.color);
            // Example: a 1-point part sitting on baseY gets a target from baseY-4 to baseY. The
            // next part's target starts above that, at min(y, spotTop), so targets never overlap.
            const double reach = std::max(h, 4.0);
            const QRectF target(x, std::min(y, spotTop) - reach, w, reach);
            spotTop = target.top();
            spot(target,
                 QStringLiteral("%1 hours in %2: %3")
                     .arg(QString::fromLatin1(p.word), when, hoursText(p.f.hours)),
                 p.f);
            y -= h;
        }
    }

    void chart(const Dashboard& d, double x, double y, double w, double h) {
        text(x, y, w,
             QStringLiteral("Hours by month, the last %1 months, each beside the same month a "
                            "year before")
                 .arg(Dashboard::Months),
             FontRole::Caption);
        double top = y + measure.lineHeight(FontRole::Caption) + 2;
        legend(x, top, w);
        top += lineHeight + 6;
        const double labelsH = lineHeight + 2;
        const double axisW = 44;
        const double plotX = x + axisW, plotW = w - axisW;
        const double plotTop = top + lineHeight / 2, plotBottom = y + h - labelsH;
        const double plotH = plotBottom - plotTop;
        // When the plot is under 10 points or there are no months, only the caption and legend are
        // drawn.
        if (plotH < 10 || d.months.empty())
            return;
        // Both this year's and last year's months count, so both sets of bars share one scale.
        double highest = 0;
        for (const std::vector<MonthFigures>* list : {&d.months, &d.yearBefore})
            for (const MonthFigures& m : *list)
                highest = std::max(
                    highest, (m.volunteer.hours + m.training.hours + m.classes.hours).toDouble());
        const double step = niceStep(highest);
        // The axis top is the highest total rounded up to a whole step, and at least one step.
        // With highest 130 and step 50 it is 150, and scale is plotH/150.
        const double axisTop = std::max(step, std::ceil(highest / step) * step);
        const double scale = plotH / axisTop;
        // The extra half step keeps floating-point rounding from dropping the top grid line.
        for (double v = 0; v <= axisTop + step / 2; v += step) {
            const double gy = plotBottom - v * scale;
            box(QRectF(plotX, gy - 0.25, plotW, 0.5), Grid);
            text(x, gy - lineHeight / 2, axisW - 4,
                 programLocale().toString(qlonglong(std::llround(v))), FontRole::Text,
                 Align::Right);
        }
        const int n = int(d.months.size());
        // Each month gets a group; its bar starts 12% in and takes 36% of the group. The
        // year-before bar sits 1 point to its right.
        const double group = plotW / n;
        const double barW = group * 0.36;
        // Month labels as often as they fit.
        const double labelW = measure.width(QStringLiteral("12/26"), FontRole::Text) + 4;
        // Labels are counted back from the last month, so the latest month is always labelled.
        // With labelW 30 and group 12, every is 3, and every third month back from the last is
        // labelled.
        const int every = std::max(1, int(std::ceil(labelW / group)));
        for (int i = 0; i < n; ++i) {
            const double gx = plotX + i * group + group * 0.12;
            stack(d.months[i], gx, barW, plotBottom, scale, false);
            if (i < int(d.yearBefore.size()))
                stack(d.yearBefore[i], gx + barW + 1, barW, plotBottom, scale, true);
            if ((n - 1 - i) % every == 0) {
                const QDate& m = d.months[i].month;
                const double lx =
                    std::clamp(plotX + (i + 0.5) * group - labelW / 2, 0.0, x + w - labelW);
                text(lx, plotBottom + 2, labelW,
                     QStringLiteral("%1/%2").arg(m.month()).arg(m.year() % 100, 2, 10,
                                                                QLatin1Char('0')),
                     FontRole::Text, Align::Center);
            }
        }
        line(plotX, plotBottom, plotX + plotW, plotBottom);
    }
};

} // namespace

// Spots are searched in the order they were added, and the first one containing the point wins.
const DashboardSpot* DashboardDrawing::spotAt(const QPointF& at) const {
    for (const DashboardSpot& s : spots)
        if (s.rect.contains(at))
            return &s;
    return nullptr;
}

QColor volunteerColor() {
    return QColor(0x2e, 0x7d, 0x32);
}
QColor trainingColor() {
    return QColor(0x15, 0x65, 0xc0);
}
QColor classesColor() {
    return QColor(0xef, 0x6c, 0x00);
}
// Integer halving: a red of 0x2e (46) becomes (46+255)/2 = 150.
QColor yearBeforeOf(const QColor& c) {
    // Halfway to white: the same hue, plainly paler.
    return QColor((c.red() + 255) / 2, (c.green() + 255) / 2, (c.blue() + 255) / 2);
}

DashboardDrawing drawDashboard(const Dashboard& d, const QString& title, QSizeF size,
                               const QPaintDevice* device) {
    DashboardDrawing out;
    out.fonts.textPt = 8;
    out.fonts.captionPt = 9;
    out.fonts.headingPt = 13;
    out.fonts.titlePt = 11;
    const TextMeasure measure(out.fonts, device);
    Painter p{out, measure, measure.lineHeight(FontRole::Text)};
    const double w = size.width(), h = size.height();

    const double titleH = measure.lineHeight(FontRole::Heading);
    const QString asOf = QStringLiteral("As of %1").arg(shortDate(d.today));
    const double asOfW = measure.width(asOf, FontRole::Text) + 4;
    p.text(0, 0, w - asOfW - 8, title, FontRole::Heading);
    // The as-of text sits on the bottom line of the heading's height, at the right.
    p.text(w - asOfW, titleH - p.lineHeight, asOfW, asOf, FontRole::Text, Align::Right);
    double y = titleH + 4;
    p.line(0, y, w, y);
    y += 6;

    const double half = (w - Gap) / 2;
    std::vector<Figure> standing;
    // "All" counts d.members and carries every id in d.names, so its bar is full whenever the two
    // agree.
    Figure all;
    all.caption = QStringLiteral("All");
    all.count = d.members;
    for (const auto& [id, name] : d.names)
        all.members.push_back(id);
    standing.push_back(all);
    standing.insert(standing.end(), d.standing.begin(), d.standing.end());
    // The taller of the two columns sets how far the page moves down.
    const double topH = std::max(
        p.rows(0, y, half, QStringLiteral("Members by standing"), standing, d.members, MemberBar,
               false, QStringLiteral("%1 members")),
        p.rows(half + Gap, y, half, QStringLiteral("Members by milestone level"), d.milestones,
               d.members, MemberBar, false, QStringLiteral("Members at milestone level %1")));
    y += topH + Gap;

    // The lower parts take their rows; the chart takes what is left.
    const double step = p.lineHeight * 1.3;
    const double captionH = measure.lineHeight(FontRole::Caption) + 4;
    // The lower parts get as many rows as the longer of the event types and risks, and at least
    // one. The chart keeps at least 60 points even when that pushes the lower parts past the page
    // height.
    const size_t lowerRows = std::max<size_t>({d.eventTypes.size(), d.risks.size(), size_t(1)});
    const double lowerH = captionH + lowerRows * step;
    const double chartH = std::max(60.0, h - y - Gap - lowerH);
    p.chart(d, 0, y, w, chartH);
    y += chartH + Gap;

    // Event-type bars are scaled against the largest type's hours, so that type fills its bar.
    Hours most;
    for (const Figure& f : d.eventTypes)
        most = std::max(most, f.hours);
    p.rows(0, y, half, QStringLiteral("Volunteer hours by event type, %1").arg(d.today.year()),
           d.eventTypes, most.toDouble(), volunteerColor(), true,
           QStringLiteral("Volunteer hours of event type %1 in ") +
               QString::number(d.today.year()));
    // Risk bars are scaled against all members, like the counts at the top.
    p.rows(half + Gap, y, half,
           QStringLiteral("Members at risk within %1 days").arg(Dashboard::ForecastDays), d.risks,
           d.members, RiskBar, false,
           QStringLiteral("%1 within ") + QString::number(Dashboard::ForecastDays) +
               QStringLiteral(" days"));
    return out;
}

} // namespace qf::reports
