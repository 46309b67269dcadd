#pragma once
// Small parts that several screens build alike: a titled box of radio
// buttons, and the captioned start and end dates of a date range.

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QWidget;

namespace qf::gui {

class DateBox;

// A titled box (named name) of radio buttons, one per item, in a button
// group whose ids are the item indexes; the button checked, when given, is
// checked. The box is returned through box.
QButtonGroup* radioGroup(const QString& name, const QString& title, const QStringList& items,
                         QWidget* parent, QGroupBox** box, int checked = -1);

// The two dates of a range, each after its caption, one under the other.
QGridLayout* dateRangeGrid(const QString& startCaption, DateBox* start, const QString& endCaption,
                           DateBox* end, QWidget* parent);

} // namespace qf::gui
