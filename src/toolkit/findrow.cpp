/*
 * Lays out the shared bottom row: caption (the find box's buddy), find box, a 16-pixel gap,
 * navigator, then a stretch; the caller installs the returned layout.
 */
#include "toolkit/findrow.h"

#include "toolkit/widgets/findbox.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qf::gui {

QHBoxLayout* findAndNavigatorRow(QWidget* parent, const QString& caption, FindBox* find,
                                 QWidget* navigator) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(find);
    row->addWidget(label);
    row->addWidget(find);
    row->addSpacing(16);
    row->addWidget(navigator);
    row->addStretch(1);
    return row;
}

} // namespace qf::gui
