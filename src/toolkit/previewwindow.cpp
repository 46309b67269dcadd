/*
 * Shows a report in a modal dialog built on QPrintPreviewWidget, and prints and saves it. The
 * widget asks for pages through paintRequested, and renderPages lays them out anew on the printer
 * it is given and paints them. The toolbar actions move the widget's page and zoom, and each page
 * move or preview change runs updatePageLabel, which keeps the label and the navigation buttons in
 * step. Print uses its own printer, set up the same way, and printReport picks pages, order and
 * copies from the dialog's settings. Save takes a path and type from saveTargetFor, checks them
 * with mayWriteSaveTarget, then exports through saveAs.
 */
#include "toolkit/previewwindow.h"

#include "reports/export_file.h"
#include "reports/pagesetup.h"
#include "reports/paginator.h"
#include "reports/painter.h"
#include "store/messages.h"
#include "toolkit/reportexport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace qf::gui {

namespace {

using reports::FileType;

// The order must follow saveFilters, because saveTargetFor turns a filter's position in that list
// into the type at the same index here.
constexpr FileType AllTypes[] = {FileType::Html, FileType::Pdf, FileType::Rtf, FileType::Xls};

// A printer on the layout's page; the painter's origin is the top left of
// the printable area, as the pages are laid out.
void setUpPrinter(QPrinter& printer, const reports::Layout& layout,
                  const reports::ReportRequest& request) {
    printer.setFullPage(false);
    printer.setPageLayout(reports::pageLayoutFor(layout.page));
    // The document name is the report title, which print queues show for the job.
    printer.setDocName(request.titleText);
    printer.setCreator(QStringLiteral("Quillfern records"));
}

// The type whose extension the path has (".XLS" as well as ".XLSX" for the
// workbook); none when the path has another or none.
std::optional<FileType> typeOfSuffix(const QString& path) {
    // QFileInfo::suffix gives the text after the last dot, so "a.v2.pdf" yields "pdf".
    const QString suffix = QFileInfo(path).suffix();
    // XLS is tested before the loop, so a ".xls" name is also taken as the workbook type.
    if (suffix.compare(QLatin1String("XLS"), Qt::CaseInsensitive) == 0)
        return FileType::Xls;
    // The first type whose extension matches, in AllTypes order, wins.
    for (FileType t : AllTypes)
        if (suffix.compare(reports::fileTypeExtension(t), Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

} // namespace

// Each entry lists the upper and lower case pattern; the position of each entry is what
// saveTargetFor maps back to a type.
QStringList saveFilters() {
    return {QStringLiteral("HTML (*.HTML *.html)"), QStringLiteral("PDF (*.PDF *.pdf)"),
            QStringLiteral("RTF (*.RTF *.rtf)"), QStringLiteral("XLS (*.XLSX *.xlsx)")};
}

// For example, "sales.pdf" with the XLS filter gives Pdf and the path unchanged, while "sales"
// with "XLS (*.XLSX *.xlsx)" is at index 3 and gives Xls with the extension appended.
SaveTarget saveTargetFor(const QString& chosenPath, const QString& selectedFilter) {
    SaveTarget target;
    target.path = chosenPath;
    if (const auto bySuffix = typeOfSuffix(chosenPath)) {
        target.type = *bySuffix;
        return target;
    }
    const QStringList filters = saveFilters();
    // A filter text not in the list gives indexOf -1, which becomes 0 and so the first type.
    const int index = std::max(0, static_cast<int>(filters.indexOf(selectedFilter)));
    target.type = AllTypes[index];
    // The path now differs from the chosen one, which tells mayWriteSaveTarget that the file
    // dialog never asked about this name.
    target.path += QLatin1Char('.') + reports::fileTypeExtension(target.type);
    return target;
}

bool mayWriteSaveTarget(const QString& chosenPath, const SaveTarget& target, Messages* messages) {
    // An unchanged name was already handled by the file dialog, and a new name that does not exist
    // needs no question.
    if (target.path == chosenPath || !QFileInfo::exists(target.path))
        return true;
    // With no messages there is no one to ask, so an existing file of another name is not
    // replaced.
    return messages && messages->confirm(QStringLiteral("%1 already exists.\nDo you want to "
                                                        "replace it?")
                                             .arg(QDir::toNativeSeparators(target.path)));
}

bool printReport(QPrinter& printer, const reports::Layout& layout, const reports::ReportData& data,
                 const reports::ReportRequest& request, int currentPage, QString* error) {
    // Paginating against the printer lays the pages out with its own page and resolution.
    const QList<reports::ReportPage> pages = reports::paginate(layout, data, request, &printer);
    int first = 1;
    int last = static_cast<int>(pages.size());
    // A toPage of 0 leaves the range open to the end. For example, from 3 to 20 on a 10-page
    // report prints pages 3 to 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        if (printer.toPage() > 0)
            last = std::min(last, printer.toPage());
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // For the current page both ends are the preview's page, so a preview with no pages (page
        // 0) fails the check below.
        first = last = currentPage;
    }
    // This catches a start past the end, such as from 12 on a 10-page report, and a start below 1.
    if (first < 1 || first > last) {
        if (error)
            *error = QStringLiteral("The report has no pages in the range %1 to %2.")
                         .arg(printer.fromPage())
                         .arg(printer.toPage());
        return false;
    }
    // The 1-based page numbers become a 0-based start and a count for mid.
    QList<reports::ReportPage> chosen = pages.mid(first - 1, last - first + 1);
    // The pages are reversed before copies are made, so every copy runs last page first.
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());

    // Copies the printer makes itself are left to it.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<reports::ReportPage> sequence;
    // With pages A and B and two copies, collated gives A B A B and uncollated gives A A B B.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence += chosen;
    } else {
        for (const reports::ReportPage& page : chosen)
            for (int c = 0; c < copies; ++c)
                sequence.append(page);
    }

    QPainter painter;
    // begin fails when the printer cannot be drawn on, and then nothing is painted.
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer %1 cannot be used.").arg(printer.printerName());
        return false;
    }
    const bool painted = reports::paintPages(painter, printer, sequence, layout.fonts);
    // The painter is ended before returning, whether or not painting succeeded, so the print job
    // is closed.
    painter.end();
    if (!painted && error)
        *error = QStringLiteral("The printer refused a new page.");
    return painted;
}

// m_printer belongs to the window and is used only by the preview widget. print() builds a
// separate printer, so choices made in the print dialog do not change the preview.
PreviewWindow::PreviewWindow(reports::Layout layout, reports::ReportData reportData,
                             reports::ReportRequest request, Messages* messages, QWidget* parent)
    : QDialog(parent), m_layout(std::move(layout)), m_data(std::move(reportData)),
      m_request(std::move(request)), m_messages(messages),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // An empty title falls back to "Preview".
    setWindowTitle(m_request.titleText.isEmpty() ? QStringLiteral("Preview") : m_request.titleText);
    // The min and max buttons are added to the dialog's own window flags.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setUpPrinter(*m_printer, m_layout, m_request);

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // The widget hands over the printer it wants drawn on; renderPages paginates against that
    // printer, not against m_printer.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { renderPages(printer); });
    // previewChanged fires when the widget has laid out its pages again, so the page count in the
    // label follows it.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageLabel);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // SP_CustomBase stands for "no icon". The object name set here is how updatePageLabel later
    // finds the action with findChild.
    auto add = [&](const QString& text, QStyle::StandardPixmap icon, const QString& name,
                   void (PreviewWindow::*slot)()) {
        QAction* a = bar->addAction(text);
        if (icon != QStyle::SP_CustomBase)
            a->setIcon(style()->standardIcon(icon));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("First"), QStyle::SP_MediaSkipBackward, QStringLiteral("first"),
        &PreviewWindow::firstPage);
    add(QStringLiteral("Prior"), QStyle::SP_ArrowBack, QStringLiteral("prior"),
        &PreviewWindow::priorPage);
    // The label is placed between Prior and Next on the bar.
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("Next"), QStyle::SP_ArrowForward, QStringLiteral("next"),
        &PreviewWindow::nextPage);
    add(QStringLiteral("Last"), QStyle::SP_MediaSkipForward, QStringLiteral("last"),
        &PreviewWindow::lastPage);
    bar->addSeparator();
    add(QStringLiteral("Zoom In"), QStyle::SP_CustomBase, QStringLiteral("zoomIn"),
        &PreviewWindow::zoomIn);
    add(QStringLiteral("Zoom Out"), QStyle::SP_CustomBase, QStringLiteral("zoomOut"),
        &PreviewWindow::zoomOut);
    add(QStringLiteral("Fit"), QStyle::SP_CustomBase, QStringLiteral("fit"),
        &PreviewWindow::fitPage);
    bar->addSeparator();
    add(QStringLiteral("Print"), QStyle::SP_CustomBase, QStringLiteral("print"),
        &PreviewWindow::print);
    add(QStringLiteral("Save"), QStyle::SP_DialogSaveButton, QStringLiteral("save"),
        &PreviewWindow::save);
    bar->addSeparator();
    QAction* close = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("close"));
    // Close accepts the dialog, which ends the exec that opened it.
    connect(close, &QAction::triggered, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(bar);
    // Stretch 1 gives all the extra height to the preview under the bar.
    box->addWidget(m_preview, 1);

    // The label is filled once before the widget has drawn, so it can show "Page 0 of 0" until
    // previewChanged arrives.
    updatePageLabel();
    resize(900, 700);
    // The window starts maximised; the resize sets the size it returns to when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::renderPages(QPrinter* printer) const {
    // The preview asks more than once; each time the pages are laid out
    // anew and nothing else changes. A report of thousands of rows takes a
    // second or two: the pointer says the program is at work meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor however the function is left.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QList<reports::ReportPage> pages =
        reports::paginate(m_layout, m_data, m_request, printer);
    // The painter ends when it goes out of scope; the result of paintPages is not used here.
    QPainter painter(printer);
    reports::paintPages(painter, *printer, pages, m_layout.fonts);
}

int PreviewWindow::currentPage() const {
    return m_preview->currentPage();
}

int PreviewWindow::pageCount() const {
    return m_preview->pageCount();
}

QString PreviewWindow::pageLabelText() const {
    return m_pageLabel->text();
}

double PreviewWindow::zoomFactor() const {
    return m_preview->zoomFactor();
}

void PreviewWindow::updatePageLabel() {
    const int count = m_preview->pageCount();
    // With no pages the label shows page 0 instead of whatever the widget reports as current.
    m_pageLabel->setText(
        QStringLiteral("Page %1 of %2").arg(count > 0 ? m_preview->currentPage() : 0).arg(count));
    const int page = m_preview->currentPage();
    const auto enable = [this](const char* name, bool on) {
        // An action not found under the name is skipped.
        if (auto* a = findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(on);
    };
    // For example, on page 3 of 3 First and Prior are enabled while Next and Last are disabled.
    enable("first", page > 1);
    enable("prior", page > 1);
    enable("next", page < count);
    enable("last", page < count);
}

void PreviewWindow::firstPage() {
    m_preview->setCurrentPage(1);
    // The label and buttons are refreshed straight after each move.
    updatePageLabel();
}

void PreviewWindow::priorPage() {
    // updatePageLabel disables this action on page 1, so the toolbar does not ask for page 0.
    m_preview->setCurrentPage(m_preview->currentPage() - 1);
    updatePageLabel();
}

void PreviewWindow::nextPage() {
    m_preview->setCurrentPage(m_preview->currentPage() + 1);
    updatePageLabel();
}

void PreviewWindow::lastPage() {
    m_preview->setCurrentPage(m_preview->pageCount());
    updatePageLabel();
}

void PreviewWindow::zoomIn() {
    m_preview->zoomIn();
}

void PreviewWindow::zoomOut() {
    m_preview->zoomOut();
}

void PreviewWindow::fitPage() {
    m_preview->fitInView();
}

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, m_layout, m_request);
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    // Because of the lower bound of 1, the dialog's range stays 1..1 even when the preview has no
    // pages.
    const int count = std::max(1, pageCount());
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    // The preview's current page serves the "current page" choice. A failure is shown only when
    // there is a Messages object.
    if (!printReport(printer, m_layout, m_data, m_request, currentPage(), &error) && m_messages)
        m_messages->error(error);
}

void PreviewWindow::save() {
    // The folder is the last one saved to in this window, or else the request file's folder, or
    // else the home folder.
    QString folder = m_lastSaveFolder;
    if (folder.isEmpty())
        folder = m_request.filePath.isEmpty() ? QDir::homePath()
                                              : QFileInfo(m_request.filePath).absolutePath();
    QString base = m_request.titleText.isEmpty() ? QStringLiteral("Report") : m_request.titleText;
    // Slashes in the title become dashes, so the suggested name cannot point into another folder.
    base.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QStringList filters = saveFilters();
    // PDF is preselected by using its type's value as an index into the filters, which relies on
    // the filters following the type order.
    QString selected = filters.at(static_cast<int>(FileType::Pdf));
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Report"), QDir(folder).filePath(base),
        filters.join(QStringLiteral(";;")), &selected);
    // An empty answer means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    const SaveTarget target = saveTargetFor(chosen, selected);
    if (!mayWriteSaveTarget(chosen, target, m_messages))
        return;
    // The folder is remembered once writing is allowed, even if the export then fails.
    m_lastSaveFolder = QFileInfo(target.path).absolutePath();
    saveAs(target.path, target.type);
}

bool PreviewWindow::saveAs(const QString& path, reports::FileType type, QString* error) {
    // A copy of the request is changed, so m_request still describes the preview.
    reports::ReportRequest request = m_request;
    request.destination = reports::Destination::File;
    request.fileType = type;
    request.filePath = path;
    QString why;
    bool cancelled = false;
    // A cancelled export still fills error with whatever reason came back, but it shows no
    // message.
    if (exportReportWithProgress(m_layout, m_data, request, this, &why, &cancelled))
        return true;
    if (error)
        *error = why;
    if (m_messages && !cancelled)
        m_messages->error(QStringLiteral("The report could not be saved as %1.\n%2")
                              .arg(QDir::toNativeSeparators(path), why));
    return false;
}

} // namespace qf::gui
