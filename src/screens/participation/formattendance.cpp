/*
 * Builds and drives the bulk attendance screen. Choosing a type in RadioGroupEventClick resets the
 * buttons and lists. For attendance types it then lists that type's activities; for the other
 * types it fills ListBoxAll with the eligible members at once. Selecting an activity in
 * ListBoxEventsClick fills ListBoxAll for that activity. The move buttons shift entries between
 * the two sorted member lists, and each entry carries its MemberID under Qt::UserRole. The action
 * buttons pass the type, the activity key, the MemberIDs of ListBoxSelected and, for volunteer
 * events, the service date to the rules layer.
 */
#include "screens/participation/formattendance.h"

#include "rules/bulkactivities.h"
#include "toolkit/formparts.h"
#include "toolkit/widgets/datebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qf::gui {

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A list of members by ReverseName, kept sorted; each entry carries its
// member's number.
QListWidget* memberList(const QString& name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSortingEnabled(true);
    return l;
}

// The member's number is kept in Qt::UserRole so that selectedMembers can read it back whatever
// the visible order.
QListWidgetItem* memberItem(const EligibleMember& m) {
    auto* item = new QListWidgetItem(m.reverseName);
    item->setData(Qt::UserRole, m.memberId);
    return item;
}

// Moves entries (the selected ones, or all) from one list to the other; the
// receiving list sorts them in once.
void moveEntries(QListWidget* from, QListWidget* to, bool all) {
    // Walks from the last row down. takeItem shifts every later row up, so going upward keeps the
    // rows still to visit at their indices. The taken entries come out in reverse order, which the
    // final sort undoes.
    QList<QListWidgetItem*> moving;
    for (int i = from->count() - 1; i >= 0; --i)
        if (all || from->item(i)->isSelected())
            moving << from->takeItem(i);
    // With nothing to move, the receiving list and its sorting are left untouched.
    if (moving.isEmpty())
        return;
    // Sorting is off while adding, so the list is not re-sorted after each addItem; one sortItems
    // at the end orders them all. Entries arrive unselected, so a following '<' or '>' does not
    // carry them straight back.
    to->setSortingEnabled(false);
    for (QListWidgetItem* item : moving) {
        item->setSelected(false);
        to->addItem(item);
    }
    to->setSortingEnabled(true);
    to->sortItems();
}

// Uses the same one-time sort as moveEntries. Each caller clears the list before filling it.
void fillMembers(QListWidget* list, const QList<EligibleMember>& members) {
    list->setSortingEnabled(false);
    for (const EligibleMember& m : members)
        list->addItem(memberItem(m));
    list->setSortingEnabled(true);
    list->sortItems();
}

} // namespace

TFormAttendance::TFormAttendance(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormAttendance");
    build();
    m_postOnClose = {&dm.TableMembers};
    m_closeOnClose = {&dm.TableMembers};
}

void TFormAttendance::build() {
    TDataModuleQF& d = dm();
    QGroupBox *typeBox = nullptr, *sortBox = nullptr;
    m_type = radioGroup("RadioGroupEvent", QStringLiteral("Activity Type"), bulkTypeCaptions(),
                        this, &typeBox);
    m_sort = radioGroup("RadioGroupSort", QStringLiteral("Sort Direction"), bulkSortCaptions(),
                        this, &sortBox);
    // setChecked does not emit idClicked, so setting this default sort loads nothing. A later sort
    // click reloads only once a type is chosen.
    m_sort->button(int(BulkSort::AscendingName))->setChecked(true);
    connect(m_type, &QButtonGroup::idClicked, this, [this] { RadioGroupEventClick(); });
    connect(m_sort, &QButtonGroup::idClicked, this, [this] {
        if (activityType() != BulkType::None)
            RadioGroupEventClick();
    });

    m_start = new DateBox(this);
    m_start->setObjectName("DateStart");
    m_end = new DateBox(this);
    m_end->setObjectName("DateEnd");
    m_service = new DateBox(this);
    m_service->setObjectName("DateCourse");
    for (DateBox* b : {m_start, m_end, m_service}) {
        // Each date box takes today from the data module's state and reports bad text through the
        // data module's messages.
        b->setTodayFunction([&d] { return d.state.today(); });
        b->setInvalidHandler(
            [&d](const QString& t) { d.messages()->error(invalidDateMessage(t)); });
        b->setFixedWidth(110);
    }
    // Only the range boxes reload the activities on exit; the service date is only read by record.
    for (DateBox* b : {m_start, m_end})
        connect(b, &DateBox::exited, this, [this] {
            if (activityType() != BulkType::None)
                RadioGroupEventClick();
        });

    m_events = new QListWidget(this);
    m_events->setObjectName("ListBoxEvents");
    m_events->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row of -1 means no current row. It is not a selection and is ignored.
    connect(m_events, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListBoxEventsClick();
    });
    m_limit = new QCheckBox(QStringLiteral("Limit Names to Course"), this);
    m_limit->setObjectName("CheckBoxClass");
    m_limit->setChecked(true);
    // The box is shown only for the Class type, and it starts ticked.
    m_limit->setVisible(false);
    // A changed tick applies to the class already selected, as if it were
    // selected again.
    connect(m_limit, &QCheckBox::toggled, this, [this] {
        // With no activity chosen there is nothing to filter again.
        if (!m_activityKey.isEmpty())
            ListBoxEventsClick();
    });
    m_serviceLabel = new QLabel(QStringLiteral("Date service occured:"), this);
    m_serviceLabel->setObjectName("LabelDateCourse");
    m_serviceLabel->setBuddy(m_service);
    m_serviceLabel->setVisible(false);
    // The service date and its label are shown only for volunteer events.
    m_service->setVisible(false);

    m_all = memberList("ListBoxAll", this);
    m_selected = memberList("ListBoxSelected", this);
    m_moveOne = button("ButtonMoveOne", QStringLiteral(">"), this);
    m_removeOne = button("ButtonRemoveOne", QStringLiteral("<"), this);
    m_moveAll = button("ButtonMoveAll", QStringLiteral(">>"), this);
    m_removeAll = button("ButtonRemoveAll", QStringLiteral("<<"), this);
    connect(m_moveOne, &QPushButton::clicked, this, &TFormAttendance::ButtonMoveOneClick);
    connect(m_removeOne, &QPushButton::clicked, this, &TFormAttendance::ButtonRemoveOneClick);
    connect(m_moveAll, &QPushButton::clicked, this, &TFormAttendance::ButtonMoveAllClick);
    connect(m_removeAll, &QPushButton::clicked, this, &TFormAttendance::ButtonRemoveAllClick);
    // A double-click acts like '>' or '<' on the selection, which the double-click has just made.
    connect(m_all, &QListWidget::itemDoubleClicked, this, &TFormAttendance::ButtonMoveOneClick);
    connect(m_selected, &QListWidget::itemDoubleClicked, this,
            &TFormAttendance::ButtonRemoveOneClick);

    m_yes = button("ButtonYes", QStringLiteral("Recommended"), this);
    m_no = button("ButtonNo", QStringLiteral("Not\nRecommended"), this);
    m_blank = button("ButtonBlank", QStringLiteral("Recommendation\nBlank"), this);
    m_absent = button("ButtonAbsent", QStringLiteral("Did Not\nAttend"), this);
    m_waiverY = button("ButtonWaiverY", QStringLiteral("Yes"), this);
    m_waiverN = button("ButtonWaiverN", QStringLiteral("No"), this);
    // The Yes/No attribute buttons start hidden. RadioGroupEventClick swaps them with the four
    // attendance buttons according to the type.
    m_waiverY->setVisible(false);
    m_waiverN->setVisible(false);
    connect(m_yes, &QPushButton::clicked, this, &TFormAttendance::ButtonYesClick);
    connect(m_no, &QPushButton::clicked, this, &TFormAttendance::ButtonNoClick);
    connect(m_blank, &QPushButton::clicked, this, &TFormAttendance::ButtonBlankClick);
    connect(m_absent, &QPushButton::clicked, this, &TFormAttendance::ButtonAbsentClick);
    connect(m_waiverY, &QPushButton::clicked, this, &TFormAttendance::ButtonWaiverYClick);
    connect(m_waiverN, &QPushButton::clicked, this, &TFormAttendance::ButtonWaiverNClick);
    for (QPushButton* b : {m_yes, m_no, m_blank, m_absent, m_waiverY, m_waiverN})
        b->setMinimumSize(112, 46);
    for (QPushButton* b : {m_moveOne, m_removeOne, m_moveAll, m_removeAll})
        b->setFixedWidth(40);

    // Layout: the two choice boxes on the left; the date range, the
    // activities and the service date beside them; the two member lists
    // with the move buttons between them on the right, and the action
    // buttons under the lists.
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(14);

    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(typeBox);
    left->addWidget(sortBox);
    left->addStretch(1);
    root->addLayout(left);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addLayout(
        dateRangeGrid(QStringLiteral("Start"), m_start, QStringLiteral("End"), m_end, this));
    auto* eventsLabel = new QLabel(QStringLiteral("Activity Attended"), this);
    eventsLabel->setBuddy(m_events);
    middle->addWidget(eventsLabel);
    middle->addWidget(m_events, 1);
    middle->addWidget(m_limit);
    middle->addWidget(m_serviceLabel);
    middle->addWidget(m_service);
    // The middle column takes stretch 5 and the lists take 6, which shares extra width between
    // them in that ratio.
    root->addLayout(middle, 5);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(8);
    auto* allLabel = new QLabel(QStringLiteral("Select from these:"), this);
    allLabel->setBuddy(m_all);
    auto* selectedLabel = new QLabel(QStringLiteral("Set status for these:"), this);
    selectedLabel->setBuddy(m_selected);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* b : {m_moveOne, m_removeOne, m_moveAll, m_removeAll})
        moves->addWidget(b);
    moves->addStretch(1);
    lists->addWidget(allLabel, 0, 0);
    lists->addWidget(selectedLabel, 0, 2);
    lists->addWidget(m_all, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_selected, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    right->addLayout(lists, 1);
    auto* actions = new QGridLayout;
    actions->setSpacing(8);
    actions->addWidget(m_yes, 0, 0);
    actions->addWidget(m_no, 0, 1);
    actions->addWidget(m_blank, 1, 0);
    actions->addWidget(m_absent, 1, 1);
    actions->addWidget(m_waiverY, 2, 0);
    actions->addWidget(m_waiverN, 2, 1);
    auto* actionRow = new QHBoxLayout;
    actionRow->addStretch(1);
    actionRow->addLayout(actions);
    actionRow->addStretch(1);
    right->addLayout(actionRow);
    root->addLayout(right, 6);
}

void TFormAttendance::showActions() {
    dm().TableMembers.open();
}

BulkType TFormAttendance::activityType() const {
    // checkedId is -1 when no button is checked. Otherwise each button id is read as a BulkType
    // value, the same mapping that build and chooseSample use when they look up buttons by
    // int(type).
    const int id = m_type->checkedId();
    return id < 0 ? BulkType::None : BulkType(id);
}

void TFormAttendance::RadioGroupEventClick() {
    const BulkType type = activityType();
    // Everything that depends on the type is reset first, including the chosen activity key, so an
    // old key cannot reach record after the type changes.
    m_activityKey.clear();
    m_yes->setText(QStringLiteral("Recommended"));
    for (QPushButton* b : {m_yes, m_no, m_blank, m_absent})
        b->setVisible(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_waiverY, m_waiverN, m_serviceLabel, m_service})
        w->setVisible(false);
    {
        // Emptying the activities is no selection of one.
        const QSignalBlocker quiet(m_events);
        m_events->clear();
    }
    m_all->clear();
    m_selected->clear();
    m_limit->setVisible(type == BulkType::Class);
    // Returning with None leaves the lists empty and the four attendance buttons showing.
    if (type == BulkType::None)
        return;

    if (isAttendanceType(type)) {
        // A sort group with no checked button (-1) falls back to id 0 through qMax.
        const QStringList names = bulkActivities(dm(), type, m_start->date(), m_end->date(),
                                                 BulkSort(qMax(0, m_sort->checkedId())));
        const QSignalBlocker quiet(m_events);
        m_events->addItems(names);
        // No activity is current after filling, so the first one the user picks emits
        // currentRowChanged and fills the members.
        m_events->setCurrentRow(-1);
        // Meeting types record plain attendance. Yes reads "Attended", No and Blank are hidden,
        // and Did Not Attend stays.
        if (isMeetingType(type)) {
            m_yes->setText(QStringLiteral("Attended"));
            m_no->setVisible(false);
            m_blank->setVisible(false);
        }
        if (type == BulkType::VolunteerEvent) {
            m_serviceLabel->setVisible(true);
            m_service->setVisible(true);
        }
        return;
    }
    // Any type that is not an attendance type is handled as an attribute type: no activities are
    // listed, the Yes/No pair replaces the four buttons, and every eligible member is listed at
    // once.
    for (QPushButton* b : {m_yes, m_no, m_blank, m_absent})
        b->setVisible(false);
    m_waiverY->setVisible(true);
    m_waiverN->setVisible(true);
    fillMembers(m_all, bulkEligibleMembers(dm(), type));
}

void TFormAttendance::ListBoxEventsClick() {
    // Both lists are emptied first, so members moved for one activity never carry over to another.
    m_all->clear();
    m_selected->clear();
    QListWidgetItem* item = m_events->currentItem();
    const BulkType type = activityType();
    if (!item || !isAttendanceType(type))
        return;
    // The activity key is the entry's text, and it is set only once an item exists for an
    // attendance type.
    m_activityKey = item->text();
    fillMembers(m_all, bulkEligibleMembers(dm(), type, m_activityKey, m_limit->isChecked()));
}

void TFormAttendance::ButtonMoveOneClick() {
    moveEntries(m_all, m_selected, false);
}

void TFormAttendance::ButtonRemoveOneClick() {
    moveEntries(m_selected, m_all, false);
}

void TFormAttendance::ButtonMoveAllClick() {
    moveEntries(m_all, m_selected, true);
}

void TFormAttendance::ButtonRemoveAllClick() {
    moveEntries(m_selected, m_all, true);
}

QList<int> TFormAttendance::selectedMembers() const {
    QList<int> ids;
    ids.reserve(m_selected->count());
    // The ids are read in list order, which is the sorted ReverseName order.
    for (int i = 0; i < m_selected->count(); ++i)
        ids << m_selected->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

void TFormAttendance::record(BulkAction action) {
    const BulkType type = activityType();
    // Attribute types are passed as None, with the activity key that RadioGroupEventClick left
    // empty. The service date is sent only for volunteer events; otherwise a null QDate is sent.
    recordBulkAttendance(dm(), isAttendanceType(type) ? type : BulkType::None, m_activityKey,
                         selectedMembers(), action,
                         type == BulkType::VolunteerEvent ? m_service->date() : QDate());
}

void TFormAttendance::ButtonYesClick() {
    record(BulkAction::Recommended);
}

void TFormAttendance::ButtonNoClick() {
    record(BulkAction::NotRecommended);
}

void TFormAttendance::ButtonBlankClick() {
    record(BulkAction::Blank);
}

void TFormAttendance::ButtonAbsentClick() {
    record(BulkAction::DidNotAttend);
}

void TFormAttendance::setAttribute(bool value) {
    // The chosen type itself decides which attribute the rules layer sets.
    setBulkAttribute(dm(), activityType(), selectedMembers(), value);
}

void TFormAttendance::ButtonWaiverYClick() {
    setAttribute(true);
}

void TFormAttendance::ButtonWaiverNClick() {
    setAttribute(false);
}

bool TFormAttendance::chooseSample(BulkType type, int members) {
    // setChecked emits no click signal, so the reload is called directly.
    m_type->button(int(type))->setChecked(true);
    RadioGroupEventClick();
    for (int row = 0; row < m_events->count(); ++row) {
        // Signals are not blocked here. Each setCurrentRow emits currentRowChanged, which runs
        // ListBoxEventsClick and refills ListBoxAll for that row before the count is checked.
        m_events->setCurrentRow(row);
        if (m_all->count() < members)
            continue;
        // Every third entry from the top is selected. With 6 members, rows 0 and 3 go across; with
        // 7, rows 0, 3 and 6 go across.
        for (int i = 0; i < m_all->count(); i += 3)
            m_all->item(i)->setSelected(true);
        ButtonMoveOneClick();
        return true;
    }
    // Also returned when the type lists no activities, as is always the case for attribute types.
    return false;
}

void TFormAttendance::prepareForPicture() {
    // The latest class with a handful of its course's members to choose from.
    m_sort->button(int(BulkSort::DescendingDate))->setChecked(true);
    chooseSample(BulkType::Class, 6);
}

} // namespace qf::gui
