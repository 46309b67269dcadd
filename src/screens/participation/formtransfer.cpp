#include "screens/participation/formtransfer.h"

#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/fieldbinding.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

TFormTransfer::TFormTransfer(TDataModuleQF& dm, QWidget* parent) : TParticipationForm(dm, parent) {
    setObjectName("FormTransfer");
    using F = GridColumn::Format;
    ParticipationSetup s;
    ParticipationGrid g;
    g.objectName = "GridTransfer";
    g.table = &dm.TableTransfer;
    g.columns = {{"Type", 18, "Type"},
                 {"Event", 19, "Activity"},
                 {"Date", 9, "Date"},
                 {"Hours", 9, "Hours", false, true, F::Hours}};
    g.wrapColumn = 3;
    g.dateColumns = {2};
    g.requiredField = "Type";
    g.pickLists = {{0, ActivityList::TransferTypes}, {1, ActivityList::TransferActivities}};
    g.spareColumn = -1;
    s.grids = {g};
    buildParticipation(std::move(s));

    DataGrid* grid = this->grid(0);
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("MemoComments");
    m_comments->setTabChangesFocus(true);
    m_comments->setMinimumHeight(m_comments->fontMetrics().lineSpacing() * 4 + 12);
    auto* label = new QLabel(QStringLiteral("Comments"), this);
    label->setBuddy(m_comments);
    extraArea()->addWidget(label);
    extraArea()->addWidget(m_comments, 1);
    m_binding = new FieldBinding(dm.TableTransfer, this);
    m_binding->setMessages(dm.messages());
    m_binding->bind(m_comments, QStringLiteral("Notes"));

    connect(grid, &DataGrid::cellChanged, this, &TFormTransfer::remember);
    connect(grid, &DataGrid::upDownReleased, this, &TFormTransfer::remember);
    // Tab in the Hours column goes to the Comments box of the same row;
    // leaving the box comes back to column 0 of that row.
    grid->setTabTarget([this] {
        findRemembered();
        m_comments->setFocus(Qt::TabFocusReason);
    });
    installCommentsExit(m_comments, grid, [this] { findRemembered(); });
    setTabOrder(grid->view(), m_comments);
}

void TFormTransfer::showActions() {
    TParticipationForm::showActions();
    m_binding->load();
}

void TFormTransfer::remember() {
    Table& t = dm().TableTransfer;
    if (!t.isOpen() || (!t.isEditing() && t.isEmpty()))
        return;
    if (!t.isNull("Type"))
        m_type = t.text("Type");
    if (!t.isNull("Event"))
        m_event = t.text("Event");
    // The row itself: two rows may share their Type and Activity. A new row
    // has no identity until it is written; it is found as the row the cursor
    // stays on after the write.
    m_rowid =
        t.state() == DataSetState::Insert || t.recNo() < 0 ? -1 : t.rows().value(t.recNo()).rowid;
}

bool TFormTransfer::findRemembered() {
    Table& t = dm().TableTransfer;
    if (!t.isOpen())
        return false;
    // A row being edited is the row last visited: finding must not write it
    // on the way.
    if (t.isEditing())
        return true;
    const bool found = m_rowid < 0 || t.locateRowid(m_rowid);
    DataSource::of(t)->notify();
    return found;
}

} // namespace qf::gui
