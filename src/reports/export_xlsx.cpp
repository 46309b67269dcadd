/*
 * Writes report parts to an xlsx workbook with libxlsxwriter, one worksheet per part in order.
 * writeXlsx builds the workbook in a temporary file beside the target and renames it into place
 * only when every cell write and the close succeed; otherwise it removes the temporary file and
 * reports the error. CellFormats caches format handles for the whole workbook, and all sheets
 * share it. SheetWriter wraps one worksheet and records the first libxlsxwriter error, so a part
 * is written in full and checked once at the end. Each sheet gets its page setup, the printed date
 * and headings, then a grid, detail tables, or column rows followed by a summary row.
 */
#include "reports/export_xlsx.h"

#include "reports/exportmodel.h"
#include "reports/formats.h"
#include "reports/replacefile.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <cmath>
#include <xlsxwriter.h>

namespace qf::reports {

namespace {

const char* const FixedFormat = "0.00";
// In this spreadsheet number format, negative amounts show in parentheses and "_)" pads positive
// amounts so they line up with them.
const char* const MoneyFormat = "$#,##0.00_);($#,##0.00)";
const char* const DateFormat = "m/d/yyyy";
// Points of row height per line of a card.
constexpr double PointsPerLine = 15.0;

// The workbook's cell formats, made once for each combination used.
class CellFormats {
public:
    explicit CellFormats(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* get(Align align, const char* numberFormat = nullptr, bool bold = false,
                    bool wrap = false, double sizePt = 0) {
        // The key joins all five settings, so each distinct combination is created once and then
        // reused across every sheet.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(int(align))
                                .arg(QString::fromLatin1(numberFormat ? numberFormat : ""))
                                .arg(bold)
                                .arg(wrap)
                                .arg(sizePt);
        // QHash::value returns null for a missing key, which falls through to creating the format.
        if (lxw_format* f = formats_.value(key))
            return f;
        // libxlsxwriter formats belong to the workbook and are freed by workbook_close, so the
        // cache must not outlive the workbook.
        lxw_format* f = workbook_add_format(workbook_);
        if (align == Align::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align == Align::Center)
            format_set_align(f, LXW_ALIGN_CENTER);
        // Every format aligns to the top, so multi-line wrapped cells line up with their
        // neighbours.
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (numberFormat)
            format_set_num_format(f, numberFormat);
        if (bold)
            format_set_bold(f);
        if (wrap)
            format_set_text_wrap(f);
        // A size of 0 keeps the workbook's default font size.
        if (sizePt > 0)
            format_set_font_size(f, sizePt);
        formats_.insert(key, f);
        return f;
    }

private:
    lxw_workbook* workbook_;
    QHash<QString, lxw_format*> formats_;
};

// Writes cells and keeps the first error.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, CellFormats& formats) : sheet_(sheet), formats_(formats) {}

    void text(int row, int col, const QString& s, lxw_format* format) {
        // Empty strings write nothing, which leaves the cell blank rather than holding an empty
        // string.
        if (s.isEmpty())
            return;
        keep(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), s.toUtf8().constData(),
                                    format));
    }
    void number(int row, int col, double v, lxw_format* format) {
        keep(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), v, format));
    }
    void date(int row, int col, const QDate& d, lxw_format* format) {
        // The time is midnight, so only the date is stored.
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        keep(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(col), &dt, format));
    }
    // Only the first error is kept. Later errors and later successes leave it unchanged.
    void keep(lxw_error e) {
        if (error_ == LXW_NO_ERROR)
            error_ = e;
    }
    lxw_error error() const { return error_; }
    lxw_worksheet* sheet() const { return sheet_; }
    CellFormats& formats() { return formats_; }

private:
    lxw_worksheet* sheet_;
    CellFormats& formats_;
    lxw_error error_ = LXW_NO_ERROR;
};

// Picks a numeric, date or text cell from the field's format. When the value is not numeric, it
// falls back to the printed text, written with the field's wrap setting.
void writeValue(SheetWriter& w, int row, int col, const QVariant& v, const LayoutField& field) {
    CellFormats& f = w.formats();
    const QString printed = formatValue(v, field.format);
    double d = 0;
    switch (field.format) {
    case Format::Fixed2:
        if (numericValue(v, &d))
            return w.number(row, col, roundedTwoDecimals(d), f.get(field.align, FixedFormat));
        break;
    case Format::Fixed2Blank:
        // A value that prints empty stays blank. Otherwise the cell holds the absolute value, so
        // -12.5 is written as 12.5.
        if (printed.isEmpty())
            return;
        if (numericValue(v, &d))
            return w.number(row, col, roundedTwoDecimals(std::fabs(d)),
                            f.get(field.align, FixedFormat));
        break;
    case Format::Money:
        // A null money value leaves the cell empty, not zero.
        if (v.isNull())
            return;
        if (numericValue(v, &d))
            return w.number(row, col, roundedTwoDecimals(d), f.get(field.align, MoneyFormat));
        break;
    case Format::Plain:
        if (v.isNull())
            return;
        // Dates before 1900 stay text, because spreadsheet date serials start in 1900.
        if (v.typeId() == QMetaType::QDate && v.toDate().isValid() && v.toDate().year() >= 1900)
            return w.date(row, col, v.toDate(), f.get(field.align, DateFormat));
        // Plain numbers get no number format, so the spreadsheet's general format shows them.
        if (isNumeric(v))
            return w.number(row, col, v.toDouble(), f.get(field.align));
        break;
    }
    w.text(row, col, printed, f.get(field.align, nullptr, false, field.wraps));
}

const char* summaryNumberFormat(Format format) {
    // Money sums take the money format; all other formats take two fixed decimals.
    return format == Format::Money ? MoneyFormat : FixedFormat;
}

void writeSummary(SheetWriter& w, int row, const QList<QList<SummaryItem>>& summary,
                  const ReportData& data) {
    for (int c = 0; c < summary.size(); ++c) {
        const QList<SummaryItem>& items = summary[c];
        if (items.isEmpty())
            continue;
        const SummaryItem& first = items.first();
        // A lone Sum item with a non-Plain format is written as a number. A Plain Sum falls to the
        // text branch.
        if (items.size() == 1 && first.kind == SummaryItem::Sum && first.format != Format::Plain) {
            w.number(row, c, roundedTwoDecimals(columnSum(data, first.field)),
                     w.formats().get(first.align, summaryNumberFormat(first.format)));
        } else if (items.size() == 1 && first.kind == SummaryItem::Count && first.text.isEmpty()) {
            w.number(row, c, data.rows.size(), w.formats().get(first.align));
        } else {
            w.text(row, c, summaryCellText(items, data), w.formats().get(first.align));
        }
    }
}

// The printing date where the page header prints it: in the first row at
// the right (beside the title), on the member sheet at the left above the
// sheet; the page number goes in the printed page's header.
void writePrinted(SheetWriter& w, const Layout& layout, const ReportRequest& request) {
    if (layout.header == HeaderKind::None)
        return;
    const bool sheet = layout.header == HeaderKind::Sheet;
    // last is the index of the last column: columns-1 for a grid, otherwise the last export
    // column, and never below 0.
    const int last = layout.isGrid ? qMax(1, layout.grid.columns) - 1
                                   : qMax(0, int(exportColumns(layout).size()) - 1);
    // The non-sheet date goes in column max(1, last), so it never covers the title in column 0:
    // five columns put it in column 4, one column in column 1. The sheet's date is at row 0,
    // column 0.
    w.text(0, sheet ? 0 : qMax(1, last), printedDateText(request),
           w.formats().get(sheet ? Align::Left : Align::Right));
    // In the header codes, &R selects the right section and &P is the page number.
    w.keep(worksheet_set_header(w.sheet(), "&RPage: &P"));
}

// The member sheet: the name and address lines, then each table, figures
// as numbers.
int writeSheet(SheetWriter& w, const Layout& layout, int row) {
    for (const SheetBlock& b : sheetBlocks(layout)) {
        for (const QList<SheetText>& line : b.rows) {
            // Non-table blocks join each line's texts into column 0; table blocks put each slot in
            // its own column.
            if (b.table.isEmpty()) {
                QStringList parts;
                bool bold = false;
                for (const SheetText& t : line) {
                    parts << t.text;
                    bold = bold || t.font != FontRole::Text;
                }
                w.text(row, 0, parts.join(QLatin1Char(' ')),
                       w.formats().get(Align::Left, nullptr, bold));
            } else {
                for (int c = 0; c < line.size(); ++c) {
                    const SheetText& t = line[c];
                    const bool bold = t.font != FontRole::Text;
                    // A text carrying a value is written as a number without bold or a number
                    // format. Otherwise it is written as text, bold unless it uses the Text font.
                    if (t.value.isValid())
                        w.number(row, c, t.value.toDouble(), w.formats().get(t.align));
                    else
                        w.text(row, c, t.text, w.formats().get(t.align, nullptr, bold));
                }
            }
            ++row;
        }
        // A blank row follows each block.
        ++row;
    }
    return row;
}

// Each table gets a bold caption row, its rows, then a blank row. row is a local copy and nothing
// is returned.
void writeDetailTables(SheetWriter& w, const Layout& layout, const ReportData& data, int row) {
    for (const DetailTable& t : detailTables(layout, data)) {
        for (int c = 0; c < t.captions.size(); ++c)
            w.text(row, c, t.captions[c], w.formats().get(Align::Left, nullptr, true));
        ++row;
        for (const QStringList& cells : t.rows) {
            for (int c = 0; c < cells.size(); ++c)
                w.text(row, c, cells[c], w.formats().get(Align::Left));
            ++row;
        }
        ++row;
    }
}

int writeHeadings(SheetWriter& w, const Layout& layout, const ReportRequest& request) {
    writePrinted(w, layout, request);
    int row = 0;
    if (layout.header == HeaderKind::Sheet) {
        // The sheet's first three columns get 1.7, 1.4 and 1.4 inches, which is 22.1 and 18.2
        // characters at 13 per inch.
        for (int c = 0; c < 3; ++c)
            w.keep(worksheet_set_column(w.sheet(), lxw_col_t(c), lxw_col_t(c),
                                        (c ? 1.4 : 1.7) * CharactersPerInch, nullptr));
        // The sheet starts at row 2, leaving row 0 for the printed date and row 1 blank.
        return writeSheet(w, layout, 2);
    }
    // Heading lines start at row 0, which may also hold the printed date in a later column.
    for (const QString& line : headingLines(layout, request))
        w.text(row++, 0, line,
               w.formats().get(Align::Left, nullptr, true, false, layout.fonts.headingPt));
    return row;
}

void writeRows(SheetWriter& w, const Layout& layout, const ReportData& data, int row) {
    const QList<ExportColumn> columns = exportColumns(layout);
    // Widths convert inches to characters; 1.5 inches gives 19.5.
    for (int c = 0; c < columns.size(); ++c)
        w.keep(worksheet_set_column(w.sheet(), lxw_col_t(c), lxw_col_t(c),
                                    columns[c].width * CharactersPerInch, nullptr));
    if (hasCaptionRow(layout)) {
        for (int c = 0; c < columns.size(); ++c)
            w.text(row, c, columns[c].field.caption,
                   w.formats().get(columns[c].field.align, nullptr, true));
        ++row;
    }
    for (int r = 0; r < data.rows.size(); ++r, ++row)
        for (int c = 0; c < columns.size(); ++c)
            writeValue(w, row, c, data.value(r, columns[c].field.field), columns[c].field);
    // The summary goes in the row right after the last data row.
    if (!layout.summary.isEmpty())
        writeSummary(w, row, summaryByColumn(layout, columns), data);
}

void writeGrid(SheetWriter& w, const Layout& layout, const ReportData& data, int row) {
    const int perRow = qMax(1, layout.grid.columns);
    for (int c = 0; c < perRow; ++c)
        w.keep(worksheet_set_column(w.sheet(), lxw_col_t(c), lxw_col_t(c),
                                    (layout.grid.cellWidth + layout.grid.gap) * CharactersPerInch,
                                    nullptr));
    const QList<QStringList> cards = gridCells(layout, data);
    lxw_format* wrapped = w.formats().get(Align::Left, nullptr, false, true);
    for (int i = 0; i < cards.size(); i += perRow, ++row) {
        // Row height is 15 points per card line, with at least one line; four lines give 60
        // points.
        w.keep(worksheet_set_row(w.sheet(), lxw_row_t(row),
                                 PointsPerLine * qMax(1, int(layout.grid.lines.size())), nullptr));
        for (int j = i; j < i + perRow && j < cards.size(); ++j)
            w.text(row, j - i, cards[j].join(QLatin1Char('\n')), wrapped);
    }
}

void setUpPage(lxw_worksheet* sheet, const Page& page) {
    // Paper index 1 is Letter.
    worksheet_set_paper(sheet, 1); // Letter
    if (page.landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    // libxlsxwriter takes margins in inches, the same unit as the layout's page.
    worksheet_set_margins(sheet, page.marginLeft, page.marginRight, page.marginTop,
                          page.marginBottom);
}

QString workbookError(const QString& path, lxw_error e) {
    return QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(e)));
}

} // namespace

bool writeXlsx(const Layout& layout, const ReportData& data, const ReportRequest& request,
               const QString& path, QString* error) {
    return writeXlsx(DocumentParts{{layout, &data}}, request, path, error);
}

bool writeXlsx(const DocumentParts& parts, const ReportRequest& request, const QString& path,
               QString* error) {
    // An empty name means the temporary file could not be created; error is then left as that call
    // set it.
    const QString temporary = createTemporaryBeside(path, error);
    if (temporary.isEmpty())
        return false;
    // QFile::encodeName gives the name in the local file system's encoding.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(temporary).constData());
    if (!workbook) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("Cannot write %1: the workbook could not be started").arg(path);
        return false;
    }
    CellFormats formats(workbook);
    // failed holds the first error from any sheet; writing stops at the first part that fails.
    lxw_error failed = LXW_NO_ERROR;
    // A sheet per part, in order; printed together their pages number on.
    for (const DocumentPart& part : parts) {
        // With a null name, libxlsxwriter names the sheets Sheet1, Sheet2 and so on.
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        if (!sheet) {
            failed = LXW_ERROR_MEMORY_MALLOC_FAILED;
            break;
        }
        SheetWriter writer(sheet, formats);
        setUpPage(sheet, part.layout.page);
        const int row = writeHeadings(writer, part.layout, request);
        if (part.layout.isGrid)
            writeGrid(writer, part.layout, *part.data, row);
        else if (part.layout.detailTables)
            writeDetailTables(writer, part.layout, *part.data, row);
        else
            writeRows(writer, part.layout, *part.data, row);
        if (writer.error() != LXW_NO_ERROR) {
            failed = writer.error();
            break;
        }
    }
    // The workbook is closed even after a failure, so its memory is freed. A close error is
    // reported only when nothing failed before it.
    const lxw_error closed = workbook_close(workbook);
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR) {
        QFile::remove(temporary);
        if (error)
            *error = workbookError(path, failed);
        return false;
    }
    // Only a complete workbook replaces the file at path.
    return renameIntoPlace(temporary, path, error);
}

} // namespace qf::reports
