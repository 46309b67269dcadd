/*
 * Shows the progress window for carrying a chapter database over, and wraps the two ways of
 * starting that work. TFormUpdate acts as the upgrade's progress object: run() shows it
 * application-modal and puts itself into the request. While copying, upgrade::upgradeDatabase then
 * calls tableStarted, rowsCopied and cancelRequested. carryOverOpenDatabase closes the open
 * database, upgrades it in place and reopens it. carryOverAccessFile writes to
 * upgrade::defaultTargetFor's path and, when the Access path came from the settings, points the
 * settings at the new file. Both report through the data module's messages.
 */
#include "shell/upgradewindow.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/inifile.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf::gui {

namespace {

// The fixed failure message, a blank line, then the upgrade's own error text.
QString failureText(const upgrade::UpgradeResult& res) {
    return QString::fromLatin1(upgrade::UpgradeFailedMessage) + "\n\n" + res.error;
}

// A cancel is no failure: the user is told that nothing changed.
void reportFailure(TDataModuleQF& dm, const upgrade::UpgradeResult& res) {
    if (res.cancelled)
        dm.messages()->information(QString::fromLatin1(upgrade::UpgradeCancelledMessage));
    else
        dm.messages()->error(failureText(res));
}

// Copies the settings path, options and fixed today from the data module. The in-place carry-over
// passes the same path twice. run() fills in progress later.
upgrade::UpgradeRequest requestFor(TDataModuleQF& dm, const QString& oldPath,
                                   const QString& newPath) {
    upgrade::UpgradeRequest r;
    r.oldPath = oldPath;
    r.newPath = newPath;
    r.settingsPath = dm.settingsPath();
    r.options = dm.state.options;
    r.today = dm.state.fixedToday;
    return r;
}

// Reads the settings again, so that what the carry-over wrote applies now.
void reloadSettings(TDataModuleQF& dm) {
    // Loading the settings can replace the database path. Saving it first and restoring it
    // afterwards keeps the path the caller had. Without a settings path, nothing is reloaded.
    const QString keep = dm.databasePath();
    if (dm.settingsPath().isEmpty())
        return;
    QString error;
    if (!dm.loadSettings(dm.settingsPath(), &error))
        dm.messages()->error(error);
    dm.setDatabasePath(keep);
}

} // namespace

TFormUpdate::TFormUpdate(QWidget* parent) : QDialog(parent) {
    setObjectName("FormUpdate");
    setWindowTitle(QString::fromLatin1(upgrade::WindowCaption));
    // With no close button, the only control left during the copy is Cancel, which only sets a
    // flag.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Updating Table: ")));
    m_table = new QLabel;
    m_table->setObjectName("LabelTable");
    QFont bold = m_table->font();
    bold.setBold(true);
    m_table->setFont(bold);
    row->addWidget(m_table, 1);
    column->addLayout(row);
    auto* warning = new QLabel(QStringLiteral("Warning: Depending on the computer speed and "
                                              "database size,\n this may take a while!"));
    warning->setObjectName("LabelWarning");
    column->addWidget(warning);
    auto* bars = new QGridLayout;
    bars->addWidget(new QLabel(QStringLiteral("Table Progress")), 0, 0);
    m_tableBar = new QProgressBar;
    m_tableBar->setObjectName("ProgressTable");
    // The table bar counts tables in the copy plan. The overall bar starts at 0..1 and is rescaled
    // from the row totals that the copy reports.
    m_tableBar->setRange(0, int(upgrade::copyPlan().size()));
    m_tableBar->setValue(0);
    bars->addWidget(m_tableBar, 0, 1);
    bars->addWidget(new QLabel(QStringLiteral("Overall Progress")), 1, 0);
    m_overallBar = new QProgressBar;
    m_overallBar->setObjectName("ProgressOverall");
    m_overallBar->setRange(0, 1);
    m_overallBar->setValue(0);
    bars->addWidget(m_overallBar, 1, 1);
    column->addLayout(bars);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName("ButtonCancel");
    // The copy stops only when it next calls cancelRequested. The button disables itself so a
    // second click does nothing.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        m_cancel->setEnabled(false);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    setMinimumWidth(420);
}

// Events are processed at most once per 50 ms, and on the first call, while the timer is still
// invalid. For example, 10000 rows copied over one second give about 20 passes.
bool TFormUpdate::cancelRequested() {
    // Asked after every row: the window's events (a click on Cancel) are let
    // through a few times a second.
    if (!m_answered.isValid() || m_answered.elapsed() >= 50) {
        m_answered.start();
        QApplication::processEvents();
    }
    return m_cancelled;
}

QString TFormUpdate::tableCaption() const {
    return m_table->text();
}

// An empty caption keeps the previous one, and position is clipped to the bar's maximum. A total
// of 0 becomes 1, so the bar stays 0..1 rather than 0..0, which QProgressBar draws as a busy
// indicator.
void TFormUpdate::tableStarted(int position, const QString& caption, qint64 copied, qint64 total) {
    if (!caption.isEmpty())
        m_table->setText(caption);
    m_tableBar->setValue(std::min(position, m_tableBar->maximum()));
    m_overallBar->setMaximum(int(std::max<qint64>(total, 1)));
    m_overallBar->setValue(int(copied));
    // Painted at once, because the event loop does not run during the copy except through
    // cancelRequested.
    repaint();
}

void TFormUpdate::rowsCopied(qint64 copied, qint64 total) {
    m_overallBar->setMaximum(int(std::max<qint64>(total, 1)));
    m_overallBar->setValue(int(copied));
}

upgrade::UpgradeResult TFormUpdate::run(upgrade::UpgradeRequest request) {
    // Nothing else may be touched while the files are being carried over.
    setWindowModality(Qt::ApplicationModal);
    // Resets the flag and re-enables Cancel, so the same window can run another upgrade.
    m_cancelled = false;
    m_cancel->setEnabled(true);
    show();
    repaint();
    // The wait cursor stays on until upgradeDatabase returns, whether the copy succeeds, fails or
    // is cancelled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    request.progress = this;
    upgrade::UpgradeResult res = upgrade::upgradeDatabase(request);
    QApplication::restoreOverrideCursor();
    m_cancel->setEnabled(false);
    return res;
}

bool carryOverOpenDatabase(TDataModuleQF& dm) {
    const QString path = dm.databasePath();
    // The file is both source and target, so it is closed before the copy starts.
    dm.closeDatabase();
    upgrade::UpgradeResult res;
    {
        // The inner scope destroys the progress window before any message box is shown.
        TFormUpdate w;
        res = w.run(requestFor(dm, path, path));
    }
    QString error;
    if (!res.ok) {
        reportFailure(dm, res);
        // The program goes on with the old database as it was.
        if (!dm.openDatabase(&error))
            dm.messages()->error(error);
        return false;
    }
    // The settings are reloaded before reopening, so what the carry-over wrote applies. A failed
    // reopen reports its error and returns false.
    reloadSettings(dm);
    if (!dm.openDatabase(&error)) {
        dm.messages()->error(error);
        return false;
    }
    QStringList text{QString::fromLatin1(upgrade::UpgradeDoneMessage)};
    text << upgrade::carryOverNotes(res, path);
    dm.messages()->information(text.join(QStringLiteral("\n\n")));
    return true;
}

// Returns the database path to use from now on: the target after a successful or earlier
// carry-over, else accessPath unchanged.
QString carryOverAccessFile(TDataModuleQF& dm, const QString& accessPath, bool fromSettings,
                            QWidget* parent) {
    const QString target = upgrade::defaultTargetFor(accessPath);
    // Errors while writing Program/Database are reported, but the target is still returned.
    auto useTarget = [&] {
        if (fromSettings) {
            IniFile ini;
            QString error;
            if (!ini.load(dm.settingsPath(), &error)) {
                dm.messages()->error(error);
            } else {
                ini.setValue("Program", "Database", target);
                if (!ini.save(&error))
                    dm.messages()->error(error);
            }
            reloadSettings(dm);
        }
        return target;
    };
    if (QFileInfo::exists(target)) {
        // Carried over before: the new file is the chapter's database now.
        if (upgrade::carriedOverFrom(target, accessPath))
            return useTarget();
        // A file of that name made some other way is no carry-over of this
        // one: it is left alone, and so is the Access file.
        dm.messages()->error(QStringLiteral("%1 cannot be carried over: %2 already exists and was "
                                            "not made from it. Both files are left as they are; "
                                            "move %2 away, or choose it as the chapter database "
                                            "in the settings.")
                                 .arg(accessPath, target));
        return accessPath;
    }
    upgrade::UpgradeResult res;
    {
        TFormUpdate w(parent);
        // UpgradeRunning is true only while run() is copying.
        dm.state.UpgradeRunning = true;
        res = w.run(requestFor(dm, accessPath, target));
        dm.state.UpgradeRunning = false;
    }
    if (!res.ok) {
        reportFailure(dm, res);
        return accessPath;
    }
    // When fromSettings is set, useTarget reloads the settings a second time, after writing the
    // new database path.
    reloadSettings(dm);
    const QString path = useTarget();
    QStringList text{QString::fromLatin1(upgrade::UpgradeDoneMessage),
                     QStringLiteral("The Access database %1 was carried into %2; it is left as "
                                    "it was.")
                         .arg(accessPath, target)};
    text << upgrade::carryOverNotes(res, accessPath);
    dm.messages()->information(text.join(QStringLiteral("\n\n")));
    return path;
}

} // namespace qf::gui
