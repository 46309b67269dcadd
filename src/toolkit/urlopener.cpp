/*
 * Holds one function-local opener, which starts as QDesktopServices::openUrl; openUrl calls
 * whichever opener is set.
 */
#include "toolkit/urlopener.h"

#include <QDesktopServices>

namespace qf::gui {

namespace {

bool openWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

UrlOpener& urlOpener() {
    static UrlOpener o = openWithDesktop;
    return o;
}

} // namespace

void setUrlOpener(UrlOpener opener) {
    // An empty opener puts the desktop one back, so openUrl never calls an empty function.
    urlOpener() = opener ? std::move(opener) : UrlOpener(openWithDesktop);
}

bool openUrl(const QUrl& url) {
    return urlOpener()(url);
}

} // namespace qf::gui
