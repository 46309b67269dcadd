#pragma once
// The members behind one figure of the dashboard: their numbers and names,
// from which a double-click or Open goes to that member on the Members
// screen.

#include <QDialog>
#include <utility>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace qf::gui {

class DashboardList : public QDialog {
    Q_OBJECT
public:
    DashboardList(const QString& title, const std::vector<std::pair<int, QString>>& members,
                  QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QPushButton* openButton() const { return m_open; }

signals:
    // The member chosen; the list closes after it.
    void memberChosen(int memberId);

private:
    void choose();

    QTreeWidget* m_list = nullptr;
    QPushButton* m_open = nullptr;
};

} // namespace qf::gui
