#pragma once
// Opens a local page or a web address in the desktop's browser. Replaceable
// so tests can see what would be opened.

#include <QUrl>
#include <functional>

namespace qf::gui {

using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
// Opens the address through the current opener; false when nothing opened it.
bool openUrl(const QUrl& url);

} // namespace qf::gui
