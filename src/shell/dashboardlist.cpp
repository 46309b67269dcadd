/*
 * Builds a dialog listing members by ID and name under a caption that counts them, with Open and
 * Close buttons. Open or a double-click on a row goes through choose, which reads the current
 * row's ID, closes the dialog and then emits memberChosen.
 */
#include "shell/dashboardlist.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qf::gui {

DashboardList::DashboardList(const QString& title,
                             const std::vector<std::pair<int, QString>>& members, QWidget* parent)
    : QDialog(parent) {
    setObjectName("DashboardList");
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    // Example: a title "Paid" with two members gives "Paid: 2 members"; with one member it gives
    // "Paid: 1 member".
    auto* caption = new QLabel(
        QStringLiteral("%1: %2 %3")
            .arg(title)
            .arg(members.size())
            .arg(members.size() == 1 ? QStringLiteral("member") : QStringLiteral("members")));
    // Plain text, so a title containing markup characters is shown as typed.
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    column->addWidget(caption);

    m_list = new QTreeWidget;
    m_list->setObjectName("MemberList");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Name")});
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(members.size()));
    for (const auto& [id, name] : members) {
        auto* item = new QTreeWidgetItem({QString::number(id), name});
        // The ID is stored as item data, so choose reads it as a number instead of parsing the
        // text column.
        item->setData(0, Qt::UserRole, id);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Preselecting the first row lets Open act at once; with no members Open stays disabled, and
    // choose would find no current item.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    column->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox;
    m_open = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
    m_open->setEnabled(!items.isEmpty());
    buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    column->addWidget(buttons);
    connect(m_open, &QPushButton::clicked, this, &DashboardList::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &DashboardList::choose);
    resize(380, 420);
}

void DashboardList::choose() {
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const int id = item->data(0, Qt::UserRole).toInt();
    // Closed first: going to the member closes and opens screens.
    accept();
    emit memberChosen(id);
}

} // namespace qf::gui
