#pragma once
// The screens the folder bar can open, by screen class name ("TFormApps").
// A screen that is not registered is shown disabled in the folder bar.

#include <QString>
#include <functional>

class QWidget;

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class TChildForm;
using ScreenFactory = std::function<TChildForm*(TDataModuleQF&, QWidget* parent)>;

void registerScreen(const QString& className, ScreenFactory factory);
// The factory of a screen class, or an empty function when not built yet.
ScreenFactory screenFactory(const QString& className);

} // namespace qf::gui
