#pragma once
// The shape the two alternate entry screens share: one member at a time (a
// panel with the member's number, name and address, a find box and a member
// navigator), the member's activities as rows of a staging table shown in
// two or three grids, the row's Comments, and a staging navigator with all
// ten buttons. The staging table is loaded for the member on show and on
// every change of member, and emptied when the screen closes; the record
// rules carry every written staging row into the activity and
// participation tables.

#include "rules/altentry.h"
#include "toolkit/childform.h"
#include "toolkit/datasetmodel.h"

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace qf::gui {

class DataGrid;
class DbNavigator;
class FieldBinding;
class FindBox;
class FooterTotals;
class KeyUpkeep;

// The lists a grid column may pick from.
enum class AltPick { MemberNames, ContactNames, EventTypes };

struct AltGrid {
    QString objectName;
    QList<GridColumn> columns;
    QList<int> dateColumns;
    // Delete or Backspace puts the row into editing only in a date column.
    bool editOnlyInDateColumns = false;
    QList<QPair<int, AltPick>> pickLists;
    bool sorts = true; // title sort by "MemberID;" and the column
    // Key upkeep on every change of cell and on Up or Down; otherwise the
    // grid only remembers the row's key.
    bool keyUpkeep = true;
    bool columnZeroOnExit = false; // leaving the grid selects its column 0
    int heightShare = 1;
};

struct AltScreenSetup {
    AltEntry kind = AltEntry::VolunteerEvents;
    Table* staging = nullptr;
    QString nameField, dateField, keyField;
    // Also remembered and used to find the row again (EventDate), or empty.
    QString extraKeyField;
    QString activityWord; // "event", "class": the delete question
    QString deleteQuestion;
    // Footer totals of the first grid: the statement (ending in
    // "MemberID=") and its result fields with their columns.
    QString footerStatement;
    QList<QPair<QString, int>> footerTotals;
    QList<Table*> openOnShow; // the members' table among them
    bool commentsEnterAdvance = false;
    QList<AltGrid> grids;
};

class TAltEntryForm : public TChildForm {
    Q_OBJECT
public:
    TAltEntryForm(TDataModuleQF& dm, QWidget* parent = nullptr);

    Table& staging() const { return *m_setup.staging; }
    int gridCount() const { return m_grids.size(); }
    DataGrid* grid(int i) const { return m_grids.value(i); }
    QPlainTextEdit* comments() const { return m_comments; }
    DbNavigator* navigator() const { return m_nav; }
    DbNavigator* memberNavigator() const { return m_memberNav; }
    FindBox* findBox() const { return m_find; }
    KeyUpkeep* keyUpkeep() const { return m_upkeep; }
    QLabel* idLabel() const { return m_id; }

    // Loads the staging table for the member the members' table shows
    // (a pending staging row is written first; when it is refused nothing
    // changes).
    bool reload();
    // The delete hook of the staging navigator and of Ctrl+Delete: asks
    // the screen's question, naming how many members' participation goes
    // with the activity; Yes deletes the activity and reloads.
    enum class DeleteFrom { Navigator, Grid };
    void deleteActivity(DeleteFrom from);

    // Posts a pending staging row, closes the tables and empties the
    // staging table.
    bool closeForm() override;

protected:
    void buildAlt(AltScreenSetup setup);
    void showActions() override;
    // The member whose rows are shown.
    QVariant memberId() const;

private:
    void buildMemberPanel(QVBoxLayout* root);
    void fillPickLists();
    void tabToGrid(int index);
    void memberChanged();

    AltScreenSetup m_setup;
    QList<DataGrid*> m_grids;
    QPlainTextEdit* m_comments = nullptr;
    DbNavigator* m_nav = nullptr;
    DbNavigator* m_memberNav = nullptr;
    FindBox* m_find = nullptr;
    KeyUpkeep* m_upkeep = nullptr;
    FooterTotals* m_totals = nullptr;
    FieldBinding* m_binding = nullptr;
    FieldBinding* m_memberBinding = nullptr;
    QLabel* m_id = nullptr;
};

} // namespace qf::gui
