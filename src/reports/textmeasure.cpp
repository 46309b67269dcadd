/*
 * Measures text widths and line heights in points by dividing a paint device's metrics by its dots
 * per point, and splits or cuts text to a width. The constructor fixes the device, the scale, the
 * four role fonts and their line heights. width caches its results per role, and wrap and cut use
 * it for their first check. With no device, a one-pixel image set to the fallback resolution is
 * measured instead.
 */
#include "reports/textmeasure.h"

#include "reports/reportfonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <algorithm>

namespace qf::reports {

namespace {
constexpr double FallbackDpi = 1200;

int index(FontRole role) {
    return static_cast<int>(role);
}
} // namespace

TextMeasure::TextMeasure(const Fonts& fonts, const QPaintDevice* device) : device_(device) {
    if (!device_) {
        fallback_ = QImage(1, 1, QImage::Format_Mono);
        // QImage takes its resolution in dots per metre: 1200 / 0.0254 ≈ 47244.
        const int perMeter = qRound(FallbackDpi / 0.0254);
        fallback_.setDotsPerMeterX(perMeter);
        fallback_.setDotsPerMeterY(perMeter);
        device_ = &fallback_;
    }
    // This is device dots per point; at 1200 dpi it is 1200 / 72 ≈ 16.67, so 1667 device units
    // measure 100 points.
    scale_ = device_->logicalDpiY() / 72.0;
    for (FontRole role : {FontRole::Text, FontRole::Caption, FontRole::Heading, FontRole::Title}) {
        fonts_[index(role)] = reportFont(fonts, role);
        lineHeights_[index(role)] =
            QFontMetricsF(fonts_[index(role)], device_).lineSpacing() / scale_;
    }
}

double TextMeasure::measure(const QString& text, FontRole role) const {
    return QFontMetricsF(fonts_[index(role)], device_).horizontalAdvance(text) / scale_;
}

double TextMeasure::width(const QString& text, FontRole role) const {
    // widths_ is mutable so that this const method can fill the cache. Entries never expire: there
    // is one for each distinct text and role.
    QHash<QString, double>& known = widths_[index(role)];
    const auto it = known.constFind(text);
    if (it != known.constEnd())
        return *it;
    const double w = measure(text, role);
    known.insert(text, w);
    return w;
}

double TextMeasure::lineHeight(FontRole role) const {
    return lineHeights_[index(role)];
}

QStringList TextMeasure::wrap(const QString& text, FontRole role, double boxWidth) const {
    // A one-line text well inside the box is its own only line; breaking
    // it is left to the text layout when it comes near the edge.
    constexpr double Margin = 1; // points
    // Control characters and line or paragraph separators send even a short text through the
    // layout, because they force breaks.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
    if (plain && width(text, role) <= boxWidth - Margin)
        return {text.trimmed()};
    QString t = text;
    // CRLF is replaced first, so the pair becomes one separator and not two.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, fonts_[index(role)], device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Line width is in device units, hence the scale. It is kept at one unit or more, so a
        // zero or negative box still gets a positive width.
        line.setLineWidth(qMax(1.0, boxWidth * scale_));
        QString part = t.mid(line.textStart(), line.textLength());
        // The separator a line ends on belongs to that line's text range, so it is removed here.
        part.remove(QChar::LineSeparator);
        lines.append(part.trimmed());
    }
    layout.endLayout();
    // An empty text produces no layout lines, so one empty line is returned instead.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QString TextMeasure::cut(const QString& text, FontRole role, double boxWidth) const {
    constexpr double Slack = 0.01; // points: what measuring twice may differ by
    // Without the slack, a text cached as exactly the box width might not pass the width test when
    // it is measured again.
    boxWidth += Slack;
    if (width(text, role) <= boxWidth)
        return text;
    // The widest fitting length, by halving; a pair of surrogates stays whole.
    qsizetype fits = 0, fails = text.size();
    // A binary search: fits always fits, and fails never does, starting with the whole text. For
    // 10 characters it tries 5, then 2 or 7, and so on until the two differ by one.
    while (fails - fits > 1) {
        const qsizetype mid = (fits + fails) / 2;
        if (measure(text.left(mid), role) <= boxWidth)
            fits = mid;
        else
            fails = mid;
    }
    // The cut never ends on a lone high surrogate; it steps back one unit before the pair.
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    QString part = text.left(fits);
    // Trailing blanks are dropped, so a cut made just after a word ends on that word.
    while (!part.isEmpty() && part.back().isSpace())
        part.chop(1);
    return part;
}

} // namespace qf::reports
