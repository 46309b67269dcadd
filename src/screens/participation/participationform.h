#pragma once
// The shape shared by the participation screens (classes, advanced
// training, field trips, volunteer events, meeting attendance, non-member
// hours, transfer and exception hours): one member at a time, chosen with
// the find box or the member navigator at the bottom left, and the member's
// rows in one or two grids, each over its own participation table with its
// own navigator. Each screen describes its grids once (columns, wrap column,
// date columns, pick lists, footer totals) and the base wires the shared
// behaviours: the grid keyboard, new rows on Down and Insert, title sort,
// footer totals, the generic delete, remembering the member, and the show
// and close actions.

#include "toolkit/childform.h"
#include "toolkit/datasetmodel.h"

#include <QPair>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qf::gui {

class DataGrid;
class DbNavigator;
class FieldBinding;
class FindBox;
class FooterTotals;

// The lists a participation column picks from: activity keys filled each
// time the screen is shown, or the fixed lists of the transfer grid.
enum class ActivityList { Classes, Trainings, Trips, Events, TransferTypes, TransferActivities };

// The items of a list (the fixed ones need no database).
QStringList activityListItems(TDataModuleQF& dm, ActivityList list);

struct ParticipationGrid {
    QString objectName;
    QString label; // shown over the grid; empty for none
    Table* table = nullptr;
    QList<GridColumn> columns;
    // The grid keyboard's wrap column; -1: the grid has no grid keyboard.
    int wrapColumn = -1;
    QList<int> dateColumns;
    // New row on Down: the field whose absence begins a new row.
    QString requiredField;
    // Title sort keeps the member's rows together ("MemberID;" first).
    bool titleSort = true;
    // Footer totals: a statement ending in "MemberID=" and its result
    // fields under grid columns. footerShown alone shows an empty footer.
    QString footerStatement;
    QList<QPair<QString, int>> footerTotals;
    bool footerShown = false;
    QList<QPair<int, ActivityList>> pickLists;
    // The meeting navigators: Insert, Delete, Edit, Post, Cancel, Refresh,
    // and a click puts the focus into the grid.
    bool meetingNavigator = false;
    // The column that takes the spare width.
    int spareColumn = 0;
    // Share of the room, relative to the other grids.
    int heightShare = 1;
};

struct ParticipationSetup {
    // Opened by the show actions besides Members and the grids' tables
    // (the activity tables the Hours columns and rules read).
    QList<Table*> alsoOpen;
    QList<ParticipationGrid> grids;
    bool sideBySide = false; // grids beside each other rather than stacked
};

class TParticipationForm : public TChildForm {
    Q_OBJECT
public:
    TParticipationForm(TDataModuleQF& dm, QWidget* parent = nullptr);

    FindBox* findBox() const { return m_find; }
    DbNavigator* memberNavigator() const { return m_memberNav; }
    QLabel* idLabel() const { return m_id; }
    // The read-only display of a member field (FirstName ... ZipCode).
    QLineEdit* memberField(const QString& field) const { return m_memberFields.value(field); }

    int gridCount() const { return m_grids.size(); }
    DataGrid* grid(int i) const { return m_grids.value(i).grid; }
    DbNavigator* navigator(int i) const { return m_grids.value(i).nav; }
    FooterTotals* totals(int i) const { return m_grids.value(i).totals; }
    Table& table(int i) const { return *m_setup.grids.at(i).table; }

    // Closing leaves the grids: a new row that nothing was typed into is
    // dropped rather than written (and refused for its empty key).
    bool closeForm() override;

protected:
    // Builds the grids, their navigators and the member panel. Screens with
    // more controls add them to extraArea() afterwards (it sits under the
    // grids, beside the member panel).
    void buildParticipation(ParticipationSetup setup);
    QVBoxLayout* extraArea() const { return m_extra; }

    void showActions() override;

private:
    struct Parts {
        DataGrid* grid = nullptr;
        DbNavigator* nav = nullptr;
        FooterTotals* totals = nullptr;
    };
    void buildGrid(const ParticipationGrid& g, QVBoxLayout* into);
    QWidget* buildMemberPanel();
    void focusFirstGrid();

    ParticipationSetup m_setup;
    QList<Parts> m_grids;
    FindBox* m_find = nullptr;
    DbNavigator* m_memberNav = nullptr;
    QLabel* m_id = nullptr;
    QMap<QString, QLineEdit*> m_memberFields;
    FieldBinding* m_memberBinding = nullptr;
    QVBoxLayout* m_extra = nullptr;
};

} // namespace qf::gui
