#include "screens/lookups/lookuplist.h"

#include "toolkit/datagrid.h"
#include "toolkit/widgets/navigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

LookupListForm::LookupListForm(TDataModuleQF& dm, Table& table, const GridColumn& column,
                               QWidget* parent)
    : TChildForm(dm, parent), m_table(&table) {
    m_grid = new DataGrid(table, {column}, this);
    m_grid->setObjectName("Grid" + column.field);
    m_grid->setMessages(dm.messages());
    m_grid->setStretchColumn(0);
    m_nav = new DbNavigator(table, {}, this);
    m_nav->setObjectName("Navigator" + column.field);
    m_nav->setMessages(dm.messages());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(6);
    root->addWidget(m_grid, 1, Qt::AlignLeft);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    m_buttons->addWidget(m_nav);
    m_buttons->addStretch(1);
    root->addLayout(m_buttons);

    // The grid is as wide as its column (and at least as the navigator),
    // with room for the row marker and a scroll bar.
    QTableView* v = m_grid->view();
    const int columnWidth = v->horizontalHeader()->sectionSize(0);
    const int chrome = v->verticalHeader()->width() +
                       v->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       2 * m_grid->frameWidth() + 4;
    m_grid->setFixedWidth(std::max(columnWidth + chrome, m_nav->sizeHint().width()));
}

QPushButton* LookupListForm::addUpdateButton(const QString& toolTip) {
    m_update = new QPushButton(QStringLiteral("Update"), this);
    m_update->setObjectName("ButtonUpdate");
    m_update->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    m_update->setToolTip(toolTip);
    m_buttons->insertWidget(1, m_update);
    // The grid keeps to the width of the navigator and the button together.
    const int want =
        m_nav->sizeHint().width() + m_buttons->spacing() + m_update->sizeHint().width();
    if (m_grid->minimumWidth() < want)
        m_grid->setFixedWidth(want);
    return m_update;
}

void LookupListForm::showActions() {
    m_table->open();
    m_table->first();
    DataSource::of(*m_table)->notify();
}

LevelListForm::LevelListForm(TDataModuleQF& dm, const Setup& setup, QWidget* parent)
    : LookupListForm(dm, *setup.table, setup.column, parent), m_setup(setup) {
    grid()->setDeleteHook([this] { deleteName(); });
    // The navigator's Insert starts a new row at column 0; the Insert key
    // keeps the grid's own insert at the cursor.
    navigator()->setInsertHook([this] { grid()->insertHook(); });
    navigator()->setDeleteHook([this] { deleteName(); });
    connect(navigator(), &DbNavigator::clicked, this, [this] {
        Table& t = table();
        if (t.isOpen() && !t.isEditing()) {
            t.refresh();
            DataSource::of(t)->notify();
        }
    });
    connect(addUpdateButton(setup.updateHint), &QPushButton::clicked, this,
            &LevelListForm::ButtonUpdateClick);
    m_postOnClose = {setup.table};
    m_closeOnClose = {setup.table};
}

void LevelListForm::showActions() {
    *m_setup.allowDelete = true;
    *m_setup.allowInsert = true;
    LookupListForm::showActions();
}

bool LevelListForm::closeForm() {
    if (!LookupListForm::closeForm())
        return false;
    *m_setup.allowDelete = false;
    *m_setup.allowInsert = false;
    return true;
}

void LevelListForm::deleteName() {
    Table& t = table();
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    if (messages()->confirm(m_setup.deleteQuestion, ConfirmButtons::YesNo, ConfirmIcon::Error))
        t.remove(); // the level rows go with it (the database cascades)
    DataSource::of(t)->notify();
}

void LevelListForm::ButtonUpdateClick() {
    Table& t = table();
    grid()->dropUntouchedNewRow();
    // A name still being typed gets its rows too; a refused one stops here.
    const bool ok = t.checkBrowseMode();
    DataSource::of(t)->notify();
    if (!ok)
        return;
    m_setup.update(dm());
}

} // namespace qf::gui
