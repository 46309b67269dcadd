#pragma once
// The bottom row that person screens share: the find box with its caption,
// then the navigator; the screen adds its own buttons after the stretch.

class QHBoxLayout;
class QString;
class QWidget;

namespace qf::gui {

class FindBox;

QHBoxLayout* findAndNavigatorRow(QWidget* parent, const QString& caption, FindBox* find,
                                 QWidget* navigator);

} // namespace qf::gui
