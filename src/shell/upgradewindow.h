#pragma once
// The upgrade window and the carry-over as the program runs it at start-up:
// for a database of version 1.6 up to 2.2 found by the version gate, and for
// an Access file named as the database.

#include "upgrade/carryover.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

// "Quillfern Data Structure Update": the table being copied, the warning,
// the table progress (27 tables), the overall progress (rows) and Cancel,
// which stops the carry-over and leaves every file as it was. The window is
// modal while the carry-over runs, and answers a few times a second.
class TFormUpdate : public QDialog, public upgrade::UpgradeProgress {
    Q_OBJECT
public:
    explicit TFormUpdate(QWidget* parent = nullptr);

    // Shows the window and runs the carry-over inside that showing; the
    // window stays shown with its last state until the caller closes it.
    upgrade::UpgradeResult run(upgrade::UpgradeRequest request);

    void tableStarted(int position, const QString& caption, qint64 copied, qint64 total) override;
    void rowsCopied(qint64 copied, qint64 total) override;
    bool cancelRequested() override;

    QString tableCaption() const;
    QProgressBar* tableProgress() const { return m_tableBar; }
    QProgressBar* overallProgress() const { return m_overallBar; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_table;
    QProgressBar* m_tableBar;
    QProgressBar* m_overallBar;
    QPushButton* m_cancel;
    QElapsedTimer m_answered;
    bool m_cancelled = false;
};

// The carry-over of the open database (an older structure) in its own
// place, with the window shown: the old file stays beside it as
// "quillfern.old". On success the database is opened again, the settings
// are read again and "Database has been updated." is shown; on failure the
// error says why and the old database is opened again as it was. Runs with
// UpgradeRunning raised by the version gate.
bool carryOverOpenDatabase(TDataModuleQF& dm);

// The database to open when the configured one is an Access file: the
// file is carried into a new chapter database beside it (same name, ".db")
// and that file's path returned; the Access file is left untouched. When
// the database came from the settings file (fromSettings), the settings
// then name the new file. A file carried over before is opened as it is.
// On failure the error is shown and the Access path returned unchanged.
QString carryOverAccessFile(TDataModuleQF& dm, const QString& accessPath, bool fromSettings,
                            QWidget* parent = nullptr);

} // namespace qf::gui
