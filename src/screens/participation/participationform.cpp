/*
 * Builds the shared participation screen from a ParticipationSetup. buildParticipation lays out
 * one column per grid, stacked or side by side, with the member panel and an extra area below
 * them, sets the tab order and fills the tables to post, close and restore on close. buildGrid
 * makes each DataGrid with its navigator and optional footer totals and appends them as Parts, so
 * index i of m_grids matches m_setup.grids[i]. showActions needs buildParticipation to have run
 * first, since it uses m_find, m_memberBinding and m_grids to open tables, fill lists, position on
 * the remembered member and refresh the grids.
 */
#include "screens/participation/participationform.h"

#include "rules/transferkinds.h"
#include "toolkit/behaviours.h"
#include "toolkit/columnfit.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/findrow.h"
#include "toolkit/footertotals.h"
#include "toolkit/widgets/findbox.h"
#include "toolkit/widgets/navigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

// The four activity kinds come from a sorted query of their key column, while the two transfer
// lists come from rules without touching the database; the final empty return covers a value
// outside the switch.
QStringList activityListItems(TDataModuleQF& dm, ActivityList list) {
    switch (list) {
    case ActivityList::Classes:
        return queryList(dm, QStringLiteral("select Class from Classes order by Class"));
    case ActivityList::Trainings:
        return queryList(dm,
                         QStringLiteral("select Training from AdvancedTraining order by Training"));
    case ActivityList::Trips:
        return queryList(dm, QStringLiteral("select Trip from FieldTrips order by Trip"));
    case ActivityList::Events:
        return queryList(dm, QStringLiteral("select Event from VolunteerEvents order by Event"));
    case ActivityList::TransferTypes:
        return rules::transferTypes();
    case ActivityList::TransferActivities:
        return rules::transferKinds();
    }
    return {};
}

TParticipationForm::TParticipationForm(TDataModuleQF& dm, QWidget* parent)
    : TChildForm(dm, parent) {}

// Called once from a screen's constructor; m_setup is kept because showActions later reads its
// grids, pickLists and alsoOpen.
void TParticipationForm::buildParticipation(ParticipationSetup setup) {
    m_setup = std::move(setup);
    TDataModuleQF& d = dm();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);

    QBoxLayout* gridsRow = nullptr;
    // Side by side, all grid columns share one horizontal row that takes the stretch; stacked,
    // each column goes into root with its heightShare as stretch, e.g. shares 3 and 2 split the
    // height 3:2.
    if (m_setup.sideBySide) {
        gridsRow = new QHBoxLayout;
        gridsRow->setSpacing(16);
        root->addLayout(gridsRow, 1);
    }
    for (const ParticipationGrid& g : m_setup.grids) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        buildGrid(g, column);
        if (gridsRow)
            gridsRow->addLayout(column, g.heightShare);
        else
            root->addLayout(column, g.heightShare);
    }

    // The member panel at the bottom left; the screen's own controls beside
    // it.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(16);
    // The member panel must be built here, before the tab-order loop, because it creates m_find.
    bottom->addWidget(buildMemberPanel(), 0, Qt::AlignBottom);
    m_extra = new QVBoxLayout;
    m_extra->setContentsMargins(0, 0, 0, 0);
    m_extra->setSpacing(4);
    bottom->addLayout(m_extra, 1);
    root->addLayout(bottom);

    // Tab order: the find box, then the grids in turn.
    QWidget* prev = m_find;
    // The chain runs find box, first grid view, second grid view, in the order of m_grids.
    for (const Parts& p : m_grids) {
        setTabOrder(prev, p.grid->view());
        prev = p.grid->view();
    }
    enterAdvance()->install(m_find);

    // The grids' tables fill the post and restore-order lists; the close list puts Members before
    // them and alsoOpen after them.
    QList<Table*> details;
    for (const ParticipationGrid& g : m_setup.grids)
        details << g.table;
    m_postOnClose = details;
    m_closeOnClose = QList<Table*>{&d.TableMembers} + details + m_setup.alsoOpen;
    m_restoreOrderOnClose = details;
}

void TParticipationForm::buildGrid(const ParticipationGrid& g, QVBoxLayout* into) {
    TDataModuleQF& d = dm();
    Messages* msgs = d.messages();
    Parts p;
    p.grid = new DataGrid(*g.table, g.columns, this);
    DataGrid* grid = p.grid;
    grid->setObjectName(g.objectName);
    grid->setMessages(msgs);
    // The grid keyboard, wrap column, date columns, insert hook and required field are set only
    // when wrapColumn is 0 or more; with -1 the grid gets none of them.
    grid->setKeyboard(g.wrapColumn >= 0);
    if (g.wrapColumn >= 0) {
        grid->setWrapColumn(g.wrapColumn);
        grid->setDateColumns(g.dateColumns);
        grid->setInsertHookEnabled(true);
        grid->setRequiredField(g.requiredField);
    }
    // Title sort puts MemberID ahead of the clicked column, so a sort never mixes members' rows.
    if (g.titleSort)
        grid->setSortPrefix(QStringList{QStringLiteral("MemberID")});
    new ColumnFit(grid, g.spareColumn);
    // A footer statement wins over footerShown: FooterTotals then handles the footer, and
    // footerShown alone only makes an empty footer visible.
    if (!g.footerStatement.isEmpty())
        p.totals = new FooterTotals(grid, d, g.footerStatement, g.footerTotals);
    else if (g.footerShown)
        grid->setFooterVisible(true);

    QList<NavButton> buttons; // all ten
    // Only meeting grids narrow the navigator to six buttons; every other grid passes the empty
    // list.
    if (g.meetingNavigator)
        buttons = {NavButton::Insert, NavButton::Delete, NavButton::Edit,
                   NavButton::Post,   NavButton::Cancel, NavButton::Refresh};
    p.nav = new DbNavigator(*g.table, buttons, this);
    // Works on a copy, so g.objectName is unchanged; e.g. "GridClasses" gives "NavigatorClasses".
    p.nav->setObjectName(QString(g.objectName).replace("Grid", "Navigator"));
    p.nav->setMessages(msgs);
    // Insert begins the new row in column 0 of the grid; Delete stays the
    // generic delete.
    p.nav->setInsertHook([grid] { grid->insertHook(); });
    // Recomputing on every navigator click keeps the footer sums in step after inserts, deletes
    // and posts made through it.
    if (p.totals)
        connect(p.nav, &DbNavigator::clicked, p.totals, &FooterTotals::recompute);
    if (g.meetingNavigator)
        connect(p.nav, &DbNavigator::clicked, grid,
                [grid] { grid->view()->setFocus(Qt::OtherFocusReason); });

    // An empty label adds no label; the buddy lets the label's shortcut focus the grid view.
    if (!g.label.isEmpty()) {
        auto* label = new QLabel(g.label, this);
        label->setBuddy(grid->view());
        into->addWidget(label);
    }
    into->addWidget(grid, 1);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(p.nav);
    navRow->addStretch(1);
    into->addLayout(navRow);
    // Appending in setup order keeps m_grids aligned with m_setup.grids, which showActions and the
    // index accessors rely on.
    m_grids << p;
}

QWidget* TParticipationForm::buildMemberPanel() {
    TDataModuleQF& d = dm();
    auto* panel = new QWidget(this);
    panel->setObjectName("MemberPanel");
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);

    // The panel only displays the member; inserts through this binding are refused, and the member
    // changes only through the find box and the navigator below.
    m_memberBinding = new FieldBinding(d.TableMembers, this);
    m_memberBinding->setAllowInsert(false);
    m_memberBinding->setMessages(d.messages());

    m_id = new QLabel(panel);
    m_id->setObjectName("LabelMemberID");
    QFont bold = m_id->font();
    bold.setBold(true);
    m_id->setFont(bold);
    m_id->setMinimumWidth(50);
    m_memberBinding->bindDisplay(m_id, QStringLiteral("MemberID"));

    // Each field is read-only and out of the tab chain, and it is registered under its field name
    // for memberField(). Its width is the width of '0' times chars plus 12, e.g. 7 pixels × 16 +
    // 12 = 124 for FirstName.
    auto field = [&](const QString& name, int chars) {
        auto* e = new QLineEdit(panel);
        e->setObjectName("Display" + name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
        m_memberBinding->bind(e, name);
        m_memberFields.insert(name, e);
        return e;
    };
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(4);
    fields->addWidget(new QLabel(QStringLiteral("ID Number: "), panel), 0, 0);
    fields->addWidget(m_id, 0, 1);
    auto* names = new QHBoxLayout;
    names->setSpacing(6);
    names->addWidget(field(QStringLiteral("FirstName"), 16));
    names->addWidget(field(QStringLiteral("LastName"), 20));
    names->addStretch(1);
    fields->addLayout(names, 1, 0, 1, 2);
    fields->addWidget(field(QStringLiteral("Address"), 37), 2, 0, 1, 2, Qt::AlignLeft);
    auto* place = new QHBoxLayout;
    place->setSpacing(6);
    place->addWidget(field(QStringLiteral("City"), 18));
    place->addWidget(field(QStringLiteral("State"), 4));
    place->addWidget(field(QStringLiteral("ZipCode"), 10));
    place->addStretch(1);
    fields->addLayout(place, 3, 0, 1, 2);
    fields->setColumnStretch(1, 1);
    lay->addLayout(fields);

    m_find = new FindBox(panel);
    m_find->setObjectName("FindMember");
    m_find->setMinimumWidth(200);
    m_find->setMessages(d.messages());
    // The find box searches Members by MemberID and is given the address of the shared
    // CurrentPersonID; after a find, focus moves to the first grid.
    m_find->setSearch(&d.TableMembers, QStringLiteral("MemberID"), &d.state.CurrentPersonID);
    m_find->setTarget([this] { focusFirstGrid(); });

    m_memberNav = new DbNavigator(
        d.TableMembers, {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last},
        panel);
    m_memberNav->setObjectName("NavigatorMembers");
    m_memberNav->setMessages(d.messages());
    // Moving to another member leaves the grids: a new row that nothing was
    // typed into goes; any other pending row is written first (and a
    // refused one keeps the member).
    m_memberNav->setBeforeAction([this](NavButton) {
        // This lambda never vetoes a move: it only drops each grid's untouched new row, then
        // returns true.
        for (const Parts& p : m_grids)
            p.grid->dropUntouchedNewRow();
        return true;
    });
    // After each move, the member now current is remembered by its MemberID.
    connect(m_memberNav, &DbNavigator::clicked, this,
            [this] { rememberPerson(dm().TableMembers, QStringLiteral("MemberID")); });
    lay->addLayout(findAndNavigatorRow(panel, QStringLiteral("Find Member:"), m_find, m_memberNav));
    return panel;
}

bool TParticipationForm::closeForm() {
    // Untouched new rows go first, then the base close decides and its result is returned.
    for (const Parts& p : m_grids)
        p.grid->dropUntouchedNewRow();
    return TChildForm::closeForm();
}

void TParticipationForm::focusFirstGrid() {
    // With no grids there is nothing to focus, and the call does nothing.
    if (m_grids.isEmpty())
        return;
    DataGrid* g = m_grids.first().grid;
    g->view()->setFocus(Qt::OtherFocusReason);
}

void TParticipationForm::showActions() {
    TDataModuleQF& d = dm();
    // Only tables that are not open yet are opened, so the current positions of open tables are
    // not reset.
    if (!d.TableMembers.isOpen())
        d.TableMembers.open();
    for (const ParticipationGrid& g : m_setup.grids)
        if (!g.table->isOpen())
            g.table->open();
    for (Table* t : m_setup.alsoOpen)
        if (!t->isOpen())
            t->open();

    m_find->setNames(
        queryList(d, QStringLiteral("select ReverseName from Members order by ReverseName")));
    // Items are cached per list kind for this call, so a kind used by two columns is queried once;
    // e.g. the make-up grid's two Classes columns run the Classes query a single time.
    QMap<ActivityList, QStringList> lists;
    for (int i = 0; i < m_grids.size(); ++i)
        for (const auto& [column, kind] : m_setup.grids[i].pickLists) {
            if (!lists.contains(kind))
                lists.insert(kind, activityListItems(d, kind));
            m_grids[i].grid->model()->setPickItems(column, lists.value(kind));
        }

    // The result chooses the focus at the end: the first grid when the remembered member was
    // found, otherwise the find box, so that a member can be picked.
    const bool found = positionOnCurrentPerson(d.TableMembers, QStringLiteral("MemberID"),
                                               Positioning::MemberBased);
    m_memberBinding->load();
    for (const Parts& p : m_grids) {
        // Notifying each grid's data source makes it show the rows of the member just positioned
        // on, before its totals are recomputed.
        DataSource::of(p.grid->dataset())->notify();
        if (p.totals)
            p.totals->recompute();
    }
    if (found)
        focusFirstGrid();
    else
        m_find->setFocus(Qt::OtherFocusReason);
}

} // namespace qf::gui
