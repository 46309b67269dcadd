/*
 * Builds two reusable screen parts: a named group box of radio buttons managed by a button group,
 * and a two-row grid of captioned date boxes.
 */
#include "toolkit/formparts.h"

#include "toolkit/widgets/datebox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qf::gui {

QButtonGroup* radioGroup(const QString& name, const QString& title, const QStringList& items,
                         QWidget* parent, QGroupBox** box, int checked) {
    *box = new QGroupBox(title, parent);
    (*box)->setObjectName(name);
    auto* group = new QButtonGroup(*box);
    auto* lay = new QVBoxLayout(*box);
    lay->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], *box);
        // Ids equal item indexes, so checkedId() gives the picked item's index; checked must be
        // below items.size() when it is not negative.
        group->addButton(b, i);
        lay->addWidget(b);
    }
    if (checked >= 0)
        group->button(checked)->setChecked(true);
    return group;
}

QGridLayout* dateRangeGrid(const QString& startCaption, DateBox* start, const QString& endCaption,
                           DateBox* end, QWidget* parent) {
    auto* dates = new QGridLayout;
    dates->setHorizontalSpacing(8);
    auto* startLabel = new QLabel(startCaption, parent);
    startLabel->setBuddy(start);
    auto* endLabel = new QLabel(endCaption, parent);
    endLabel->setBuddy(end);
    dates->addWidget(startLabel, 0, 0);
    dates->addWidget(start, 0, 1);
    dates->addWidget(endLabel, 1, 0);
    dates->addWidget(end, 1, 1);
    // The empty third column takes the spare width, which keeps captions and boxes at their
    // natural size on the left; the grid has no parent until the caller adds it.
    dates->setColumnStretch(2, 1);
    return dates;
}

} // namespace qf::gui
