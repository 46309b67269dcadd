/*
 * Paints the program's artwork in code with QPainter: folder-coloured item tiles with a white
 * glyph and an optional badge, fern fronds along a quadratic Bézier stem, a landscape of sky, sun,
 * hills and fronds, and a round logo. itemPixmap draws in a 32-unit space scaled to the requested
 * size. paintFrond serves both the landscape and the logo, and paintLandscape backs both
 * paintBackground and landscapePixmap. Pixmaps are allocated at size times the device pixel ratio
 * and tagged with it, so they draw sharp on dense screens at their logical size.
 */
#include "shell/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace qf::gui {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A zero-length vector gives (0, 0) instead of a division by zero, so a degenerate curve yields no
// direction.
QPointF unit(const QPointF& v) {
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF(0, 0);
}

// Quadratic Bézier point with weights (1-t)², 2(1-t)t and t²: t = 0 gives a, t = 1 gives b, and t
// = 0.5 gives a/4 + c/2 + b/4.
QPointF bezier(const QPointF& a, const QPointF& c, const QPointF& b, double t) {
    return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * c + t * t * b;
}

// The derivative of the curve above, normalized; it is (0, 0) only where the derivative vanishes.
QPointF bezierTangent(const QPointF& a, const QPointF& c, const QPointF& b, double t) {
    return unit(2 * (1 - t) * (c - a) + 2 * t * (b - c));
}

// A pointed leaf from 'from' to 'to', width w at its middle, bent a little.
QPainterPath leaf(const QPointF& from, const QPointF& to, double w, double bend = 0.0) {
    // n is d turned a quarter turn and normalized. Each edge is a quad whose control lies w from
    // mid, and a quad reaches half way to its control, so with no bend each side bulges w/2 and
    // the leaf is w wide in the middle.
    const QPointF d = to - from;
    const QPointF n = unit(QPointF(-d.y(), d.x()));
    const QPointF mid = from + d * 0.5 + n * bend;
    QPainterPath path(from);
    path.quadTo(mid + n * w, to);
    path.quadTo(mid - n * w, from);
    return path;
}

// A simple person: head and shoulders, in a 32-unit box.
void person(QPainter& p, double cx, double top, double scale) {
    // At scale 1 the head has radius 4.2, centred 5 below top, and the shoulders span 16 wide down
    // to top + 20; every length is multiplied by scale.
    p.drawEllipse(QPointF(cx, top + 5 * scale), 4.2 * scale, 4.2 * scale);
    QPainterPath body;
    body.moveTo(cx - 8 * scale, top + 20 * scale);
    body.cubicTo(cx - 8 * scale, top + 11 * scale, cx + 8 * scale, top + 11 * scale, cx + 8 * scale,
                 top + 20 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// Sheet from (8, 4) to (25, 28) with the top-right corner cut from x 20 to y 9; the two lines draw
// the fold.
void page(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(8, 4);
    sheet.lineTo(20, 4);
    sheet.lineTo(25, 9);
    sheet.lineTo(25, 28);
    sheet.lineTo(8, 28);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(20, 4), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(25, 9));
}

// Draws the sign of a glyph in white on a 32x32 box.
void drawGlyph(QPainter& p, Glyph g) {
    // Each case draws outlines with the 2-unit round pen and calls solid for the filled parts,
    // resetting the brush where outlines follow. Star: ten points alternate radius 12 and 5.2
    // about (16, 17), starting straight up at (16, 5) and stepping 36 degrees.
    const QColor white(255, 255, 255);
    QPen pen(white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto solid = [&] { p.setBrush(white); };
    switch (g) {
    case Glyph::Cap: {
        solid();
        p.drawPolygon(QPolygonF({{16, 7}, {29, 13}, {16, 19}, {3, 13}}));
        QPainterPath band;
        band.moveTo(9, 16);
        band.lineTo(9, 22);
        band.cubicTo(12, 25, 20, 25, 23, 22);
        band.lineTo(23, 16);
        p.drawPath(band);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(27, 14), QPointF(27, 22));
        break;
    }
    case Glyph::Book: {
        QPainterPath b;
        b.moveTo(16, 9);
        b.cubicTo(12, 7, 7, 7, 4, 8);
        b.lineTo(4, 24);
        b.cubicTo(7, 23, 12, 23, 16, 25);
        b.cubicTo(20, 23, 25, 23, 28, 24);
        b.lineTo(28, 8);
        b.cubicTo(25, 7, 20, 7, 16, 9);
        p.drawPath(b);
        p.drawLine(QPointF(16, 9), QPointF(16, 25));
        break;
    }
    case Glyph::Books:
        p.drawRoundedRect(QRectF(5, 21, 22, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(8, 14, 19, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(4, 7, 19, 6), 1.5, 1.5);
        break;
    case Glyph::Mountain:
        solid();
        p.drawPolygon(QPolygonF({{3, 26}, {12, 11}, {17, 19}, {21, 14}, {29, 26}}));
        p.drawEllipse(QPointF(24, 8), 3, 3);
        break;
    case Glyph::Meeting:
        solid();
        p.drawEllipse(QPointF(9, 10), 3, 3);
        p.drawEllipse(QPointF(16, 8), 3, 3);
        p.drawEllipse(QPointF(23, 10), 3, 3);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(4, 18), QPointF(28, 18));
        p.drawLine(QPointF(8, 18), QPointF(8, 27));
        p.drawLine(QPointF(24, 18), QPointF(24, 27));
        break;
    case Glyph::Heart: {
        solid();
        QPainterPath h;
        h.moveTo(16, 27);
        h.cubicTo(4, 19, 3, 12, 6, 8);
        h.cubicTo(9, 4, 14, 5, 16, 10);
        h.cubicTo(18, 5, 23, 4, 26, 8);
        h.cubicTo(29, 12, 28, 19, 16, 27);
        p.drawPath(h);
        break;
    }
    case Glyph::Star: {
        solid();
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 5.2 : 12.0;
            const double a = -Pi / 2 + i * Pi / 5;
            star << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case Glyph::Bulb:
        p.drawEllipse(QPointF(16, 13), 7.5, 7.5);
        p.drawLine(QPointF(12.5, 23), QPointF(19.5, 23));
        p.drawLine(QPointF(13.5, 27), QPointF(18.5, 27));
        p.drawLine(QPointF(16, 13), QPointF(16, 19));
        break;
    case Glyph::Tag:
        p.drawPolygon(QPolygonF({{5, 5}, {16, 5}, {28, 17}, {17, 28}, {5, 16}}));
        p.drawEllipse(QPointF(10.5, 10.5), 2, 2);
        break;
    case Glyph::Clipboard:
        p.drawRoundedRect(QRectF(7, 6, 18, 22), 2, 2);
        solid();
        p.drawRoundedRect(QRectF(12, 3.5, 8, 4.5), 1, 1);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const double y = 13 + i * 5.5;
            p.drawPolyline(QPolygonF({{10, y}, {11.5, y + 1.5}, {14, y - 1.5}}));
            p.drawLine(QPointF(16.5, y), QPointF(22, y));
        }
        break;
    case Glyph::Person:
        solid();
        person(p, 16, 5, 1.1);
        break;
    case Glyph::Clock:
        solid();
        person(p, 12, 5, 0.95);
        // A fully transparent brush leaves the clock face open, so the person behind it shows
        // through.
        p.setBrush(QColor(255, 255, 255, 0));
        p.drawEllipse(QPointF(23, 21), 6, 6);
        p.drawLine(QPointF(23, 21), QPointF(23, 17.5));
        p.drawLine(QPointF(23, 21), QPointF(25.5, 22.5));
        break;
    case Glyph::Transfer:
        p.drawLine(QPointF(5, 11), QPointF(26, 11));
        p.drawPolyline(QPolygonF({{21, 6}, {26, 11}, {21, 16}}));
        p.drawLine(QPointF(27, 22), QPointF(6, 22));
        p.drawPolyline(QPolygonF({{11, 17}, {6, 22}, {11, 27}}));
        break;
    case Glyph::PersonPlus:
        solid();
        person(p, 13, 6, 1.0);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(25, 5), QPointF(25, 13));
        p.drawLine(QPointF(21, 9), QPointF(29, 9));
        break;
    case Glyph::Card:
        p.drawRoundedRect(QRectF(3.5, 7, 25, 18), 2.5, 2.5);
        solid();
        p.drawEllipse(QPointF(11, 13), 2.6, 2.6);
        p.drawPie(QRectF(6, 16.5, 10, 8), 0, 180 * 16);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(18, 12), QPointF(25, 12));
        p.drawLine(QPointF(18, 16), QPointF(25, 16));
        p.drawLine(QPointF(18, 20), QPointF(23, 20));
        break;
    case Glyph::Gift:
        p.drawRect(QRectF(6, 15, 20, 12));
        p.drawRect(QRectF(4.5, 10, 23, 5));
        p.drawLine(QPointF(16, 10), QPointF(16, 27));
        p.drawEllipse(QPointF(12.5, 7), 3.5, 2.5);
        p.drawEllipse(QPointF(19.5, 7), 3.5, 2.5);
        break;
    case Glyph::Group:
        solid();
        // A thin translucent dark pen keeps the overlapping filled figures apart; the larger
        // middle figure is drawn last, on top.
        p.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
        person(p, 9, 7, 0.8);
        person(p, 23, 7, 0.8);
        person(p, 16, 6, 1.05);
        break;
    case Glyph::Medal:
        p.drawPolyline(QPolygonF({{10, 3}, {13.5, 12}}));
        p.drawPolyline(QPolygonF({{22, 3}, {18.5, 12}}));
        solid();
        p.drawEllipse(QPointF(16, 19), 8, 8);
        // The inner ring uses a thinner dark pen and no fill, so it is drawn over the solid disc.
        p.setPen(QPen(QColor(0, 0, 0, 90), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 19), 4.5, 4.5);
        break;
    case Glyph::Magnifier:
        p.drawEllipse(QPointF(13.5, 13.5), 8, 8);
        // The handle gets a 4-unit pen, twice the outline width.
        p.setPen(QPen(white, 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
        break;
    case Glyph::ChartPage:
        page(p);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(11, 14 + i * 4.5), QPointF(22, 14 + i * 4.5));
        break;
    case Glyph::PersonPage:
        page(p);
        solid();
        person(p, 16.5, 11, 0.62);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(11, 25), QPointF(22, 25));
        break;
    case Glyph::BarsPage:
        page(p);
        solid();
        // No pen, so each bar covers exactly its rectangle.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(10.5, 19, 3, 6));
        p.drawRect(QRectF(15, 14, 3, 11));
        p.drawRect(QRectF(19.5, 17, 3, 8));
        break;
    case Glyph::Envelope:
        p.drawRoundedRect(QRectF(3.5, 8, 25, 17), 2, 2);
        p.drawPolyline(QPolygonF({{4.5, 9.5}, {16, 18}, {27.5, 9.5}}));
        break;
    case Glyph::Calendar:
        p.drawRoundedRect(QRectF(4.5, 7, 23, 20), 2.5, 2.5);
        p.drawLine(QPointF(4.5, 12.5), QPointF(27.5, 12.5));
        p.drawLine(QPointF(10, 4), QPointF(10, 9));
        p.drawLine(QPointF(22, 4), QPointF(22, 9));
        solid();
        // Two rows of four dots, 4.7 apart from x = 9, below the header line.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                p.drawEllipse(QPointF(9 + c * 4.7, 17 + r * 5), 1.1, 1.1);
        break;
    }
}

// Badge::None draws nothing. Any other badge is a disc of radius 6 at (25.5, 25.5) in the tile's
// lower right, with a white rim; Check gets a tick and its own colour, and every other badge gets
// a plus.
void drawBadge(QPainter& p, Badge b, const QColor& tile) {
    if (b == Badge::None)
        return;
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.setBrush(b == Badge::Check ? QColor(0xe8, 0xa3, 0x17) : QColor(0x2e, 0x8b, 0xc0));
    p.drawEllipse(QPointF(25.5, 25.5), 6, 6);
    QPen sign(QColor(255, 255, 255), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(sign);
    if (b == Badge::Check) {
        p.drawPolyline(QPolygonF({{22.5, 25.5}, {24.8, 27.8}, {28.5, 23}}));
    } else {
        p.drawLine(QPointF(25.5, 22.5), QPointF(25.5, 28.5));
        p.drawLine(QPointF(22.5, 25.5), QPointF(28.5, 25.5));
    }
    Q_UNUSED(tile);
}

// One of the hill bands of the landscape: a wave across the rect at height
// level (0 top .. 1 bottom), filled to the bottom.
void hill(QPainter& p, const QRectF& r, double level, double amplitude, double phase,
          const QColor& c) {
    // The path starts at bottom left, runs through 49 points across, then returns along the
    // bottom, so the area under the wave is filled. The two sines have weights 0.6 and 0.4, so the
    // wave stays within amplitude times height of level: height 90, level 0.58, amplitude 0.045
    // give 52.2 plus or minus 4.05.
    QPainterPath path(QPointF(r.left(), r.bottom()));
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double x = r.left() + r.width() * i / steps;
        const double u = double(i) / steps;
        const double y = r.top() + r.height() * level +
                         r.height() * amplitude *
                             (std::sin(u * 2 * Pi * 1.3 + phase) * 0.6 +
                              std::sin(u * 2 * Pi * 2.9 + phase * 1.7) * 0.4);
        path.lineTo(x, y);
    }
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void paintLandscape(QPainter& p, const QRectF& r, bool wordmark) {
    // save and restore bracket the clip, so the caller's painter state, clip included, comes back
    // afterwards.
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(0xdd, 0xec, 0xf2));
    sky.setColorAt(0.55, QColor(0xf7, 0xf8, 0xef));
    sky.setColorAt(1.0, QColor(0xfb, 0xfa, 0xf2));
    p.fillRect(r, sky);

    // The sun glow is centred 78% across and 20% down, with radius 16% of the width, fading to
    // transparent at its edge.
    QRadialGradient sun(QPointF(r.left() + r.width() * 0.78, r.top() + r.height() * 0.2),
                        r.width() * 0.16);
    sun.setColorAt(0.0, QColor(0xff, 0xf1, 0xc4, 230));
    sun.setColorAt(0.35, QColor(0xff, 0xe7, 0xa8, 150));
    sun.setColorAt(1.0, QColor(0xff, 0xf5, 0xd8, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(sun.center(), r.width() * 0.16, r.width() * 0.16);

    // Bands are painted from the highest level down, so each nearer band covers the foot of the
    // one behind.
    hill(p, r, 0.58, 0.045, 0.4, QColor(0xc9, 0xdd, 0xcb));
    hill(p, r, 0.68, 0.04, 2.1, QColor(0xa6, 0xc8, 0xaa));
    hill(p, r, 0.80, 0.035, 4.0, QColor(0x7f, 0xab, 0x86));

    const double w = r.width(), h = r.height();
    auto at = [&](double x, double y) { return QPointF(r.left() + w * x, r.top() + h * y); };
    // Bases lie below the bottom edge, so stems enter from outside; the clip trims them.
    paintFrond(p, at(0.16, 1.02), at(0.10, 0.55), at(0.36, 0.22), w * 0.105,
               QColor(0x2f, 0x6b, 0x3f, 235));
    paintFrond(p, at(0.22, 1.04), at(0.30, 0.70), at(0.50, 0.52), w * 0.07,
               QColor(0x3d, 0x7d, 0x4c, 220));
    paintFrond(p, at(0.90, 1.03), at(0.95, 0.72), at(0.74, 0.50), w * 0.075,
               QColor(0x35, 0x72, 0x45, 225));
    paintFrond(p, at(0.06, 1.04), at(0.02, 0.80), at(0.10, 0.62), w * 0.04,
               QColor(0x4a, 0x8a, 0x58, 210));

    if (wordmark) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setItalic(true);
        // Sizes follow the height with floors of 8 and 6 pixels: h = 90 gives int(7.65) = 7,
        // raised to 8.
        f.setPixelSize(qMax(8, int(h * 0.085)));
        p.setFont(f);
        p.setPen(QColor(0x24, 0x4a, 0x3a, 200));
        const QRectF text(r.left() + w * 0.42, r.top() + h * 0.06, w * 0.54, h * 0.14);
        p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Quillfern"));
        QFont s(QStringLiteral("DejaVu Sans"));
        s.setPixelSize(qMax(6, int(h * 0.033)));
        s.setLetterSpacing(QFont::PercentageSpacing, 115);
        p.setFont(s);
        p.setPen(QColor(0x24, 0x4a, 0x3a, 170));
        p.drawText(QRectF(text.left(), text.bottom(), text.width(), h * 0.05),
                   Qt::AlignRight | Qt::AlignTop, QStringLiteral("INFORMATION SYSTEM"));
    }
    p.restore();
}

} // namespace

// Indices 0 to 5 map to the six folders in the listed order; anything else gets the fallback
// colour.
QColor folderColour(int folder) {
    static const QColor colours[] = {
        QColor(0x3a, 0x86, 0x4c), // Activities
        QColor(0x8a, 0x5f, 0x96), // Lookups
        QColor(0x2c, 0x6f, 0xa3), // Participation
        QColor(0xc0, 0x6a, 0x2b), // People
        QColor(0xa8, 0x84, 0x12), // Reports
        QColor(0x5b, 0x62, 0xa8), // Alternate Entry
    };
    return folder >= 0 && folder < 6 ? colours[folder] : QColor(0x60, 0x60, 0x60);
}

QPixmap itemPixmap(const ItemDef& item, int size, qreal dpr) {
    // The pixmap is allocated in device pixels, and the scale maps 32 units to size: size 48 at
    // ratio 2 is 96x96 pixels drawn at scale 1.5.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor c = folderColour(item.folder);
    QLinearGradient g(QPointF(0, 1), QPointF(0, 31));
    g.setColorAt(0, c.lighter(118));
    g.setColorAt(1, c.darker(112));
    p.setPen(QPen(c.darker(140), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6.5, 6.5);
    // The glyph is shrunk to 82% about the centre (16, 16) so it stays inside the rounded edge;
    // restore brings back full scale for the badge.
    p.save();
    p.translate(16, 16);
    p.scale(0.82, 0.82);
    p.translate(-16, -16);
    drawGlyph(p, item.glyph);
    p.restore();
    drawBadge(p, item.badge, c);
    return pm;
}

// Three sizes are added so the icon can pick the closest one for each use.
QIcon itemIcon(const ItemDef& item) {
    QIcon icon;
    for (int s : {32, 48, 64})
        icon.addPixmap(itemPixmap(item, s));
    return icon;
}

void paintFrond(QPainter& p, const QPointF& base, const QPointF& control, const QPointF& tip,
                double pinna, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath stem(base);
    stem.quadTo(control, tip);
    p.setBrush(Qt::NoBrush);
    // Stem width is 6% of pinna, never under 1.
    p.setPen(QPen(colour.darker(115), qMax(1.0, pinna * 0.06), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);

    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // 26 pairs, with t from 0.06 + 0.93/27 ≈ 0.094 to 0.06 + 0.93·26/27 ≈ 0.956, so no pair sits
    // at the very base or tip.
    const int pairs = 26;
    const double angle = 58.0 * Pi / 180.0;
    for (int i = 1; i <= pairs; ++i) {
        const double t = 0.06 + 0.93 * i / (pairs + 1.0);
        const QPointF at = bezier(base, control, tip, t);
        const QPointF tan = bezierTangent(base, control, tip, t);
        const QPointF nrm(-tan.y(), tan.x());
        // Short near the base, longest low on the frond, shrinking to the tip.
        const double len = pinna * std::pow(1.0 - t, 0.85) * (1.0 - std::exp(-t * 11.0));
        // Pairs shorter than one unit are skipped.
        if (len < 1.0)
            continue;
        for (int side : {-1, 1}) {
            // Each side leaf leans 58 degrees off the stem, mirrored by side, and its end is
            // pushed along the stem by 12% of len so the leaves sweep toward the tip.
            const QPointF dir = unit(tan * std::cos(angle) + nrm * (side * std::sin(angle)));
            const QPointF end = at + dir * len + tan * (len * 0.12);
            // Below a quarter of pinna a side leaf is one plain leaf, 22% of its length wide and
            // slightly bent.
            if (len < pinna * 0.25) {
                p.drawPath(leaf(at, end, len * 0.22, side * len * 0.05));
                continue;
            }
            // Longer side leaves are made of small leaflets on both sides.
            const QPointF d = unit(end - at);
            const QPointF n(-d.y(), d.x());
            // One leaflet per 8.5% of pinna along the rib, at least 3: len 11.05 with pinna 20
            // gives int(6.5) = 6.
            const int lets = qMax(3, int(len / (pinna * 0.085)));
            QPainterPath rib(at);
            rib.lineTo(end);
            p.setPen(QPen(colour, qMax(0.6, pinna * 0.018)));
            p.drawPath(rib);
            p.setPen(Qt::NoPen);
            for (int j = 0; j < lets; ++j) {
                const double u = (j + 0.5) / lets;
                const QPointF on = at + (end - at) * u;
                // Leaflets shrink from 20% of len near the stem toward 5% at the far end.
                const double l = len * 0.2 * (1.0 - 0.75 * u);
                for (int s2 : {-1, 1}) {
                    const QPointF ld = unit(d * 0.6 + n * (s2 * 0.8));
                    p.drawPath(leaf(on, on + ld * l, l * 0.32));
                }
            }
            // A slim leaf over the end of the rib closes it off.
            p.drawPath(leaf(end - d * (len * 0.1), end + d * (len * 0.05), len * 0.04));
        }
    }
    p.restore();
}

void paintBackground(QPainter& p, const QRectF& area) {
    // The area is first filled with the backdrop, then the largest centred 4:3 rectangle is used.
    // For 1024x748 the ratio 1.369 exceeds 1.333, so w = 748 · 4/3 ≈ 997.3, set 13.3 in from the
    // left.
    p.fillRect(area, theme::Backdrop);
    // The picture keeps its 4:3 shape and is scaled to fit.
    const double ratio = 4.0 / 3.0;
    double w = area.width(), h = area.height();
    if (w / h > ratio)
        w = h * ratio;
    else
        h = w / ratio;
    const QRectF r(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w,
                   h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintLandscape(p, r, true);
    p.restore();
}

QPixmap logoPixmap(int size, qreal dpr) {
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The disc is inset 3% on each side with a rim pen 3.5% of size; the frond is clipped to the
    // disc shrunk a further 5%, so it stays inside the rim.
    const QRectF disc(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QRadialGradient g(QPointF(s * 0.4, s * 0.35), s * 0.6);
    g.setColorAt(0, QColor(0x5f, 0x9e, 0x6e));
    g.setColorAt(1, QColor(0x24, 0x55, 0x3a));
    p.setPen(QPen(QColor(0xe9, 0xd8, 0x9c), s * 0.035));
    p.setBrush(g);
    p.drawEllipse(disc);
    QPainterPath clip;
    clip.addEllipse(disc.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
    p.setClipPath(clip);
    paintFrond(p, QPointF(s * 0.36, s * 0.98), QPointF(s * 0.26, s * 0.5),
               QPointF(s * 0.66, s * 0.16), s * 0.2, QColor(0xf4, 0xf8, 0xee));
    return pm;
}

QPixmap landscapePixmap(int width, int height, qreal dpr) {
    QPixmap pm(QSize(width, height) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset puts the 1-pixel frame on pixel centres; the landscape is clipped to
    // it, then clipping is turned off to stroke the frame over the edge.
    frame.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);
    p.setClipPath(frame);
    paintLandscape(p, QRectF(0, 0, width, height), false);
    p.setClipping(false);
    p.setPen(QPen(QColor(0x7f, 0xab, 0x86), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    return pm;
}

} // namespace qf::gui
