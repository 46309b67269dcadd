/*
 * Builds the miscellaneous reports screen and carries out its three actions. Preview and Email
 * both go through runReport, which puts the checked report type, the raw date texts and the stored
 * abbreviation into a choice for buildMiscReport. It then either previews each returned part or
 * exports the report into the temporary folder and keeps the path in m_lastFile for the mail step.
 * The State Report button builds its rows from the same date boxes, resets the boxes to the
 * previous calendar year, writes a fixed-name file and mails it, with m_stateReportMode on for the
 * whole click. The abbreviation is read only in showActions, so reports use the value read when
 * the screen was last shown.
 */
#include "screens/reports/formmiscreport.h"

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/miscexport.h"
#include "reports/miscreports.h"
#include "reports/statereport.h"
#include "store/settings.h"
#include "toolkit/enteradvance.h"
#include "toolkit/formparts.h"
#include "toolkit/reportpreview.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/datebox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qf::gui {

using namespace qf::reports;

namespace {

// The checked id of this group is cast straight to FileType in runReport, and the default is
// passed as int(FileType::Rtf), so the ids of these captions have to line up with that
// enumeration.
const QStringList FileTypeItems = {"HTML", "PDF", "RTF", "XLS"};

// Switches a flag on for a scope and off again however the scope ends.
class ModeOn {
public:
    // Holds a reference to the flag, so the flag must outlive the guard; copying is deleted so
    // only one guard ever clears it.
    explicit ModeOn(bool& flag) : m_flag(flag) { m_flag = true; }
    // Runs on every exit from the scope, so the early error returns in ButtonAnnualClick also
    // leave the mode off.
    ~ModeOn() { m_flag = false; }
    ModeOn(const ModeOn&) = delete;
    ModeOn& operator=(const ModeOn&) = delete;

private:
    bool& m_flag;
};

} // namespace

TFormMiscReport::TFormMiscReport(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormMiscReport");
    build();
}

void TFormMiscReport::build() {
    TDataModuleQF& d = dm();
    QGroupBox *reportBox = nullptr, *fileBox = nullptr;
    m_reportType = radioGroup("RadioGroupReport", QStringLiteral("Report Type"), miscReportItems(),
                              this, &reportBox);
    m_fileType = radioGroup("RadioGroupFileType", QStringLiteral("File Type"), FileTypeItems, this,
                            &fileBox, int(FileType::Rtf));

    m_start = new DateBox(this);
    m_start->setObjectName("EditStart");
    m_end = new DateBox(this);
    m_end->setObjectName("EditEnd");
    for (DateBox* b : {m_start, m_end}) {
        // The lambdas capture the data module by reference, so both boxes rely on it living at
        // least as long as the form.
        b->setTodayFunction([&d] { return d.state.today(); });
        b->setInvalidHandler(
            [&d](const QString& t) { d.messages()->error(invalidDateMessage(t)); });
        b->setFixedWidth(110);
    }
    auto* note = new QLabel(QStringLiteral("Leave both dates blank if you wish a complete "
                                           "history, or want a state report for the previous "
                                           "calendar year."),
                            this);
    note->setObjectName("LabelDatesNote");
    note->setWordWrap(true);
    note->setMaximumWidth(300);

    m_preview = new QPushButton(QStringLiteral("Preview Report"), this);
    m_preview->setObjectName("ButtonPreview");
    m_annual = new QPushButton(QStringLiteral("State Report"), this);
    m_annual->setObjectName("ButtonAnnual");
    m_email = new QPushButton(QStringLiteral("Email Report"), this);
    m_email->setObjectName("ButtonEmail");
    connect(m_preview, &QPushButton::clicked, this, &TFormMiscReport::ButtonPreviewClick);
    connect(m_annual, &QPushButton::clicked, this, &TFormMiscReport::ButtonAnnualClick);
    connect(m_email, &QPushButton::clicked, this, &TFormMiscReport::ButtonEmailClick);

    // The report type on the left; the dates, the file type and the three
    // actions beside it.
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(20);
    auto* left = new QVBoxLayout;
    left->addWidget(reportBox);
    left->addStretch(1);
    root->addLayout(left);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    right->addLayout(dateRangeGrid(QStringLiteral("Start Date"), m_start,
                                   QStringLiteral("End Date"), m_end, this));
    right->addWidget(note);
    right->addWidget(fileBox);
    for (QPushButton* b : {m_preview, m_annual, m_email}) {
        b->setMinimumWidth(140);
        right->addWidget(b, 0, Qt::AlignLeft);
    }
    right->addStretch(1);
    root->addLayout(right);
    root->addStretch(1);

    // Links each widget to the next, giving four links for these five widgets: start, end, then
    // the three actions in their visual order.
    const QList<QWidget*> order = {m_start, m_end, m_preview, m_annual, m_email};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    enterAdvance()->install(m_start);
    enterAdvance()->install(m_end);
}

void TFormMiscReport::showActions() {
    // The state report mode is forced off here as well, so a newly shown screen never starts in
    // that mode.
    m_abbreviation = abbrevForReports(dm().settings());
    m_stateReportMode = false;
}

void TFormMiscReport::prepareForPicture() {
    if (QAbstractButton* b = m_reportType->button(MiscMemberHours))
        b->setChecked(true);
    // Fills the whole current calendar year, from 1 January to 31 December of today's year.
    m_start->setDate(QDate(dm().state.today().year(), 1, 1));
    m_end->setDate(QDate(dm().state.today().year(), 12, 31));
}

bool TFormMiscReport::runReport(bool toFile) {
    MiscChoice choice;
    // checkedId is -1 when no type is checked; that case comes back with no parts and is stopped
    // below without a message.
    choice.type = m_reportType->checkedId();
    choice.startText = m_start->text();
    choice.endText = m_end->text();
    choice.abbreviation = m_abbreviation;
    MiscReport built = buildMiscReport(dm(), choice);
    // A refused choice, such as a bad date range, comes back with the text to show.
    if (built.outcome != MiscReport::Ready) {
        messages()->error(built.message);
        return false;
    }
    if (built.parts.isEmpty())
        return false; // no report type chosen
    if (!toFile) {
        // Every part is previewed with the same request, one preview after another.
        built.request.destination = Destination::Preview;
        // The volunteer events: the events, then the event types.
        for (const MiscPart& part : built.parts)
            reportPreviewer()->preview(layoutFor(part.layout, built.request), part.data,
                                       built.request, this, messages());
        return true;
    }
    TDataModuleQF& d = dm();
    // The temporary folder is created only when the first file is about to be written.
    if (d.state.TempFolder.isEmpty())
        createTempFolder(d.state);
    // The type is valid here, because an unchecked type returns earlier with no parts; its caption
    // names both the file and the mail.
    const QString item = miscReportItems().value(choice.type);
    built.request.destination = Destination::File;
    built.request.fileType = FileType(m_fileType->checkedId());
    built.request.filePath = exportFileName(d.state.TempFolder, item + QStringLiteral(" Report"),
                                            built.request.fileType);
    QString error;
    if (!exportMiscReport(built, built.request, &error)) {
        messages()->error(error);
        return false;
    }
    // Set only after a successful export, so ButtonEmailClick never attaches an older file after a
    // failed run.
    m_lastFile = built.request.filePath;
    return true;
}

void TFormMiscReport::ButtonPreviewClick() {
    runReport(false);
}

void TFormMiscReport::ButtonEmailClick() {
    const int type = m_reportType->checkedId();
    // Checked here as well because runReport returns false silently when no type is chosen, and
    // the user would otherwise get no word at all.
    if (type < 0) {
        messages()->information(QStringLiteral("Please choose a report type first."));
        return;
    }
    // Nothing is mailed when the range was refused or no file was written.
    if (!runReport(true))
        return;
    const QString item = miscReportItems().value(type);
    sendMail(messages(), QStringLiteral("Quillfern ") + item + QStringLiteral(" records"),
             QStringLiteral("The attached document contains the ") + item +
                 QStringLiteral(" report. If you see anything incorrect on it, please contact "
                                "the record keeper immediately."),
             m_lastFile, QString(), QString());
}

void TFormMiscReport::ButtonAnnualClick() {
    // The guard keeps stateReportMode() true for the rest of this click, including every early
    // return.
    ModeOn mode(m_stateReportMode);
    TDataModuleQF& d = dm();
    const QDate today = d.state.today();
    // A half-filled range is refused before anything is collected or written.
    const StateReport r =
        buildStateReport(d, m_start->text(), m_end->text(), m_abbreviation, today);
    if (!r.ok) {
        messages()->error(r.error);
        return;
    }
    // The boxes end on the previous calendar year, as the donations and
    // service events used.
    m_start->setDate(QDate(today.year() - 1, 1, 1));
    m_start->setText(previousYearStart(today));
    m_end->setDate(QDate(today.year() - 1, 12, 31));
    m_end->setText(previousYearEnd(today));
    if (d.state.TempFolder.isEmpty())
        createTempFolder(d.state);
    // The file name is fixed, so every state report is written to the same path in the temporary
    // folder.
    const QString path = QDir(d.state.TempFolder).filePath(StateReportFileName);
    QString error;
    if (!writeStateReport(path, r.rows, &error)) {
        messages()->error(error);
        return;
    }
    // Recorded before the mail is handed over, so lastFile() names the state report even if
    // mailing fails.
    m_lastFile = path;
    sendMail(messages(), QStringLiteral("Quillfern State Report"), QString(), path, QString(),
             QString());
}

} // namespace qf::gui
