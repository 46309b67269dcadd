#pragma once
// The common shape of the lookup-list screens (event types, member
// interests, contact expertise): one grid of one column over its table,
// a navigator under it and, on some, an "Update" button beside the
// navigator. The screens add their own delete and update steps.

#include "toolkit/childform.h"
#include "toolkit/datasetmodel.h"

class QHBoxLayout;
class QPushButton;

namespace qf::gui {

class DataGrid;
class DbNavigator;

class LookupListForm : public TChildForm {
    Q_OBJECT
public:
    LookupListForm(TDataModuleQF& dm, Table& table, const GridColumn& column,
                   QWidget* parent = nullptr);

    Table& table() const { return *m_table; }
    DataGrid* grid() const { return m_grid; }
    DbNavigator* navigator() const { return m_nav; }
    // The "Update" button, or null on screens without one.
    QPushButton* updateButton() const { return m_update; }

protected:
    // Adds "Update" beside the navigator (the screen connects its click).
    QPushButton* addUpdateButton(const QString& toolTip);
    // Opens the table on its first row.
    void showActions() override;

private:
    Table* m_table;
    DataGrid* m_grid = nullptr;
    DbNavigator* m_nav = nullptr;
    QPushButton* m_update = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

// The member interests and contact expertise screens: while open they
// raise the two permission flags of the level rows; deleting a name asks
// under the error icon, since the levels of every person go with it; any
// navigator button re-reads the table; "Update" gives every person a level
// row for every name.
class LevelListForm : public LookupListForm {
    Q_OBJECT
public:
    struct Setup {
        Table* table;
        GridColumn column;
        QString deleteQuestion;
        bool* allowInsert;
        bool* allowDelete;
        int (*update)(TDataModuleQF&); // adds the missing level rows
        QString updateHint;
    };
    LevelListForm(TDataModuleQF& dm, const Setup& setup, QWidget* parent = nullptr);

    // The delete hook of the grid and the navigator.
    void deleteName();
    // "Update": writes a pending name first, then adds the level rows.
    void ButtonUpdateClick();

    // Closing also lowers the two flags again.
    bool closeForm() override;

protected:
    void showActions() override;

private:
    Setup m_setup;
};

} // namespace qf::gui
