/*
 * Builds reports about one member: the current row of TableMembers, chosen with the navigator or
 * the find box and shown in read-only labels. The report type, sort, dates and, for All
 * Activities, the ticked activities form a MemberReportChoice. buildMemberReport turns that choice
 * into a BuiltReport holding the data, layout name and request; preview and email only add a
 * destination, and email also adds a file. m_sortClause persists between clicks and changes only
 * for types other than All Activities and Summary. Each showing reopens the members, positions on
 * the current person and makes the shown member current.
 */
#include "screens/reports/formmemberreport.h"

#include "reports/export_file.h"
#include "reports/layoutcatalogue.h"
#include "toolkit/behaviours.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/formparts.h"
#include "toolkit/personfields.h"
#include "toolkit/reportexport.h"
#include "toolkit/reportpreview.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qf::gui {

using namespace qf::reports;

namespace {

// The item order must match the FileType values, because ids are converted with
// FileType(checkedId()) and the default is int(FileType::Rtf).
const QStringList FileTypeItems = {"HTML", "PDF", "RTF", "XLS"};

} // namespace

TFormMemberReport::TFormMemberReport(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormMemberReport");
    build();
    m_closeOnClose = {&dm.TableMembers};
}

void TFormMemberReport::build() {
    TDataModuleQF& d = dm();

    QGroupBox *reportBox = nullptr, *sortBox = nullptr, *fileBox = nullptr;
    // Summary is checked first, and the sort starts with the item of id 3.
    m_reportType = radioGroup("RadioGroupReport", QStringLiteral("Report Type"),
                              memberReportItems(), this, &reportBox, SummaryReport);
    m_sort = radioGroup("RadioGroupSort", QStringLiteral("Sort Direction"), sortDirectionItems(),
                        this, &sortBox, 3);
    m_fileType = radioGroup("RadioGroupFileType", QStringLiteral("File Type"), FileTypeItems, this,
                            &fileBox, int(FileType::Rtf));
    // Clicking a type recomputes the sort clause and shows the activities box only for All
    // Activities.
    connect(m_reportType, &QButtonGroup::idClicked, this, [this] { reportTypeClicked(); });
    connect(m_sort, &QButtonGroup::idClicked, this, [this] { setSortClause(); });

    m_start = new DateBox(this);
    m_start->setObjectName("EditStart");
    m_end = new DateBox(this);
    m_end->setObjectName("EditEnd");
    for (DateBox* b : {m_start, m_end}) {
        // d is captured by reference, so the data module must outlive these date boxes.
        b->setTodayFunction([&d] { return d.state.today(); });
        b->setInvalidHandler(
            [&d](const QString& t) { d.messages()->error(invalidDateMessage(t)); });
        b->setFixedWidth(110);
    }

    m_activitiesBox = new QGroupBox(QStringLiteral("Activities in Report"), this);
    m_activitiesBox->setObjectName("GroupBoxAllActivities");
    auto* actLayout = new QVBoxLayout(m_activitiesBox);
    actLayout->setSpacing(2);
    // Each check is paired with its report type; choice() collects the types whose checks are
    // ticked.
    const QList<std::tuple<int, const char*, const char*>> activities = {
        {AdvancedTrainingReport, "CheckBoxTraining", "Advanced Training"},
        {BoardMeetingsReport, "CheckBoxBoard", "Board Meetings"},
        {ClassesTaken, "CheckBoxClasses", "Classes Taken"},
        {FieldTripsReport, "CheckBoxTrips", "Field Trips"},
        {MonthlyMeetingsReport, "CheckBoxMonthly", "Monthly Meetings"},
        {TransferAndException, "CheckBoxTransfer", "Transfer && Exception"},
        {VolunteerEventsReport, "CheckBoxVolunteer", "Volunteer Events"}};
    for (const auto& [type, name, caption] : activities) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), m_activitiesBox);
        c->setObjectName(QString::fromLatin1(name));
        actLayout->addWidget(c);
        m_activities << qMakePair(type, c);
    }
    // The box stays hidden until All Activities is chosen, because the default type is Summary.
    m_activitiesBox->setVisible(false);

    // The member the reports are about.
    m_binding = new FieldBinding(d.TableMembers, this);
    // The screen only shows members; inserting through this binding is turned off.
    m_binding->setAllowInsert(false);
    auto* panel = new QGroupBox(this);
    panel->setObjectName("PanelMember");
    auto* pl = new QGridLayout(panel);
    pl->setHorizontalSpacing(6);
    pl->setVerticalSpacing(4);
    m_id = new QLabel(panel);
    m_id->setObjectName("LabelMemberID");
    QFont bold = m_id->font();
    bold.setBold(true);
    m_id->setFont(bold);
    m_binding->bindDisplay(m_id, "MemberID");
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("ID Number: "), panel));
    idRow->addWidget(m_id);
    idRow->addStretch(1);
    pl->addLayout(idRow, 0, 0);
    const QList<QStringList> lines = {
        {"FirstName", "LastName"}, {"Address"}, {"City", "State", "ZipCode"}};
    for (int i = 0; i < lines.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        for (const QString& field : lines[i]) {
            auto* l = new QLabel(panel);
            l->setObjectName("Label" + field);
            m_binding->bindDisplay(l, field);
            row->addWidget(l);
        }
        row->addStretch(1);
        pl->addLayout(row, i + 1, 0);
    }
    panel->setMinimumWidth(260);

    m_nav = new DbNavigator(d.TableMembers,
                            {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last},
                            this);
    m_nav->setObjectName("DBNavigatorMember");
    m_nav->setMessages(d.messages());
    // Any navigator button makes the member moved to the current person.
    connect(m_nav, &DbNavigator::clicked, this,
            [this] { rememberPerson(dm().TableMembers, "MemberID"); });
    m_find = new FindBox(this);
    m_find->setObjectName("ComboBoxFind");
    m_find->setMessages(d.messages());
    m_find->setSearch(&d.TableMembers, "MemberID", &d.state.CurrentPersonID);

    m_preview = new QPushButton(QStringLiteral("Preview Report"), this);
    m_preview->setObjectName("ButtonPreview");
    m_email = new QPushButton(QStringLiteral("Email Report"), this);
    m_email->setObjectName("ButtonEmail");
    connect(m_preview, &QPushButton::clicked, this, &TFormMemberReport::ButtonPreviewClick);
    connect(m_email, &QPushButton::clicked, this, &TFormMemberReport::ButtonEmailClick);
    // After a successful find the cursor goes to Preview Report, ready for Enter.
    m_find->setTarget([this] { m_preview->setFocus(Qt::OtherFocusReason); });

    // Layout: the report type on the left; sort, dates and file type in the
    // middle; the member and the activities on the right; find box,
    // navigator and the two actions along the bottom.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(10);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    root->addLayout(body);

    auto* left = new QVBoxLayout;
    left->addWidget(reportBox);
    left->addStretch(1);
    body->addLayout(left);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(sortBox);
    middle->addLayout(dateRangeGrid(QStringLiteral("Start Date"), m_start,
                                    QStringLiteral("End Date"), m_end, this));
    auto* note =
        new QLabel(QStringLiteral("Leave both dates blank if you wish a complete history."), this);
    note->setObjectName("LabelDatesNote");
    note->setWordWrap(true);
    middle->addWidget(note);
    middle->addWidget(fileBox);
    middle->addStretch(1);
    body->addLayout(middle);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(panel);
    right->addWidget(m_activitiesBox);
    right->addStretch(1);
    body->addLayout(right, 1);
    root->addStretch(1);

    auto* bottom = findAndNavigatorRow(this, QStringLiteral("Find Member:"), m_find, m_nav);
    bottom->addWidget(m_preview);
    bottom->addWidget(m_email);
    root->addLayout(bottom);

    // Tab order: the choices, the dates, the find box, the actions. Enter
    // in the end date and in the find box moves on.
    QList<QWidget*> order = {m_reportType->checkedButton(), m_sort->checkedButton(), m_start,
                             m_end};
    for (const auto& a : m_activities)
        order << a.second;
    order << m_find << m_fileType->checkedButton() << m_preview << m_email;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    enterAdvance()->install(m_end);
    enterAdvance()->install(m_find);
}

void TFormMemberReport::showActions() {
    TDataModuleQF& d = dm();
    // first() guarantees a defined row before positionOnCurrentPerson looks for the stored person.
    d.TableMembers.open();
    d.TableMembers.first();
    // The name list is reloaded on each showing, so members added elsewhere can be found.
    m_find->setNames(queryList(d, "select ReverseName from Members order by ReverseName"));
    const bool found =
        positionOnCurrentPerson(d.TableMembers, "MemberID", Positioning::MemberBased);
    m_binding->load();
    // The reports concern the member shown, so the current person follows it.
    rememberPerson(d.TableMembers, "MemberID");
    // When the stored person is not found, the cursor goes to the find box instead.
    if (!found)
        m_find->setFocus(Qt::OtherFocusReason);
}

// Returns null for a type that has no activity check.
QCheckBox* TFormMemberReport::activityBox(int type) const {
    for (const auto& a : m_activities)
        if (a.first == type)
            return a.second;
    return nullptr;
}

void TFormMemberReport::reportTypeClicked() {
    setSortClause();
    m_activitiesBox->setVisible(m_reportType->checkedId() == AllActivities);
}

void TFormMemberReport::setSortClause() {
    const int type = m_reportType->checkedId();
    // All activities and the summary keep the clause they find.
    if (type == AllActivities || type == SummaryReport)
        return;
    // The clause depends on both the type and the sort, which is why a click on either one lands
    // here.
    m_sortClause = memberSortClause(type, m_sort->checkedId());
}

// Returns 0 when there is no member row or no number, and ButtonEmailClick treats 0 as no member.
int TFormMemberReport::shownMemberId() const {
    const Table& t = dm().TableMembers;
    if (!t.isOpen() || t.isEmpty() || t.isNull("MemberID"))
        return 0;
    return t.value("MemberID").toInt();
}

MemberReportChoice TFormMemberReport::choice() const {
    MemberReportChoice c;
    c.type = m_reportType->checkedId();
    c.sortClause = m_sortClause;
    c.sortDirection = m_sort->checkedId();
    c.startText = m_start->text();
    c.endText = m_end->text();
    for (const auto& a : m_activities)
        if (a.second->isChecked())
            c.activities << a.first;
    return c;
}

BuiltReport TFormMemberReport::buildReport() const {
    return buildMemberReport(dm(), shownMemberId(), choice(), dm().state.today());
}

// Information and Error both stop the action and differ only in the kind of message. Any other
// outcome stops it silently.
bool TFormMemberReport::reportReady(const BuiltReport& built) {
    switch (built.outcome) {
    case BuiltReport::Ready:
        return true;
    case BuiltReport::Information:
        messages()->information(built.message);
        return false;
    case BuiltReport::Error:
        messages()->error(built.message);
        return false;
    }
    return false;
}

void TFormMemberReport::ButtonPreviewClick() {
    BuiltReport built = buildReport();
    if (!reportReady(built))
        return;
    // Only the destination is added; the layout and the rest of the request come from
    // buildMemberReport.
    built.request.destination = Destination::Preview;
    reportPreviewer()->preview(layoutFor(built.layout, built.request), built.data, built.request,
                               this, messages());
}

void TFormMemberReport::ButtonEmailClick() {
    TDataModuleQF& d = dm();
    if (shownMemberId() == 0)
        return;
    // The address is checked before the report is built, so a member without one gets the error
    // and no report work is done.
    const QString address = d.TableMembers.value("Email").toString().trimmed();
    if (address.isEmpty()) {
        messages()->error(d.TableMembers.value("WholeName").toString() +
                          QStringLiteral(" does not have an email address!"));
        return;
    }
    BuiltReport built = buildReport();
    // Nothing found, or the choices were refused: there is nothing to mail.
    if (!reportReady(built))
        return;
    if (d.state.TempFolder.isEmpty())
        createTempFolder(d.state);
    // value() returns an empty string for an id outside the list. Example: the item "Classes
    // Taken" names the file "Classes Taken Report" in the temporary folder.
    const QString item = memberReportItems().value(m_reportType->checkedId());
    built.request.destination = Destination::File;
    built.request.fileType = FileType(m_fileType->checkedId());
    built.request.filePath = exportFileName(d.state.TempFolder, item + QStringLiteral(" Report"),
                                            built.request.fileType);
    QString error;
    bool cancelled = false;
    if (!exportReportWithProgress(layoutFor(built.layout, built.request), built.data, built.request,
                                  this, &error, &cancelled)) {
        if (!cancelled)
            messages()->error(error);
        return;
    }
    // The member's own address is passed to both address arguments.
    sendMail(messages(), QStringLiteral("Quillfern ") + item + QStringLiteral(" records"),
             QStringLiteral("The attached document contains your ") + item +
                 QStringLiteral(" report. If it is incorrect in any way, please contact the "
                                "record keeper immediately."),
             built.request.filePath, address, address);
}

} // namespace qf::gui
