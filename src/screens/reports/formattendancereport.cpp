/*
 * Collects the activity type, the sort, one activity and the data-field ticks into an
 * AttendanceChoice, which each of the four actions passes to buildAttendanceReport. Picking a type
 * refills the activity list from attendanceActivities, and so does picking a sort once a type is
 * checked. The two previews hand the result to the previewer with a report or label layout. Email
 * Attendees mails the report's note to the addresses in its data, and Email Report exports to the
 * temporary folder and mails the file. The label and mail actions first overwrite the ticks, and
 * the changed ticks stay visible afterwards.
 */
#include "screens/reports/formattendancereport.h"

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "reports/namesaddresses.h"
#include "store/datamodule.h"
#include "toolkit/formparts.h"
#include "toolkit/reportexport.h"
#include "toolkit/reportpreview.h"
#include "toolkit/utilities.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf::gui {

using namespace qf::reports;

namespace {
// The item order must match the FileType values: the default id is int(FileType::Rtf), and
// FileType(checkedId()) converts the checked id back.
const QStringList FileTypeItems = {"HTML", "PDF", "RTF", "XLS"};
// Ids 0 to 3 of these items are passed as the sort to attendanceActivities.
const QStringList SortItems = {"Ascending Name", "Descending Name", "Ascending Date",
                               "Descending Date"};
} // namespace

TFormAttendanceReport::TFormAttendanceReport(TDataModuleQF& dm, QWidget* parent)
    : TChildForm(dm, parent) {
    setObjectName("FormAttendanceReport");
    build();
}

void TFormAttendanceReport::build() {
    QGroupBox *typeBox = nullptr, *sortBox = nullptr, *fileBox = nullptr;
    // No type is checked at first, so checkedId() is -1 until the user picks one.
    m_type = radioGroup("RadioGroupEvent", QStringLiteral("Activity Type"), attendanceTypeItems(),
                        this, &typeBox);
    m_sort = radioGroup("RadioGroupSort", QStringLiteral("Sort Direction"), SortItems, this,
                        &sortBox, 0);
    m_fileType = radioGroup("RadioGroupFileType", QStringLiteral("File Type"), FileTypeItems, this,
                            &fileBox, int(FileType::Rtf));
    connect(m_type, &QButtonGroup::idClicked, this, [this] { refill(); });
    // A sort clicked before any type would have no activities to list, so nothing is refilled.
    connect(m_sort, &QButtonGroup::idClicked, this, [this] {
        if (m_type->checkedId() >= 0)
            refill();
    });

    m_events = new QListWidget(this);
    m_events->setObjectName("ListBoxEvents");
    m_events->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* fieldsBox = new QGroupBox(QStringLiteral("Data Fields"), this);
    fieldsBox->setObjectName("GroupBoxAddress");
    fieldsBox->setToolTip(QStringLiteral("Name and Organization are automatically selected."));
    auto* fl = new QVBoxLayout(fieldsBox);
    fl->setSpacing(2);
    // The lambda captures fl and fieldsBox by reference and is used only inside build.
    auto tick = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), fieldsBox);
        c->setObjectName(QString::fromLatin1(name));
        fl->addWidget(c);
        return c;
    };
    m_prefix = tick("CheckBoxPrefix", "Prefix");
    m_address = tick("CheckBoxAddress", "Address");
    m_city = tick("CheckBoxCity", "City, State Zip");
    m_email = tick("CheckBoxEmail", "Email");
    m_phone = tick("CheckBoxPhone", "Phone");

    // These object names are the keys button() looks up below, so each name must match its connect
    // exactly.
    const QList<std::pair<const char*, const char*>> actions = {
        {"ButtonPreview", "Preview Report"},
        {"ButtonLabel", "Preview Labels"},
        {"ButtonEmailPeople", "Email Attendees"},
        {"ButtonEmailReport", "Email Report"}};
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (const auto& [name, caption] : actions) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
    }
    connect(button("ButtonPreview"), &QPushButton::clicked, this,
            &TFormAttendanceReport::ButtonPreviewClick);
    connect(button("ButtonLabel"), &QPushButton::clicked, this,
            &TFormAttendanceReport::ButtonLabelClick);
    connect(button("ButtonEmailPeople"), &QPushButton::clicked, this,
            &TFormAttendanceReport::ButtonEmailPeopleClick);
    connect(button("ButtonEmailReport"), &QPushButton::clicked, this,
            &TFormAttendanceReport::ButtonEmailReportClick);

    // The type and the sort on the left, the activities in the middle, the
    // data fields and the file type on the right, the actions below.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(10);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->addWidget(typeBox);
    left->addWidget(sortBox);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Activity Attended"), this));
    middle->addWidget(m_events, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fieldsBox);
    right->addWidget(fileBox);
    right->addStretch(1);
    body->addLayout(left);
    body->addLayout(middle, 1);
    body->addLayout(right);
    root->addLayout(body, 1);
    root->addLayout(bottom);
}

QCheckBox* TFormAttendanceReport::fieldBox(const QString& name) const {
    return findChild<QCheckBox*>(name);
}

QPushButton* TFormAttendanceReport::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// The list is emptied first, so a failed lookup leaves it empty rather than stale. Selecting row 0
// gives choice() an activity without a click.
void TFormAttendanceReport::refill() {
    m_events->clear();
    QStringList items;
    QString error;
    if (!attendanceActivities(dm(), m_type->checkedId(), m_sort->checkedId(), &items, &error)) {
        messages()->error(error);
        return;
    }
    m_events->addItems(items);
    if (m_events->count() > 0)
        m_events->setCurrentRow(0);
}

// With no current item the activity stays empty, and with no type checked the type is -1.
// buildAttendanceReport reports either case through its outcome.
AttendanceChoice TFormAttendanceReport::choice() const {
    AttendanceChoice c;
    c.type = m_type->checkedId();
    if (QListWidgetItem* item = m_events->currentItem())
        c.activity = item->text();
    c.prefix = m_prefix->isChecked();
    c.address = m_address->isChecked();
    c.city = m_city->isChecked();
    c.email = m_email->isChecked();
    c.phone = m_phone->isChecked();
    return c;
}

void TFormAttendanceReport::setChecks(bool prefix, bool address, bool city, bool email,
                                      bool phone) {
    m_prefix->setChecked(prefix);
    m_address->setChecked(address);
    m_city->setChecked(city);
    m_email->setChecked(email);
    m_phone->setChecked(phone);
}

// out is overwritten even on failure; only Ready counts as success, and any other outcome shows
// its message as an error.
bool TFormAttendanceReport::run(const AttendanceChoice& c, AttendanceReport* out) {
    *out = buildAttendanceReport(dm(), c);
    if (out->outcome != AttendanceReport::Ready) {
        messages()->error(out->message);
        return false;
    }
    return true;
}

void TFormAttendanceReport::ButtonPreviewClick() {
    const AttendanceChoice c = choice();
    AttendanceReport built;
    if (!run(c, &built))
        return;
    ReportRequest request;
    request.destination = Destination::Preview;
    request.origin = Origin::Attendance;
    request.titleText = built.title;
    request.printedOn = dm().state.today();
    // attendanceReportLayout returns the layout name and also fills fields of request through the
    // pointer.
    const QString layout = attendanceReportLayout(c, &request);
    reportPreviewer()->preview(layoutFor(layout, request), built.data, request, this, messages());
}

void TFormAttendanceReport::ButtonLabelClick() {
    // Labels keep the user's Prefix tick, force Address and City on, and turn Email and Phone off.
    setChecks(m_prefix->isChecked(), true, true, false, false);
    const AttendanceChoice c = choice();
    AttendanceReport built;
    if (!run(c, &built))
        return;
    ReportRequest request;
    request.destination = Destination::Preview;
    request.origin = Origin::Attendance;
    request.titleText = built.title;
    request.printedOn = dm().state.today();
    const QString layout = attendanceLabelsLayout(c, &request);
    reportPreviewer()->preview(layoutFor(layout, request), built.data, request, this, messages());
}

void TFormAttendanceReport::ButtonEmailPeopleClick() {
    // Only the Email tick is left on, so the report data carries the addresses that peopleMail
    // extracts.
    setChecks(false, false, false, true, false);
    AttendanceReport built;
    if (!run(choice(), &built))
        return;
    const PeopleMail mail = peopleMail(built.data);
    // One message with the note to every attendee, each address a blind
    // copy so that no attendee sees the others' addresses (a deliberate
    // choice; visible recipients can be added in the mail program).
    sendMailToMany(messages(), QStringLiteral("Quillfern: "), built.note, mail.addresses);
    // People without an address are named in a second message after the mail is handed over.
    if (!mail.missingNames.isEmpty())
        messages()->information(missingAddressMessage(mail.missingNames));
}

void TFormAttendanceReport::ButtonEmailReportClick() {
    TDataModuleQF& d = dm();
    const AttendanceChoice c = choice();
    AttendanceReport built;
    if (!run(c, &built))
        return;
    // The temporary folder is created on first need and reused afterwards.
    if (d.state.TempFolder.isEmpty())
        createTempFolder(d.state);
    ReportRequest request;
    request.destination = Destination::File;
    request.origin = Origin::Attendance;
    request.fileType = FileType(m_fileType->checkedId());
    request.filePath =
        exportFileName(d.state.TempFolder, attendanceBaseName(c.activity), request.fileType);
    request.titleText = built.title;
    request.printedOn = d.state.today();
    const QString layout = attendanceReportLayout(c, &request);
    QString error;
    bool cancelled = false;
    if (!exportReportWithProgress(layoutFor(layout, request), built.data, request, this, &error,
                                  &cancelled)) {
        // A cancelled export returns quietly; only a real failure shows its error.
        if (!cancelled)
            messages()->error(error);
        return;
    }
    sendMail(messages(), attendanceReportSubject(c.activity), attendanceReportBody(c.activity),
             request.filePath, QString(), QString());
}

void TFormAttendanceReport::prepareForPicture() {
    // The Class button is checked from code, which emits no idClicked, so the list is refilled
    // here.
    if (QAbstractButton* b = m_type->button(AttendClass)) {
        b->setChecked(true);
        refill();
    }
    m_address->setChecked(true);
    m_email->setChecked(true);
}

} // namespace qf::gui
