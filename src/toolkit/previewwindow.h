#pragma once
// The preview window: a report's pages, maximised and fitted to the window,
// with page navigation, zoom, Print (the print dialog: printer, copies,
// page range) and Save in the four formats. The program never prints
// without it.

#include "reports/layout.h"
#include "reports/reportdata.h"
#include "reports/reportrequest.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace qf {
class Messages;
}

namespace qf::gui {

// Prints the report on the printer as its print settings say: every page,
// the range fromPage..toPage, or the current page (1-based) when the range
// is the current page; the copies the printer cannot make itself are
// printed one after the other (collated when asked). False with the reason
// in error when the printer cannot be drawn on.
bool printReport(QPrinter& printer, const reports::Layout& layout, const reports::ReportData& data,
                 const reports::ReportRequest& request, int currentPage, QString* error);

// The file type the Save dialog's answer stands for, and the path to write:
// an extension of one of the four types decides; otherwise the chosen
// filter does and its extension is added.
struct SaveTarget {
    QString path;
    reports::FileType type = reports::FileType::Pdf;
};
SaveTarget saveTargetFor(const QString& chosenPath, const QString& selectedFilter);
// Whether the target may be written: the file dialog asked about the name
// typed; a target of another name (the extension added) that exists is
// replaced only when the user says so.
bool mayWriteSaveTarget(const QString& chosenPath, const SaveTarget& target, Messages* messages);
// The Save dialog's filters, in the order of the file types.
QStringList saveFilters();

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(reports::Layout layout, reports::ReportData reportData,
                  reports::ReportRequest request, Messages* messages, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The page shown (1-based) and the number of pages.
    int currentPage() const;
    int pageCount() const;
    QString pageLabelText() const;
    double zoomFactor() const;
    QPrintPreviewWidget* previewWidget() const { return m_preview; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitPage();

    // Writes the report to path in the file type; a failure is reported
    // through the messages and its reason left in error.
    bool saveAs(const QString& path, reports::FileType type, QString* error = nullptr);

private:
    void renderPages(QPrinter* printer) const;
    void updatePageLabel();
    void print();
    void save();

    reports::Layout m_layout;
    reports::ReportData m_data;
    reports::ReportRequest m_request;
    Messages* m_messages;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    QString m_lastSaveFolder;
};

} // namespace qf::gui
