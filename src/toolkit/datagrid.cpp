#include "toolkit/datagrid.h"

#include "store/typednumber.h"
#include "toolkit/enteradvance.h"
#include "toolkit/fieldbinding.h"
#include "toolkit/widgets/datebox.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qf::gui {

// ---------------------------------------------------------------------------
// The view: keys go to the grid's keyboard first; the editor opens by itself
// only while the grid has the focus.
class GridView : public QTableView {
public:
    explicit GridView(DataGrid* grid) : QTableView(grid), m_grid(grid) {}
    using QTableView::edit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (m_grid->gridKey(e, nullptr))
            return;
        QTableView::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        m_grid->keyReleased(e);
        QTableView::keyReleaseEvent(e);
    }
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (trigger == CurrentChanged && (!hasFocus() || m_grid->m_resetting))
            return false;
        if (!m_grid->dataset().isOpen())
            return false;
        return QTableView::edit(index, trigger, event);
    }
    void focusInEvent(QFocusEvent* e) override {
        QTableView::focusInEvent(e);
        if (!m_grid->m_resetting && state() != EditingState && currentIndex().isValid() &&
            (model()->flags(currentIndex()) & Qt::ItemIsEditable))
            QTableView::edit(currentIndex(), AllEditTriggers, nullptr);
    }

private:
    DataGrid* m_grid;
};

// ---------------------------------------------------------------------------
// Editors write every keystroke straight into the dataset's edit buffer, so
// that the row is in editing from the first key on (the navigator's Post is
// enabled, moving away writes the row).
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {
        // Text that was never a value goes with the editing of its row.
        if (DataSource* src = grid->source())
            connect(src, &DataSource::changed, this, [this] {
                if (!m_grid->dataset().isEditing())
                    m_untaken.clear();
            });
    }

    // Text typed into a number cell of the row being edited that is no
    // number ("1e12", "x1"): it stays in its cell (shown and in the
    // editor) and the row cannot be written while it is there. The message
    // for it, or an empty text.
    QString untakenNumberMessage() const {
        for (auto it = m_untaken.cbegin(); it != m_untaken.cend(); ++it)
            if (holdsUntaken(it.key()))
                return it.value().message;
        return {};
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const GridColumn& c = m_grid->model()->columns()[index.column()];
        const int fi = m_grid->model()->fieldIndex(index.column());
        const FieldDef f = fi >= 0 ? m_grid->dataset().fields()[fi] : FieldDef{};
        auto* self = const_cast<GridDelegate*>(this);
        QWidget* editor = nullptr;
        if (!c.pickItems.isEmpty()) {
            auto* cb = new QComboBox(parent);
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->addItems(c.pickItems);
            cb->setFrame(false);
            QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb,
                             [self, cb] { self->commit(cb); });
            QObject::connect(cb, &QComboBox::activated, cb, [self, cb] { self->commit(cb); });
            editor = cb;
        } else if (f.type == FieldType::Date) {
            auto* db = new DateBox(parent);
            db->setFrame(false);
            db->setInvalidHandler([self](const QString& text) {
                if (Messages* m = self->m_grid->messages())
                    m->error(invalidDateMessage(text));
            });
            QObject::connect(db, &DateBox::dateEdited, db, [self, db] { self->commit(db); });
            editor = db;
        } else {
            auto* le = new QLineEdit(parent);
            le->setFrame(false);
            if (f.type == FieldType::Text && f.width > 0)
                le->setMaxLength(f.width);
            // A number cell takes every keystroke: text that is no number
            // stays in the cell and the row is not written with it.
            if (c.numericTitle)
                le->setAlignment(Qt::AlignRight);
            QObject::connect(le, &QLineEdit::textEdited, le, [self, le] {
                le->setProperty(TypedProperty, true);
                self->commit(le);
            });
            editor = le;
        }
        self->m_editor = editor;
        self->m_editorIndex = index;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (m_grid->model()->isWriting())
            return; // the editor itself is being written from
        if (index.row() == m_grid->model()->currentRow() && holdsUntaken(index.column())) {
            // The text that is no number stays as typed.
            // It is still the user's own text: an editor opened on it again
            // (Return reopens the cell) hands it back as typed, not as a
            // value of the program's, when it closes.
            auto* le = qobject_cast<QLineEdit*>(editor);
            if (le && le->text() != m_untaken.value(index.column()).text)
                le->setText(m_untaken.value(index.column()).text);
            if (le)
                le->setProperty(TypedProperty, true);
            return;
        }
        // The editor is left alone while it holds the cell's value already:
        // rewriting it would move the text cursor under the user's hands.
        const QVariant value = index.data(DatasetModel::ValueRole);
        const int fi = m_grid->model()->fieldIndex(index.column());
        const FieldDef f = fi >= 0 ? m_grid->dataset().fields()[fi] : FieldDef{};
        auto same = [&](const QString& shown) {
            bool ok = false;
            const QVariant v = toFieldValue(f, parseTyped(f, shown, &ok));
            return ok && v.isNull() == value.isNull() && (v.isNull() || v == value);
        };
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* db = qobject_cast<DateBox*>(editor)) {
            // A date still being typed ("1/30") stays while its row is in
            // editing: a refused write has told the user to finish it.
            if (!db->isEmpty() && !db->date().isValid() && m_grid->dataset().isEditing())
                return;
            const QDate d = value.toDate();
            if (db->date() != d || db->isEmpty() == d.isValid())
                db->setDate(d);
        } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            if (!same(cb->currentText()))
                cb->setEditText(text);
        } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
            if (!same(le->text())) {
                le->setText(text);
                le->setProperty(TypedProperty, false);
            }
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* db = qobject_cast<DateBox*>(editor)) {
            model->setData(index, db->date().isValid() ? QVariant(db->date()) : QVariant());
        } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, cb->currentText());
        } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
            const int fi = m_grid->model()->fieldIndex(index.column());
            const FieldType type = fi >= 0 ? m_grid->dataset().fields()[fi].type : FieldType::Text;
            const bool number =
                type == FieldType::Int16 || type == FieldType::Int32 || type == FieldType::Real;
            QVariant v;
            QString why;
            auto* self = const_cast<GridDelegate*>(this);
            // Only what the user typed is kept as typed: the editor may show
            // a value the program wrote there ("inf", which no one types).
            const bool typed = le->property(TypedProperty).toBool();
            if (number && typed && !readTypedValue(type, le->text(), &v, &why)) {
                // No number: the text stays in the cell, the row enters
                // editing with its last value and is not written until the
                // text is a number or the row is cancelled.
                if (index.row() != m_grid->model()->currentRow())
                    return;
                // Kept before the row enters editing, whose notice shows the
                // row again in this editor.
                if (!m_untaken.isEmpty() && m_untakenRow != rowIdentity())
                    self->m_untaken.clear();
                self->m_untakenRow = rowIdentity();
                self->m_untaken.insert(index.column(), {le->text(), why});
                DataSource* src = m_grid->source();
                if (!(src ? src->beginEdit(false) : m_grid->dataset().edit())) {
                    self->m_untaken.remove(index.column());
                    return;
                }
                if (src)
                    src->markTouched();
                m_grid->view()->update(index);
                return;
            }
            if (self->m_untaken.remove(index.column()))
                m_grid->view()->update(index);
            model->setData(index, le->text());
        }
    }

    // A number cell's untaken text is what the cell shows.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == m_grid->model()->currentRow() && holdsUntaken(index.column()))
            option->text = m_untaken.value(index.column()).text;
    }

    QWidget* currentEditor() const { return m_editor; }

    // Text in the open date editor that is not a whole date ("1/30"): the
    // row cannot be written while it is there. Returns that text.
    QString untakenDate() const {
        auto* db = qobject_cast<DateBox*>(m_editor.data());
        if (!db || isClosed(db) || db->isEmpty() || db->date().isValid())
            return {};
        return db->text().trimmed();
    }

    // The view has let go of the editor: anything it still sends (a list
    // that reports its pick as it loses the focus) is not for the cell.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        editor->setProperty(ClosedProperty, true);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    static constexpr const char* ClosedProperty = "qfEditorClosed";
    // Set while the editor's text is what the user typed.
    static constexpr const char* TypedProperty = "qfEditorTyped";
    // Closed by the view: it has taken the editor off its cell (which it
    // does before moving the focus away, so a list reporting its pick on
    // focus-out is already too late), or the row is gone from the model.
    bool isClosed(const QObject* editor) const {
        return editor->property(ClosedProperty).toBool() || editor != m_editor ||
               !m_editorIndex.isValid() || m_grid->view()->indexWidget(m_editorIndex) != editor;
    }
    void commit(QWidget* editor) {
        if (!isClosed(editor))
            emit commitData(editor);
    }

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (isClosed(obj))
            return false;
        // A key may move the row, and a refused write shows a message whose
        // event loop disposes of editors closed before: this one may be
        // gone on return, and then nothing may touch it again (the event
        // counts as taken, so it is not handed on to it).
        QPointer<QObject> alive(obj);
        if (ev->type() == QEvent::KeyPress) {
            auto* w = qobject_cast<QWidget*>(obj);
            if (m_grid->gridKey(static_cast<QKeyEvent*>(ev), w) || !alive)
                return true;
        } else if (ev->type() == QEvent::KeyRelease) {
            m_grid->keyReleased(static_cast<QKeyEvent*>(ev));
            if (!alive)
                return true;
        } else if (ev->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(ev)->reason() == Qt::ActiveWindowFocusReason) {
            // Another window (a message) took the focus: the editor stays
            // open and has the focus back when the grid's window is active
            // again. Closed now, it would be disposed of by the message's
            // event loop, under the caller that may be giving it the focus.
            return false;
        }
        return QStyledItemDelegate::eventFilter(obj, ev);
    }

private:
    // The row being edited: its row id, or -2 for a new row.
    qint64 rowIdentity() const {
        const Dataset& ds = m_grid->dataset();
        if (ds.state() == DataSetState::Insert)
            return -2;
        return ds.rows().value(ds.recNo()).rowid;
    }
    bool holdsUntaken(int column) const {
        return m_untaken.contains(column) && m_grid->dataset().isEditing() &&
               m_untakenRow == rowIdentity();
    }

    DataGrid* m_grid;
    mutable QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editorIndex;
    struct Untaken {
        QString text, message;
    };
    QMap<int, Untaken> m_untaken; // by column, for the row m_untakenRow
    qint64 m_untakenRow = -1;
};

// ---------------------------------------------------------------------------
// The footer row: one line of totals under the columns.
class GridFooter : public QWidget {
public:
    GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view) {
        setFixedHeight(fontMetrics().height() + 8);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
                qOverload<>(&QWidget::update));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                qOverload<>(&QWidget::update));
    }
    void setText(int column, const QString& t) {
        if (m_texts.value(column) == t)
            return;
        m_texts[column] = t;
        update();
    }
    QString text(int column) const { return m_texts.value(column); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QHeaderView* h = m_view->horizontalHeader();
        const int x0 =
            m_view->frameWidth() +
            (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            if (it.key() < 0 || it.key() >= h->count() || h->isSectionHidden(it.key()))
                continue;
            const QRect r(x0 + h->sectionViewportPosition(it.key()) + 3, 0,
                          h->sectionSize(it.key()) - 7, height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, it.value());
        }
    }

private:
    QTableView* m_view;
    QMap<int, QString> m_texts;
};

// ---------------------------------------------------------------------------
// Every change of the current cell passes here: a change of row moves the
// dataset first (writing a pending row), and when the dataset cannot move the
// view stays on the dataset's row.
class GridSelectionModel : public QItemSelectionModel {
public:
    GridSelectionModel(DataGrid* grid) : QItemSelectionModel(grid->model(), grid), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        DatasetModel* m = m_grid->model();
        if (m_grid->m_syncing || !index.isValid() || index.row() == m->currentRow()) {
            QItemSelectionModel::setCurrentIndex(index, command);
            return;
        }
        const int col = index.column();
        m->moveToRow(index.row());
        m_grid->m_col = col;
        const int r = m->currentRow();
        if (r >= 0)
            QItemSelectionModel::setCurrentIndex(m->index(r, col), command);
    }

private:
    DataGrid* m_grid;
};

// ---------------------------------------------------------------------------

DataGrid::DataGrid(Dataset& ds, QList<GridColumn> columns, QWidget* parent)
    : QFrame(parent), m_model(new DatasetModel(ds, std::move(columns), this)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_view = new GridView(this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setModel(m_model);
    m_view->setSelectionModel(new GridSelectionModel(this));
    m_view->setItemDelegate(new GridDelegate(this));
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(true);
    m_view->setTabKeyNavigation(true);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setFixedWidth(18);
    m_view->verticalHeader()->setHighlightSections(false);
    const int charW = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->horizontalHeader()->resizeSection(c, m_model->columns()[c].width * charW + 12);
    setRowLines(1);

    m_footer = new GridFooter(m_view, this);
    m_footer->hide();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_footer);
    setFocusProxy(m_view);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleSort);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                if (!cur.isValid())
                    return;
                m_col = cur.column();
                emit cellChanged(cur.row(), cur.column());
            });
    if (DataSource* src = source())
        connect(src, &DataSource::changed, this, &DataGrid::onSourceChanged);
    connect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged);
    // A row is not written while a date cell holds text that is not a date,
    // or a number cell text that is no number: the user is told and the row
    // stays in editing.
    if (DataSource* src = source())
        src->addPostGuard(this, [this] {
            auto* delegate = static_cast<GridDelegate*>(m_view->itemDelegate());
            const QString text = delegate->untakenDate();
            const QString number = delegate->untakenNumberMessage();
            if (text.isEmpty() && number.isEmpty())
                return true;
            if (Messages* m = messages())
                m->error(!text.isEmpty() ? invalidDateMessage(text) : number);
            return false;
        });
    syncFromDataset();
}

DataGrid::~DataGrid() {
    // The focus leaves the grid's children while they are destroyed, after
    // this grid is no grid any more: the application's focus changes no
    // longer reach it from here on.
    disconnect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged);
}

QTableView* DataGrid::view() const {
    return m_view;
}

Messages* DataGrid::messages() const {
    return m_messages ? m_messages : dataset().messages();
}

int DataGrid::wrapColumn() const {
    return m_wrap >= 0 ? m_wrap : m_model->columnCount() - 1;
}

void DataGrid::setDateColumns(const QList<int>& columns, bool editOnlyInDateColumns) {
    m_dateColumns = columns;
    m_editOnlyInDateColumns = editOnlyInDateColumns;
}

void DataGrid::setFooterVisible(bool on) {
    m_footer->setVisible(on);
}

void DataGrid::setFooterText(int column, const QString& text) {
    m_footer->setText(column, text);
}

QString DataGrid::footerText(int column) const {
    return m_footer->text(column);
}

void DataGrid::setStretchColumn(int column) {
    QHeaderView* h = m_view->horizontalHeader();
    h->setStretchLastSection(false);
    for (int c = 0; c < m_model->columnCount(); ++c)
        h->setSectionResizeMode(c, c == column ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void DataGrid::setRowLines(int lines) {
    const int h = std::max(1, lines) * m_view->fontMetrics().lineSpacing() + 8;
    m_view->verticalHeader()->setMinimumSectionSize(std::min(h, 20));
    m_view->verticalHeader()->setDefaultSectionSize(h);
}

bool DataGrid::contains(QWidget* w) const {
    // Popups of an editor (a calendar, a list) count as part of the grid.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == this)
            return true;
    return false;
}

void DataGrid::onFocusChanged(QWidget* old, QWidget* now) {
    const bool wasIn = contains(old), isIn = contains(now);
    if (!wasIn && isIn) {
        emit entered();
        return;
    }
    if (wasIn && !isIn && now) {
        // Leaving the grid drops a new row that nothing was typed into,
        // unless the focus goes on to another grid or a control (the
        // Comments box) over the same table: the row is still the one being
        // worked on there.
        bool sameTable = boundDataset(now) == &dataset();
        for (QWidget* p = now; p && !sameTable; p = p->parentWidget())
            if (auto* g = qobject_cast<DataGrid*>(p))
                sameTable = &g->dataset() == &dataset();
        if (!sameTable)
            dropUntouchedNewRow();
        emit exited();
    }
}

void DataGrid::onSourceChanged() {
    // A reset releases the open editor; an editor that has the focus would
    // hand it on (Qt turns that into a Tab). So the view takes the focus
    // first, and no editor opens until the view shows the new rows.
    const bool reset = m_model->needsReset();
    const bool focused = contains(QApplication::focusWidget());
    m_resetting = reset;
    if (reset && focused && QApplication::focusWidget() != m_view)
        m_view->setFocus(Qt::OtherFocusReason);
    m_model->sync();
    syncFromDataset();
    m_resetting = false;
    if (m_model->isWriting())
        return;
    auto* d = static_cast<GridDelegate*>(m_view->itemDelegate());
    if (QWidget* ed = d->currentEditor();
        ed && ed->isVisible() && m_view->currentIndex().isValid()) {
        // An editor left open shows the row as it now is (after a cancel).
        d->setEditorData(ed, m_view->currentIndex());
    } else if (focused && m_view->hasFocus() && m_view->currentIndex().isValid() &&
               (m_model->flags(m_view->currentIndex()) & Qt::ItemIsEditable)) {
        m_view->edit(m_view->currentIndex());
    }
    m_view->viewport()->update();
}

bool DataGrid::dropUntouchedNewRow() {
    if (m_model->newRow() < 0 || m_model->newRowTouched())
        return false;
    dataset().cancel();
    if (DataSource* s = source())
        s->notify();
    return true;
}

void DataGrid::syncFromDataset() {
    const int r = m_model->currentRow();
    if (r < 0 || m_model->columnCount() == 0)
        return;
    const int c = std::clamp(m_col, 0, m_model->columnCount() - 1);
    const QModelIndex want = m_model->index(r, c);
    if (m_view->currentIndex() == want)
        return;
    m_syncing = true;
    m_view->setCurrentIndex(want);
    m_syncing = false;
}

void DataGrid::selectColumn(int column) {
    if (m_model->columnCount() == 0)
        return;
    m_col = std::clamp(column, 0, m_model->columnCount() - 1);
    const int r = m_model->currentRow();
    if (r < 0)
        return;
    m_syncing = true;
    m_view->setCurrentIndex(m_model->index(r, m_col));
    m_syncing = false;
}

void DataGrid::moveRows(int delta, bool newRowAtEnd) {
    Dataset& ds = dataset();
    if (!ds.isOpen() || delta == 0)
        return;
    DataSource* src = source();
    const int nr = m_model->newRow();
    if (nr >= 0 && !m_model->newRowTouched()) {
        if (delta > 0)
            return; // Down in a new row that is still empty
        // Up from an untouched new row drops it; dropping a row added at the
        // end is the step itself.
        const bool atEnd = nr == ds.recordCount();
        ds.cancel();
        if (atEnd)
            ++delta;
        if (delta == 0) {
            src->notify();
            return;
        }
    }
    // A pending row is written first, so the move counts from where it
    // lands in the table's order.
    if (!ds.checkBrowseMode()) {
        src->notify();
        return;
    }
    bool atEdge = false;
    for (int i = 0; i < std::abs(delta); ++i) {
        if (!(delta > 0 ? ds.next() : ds.prior())) {
            atEdge = true;
            break;
        }
    }
    if (atEdge && delta == 1 && newRowAtEnd && ds.eof() && !ds.isEditing())
        ds.append(); // Down on the last row begins a new row
    src->notify();
}

void DataGrid::insertHook() {
    DataGrid* g = m_insertTarget ? m_insertTarget.data() : this;
    g->selectColumn(0);
    g->m_view->setFocus(Qt::OtherFocusReason);
    // Entering the grid may have begun the new row already (a screen that
    // puts its row into editing on entry): an empty new row is the one
    // asked for, not a row to write before another.
    if (m_model->newRow() < 0 || m_model->newRowTouched())
        dataset().append();
    source()->notify();
    g->selectColumn(0);
}

void DataGrid::genericDelete() {
    Dataset& ds = dataset();
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    Messages* m = messages();
    if (m && !m->confirm(QStringLiteral("Delete record?"), ConfirmButtons::OkCancel))
        return;
    ds.remove();
    source()->notify();
}

void DataGrid::deleteRow() {
    if (m_deleteHook)
        m_deleteHook();
    else
        genericDelete();
}

void DataGrid::titleSort(int column) {
    if (!m_sortPrefix || column < 0 || column >= m_model->columnCount())
        return;
    if (m_sortAllowed && !m_sortAllowed())
        return;
    Dataset& ds = dataset();
    // A pending row is written first rather than lost with the close.
    if (!ds.checkBrowseMode()) {
        source()->notify();
        return;
    }
    QStringList order = *m_sortPrefix;
    order << m_model->columns()[column].field;
    // The table is read again in the new order, the cursor on its first row
    // (of the master's rows, for a detail).
    ds.setOrder(order);
    ds.first();
    source()->notify();
    emit titleSorted(column);
}

bool DataGrid::gridKey(QKeyEvent* e, QWidget* editor) {
    const int key = e->key();
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                        Qt::MetaModifier);
    const int col = m_col;
    const int last = m_model->columnCount() - 1;
    Dataset& ds = dataset();

    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        deleteRow();
        return true;
    }
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        if (m_keyboard && m_insertHook) {
            insertHook();
        } else if (ds.isOpen()) {
            ds.insert();
            source()->notify();
        }
        return true;
    }
    if (m_keyboard) {
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && mods == Qt::NoModifier &&
            !m_dateColumns.isEmpty()) {
            const bool isDate = m_dateColumns.contains(col);
            if (!m_editOnlyInDateColumns || isDate) {
                if (source()->beginEdit(false) && isDate) {
                    const QString field = m_model->columns()[col].field;
                    ds.setNull(field);
                    source()->notifyValue(field);
                    source()->notify();
                }
            }
            return false; // the key goes on to the cell editor
        }
        if (key == Qt::Key_Left && mods == Qt::NoModifier && col == 0) {
            moveRows(-1, false);
            selectColumn(wrapColumn());
            return true;
        }
        if (key == Qt::Key_Right && mods == Qt::NoModifier && col == wrapColumn()) {
            moveRows(1, false);
            selectColumn(0);
            return true;
        }
        if (key == Qt::Key_Tab && mods == Qt::NoModifier && col == wrapColumn() && m_tabTarget) {
            m_tabTarget();
            return true;
        }
    }
    // The plain cell movement.
    if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
        if (col >= last)
            focusNextTabStop(m_view, true); // Tab leaves the grid after its last column
        else
            selectColumn(col + 1);
        return true;
    }
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
        if (col <= 0)
            focusNextTabStop(m_view, false);
        else
            selectColumn(col - 1);
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        moveRows(key == Qt::Key_Down ? 1 : -1, true);
        return true;
    }
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && mods == Qt::NoModifier) {
        const int page =
            std::max(1, m_view->viewport()->height() /
                            std::max(1, m_view->verticalHeader()->defaultSectionSize()));
        moveRows(key == Qt::Key_PageDown ? page : -page, false);
        return true;
    }
    if ((key == Qt::Key_Home || key == Qt::Key_End) && mods == Qt::ControlModifier) {
        if (ds.checkBrowseMode())
            key == Qt::Key_Home ? ds.first() : ds.last();
        source()->notify();
        return true;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (ds.isEditing()) {
            ds.cancel();
            source()->notify();
        }
        return true;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && mods == Qt::NoModifier) {
        QLineEdit* le = qobject_cast<QLineEdit*>(editor);
        if (auto* cb = qobject_cast<QComboBox*>(editor))
            le = cb->lineEdit();
        // Inside the text the arrows move the text cursor; at its ends, or
        // when the whole text is selected (as a cell is entered), they move
        // to the next cell.
        if (le && le->selectedText() != le->text()) {
            if (le->hasSelectedText())
                return false;
            if (key == Qt::Key_Left && le->cursorPosition() > 0)
                return false;
            if (key == Qt::Key_Right && le->cursorPosition() < le->text().size())
                return false;
        }
        if (key == Qt::Key_Left && col > 0)
            selectColumn(col - 1);
        else if (key == Qt::Key_Right && col < last)
            selectColumn(col + 1);
        return true;
    }
    return false;
}

void DataGrid::keyReleased(QKeyEvent* e) {
    if (e->isAutoRepeat() || (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down))
        return;
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    emit upDownReleased(e->key());
    // New row on Down: the row now current lacks its required field.
    if (e->key() == Qt::Key_Down && !m_requiredField.isEmpty() && dataset().isOpen() &&
        dataset().isNull(m_requiredField)) {
        if (m_model->newRow() >= 0) {
            // Already a clean new row: start it at column 0 (of the grid
            // where new rows begin).
            DataGrid* g = m_insertTarget ? m_insertTarget.data() : this;
            g->selectColumn(0);
            if (g != this)
                g->m_view->setFocus(Qt::OtherFocusReason);
        } else {
            insertHook();
        }
    }
}

} // namespace qf::gui
