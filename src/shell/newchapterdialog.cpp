/*
 * Builds the New Chapter dialog and, on Create, makes the chapter file and records it in the
 * settings file. The constructor lays out length-limited line edits, a state combo whose first
 * entry is blank, and a file field whose Browse button goes through the replaceable chooseFile.
 * accept() runs create(), which checks the name and file, adds the .db suffix when none is given,
 * creates the empty database, then writes the entered details to the settings file. The dialog
 * closes, and createdFile() returns the path, only when every step succeeds.
 */
#include "shell/newchapterdialog.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/messages.h"
#include "store/schema.h"
#include "store/settings.h"
#include "toolkit/helpwindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf::gui {

// Tries numbers from 2 upward until a name is free. For example, with /x/Chapter.db and /x/Chapter
// 2.db taken, the result is /x/Chapter 3.db. completeBaseName keeps inner dots, so a.b.db becomes
// a.b 2.db. A free base is returned as given, while a numbered name is built from absolutePath.
QString freeFileName(const QString& base) {
    if (!QFileInfo::exists(base))
        return base;
    const QFileInfo fi(base);
    // A base with no suffix gets no trailing dot: a taken /x/Chapter gives /x/Chapter 2.
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() +
                                  QStringLiteral(" %1").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

NewChapterDialog::NewChapterDialog(TDataModuleQF& dm, const QString& suggestedFile, QWidget* parent)
    : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("NewChapterDialog"));
    setWindowTitle(QStringLiteral("New Chapter"));
    installHelpKey(this, QStringLiteral("firststart"), dm.messages());
    // Each edit gets an object name, so it can be found by name, and a maximum length that limits
    // typing.
    auto line = [](const char* name, int width) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        return e;
    };
    // The widths the settings file's readers and the reports expect.
    m_name = line("EditName", 50);
    m_abbrev = line("EditAbbrev", 15);
    m_address = line("EditAddress", 50);
    m_city = line("EditCity", 30);
    m_zip = line("EditZip", 10);
    m_state = new QComboBox;
    m_state->setObjectName(QStringLiteral("ComboState"));
    // The blank entry carries an empty code, so leaving the state unchosen stores an empty state
    // in the settings.
    m_state->addItem(QString(), QString());
    for (const auto& [code, name] : stateRows())
        m_state->addItem(code + QStringLiteral(" - ") + name, code);
    // 32767 is QLineEdit's own default maximum, so a path is never cut short.
    m_file = line("EditFile", 32767);
    // The path is shown with native separators; create() converts them back before using it.
    m_file->setText(QDir::toNativeSeparators(suggestedFile));
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    browse->setObjectName(QStringLiteral("ButtonBrowse"));
    chooseFile = [](QWidget* p, const QString& start) {
        return QFileDialog::getSaveFileName(p, QStringLiteral("Where to keep the chapter file"),
                                            start, QStringLiteral("Chapter files (*.db)"));
    };
    // An empty answer from chooseFile (cancelled) leaves the field as it was.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile(this, m_file->text());
        if (!path.isEmpty())
            m_file->setText(QDir::toNativeSeparators(path));
    });

    auto* intro = new QLabel(
        QStringLiteral("An empty chapter file is made with these details. They can be changed "
                       "later in File, Settings."));
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Chapter &name"), m_name);
    form->addRow(QStringLiteral("&Abbreviation"), m_abbrev);
    form->addRow(QStringLiteral("A&ddress"), m_address);
    form->addRow(QStringLiteral("&City"), m_city);
    form->addRow(QStringLiteral("&State"), m_state);
    form->addRow(QStringLiteral("&ZIP code"), m_zip);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto* fileLabel = new QLabel(QStringLiteral("Chapter &file"));
    fileLabel->setBuddy(m_file);
    form->addRow(fileLabel, fileRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Create"));
    // accepted goes to the overridden accept(), so a failed create() keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(intro);
    column->addLayout(form);
    column->addWidget(buttons);
    resize(520, sizeHint().height());
}

// The dialog closes only after create() succeeds; otherwise it stays open with its error shown, so
// the user can correct it.
void NewChapterDialog::accept() {
    if (create())
        QDialog::accept();
}

// Steps run in order: validate, create the file, then write the settings. Each failure shows a
// message and returns false, leaving m_created empty.
bool NewChapterDialog::create() {
    Messages& msg = *m_dm.messages();
    if (m_name->text().trimmed().isEmpty()) {
        msg.error(QStringLiteral("Please enter the chapter's name."));
        m_name->setFocus();
        return false;
    }
    // Whitespace is trimmed and native separators are undone, so a field holding only spaces
    // counts as empty.
    const QString file = QDir::fromNativeSeparators(m_file->text().trimmed());
    if (file.isEmpty()) {
        msg.error(QStringLiteral("Please choose where to keep the chapter file."));
        m_file->setFocus();
        return false;
    }
    // A name without a suffix gets the chapter files' own, so Open Chapter
    // finds it among them.
    QString path = QFileInfo(file).absoluteFilePath();
    // For example, C:/Club/Ours becomes C:/Club/Ours.db, while Ours.sqlite keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".db");
    QString error;
    if (!createChapterDatabase(path, &error)) {
        msg.error(error);
        m_file->setFocus();
        return false;
    }
    // Starts from the in-memory settings, then re-reads the file when there is one, so values this
    // dialog does not show keep what the file holds.
    Settings s = m_dm.settings();
    if (!m_dm.settingsPath().isEmpty())
        readSettings(m_dm.settingsPath(), s);
    s.name = m_name->text().trimmed();
    s.abbrev = m_abbrev->text().trimmed();
    s.address = m_address->text().trimmed();
    s.city = m_city->text().trimmed();
    s.state = m_state->currentData().toString();
    s.zipCode = m_zip->text().trimmed();
    s.databasePath = path;
    // With no settings path, nothing is written, and the chapter is known only to the in-memory
    // settings.
    if (!m_dm.settingsPath().isEmpty() && !writeSettings(m_dm.settingsPath(), s, &error)) {
        // Without the settings the new file would be an orphan: take it back.
        QFile::remove(path);
        msg.error(error);
        return false;
    }
    // The in-memory settings and options change only after the file write succeeds.
    m_dm.settings() = s;
    applyOptions(s, m_dm.state.options);
    m_created = path;
    return true;
}

} // namespace qf::gui
