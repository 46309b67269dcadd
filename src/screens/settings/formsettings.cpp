/*
 * Builds and runs the Settings window: the constructor lays out the chapter boxes, the options and
 * six action rows, then fill() loads them from the settings file as it is on disk. Nothing is
 * saved while the person types. Closing, by the Close button or the window frame, runs closeEvent,
 * which calls saveSettings(). That checks the state, the months and a changed database location,
 * writes the file and copies the values into the data module; any failure keeps the window open.
 * Each action button runs one whole-database job and reports on the message line or in a message
 * box.
 */
#include "screens/settings/formsettings.h"

#include "status/evaluation.h"
#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/engine.h"
#include "toolkit/enteradvance.h"
#include "toolkit/helpwindow.h"
#include "toolkit/jobprogress.h"
#include "toolkit/urlopener.h"
#include "upkeep/maintenance.h"
#include "upkeep/safetycopy.h"
#include "upkeep/settingvalues.h"
#include "upkeep/synchronize.h"
#include "upkeep/transfer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>

namespace qf::gui {

namespace {

// Makes a line edit named for lookup by tests and pictures; a maxLength of zero or less leaves
// Qt's default limit in place.
QLineEdit* box(const char* name, int maxLength = 0) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A web address without a scheme gets "http://" in front of it.
QUrl webAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString t = text.trimmed();
    return QUrl(scheme.match(t).hasMatch() ? t : QStringLiteral("http://") + t);
}

} // namespace

TFormSettings::TFormSettings(TDataModuleQF& dm, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Window), m_dm(dm) {
    setObjectName("FormSettings");
    setWindowTitle(QStringLiteral("Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    installHelpKey(this, QStringLiteral("settings"), dm.messages());
    // The default picker is the Qt open-file dialog. Tests assign their own function, so no dialog
    // blocks them.
    openFile = [this](const QString& title, const QString& suggested) {
        return QFileDialog::getOpenFileName(this, title, suggested);
    };

    m_name = box("EditName");
    m_abbrev = box("EditAbbrev");
    m_address = box("EditAddress");
    m_city = box("EditCity");
    // Two characters at most: the state is stored as the code that saveSettings gets back from
    // maintenance::knownStateCode.
    m_state = box("EditState", 2);
    m_zip = box("EditZipCode");
    m_webpage = box("EditWebpage");
    m_webpage->setToolTip(QStringLiteral("Double-click to open the page in the browser."));
    // The filter turns a double-click on the webpage box into EditWebpageDblClick; see
    // eventFilter.
    m_webpage->installEventFilter(this);
    m_database = box("EditDatabase");
    m_browse = new QPushButton(QStringLiteral("...."));
    m_browse->setObjectName("ButtonBrowse");
    m_browse->setToolTip(QStringLiteral("Choose the database file (used from the next start)."));
    connect(m_browse, &QPushButton::clicked, this, &TFormSettings::ButtonBrowseClick);

    m_title =
        new QCheckBox(QStringLiteral("Use titles (Mr., Miss, Sir, Dr.) when printing labels"));
    m_title->setObjectName("CheckBoxTitle");
    m_meeting = new QCheckBox(QStringLiteral("Attending meetings affects activity status"));
    m_meeting->setObjectName("CheckBoxMeeting");
    m_initialCert = new QCheckBox(QStringLiteral("Must certify within"));
    m_initialCert->setObjectName("CheckBoxInitialCert");
    m_months = box("EditMonths", 2);
    m_months->setFixedWidth(m_months->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    // Watched so that leaving the box checks its number (EditMonthsExit).
    m_months->installEventFilter(this);
    m_up = new QToolButton;
    m_up->setObjectName("UpDownMonthsUp");
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton;
    m_down->setObjectName("UpDownMonthsDown");
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setFixedSize(16, 11);
        // Without focus, a click on an arrow leaves focus in the months box, so no FocusOut check
        // runs on each step; auto-repeat steps again and again while the arrow is held down.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepMonths(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepMonths(-1); });
    // Keeps the months box and its arrows enabled only while the check box is ticked. fill() sets
    // the same states itself, because setChecked with an unchanged value emits no toggled signal.
    connect(m_initialCert, &QCheckBox::toggled, this, [this](bool on) {
        m_months->setEnabled(on);
        m_up->setEnabled(on);
        m_down->setEnabled(on);
    });

    // Layout: the chapter boxes with their labels, the database location,
    // the options, the action buttons, the progress line and "Close".
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(5);
    int row = 0;
    // Captures row by reference: each call puts a label and its box on the next grid row, and the
    // label's buddy gives the box a keyboard shortcut.
    auto addBox = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row, 1);
        ++row;
    };
    addBox(QStringLiteral("Name"), m_name);
    addBox(QStringLiteral("Abbreviation"), m_abbrev);
    addBox(QStringLiteral("Address"), m_address);
    addBox(QStringLiteral("City"), m_city);
    // Wide enough for two wide letters plus room for the frame.
    m_state->setFixedWidth(m_state->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
    m_zip->setMaximumWidth(120);
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(m_state);
    stateZip->addSpacing(12);
    auto* zipLabel = new QLabel(QStringLiteral("Zip Code"));
    zipLabel->setBuddy(m_zip);
    stateZip->addWidget(zipLabel);
    stateZip->addWidget(m_zip);
    stateZip->addStretch(1);
    auto* stateLabel = new QLabel(QStringLiteral("State"));
    stateLabel->setBuddy(m_state);
    form->addWidget(stateLabel, row, 0);
    form->addLayout(stateZip, row, 1);
    ++row;
    addBox(QStringLiteral("Webpage"), m_webpage);
    auto* dbRow = new QHBoxLayout;
    dbRow->addWidget(m_database, 1);
    dbRow->addWidget(m_browse);
    m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 20);
    auto* dbLabel = new QLabel(QStringLiteral("Database Location"));
    dbLabel->setBuddy(m_database);
    form->addWidget(dbLabel, row, 0);
    form->addLayout(dbRow, row, 1);
    ++row;
    // The file open now, which --db or File, Open Chapter may have chosen
    // instead of the one the settings name.
    auto* inUse = new QLabel(
        QStringLiteral("In use now: %1").arg(QDir::toNativeSeparators(m_dm.databasePath())));
    inUse->setObjectName(QStringLiteral("LabelDatabaseInUse"));
    // Plain text, so a path holding "<" or "&" is shown as typed and not read as markup.
    inUse->setTextFormat(Qt::PlainText);
    inUse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inUse->setWordWrap(true);
    form->addWidget(inUse, row, 1);
    ++row;

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* months = new QHBoxLayout;
    months->setSpacing(4);
    months->addWidget(m_initialCert);
    months->addWidget(m_months);
    months->addLayout(arrows);
    months->addWidget(new QLabel(QStringLiteral("months of joining")));
    months->addStretch(1);

    auto* actions = new QGridLayout;
    actions->setHorizontalSpacing(8);
    actions->setVerticalSpacing(4);
    connect(addAction(actions, 0, "ButtonPack", QStringLiteral("Compact and repair the database")),
            &QPushButton::clicked, this, &TFormSettings::ButtonPackClick);
    connect(addAction(actions, 1, "ButtonTransfer",
                      QStringLiteral("Import data for a transferring member")),
            &QPushButton::clicked, this, &TFormSettings::ButtonTransferClick);
    connect(addAction(actions, 2, "ButtonImport", QStringLiteral("Synchronize databases")),
            &QPushButton::clicked, this, &TFormSettings::ButtonImportClick);
    connect(addAction(actions, 3, "ButtonStatus",
                      QStringLiteral("Update activity, graduation, certification, and milestone "
                                     "status")),
            &QPushButton::clicked, this, &TFormSettings::ButtonStatusClick);
    connect(addAction(actions, 4, "ButtonResetCert",
                      QStringLiteral("Reset all members to non-certified")),
            &QPushButton::clicked, this, &TFormSettings::ButtonResetCertClick);
    connect(
        addAction(actions, 5, "ButtonDelete", QStringLiteral("Delete all data from the database")),
        &QPushButton::clicked, this, &TFormSettings::ButtonDeleteClick);
    // Column 1 holds the labels and takes the spare width, so the small buttons in column 0 stay
    // together.
    actions->setColumnStretch(1, 1);

    m_message = new QLabel;
    m_message->setObjectName("LabelMessage");
    m_message->setFrameShape(QFrame::StyledPanel);
    m_message->setMinimumHeight(m_message->fontMetrics().height() + 8);
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setObjectName("ButtonOkay");
    connect(m_close, &QPushButton::clicked, this, &TFormSettings::ButtonOkayClick);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(10);
    root->addLayout(form);
    root->addWidget(m_title);
    root->addWidget(m_meeting);
    root->addLayout(months);
    root->addSpacing(4);
    root->addLayout(actions);
    root->addWidget(m_message);
    root->addLayout(bottom);
    // Fixed starting width, with the height the layout asks for.
    resize(560, sizeHint().height());

    // Enter in a box or check box moves to the next control.
    auto* enter = new EnterAdvance(this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_abbrev, m_address, m_city, m_state,
                                                      m_zip, m_webpage, m_database, m_title,
                                                      m_meeting, m_initialCert, m_months})
        enter->install(w);

    // Runs last, after every widget it writes to exists.
    fill();
}

// Adds one action row: a small fixed-size button in column 0, with its label as the tooltip, and
// the same text in column 1 as the button's buddy label. Returns the button so the caller can
// connect it.
QPushButton* TFormSettings::addAction(QGridLayout* grid, int row, const char* name,
                                      const QString& label) {
    auto* b = new QPushButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(22, 18);
    b->setToolTip(label);
    auto* l = new QLabel(label);
    l->setBuddy(b);
    grid->addWidget(b, row, 0);
    grid->addWidget(l, row, 1);
    return b;
}

void TFormSettings::fill() {
    // The file as it is now (the window edits the file, not what was read at start).
    Settings s = m_dm.settings();
    // With no settings path, only the settings held in memory are shown. A read error is reported,
    // and the window then shows the in-memory values, not a half-read file.
    if (!m_dm.settingsPath().isEmpty()) {
        QString error;
        if (!readSettings(m_dm.settingsPath(), s, &error)) {
            m_dm.messages()->error(error);
            s = m_dm.settings();
        }
    }
    m_name->setText(s.name);
    m_abbrev->setText(s.abbrev);
    m_address->setText(s.address);
    m_city->setText(s.city);
    m_state->setText(s.state);
    m_zip->setText(s.zipCode);
    m_webpage->setText(s.webpage);
    m_database->setText(s.databasePath);
    m_title->setChecked(s.useTitles);
    m_meeting->setChecked(s.meetingsAffectActivity);
    m_initialCert->setChecked(s.initialCertRequired);
    m_months->setEnabled(s.initialCertRequired);
    m_up->setEnabled(s.initialCertRequired);
    m_down->setEnabled(s.initialCertRequired);
    m_months->setText(QString::number(s.initialCertMonths));
}

void TFormSettings::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus goes to Close only on the first show. A later re-show leaves focus where the person
    // left it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_close->setFocus();
}

bool TFormSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_webpage && event->type() == QEvent::MouseButtonDblClick) {
        EditWebpageDblClick();
        // Returning true consumes the double-click, so the line edit does not also act on it.
        return true;
    }
    // Checked only while the box is enabled, so a disabled box, with certification off, is never
    // checked. The FocusOut is passed on and EditMonthsExit's result is ignored, so focus still
    // leaves after an error.
    if (watched == m_months && event->type() == QEvent::FocusOut && m_months->isEnabled())
        EditMonthsExit();
    return QDialog::eventFilter(watched, event);
}

void TFormSettings::showProgress(const QString& text) {
    m_message->setText(text);
    // repaint() draws the text at once. The jobs run on this thread, and a deferred update would
    // not appear until they return.
    m_message->repaint();
}

void TFormSettings::stepMonths(int by) {
    bool ok = false;
    const int n = m_months->text().trimmed().toInt(&ok);
    // Text that is not a number counts as 0, so "abc" plus 1 gives "1"; the result stays between 0
    // and MaxInitialCertMonths, so a step past either end leaves the value at that end.
    const int next = std::clamp((ok ? n : 0) + by, 0, MaxInitialCertMonths);
    m_months->setText(QString::number(next));
}

bool TFormSettings::EditMonthsExit() {
    int months = 0;
    bool adjusted = false;
    QString error;
    if (!maintenance::monthsValue(m_months->text(), &months, &adjusted, &error)) {
        m_dm.messages()->error(error);
        return false;
    }
    // The value was brought into range: the person is told, and the box shows the value that will
    // be used.
    if (adjusted) {
        m_dm.messages()->information(maintenance::MonthsMaximum);
        m_months->setText(QString::number(months));
    }
    return true;
}

void TFormSettings::EditWebpageDblClick() {
    if (m_webpage->text().trimmed().isEmpty())
        return;
    const QUrl url = webAddress(m_webpage->text());
    if (!openUrl(url))
        m_dm.messages()->error(
            QStringLiteral("No web browser could be started to show %1.").arg(url.toString()));
}

// The dialog starts at the current location. A cancel returns empty and leaves the box as it was;
// a chosen file is stored as an absolute path.
void TFormSettings::ButtonBrowseClick() {
    const QString path = openFile(QStringLiteral("Choose the database file"), m_database->text());
    if (!path.isEmpty())
        m_database->setText(QFileInfo(path).absoluteFilePath());
}

// The order matters: state, then months, then the location, all before anything is written. Each
// refusal reports and focuses the box at fault, so a failure writes nothing.
bool TFormSettings::saveSettings() {
    Messages& msg = *m_dm.messages();
    QString state;
    // An empty state is allowed and stored empty. Otherwise the stored value is the code
    // knownStateCode returns, not the raw text. An unknown state is cleared.
    if (!m_state->text().isEmpty()) {
        state = maintenance::knownStateCode(m_dm, m_state->text());
        if (state.isEmpty()) {
            msg.error(maintenance::StateNotFound);
            m_state->clear();
            m_state->setFocus();
            return false;
        }
    }
    int months = 0;
    bool adjusted = false;
    QString error;
    if (!maintenance::monthsValue(m_months->text(), &months, &adjusted, &error)) {
        msg.error(error);
        m_months->setFocus();
        return false;
    }
    Settings s = m_dm.settings();
    // Reads the file fresh so it can be compared with what is typed. A failed read here is not
    // reported and leaves the in-memory values.
    if (!m_dm.settingsPath().isEmpty())
        readSettings(m_dm.settingsPath(), s);
    // The location is only checked when it differs from the one in the file, so saving other
    // changes never contacts a server.
    if (m_database->text() != s.databasePath && !databaseLocationTaken(m_database->text())) {
        m_database->setFocus();
        return false;
    }
    s.name = m_name->text();
    s.abbrev = m_abbrev->text();
    s.address = m_address->text();
    s.city = m_city->text();
    s.state = state;
    s.zipCode = m_zip->text();
    s.webpage = m_webpage->text();
    s.databasePath = m_database->text();
    s.useTitles = m_title->isChecked();
    s.meetingsAffectActivity = m_meeting->isChecked();
    s.initialCertRequired = m_initialCert->isChecked();
    s.initialCertMonths = months;
    // With no settings path nothing is written, but the in-memory settings below are still
    // updated.
    if (!m_dm.settingsPath().isEmpty() && !writeSettings(m_dm.settingsPath(), s, &error)) {
        msg.error(error);
        return false;
    }
    // The options take effect at once; the database location at the next start.
    const QString databaseNow = m_dm.databasePath();
    // The in-memory settings keep the old database location, since a new one applies only from the
    // next start. The open file's path is saved before the assignment and set again after it, so
    // it stays the one in use.
    s.databasePath = m_dm.settings().databasePath;
    m_dm.settings() = s;
    m_dm.setDatabasePath(databaseNow);
    // Applies the options to the running program at once, without a restart.
    applyOptions(s, m_dm.state.options);
    return true;
}

bool TFormSettings::databaseLocationTaken(const QString& location) {
    // A location that is not a server address is accepted as it is, with no check of the file.
    if (!isServerLocation(location))
        return true;
    Messages& msg = *m_dm.messages();
    ServerAddress address;
    QString why;
    if (!parseServerLocation(location, &address, &why)) {
        msg.error(why);
        return false;
    }
    // A look at the server now rather than a chapter that is not found at
    // the next start.
    const QString conn =
        QStringLiteral("qf_settings_look_") + QUuid::createUuid().toString(QUuid::Id128);
    const bool reached = openServerConnection(conn, location, OpenMode::ReadOnly, &why);
    closeConnection(conn);
    if (reached)
        return true;
    // An unreachable server is kept only when the person answers Yes; No returns false and
    // saveSettings keeps the window open.
    return msg.confirm(why + QStringLiteral("\n\nKeep this database location for the next start?"),
                       ConfirmButtons::YesNo);
}

void TFormSettings::closeEvent(QCloseEvent* e) {
    // A failed save ignores the event, so the window stays open with the person's edits.
    if (!saveSettings()) {
        e->ignore();
        return;
    }
    // A chapter file that is not there is not made here (opening the usual
    // place would make an empty one): File, New Chapter does that.
    QString error;
    const QString location = m_dm.databasePath();
    const bool there = isServerLocation(location) || QFileInfo::exists(location);
    // After settings are saved, a database is opened only if none is connected and the location is
    // a server or an existing file. A failure to open is reported, but the window still closes.
    if (!m_dm.isConnected() && there && !m_dm.openDatabase(&error))
        m_dm.messages()->error(error);
    e->accept();
}

void TFormSettings::ButtonOkayClick() {
    // The flag is cleared before close() is called, so it stays cleared even if closeEvent refuses
    // the close.
    m_dm.state.AllowInterestLevelInsert = false;
    close();
}

void TFormSettings::ButtonPackClick() {
    showProgress(QString());
    // The inner block ends the JobProgress, and so its window, before the message line is set and
    // the table is reopened.
    PackOutcome outcome{false, false};
    {
        // The file is worked on as a copy until the end: Cancel leaves it as
        // it was.
        JobProgress progress(QStringLiteral("Compacting and repairing the database..."),
                             QStringLiteral("PackProgress"), this, progressDelayMs);
        outcome = maintenance::compactDatabase(m_dm, progress.control());
    }
    // Only a cancelled run writes its message to the line here.
    if (outcome.cancelled)
        showProgress(packMessage(outcome));
    // Reopens TableLocal only when a database is connected after the compact.
    if (m_dm.isConnected())
        m_dm.TableLocal.open();
}

void TFormSettings::ButtonTransferClick() {
    const QString memberPath = openFile(QStringLiteral("Choose file holding new member's data"),
                                        QString::fromLatin1(transfer::MemberFileName));
    if (memberPath.isEmpty())
        return;
    // The hours file is suggested in the folder of the member file just chosen.
    const QString hoursPath = openFile(
        QStringLiteral("Choose file holding new member's hours"),
        QFileInfo(memberPath).dir().filePath(QString::fromLatin1(transfer::HoursFileName)));
    showProgress(QStringLiteral("Importing the transferring member"));
    const transfer::TransferInResult r = transfer::transferIn(m_dm, memberPath, hoursPath);
    // On failure the line is cleared rather than left on "Importing".
    showProgress(r.ok ? QStringLiteral("Member %1 has been imported.").arg(r.memberId) : QString());
}

void TFormSettings::ButtonImportClick() {
    const QString other = openFile(QStringLiteral("Choose file holding data to import"),
                                   QStringLiteral("quillfern.db"));
    // A cancelled file choice still ends with "Synchronization Finished" on the line.
    if (other.isEmpty()) {
        showProgress(QStringLiteral("Synchronization Finished"));
        return;
    }
    maintenance::SyncPlan plan;
    QString error;
    // Planning only works out the changes; the database is not touched until the person agrees
    // below.
    if (!maintenance::planSynchronization(m_dm, other, &plan, &error)) {
        m_dm.messages()->error(error);
        return;
    }
    if (plan.isEmpty()) {
        m_dm.messages()->information(
            QStringLiteral("The participation records already match those of %1; nothing was "
                           "changed.")
                .arg(other));
        showProgress(QStringLiteral("Synchronization Finished"));
        return;
    }
    // Rows will be deleted as well as added: say how many before anything changes.
    // A server's chapter is copied into the folder of safety copies.
    const QString copyGoes = isServerLocation(m_dm.databasePath())
                                 ? QStringLiteral("into %1").arg(QDir::toNativeSeparators(
                                       maintenance::safetyCopyFolder(m_dm.databasePath())))
                                 : QStringLiteral("beside it");
    const QString question =
        QStringLiteral("Synchronizing with %1 changes this database's participation records:\n\n"
                       "%2\n\nA safety copy of this database is written %3 first. Go on?")
            .arg(other, maintenance::planSummary(plan).join(u'\n'), copyGoes);
    if (!m_dm.messages()->confirm(question, ConfirmButtons::OkCancel))
        return;
    maintenance::SyncResult r;
    {
        // Cancel takes back every row written; the file is as it was.
        JobProgress progress(QStringLiteral("Synchronizing with %1...").arg(other),
                             QStringLiteral("SyncProgress"), this, progressDelayMs);
        // SyncRun::Real writes the changes. Each step's text goes to the message line, and the
        // JobProgress control lets the run see Cancel.
        r = maintenance::applySynchronization(
            m_dm, plan, [this](const QString& t) { showProgress(t); }, maintenance::SyncRun::Real,
            progress.control());
    }
    // A failed run shows nothing further here.
    if (r.ok)
        m_dm.messages()->information(
            QStringLiteral("Synchronization Finished. The database as it was before is kept in %1.")
                .arg(r.safetyCopy));
}

void TFormSettings::ButtonStatusClick() {
    // Every table is closed before the evaluation starts.
    m_dm.closeAllTables();
    // A long evaluation can be cancelled; it then undoes what it wrote.
    QProgressDialog progress(QStringLiteral("Updating the members' standing..."),
                             QStringLiteral("Cancel"), 0, 0, this);
    progress.setObjectName(QStringLiteral("StatusProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    QElapsedTimer shown;
    shown.start();
    const status::EvaluationResult r = status::evaluateMemberStatus(
        m_dm,
        [&](const QString& t) {
            showProgress(t);
            // The message line changes on every step, but the dialog label and processEvents run
            // at most once every 50 ms. processEvents is what lets the dialog appear and a Cancel
            // click be seen while the work runs on this thread.
            if (shown.elapsed() >= 50) {
                shown.restart();
                progress.setLabelText(t);
                QApplication::processEvents();
            }
        },
        [this](QString* error) {
            // Called by the evaluation to write a safety copy tagged "before-evaluation"; it is
            // passed the error text to fill in.
            return maintenance::writeSafetyCopy(m_dm, QStringLiteral("before-evaluation"), error);
        },
        [&] { return progress.wasCanceled(); });
    progress.reset();
    // Nothing is reported after a failure or when no graduation dates or certifications were
    // removed.
    if (!r.ok() || r.removed.isEmpty())
        return;
    QString text = QStringLiteral("Graduation dates or certifications removed:\n\n%1")
                       .arg(status::removedReport(r));
    // The safety copy's path is added only when one was written.
    if (!r.safetyCopy.isEmpty())
        text +=
            QStringLiteral("\n\nThe database as it was before is kept in %1.").arg(r.safetyCopy);
    m_dm.messages()->information(text);
}

void TFormSettings::ButtonResetCertClick() {
    maintenance::resetCertification(m_dm);
}

void TFormSettings::ButtonDeleteClick() {
    // The message line is cleared first, so it shows nothing from an earlier job.
    showProgress(QString());
    maintenance::deleteAllData(m_dm);
}

} // namespace qf::gui
