#pragma once
// Measures and wraps printed texts in points, as a paint device draws them.

#include "reports/layout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <array>

class QPaintDevice;

namespace qf::reports {

class TextMeasure {
public:
    // A null device measures as a 1200 dpi page.
    TextMeasure(const Fonts& fonts, const QPaintDevice* device);

    double width(const QString& text, FontRole role) const;
    // The distance from one line's top to the next.
    double lineHeight(FontRole role) const;
    // The lines of the text in a box of that width: breaks at blanks (a word
    // longer than the width is broken inside) and at line breaks. At least
    // one line, possibly empty.
    QStringList wrap(const QString& text, FontRole role, double width) const;
    // The longest beginning of the text (one line) that fits the width;
    // the whole text when it fits.
    QString cut(const QString& text, FontRole role, double width) const;

private:
    double measure(const QString& text, FontRole role) const;

    QImage fallback_;
    const QPaintDevice* device_;
    double scale_; // device units per point
    std::array<QFont, 4> fonts_;
    std::array<double, 4> lineHeights_;
    // The widths measured so far, per face: a report prints the same texts
    // (captions, dates, figures) over and over.
    mutable std::array<QHash<QString, double>, 4> widths_;
};

} // namespace qf::reports
