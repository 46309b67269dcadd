// Every built screen on a small sample chapter, driven through its grids'
// keyboard and every navigator button, then closed: nothing may crash, a
// screen must always be closable, and the database must stay whole.

#include "guisupport.h"
#include "screencatalogue.h"

#include "demo/demo.h"
#include "shell/folders.h"
#include "toolkit/childform.h"
#include "toolkit/datagrid.h"
#include "toolkit/screenregistry.h"
#include "toolkit/widgets/navigator.h"

#include <QTableView>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

class TestGuiSmoke : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAllScreens(); }
    void everyScreen_data();
    void everyScreen();
};

void TestGuiSmoke::everyScreen_data() {
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<bool>("answer"); // to every question (delete, create member, ...)
    for (const ItemDef& item : itemDefs()) {
        if (!screenFactory(item.screenClass))
            continue;
        for (bool answer : {false, true}) {
            const QByteArray name = (item.screenClass + (answer ? " yes" : " no")).toUtf8();
            QTest::newRow(name.constData()) << item.screenClass << answer;
        }
    }
}

void TestGuiSmoke::everyScreen() {
    QFETCH(QString, screenClass);
    QFETCH(bool, answer);
    Chapter c;
    QString error;
    QVERIFY2(demo::buildDemoChapter(*c.dm, {12, 2, 7}, &error), qPrintable(error));
    c.messages.defaultAnswer = answer;

    std::unique_ptr<TChildForm> screen(screenFactory(screenClass)(*c.dm, nullptr));
    QVERIFY(showActive(screen.get()));

    // The keyboard in every grid: moves, wrap, new rows, a typed letter,
    // Escape, deleting.
    const QList<int> keys = {Qt::Key_Down,  Qt::Key_Down,   Qt::Key_Right,  Qt::Key_Right,
                             Qt::Key_Right, Qt::Key_Tab,    Qt::Key_Left,   Qt::Key_Up,
                             Qt::Key_End,   Qt::Key_Insert, Qt::Key_Escape, Qt::Key_Down};
    for (DataGrid* grid : screen->findChildren<DataGrid*>()) {
        if (!grid->isVisible() || !grid->isEnabled())
            continue;
        focusOn(grid->view());
        for (int key : keys)
            if (QWidget* w = QApplication::focusWidget())
                QTest::keyClick(w, Qt::Key(key));
        if (QWidget* w = QApplication::focusWidget()) {
            QTest::keyClicks(w, "x");
            QTest::keyClick(w, Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
        }
    }
    // Every button of every navigator.
    for (DbNavigator* nav : screen->findChildren<DbNavigator*>()) {
        for (int b = int(NavButton::First); b <= int(NavButton::Refresh); ++b) {
            QToolButton* button = nav->button(NavButton(b));
            if (button && button->isVisible() && button->isEnabled())
                nav->click(NavButton(b));
        }
        nav->click(NavButton::Cancel);
    }

    // A screen that can delete (a grid, a navigator's Delete) asked first;
    // a report screen deletes nothing and asks nothing.
    bool canDelete = !screen->findChildren<DataGrid*>().isEmpty();
    for (DbNavigator* nav : screen->findChildren<DbNavigator*>())
        if (QToolButton* del = nav->button(NavButton::Delete); del && del->isVisible())
            canDelete = true;
    QCOMPARE(!c.messages.confirmations.isEmpty(), canDelete);

    // A pending row the rules refuse keeps the screen open; cancelling it
    // lets the screen close.
    if (!screen->closeForm()) {
        for (Table* t : c.dm->tables())
            if (t->isEditing())
                t->cancel();
        QVERIFY(screen->closeForm());
    }
    screen.reset();

    QCOMPARE(rowsOf(c.dm->database(), "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(rowsOf(c.dm->database(), "PRAGMA foreign_key_check"), QStringList{});
}

QTEST_MAIN(TestGuiSmoke)
#include "tst_gui_smoke.moc"
