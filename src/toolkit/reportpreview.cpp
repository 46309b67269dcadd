/*
 * Keeps one replaceable previewer. By default it is a function-local WindowPreviewer that runs a
 * PreviewWindow modally; otherwise it is whatever setReportPreviewer put in place.
 */
#include "toolkit/reportpreview.h"

#include "toolkit/previewwindow.h"

namespace qf::gui {

namespace {
class WindowPreviewer : public ReportPreviewer {
public:
    void preview(const reports::Layout& layout, const reports::ReportData& data,
                 const reports::ReportRequest& request, QWidget* parent,
                 Messages* messages) override {
        PreviewWindow w(layout, data, request, messages, parent);
        // exec blocks until the window is closed, so preview returns only after the user is done
        // with it.
        w.exec();
    }
};

WindowPreviewer& windowPreviewer() {
    static WindowPreviewer p;
    return p;
}

ReportPreviewer* g_previewer = nullptr;
} // namespace

ReportPreviewer* reportPreviewer() {
    return g_previewer ? g_previewer : &windowPreviewer();
}

ReportPreviewer* setReportPreviewer(ReportPreviewer* p) {
    // The value returned is the previewer that was in effect, which is the window previewer when
    // none was set, so it is never null.
    ReportPreviewer* old = reportPreviewer();
    g_previewer = p;
    return old;
}

} // namespace qf::gui
