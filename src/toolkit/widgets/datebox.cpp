/*
 * Implements the date box. Typed text is read through parseShortDate, and it counts as a date only
 * once it is whole; at that point m_last takes the date and dateEdited is emitted. m_last is the
 * state shared by onTextEdited, step, pick and focusOutEvent, and each of them compares against it
 * so that a signal goes out only on a real change. Leaving the box settles the text: empty clears
 * the date, a whole date is rewritten in its full form, and anything else falls back to m_last and
 * is passed to the invalid handler. The calendar popup is built on first use and hands the chosen
 * date to pick.
 */
#include "toolkit/widgets/datebox.h"

#include "store/dates.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace qf::gui {

QString invalidDateMessage(const QString& text) {
    return QStringLiteral("%1 is not a valid date. Type the month, the day and the year, for "
                          "example 3/9/2007.")
        .arg(text);
}

namespace {
// Month, day and a two- or four-digit year that make a real date.
bool isWholeDate(const QString& t) {
    // Both tests are needed: the pattern checks only the shape, and the parsed date must also be
    // valid.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,2}/\\d{1,2}/(\\d{2}|\\d{4})$"));
    return whole.match(t.trimmed()).hasMatch() && parseShortDate(t).isValid();
}

// Draws a 16-pixel page from the palette's text and base colours, with a coloured header band and
// a grid of day dots.
QIcon calendarIcon(const QPalette& pal) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = pal.color(QPalette::Text);
    p.setPen(ink);
    p.setBrush(pal.color(QPalette::Base));
    p.drawRect(1, 2, 13, 12);
    p.fillRect(1, 2, 14, 3, QColor(0x3a, 0x6e, 0xa5));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.fillRect(3 + c * 3, 7 + r * 2 + r, 2, 2, ink);
    return QIcon(pm);
}
} // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(10);
    // Digits and slashes only: month/day/year, month and day of one or two
    // digits, a two- or four-digit year.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,2}(/\\d{0,2}(/\\d{0,4})?)?")), this));
    setPlaceholderText(QString());
    QAction* drop = addAction(calendarIcon(palette()), QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Choose a date"));
    connect(drop, &QAction::triggered, this, &DateBox::showCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateBox::onTextEdited);
}

QDate DateBox::date() const {
    return parseShortDate(text());
}

void DateBox::setDate(const QDate& d) {
    // Every invalid date becomes a default QDate, so all empty states compare equal to m_last.
    m_last = d.isValid() ? d : QDate();
    const QString t = shortDate(m_last);
    // setText does not emit textEdited, so this never feeds back into onTextEdited.
    if (t != text())
        setText(t);
}

void DateBox::onTextEdited(const QString& t) {
    // Emptying reports an invalid date once; a second empty edit sends nothing because m_last is
    // already invalid.
    if (t.trimmed().isEmpty()) {
        if (m_last.isValid()) {
            m_last = QDate();
            emit dateEdited(QDate());
        }
        return;
    }
    // A date counts once month, day and a whole year are there; until then
    // the last date stands.
    const QDate d = parseShortDate(t);
    // Partial text such as 3/9 or 3/9/200 sends nothing. The check d != m_last keeps a retyped
    // copy of the same date from being signalled again.
    if (isWholeDate(t) && d != m_last) {
        m_last = d;
        emit dateEdited(d);
    }
}

void DateBox::step(int days) {
    if (isReadOnly())
        return;
    // Steps from the typed date, else from the last whole date, else from today.
    QDate base = date();
    if (!base.isValid())
        base = m_last;
    if (!base.isValid()) {
        base = m_today ? m_today() : QDate::currentDate();
        days = 0; // the first step from an empty box shows today
    }
    // Example: 3/9/2007 and + gives 3/10/2007.
    pick(base.addDays(days));
}

void DateBox::pick(const QDate& d) {
    // This is taken before setDate, because setDate overwrites m_last.
    const bool changed = d != m_last;
    setDate(d);
    if (changed)
        emit dateEdited(d);
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    // The keypad flag is dropped, so the number pad's + and - step the date like the main keys do.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        if (e->key() == Qt::Key_Plus || (e->key() == Qt::Key_Equal && mods == Qt::NoModifier)) {
            step(1);
            return;
        }
        if (e->key() == Qt::Key_Minus) {
            step(-1);
            return;
        }
    }
    // Every other key goes to QLineEdit, where the validator filters it.
    if ((e->key() == Qt::Key_Down && mods == Qt::AltModifier) ||
        (e->key() == Qt::Key_F4 && mods == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Focus lost to the calendar popup or to another window is not leaving the box, so the text is
    // not settled yet.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    // What is told here may show a message, whose event loop may dispose of
    // this box (a grid's editor): nothing of it is touched after that.
    const QPointer<DateBox> alive(this);
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        setDate(QDate());
    } else if (isWholeDate(t)) {
        pick(parseShortDate(t)); // also shows the whole form: 3/9/07 becomes 3/9/2007
    } else {
        // Text such as 3/9 is replaced by the last date, and then the handler is given the refused
        // text.
        setDate(m_last);
        if (m_invalid)
            m_invalid(t);
    }
    // exited is emitted only if the box has survived the handler's message.
    if (alive)
        emit exited();
}

bool DateBox::isCalendarVisible() const {
    return m_popup && m_popup->isVisible();
}

void DateBox::showCalendar() {
    if (isReadOnly())
        return;
    if (!m_popup) {
        // Built once and parented to the box, so it is destroyed with the box.
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* lay = new QVBoxLayout(m_popup);
        lay->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setGridVisible(true);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        lay->addWidget(m_calendar);
        // A click and an activation (Enter or double-click) both close the popup before the date
        // is taken.
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            m_popup->hide();
            pick(d);
        });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& d) {
            m_popup->hide();
            pick(d);
        });
    }
    QDate shown = date();
    // An empty or partial box opens the calendar on today.
    if (!shown.isValid())
        shown = m_today ? m_today() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_popup->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        // If the popup would run past the bottom of the screen, it opens above the box instead.
        if (pos.y() + m_popup->height() > avail.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // The max keeps the clamp's bounds in order when the popup is wider than the screen.
        pos.setX(std::clamp(pos.x(), avail.left(),
                            std::max(avail.left(), avail.right() - m_popup->width())));
    }
    m_popup->move(pos);
    m_popup->show();
    // The focus goes into the box's own calendar: the box is not left.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace qf::gui
