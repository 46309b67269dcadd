#pragma once
// The Officers screen: the executive board and the committee members of
// one year, the year chosen with an up-down control, and the officers
// report of that year or of the complete history.

#include "toolkit/childform.h"

class QButtonGroup;
class QPushButton;
class QSpinBox;

namespace qf::gui {

class DataGrid;
class DbNavigator;
struct GridColumn;

class TFormOfficer : public TChildForm {
    Q_OBJECT
public:
    explicit TFormOfficer(TDataModuleQF& dm, QWidget* parent = nullptr);

    // Shows another year, as a click on the up-down control does: the rows
    // being entered are written first (they belong to the year shown when
    // they were typed); when one is refused the year stays. True when the
    // year shown is the year asked for.
    bool setYear(int year);
    int year() const;

    void ButtonCurrentYearClick();
    void ButtonCompleteHistoryClick();
    // Exports the year's report in the chosen file type into the
    // temporary folder and hands it to the mail routine.
    void ButtonEmailClick();

    QSpinBox* yearBox() const { return m_year; }
    DataGrid* officersGrid() const { return m_officers; }
    DataGrid* committeesGrid() const { return m_committees; }
    DbNavigator* officersNavigator() const { return m_officersNav; }
    DbNavigator* committeesNavigator() const { return m_committeesNav; }
    QPushButton* currentYearButton() const { return m_current; }
    QPushButton* historyButton() const { return m_history; }
    QPushButton* emailButton() const { return m_email; }
    QButtonGroup* fileTypeGroup() const { return m_fileType; }

protected:
    void showActions() override;

private:
    DataGrid* makeGrid(Table& table, QList<GridColumn> columns, const QString& nameField,
                       const QString& sortFirst, const char* objectName);
    void filterTo(int year);
    void report(bool wholeHistory);

    QSpinBox* m_year = nullptr;
    DataGrid *m_officers = nullptr, *m_committees = nullptr;
    DbNavigator *m_officersNav = nullptr, *m_committeesNav = nullptr;
    QPushButton *m_current = nullptr, *m_history = nullptr, *m_email = nullptr;
    QButtonGroup* m_fileType = nullptr;
    int m_shownYear = 0;
    bool m_changingYear = false;
};

} // namespace qf::gui
