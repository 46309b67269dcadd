// The dashboard as the main window's first page: shown while no screen is
// open and back when the screen closes; a click on a figure, wherever on it,
// lists the members it counts, and opening one goes to that member on the
// Members screen.

#include "guisupport.h"
#include "screencatalogue.h"
#include "shell/contentarea.h"
#include "shell/dashboardlist.h"
#include "shell/dashboardview.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"

#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace qf;
using namespace qf::gui;
using qf::test::addMember;
using qf::test::Chapter;
using qf::test::sql;

namespace {

// Three members: Ann and Cy active, Cy and Bo at the Bronze level; Ann and
// Cy with volunteer hours in this month (today 12/12/2026).
void seed(Chapter& c) {
    // A fixed today makes "this month" 12/2026, whatever the date of the run.
    c.dm->state.fixedToday = QDate(2026, 12, 12);
    addMember(c, 1, "Ann", "Lee", "Active = 1, MilestoneLevel = 'None'");
    addMember(c, 2, "Bo", "Ray", "MilestoneLevel = 'Bronze'");
    addMember(c, 3, "Cy", "Moe", "Active = 1, MilestoneLevel = 'Bronze'");
    // There is a single event, of type Outreach. It feeds both the monthly volunteer figure and
    // the event-type figure.
    sql(c, "INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
           "('Walk 12/1/2026', 'Walk', '2026-12-01', 'Outreach')");
    // Ann's 2.5 hours and Cy's 1.5 hours add up to the 4.00 shown in both volunteer figure titles.
    sql(c, "INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, EventHours, "
           "TravelHours) VALUES (1, 'Walk 12/1/2026', '2026-12-01', 2.5, 0), "
           "(3, 'Walk 12/1/2026', '2026-12-02', 1.5, 0)");
}

// The spots are searched in order and the first one with this exact title is returned, or nullptr
// if there is none. The pointer points into the view's current drawing.
const reports::DashboardSpot* spotNamed(DashboardView* view, const QString& title) {
    for (const reports::DashboardSpot& s : view->drawing().spots)
        if (s.title == title)
            return &s;
    return nullptr;
}

// Each top-level item becomes column 0 and column 1 joined by a bar, for example "1|Ann Lee".
QStringList listed(DashboardList* list) {
    QStringList rows;
    for (int i = 0; i < list->list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->list()->topLevelItem(i);
        rows << item->text(0) + "|" + item->text(1);
    }
    return rows;
}

} // namespace

class TestGuiDashboard : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    // TMPDIR points into m_tmp, which QTemporaryDir removes when the test object goes away. The
    // screens are registered before any main window is built.
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        registerAllScreens();
    }

    void shownWhileNoScreenIsOpen() {
        Chapter c;
        seed(c);
        TFormMain w(*c.dm);
        QVERIFY(qf::test::showActive(&w, {1024, 748}));
        DashboardView* view = w.dashboard();
        QVERIFY(view);
        // While no screen is open, the content area shows the dashboard itself.
        QCOMPARE(w.contentArea()->widget(), static_cast<QWidget*>(view));
        QVERIFY(!w.contentArea()->screen());
        QVERIFY(view->isVisible());
        QVERIFY2(view->failure().isEmpty(), qPrintable(view->failure()));
        QVERIFY(view->dashboard());
        QCOMPARE(view->dashboard()->members, 3);
        qf::test::saveShot(&w, "dashboard");

        // A screen takes its place, and closing it brings it back with the
        // rows written meanwhile.
        w.setActiveFolder(PeopleFolder);
        // The member screen opens in the People folder, and the dashboard is hidden behind it.
        QVERIFY(w.openMember(2));
        QVERIFY(!view->isVisible());
        QCOMPARE(w.contentArea()->screen(), static_cast<QWidget*>(w.openScreen()));
        // This row is written while the screen covers the dashboard.
        sql(c, "UPDATE Members SET Active = 1 WHERE MemberID = 2");
        // Switching to folder 0 closes the open screen and shows the dashboard again.
        w.setActiveFolder(0);
        QVERIFY(!w.openScreen());
        QCOMPARE(w.contentArea()->widget(), static_cast<QWidget*>(view));
        QVERIFY(view->isVisible());
        // The first standing figure is expected to be 3 once Bo has been made active, which shows
        // the figures are read again when the dashboard returns.
        QCOMPARE(view->dashboard()->standing[0].count, 3);
    }

    // Where on a figure the click lands, and what the list then holds.
    void clickListsTheMembers_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<double>("across"); // 0: the left edge, 1: the right edge
        QTest::addColumn<QStringList>("members");
        const QStringList active{"1|Ann Lee", "3|Cy Moe"};
        // These three rows click near the left edge, in the middle and near the right edge of the
        // same figure, and all must list the same two members.
        QTest::newRow("active, on the caption") << "Active members" << 0.05 << active;
        QTest::newRow("active, on the bar") << "Active members" << 0.5 << active;
        QTest::newRow("active, on the count") << "Active members" << 0.97 << active;
        QTest::newRow("milestone level")
            << "Members at milestone level Bronze" << 0.5 << QStringList{"2|Bo Ray", "3|Cy Moe"};
        QTest::newRow("all members")
            << "All members" << 0.3 << QStringList{"1|Ann Lee", "2|Bo Ray", "3|Cy Moe"};
        // The title carries the month taken from the fixed today and the 4.00 total of the two
        // seeded hours.
        QTest::newRow("this month's volunteer bar")
            << "Volunteer hours in 12/2026: 4.00" << 0.5 << active;
        QTest::newRow("event type")
            << "Volunteer hours of event type Outreach in 2026: 4.00" << 0.2 << active;
        // No member is certified, so the list opens empty and Open is disabled.
        QTest::newRow("certified: nobody") << "Certified members" << 0.5 << QStringList{};
    }
    void clickListsTheMembers() {
        QFETCH(QString, figure);
        QFETCH(double, across);
        QFETCH(QStringList, members);
        Chapter c;
        seed(c);
        TFormMain w(*c.dm);
        QVERIFY(qf::test::showActive(&w, {1024, 748}));
        DashboardView* view = w.dashboard();
        QVERIFY(view);
        const reports::DashboardSpot* spot = spotNamed(view, figure);
        QVERIFY2(spot, qPrintable(figure));
        const QRect r = view->spotRect(*spot);
        // The click's x is left + across × (width − 1), truncated to an int. For example, a width
        // of 401 with across 0.5 lands 200 pixels right of the left edge, at the vertical centre.
        const QPoint at(r.left() + int(across * (r.width() - 1)), r.center().y());
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        DashboardList* list = view->memberList();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QVERIFY2(list->windowTitle() == figure, qPrintable(list->windowTitle()));
        QCOMPARE(listed(list), members);
        // Open is enabled exactly when the list has at least one member.
        QCOMPARE(list->openButton()->isEnabled(), !members.isEmpty());
        list->close();
    }

    void clickOutsideAFigureListsNothing() {
        Chapter c;
        seed(c);
        TFormMain w(*c.dm);
        QVERIFY(qf::test::showActive(&w, {1024, 748}));
        DashboardView* view = w.dashboard();
        // The title line holds no figure.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, 20));
        QVERIFY(!view->memberList());
    }

    // A double-click on a member, or Open, goes to that member.
    void openingAMemberGoesToTheMembersScreen_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double-click") << true;
        QTest::newRow("Open") << false;
    }
    void openingAMemberGoesToTheMembersScreen() {
        QFETCH(bool, doubleClick);
        Chapter c;
        seed(c);
        TFormMain w(*c.dm);
        QVERIFY(qf::test::showActive(&w, {1024, 748}));
        // Folder 0 is active first, so the later check on PeopleFolder shows that opening a member
        // switched folders.
        w.setActiveFolder(0); // another folder than the member's
        DashboardView* view = w.dashboard();
        const reports::DashboardSpot* spot = spotNamed(view, "Members at milestone level Bronze");
        QVERIFY(spot);
        // The Bronze figure lists Bo and then Cy, so top-level item 1 is Cy.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->spotRect(*spot).center());
        // QPointer becomes null once the list is deleted, which the last check depends on.
        QPointer<DashboardList> list = view->memberList();
        QVERIFY(list);
        QTreeWidgetItem* cy = list->list()->topLevelItem(1);
        QCOMPARE(cy->text(1), QStringLiteral("Cy Moe"));
        if (doubleClick) {
            const QPoint at = list->list()->visualItemRect(cy).center();
            // A single click selects Cy before the double-click.
            QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->list()->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {},
                              list->list()->visualItemRect(cy).center());
            QTest::mouseClick(list->openButton(), Qt::LeftButton);
        }
        QCOMPARE(w.openScreenClass(), QStringLiteral("TFormMemberMain"));
        QCOMPARE(w.activeFolder(), PeopleFolder);
        // Both the shared state and the Members table's current row must now be member 3.
        QCOMPARE(c.dm->state.CurrentPersonID, 3);
        QCOMPARE(c.dm->TableMembers.value("MemberID").toInt(), 3);
        QCOMPARE(w.heading(), QStringLiteral("ADD AND EDIT MEMBERS"));
        // The list closed itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
    }
};

QTEST_MAIN(TestGuiDashboard)
#include "tst_gui_dashboard.moc"
