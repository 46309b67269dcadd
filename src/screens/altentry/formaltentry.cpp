/*
 * Builds and runs the alternate entry screens from an AltScreenSetup. buildAlt stores the setup,
 * then creates the member panel, one DataGrid per AltGrid over the staging table, key upkeep on
 * the first grid, footer totals, the bound Comments box, the staging navigator, the find box and
 * the member navigator. Every grid inserts through the first grid; each later grid either runs key
 * upkeep or only remembers the row's key. showActions opens the tables, positions the members'
 * table and calls reload, which loads the staging rows for memberId(). A change of member through
 * the find box or the navigator reloads again, and closeForm empties the staging table.
 */
#include "screens/altentry/formaltentry.h"

#include "toolkit/behaviours.h"
#include "toolkit/columnfit.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/footertotals.h"
#include "toolkit/keyupkeep.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

TAltEntryForm::TAltEntryForm(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {}

void TAltEntryForm::buildAlt(AltScreenSetup setup) {
    // Stored first, because staging() and every later step read m_setup.
    m_setup = std::move(setup);
    Table& t = staging();
    Messages* msgs = dm().messages();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(6);
    buildMemberPanel(root);

    for (const AltGrid& g : m_setup.grids) {
        auto* grid = new DataGrid(t, g.columns, this);
        grid->setObjectName(g.objectName);
        grid->setMessages(msgs);
        grid->setDateColumns(g.dateColumns, g.editOnlyInDateColumns);
        grid->setInsertHookEnabled(true);
        grid->setRequiredField(m_setup.nameField);
        // With sorts on, a title sort is prefixed by MemberID; with sorts off no prefix is set.
        grid->setSortPrefix(g.sorts ? std::optional<QStringList>(QStringList{"MemberID"})
                                    : std::nullopt);
        grid->setDeleteHook([this] { deleteActivity(DeleteFrom::Grid); });
        new ColumnFit(grid, -1);
        root->addWidget(grid, g.heightShare);
        m_grids << grid;
    }
    // first() needs the setup to carry at least one grid; key upkeep, totals, inserts and the find
    // box all work on this grid.
    DataGrid* first = m_grids.first();
    for (DataGrid* g : m_grids)
        g->setInsertTarget(first); // a new row begins in column 0 of the first grid

    m_upkeep = new KeyUpkeep(first, m_setup.nameField, m_setup.dateField, m_setup.keyField);
    if (!m_setup.extraKeyField.isEmpty())
        m_upkeep->setExtraField(m_setup.extraKeyField);
    // Starts at 1 because upkeep is built on the first grid itself. Each later grid either runs
    // upkeep on a cell change and on Up or Down, or hands only a non-empty key to the upkeep to
    // remember, so a blank new row does not wipe the remembered key.
    for (int i = 1; i < m_grids.size(); ++i) {
        DataGrid* g = m_grids[i];
        if (m_setup.grids[i].keyUpkeep) {
            connect(g, &DataGrid::cellChanged, m_upkeep, &KeyUpkeep::run);
            connect(g, &DataGrid::upDownReleased, m_upkeep, &KeyUpkeep::run);
        } else {
            auto remember = [this] {
                const QString key = staging().text(m_setup.keyField);
                if (!key.isEmpty())
                    m_upkeep->setRememberedKey(key);
            };
            connect(g, &DataGrid::cellChanged, this, remember);
            connect(g, &DataGrid::upDownReleased, this, remember);
        }
    }
    for (int i = 0; i < m_grids.size(); ++i)
        if (m_setup.grids[i].columnZeroOnExit)
            installColumnZeroOnExit(m_grids[i]);

    m_totals = new FooterTotals(first, dm(), m_setup.footerStatement, m_setup.footerTotals);
    m_totals->setMemberFunction([this] { return memberId(); });

    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("MemoComments");
    m_comments->setTabChangesFocus(true);
    m_comments->setFixedHeight(m_comments->fontMetrics().lineSpacing() * 3 + 12);
    auto* commentsLabel = new QLabel(QStringLiteral("Comments"), this);
    commentsLabel->setBuddy(m_comments);
    root->addWidget(commentsLabel);
    root->addWidget(m_comments);
    m_binding = new FieldBinding(t, this);
    m_binding->setMessages(msgs);
    m_binding->bind(m_comments, QStringLiteral("Comments"));
    if (m_setup.commentsEnterAdvance)
        enterAdvance()->install(m_comments);

    // Grid i tabs to grid i+1; for the last grid that index equals the grid count, and tabToGrid
    // moves to Comments instead.
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setTabTarget([this, i] { tabToGrid(i + 1); });
    installCommentsExit(m_comments, first, [this] { m_upkeep->findAgain(); });

    m_nav = new DbNavigator(t, {}, this);
    m_nav->setObjectName("NavigatorStaging");
    m_nav->setMessages(msgs);
    // Navigator inserts go through the first grid's insert hook, matching the grids' insert
    // target.
    m_nav->setInsertHook([first] { first->insertHook(); });
    m_nav->setDeleteHook([this] { deleteActivity(DeleteFrom::Navigator); });
    // Totals are recomputed after every staging navigator click, because the row in view may have
    // changed.
    connect(m_nav, &DbNavigator::clicked, this, [this] { m_totals->recompute(); });
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(m_nav);
    navRow->addStretch(1);
    root->addLayout(navRow);

    m_find = new FindBox(this);
    m_find->setObjectName("FindMember");
    m_find->setMessages(msgs);
    // The find box looks up MemberID in the members' table and stores it in CurrentPersonID;
    // personFound then reloads the staging rows.
    m_find->setSearch(&dm().TableMembers, "MemberID", &dm().state.CurrentPersonID);
    m_find->setTarget([this] {
        m_grids.first()->selectColumn(0);
        m_grids.first()->view()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_find, &FindBox::personFound, this, [this] { reload(); });
    enterAdvance()->install(m_find);

    m_memberNav = new DbNavigator(
        dm().TableMembers, {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last},
        this);
    m_memberNav->setObjectName("NavigatorMembers");
    m_memberNav->setMessages(msgs);
    // A staging row being typed is written before the member changes; when
    // it is refused the member stays.
    m_memberNav->setBeforeAction([this](NavButton) {
        // A new row nothing was typed into is dropped, not written.
        m_grids.first()->dropUntouchedNewRow();
        // A false result refuses the member navigator's action, so the member stays.
        const bool ok = staging().checkBrowseMode();
        DataSource::of(staging())->notify();
        return ok;
    });
    connect(m_memberNav, &DbNavigator::clicked, this, [this] { memberChanged(); });
    root->addLayout(findAndNavigatorRow(this, QStringLiteral("Find Member:"), m_find, m_memberNav));

    // Tab order runs from the find box, through the grids in setup order, to Comments.
    setTabOrder(m_find, first->view());
    for (int i = 0; i + 1 < m_grids.size(); ++i)
        setTabOrder(m_grids[i]->view(), m_grids[i + 1]->view());
    setTabOrder(m_grids.last()->view(), m_comments);

    // On close the staging table is posted, the shown tables and the staging table are closed, and
    // the staging table's order is restored.
    m_postOnClose = {&t};
    m_closeOnClose = m_setup.openOnShow;
    m_closeOnClose << &t;
    m_restoreOrderOnClose = {&t};
}

// Builds the read-only member line: the bold ID number and the name, address and city line, bound
// to the members' table with insert turned off.
void TAltEntryForm::buildMemberPanel(QVBoxLayout* root) {
    TDataModuleQF& d = dm();
    m_memberBinding = new FieldBinding(d.TableMembers, this);
    m_memberBinding->setAllowInsert(false);
    m_memberBinding->setMessages(d.messages());

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("ID Number: "), this));
    m_id = new QLabel(this);
    m_id->setObjectName("LabelMemberID");
    QFont bold = m_id->font();
    bold.setBold(true);
    m_id->setFont(bold);
    m_id->setMinimumWidth(40);
    m_memberBinding->bindDisplay(m_id, "MemberID");
    row->addWidget(m_id);
    row->addSpacing(12);
    // The member's name and address, read-only.
    for (const char* field : {"WholeName", "Address", "CityStateZip"}) {
        auto* value = new QLabel(this);
        // For example, "WholeName" gives the object name "DisplayWholeName".
        value->setObjectName(QStringLiteral("Display%1").arg(QLatin1String(field)));
        value->setFont(bold);
        m_memberBinding->bindDisplay(value, field);
        row->addWidget(value);
        row->addSpacing(16);
    }
    row->addStretch(1);
    root->addLayout(row);
}

// Falls back to CurrentPersonID when the members' table is closed or empty, or its MemberID is
// null.
QVariant TAltEntryForm::memberId() const {
    const Table& members = dm().TableMembers;
    if (members.isOpen() && !members.isEmpty() && !members.isNull("MemberID"))
        return members.value("MemberID");
    return dm().state.CurrentPersonID;
}

void TAltEntryForm::showActions() {
    TDataModuleQF& d = dm();
    for (Table* t : m_setup.openOnShow)
        if (!t->isOpen())
            t->open();
    // found is false when the table could not be placed on the current person; focus then goes to
    // the find box at the end, so a member can be looked up.
    const bool found =
        positionOnCurrentPerson(d.TableMembers, "MemberID", Positioning::MemberBased);
    m_find->setNames(queryList(d, "select ReverseName from Members order by ReverseName"));
    fillPickLists();
    reload();
    m_memberBinding->load();
    if (!found)
        m_find->setFocus(Qt::OtherFocusReason);
}

// Each list kind is queried at most once per call and cached in lists; on the events screen, for
// example, the two committee columns share one MemberNames query.
void TAltEntryForm::fillPickLists() {
    TDataModuleQF& d = dm();
    QMap<AltPick, QStringList> lists;
    auto list = [&](AltPick kind) -> const QStringList& {
        if (!lists.contains(kind)) {
            QStringList items;
            switch (kind) {
            case AltPick::MemberNames:
                items = queryList(d, "select WholeName from Members order by WholeName");
                break;
            case AltPick::ContactNames:
                items = queryList(d, "select WholeName from Contacts order by WholeName");
                break;
            case AltPick::EventTypes:
                items = queryList(d, "select EventType from VolunteerEventsType order by "
                                     "EventType");
                break;
            }
            lists.insert(kind, items);
        }
        // The returned reference points into lists, which lives until the loop below ends.
        return lists[kind];
    };
    for (int i = 0; i < m_grids.size(); ++i)
        for (const auto& [column, kind] : m_setup.grids[i].pickLists)
            m_grids[i]->model()->setPickItems(column, list(kind));
}

bool TAltEntryForm::reload() {
    Table& t = staging();
    // A row being typed that could not be written stays as it is.
    if (t.isEditing())
        return false;
    // The member is read fresh on each call, so reload follows whatever row the members' table is
    // on.
    const QVariant member = memberId();
    const bool ok = loadAltEntry(dm(), m_setup.kind, member.toInt());
    // Views are told after loading, then the totals and the Comments binding are refreshed, so
    // both read the new rows.
    DataSource::of(t)->notify();
    m_totals->recompute();
    m_binding->load();
    return ok;
}

// The person is remembered before reloading, so later positioning returns to this member.
void TAltEntryForm::memberChanged() {
    rememberPerson(dm().TableMembers, "MemberID");
    reload();
}

void TAltEntryForm::tabToGrid(int index) {
    // The upkeep finds the row again before focus moves on.
    m_upkeep->findAgain();
    if (index < m_grids.size()) {
        DataGrid* g = m_grids[index];
        g->selectColumn(0);
        g->view()->setFocus(Qt::TabFocusReason);
    } else {
        m_comments->setFocus(Qt::TabFocusReason);
    }
}

void TAltEntryForm::deleteActivity(DeleteFrom from) {
    Table& t = staging();
    // Nothing happens when the staging table is closed, or is empty with no row being typed.
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    // A new row not yet written has no activity: the plain question, and
    // only the row goes.
    if (t.state() == DataSetState::Insert) {
        if (messages()->confirm(QStringLiteral("Delete record?"), ConfirmButtons::OkCancel))
            t.cancel();
        DataSource::of(t)->notify();
        return;
    }
    // The navigator asks the screen's own question; Ctrl+Delete in a grid
    // the plain one. Either way the activity goes with every member's rows.
    const bool yes =
        from == DeleteFrom::Navigator
            ? messages()->confirm(m_setup.deleteQuestion, ConfirmButtons::YesNo,
                                  ConfirmIcon::Question)
            : messages()->confirm(QStringLiteral("Delete record?"), ConfirmButtons::OkCancel);
    // The reload runs only when the user agreed and remove succeeded; either way the views are
    // notified and the totals recomputed.
    if (yes && t.remove())
        reload(); // other days at the same event went with it
    DataSource::of(t)->notify();
    m_totals->recompute();
}

bool TAltEntryForm::closeForm() {
    // When the base close refuses, the staging rows are kept and false is returned.
    if (!TChildForm::closeForm())
        return false;
    // The staging rows never outlive their screen.
    return emptyAltEntry(dm(), m_setup.kind);
}

} // namespace qf::gui
