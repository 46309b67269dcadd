// The shared screen behaviours on their own: the date box, the ZIP and phone
// boxes, the data-aware grid with its keyboard, title sort, insert and delete
// hooks, footer totals, the navigator and the field binding.

#include "guisupport.h"

#include "store/dates.h"
#include "store/memdataset.h"
#include "toolkit/behaviours.h"
#include "toolkit/datagrid.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/footertotals.h"
#include "toolkit/keyupkeep.h"
#include "toolkit/widgets/datebox.h"
#include "toolkit/widgets/maskedbox.h"
#include "toolkit/widgets/navigator.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// A window with a line edit, a grid over an in-memory table and another line
// edit, so that the focus can leave the grid both ways.
struct GridWindow {
    // Recorder handed to the dataset, the grid, the binding and the navigator. Tests preload
    // `answers` for confirmation questions, then read back the `confirmations` asked and the
    // `errors` shown.
    RecordingMessages messages;
    MemDataSet ds{"Rows"};
    QWidget window;
    QLineEdit* before = nullptr;
    DataGrid* grid = nullptr;
    QLineEdit* after = nullptr;

    // Each name becomes one posted row with a running day and hours. The day counter is used and
    // then incremented before the hours are computed, so the default rows are Ann 3/1/2026 with
    // 3.0 hours, Bob 3/2/2026 with 4.5 hours, and Cy 3/3/2026 with 6.0 hours. An empty list gives
    // an empty table.
    explicit GridWindow(const QStringList& names = {"Ann", "Bob", "Cy"}) {
        ds.setMessages(&messages);
        ds.addField("Name", FieldType::Text, 20);
        ds.addField("Day", FieldType::Date);
        ds.addField("Hours", FieldType::Real);
        // Key is kept out of the grid's columns; only the key-upkeep test writes it.
        ds.addField("Key", FieldType::Text, 100);
        // The fields must all be added before the dataset is created and rows are appended.
        ds.createDataSet();
        int day = 1;
        for (const QString& n : names) {
            ds.append();
            ds.setValue("Name", n);
            // `day++` yields the current day and leaves the next one in `day`, so the hours on the
            // following line use the incremented value.
            ds.setValue("Day", QDate(2026, 3, day++));
            ds.setValue("Hours", 1.5 * day);
            ds.post();
        }
        // Every test starts on row 0 in Browse, which the recNo and state checks rely on.
        ds.first();
        auto* lay = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        // Three shown columns, Name, Day and Hours. Only Hours carries the extra flags and the
        // Hours format, which is why its cells read "4.50" and its title is right-aligned.
        grid = new DataGrid(ds,
                            {{"Name", 20, "Name"},
                             {"Day", 10, "Day"},
                             {"Hours", 6, "Hours", false, true, GridColumn::Format::Hours}},
                            &window);
        grid->setMessages(&messages);
        after = new QLineEdit(&window);
        lay->addWidget(before);
        lay->addWidget(grid);
        lay->addWidget(after);
    }
    // The table view that the grid wraps; keys, clicks and currentIndex checks go through it.
    QTableView* view() const { return grid->view(); }
    QString name() const { return ds.text("Name"); }
    // Shows and activates the window so that the focus and key events in the tests reach real
    // widgets.
    bool show() { return showActive(&window, {500, 400}); }
};

} // namespace

// Qt Test runs every private slot as a test. Each slot ending in _data supplies named rows that
// its namesake reads with QFETCH, once per row.
class TestGuiWidgets : public QObject {
    Q_OBJECT
private slots:
    void dateBoxEmptyAndTyped();
    void dateBoxPlusMinus_data();
    void dateBoxPlusMinus();
    void dateBoxCalendar();
    void dateBoxBinding();
    void maskedNormalize_data();
    void maskedNormalize();
    void gridShowsRows();
    void gridWrapMoves_data();
    void gridWrapMoves();
    void gridTabLeavesAfterLastColumn();
    void gridDownBeginsNewRow();
    void gridLeavingDropsUntouchedRow();
    void gridInsertAndInsertHook();
    void gridCtrlDeleteAndDeleteHook();
    void gridDateColumnDelete();
    void gridEditAndEscape();
    void gridTypedNumbers_data();
    void gridTypedNumbers();
    void numberBoxBinding_data();
    void numberBoxBinding();
    void gridRequiredFieldOnDown();
    void titleSort();
    void keyUpkeep();
    void gridEnterAndExitRules();
    void footerTotalText_data();
    void footerTotalText();
    void footerTotals();
    void navigatorButtons();
};

// One dateEdited spy and one invalid-text collector watch the whole sequence, so later checks see
// the history of earlier steps.
void TestGuiWidgets::dateBoxEmptyAndTyped() {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* box = new DateBox(&w);
    auto* other = new QLineEdit(&w);
    lay->addWidget(box);
    lay->addWidget(other);
    QStringList invalid;
    box->setInvalidHandler([&](const QString& t) { invalid << t; });
    QVERIFY(showActive(&w, {300, 100}));
    QSignalSpy edited(box, &DateBox::dateEdited);
    QVERIFY(box->isEmpty());
    QVERIFY(!box->date().isValid());

    focusOn(box);
    // The keys go in one at a time, so dateEdited fires several times; only the last emission is
    // compared.
    QTest::keyClicks(box, "3/9/2007");
    QCOMPARE(box->date(), QDate(2007, 3, 9));
    // (On the way, 3/9/20 was a whole date of its own.)
    QCOMPARE(edited.last()[0].toDate(), QDate(2007, 3, 9));

    // Two-digit year, shown whole on leaving.
    box->selectAll();
    // "12/1/07" expands to 2007 on focus loss, while the stored date is already December 1, 2007.
    QTest::keyClicks(box, "12/1/07");
    focusOn(other);
    QCOMPARE(box->text(), QString("12/1/2007"));
    QCOMPARE(edited.last()[0].toDate(), QDate(2007, 12, 1));

    // Month and day are required: an unfinished date is refused and the
    // last date comes back.
    focusOn(box);
    box->selectAll();
    // "12/20" has no year, so it is refused on leaving. The handler receives exactly the refused
    // text, and the box goes back to the last good date.
    QTest::keyClicks(box, "12/20");
    focusOn(other);
    QCOMPARE(invalid, QStringList{"12/20"});
    QCOMPARE(box->text(), QString("12/1/2007"));
    // Letters are not taken at all.
    focusOn(box);
    box->selectAll();
    // A letter is blocked at the keystroke, so it never reaches the invalid handler, and the text
    // does not change.
    QTest::keyClicks(box, "x");
    QCOMPARE(box->text(), QString("12/1/2007"));

    // Emptying the box is the empty state (null), not a date.
    box->selectAll();
    // Delete on a full selection empties the box. The last dateEdited carries an invalid QDate,
    // which is the null state.
    QTest::keyClick(box, Qt::Key_Delete);
    QVERIFY(box->isEmpty());
    QVERIFY(!edited.last()[0].toDate().isValid());
    focusOn(other);
    QCOMPARE(box->text(), QString());
    // Still one refusal: emptying the box is accepted, not refused.
    QCOMPARE(invalid.size(), 1);
}

// Plus and minus step by one day per key. "++" from 2008-02-28 passes the leap day 2008-02-29 and
// lands on March 1. On an empty box the first "+" sets today (fixed at 2026-12-12 below) and a
// second one steps to the 13th.
void TestGuiWidgets::dateBoxPlusMinus_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("plus") << QDate(2007, 3, 9) << "+" << QDate(2007, 3, 10);
    QTest::newRow("minus twice") << QDate(2007, 3, 9) << "--" << QDate(2007, 3, 7);
    QTest::newRow("over a month end") << QDate(2008, 2, 28) << "++" << QDate(2008, 3, 1);
    QTest::newRow("over a year end") << QDate(2007, 1, 1) << "-" << QDate(2006, 12, 31);
    QTest::newRow("empty: today first") << QDate() << "+" << QDate(2026, 12, 12);
    QTest::newRow("empty: then a step") << QDate() << "++" << QDate(2026, 12, 13);
}

void TestGuiWidgets::dateBoxPlusMinus() {
    QFETCH(QDate, start);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    DateBox box;
    // A fixed today keeps the empty-box rows independent of the clock.
    box.setTodayFunction([] { return QDate(2026, 12, 12); });
    box.setDate(start);
    QVERIFY(showActive(&box, {200, 30}));
    QSignalSpy edited(&box, &DateBox::dateEdited);
    QTest::keyClicks(&box, keys);
    QCOMPARE(box.date(), expected);
    // The shown text must match the shared shortDate formatting, not just the stored date.
    QCOMPARE(box.text(), shortDate(expected));
    QCOMPARE(edited.last()[0].toDate(), expected);
}

// Alt+Down opens the calendar popup, which starts on Sunday and preselects the box's date.
void TestGuiWidgets::dateBoxCalendar() {
    DateBox box;
    box.setDate(QDate(2007, 3, 9));
    QVERIFY(showActive(&box, {200, 30}));
    QSignalSpy edited(&box, &DateBox::dateEdited);
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(box.isCalendarVisible());
    QCOMPARE(box.calendar()->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(box.calendar()->selectedDate(), QDate(2007, 3, 9));
    // The calendar's clicked signal is emitted directly rather than clicking a cell. It must close
    // the popup, set the text, and emit dateEdited exactly once.
    emit box.calendar()->clicked(QDate(2007, 3, 20));
    QVERIFY(!box.isCalendarVisible());
    QCOMPARE(box.text(), QString("3/20/2007"));
    QCOMPARE(edited.size(), 1);
}

// Binding the box to Day shows the current row's date (Ann, 3/1/2026). The typed text puts the
// dataset into Edit with the new date already in the field.
void TestGuiWidgets::dateBoxBinding() {
    GridWindow g;
    DateBox box;
    FieldBinding binding(g.ds);
    binding.bind(&box, "Day");
    QVERIFY(showActive(&box, {200, 30}));
    QCOMPARE(box.text(), QString("3/1/2026"));
    box.selectAll();
    QTest::keyClicks(&box, "4/2/2026");
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QCOMPARE(g.ds.value("Day").toDate(), QDate(2026, 4, 2));
    box.selectAll();
    // Backspace over the whole text writes null, and post keeps the null rather than a default
    // date.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QVERIFY(g.ds.isNull("Day"));
    QVERIFY(g.ds.post());
    QVERIFY(g.ds.isNull("Day"));
    // Moving shows the next row's date.
    g.ds.next();
    QCOMPARE(box.text(), QString("3/2/2026"));
}

// The pattern travels as an int because the data column holds plain values. A five-digit ZIP is
// stored with a dash and four blanks, seven phone digits gain a blank area code, and a phone mask
// with only blanks stores the empty string.
void TestGuiWidgets::maskedNormalize_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    const int zip = int(MaskedBox::Pattern::Zip), phone = int(MaskedBox::Pattern::Phone);
    QTest::newRow("zip five") << zip << "97201"
                              << "97201-    ";
    QTest::newRow("zip nine") << zip << "972011234"
                              << "97201-1234";
    QTest::newRow("zip stored") << zip << "97201-1234"
                                << "97201-1234";
    QTest::newRow("zip empty") << zip << ""
                               << "";
    QTest::newRow("phone stored") << phone << "(503)555-1234"
                                  << "(503)555-1234";
    QTest::newRow("phone no area code") << phone << "(   )555-1234"
                                        << "(   )555-1234";
    QTest::newRow("phone seven digits") << phone << "5551234"
                                        << "(   )555-1234";
    QTest::newRow("phone dashes") << phone << "503-555-1234"
                                  << "(503)555-1234";
    QTest::newRow("phone blanks only") << phone << "(   )   -    "
                                       << "";
}

void TestGuiWidgets::maskedNormalize() {
    QFETCH(int, pattern);
    QFETCH(QString, input);
    QFETCH(QString, stored);
    const auto p = MaskedBox::Pattern(pattern);
    // The static normalize and a box round trip must agree on the stored form.
    QCOMPARE(MaskedBox::normalize(p, input), stored);
    MaskedBox box(p);
    // Empty input is passed as a null QVariant, and the stored value must be null exactly when the
    // expected text is empty.
    box.setStoredValue(input.isEmpty() ? QVariant() : QVariant(input));
    QCOMPARE(box.storedValue().toString(), stored);
    QCOMPARE(box.storedValue().isNull(), stored.isEmpty());
}

// Bob's row shows 3/2/2026 and 4.50 hours (1.5 × 3, two decimals). Titles are aligned by column
// type, and the grid's cursor and the dataset follow each other both ways.
void TestGuiWidgets::gridShowsRows() {
    GridWindow g;
    QVERIFY(g.show());
    QCOMPARE(g.grid->model()->rowCount(), 3);
    QCOMPARE(g.grid->model()->displayText(1, 0), QString("Bob"));
    QCOMPARE(g.grid->model()->displayText(1, 1), QString("3/2/2026"));
    QCOMPARE(g.grid->model()->displayText(1, 2), QString("4.50"));
    QCOMPARE(g.view()->alternatingRowColors(), true);
    QCOMPARE(g.view()->wordWrap(), true);
    // Numeric titles on the right, the others on the left.
    const auto align = [&](int c) {
        return Qt::Alignment(
            g.grid->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    };
    QVERIFY(align(2) & Qt::AlignRight);
    QVERIFY(align(0) & Qt::AlignLeft);
    // Moving the dataset moves the grid's cursor.
    g.ds.last();
    QCOMPARE(g.view()->currentIndex().row(), 2);
    // Clicking a row moves the dataset.
    const QRect r = g.view()->visualRect(g.grid->model()->index(1, 1));
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(g.name(), QString("Bob"));
    QCOMPARE(g.grid->currentColumn(), 1);
}

// Left in column 0 wraps to column 2 of the row above; on the first row it stays on row 0. Right
// in column 2 wraps to column 0 of the next row; on the last row it stays on row 2. Up and Down
// move one row and stop at the first row.
void TestGuiWidgets::gridWrapMoves_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("wantRow");
    QTest::addColumn<int>("wantColumn");
    QTest::newRow("left in column 0") << 1 << 0 << int(Qt::Key_Left) << 0 << 2;
    QTest::newRow("left in column 0 of the first row") << 0 << 0 << int(Qt::Key_Left) << 0 << 2;
    QTest::newRow("right in the wrap column") << 0 << 2 << int(Qt::Key_Right) << 1 << 0;
    QTest::newRow("right in the wrap column of the last row")
        << 2 << 2 << int(Qt::Key_Right) << 2 << 0;
    QTest::newRow("up") << 2 << 1 << int(Qt::Key_Up) << 1 << 1;
    QTest::newRow("down") << 0 << 1 << int(Qt::Key_Down) << 1 << 1;
    QTest::newRow("up on the first row") << 0 << 1 << int(Qt::Key_Up) << 0 << 1;
}

void TestGuiWidgets::gridWrapMoves() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, pressed);
    QFETCH(int, wantRow);
    QFETCH(int, wantColumn);
    GridWindow g;
    QVERIFY(g.show());
    // The row is chosen through the dataset, and the cell through the grid, before the key is
    // sent.
    g.ds.moveTo(row);
    focusOn(g.view());
    g.grid->selectColumn(column);
    // Read-only cells and editors alike: the grid sees the key first.
    key(Qt::Key(pressed));
    QCOMPARE(g.ds.recNo(), wantRow);
    QCOMPARE(g.grid->currentColumn(), wantColumn);
    QCOMPARE(g.view()->currentIndex(), g.grid->model()->index(wantRow, wantColumn));
    // No arrow key may leave the row editing; even Right on the last row does not begin a new row.
    QCOMPARE(g.ds.state(), DataSetState::Browse);
}

// Tab walks 0 → 1 → 2 and then gives the focus to the line edit below. Shift+Tab from column 0
// gives it to the one above without moving the dataset.
void TestGuiWidgets::gridTabLeavesAfterLastColumn() {
    GridWindow g;
    QVERIFY(g.show());
    focusOn(g.view());
    g.grid->selectColumn(0);
    key(Qt::Key_Tab);
    QCOMPARE(g.grid->currentColumn(), 1);
    key(Qt::Key_Tab);
    QCOMPARE(g.grid->currentColumn(), 2);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g.after);
    focusOn(g.view());
    g.grid->selectColumn(0);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), g.before);
    QCOMPARE(g.ds.recNo(), 0);
}

// Down on the last row begins an Insert row at index 3. A second Down on that untouched row adds
// nothing, and Up cancels it back to Cy.
void TestGuiWidgets::gridDownBeginsNewRow() {
    GridWindow g;
    QVERIFY(g.show());
    g.ds.last();
    focusOn(g.view());
    g.grid->selectColumn(0);
    key(Qt::Key_Down);
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    QCOMPARE(g.grid->model()->rowCount(), 4);
    QCOMPARE(g.view()->currentIndex().row(), 3);
    // Down in the still empty new row does nothing more.
    key(Qt::Key_Down);
    QCOMPARE(g.grid->model()->rowCount(), 4);
    // Up drops it again.
    key(Qt::Key_Up);
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.grid->model()->rowCount(), 3);
    QCOMPARE(g.name(), QString("Cy"));
    // Typed into, the new row is written by Down and another one begins.
    key(Qt::Key_Down);
    type("Dee");
    QCOMPARE(g.ds.text("Name"), QString("Dee"));
    key(Qt::Key_Down);
    QCOMPARE(g.ds.recordCount(), 4);
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    QCOMPARE(g.grid->model()->displayText(3, 0), QString("Dee"));
    QCOMPARE(g.grid->model()->rowCount(), 5);
}

// Leaving the grid cancels an untouched inserted row and returns to Browse. A row with typed text
// stays in Insert and visible.
void TestGuiWidgets::gridLeavingDropsUntouchedRow() {
    GridWindow g;
    QVERIFY(g.show());
    g.ds.last();
    focusOn(g.view());
    key(Qt::Key_Down);
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    focusOn(g.after);
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.grid->model()->rowCount(), 3);
    // A typed-into row stays for the user to finish.
    focusOn(g.view());
    key(Qt::Key_Down);
    type("Dee");
    focusOn(g.after);
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    QCOMPARE(g.grid->model()->rowCount(), 4);
}

// Plain Insert opens the new row at the cursor (index 1), pushing Bob down to index 2; Escape
// drops it.
void TestGuiWidgets::gridInsertAndInsertHook() {
    GridWindow g;
    QVERIFY(g.show());
    g.ds.moveTo(1);
    focusOn(g.view());
    g.grid->selectColumn(2);
    // Plain Insert: a new row at the cursor.
    key(Qt::Key_Insert);
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    QCOMPARE(g.grid->model()->newRow(), 1);
    QCOMPARE(g.grid->model()->displayText(2, 0), QString("Bob"));
    key(Qt::Key_Escape);
    QCOMPARE(g.grid->model()->rowCount(), 3);
    // The insert hook: column 0 and a new row at the end.
    g.grid->setInsertHookEnabled(true);
    g.grid->selectColumn(2);
    key(Qt::Key_Insert);
    QCOMPARE(g.grid->model()->newRow(), 3);
    QCOMPARE(g.grid->currentColumn(), 0);
    QCOMPARE(g.view()->currentIndex().row(), 3);
}

// Ctrl+Delete asks "Delete record?", taking its answer from the preloaded list. A "no" keeps 3
// records. A "yes" removes Bob and leaves the cursor on Cy.
void TestGuiWidgets::gridCtrlDeleteAndDeleteHook() {
    GridWindow g;
    QVERIFY(g.show());
    g.ds.moveTo(1);
    focusOn(g.view());
    g.messages.answers = {false};
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(g.messages.confirmations, QStringList{"Delete record?"});
    QCOMPARE(g.ds.recordCount(), 3);
    g.messages.answers = {true};
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(g.ds.recordCount(), 2);
    QCOMPARE(g.grid->model()->rowCount(), 2);
    QCOMPARE(g.name(), QString("Cy"));
    // With a delete hook the hook asks its own question, once.
    int hooked = 0;
    // The hook replaces the generic question entirely: one call, only its own wording recorded,
    // and the remove happens inside the hook.
    g.grid->setDeleteHook([&] {
        ++hooked;
        if (g.messages.confirm("Delete this row now?", ConfirmButtons::YesNo))
            g.ds.remove();
    });
    // Clearing first means the confirmations list shows only what the hooked Delete asked.
    g.messages.clear();
    g.messages.answers = {true};
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(hooked, 1);
    QCOMPARE(g.messages.confirmations, QStringList{"Delete this row now?"});
    QCOMPARE(g.ds.recordCount(), 1);
}

// In a column marked as a date column, Delete nulls the field and puts the row into Edit, and the
// cell shows nothing.
void TestGuiWidgets::gridDateColumnDelete() {
    GridWindow g;
    QVERIFY(g.show());
    g.grid->setDateColumns({1});
    focusOn(g.view());
    g.grid->selectColumn(1);
    key(Qt::Key_Delete);
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QVERIFY(g.ds.isNull("Day"));
    QCOMPARE(g.grid->model()->displayText(0, 1), QString());
    // In another column the row enters editing and the key goes to the text.
    key(Qt::Key_Escape);
    g.grid->selectColumn(0);
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QCOMPARE(g.ds.text("Name"), QString("An"));
    QCOMPARE(g.ds.value("Day").toDate(), QDate(2026, 3, 1));
}

// Ctrl+A and then typing replace the cell's text, as 7.25 in the field shows. Escape restores
// Ann's 3.0 and Browse.
void TestGuiWidgets::gridEditAndEscape() {
    GridWindow g;
    QVERIFY(g.show());
    focusOn(g.view());
    g.grid->selectColumn(2);
    key(Qt::Key_A, Qt::ControlModifier);
    type("7.25");
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QCOMPARE(g.ds.value("Hours").toDouble(), 7.25);
    key(Qt::Key_Escape);
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.ds.value("Hours").toDouble(), 3.0);
    // A value typed and then Down: written, one row on.
    key(Qt::Key_A, Qt::ControlModifier);
    type("8");
    // Down posts the typed 8 and moves one row on; going back to the first row confirms 8.0 was
    // stored.
    key(Qt::Key_Down);
    QCOMPARE(g.ds.recNo(), 1);
    g.ds.first();
    QCOMPARE(g.ds.value("Hours").toDouble(), 8.0);
}

// A number typed into an hours cell is read as typed (a decimal comma when
// there is no point) or stays in the cell with a message; the row is not
// written with another number, however the user leaves the cell.
void TestGuiWidgets::gridTypedNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");  // "down", "post" or "leave" (click away, then post)
    QTest::addColumn<QVariant>("stored"); // null: refused
    // Each of the three ways to finish is crossed with the same seven texts, giving 21 rows. The
    // accepted forms are a comma decimal with no point ("1,5" → 1.5) and comma grouping before a
    // point ("1,234.5" → 1234.5). A point then a comma, an exponent, and a leading or trailing
    // letter are all refused.
    for (const char* finish : {"down", "post", "leave"}) {
        QTest::addRow("1,5 %s", finish) << "1,5" << finish << QVariant(1.5);
        QTest::addRow("12,50 %s", finish) << "12,50" << finish << QVariant(12.5);
        QTest::addRow("1,234.5 %s", finish) << "1,234.5" << finish << QVariant(1234.5);
        for (const char* bad : {"1.000,5", "1e12", "x1", "7x"})
            QTest::addRow("%s %s", bad, finish) << bad << finish << QVariant();
    }
}

void TestGuiWidgets::gridTypedNumbers() {
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(QVariant, stored);
    GridWindow g;
    QVERIFY(g.show());
    focusOn(g.view());
    g.grid->selectColumn(2);
    key(Qt::Key_A, Qt::ControlModifier);
    type(typed);
    if (finish == "down") {
        key(Qt::Key_Down);
    } else {
        if (finish == "leave")
            QTest::mouseClick(g.after, Qt::LeftButton, {}, QPoint(2, g.after->height() / 2));
        g.ds.post();
    }
    // Accepted: no error shown, the row posted, and the stored QVariant compared exactly with the
    // expected double.
    if (!stored.isNull()) {
        QVERIFY2(g.messages.errors.isEmpty(), qPrintable(g.messages.errors.join('\n')));
        QCOMPARE(g.ds.state(), DataSetState::Browse);
        g.ds.first();
        QCOMPARE(g.ds.value("Hours"), stored);
        return;
    }
    // Refused: the text stays in the cell, the row stays in editing, and
    // Escape gives the row back its stored value.
    QCOMPARE(g.messages.errors, QStringList{typed + " is not a valid number"});
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QCOMPARE(g.ds.recNo(), 0);
    // The cell's editor, open or opened again, holds the text as typed.
    const QModelIndex cell = g.grid->model()->index(0, 2);
    focusOn(g.view());
    // Depending on how the cell was finished, its editor may be closed, so it is reopened before
    // its text is read.
    if (!g.view()->indexWidget(cell))
        g.view()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(g.view()->indexWidget(cell));
    QVERIFY(editor);
    QCOMPARE(editor->text(), typed);
    focusOn(editor);
    key(Qt::Key_Escape);
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.ds.value("Hours").toDouble(), 3.0);
    // After Escape the cell shows the stored 3.0 as "3.00" again, not the refused text.
    QCOMPARE(g.grid->model()->index(0, 2).data().toString(), QString("3.00"));
}

// A number box bound to a field reads its text the same way.
void TestGuiWidgets::numberBoxBinding_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // null: refused
    QTest::newRow("decimal comma") << "1,5" << QVariant(1.5);
    QTest::newRow("grouped") << "1,234.5" << QVariant(1234.5);
    QTest::newRow("exponent") << "1e12" << QVariant();
    QTest::newRow("letter first") << "x1" << QVariant();
    QTest::newRow("point then comma") << "1.000,5" << QVariant();
}

void TestGuiWidgets::numberBoxBinding() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    GridWindow g;
    QLineEdit box;
    FieldBinding binding(g.ds);
    binding.setMessages(&g.messages);
    binding.bind(&box, "Hours");
    QVERIFY(showActive(&box, {200, 30}));
    // The bound box shows Ann's 3.0 as "3", not with the grid's two decimals.
    QCOMPARE(box.text(), QString("3"));
    box.selectAll();
    QTest::keyClicks(&box, typed);
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    // Post succeeds only for accepted text; on refusal it returns false and the row stays in Edit.
    QCOMPARE(g.ds.post(), !stored.isNull());
    if (!stored.isNull()) {
        QCOMPARE(g.ds.value("Hours"), stored);
        QVERIFY(g.messages.errors.isEmpty());
        return;
    }
    QCOMPARE(g.messages.errors, QStringList{typed + " is not a valid number"});
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QCOMPARE(box.text(), typed);
    // Cancel puts the stored value back into the box.
    g.ds.cancel();
    QCOMPARE(box.text(), QString("3"));
}

// With a single row, Name set as required and the insert hook on, Down from column 2 of the last
// row begins an Insert and lands in column 0.
void TestGuiWidgets::gridRequiredFieldOnDown() {
    GridWindow g({"Ann"});
    QVERIFY(g.show());
    g.grid->setRequiredField("Name");
    g.grid->setInsertHookEnabled(true);
    focusOn(g.view());
    g.grid->selectColumn(2);
    key(Qt::Key_Down); // on the last row: a new row, then column 0
    QCOMPARE(g.ds.state(), DataSetState::Insert);
    QCOMPARE(g.grid->currentColumn(), 0);
}

// The rows start as Cy, Ann, Bob. Without a sort prefix, title clicks leave the order alone. An
// empty prefix sorts by the clicked column alone and puts the cursor on row 0.
void TestGuiWidgets::titleSort() {
    GridWindow g({"Cy", "Ann", "Bob"});
    QVERIFY(g.show());
    QHeaderView* h = g.view()->horizontalHeader();
    auto clickTitle = [&](int c) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    };
    // Without a prefix the titles do not sort.
    clickTitle(0);
    QCOMPARE(g.grid->model()->displayText(0, 0), QString("Cy"));
    g.grid->setSortPrefix(QStringList{});
    clickTitle(0);
    QCOMPARE(g.ds.order(), QStringList{"Name"});
    QCOMPARE(g.grid->model()->displayText(0, 0), QString("Ann"));
    QCOMPARE(g.ds.recNo(), 0);
    // The same title again: the same ascending order.
    g.ds.last();
    clickTitle(0);
    QCOMPARE(g.grid->model()->displayText(0, 0), QString("Ann"));
    QCOMPARE(g.ds.recNo(), 0);
    // Hours, with a prefix kept in front.
    g.grid->setSortPrefix(QStringList{"Day"});
    clickTitle(2);
    QCOMPARE(g.ds.order(), (QStringList{"Day", "Hours"}));
    // A pending row is written before the table is reordered.
    focusOn(g.view());
    g.grid->selectColumn(0);
    key(Qt::Key_A, Qt::ControlModifier);
    type("Abe");
    g.grid->setSortPrefix(QStringList{});
    clickTitle(0);
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QCOMPARE(g.grid->model()->displayText(0, 0), QString("Abe"));
}

// Bob's date is nulled before the upkeep is created, so his row can show that no key is written
// without a date. The key is the name, a space and the short date, for example "Ann 3/1/2026".
void TestGuiWidgets::keyUpkeep() {
    GridWindow g;
    g.ds.moveTo(1);
    g.ds.edit();
    g.ds.setNull("Day");
    g.ds.post();
    g.ds.first();
    auto* upkeep = new KeyUpkeep(g.grid, "Name", "Day", "Key");
    QVERIFY(g.show());
    focusOn(g.view());
    // A change of cell writes the key of the row.
    key(Qt::Key_Right);
    QCOMPARE(g.ds.state(), DataSetState::Edit);
    QCOMPARE(g.ds.text("Key"), QString("Ann 3/1/2026"));
    QCOMPARE(upkeep->rememberedKey(), QString("Ann 3/1/2026"));
    // Down writes the row and looks after the next one, which has no date:
    // nothing is written and the remembered key stays.
    key(Qt::Key_Down);
    QCOMPARE(g.name(), QString("Bob"));
    QCOMPARE(g.ds.state(), DataSetState::Browse);
    QVERIFY(g.ds.isNull("Key"));
    QCOMPARE(upkeep->rememberedKey(), QString("Ann 3/1/2026"));
    // A typed name changes the key on the next change of cell.
    key(Qt::Key_Down);
    g.grid->selectColumn(0);
    key(Qt::Key_A, Qt::ControlModifier);
    type("Cyd");
    // Tab is the change of cell that rewrites the key from the typed name "Cyd" and the date
    // 3/3/2026.
    key(Qt::Key_Tab);
    QCOMPARE(g.ds.text("Key"), QString("Cyd 3/3/2026"));
    g.ds.post();
    // Any move of the cursor is a change of cell: the row now current is
    // looked after and its key remembered.
    g.ds.setOrder({"Hours"});
    g.ds.first();
    QCOMPARE(upkeep->rememberedKey(), QString("Ann 3/1/2026"));
    // The remembered key finds its row again.
    upkeep->setRememberedKey("Cyd 3/3/2026");
    // findAgain moves to the row whose key matches. On no match it returns false and the cursor
    // stays where it was.
    QVERIFY(upkeep->findAgain());
    QCOMPARE(g.name(), QString("Cyd"));
    upkeep->setRememberedKey("Nobody 1/1/2000");
    QVERIFY(!upkeep->findAgain());
    QCOMPARE(g.name(), QString("Cyd"));
    QCOMPARE(KeyUpkeep::keyOf("Walk", QDate(2007, 3, 9)), QString("Walk 3/9/2007"));
    // A null date gives an empty key.
    QCOMPARE(KeyUpkeep::keyOf("Walk", QVariant()), QString());
}

// Three separate windows show the enter and exit rules on their own.
void TestGuiWidgets::gridEnterAndExitRules() {
    {
        GridWindow g;
        // With edit-on-enter, focusing the grid starts Edit; with post-on-exit given true, leaving
        // posts back to Browse.
        installEditOnEnter(g.grid);
        installPostOnExit(g.grid, true);
        QVERIFY(g.show());
        focusOn(g.view());
        QCOMPARE(g.ds.state(), DataSetState::Edit);
        focusOn(g.after);
        QCOMPARE(g.ds.state(), DataSetState::Browse);
    }
    {
        GridWindow g(QStringList{});
        installEditOnEnter(g.grid);
        installPostOnExit(g.grid, true);
        QVERIFY(g.show());
        // An empty table begins an Insert row on entry, and leaving posts the typed row as its
        // only record.
        focusOn(g.view()); // an empty table begins a new row
        QCOMPARE(g.ds.state(), DataSetState::Insert);
        type("Dee");
        focusOn(g.after);
        QCOMPARE(g.ds.state(), DataSetState::Browse);
        QCOMPARE(g.ds.recordCount(), 1);
    }
    {
        GridWindow g;
        // With false as the second argument, an inserted row stays in Insert when the focus
        // leaves. The column-zero rule still resets the current column to 0.
        installPostOnExit(g.grid, false);
        installColumnZeroOnExit(g.grid);
        QVERIFY(g.show());
        focusOn(g.view());
        g.grid->selectColumn(2);
        key(Qt::Key_Insert);
        type("5");
        focusOn(g.after);
        QCOMPARE(g.ds.state(), DataSetState::Insert); // new rows are left alone
        QCOMPARE(g.grid->currentColumn(), 0);
    }
}

void TestGuiWidgets::footerTotalText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("no rows") << QVariant() << "0.00";
    QTest::newRow("zero") << QVariant(0.0) << "0.00";
    QTest::newRow("grouping") << QVariant(1234.5) << "1,234.50";
    QTest::newRow("integer sum") << QVariant(12) << "12.00";
    QTest::newRow("seven significant digits") << QVariant(1234567.891) << "1,234,568.00";
    QTest::newRow("small") << QVariant(0.125) << "0.13";
}

void TestGuiWidgets::footerTotalText() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(FooterTotals::totalText(value), text);
}

// Member 1 has hours 1000 + 234.5 = 1234.5 and travel 2.25 + 0 = 2.25. Member 3 has 4 hours and a
// NULL travel, so that sum is null and shows "0.00". Member 2 has no rows at all.
void TestGuiWidgets::footerTotals() {
    Chapter c;
    addMember(c, 1, "Ann", "Lee");
    addMember(c, 2, "Bob", "Adams");
    addMember(c, 3, "Cy", "Young");
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart) VALUES ('Count 1/2/2026', "
           "'Count', '2026-01-02')");
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (1, 'Count 1/2/2026', '2026-01-02', 1000, 2.25), "
           "(1, 'Count 1/2/2026', '2026-01-03', 234.5, 0), "
           "(3, 'Count 1/2/2026', '2026-01-02', 4, NULL)");
    Table& members = c.dm->TableMembers;
    Table& hours = c.dm->TableVolunteerEventsParticipation;
    members.open();
    hours.open();
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* grid =
        new DataGrid(hours,
                     {{"Event", 30, "Event"},
                      {"EventDate", 10, "Date"},
                      {"EventHours", 6, "Hours", false, true, GridColumn::Format::Hours},
                      {"TravelHours", 6, "Travel", false, true, GridColumn::Format::Hours}},
                     &w);
    // The navigator moves the members table, while the grid shows participation rows.
    auto* nav = new DbNavigator(members, {}, &w);
    lay->addWidget(grid);
    lay->addWidget(nav);
    // The query text ends at "MemberID=". Each result field is mapped to a grid column index,
    // SumHours to column 2 and SumTravel to column 3.
    auto* totals =
        new FooterTotals(grid, *c.dm,
                         "select sum(EventHours) as SumHours, sum(TravelHours) as SumTravel from "
                         "VolunteerEventsParticipation where MemberID=",
                         {{"SumHours", 2}, {"SumTravel", 3}});
    // Navigator clicks trigger a recompute; the check after members.next() shows that a move by
    // other means updates the footer too.
    connect(nav, &DbNavigator::clicked, totals, &FooterTotals::recompute);
    QVERIFY(showActive(&w, {600, 300}));
    // Members in last-name order: Adams (2) has no rows.
    QCOMPARE(members.value("MemberID").toInt(), 2);
    QCOMPARE(grid->footerText(2), QString("0.00"));
    QCOMPARE(grid->footerText(3), QString("0.00"));
    QTest::mouseClick(nav->button(NavButton::Next), Qt::LeftButton);
    QCOMPARE(members.value("MemberID").toInt(), 1);
    // After Next the grid shows member 1's two rows, and the footer shows their sums.
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->footerText(2), QString("1,234.50"));
    QCOMPARE(grid->footerText(3), QString("2.25"));
    members.next(); // moving the master by any means updates the footer
    QCOMPARE(grid->footerText(2), QString("4.00"));
    QCOMPARE(grid->footerText(3), QString("0.00"));
    // The footer is under the grid, not inside a scrolled area of it.
    QVERIFY(grid->footerText(0).isEmpty());
}

void TestGuiWidgets::navigatorButtons() {
    GridWindow g;
    // Only the five listed buttons are shown; Refresh exists but is hidden.
    DbNavigator nav(g.ds, {NavButton::First, NavButton::Next, NavButton::Insert, NavButton::Delete,
                           NavButton::Post});
    nav.setMessages(&g.messages);
    QVERIFY(g.show());
    QVERIFY(nav.button(NavButton::First)->isHidden() == false);
    QVERIFY(nav.button(NavButton::Refresh)->isHidden());
    // On the first row First is disabled, and Post is disabled while nothing is being edited.
    QVERIFY(!nav.button(NavButton::First)->isEnabled());
    QVERIFY(!nav.button(NavButton::Post)->isEnabled());
    QSignalSpy clicked(&nav, &DbNavigator::clicked);
    // click() moves the dataset, the grid follows to row 1, First becomes enabled, and the clicked
    // signal fires once.
    nav.click(NavButton::Next);
    QCOMPARE(g.name(), QString("Bob"));
    QCOMPARE(g.view()->currentIndex().row(), 1);
    QVERIFY(nav.button(NavButton::First)->isEnabled());
    QCOMPARE(clicked.size(), 1);
    // The plain Delete asks the generic question.
    g.messages.answers = {false};
    nav.click(NavButton::Delete);
    QCOMPARE(g.messages.confirmations, QStringList{"Delete record?"});
    QCOMPARE(g.ds.recordCount(), 3);
    // A delete hook takes its place: no generic question.
    bool hooked = false;
    // The hook here removes nothing, so only the count of confirmations matters: it stays at 1,
    // the earlier generic question.
    nav.setDeleteHook([&] { hooked = true; });
    nav.click(NavButton::Delete);
    QVERIFY(hooked);
    QCOMPARE(g.messages.confirmations.size(), 1);
    // Typing into the grid enables Post.
    focusOn(g.view());
    g.grid->selectColumn(0);
    // Typing into the grid puts the row into editing, which enables Post; posting disables it
    // again.
    type("x");
    QVERIFY(nav.button(NavButton::Post)->isEnabled());
    nav.click(NavButton::Post);
    QVERIFY(!nav.button(NavButton::Post)->isEnabled());
}

// Creates the application and runs every test slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestGuiWidgets)
#include "tst_gui_widgets.moc"
