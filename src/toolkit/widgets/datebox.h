#pragma once
// A date entry box with an empty state: the text is a date in the short form
// M/d/yyyy or nothing at all. A button (or Alt+Down, F4) drops down a month
// calendar whose weeks start on Sunday; + and - step the date by one day.

#include <QDate>
#include <QLineEdit>
#include <functional>

class QCalendarWidget;
class QFrame;

namespace qf::gui {

// What the user is told when a date box is left with text that is not a
// whole date.
QString invalidDateMessage(const QString& text);

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty or holds no whole date.
    QDate date() const;
    // Shows a date; an invalid date empties the box.
    void setDate(const QDate& d);
    bool isEmpty() const { return text().trimmed().isEmpty(); }

    // The day that + and - start from when the box is empty (the program's
    // clock); the system date when not set.
    void setTodayFunction(std::function<QDate()> today) { m_today = std::move(today); }
    // Called when the focus leaves the box with text that is not a date;
    // the box then shows its last date again.
    void setInvalidHandler(std::function<void(const QString&)> h) { m_invalid = std::move(h); }

    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }
    bool isCalendarVisible() const;

signals:
    // The user changed the date (typed a whole date, emptied the box,
    // stepped it, or picked one from the calendar). Invalid = empty.
    void dateEdited(const QDate& d);
    // The focus left the box for another control, after the box has taken
    // in (or refused) what was typed.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void onTextEdited(const QString& t);
    void step(int days);
    void pick(const QDate& d);

    QDate m_last; // the last whole date shown (invalid = empty)
    std::function<QDate()> m_today;
    std::function<void(const QString&)> m_invalid;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace qf::gui
