/*
 * Keeps screen factories by class name in a function-local map. Registering a name again replaces
 * its factory, and an unknown name yields an empty function.
 */
#include "toolkit/screenregistry.h"

#include <QMap>

namespace qf::gui {

namespace {
QMap<QString, ScreenFactory>& registry() {
    static QMap<QString, ScreenFactory> r;
    return r;
}
} // namespace

void registerScreen(const QString& className, ScreenFactory factory) {
    registry().insert(className, std::move(factory));
}

ScreenFactory screenFactory(const QString& className) {
    return registry().value(className);
}

} // namespace qf::gui
