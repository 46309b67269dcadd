/*
 * Builds and runs the members screen on top of TPersonForm. build adds several groups to the
 * person boxes: date boxes, three fixed choice lists and four status check boxes; the interests
 * grid with its own navigator; a grid of display-bound standing values; and buttons for Transfer,
 * Why?, Forecast and Reminders. It binds all of these to TableMembers with inserts refused, so
 * members are edited, browsed and deleted here but never added. showActions lowers the
 * interest-level flags, opens the states, members and interest-level tables, and positions on the
 * current person. ButtonResetInterestsClick raises those flags while it replaces the member's
 * interest rows.
 */
#include "screens/people/formmembermain.h"

#include "rules/lookupactions.h"

#include "toolkit/behaviours.h"
#include "toolkit/boxmessages.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace qf::gui {

namespace {
// Each list fills one combo box through fixedList, in the order given here.
const QStringList RaceItems = {
    "Asian",      "Black",           "Caucasian",  "Hispanic",         "Indian", "Middle Eastern",
    "Mixed Race", "Native American", "Other Race", "Pacific Islander", "Unknown"};
const QStringList GenderItems = {"Female", "Male", "Unknown"};
const QStringList EducationItems = {"Elementary", "Junior High",  "High School", "Bachelor",
                                    "Vocational", "Some College", "Associate",   "Professional",
                                    "Master",     "PhD",          "Unknown"};

// The box starts with no current item (index -1), so nothing appears chosen until the binding
// loads a value. Up to 12 items show at once, so each of these 3- and 11-item lists opens without
// scrolling.
QComboBox* fixedList(const QStringList& items, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->addItems(items);
    cb->setMaxVisibleItems(12);
    cb->setCurrentIndex(-1);
    return cb;
}
} // namespace

TFormMemberMain::TFormMemberMain(TDataModuleQF& dm, QWidget* parent) : TPersonForm(dm, parent) {
    setObjectName("FormMemberMain");
    build();
    m_postOnClose = {&dm.TableMembers, &dm.TableInterestLevels};
    m_closeOnClose = {&dm.TableCourses, &dm.TableMembers, &dm.TableStates, &dm.TableInterestLevels};
    m_restoreOrderOnClose = {&dm.TableInterestLevels};
}

void TFormMemberMain::build() {
    TDataModuleQF& d = dm();
    createPersonControls(d.TableMembers, "FindMember");
    m_binding->setAllowInsert(false); // members are not added on this screen
    m_dateOfBirth = new DateBox(this);
    m_dateJoined = new DateBox(this);
    m_graduationDate = new DateBox(this);
    for (DateBox* b : {m_dateOfBirth, m_dateJoined, m_graduationDate})
        b->setTodayFunction([&d] { return d.state.today(); });
    m_race = fixedList(RaceItems, this);
    m_gender = fixedList(GenderItems, this);
    m_education = fixedList(EducationItems, this);
    m_waiver = new QCheckBox(QStringLiteral("Current Waiver"), this);
    m_waiver->setToolTip(QStringLiteral("A checked box means a current waiver is on file"));
    m_background = new QCheckBox(QStringLiteral("Background Check Signed"), this);
    m_left = new QCheckBox(QStringLiteral("Member has left group"), this);
    m_paid = new QCheckBox(QStringLiteral("Membership fees paid"), this);
    createNotesAndId("LabelMemberID");
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Interests grid and its navigator.
    m_interests = new DataGrid(
        d.TableInterestLevels,
        {{"Interest", 36, "Interest", true}, {"InterestLevel", 6, "Level", false, true}}, this);
    m_interests->setObjectName("GridInterests");
    m_interests->setMessages(d.messages());
    m_interests->setWrapColumn(1);
    m_interests->setStretchColumn(0);
    m_interests->setSortPrefix(QStringList{"MemberID"});
    // This navigator has no Insert or Delete button, so interest rows are added and removed only
    // through Reset Interests while the flags are raised.
    m_interestsNav =
        new DbNavigator(d.TableInterestLevels,
                        {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                         NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh},
                        this);
    m_interestsNav->setMessages(d.messages());
    m_reset = new QPushButton(QStringLiteral("Reset Interests"), this);
    m_reset->setObjectName("ButtonResetInterests");
    m_reset->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    m_reset->setToolTip(QStringLiteral("This resets all interests levels for the member to null."));
    connect(m_reset, &QPushButton::clicked, this, &TFormMemberMain::ButtonResetInterestsClick);

    // The member navigator has Delete, routed to deleteMember, but no Insert, which matches the
    // binding refusing inserts.
    m_memberNav = new DbNavigator(d.TableMembers,
                                  {NavButton::First, NavButton::Prior, NavButton::Next,
                                   NavButton::Last, NavButton::Delete, NavButton::Edit,
                                   NavButton::Post, NavButton::Cancel, NavButton::Refresh},
                                  this);
    m_memberNav->setMessages(d.messages());
    m_memberNav->setDeleteHook([this] { deleteMember(); });
    rememberOnNavigation(m_memberNav, d.TableMembers, "MemberID");
    m_transfer = new QPushButton(QStringLiteral("Transfer Member"), this);
    m_transfer->setObjectName("ButtonTransfer");
    m_transfer->setToolTip(QStringLiteral("Write this member's transfer files (TransferMember.txt "
                                          "and TransferHours.xml) for another chapter."));
    connect(m_transfer, &QPushButton::clicked, this, &TFormMemberMain::ButtonTransferClick);
    // Why?, Forecast and Reminders all take focus only on click, so Tab never stops on them;
    // Transfer Member stays in the tab order, last.
    m_why = new QPushButton(QStringLiteral("Why?"), this);
    m_why->setObjectName("ButtonWhy");
    m_why->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    m_why->setToolTip(QStringLiteral("Explain this member's standing: the certification window, "
                                     "the hours that count and those still missing"));
    connect(m_why, &QPushButton::clicked, this, &TFormMemberMain::ButtonWhyClick);
    m_forecast = new QPushButton(QStringLiteral("Forecast"), this);
    m_forecast->setObjectName("ButtonForecast");
    m_forecast->setFocusPolicy(Qt::ClickFocus);
    m_forecast->setToolTip(QStringLiteral("Preview the members at risk within 90 days: certified "
                                          "last year but short this year, the first "
                                          "certification due, or becoming inactive"));
    connect(m_forecast, &QPushButton::clicked, this, &TFormMemberMain::ButtonForecastClick);
    m_reminders = new QPushButton(QStringLiteral("Reminders"), this);
    m_reminders->setObjectName("ButtonReminders");
    m_reminders->setFocusPolicy(Qt::ClickFocus);
    m_reminders->setToolTip(QStringLiteral("Prepare a message to each member at risk within 90 "
                                           "days, with the member's own figures"));
    connect(m_reminders, &QPushButton::clicked, this, &TFormMemberMain::ButtonRemindersClick);

    // Layout: person fields in two columns with the check boxes under them;
    // notes and status in the middle; interests on the right; find box,
    // navigator and Transfer Member along the bottom.
    QHBoxLayout* body = frameLayout(false);

    // The left side holds the two field columns, with the four check boxes under them.
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    body->addLayout(left);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    left->addLayout(columns);
    FieldColumn a(columns), b(columns);
    m_person.addNameAndAddress(a);
    a.add("Home Phone", m_person.homePhone);
    a.addStretch();
    b.add("Day Phone", m_person.workPhone);
    b.add("Email", m_person.email);
    b.add("Date of Birth", m_dateOfBirth);
    b.add("Race", m_race);
    b.add("Gender", m_gender);
    b.add("Education Level", m_education);
    b.add("Date Joined", m_dateJoined);
    b.add("Graduation Date", m_graduationDate);
    b.addStretch();
    // This list is used only for the fixed width. The tab order below lists these same boxes in
    // the same order, then the check boxes, notes, grid and Transfer.
    const QList<QWidget*> fields = {m_person.prefix,
                                    m_person.firstName,
                                    m_person.lastName,
                                    m_person.suffix,
                                    m_person.address,
                                    m_person.city,
                                    m_person.state,
                                    m_person.zipCode,
                                    m_person.homePhone,
                                    m_person.workPhone,
                                    m_person.email,
                                    m_dateOfBirth,
                                    m_race,
                                    m_gender,
                                    m_education,
                                    m_dateJoined,
                                    m_graduationDate};
    for (QWidget* w : fields)
        w->setFixedWidth(172);
    auto* checks = new QVBoxLayout;
    checks->setSpacing(4);
    for (QCheckBox* c : {m_waiver, m_background, m_left, m_paid})
        checks->addWidget(c);
    left->addLayout(checks);
    left->addStretch(1);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    body->addLayout(middle, 1);
    middle->addLayout(idNumberRow());
    middle->addSpacing(6);
    auto* notesLabel = new QLabel(QStringLiteral("Notes"), this);
    notesLabel->setBuddy(m_notes);
    middle->addWidget(notesLabel);
    middle->addWidget(m_notes, 1);
    middle->addSpacing(8);
    auto* status = new QGridLayout;
    status->setHorizontalSpacing(8);
    status->setVerticalSpacing(4);
    const QList<QPair<QString, QString>> displays = {{"Assigned Course:", "Course"},
                                                     {"Active:", "Active"},
                                                     {"Graduated:", "Graduated"},
                                                     {"Certified:", "Certified"},
                                                     {"Milestone Level:", "MilestoneLevel"},
                                                     {"Milestone Date:", "DateMilestoneReached"},
                                                     {"Last Active:", "LastActive"}};
    // Row i puts a caption in column 0 and a value label in column 1, named Display plus the field
    // name and display-bound to that field. For example, row 4 shows MilestoneLevel in
    // DisplayMilestoneLevel.
    for (int i = 0; i < displays.size(); ++i) {
        auto* caption = new QLabel(displays[i].first, this);
        auto* value = displayValueLabel(this);
        value->setObjectName("Display" + displays[i].second);
        value->setWordWrap(true);
        status->addWidget(caption, i, 0, Qt::AlignLeft | Qt::AlignTop);
        status->addWidget(value, i, 1);
        m_binding->bindDisplay(value, displays[i].second);
    }
    auto* standingButtons = new QHBoxLayout;
    standingButtons->addWidget(m_why);
    standingButtons->addWidget(m_forecast);
    standingButtons->addWidget(m_reminders);
    standingButtons->addStretch(1);
    // The standing buttons go in column 1 of the row after the last value, which is row 7 for the
    // seven values.
    status->addLayout(standingButtons, int(displays.size()), 1);
    status->setColumnStretch(1, 1);
    middle->addLayout(status);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    body->addLayout(right, 1);
    auto* interestsLabel = new QLabel(QStringLiteral("Interests"), this);
    interestsLabel->setBuddy(m_interests);
    right->addWidget(interestsLabel);
    right->addWidget(m_interests, 1);
    auto* inav = new QHBoxLayout;
    inav->addWidget(m_interestsNav);
    inav->addStretch(1);
    right->addLayout(inav);
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(m_reset);
    resetRow->addStretch(1);
    right->addLayout(resetRow);
    m_interests->setMinimumWidth(300);

    // The Transfer button is added to the layout that addFindRow returns, after the find box and
    // the navigator.
    addFindRow(QStringLiteral("Find Member:"), m_memberNav)->addWidget(m_transfer);

    // Bindings.
    m_person.bind(*m_binding);
    m_binding->bind(m_dateOfBirth, "DateOfBirth");
    m_binding->bind(m_race, "Race");
    m_binding->bind(m_gender, "Gender");
    m_binding->bind(m_education, "Education");
    m_binding->bind(m_dateJoined, "DateJoined");
    m_binding->bind(m_graduationDate, "GraduationDate");
    m_binding->bind(m_waiver, "CurrentWaiver");
    m_binding->bind(m_background, "BackgroundCheck");
    m_binding->bind(m_left, "MemberLeft");
    m_binding->bind(m_paid, "MemberPaid");
    m_binding->bind(m_notes, "Notes");
    m_binding->bindDisplay(m_id, "MemberID");
    installFieldClearing(m_race, m_binding, "Race");
    installFieldClearing(m_gender, m_binding, "Gender");
    installFieldClearing(m_education, m_binding, "Education");
    installMailTo(m_person.email, d.messages());

    // Tab order as listed, the find box first; Enter-advance on every
    // field and the notes box.
    const QList<QWidget*> order = {m_find,
                                   m_person.prefix,
                                   m_person.firstName,
                                   m_person.lastName,
                                   m_person.suffix,
                                   m_person.address,
                                   m_person.city,
                                   m_person.state,
                                   m_person.zipCode,
                                   m_person.homePhone,
                                   m_person.workPhone,
                                   m_person.email,
                                   m_dateOfBirth,
                                   m_race,
                                   m_gender,
                                   m_education,
                                   m_dateJoined,
                                   m_graduationDate,
                                   m_waiver,
                                   m_background,
                                   m_left,
                                   m_paid,
                                   m_notes,
                                   m_interests->view(),
                                   m_transfer};
    chainTabOrder(order);
    // Enter-advance goes on every listed widget except the interests view, the Transfer button and
    // the four check boxes.
    for (QWidget* w : order)
        if (w != m_interests->view() && w != m_transfer && !qobject_cast<QCheckBox*>(w))
            enterAdvance()->install(w);

    setUpFind(d.TableMembers, "MemberID", &d.state.CurrentPersonID, false);
}

// Both interest-level flags are lowered each time the screen is shown, so they are raised only
// during a reset.
void TFormMemberMain::showActions() {
    TDataModuleQF& d = dm();
    d.state.AllowInterestLevelDelete = false;
    d.state.AllowInterestLevelInsert = false;
    d.TableStates.open();
    fillStates(m_person.state, d);
    d.TableMembers.open();
    // The members table is put on its first row before positioning, so it has a defined starting
    // row.
    d.TableMembers.first();
    d.TableInterestLevels.open();
    m_find->setNames(queryList(d, "select ReverseName from Members order by ReverseName"));
    positionOnCurrentPerson(d.TableMembers, "MemberID", Positioning::Person);
    m_binding->load();
}

// This does nothing when the table is closed, or empty with nothing being inserted. Yes removes
// the current row with one remove call, and notify runs whatever the answer.
void TFormMemberMain::deleteMember() {
    Table& t = dm().TableMembers;
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    // Enter keeps the member: the question's default is No.
    if (confirmDefaultNo(messages(),
                         QStringLiteral("Deleting member will delete all associated attendance "
                                        "records! Delete now?"),
                         ConfirmButtons::YesNo))
        t.remove();
    DataSource::of(t)->notify();
}

// This needs an open, non-empty members table with a MemberID, and asks no question. For member 5,
// every level row of member 5 is removed and addInterestRowsForMember then adds the new unrated
// rows.
void TFormMemberMain::ButtonResetInterestsClick() {
    TDataModuleQF& d = dm();
    Table& members = d.TableMembers;
    Table& levels = d.TableInterestLevels;
    if (!members.isOpen() || members.isEmpty() || members.isNull("MemberID"))
        return;
    const QVariant memberId = members.value("MemberID");
    // Both flags stay raised from here until the new rows have been added.
    d.state.AllowInterestLevelDelete = true;
    d.state.AllowInterestLevelInsert = true;
    if (!levels.isOpen())
        levels.open();
    // A pending edit on the levels table is cancelled, not posted, before the scan.
    if (levels.isEditing())
        levels.cancel();
    // Remove the member's rows (the next row becomes current after each).
    levels.first();
    // The scan walks the whole levels table. On a match, remove leaves the following row current,
    // so the cursor does not advance; otherwise next moves on. A failed remove or next ends the
    // scan.
    while (!levels.isEmpty() && !levels.eof()) {
        if (levels.value("MemberID") == memberId) {
            if (!levels.remove())
                break;
        } else if (!levels.next()) {
            break;
        }
    }
    // One row per interest, in Interest order, without a level.
    addInterestRowsForMember(d, memberId);
    d.state.AllowInterestLevelDelete = false;
    d.state.AllowInterestLevelInsert = false;
    // The levels table goes back to its first row and its data source is notified, so the grid
    // shows the replaced rows from the top.
    levels.first();
    DataSource::of(levels)->notify();
}

} // namespace qf::gui
