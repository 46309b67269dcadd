/*
 * Shows a bar of record buttons over one Dataset. Each click runs act, then notifies the
 * DataSource, recomputes which buttons are enabled and emits clicked. The buttons are created in
 * NavButton order, so m_buttons and Hints are both indexed by the enum value. An optional m_before
 * hook can veto any action, and the insert and delete hooks replace the dataset's own insert and
 * delete. The enabled states are also recomputed whenever the DataSource reports a change.
 */
#include "toolkit/widgets/navigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace qf::gui {

namespace {

// One hint per NavButton, in enum order from First to Refresh, indexed by the enum value.
const char* const Hints[] = {"First record",  "Prior record",  "Next record", "Last record",
                             "Insert record", "Delete record", "Edit record", "Post edit",
                             "Cancel edit",   "Refresh data"};

// The button pictures, drawn rather than shipped.
QIcon glyph(NavButton b, const QColor& ink) {
    // The pixmap is drawn at double size with a pixel ratio of 2, so the icon is laid out in 16
    // logical units and stays sharp on dense screens.
    const int s = 16;
    QPixmap pm(s * 2, s * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Example: tri(12, 6) puts the upright base at x=12 and the tip at x=6, so the triangle points
    // left.
    auto tri = [&](qreal x0, qreal x1) { // points from x0 toward x1
        QPainterPath path;
        path.moveTo(x0, 3.5);
        path.lineTo(x0, 12.5);
        path.lineTo(x1, 8);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (b) {
    case NavButton::First:
        // First is a bar on the left followed by a left-pointing triangle; Last mirrors it.
        p.drawRect(QRectF(3, 3.5, 2, 9));
        tri(12, 6);
        break;
    case NavButton::Prior:
        tri(11, 5);
        break;
    case NavButton::Next:
        tri(5, 11);
        break;
    case NavButton::Last:
        tri(4, 10);
        p.drawRect(QRectF(11, 3.5, 2, 9));
        break;
    case NavButton::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case NavButton::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case NavButton::Edit: {
        QPainterPath path;
        path.moveTo(3, 12);
        path.lineTo(13, 12);
        path.lineTo(8, 4);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case NavButton::Post: {
        // Post and Cancel use fixed green and red rather than the palette's ink.
        QPen pen(QColor(0x2e, 0x7d, 0x32), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
        break;
    }
    case NavButton::Cancel: {
        QPen pen(QColor(0xc6, 0x28, 0x28), 2.2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        break;
    }
    case NavButton::Refresh: {
        QPen pen(ink, 1.8, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: the arc starts at 60° and sweeps 290°, leaving
        // a gap where the arrowhead is drawn.
        p.drawArc(QRectF(3.5, 3.5, 9, 9), 60 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath head;
        head.moveTo(10.2, 1.8);
        head.lineTo(13.8, 5.2);
        head.lineTo(9.2, 6.2);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    }
    return QIcon(pm);
}

} // namespace

DbNavigator::DbNavigator(Dataset& ds, QList<NavButton> visible, QWidget* parent)
    : QWidget(parent), m_ds(&ds), m_src(DataSource::of(ds)) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    const QColor ink = palette().color(QPalette::ButtonText);
    // Covers the enum values from 0 through Refresh, one button each.
    for (int i = 0; i <= int(NavButton::Refresh); ++i) {
        const auto b = NavButton(i);
        auto* btn = new QToolButton(this);
        btn->setIcon(glyph(b, ink));
        btn->setIconSize(QSize(16, 16));
        btn->setToolTip(QString::fromLatin1(Hints[i]));
        btn->setAccessibleName(QString::fromLatin1(Hints[i]));
        btn->setFocusPolicy(Qt::NoFocus); // the focus stays in the control being edited
        btn->setAutoRaise(false);
        btn->setFixedSize(26, 24);
        // An empty list shows every button. Hidden buttons still exist, so button() and
        // updateButtons can index all of them.
        btn->setVisible(visible.isEmpty() || visible.contains(b));
        connect(btn, &QToolButton::clicked, this, [this, b] { click(b); });
        lay->addWidget(btn);
        m_buttons << btn;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a DataSource, the enabled states change only on this bar's own clicks.
    if (m_src)
        connect(m_src, &DataSource::changed, this, &DbNavigator::updateButtons);
    updateButtons();
}

QToolButton* DbNavigator::button(NavButton b) const {
    // Out of range gives nullptr rather than failing.
    return m_buttons.value(int(b));
}

void DbNavigator::act(NavButton b) {
    Dataset& ds = *m_ds;
    if (!ds.isOpen())
        return;
    // A hook that returns false cancels the action before the dataset is touched.
    if (m_before && !m_before(b))
        return;
    switch (b) {
    case NavButton::First:
        ds.first();
        break;
    case NavButton::Prior:
        ds.prior();
        break;
    case NavButton::Next:
        ds.next();
        break;
    case NavButton::Last:
        ds.last();
        break;
    case NavButton::Insert:
        if (m_insertHook)
            m_insertHook();
        else
            ds.insert();
        break;
    case NavButton::Delete:
        if (m_deleteHook) {
            m_deleteHook();
        } else if (!ds.isEmpty() || ds.isEditing()) {
            Messages* m = m_messages ? m_messages : ds.messages();
            if (!m || m->confirm(QStringLiteral("Delete record?"), ConfirmButtons::OkCancel))
                ds.remove();
        }
        break;
    case NavButton::Edit:
        // Editing goes through the DataSource when there is one, and through the dataset
        // otherwise.
        if (m_src)
            m_src->beginEdit(false);
        else
            ds.edit();
        break;
    case NavButton::Post:
        ds.post();
        break;
    case NavButton::Cancel:
        ds.cancel();
        break;
    case NavButton::Refresh:
        // A pending row is written first rather than thrown away.
        if (ds.checkBrowseMode())
            ds.refresh();
        break;
    }
}

void DbNavigator::click(NavButton b) {
    act(b);
    // The DataSource is notified after every click, including vetoed ones and actions on a closed
    // dataset.
    if (m_src)
        m_src->notify();
    updateButtons();
    emit clicked(b);
}

void DbNavigator::updateButtons() {
    const Dataset& ds = *m_ds;
    const bool open = ds.isOpen();
    const bool editing = ds.isEditing();
    const bool hasRow = open && !ds.isEmpty();
    // Example: with 5 rows at recNo 4, Next and Last are off and First and Prior are on. While
    // editing, all four stay on. Next is off while inserting at the end.
    const int n = ds.recordCount(), cur = ds.recNo();
    const bool inserting = ds.state() == DataSetState::Insert;
    auto set = [this](NavButton b, bool on) { m_buttons[int(b)]->setEnabled(on); };
    set(NavButton::First, hasRow && (cur > 0 || editing));
    set(NavButton::Prior, hasRow && (cur > 0 || editing));
    set(NavButton::Next, hasRow && (cur < n - 1 || editing) && !(inserting && ds.eof()));
    set(NavButton::Last, hasRow && (cur < n - 1 || editing));
    set(NavButton::Insert, open);
    set(NavButton::Delete, hasRow || inserting);
    set(NavButton::Edit, hasRow && !editing);
    set(NavButton::Post, editing);
    set(NavButton::Cancel, editing);
    set(NavButton::Refresh, open);
}

} // namespace qf::gui
