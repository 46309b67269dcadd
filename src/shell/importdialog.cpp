/*
 * A dialog that brings the rows of a file read by readImportFile into one table of the data
 * module. loadFile reads the file into m_file and fills the preview and the grid that pairs
 * headers with columns. fillMapping rebuilds that grid from suggestColumns and the mapping
 * remembered per table. check reads the file again, refuses duplicate columns and runs importRows
 * as a trial; runImport runs it for real. The Import button carries the state between them: only a
 * clean trial enables it, and a change of table or column, or an import, disables it again.
 */
#include "shell/importdialog.h"

#include "store/datamodule.h"
#include "store/messages.h"
#include "store/table.h"
#include "toolkit/helpwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qf::gui {

namespace {

constexpr int PreviewRows = 10;
// Shown as the first choice of every column combo; setColumn maps an empty column name onto it.
const QString LeaveOut = QStringLiteral("(leave out)");

} // namespace

ImportDialog::ImportDialog(TDataModuleQF& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Import Rows"));
    installHelpKey(this, QStringLiteral("import"), dm.messages());
    // The default asks with a file dialog; an empty result (a cancel) leaves the loaded file as it
    // is.
    chooseFile = [](QWidget* p) {
        return QFileDialog::getOpenFileName(
            p, QStringLiteral("Choose the file to import"), QString(),
            QStringLiteral("Spreadsheet exports (*.csv *.txt);;All files (*)"));
    };

    m_path = new QLineEdit;
    m_path->setObjectName(QStringLiteral("EditFile"));
    m_path->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("Choose..."));
    browse->setObjectName(QStringLiteral("ButtonChoose"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile(this);
        if (!path.isEmpty())
            loadFile(path);
    });
    m_table = new QComboBox;
    m_table->setObjectName(QStringLiteral("ComboTable"));
    QStringList names;
    // The program's own record of the file's version is not the user's to import.
    for (const Table* t : m_dm.tables())
        if (t->tableName().compare(QLatin1String("LocalInformation"), Qt::CaseInsensitive) != 0)
            names << t->tableName();
    // Sorted ignoring case, so the list order does not depend on the order of the tables in the
    // data module.
    names.sort(Qt::CaseInsensitive);
    m_table->addItems(names);
    // When no table is named Members, the first name stays chosen. The signal is connected only
    // after this, so no grid is built before a file is loaded.
    m_table->setCurrentText(QStringLiteral("Members"));
    // Changing the table rebuilds the grid for it and clears the refused rows, so Check has to run
    // again.
    connect(m_table, &QComboBox::currentTextChanged, this, [this] { fillMapping(); });

    m_mapping = new QTableWidget(0, 3);
    m_mapping->setObjectName(QStringLiteral("MappingGrid"));
    m_mapping->setHorizontalHeaderLabels({QStringLiteral("Header in the file"),
                                          QStringLiteral("Column"), QStringLiteral("First value")});
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->verticalHeader()->hide();
    m_mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview = new QTableWidget;
    m_preview->setObjectName(QStringLiteral("PreviewGrid"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_refused = new QListWidget;
    m_refused->setObjectName(QStringLiteral("RefusedList"));
    m_summary = new QLabel(QStringLiteral("Choose the file to import."));
    m_summary->setObjectName(QStringLiteral("LabelSummary"));
    m_summary->setWordWrap(true);

    m_check = new QPushButton(QStringLiteral("Check"));
    m_check->setObjectName(QStringLiteral("ButtonCheck"));
    m_check->setToolTip(QStringLiteral("Reads every row and lists those that would be refused; "
                                       "nothing is written."));
    m_import = new QPushButton(QStringLiteral("Import"));
    m_import->setObjectName(QStringLiteral("ButtonImport"));
    // Stays disabled until check succeeds; runImport does nothing while it is disabled.
    m_import->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("ButtonClose"));
    connect(m_check, &QPushButton::clicked, this, [this] { check(); });
    connect(m_import, &QPushButton::clicked, this, [this] { runImport(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(browse);
    top->addRow(QStringLiteral("File"), fileRow);
    top->addRow(QStringLiteral("&Into table"), m_table);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_check);
    buttons->addWidget(m_import);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(new QLabel(QStringLiteral("Columns: each header of the file and the column "
                                                "its values go to")));
    column->addWidget(m_mapping, 2);
    column->addWidget(new QLabel(QStringLiteral("The first rows of the file")));
    column->addWidget(m_preview, 2);
    column->addWidget(new QLabel(QStringLiteral("Rows that would be refused")));
    column->addWidget(m_refused, 1);
    column->addLayout(buttons);
    resize(820, 640);
}

Table* ImportDialog::table() const {
    return m_dm.tableFor(m_table->currentText());
}

void ImportDialog::setTable(const QString& tableName) {
    m_table->setCurrentText(tableName);
}

// On a read failure the error is shown, and the previous file, preview and grid stay as they were.
bool ImportDialog::loadFile(const QString& path) {
    QString error;
    ImportFile f;
    if (!readImportFile(path, Encoding::Detect, &f, &error)) {
        m_dm.messages()->error(error);
        return false;
    }
    m_file = std::move(f);
    m_path->setText(QDir::toNativeSeparators(path));
    // At most PreviewRows rows are shown: a file of 4 rows shows 4, and one of 250 shows 10.
    const int shown = int(std::min<qsizetype>(PreviewRows, m_file.records.size()));
    m_preview->clear();
    m_preview->setColumnCount(int(m_file.headers.size()));
    m_preview->setRowCount(shown);
    m_preview->setHorizontalHeaderLabels(m_file.headers);
    // Cells beyond the header count are not shown, and a short row leaves its last cells empty.
    // Rows are labelled with the numbers kept in m_file.lines, not 1 to 10.
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < m_file.records[r].size() && c < m_file.headers.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(m_file.records[r][c].text));
    QStringList labels;
    for (int r = 0; r < shown; ++r)
        labels << QString::number(m_file.lines[r]);
    m_preview->setVerticalHeaderLabels(labels);
    m_preview->resizeColumnsToContents();
    // The grid is rebuilt from the suggestions here, so any column chosen by hand for an earlier
    // file is replaced.
    fillMapping();
    QString note = QStringLiteral("%1 row(s) in the file.").arg(m_file.records.size());
    if (m_file.readAs1252)
        note += QStringLiteral(" The file is not UTF-8: it was read as Windows-1252.");
    if (!m_file.readError.isEmpty())
        note += QLatin1Char(' ') + m_file.readError;
    m_summary->setText(note + leftOutNote() +
                       QStringLiteral(" Check lists the rows that would be refused."));
    return true;
}

// Pairs headers and columns by index, stopping at the shorter list. If "Name" and an empty header
// are both left out, the result is ' Left out (no column chosen): "Name", (no heading).'
QString ImportDialog::leftOutNote() const {
    QStringList left;
    const QList<int> cols = columns();
    for (int i = 0; i < cols.size() && i < m_file.headers.size(); ++i)
        if (cols[i] < 0)
            left << (m_file.headers[i].isEmpty()
                         ? QStringLiteral("(no heading)")
                         : QLatin1Char('"') + m_file.headers[i] + QLatin1Char('"'));
    if (left.isEmpty())
        return {};
    return QStringLiteral(" Left out (no column chosen): %1.").arg(left.join(QStringLiteral(", ")));
}

// With no settings file there is nowhere to keep the mapping, and the empty name turns remembering
// off in both directions.
QString ImportDialog::memoryFile() const {
    if (m_dm.settingsPath().isEmpty())
        return {};
    return QFileInfo(m_dm.settingsPath()).absolutePath() + QStringLiteral("/ImportColumns.ini");
}

// Reads the group named after the chosen table. Each key is a header name, and each value is a
// column name or "-" for left out, as rememberMapping writes them.
QHash<QString, QString> ImportDialog::rememberedMapping() const {
    QHash<QString, QString> given;
    const QString file = memoryFile();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return given;
    QSettings memory(file, QSettings::IniFormat);
    memory.beginGroup(m_table->currentText());
    for (const QString& key : memory.childKeys())
        given.insert(key, memory.value(key).toString());
    return given;
}

// Called only after an import succeeded, so only mappings that worked are kept.
void ImportDialog::rememberMapping() {
    const QString file = memoryFile();
    Table* t = table();
    if (file.isEmpty() || !t)
        return;
    QSettings memory(file, QSettings::IniFormat);
    memory.beginGroup(t->tableName());
    const QList<int> cols = columns();
    for (int i = 0; i < cols.size(); ++i) {
        const QString key = plainName(m_file.headers[i]);
        if (key.isEmpty())
            continue;
        // Keys already in the group that are not among this file's headers stay in the file.
        memory.setValue(key, cols[i] < 0 ? QStringLiteral("-") : t->fields()[cols[i]].name);
    }
}

// Clears the refused list and disables Import first, so a change of table always needs a new
// Check; with no table chosen, the grid stays empty.
void ImportDialog::fillMapping() {
    Table* t = table();
    m_mapping->setRowCount(0);
    m_refused->clear();
    m_import->setEnabled(false);
    if (!t)
        return;
    // One entry per header, each an index into the table's fields or -1; the remembered mapping is
    // passed in along with the headers.
    const QList<int> suggested = suggestColumns(*t, m_file.headers, rememberedMapping());
    m_mapping->setRowCount(int(m_file.headers.size()));
    QStringList choices{LeaveOut};
    for (const FieldDef& f : t->fields())
        if (!f.calculated)
            choices << f.name;
    for (int i = 0; i < m_file.headers.size(); ++i) {
        m_mapping->setItem(i, 0, new QTableWidgetItem(m_file.headers[i]));
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ComboColumn%1").arg(i));
        combo->addItems(choices);
        // This is set before the signal is connected, so filling the grid does not trigger
        // mappingChanged.
        combo->setCurrentText(suggested[i] < 0 ? LeaveOut : t->fields()[suggested[i]].name);
        connect(combo, &QComboBox::currentTextChanged, this, [this] { mappingChanged(); });
        m_mapping->setCellWidget(i, 1, combo);
        // The third column shows the header's value in the first row, or nothing when the file has
        // no rows or that row is too short.
        const QString first = m_file.records.isEmpty() || m_file.records[0].size() <= i
                                  ? QString()
                                  : m_file.records[0][i].text;
        m_mapping->setItem(i, 2, new QTableWidgetItem(first));
    }
    m_mapping->resizeColumnToContents(0);
    m_mapping->setColumnWidth(1, 220);
}

// Any change of a column withdraws the last Check: Import is disabled and the refused list is
// cleared until check runs again.
void ImportDialog::mappingChanged() {
    m_import->setEnabled(false);
    m_refused->clear();
    m_summary->setText(QStringLiteral("The columns changed: Check again before importing.") +
                       leftOutNote());
}

// One entry per grid row, as a field index of the chosen table; -1 when no table is chosen or the
// row has no combo.
QList<int> ImportDialog::columns() const {
    QList<int> cols;
    Table* t = table();
    for (int i = 0; i < m_mapping->rowCount(); ++i) {
        auto* combo = qobject_cast<QComboBox*>(m_mapping->cellWidget(i, 1));
        cols << (t && combo ? t->fieldIndex(combo->currentText()) : -1);
    }
    return cols;
}

// A name that is not among the combo's choices leaves the current choice unchanged, because the
// combo is not editable.
void ImportDialog::setColumn(int header, const QString& column) {
    if (auto* combo = qobject_cast<QComboBox*>(m_mapping->cellWidget(header, 1)))
        combo->setCurrentText(column.isEmpty() ? LeaveOut : column);
}

// The refused rows are listed before the error test, so an error still shows which rows were
// refused; the error then replaces the summary.
void ImportDialog::showResult(const ImportResult& r, bool trial) {
    m_refused->clear();
    for (const auto& [line, why] : r.refused)
        m_refused->addItem(QStringLiteral("Line %1: %2").arg(line).arg(why));
    if (!r.error.isEmpty()) {
        m_summary->setText(r.error);
        return;
    }
    if (trial)
        m_summary->setText(
            r.refused.isEmpty()
                ? QStringLiteral("All %1 row(s) can be imported. Nothing is written until you "
                                 "press Import.")
                          .arg(r.written) +
                      leftOutNote()
                : QStringLiteral("%1 row(s) would be refused (listed below); nothing was "
                                 "written. Correct the file or the columns and check again.")
                      .arg(r.refused.size()));
    else
        m_summary->setText(
            r.ok
                ? QStringLiteral("Imported %1 row(s) into %2.")
                      .arg(r.written)
                      .arg(m_table->currentText())
                : QStringLiteral("%1 row(s) refused; nothing was imported.").arg(r.refused.size()));
}

// Returns true, and enables Import, only when the trial's result is ok and counts at least one
// row, so a file with no rows never enables Import.
bool ImportDialog::check() {
    Table* t = table();
    m_import->setEnabled(false);
    if (!t || m_file.path.isEmpty()) {
        m_dm.messages()->error(QStringLiteral("Please choose the file to import."));
        return false;
    }
    // The file is read again: it may have been corrected since it was chosen.
    // The columns chosen stay when its headings are the same.
    {
        // The choices are kept as text, because loadFile rebuilds every combo from the
        // suggestions.
        QStringList chosen;
        for (int i = 0; i < m_mapping->rowCount(); ++i)
            if (auto* combo = qobject_cast<QComboBox*>(m_mapping->cellWidget(i, 1)))
                chosen << combo->currentText();
        const QStringList headers = m_file.headers;
        if (!loadFile(m_file.path))
            return false;
        // If the headings changed, index i may name another header, so the suggested columns stay
        // instead.
        if (m_file.headers == headers)
            for (int i = 0; i < chosen.size(); ++i)
                if (auto* combo = qobject_cast<QComboBox*>(m_mapping->cellWidget(i, 1))) {
                    // Blocked so that restoring a choice does not run mappingChanged, which would
                    // overwrite the summary loadFile just wrote.
                    const QSignalBlocker quiet(combo);
                    combo->setCurrentText(chosen[i]);
                }
        if (!m_file.readError.isEmpty()) {
            m_dm.messages()->error(m_file.readError);
            return false;
        }
    }
    // Rejects a field chosen for two headers. For columns {2, -1, 2} the pair found is headers 0
    // and 2; left-out headers never clash.
    QList<int> cols = columns();
    for (int i = 0; i < cols.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (cols[i] >= 0 && cols[i] == cols[j]) {
                m_dm.messages()->error(
                    QStringLiteral("The column %1 is chosen for both \"%2\" and \"%3\".")
                        .arg(t->fields()[cols[i]].name, m_file.headers[j], m_file.headers[i]));
                return false;
            }
    // The trial reads every row, so the wait cursor covers it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportResult r = importRows(m_dm, *t, m_file, cols, ImportMode::Trial);
    QApplication::restoreOverrideCursor();
    showResult(r, true);
    const bool clean = r.ok && r.written > 0;
    m_import->setEnabled(clean);
    return clean;
}

// Returns false at once unless a successful check left Import enabled.
bool ImportDialog::runImport() {
    Table* t = table();
    if (!t || !m_import->isEnabled())
        return false;
    // The bar's range is the record count, and it appears only if the work runs past 500 ms.
    QProgressDialog progress(QStringLiteral("Importing rows..."), QStringLiteral("Cancel"), 0,
                             int(m_file.records.size()), this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const ImportResult r =
        importRows(m_dm, *t, m_file, columns(), ImportMode::AllOrNothing, [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    progress.reset();
    showResult(r, false);
    // Disabled after any outcome, so importing the same file again needs a new Check.
    m_import->setEnabled(false);
    if (r.ok) {
        // The count and the mapping are kept only when the rows were written.
        m_written = r.written;
        rememberMapping();
    }
    return r.ok;
}

} // namespace qf::gui
