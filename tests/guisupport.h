#pragma once
// Helpers of the widget tests: rows written straight into the chapter
// database (no record rules), a screen shown in a window of the size the
// main window gives it, and pictures of it when QF_SHOT_DIR is set.

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace qf::test {

inline void sql(Chapter& c, const QString& statement, const QVariantList& binds = {}) {
    QSqlQuery q(c.dm->database());
    q.prepare(statement);
    for (const auto& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
}

inline void addMember(Chapter& c, int id, const QString& first, const QString& last,
                      const QString& extra = {}) {
    sql(c,
        "INSERT INTO Members (MemberID, FirstName, LastName, ReverseName, WholeName, Race, "
        "Gender, Education, Active, Graduated, Certified, CurrentWaiver) VALUES (?, ?, ?, ?, ?, "
        "'Unknown', 'Unknown', 'Unknown', 0, 0, 0, 0)",
        {id, first, last, last + ", " + first, first + " " + last});
    if (!extra.isEmpty())
        sql(c, "UPDATE Members SET " + extra + " WHERE MemberID = ?", {id});
}

inline void addApplicant(Chapter& c, int id, const QString& first, const QString& last,
                         const QVariant& course = {}) {
    sql(c,
        "INSERT INTO Applications (ApplicationID, FirstName, LastName, ReverseName, WholeName, "
        "PrefixName, Course) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {id, first, last, last + ", " + first, first + " " + last, first + " " + last,
         course.isNull() ? QVariant(QMetaType::fromType<QString>()) : course});
}

inline void addInterest(Chapter& c, int id, const QString& name) {
    sql(c, "INSERT INTO Interests (InterestID, Interest) VALUES (?, ?)", {id, name});
}

inline void addCourse(Chapter& c, int id, const QString& name, const QString& isoDate) {
    sql(c, "INSERT INTO Courses (CourseID, Course, CourseDate) VALUES (?, ?, ?)",
        {id, name, isoDate});
}

// Shows a widget as the main window's content area would (about 905 x 685),
// active, so that focus and keys work.
inline bool showActive(QWidget* w, QSize size = {905, 685}) {
    w->resize(size);
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Saves a picture of the widget under QF_SHOT_DIR (when set).
inline void saveShot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QF_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

// Moves the focus as a click would and lets focus events run.
inline void focusOn(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// A key pressed and released where the focus is (the cell editor when one
// is open); the release goes where the focus is after the press, as it
// would for a person.
inline void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyPress(QApplication::focusWidget(), k, m);
    QTest::keyRelease(QApplication::focusWidget(), k, m);
}

// Text typed one key at a time, each to whichever widget has the focus then
// (the first key may open the cell editor).
inline void type(const QString& text) {
    for (QChar ch : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
}

// Messages shown as the window shows them: a modal box with its own event
// loop (in which the screen's pending events run, as they do for a person),
// answered by a key as soon as it is up. Every message is recorded in
// `record` too; confirmations take the recorded answer.
class ModalMessages : public Messages {
public:
    explicit ModalMessages(RecordingMessages& record) : m_record(record) {}
    void error(const QString& t) override {
        m_record.error(t);
        show(t, QMessageBox::Critical, QMessageBox::Ok);
    }
    void information(const QString& t) override {
        m_record.information(t);
        show(t, QMessageBox::Information, QMessageBox::Ok);
    }
    bool confirm(const QString& t, ConfirmButtons b) override {
        return confirm(t, b, ConfirmIcon::Question);
    }
    bool confirm(const QString& t, ConfirmButtons b, ConfirmIcon icon) override {
        const bool answer = m_record.confirm(t, b, icon);
        show(t, QMessageBox::Question,
             b == ConfirmButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                        : QMessageBox::Ok | QMessageBox::Cancel);
        return answer;
    }

private:
    static void show(const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons b) {
        QWidget* window = QApplication::activeWindow();
        QMessageBox box(icon, QStringLiteral("Quillfern Database System"), text, b, window);
        QTimer::singleShot(10, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
        box.exec();
        // The window under the box is active again, its focus where it was
        // (the window system does this for a real window).
        if (window && QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }
    RecordingMessages& m_record;
};

} // namespace qf::test
