/*
 * Builds the names-and-addresses screen. A group radio choice decides which of the other controls
 * apply: the data-field and contact-type ticks, member type and activity, two lists for moving
 * expertise or interest entries, a minimum level and the file type. Each action reads the controls
 * into a PeopleChoice through choice() and passes it to run(), which refuses a missing group and
 * calls buildPeopleReport. The action then previews the report, previews labels, mails the listed
 * people, or exports a file and mails it. groupClicked resets the dependent controls on every
 * group change and fills the left list from the database; the label and people-mail actions
 * overwrite the data-field ticks before reading the choice.
 */
#include "screens/reports/formpeoplereport.h"

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "store/datamodule.h"
#include "toolkit/behaviours.h"
#include "toolkit/formparts.h"
#include "toolkit/reportexport.h"
#include "toolkit/reportpreview.h"
#include "toolkit/utilities.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf::gui {

using namespace qf::reports;

namespace {

const QStringList FileTypeItems = {"HTML", "PDF", "RTF", "XLS"};

// The object name is what fieldBox looks the tick box up by, so it has to be unique on the form.
QCheckBox* tick(const char* name, const char* caption, QWidget* parent, QLayout* layout) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    layout->addWidget(c);
    return c;
}

// Clears a radio group (no button checked).
void clearChoice(QButtonGroup* g) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

// Extended selection lets several entries be moved at once; sorting keeps both lists alphabetical
// even though moved items are appended at the end.
QListWidget* selectionList(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSortingEnabled(true);
    return l;
}

} // namespace

TFormPeopleReport::TFormPeopleReport(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormPeopleReport");
    build();
}

void TFormPeopleReport::build() {
    QGroupBox *groupBox = nullptr, *fileBox = nullptr;
    m_group = radioGroup("RadioGroupPeople", QStringLiteral("Group"), peopleGroupItems(), this,
                         &groupBox);
    m_memberType = radioGroup("RadioGroupMembers", QStringLiteral("Member Type"), memberTypeItems(),
                              this, &m_memberTypeBox);
    m_activity = radioGroup("RadioGroupActivity", QStringLiteral("Member Activity"),
                            memberActivityItems(), this, &m_activityBox);
    m_fileType = radioGroup("RadioGroupFileType", QStringLiteral("File Type"), FileTypeItems, this,
                            &fileBox, int(FileType::Rtf));
    // Only a click on the group resets the dependent controls; setting the group from code must
    // call groupClicked itself, as prepareForPicture does.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { groupClicked(); });

    m_fieldsBox = new QGroupBox(QStringLiteral("Data Fields"), this);
    m_fieldsBox->setObjectName("GroupBoxAddress");
    m_fieldsBox->setToolTip(QStringLiteral("Name and Organization are automatically selected."));
    auto* fl = new QVBoxLayout(m_fieldsBox);
    fl->setSpacing(2);
    m_prefix = tick("CheckBoxPrefix", "Prefix", m_fieldsBox, fl);
    m_address = tick("CheckBoxAddress", "Address", m_fieldsBox, fl);
    m_city = tick("CheckBoxCity", "City, State Zip", m_fieldsBox, fl);
    m_email = tick("CheckBoxEmail", "Email", m_fieldsBox, fl);
    m_phone = tick("CheckBoxPhone", "Phone", m_fieldsBox, fl);

    m_contactBox = new QGroupBox(QStringLiteral("Contact Type"), this);
    m_contactBox->setObjectName("GroupBoxContacts");
    m_contactBox->setToolTip(QStringLiteral(
        "Leaving all boxes unchecked will give the same result as selecting All Contacts."));
    auto* cl = new QVBoxLayout(m_contactBox);
    cl->setSpacing(2);
    m_training = tick("CheckBoxTraining", "Advanced Training", m_contactBox, cl);
    m_classes = tick("CheckBoxClasses", "Classes", m_contactBox, cl);
    m_trips = tick("CheckBoxTrips", "Field Trips", m_contactBox, cl);
    m_events = tick("CheckBoxEvents", "Volunteer Events", m_contactBox, cl);
    m_allContacts = tick("CheckBoxAll", "All Contacts", m_contactBox, cl);

    m_all = selectionList("ListBoxAll", this);
    m_selected = selectionList("ListBoxSelected", this);
    m_minimum = new QLineEdit(this);
    m_minimum->setObjectName("EditMinimum");
    m_minimum->setFixedWidth(60);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(6);
    lists->addWidget(new QLabel(QStringLiteral("Expertise or Interest"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Selected Expertise or Interest"), this), 0, 2);
    lists->addWidget(m_all, 1, 0);
    lists->addWidget(m_selected, 1, 2);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    // Each entry holds the object name, the caption, whether items go toward the selected list and
    // whether the whole list moves.
    const QList<std::tuple<const char*, const char*, bool, bool>> moveButtons = {
        {"ButtonMoveOne", ">", true, false},
        {"ButtonMoveAll", ">>", true, true},
        {"ButtonRemoveOne", "<", false, false},
        {"ButtonRemoveAll", "<<", false, true}};
    for (const auto& [name, caption, toSelected, all] : moveButtons) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(40);
        // Copied into plain bools because structured bindings cannot be captured by a lambda
        // before C++20.
        const bool forward = toSelected, whole = all;
        connect(b, &QPushButton::clicked, this, [this, forward, whole] {
            if (forward)
                move(m_all, m_selected, whole);
            else
                move(m_selected, m_all, whole);
        });
        moves->addWidget(b);
    }
    moves->addStretch(1);
    lists->addLayout(moves, 1, 1);
    auto* minRow = new QHBoxLayout;
    minRow->addWidget(new QLabel(QStringLiteral("Minimum Expertise or Interest Level:"), this));
    minRow->addWidget(m_minimum);
    minRow->addStretch(1);
    lists->addLayout(minRow, 2, 0, 1, 3);

    // These buttons are connected below by looking them up by object name, so the names here and
    // in the connect calls must match.
    const QList<std::pair<const char*, const char*>> actions = {
        {"ButtonPreview", "Preview Report"},
        {"ButtonLabel", "Preview Labels"},
        {"ButtonEmailPeople", "Email People"},
        {"ButtonEmailReport", "Email Report"}};
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (const auto& [name, caption] : actions) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
    }
    connect(button("ButtonPreview"), &QPushButton::clicked, this,
            &TFormPeopleReport::ButtonPreviewClick);
    connect(button("ButtonLabel"), &QPushButton::clicked, this,
            &TFormPeopleReport::ButtonLabelClick);
    connect(button("ButtonEmailPeople"), &QPushButton::clicked, this,
            &TFormPeopleReport::ButtonEmailPeopleClick);
    connect(button("ButtonEmailReport"), &QPushButton::clicked, this,
            &TFormPeopleReport::ButtonEmailReportClick);

    // The group and the data fields on the left; the contact types and
    // the members' choices in the middle; the lists on the right; file
    // type and actions along the bottom.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(10);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->addWidget(groupBox);
    left->addWidget(m_fieldsBox);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_contactBox);
    middle->addWidget(m_memberTypeBox);
    middle->addWidget(m_activityBox);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(lists);
    right->addWidget(fileBox);
    right->addStretch(1);
    body->addLayout(left);
    body->addLayout(middle);
    body->addLayout(right, 1);
    root->addLayout(body, 1);
    root->addLayout(bottom);

    // Nothing is chosen at first: the screen is as a group click leaves it.
    groupClicked();
    m_fieldsBox->setEnabled(true);
}

// Returns nullptr when no tick box of that object name exists.
QCheckBox* TFormPeopleReport::fieldBox(const QString& name) const {
    return findChild<QCheckBox*>(name);
}

QPushButton* TFormPeopleReport::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// On the first call from build no group is checked, so g is -1 and every group-dependent box is
// disabled with both lists empty.
void TFormPeopleReport::groupClicked() {
    const int g = m_group->checkedId();
    clearChoice(m_memberType);
    clearChoice(m_activity);
    // Member type and activity apply only to Members, the contact types only to Contacts, and the
    // minimum level to both.
    m_memberTypeBox->setEnabled(g == Members);
    m_activityBox->setEnabled(g == Members);
    m_fieldsBox->setEnabled(true);
    for (QCheckBox* c : {m_training, m_classes, m_trips, m_events, m_allContacts})
        c->setChecked(false);
    m_contactBox->setEnabled(g == Contacts);
    // All five data-field ticks are cleared on every group change.
    setChecks(false, false, false, false, false);
    m_all->clear();
    m_selected->clear();
    m_minimum->clear();
    m_minimum->setEnabled(g == Contacts || g == Members);
    // Only the left list is filled; entries the user had selected are lost, because both lists
    // were cleared above.
    if (g == Contacts)
        m_all->addItems(queryList(dm(), "select Expertise from ContactExpertise"));
    else if (g == Members)
        m_all->addItems(queryList(dm(), "select Interest from Interests"));
}

// With items 0 to 4 and items 1 and 3 selected, the loop visits 4, then takes 3, visits 2, takes 1
// and visits 0. The target re-sorts itself, so the order of arrival does not matter.
void TFormPeopleReport::move(QListWidget* from, QListWidget* to, bool all) {
    // From the last item to the first, so the positions still to visit
    // stay where they are.
    for (int i = from->count() - 1; i >= 0; --i) {
        if (!all && !from->item(i)->isSelected())
            continue;
        to->addItem(from->takeItem(i));
    }
    // Leaves nothing selected in the target, so the entries just moved are not picked up by the
    // next move back.
    to->clearSelection();
}

void TFormPeopleReport::setChecks(bool prefix, bool address, bool city, bool email, bool phone) {
    m_prefix->setChecked(prefix);
    m_address->setChecked(address);
    m_city->setChecked(city);
    m_email->setChecked(email);
    m_phone->setChecked(phone);
}

// Unchecked radio groups give -1, the selected entries come in list order, and the minimum level
// is passed as raw text without checking.
PeopleChoice TFormPeopleReport::choice() const {
    PeopleChoice c;
    c.group = m_group->checkedId();
    c.prefix = m_prefix->isChecked();
    c.address = m_address->isChecked();
    c.city = m_city->isChecked();
    c.email = m_email->isChecked();
    c.phone = m_phone->isChecked();
    c.training = m_training->isChecked();
    c.classes = m_classes->isChecked();
    c.trips = m_trips->isChecked();
    c.events = m_events->isChecked();
    c.allContacts = m_allContacts->isChecked();
    c.memberType = m_memberType->checkedId();
    c.activity = m_activity->checkedId();
    for (int i = 0; i < m_selected->count(); ++i)
        c.selected << m_selected->item(i)->text();
    c.minimum = m_minimum->text();
    return c;
}

// Gives an empty string when no group is checked, since value() of -1 is out of range.
QString TFormPeopleReport::groupText() const {
    return peopleGroupItems().value(m_group->checkedId());
}

bool TFormPeopleReport::run(const PeopleChoice& c, PeopleReport* out) {
    // With no group chosen there is nothing to list.
    if (c.group < 0) {
        messages()->error(QStringLiteral("Choose a group first."));
        return false;
    }
    // Everyone who left, active or not.
    if (c.memberType == MemberLeft && m_activity->button(AllActivity))
        m_activity->button(AllActivity)->setChecked(true);
    *out = buildPeopleReport(dm(), c, abbrevForReports(dm().settings()));
    if (out->outcome != PeopleReport::Ready) {
        messages()->error(out->message);
        return false;
    }
    return true;
}

void TFormPeopleReport::ButtonPreviewClick() {
    const PeopleChoice c = choice();
    PeopleReport built;
    if (!run(c, &built))
        return;
    ReportRequest request;
    request.destination = Destination::Preview;
    request.origin = Origin::NamesAndAddresses;
    request.titleText = built.title;
    request.printedOn = dm().state.today();
    // The layout helper receives the request by pointer, so it may adjust the request before it is
    // passed to the previewer.
    const QString layout = peopleReportLayout(c, &request);
    reportPreviewer()->preview(layoutFor(layout, request), built.data, request, this, messages());
}

void TFormPeopleReport::ButtonLabelClick() {
    // Address and city are forced on and email and phone off, keeping only the user's prefix
    // choice, before the choice is read, so the labels always carry address lines.
    setChecks(m_prefix->isChecked(), true, true, false, false);
    const PeopleChoice c = choice();
    PeopleReport built;
    if (!run(c, &built))
        return;
    ReportRequest request;
    request.destination = Destination::Preview;
    request.origin = Origin::NamesAndAddresses;
    request.titleText = built.title;
    request.printedOn = dm().state.today();
    const QString layout = peopleLabelsLayout(c, &request);
    reportPreviewer()->preview(layoutFor(layout, request), built.data, request, this, messages());
}

void TFormPeopleReport::ButtonEmailPeopleClick() {
    // Only the email field is ticked, so the list built holds the names and their addresses.
    setChecks(false, false, false, true, false);
    PeopleReport built;
    if (!run(choice(), &built))
        return;
    const PeopleMail mail = peopleMail(built.data);
    // One message to everyone listed, each address a blind copy: the people
    // of a list must not see one another's addresses, and a reply goes to
    // the sender only. A deliberate choice; the user can still add visible
    // recipients in the mail program.
    sendMailToMany(messages(), QStringLiteral("Quillfern: "), QString(), mail.addresses);
    // People with no address are reported after the mail has been handed over, so the message goes
    // to everyone else anyway.
    if (!mail.missingNames.isEmpty())
        messages()->information(missingAddressMessage(mail.missingNames));
}

void TFormPeopleReport::ButtonEmailReportClick() {
    TDataModuleQF& d = dm();
    const PeopleChoice c = choice();
    PeopleReport built;
    if (!run(c, &built))
        return;
    if (d.state.TempFolder.isEmpty())
        createTempFolder(d.state);
    const QString group = groupText();
    ReportRequest request;
    request.destination = Destination::File;
    request.origin = Origin::NamesAndAddresses;
    request.fileType = FileType(m_fileType->checkedId());
    // The file is named after the group's caption followed by " Report", inside the temporary
    // folder.
    request.filePath =
        exportFileName(d.state.TempFolder, group + QStringLiteral(" Report"), request.fileType);
    request.titleText = built.title;
    request.printedOn = d.state.today();
    const QString layout = peopleReportLayout(c, &request);
    QString error;
    bool cancelled = false;
    // Nothing is mailed when no file was written.
    if (!exportReportWithProgress(layoutFor(layout, request), built.data, request, this, &error,
                                  &cancelled)) {
        // A cancel from the progress display ends the action with no error message.
        if (!cancelled)
            messages()->error(error);
        return;
    }
    // Subject and body are built from the same group caption that named the file.
    sendMail(messages(), peopleReportSubject(group), peopleReportBody(group), request.filePath,
             QString(), QString());
}

void TFormPeopleReport::prepareForPicture() {
    // setChecked does not emit idClicked, so groupClicked is called here to disable, clear and
    // fill the controls as a click would.
    if (QAbstractButton* b = m_group->button(Members)) {
        b->setChecked(true);
        groupClicked();
    }
    m_address->setChecked(true);
    m_city->setChecked(true);
    if (QAbstractButton* b = m_activity->button(ActiveMembers))
        b->setChecked(true);
    // Moves the first entry and sets level 3 only when the group's query returned any entries.
    if (m_all->count() > 0) {
        m_all->item(0)->setSelected(true);
        move(m_all, m_selected, false);
        m_minimum->setText(QStringLiteral("3"));
    }
}

} // namespace qf::gui
