/*
 * Builds and runs the screen shared by the activity screens from one ActivitySetup. buildActivity
 * creates one DataGrid per described grid, all over the same table. It then adds the Comments box
 * bound to that table's Comments field, the extra area and the navigator, and wires Tab, key
 * upkeep and the delete hooks across them. buildActivity must run before showActions, which uses
 * the grids and the binding it creates. showActions opens the listed tables, refills the pick
 * lists, moves to the first activity and reloads the comments.
 */
#include "screens/activities/activityform.h"

#include "toolkit/behaviours.h"
#include "toolkit/columnfit.h"
#include "toolkit/datagrid.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/keyupkeep.h"
#include "toolkit/widgets/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qf::gui {

// QList::value gives 0 and an empty title for any index past the end of the lists, so fewer than
// four widths or titles still yield four columns. A height share of 2 beside a first grid of share
// 3 gives this grid two parts of five.
ActivityGrid instructorGrid(const QStringList& titles, const QList<int>& widths) {
    ActivityGrid g;
    g.objectName = "GridInstructors";
    for (int i = 0; i < 4; ++i) {
        g.columns.append(
            {QStringLiteral("Contact%1").arg(i + 1), widths.value(i), titles.value(i)});
        g.pickLists.append({i, PickList::ContactNames});
    }
    g.heightShare = 2;
    return g;
}

TActivityForm::TActivityForm(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {}

void TActivityForm::buildActivity(ActivitySetup setup) {
    m_setup = std::move(setup);
    Table& t = *m_setup.table;
    Messages* msgs = dm().messages();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(6);

    // Every grid is built over the same table, so they all show one current row. Each grid's
    // Ctrl+Delete goes through deleteActivity and its confirmation.
    for (const ActivityGrid& g : m_setup.grids) {
        auto* grid = new DataGrid(t, g.columns, this);
        grid->setObjectName(g.objectName);
        grid->setMessages(msgs);
        grid->setDateColumns(g.dateColumns, g.editOnlyInDateColumns);
        grid->setInsertHookEnabled(true);
        grid->setRequiredField(m_setup.nameField);
        grid->setSortPrefix(m_setup.sortPrefix);
        grid->setDeleteHook([this] { deleteActivity(); });
        new ColumnFit(grid, g.spareColumn);
        root->addWidget(grid, g.heightShare);
        m_grids << grid;
    }
    // The setup must describe at least one grid, since the first one is taken here and used as the
    // insert and exit target.
    DataGrid* first = m_grids.first();
    for (DataGrid* g : m_grids)
        g->setInsertTarget(first); // a new activity begins in column 0 of the first grid

    // Key upkeep looks after the row on every change of cell in any grid and
    // on Up or Down.
    m_upkeep = new KeyUpkeep(first, m_setup.nameField, m_setup.dateField, m_setup.keyField);
    // Only the further grids are connected here; the first grid is the one handed to the KeyUpkeep
    // constructor.
    for (DataGrid* g : m_grids.mid(1)) {
        connect(g, &DataGrid::cellChanged, m_upkeep, &KeyUpkeep::run);
        connect(g, &DataGrid::upDownReleased, m_upkeep, &KeyUpkeep::run);
    }

    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("MemoComments");
    m_comments->setTabChangesFocus(true);
    // Three text lines plus 12 pixels of frame; with a line spacing of 16 that is 60 pixels.
    m_comments->setFixedHeight(m_comments->fontMetrics().lineSpacing() * 3 + 12);
    auto* commentsLabel = new QLabel(QStringLiteral("Comments"), this);
    commentsLabel->setBuddy(m_comments);
    root->addSpacing(2);
    root->addWidget(commentsLabel);
    root->addWidget(m_comments);
    m_binding = new FieldBinding(t, this);
    m_binding->setMessages(msgs);
    m_binding->bind(m_comments, QStringLiteral("Comments"));

    // Tab in the wrap column goes on to the next grid, and from the last
    // grid into the Comments box; leaving that box comes back to column 0
    // of the first grid on the same activity.
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setTabTarget([this, i] { tabToGrid(i + 1); });
    // On leaving the box, findAgain lets key upkeep bring back the activity that was being worked
    // on.
    installCommentsExit(m_comments, first, [this] { m_upkeep->findAgain(); });

    m_extra = new QVBoxLayout;
    m_extra->setContentsMargins(0, 0, 0, 0);
    m_extra->setSpacing(6);
    root->addLayout(m_extra);

    m_nav = new DbNavigator(t, {}, this);
    m_nav->setObjectName("Navigator");
    m_nav->setMessages(msgs);
    // A new row from the navigator goes through the first grid, so it starts where a grid insert
    // would.
    m_nav->setInsertHook([first] { first->insertHook(); });
    m_nav->setDeleteHook([this] { deleteActivity(); });
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(m_nav);
    navRow->addStretch(1);
    root->addLayout(navRow);

    // Keyboard order follows the grids top to bottom and then the Comments box, matching the Tab
    // targets set above.
    for (int i = 0; i + 1 < m_grids.size(); ++i)
        setTabOrder(m_grids[i]->view(), m_grids[i + 1]->view());
    setTabOrder(m_grids.last()->view(), m_comments);

    // Close lists: only the activity table is posted and has its order restored, while every table
    // opened on show is closed.
    m_postOnClose = {m_setup.table};
    m_closeOnClose = m_setup.openOnShow;
    m_restoreOrderOnClose = {m_setup.table};
}

// An index past the last grid means Comments; with two grids, Tab from grid 1 calls tabToGrid(2)
// and lands in the box. findAgain runs first so focus arrives on the current activity.
void TActivityForm::tabToGrid(int index) {
    m_upkeep->findAgain();
    if (index < m_grids.size()) {
        DataGrid* g = m_grids[index];
        g->selectColumn(0);
        g->view()->setFocus(Qt::TabFocusReason);
    } else {
        m_comments->setFocus(Qt::TabFocusReason);
    }
}

// Tables already open are left as they are, and the rest open in the setup's order.
void TActivityForm::showActions() {
    for (Table* t : m_setup.openOnShow)
        if (!t->isOpen())
            t->open();
    fillPickLists();
    // No positioning: the screen opens on the first activity.
    table().first();
    // The views learn of the move to the first row before the binding reads that row's comments.
    DataSource::of(table())->notify();
    m_binding->load();
}

// Each kind is queried at most once per fill, because the lambda caches its result in the map. On
// the events screen both committee columns share one member query. Grid i of the setup must match
// m_grids[i].
void TActivityForm::fillPickLists() {
    TDataModuleQF& d = dm();
    QMap<PickList, QStringList> lists;
    auto list = [&](PickList kind) -> const QStringList& {
        if (!lists.contains(kind)) {
            QStringList items;
            switch (kind) {
            case PickList::MemberNames:
                items = queryList(d, "select WholeName from Members order by WholeName");
                break;
            case PickList::ContactNames:
                items = queryList(d, "select WholeName from Contacts order by WholeName");
                break;
            case PickList::EventTypes: {
                Table& types = d.TableVolunteerEventsType;
                if (!types.isOpen())
                    types.open();
                const int fi = types.fieldIndex(QStringLiteral("EventType"));
                // Event types come in the type table's row order, and null values are skipped.
                for (const Row& r : types.rows())
                    if (!r.values.value(fi).isNull())
                        items << r.values.value(fi).toString();
                break;
            }
            }
            lists.insert(kind, items);
        }
        return lists[kind];
    };
    for (int i = 0; i < m_grids.size(); ++i)
        for (const auto& [column, kind] : m_setup.grids[i].pickLists)
            m_grids[i]->model()->setPickItems(column, list(kind));
}

// Nothing is asked when the table is closed, or when it is empty with no new row being edited. The
// views are notified whether the answer was Yes or No.
void TActivityForm::deleteActivity() {
    Table& t = table();
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    if (messages()->confirm(m_setup.deleteQuestion, ConfirmButtons::YesNo, ConfirmIcon::Question))
        t.remove();
    DataSource::of(t)->notify();
}

} // namespace qf::gui
