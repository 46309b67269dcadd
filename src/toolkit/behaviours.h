#pragma once
// Small shared screen behaviours that attach to existing controls: field
// clearing on lists, mail-to on Email boxes, notes exit and comments exit,
// and the filling of pick lists through the shared query.

#include <QStringList>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace qf {
class Dataset;
class Messages;
class TDataModuleQF;
} // namespace qf

namespace qf::gui {

class DataGrid;
class FieldBinding;

// The first column of every row of a statement, in its order, read through
// the data module's shared query (given the statement, opened, read, closed).
QStringList queryList(TDataModuleQF& dm, const QString& sql, const QVariantList& binds = {});

// Fills a list; an editable list keeps no text of its own afterwards.
void fillList(QComboBox* list, const QStringList& items);
// The state list: shows States.State, stores States.StateCode.
void fillStates(QComboBox* list, TDataModuleQF& dm);

// Delete or Backspace in a list empties its field, and the key goes on.
void installFieldClearing(QComboBox* list, FieldBinding* binding, const QString& field);

// A double click in the Email box hands a new mail to the mail routine:
// subject "Quillfern: ", no body, no attachment, the address as recipient
// address and name. An empty box does nothing.
void installMailTo(QLineEdit* email, Messages* messages);

// Leaving the Notes box posts the person's row if it is being edited or
// inserted; the focus then goes to the find box. A refused row keeps the
// focus in the Notes box (the rule has said why already). A mouse click
// elsewhere is honoured: only a keyboard exit is sent to the find box.
void installNotesExit(QWidget* notes, Dataset& table, QWidget* findBox);

// Leaving the Comments box selects column 0 of the screen's first grid,
// focuses it and finds the remembered row again. Failures are ignored. A
// mouse click elsewhere is honoured: only a keyboard exit (Tab, Shift+Tab)
// goes back to the first grid.
void installCommentsExit(QWidget* comments, DataGrid* grid, std::function<void()> findAgain);

// Grid enter and exit rules.
// Entering the grid puts its table in editing (an empty table begins a new
// row).
void installEditOnEnter(DataGrid* grid);
// Leaving the grid writes a pending row (edited only, or also a new one).
void installPostOnExit(DataGrid* grid, bool alsoNewRows);
// Leaving the grid selects its column 0.
void installColumnZeroOnExit(DataGrid* grid);

} // namespace qf::gui
