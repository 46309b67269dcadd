#pragma once
// File, Import: rows of a CSV file (a spreadsheet's export) into a table.
// The first rows are shown, each header gets a column (suggested from the
// names, remembered for the next file), Check lists the rows the rules
// would refuse with their reasons, and only Import writes, all or nothing.

#include "upkeep/importfile.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qf {
class TDataModuleQF;
class Table;
} // namespace qf

namespace qf::gui {

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(TDataModuleQF& dm, QWidget* parent = nullptr);

    // Reads the file and shows its first rows and the suggested columns.
    bool loadFile(const QString& path);
    void setTable(const QString& tableName);
    // The column chosen for each header (-1: left out).
    QList<int> columns() const;
    // Chooses the column of the header at index (by the column's name;
    // empty leaves the header out).
    void setColumn(int header, const QString& column);

    // Check: every row through the rules, nothing written. True when no row
    // is refused.
    bool check();
    // Import: all or nothing. True when the rows were written.
    bool runImport();

    QTableWidget* mappingGrid() const { return m_mapping; }
    QTableWidget* previewGrid() const { return m_preview; }
    QListWidget* refusedList() const { return m_refused; }
    QLabel* summary() const { return m_summary; }
    QPushButton* importButton() const { return m_import; }
    int rowsWritten() const { return m_written; }

    // Replaceable for tests: asks for the file to read (empty: cancelled).
    std::function<QString(QWidget*)> chooseFile;

private:
    Table* table() const;
    void fillMapping();
    void mappingChanged();
    void rememberMapping();
    QHash<QString, QString> rememberedMapping() const;
    QString memoryFile() const;
    void showResult(const ImportResult& r, bool trial);
    // " Left out (no column chosen): "A", "B"." or empty.
    QString leftOutNote() const;

    TDataModuleQF& m_dm;
    ImportFile m_file;
    QLineEdit* m_path = nullptr;
    QComboBox* m_table = nullptr;
    QTableWidget* m_mapping = nullptr;
    QTableWidget* m_preview = nullptr;
    QListWidget* m_refused = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_import = nullptr;
    int m_written = 0;
};

} // namespace qf::gui
