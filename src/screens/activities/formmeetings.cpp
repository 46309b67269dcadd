/*
 * Runs the Meetings screen as two groups with the same parts, board and monthly, each built by
 * buildGroup and held in m_groups by Group. Both groups share one remembered meeting date. It is
 * set on every cell change or Up/Down in either grid, and looked up again when Tab enters a
 * Comments box or focus leaves one. That way the comments edited belong to the meeting last
 * visited. showActions opens both tables, fills the monthly Speaker pick list and moves each group
 * to its first meeting. Deleting asks this screen's question before the grid's own delete.
 */
#include "screens/activities/formmeetings.h"

#include "rules/lookupactions.h"
#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/widgets/navigator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qf::gui {

namespace {
// Asked before the grid's generic delete, which asks again.
const char* const DeleteQuestion =
    "Deleting meeting will also delete associated meeting participation. Delete now?";
}

TFormMeetings::TFormMeetings(TDataModuleQF& dm, QWidget* parent) : TChildForm(dm, parent) {
    setObjectName("FormMeetings");
    // The tables must be set before buildGroup runs, as it builds the grid and the binding on
    // them.
    m_groups[Board].table = &dm.TableBoardMeetings;
    m_groups[Monthly].table = &dm.TableMonthlyMeetings;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(10);
    // Both group boxes get stretch 1, so they share the height equally.
    for (Group g : {Board, Monthly}) {
        buildGroup(g);
        root->addWidget(m_groups[g].box, 1);
    }
    // Board meetings come first in tab order, each grid before its
    // Comments box.
    setTabOrder(grid(Board)->view(), comments(Board));
    setTabOrder(comments(Board), grid(Monthly)->view());
    setTabOrder(grid(Monthly)->view(), comments(Monthly));

    m_postOnClose = {&dm.TableMonthlyMeetings, &dm.TableBoardMeetings};
    m_closeOnClose = {&dm.TableContacts, &dm.TableBoardMeetings, &dm.TableMonthlyMeetings};
    m_restoreOrderOnClose = {&dm.TableMonthlyMeetings, &dm.TableBoardMeetings};
}

void TFormMeetings::buildGroup(Group g) {
    TDataModuleQF& d = dm();
    Parts& p = m_groups[g];
    const bool board = g == Board;
    p.box = new QGroupBox(
        board ? QStringLiteral("Board Meetings") : QStringLiteral("Monthly Meetings"), this);
    p.box->setObjectName(board ? "GroupBoardMeetings" : "GroupMonthlyMeetings");

    QList<GridColumn> cols;
    if (board) {
        cols = {{"ProgramTitle", 58, "Program Title"},
                {"Meeting", 14, "Date"},
                {"Attendance", 12, "Attendance", false, true}};
    } else {
        cols = {{"ProgramTitle", 39, "Program Title"},
                {"Speaker", 23, "Speaker"},
                {"Meeting", 12, "Date"},
                {"Attendance", 9, "Attendance", false, true}};
    }
    // The date column is where Meeting sits in the chosen list: column 1 for board, column 2 for
    // monthly, after Speaker.
    const int dateColumn = board ? 1 : 2;
    p.grid = new DataGrid(*p.table, cols, p.box);
    p.grid->setObjectName(board ? "GridBoardMeetings" : "GridMonthlyMeetings");
    p.grid->setMessages(d.messages());
    // The wrap column is the last one, Attendance, in either layout.
    p.grid->setWrapColumn(board ? 2 : 3);
    // Delete or Backspace empties the date only in the Date column, and
    // only there does it put the row in editing.
    p.grid->setDateColumns({dateColumn}, true);
    p.grid->setInsertHookEnabled(true);
    p.grid->setDeleteHook([this, g] { deleteMeeting(g); });
    p.grid->setRequiredField("Meeting");
    p.grid->setSortPrefix(QStringList{});
    p.grid->setStretchColumn(0);
    // Finding the remembered meeting before focusing Comments makes the box edit that meeting's
    // row, not whatever row locating would leave.
    p.grid->setTabTarget([this, g] {
        findRememberedMeeting(g);
        m_groups[g].comments->setFocus(Qt::TabFocusReason);
    });
    installEditOnEnter(p.grid);
    // Both signals record the date, so a move by cell or by Up/Down keeps the remembered meeting
    // current.
    connect(p.grid, &DataGrid::cellChanged, this, [this, g] { rememberMeeting(g); });
    connect(p.grid, &DataGrid::upDownReleased, this, [this, g] { rememberMeeting(g); });

    p.comments = new QPlainTextEdit(p.box);
    p.comments->setObjectName(board ? "MemoBoardComments" : "MemoMonthlyComments");
    p.comments->setTabChangesFocus(true);
    p.comments->setMinimumWidth(200);
    p.binding = new FieldBinding(*p.table, this);
    p.binding->setAllowInsert(false); // a comment alone makes no meeting
    p.binding->setMessages(d.messages());
    p.binding->bind(p.comments, "Comments");
    // Leaving the box returns to this group's grid and looks up the remembered date there.
    installCommentsExit(p.comments, p.grid, [this, g] { findRememberedMeeting(g); });

    p.update = new QPushButton(QStringLiteral("Update Attendance"), p.box);
    p.update->setObjectName(board ? "ButtonUpdateBoard" : "ButtonUpdateMonthly");
    p.update->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    p.update->setToolTip(QStringLiteral("Counts the members recorded as present at each meeting."));
    connect(p.update, &QPushButton::clicked, this, [this, g] { ButtonUpdateAttendanceClick(g); });

    p.nav = new DbNavigator(*p.table, {}, p.box);
    p.nav->setObjectName(board ? "NavigatorBoard" : "NavigatorMonthly");
    p.nav->setMessages(d.messages());
    // The grid pointer is captured by value, so the hook does not go through m_groups.
    p.nav->setInsertHook([grid = p.grid] { grid->insertHook(); });
    p.nav->setDeleteHook([this, g] { deleteMeeting(g); });

    // The grid on the left, Comments beside it; the navigator under the
    // grid and Update Attendance under Comments.
    auto* lay = new QGridLayout(p.box);
    lay->setContentsMargins(10, 8, 10, 10);
    lay->setHorizontalSpacing(12);
    lay->setVerticalSpacing(6);
    auto* commentsLabel = new QLabel(QStringLiteral("Comments"), p.box);
    commentsLabel->setBuddy(p.comments);
    // The grid spans rows 0 and 1, so it stands beside both the Comments label and the box.
    lay->addWidget(p.grid, 0, 0, 2, 1);
    lay->addWidget(commentsLabel, 0, 1);
    lay->addWidget(p.comments, 1, 1);
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(p.nav);
    navRow->addStretch(1);
    lay->addLayout(navRow, 2, 0);
    lay->addWidget(p.update, 2, 1, Qt::AlignRight);
    lay->setColumnStretch(0, 3);
    lay->setColumnStretch(1, 1);
    lay->setRowStretch(1, 1);
}

void TFormMeetings::showActions() {
    TDataModuleQF& d = dm();
    d.TableMonthlyMeetings.open();
    d.TableBoardMeetings.open();
    // Only the monthly layout has Speaker at column 1; the board grid gets no pick list.
    grid(Monthly)->model()->setPickItems(
        1, queryList(d, QStringLiteral("select WholeName from Contacts order by WholeName")));
    // For each group, the views learn of the move to the first row before the binding reads that
    // row's comments.
    for (Group g : {Board, Monthly}) {
        m_groups[g].table->first();
        DataSource::of(*m_groups[g].table)->notify();
        m_groups[g].binding->load();
    }
}

// The date is kept only from an open table that has a row or a new row being edited, and only when
// Meeting is not null; otherwise the previous date stays. The date is shared, so tabbing into
// monthly Comments after a board meeting looks for that same date among monthly meetings.
void TFormMeetings::rememberMeeting(Group g) {
    Table& t = *m_groups[g].table;
    if (t.isOpen() && (t.isEditing() || !t.isEmpty()) && !t.isNull("Meeting"))
        m_meeting = t.value("Meeting").toDate();
}

// Returns false when no date is remembered or the table is closed, true while a row is being
// edited, and otherwise the result of locate.
bool TFormMeetings::findRememberedMeeting(Group g) {
    Table& t = *m_groups[g].table;
    if (!m_meeting.isValid() || !t.isOpen())
        return false;
    // A row being edited is the meeting last visited: finding must not
    // write it on the way.
    if (t.isEditing())
        return true;
    const bool found = t.locate("Meeting", m_meeting);
    DataSource::of(t)->notify();
    return found;
}

// The untouched new row is dropped before updateMeetingAttendance counts over the group's table,
// then the views are refreshed.
void TFormMeetings::ButtonUpdateAttendanceClick(Group g) {
    Parts& p = m_groups[g];
    // A new row that nothing was typed into is no meeting to count.
    p.grid->dropUntouchedNewRow();
    updateMeetingAttendance(dm(), *p.table);
    DataSource::of(*p.table)->notify();
}

void TFormMeetings::deleteMeeting(Group g) {
    Parts& p = m_groups[g];
    Table& t = *p.table;
    // Nothing is asked when the table is closed, or when it is empty with no new meeting being
    // edited.
    if (!t.isOpen() || (t.isEmpty() && !t.isEditing()))
        return;
    // The meeting's own question comes first; Yes goes on to the plain
    // delete, which asks its own.
    if (!messages()->confirm(QString::fromLatin1(DeleteQuestion), ConfirmButtons::YesNo))
        return;
    p.grid->genericDelete();
}

} // namespace qf::gui
