/*
 * Builds the QFont for one text role from the layout's family and sizes.
 */
#include "reports/reportfonts.h"

namespace qf::reports {

QFont reportFont(const Fonts& fonts, FontRole role) {
    QFont f(fonts.family);
    // The serif hint guides the fallback when the family is not installed.
    f.setStyleHint(QFont::Serif);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a copied or extracted "fi" stays two letters.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Only plain text stays regular weight; each role takes its own size from the layout.
    switch (role) {
    case FontRole::Text:
        f.setPointSizeF(fonts.textPt);
        break;
    case FontRole::Caption:
        f.setPointSizeF(fonts.captionPt);
        f.setBold(true);
        break;
    case FontRole::Heading:
        f.setPointSizeF(fonts.headingPt);
        f.setBold(true);
        break;
    case FontRole::Title:
        f.setPointSizeF(fonts.titlePt);
        f.setBold(true);
        break;
    }
    return f;
}

} // namespace qf::reports
