#pragma once
// The shape shared by the class, advanced training, field trip and volunteer
// event screens: one activity table shown in a first grid and one or two
// further grids over the same current row, a Comments box, and a navigator
// with all ten buttons. Each screen describes its grids once (columns, date
// columns, pick lists) and the base wires the shared behaviours: key upkeep
// on every cell change of any grid, Tab from grid to grid and on into the
// Comments box, the comments exit, new rows that always begin in column 0 of
// the first grid, the delete confirmation on the navigator and on
// Ctrl+Delete, title sort, and the show and close actions.

#include "toolkit/childform.h"
#include "toolkit/datasetmodel.h"

class QPlainTextEdit;
class QVBoxLayout;

namespace qf::gui {

class DataGrid;
class DbNavigator;
class FieldBinding;
class KeyUpkeep;

// The lists a grid column may pick from (filled each time the screen is
// shown, in the order of their statement).
enum class PickList { MemberNames, ContactNames, EventTypes };

struct ActivityGrid {
    QString objectName;
    QList<GridColumn> columns;
    QList<int> dateColumns; // Delete or Backspace there empties the date
    // Delete or Backspace puts the row into editing only in a date column.
    bool editOnlyInDateColumns = false;
    QList<QPair<int, PickList>> pickLists;
    // The column that takes the spare width (-1: none; the columns are
    // spread in proportion).
    int spareColumn = -1;
    // Share of the screen's height, relative to the other grids.
    int heightShare = 1;
};

// The grid of the four contacts (instructors) of a class, an advanced
// training or a field trip: Contact1 to Contact4 under the given titles and
// widths, each picking from the contact names.
ActivityGrid instructorGrid(const QStringList& titles, const QList<int>& widths);

struct ActivitySetup {
    Table* table = nullptr;
    // Key upkeep: name, date and key fields; the name is also the field
    // whose absence makes Down begin a new row.
    QString nameField, dateField, keyField;
    // Title sort orders by these fields first, then by the clicked one.
    QStringList sortPrefix;
    QString deleteQuestion;
    // Opened by the show actions in this order (the activity table among
    // them) and closed when the screen closes.
    QList<Table*> openOnShow;
    QList<ActivityGrid> grids;
};

class TActivityForm : public TChildForm {
    Q_OBJECT
public:
    TActivityForm(TDataModuleQF& dm, QWidget* parent = nullptr);

    Table& table() const { return *m_setup.table; }
    int gridCount() const { return m_grids.size(); }
    DataGrid* grid(int i) const { return m_grids.value(i); }
    QPlainTextEdit* comments() const { return m_comments; }
    DbNavigator* navigator() const { return m_nav; }
    KeyUpkeep* keyUpkeep() const { return m_upkeep; }
    FieldBinding* binding() const { return m_binding; }

    // The delete hook of the navigator and of Ctrl+Delete in every grid:
    // asks the screen's question; Yes deletes the current activity (the
    // database takes its participation rows with it).
    void deleteActivity();

protected:
    // Builds the grids, the Comments box and the navigator. Screens with
    // more controls add them to extraArea() afterwards (it sits between the
    // Comments box and the navigator).
    void buildActivity(ActivitySetup setup);
    QVBoxLayout* extraArea() const { return m_extra; }

    void showActions() override;

private:
    void fillPickLists();
    void tabToGrid(int index);

    ActivitySetup m_setup;
    QList<DataGrid*> m_grids;
    QPlainTextEdit* m_comments = nullptr;
    DbNavigator* m_nav = nullptr;
    KeyUpkeep* m_upkeep = nullptr;
    FieldBinding* m_binding = nullptr;
    QVBoxLayout* m_extra = nullptr;
};

} // namespace qf::gui
