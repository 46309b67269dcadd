// The main window: the database version check at start-up, the folder bar
// and the one open screen, closing it (pending rows, refusals, what else a
// screen's closing does), the current person on activation, the temporary
// folder, the About box, the Help menu, and the screenshot command.

#include "gui.h"
#include "screencatalogue.h"
#include "shell/aboutbox.h"
#include "shell/contentarea.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "testsupport.h"
#include "toolkit/boxmessages.h"
#include "toolkit/childform.h"
#include "toolkit/screenregistry.h"
#include "toolkit/utilities.h"

#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace qf;
using namespace qf::gui;

namespace {

// A stand-in screen: closes (and posts) the tables it is given, and
// counts how often it was made.
class TestScreen : public TChildForm {
public:
    TestScreen(TDataModuleQF& dm, QWidget* parent, QList<Table*> tables) : TChildForm(dm, parent) {
        m_postOnClose = tables;
        m_closeOnClose = tables;
        ++made;
    }
    static inline int made = 0;
};

// Looks up the tables from the data module that the factory is handed at creation time, not from
// any module at registration time. initTestCase registers the factories before any Chapter exists,
// and each test builds its own data module. The callback is captured by value so it outlives this
// call.
void registerTestScreen(const QString& cls, std::function<QList<Table*>(TDataModuleQF&)> tables) {
    registerScreen(cls, [tables](TDataModuleQF& dm, QWidget* parent) {
        return new TestScreen(dm, parent, tables(dm));
    });
}

// clickItem and itemButton take a position within a folder, not within the whole catalogue. So
// this finds the folder of the first ItemDef with the class, then the class's position in that
// folder's list. An unknown class gives -1.
int itemIndex(const QString& screenClass) {
    for (const ItemDef& item : itemDefs())
        if (item.screenClass == screenClass) {
            const QList<ItemDef> items = folderItems(item.folder);
            for (int i = 0; i < items.size(); ++i)
                if (items[i].screenClass == screenClass)
                    return i;
        }
    return -1;
}

// Runs raw SQL on the connection, past the data module's table objects. On failure only the
// statement text is logged, so a failing QVERIFY shows which SQL it was.
bool exec(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning("%s", qPrintable(sql));
        return false;
    }
    return true;
}

// A closed screen is only deleted when deferred-delete events are delivered. Until then a QPointer
// to it stays set. This flushes just those events, without running an event loop, so checks like
// QVERIFY(!screen) can follow.
void disposeClosedScreens() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be read.
// screenshotCommand uses it to prove the database file is unchanged byte for byte.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    // Each row added here makes every test function run once per engine. Inside a test,
    // ch.onServer() tells the rows apart.
    void initTestCase_data() { qf::test::engineRows(); }
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // Set before any window is built. The temporary folder then lands inside m_tmp, which
        // tempFolderCreatedAndEmptiedOnClose expects as m_tmp/Quillfern.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        // Each screen class used below gets a factory that hands its screen one table. Closing the
        // screen then posts and closes that table. The empty factory registered for TFormClasslist
        // is what makes that item count as not built.
        registerTestScreen("TFormApps",
                           [](TDataModuleQF& dm) { return QList<Table*>{&dm.TableApplicants}; });
        registerTestScreen("TFormMemberMain",
                           [](TDataModuleQF& dm) { return QList<Table*>{&dm.TableMembers}; });
        registerTestScreen("TFormContact",
                           [](TDataModuleQF& dm) { return QList<Table*>{&dm.TableContacts}; });
        registerTestScreen("TFormEventAlt", [](TDataModuleQF& dm) {
            return QList<Table*>{&dm.TableVolunteerEventsAlt};
        });
        registerTestScreen("TFormInterests",
                           [](TDataModuleQF& dm) { return QList<Table*>{&dm.TableInterests}; });
        // Known to be unregistered in this test: the disabled items.
        registerScreen("TFormClasslist", {});
    }

    void windowLayout() {
        test::Chapter ch;
        // The People folder, index 3, is where the window starts. Folder 2 is Participation and
        // folder 4 is Reports, which is what the item button checks rely on.
        TFormMain w(*ch.dm);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillfern Information System"));
        QCOMPARE(w.size(), QSize(1024, 748));
        FolderBar* bar = w.folderBar();
        QCOMPARE(bar->folderCount(), 6);
        const QStringList captions{"Activities", "Lookups", "Participation",
                                   "People",     "Reports", "Alternate Entry"};
        for (int f = 0; f < 6; ++f) {
            QCOMPARE(bar->folderButton(f)->text(), captions[f]);
            // Tying each folder's button count to folderItems(f) means only the total of 29
            // catalogue items is fixed here, not how they are split.
            QCOMPARE(bar->itemCount(f), folderItems(f).size());
        }
        QCOMPARE(itemDefs().size(), 29);
        QCOMPARE(bar->itemButton(2, 6)->text(), QStringLiteral("Transfer & Exception Hours"));
        QCOMPARE(bar->itemButton(4, 1)->text(), QStringLiteral("Member\nReports"));
        // The People folder is active and its heading shown.
        QCOMPARE(w.activeFolder(), 3);
        QCOMPARE(w.heading(), QStringLiteral("APPLICANTS, CONTACTS, FRIENDS AND MEMBERS"));
        // Right after construction no person is current. Activation is what chooses one, as
        // activationMakesTheFirstMemberCurrent shows.
        QCOMPARE(ch.dm->state.CurrentPersonID, 0);
        QVERIFY(!ch.dm->state.UpgradeRunning);
        QCOMPARE(w.findChild<QLabel*>("PanelTop")->height(), 33);
    }

    // Columns are the stored version, the expected gate, the version stored afterwards, and a text
    // the one error must contain ("" for no error). 2.3 opens as is. 2.2 is stepped up to 2.3 in
    // place. 1.6, 1.8 and 2.0 are left as they are with a carry-over message. Every other value is
    // refused. 2.25 lies between 2.2 and 2.3 as a number yet is refused, so the gate is not a
    // numeric range.
    void versionGate_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("gate");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QString refused = QString::fromLatin1(VersionRefusedMessage);
        QTest::newRow("2.3 opens") << "2.3" << int(VersionGate::Current) << "2.3"
                                   << "";
        QTest::newRow("2.2 in place") << "2.2" << int(VersionGate::SteppedUp) << "2.3"
                                      << "";
        QTest::newRow("1.8 carry-over") << "1.8" << int(VersionGate::NeedsCarryOver) << "1.8"
                                        << "must be carried over";
        QTest::newRow("1.6 carry-over") << "1.6" << int(VersionGate::NeedsCarryOver) << "1.6"
                                        << "must be carried over";
        QTest::newRow("2.0 carry-over") << "2.0" << int(VersionGate::NeedsCarryOver) << "2.0"
                                        << "must be carried over";
        QTest::newRow("1.5") << "1.5" << int(VersionGate::Refused) << "1.5" << refused;
        QTest::newRow("1.2") << "1.2" << int(VersionGate::Refused) << "1.2" << refused;
        QTest::newRow("2.25") << "2.25" << int(VersionGate::Refused) << "2.25" << refused;
        QTest::newRow("3.0") << "3.0" << int(VersionGate::Refused) << "3.0" << refused;
        QTest::newRow("not a number") << "abc" << int(VersionGate::Refused) << "abc" << refused;
    }
    void versionGate() {
        QFETCH(QString, version);
        QFETCH(int, gate);
        QFETCH(QString, after);
        QFETCH(QString, message);
        test::Chapter ch;
        {
            // The inner block ends this copy of the connection handle before ch.reopen().
            QSqlDatabase db = ch.dm->database();
            // Member 7 gives the 2.2 step a row whose new column must be filled; it is expected
            // back as "7|0".
            QVERIFY(exec(db, "insert into Members (MemberID, FirstName, LastName) values (7, "
                             "'Ada', 'Byron')"));
            QVERIFY(exec(
                db, QStringLiteral("update LocalInformation set Version = '%1'").arg(version)));
            // Without MemberPaid the file has a 2.2 schema, so the step really has to add the
            // column.
            if (version == "2.2") // version 2.2 has no MemberPaid yet
                QVERIFY(exec(db, "alter table Members drop column MemberPaid"));
        }
        // Reopening lets the data module start again from the edited file. Clearing messages
        // leaves only the errors raised while the window is built.
        ch.reopen();
        ch.messages.clear();

        TFormMain w(*ch.dm);
        // The gate runs inside the TFormMain constructor; versionGate() reports its outcome
        // afterwards.
        QCOMPARE(int(w.versionGate()), gate);
        const QSqlDatabase db = ch.dm->database();
        // Only the in-place step writes a new version. Carry-over and refusal leave the stored
        // value as it was.
        QCOMPARE(test::rowsOf(db, "select Version from LocalInformation"), QStringList{after});
        if (message.isEmpty()) {
            QCOMPARE(ch.messages.errors, QStringList());
        } else {
            QCOMPARE(ch.messages.errors.size(), 1);
            QVERIFY2(ch.messages.errors[0].contains(message), qPrintable(ch.messages.errors[0]));
        }
        if (version == "2.2") {
            QCOMPARE(test::rowsOf(db, "select MemberID, MemberPaid from Members"),
                     QStringList{"7|0"});
            QCOMPARE(ch.dm->databaseVersion(), QStringLiteral("2.3"));
            // The table object reads the new column.
            QVERIFY(ch.dm->TableMembers.open());
            QCOMPARE(ch.dm->TableMembers.value("MemberPaid").toBool(), false);
            ch.dm->TableMembers.close();
        }
        // Only the version error keeps LocalInformation open.
        QCOMPARE(ch.dm->TableLocal.isOpen(), gate == int(VersionGate::Refused));
        // UpgradeRunning is cleared again after each outcome.
        QVERIFY(!ch.dm->state.UpgradeRunning);
    }

    // Builds a 2.2 file and makes updates to LocalInformation fail. The step's version update then
    // fails after the column was already added. The test expects the version to stay 2.2 and the
    // column to be gone, so the step's statements succeed or fail together.
    void inPlaceStepIsOneUnit() {
        test::Chapter ch;
        {
            QSqlDatabase db = ch.dm->database();
            QVERIFY(exec(db, "insert into Members (MemberID, FirstName, LastName) values (7, "
                             "'Ada', 'Byron')"));
            QVERIFY(exec(db, "update LocalInformation set Version = '2.2'"));
            QVERIFY(exec(db, "alter table Members drop column MemberPaid"));
            // The last of the three statements fails: the first two must not stay.
            QVERIFY(test::refuseUpdates(ch, "LocalInformation", {}, "the version is locked"));
        }
        ch.reopen();
        ch.messages.clear();
        TFormMain w(*ch.dm);
        // A failed step is reported as StepFailed, not Refused, and its one error carries the
        // refusal text from the database.
        QCOMPARE(w.versionGate(), VersionGate::StepFailed);
        QCOMPARE(ch.messages.errors.size(), 1);
        QVERIFY(ch.messages.errors[0].contains("the version is locked"));
        const QSqlDatabase db = ch.dm->database();
        QCOMPARE(test::rowsOf(db, "select Version from LocalInformation"), QStringList{"2.2"});
        // The column added first went again.
        QVERIFY(!db.record(ch.onServer() ? "\"members\"" : "Members").contains("MemberPaid"));
    }

    void carryOverRoutineRunsWithUpgradeRunning() {
        test::Chapter ch;
        // Version 2.0 is one that needs a carry-over, so building the window calls the routine.
        QVERIFY(exec(ch.dm->database(), "update LocalInformation set Version = '2.0'"));
        ch.reopen();
        bool sawUpgradeRunning = false;
        // The routine records whether UpgradeRunning was set while it ran. It writes version 2.3
        // itself, and its return value is taken as its success, which gives CarriedOver.
        setCarryOverRoutine([&](TDataModuleQF& dm) {
            sawUpgradeRunning = dm.state.UpgradeRunning;
            return dm.QueryCommand.exec("update LocalInformation set Version = '2.3'");
        });
        TFormMain w(*ch.dm);
        // The default routine is restored straight after construction, before any check below can
        // end the test early.
        setCarryOverRoutine({});
        QCOMPARE(w.versionGate(), VersionGate::CarriedOver);
        QVERIFY(sawUpgradeRunning);
        QVERIFY(!ch.dm->state.UpgradeRunning);
        QVERIFY(ch.messages.errors.isEmpty());
    }

    void itemsOfUnbuiltScreensAreDisabled() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        w.show();
        // Waiting for exposure lets the mouse clicks below reach visible, laid-out buttons.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // TFormClasslist sits in folder 0 and TFormMemberMain in folder 3. itemIndex gives only
        // the position, so the folder number is written out here.
        FolderItemButton* classes = w.folderBar()->itemButton(0, itemIndex("TFormClasslist"));
        QVERIFY(!classes->isEnabled());
        QCOMPARE(classes->toolTip(), QStringLiteral("This screen is not built yet."));
        FolderItemButton* members = w.folderBar()->itemButton(3, itemIndex("TFormMemberMain"));
        QVERIFY(members->isEnabled());
        QVERIFY(members->toolTip().isEmpty());
        // A disabled item opens nothing, by click or otherwise.
        QTest::mouseClick(w.folderBar()->folderButton(0), Qt::LeftButton);
        QCOMPARE(w.activeFolder(), 0);
        QTest::mouseClick(classes, Qt::LeftButton);
        QVERIFY(!w.openScreen());
        QVERIFY(!w.clickItem(itemIndex("TFormClasslist")));
        QCOMPARE(w.heading(), QStringLiteral("ACTIVITY TYPES"));
    }

    void clickOnTheOpenItemDoesNothing() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FolderItemButton* item = w.folderBar()->itemButton(3, itemIndex("TFormApps"));
        // made is static and shared by all tests, so only the change from this value counts.
        const int before = TestScreen::made;
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(TestScreen::made, before + 1);
        QPointer<TChildForm> screen = w.openScreen();
        QVERIFY(screen);
        QCOMPARE(w.openScreenClass(), QStringLiteral("TFormApps"));
        QCOMPARE(w.contentArea()->screen(), screen.data());
        QCOMPARE(w.heading(), QStringLiteral("ADD AND EDIT APPLICATIONS"));
        QVERIFY(item->isSelected());

        // After a second click on the open item and a flush of deferred deletes, the count is
        // unchanged and the pointer is still set. So the screen was neither closed nor made again.
        QTest::mouseClick(item, Qt::LeftButton);
        disposeClosedScreens();
        QCOMPARE(TestScreen::made, before + 1);
        QVERIFY(screen);
        QCOMPARE(w.openScreen(), screen.data());

        // Another item closes this screen and opens its own.
        QTest::mouseClick(w.folderBar()->itemButton(3, itemIndex("TFormMemberMain")),
                          Qt::LeftButton);
        // Flushing deletions turns the old screen's pointer null and proves the first screen was
        // really destroyed.
        disposeClosedScreens();
        QVERIFY(!screen);
        QCOMPARE(w.openScreenClass(), QStringLiteral("TFormMemberMain"));
        QCOMPARE(w.heading(), QStringLiteral("ADD AND EDIT MEMBERS"));
        QVERIFY(!item->isSelected());
    }

    void folderChangeClosesTheScreen() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.clickItem(itemIndex("TFormMemberMain")));
        // Opening the table TestScreen was given makes it visible that the folder change closed it
        // through the screen.
        QVERIFY(ch.dm->TableMembers.open());
        QPointer<TChildForm> screen = w.openScreen();
        QTest::mouseClick(w.folderBar()->folderButton(4), Qt::LeftButton);
        disposeClosedScreens();
        QCOMPARE(w.activeFolder(), 4);
        QVERIFY(!screen);
        QVERIFY(!w.openScreen());
        QVERIFY(!w.contentArea()->screen());
        QVERIFY(!ch.dm->TableMembers.isOpen());
        QCOMPARE(w.heading(), QStringLiteral("CREATE, PRINT, AND SAVE REPORTS"));
        // A folder number outside the six does nothing.
        w.setActiveFolder(6);
        w.setActiveFolder(-1);
        QCOMPARE(w.activeFolder(), 4);
        QCOMPARE(w.heading(), QStringLiteral("CREATE, PRINT, AND SAVE REPORTS"));
    }

    void closeOpenFormPostsAPendingRow() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        QVERIFY(w.clickItem(itemIndex("TFormMemberMain")));
        Table& members = ch.dm->TableMembers;
        // An appended row with both names set is a pending row that the closing screen must post.
        QVERIFY(members.open());
        QVERIFY(members.append());
        members.setValue("FirstName", "Grace");
        members.setValue("LastName", "Hopper");
        QVERIFY(w.CloseOpenForm());
        QVERIFY(!w.openScreen());
        QVERIFY(!members.isOpen());
        // Only the two names were set, yet WholeName reads "Grace Hopper", so the stored row has
        // WholeName built from them.
        QCOMPARE(test::rowsOf(ch.dm->database(), "select WholeName from Members"),
                 QStringList{"Grace Hopper"});
        QVERIFY(ch.messages.errors.isEmpty());
        // With nothing open there is nothing to close.
        QVERIFY(w.CloseOpenForm());
    }

    void closeOpenFormStopsOnARefusal() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        QVERIFY(w.clickItem(itemIndex("TFormMemberMain")));
        TChildForm* screen = w.openScreen();
        Table& members = ch.dm->TableMembers;
        QVERIFY(members.open());
        QVERIFY(members.append());
        // A row with a city but no name fails posting, so CloseOpenForm returns false.
        members.setValue("City", "Springfield"); // no name: the record rules refuse it
        QVERIFY(!w.CloseOpenForm());
        // Exactly one error is shown. The screen stays open and the table stays in edit with the
        // entered city, so nothing typed is lost.
        QCOMPARE(ch.messages.errors.size(), 1);
        QCOMPARE(w.openScreen(), screen);
        QVERIFY(members.isEditing());
        QCOMPARE(members.text("City"), QStringLiteral("Springfield"));

        // A folder change is refused the same way: screen, folder and heading stay.
        ch.messages.clear();
        // A folder change first tries to close the screen. The refusal keeps folder 3 and its
        // heading and raises one more error.
        w.setActiveFolder(0);
        QCOMPARE(ch.messages.errors.size(), 1);
        QCOMPARE(w.openScreen(), screen);
        QCOMPARE(w.activeFolder(), 3);
        QCOMPARE(w.heading(), QStringLiteral("ADD AND EDIT MEMBERS"));

        // So is closing the window: the row is not lost silently.
        QVERIFY(!w.close());
        QCOMPARE(w.openScreen(), screen);

        // Once the change is given up the screen closes.
        members.cancel();
        // After cancel() nothing is pending, so the same folder change now closes the screen. The
        // count of 0 shows the refused row was never saved.
        w.setActiveFolder(0);
        QVERIFY(!w.openScreen());
        QCOMPARE(w.heading(), QStringLiteral("ACTIVITY TYPES"));
        QCOMPARE(test::rowsOf(ch.dm->database(), "select count(*) from Members"), QStringList{"0"});
    }

    void closingTheContactScreenKeepsItsPerson() {
        test::Chapter ch;
        QSqlDatabase db = ch.dm->database();
        QVERIFY(exec(db, "insert into Contacts (ContactID, FirstName, LastName) values (4, 'Al', "
                         "'Ames')"));
        QVERIFY(exec(db, "insert into Contacts (ContactID, FirstName, LastName) values (9, 'Zoe', "
                         "'Zeller')"));
        TFormMain w(*ch.dm);
        QVERIFY(w.clickItem(itemIndex("TFormContact")));
        Table& contacts = ch.dm->TableContacts;
        QVERIFY(contacts.open());
        QVERIFY(contacts.locate("ContactID", 9));
        // Reset to 0 so the 9 checked below can only have been set by closing the contact screen.
        ch.dm->state.CurrentPersonID = 0;
        QVERIFY(w.CloseOpenForm());
        QCOMPARE(ch.dm->state.CurrentPersonID, 9);
        QVERIFY(!contacts.isOpen());
    }

    void closingScreensDoesWhatElseTheyNeed() {
        test::Chapter ch;
        QSqlDatabase db = ch.dm->database();
        QVERIFY(exec(db, "insert into Members (MemberID, FirstName, LastName) values (1, 'A', "
                         "'B')"));
        TFormMain w(*ch.dm);
        // The alternate entry screen's staging rows go every time it closes.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(exec(db, "insert into VolunteerEventsAlt (Event, MemberID) values "
                             "('Bird count 1/5/2026', 1)"));
            // clickItem takes a position in the active folder, so the alternate entry folder, 5,
            // is made active first, and each round returns to folder 3.
            w.setActiveFolder(5);
            QVERIFY(w.clickItem(itemIndex("TFormEventAlt")));
            QVERIFY(w.CloseOpenForm());
            QCOMPARE(test::rowsOf(db, "select count(*) from VolunteerEventsAlt"), QStringList{"0"});
            w.setActiveFolder(3);
        }
        // The member interests screen takes back the interest level permissions.
        w.setActiveFolder(1);
        QVERIFY(w.clickItem(itemIndex("TFormInterests")));
        ch.dm->state.AllowInterestLevelInsert = true;
        ch.dm->state.AllowInterestLevelDelete = true;
        QVERIFY(w.CloseOpenForm());
        QVERIFY(!ch.dm->state.AllowInterestLevelInsert);
        QVERIFY(!ch.dm->state.AllowInterestLevelDelete);
    }

    void activationMakesTheFirstMemberCurrent() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        // No members: nothing to take, and the check repeats next time.
        w.FormActivate();
        QCOMPARE(ch.dm->state.CurrentPersonID, 0);
        QSqlDatabase db = ch.dm->database();
        QVERIFY(exec(db, "insert into Members (MemberID, FirstName, LastName) values (3, 'Zed', "
                         "'Young')"));
        QVERIFY(exec(db, "insert into Members (MemberID, FirstName, LastName) values (5, 'Bea', "
                         "'Adams')"));
        QVERIFY(exec(db, "insert into Members (MemberID, FirstName, LastName) values (8, 'Al', "
                         "'Adams')"));
        // Shown and activated: the first member by last name, first name.
        w.show();
        w.activateWindow();
        // Waiting for real activation runs the window's own activation path rather than a direct
        // FormActivate call.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(ch.dm->state.CurrentPersonID, 8);
        QVERIFY(!ch.dm->TableMembers.isOpen());
        // A current person stays.
        ch.dm->state.CurrentPersonID = 3;
        w.FormActivate();
        QCOMPARE(ch.dm->state.CurrentPersonID, 3);
    }

    void activationLeavesAnOpenMembersTableAlone() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        QVERIFY(w.clickItem(itemIndex("TFormMemberMain")));
        Table& members = ch.dm->TableMembers;
        QVERIFY(members.open());
        QVERIFY(members.append());
        members.setValue("FirstName", "New");
        // With the Members table open and a row being appended, activation must not move, close or
        // post it. The row is cancelled afterwards so nothing is saved.
        w.FormActivate();
        QVERIFY(members.isOpen());
        QVERIFY(members.isEditing());
        QCOMPARE(members.text("FirstName"), QStringLiteral("New"));
        members.cancel();
    }

    void tempFolderCreatedAndEmptiedOnClose() {
        test::Chapter ch;
        const QString folder = m_tmp.filePath("Quillfern");
        // Removing the folder first means the constructor must create it.
        QDir(folder).removeRecursively();
        TFormMain w(*ch.dm);
        QCOMPARE(ch.dm->state.TempFolder, folder);
        QVERIFY(QFileInfo(folder).isDir());
        // A file two levels down shows that emptying on close reaches nested folders, not only
        // files at the top.
        QDir().mkpath(folder + "/reports/old");
        QFile f(folder + "/reports/old/Member Hours.html");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(w.clickItem(itemIndex("TFormApps")));
        w.show();
        // Closing the window also closes the open screen. The temporary folder itself is kept but
        // left with no entries.
        QVERIFY(w.close());
        QVERIFY(!w.openScreen());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void databaseThatCannotBeOpened() {
        test::Chapter ch;
        ch.dm->closeDatabase();
        // The database path now points at a folder that does not exist, so opening fails and
        // supplies the error text handed to the window.
        ch.dm->setDatabasePath(ch.dir.filePath("moved/chapter.db"));
        QString error;
        QVERIFY(!ch.dm->openDatabase(&error));
        ch.messages.clear();
        TFormMain w(*ch.dm, error);
        QCOMPARE(w.versionGate(), VersionGate::NoDatabase);
        QCOMPARE(ch.messages.errors.size(), 1);
        // The one error begins with the open error's text and names the path that was tried.
        QVERIFY(ch.messages.errors[0].startsWith(error));
        QVERIFY(ch.messages.errors[0].contains(ch.dir.filePath("moved/chapter.db")));
        // Nothing can be opened without a database, and activation is quiet.
        FolderItemButton* members = w.folderBar()->itemButton(3, itemIndex("TFormMemberMain"));
        QVERIFY(!members->isEnabled());
        QCOMPARE(members->toolTip(), QStringLiteral("No database is open."));
        QVERIFY(!w.clickItem(itemIndex("TFormMemberMain")));
        // Activation with no database adds no further message; the count stays 1.
        w.FormActivate();
        QCOMPARE(ch.messages.errors.size(), 1);
        // The About box says so too.
        TFormAbout* about = w.showAbout();
        QCOMPARE(about->databaseVersionLabel()->text(),
                 QStringLiteral("Database Version: not available"));
        about->ButtonCloseClick();
    }

    void aboutBox() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        // Moving the window first tests the About box's centring away from a default position.
        w.move(100, 50);
        QPointer<TFormAbout> about = w.showAbout();
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->databaseVersionLabel()->text(), QStringLiteral("Database Version: 2.3"));
        // TableLocal is opened for the About box and, as checked at the end, closed again when the
        // box goes.
        QVERIFY(ch.dm->TableLocal.isOpen());
        // Centred on the main window (the platform may add a frame of a few pixels).
        const QPoint offset = about->frameGeometry().center() - w.frameGeometry().center();
        // manhattanLength is |dx| + |dy|, so the box's centre may be off by 6 pixels in total, for
        // example 3 across and 3 down.
        QVERIFY2(offset.manhattanLength() <= 6,
                 qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
        QVERIFY(!about->isModal());
        // Equal minimum and maximum sizes mean the box cannot be resized.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QStringList labels;
        for (QLabel* l : about->findChildren<QLabel*>())
            labels << l->text();
        QVERIFY(labels.contains("Program Version: 2.3"));
        QVERIFY(labels.contains("January 2007"));
        QVERIFY(labels.filter("Fenmark Quillfern webpage").size() == 1);
        QVERIFY(labels.filter("Quillfern homepage").size() == 1);
        // The menu shows the same box again rather than a second one.
        QCOMPARE(w.showAbout(), about.data());
        QTest::mouseClick(about->closeButton(), Qt::LeftButton);
        disposeClosedScreens();
        QVERIFY(!about);
        QVERIFY(!ch.dm->TableLocal.isOpen());
    }

    void reportProblemMailsTheSupportAddress() {
        struct Capture : MailSender {
            QStringList last;
            int status = 0;
            // Records the five arguments in order s, b, a, to, name and returns status, so both
            // outcomes of reportProblem can be driven.
            int send(const QString& s, const QString& b, const QString& a, const QString& to,
                     const QString& name) override {
                last = {s, b, a, to, name};
                return status;
            }
        } capture;
        // setMailSender returns the sender it replaces, and the last line puts it back.
        MailSender* previous = setMailSender(&capture);
        test::Chapter ch;
        ch.dm->settings().supportAddress = "help@chapter.example";
        TFormMain w(*ch.dm);
        QCOMPARE(w.reportProblem(), 0);
        // The mail carries only the fixed title, an empty second and third argument, and the
        // support address as both of the last two.
        QCOMPARE(capture.last, (QStringList{"Quillfern Database Problem", "", "",
                                            "help@chapter.example", "help@chapter.example"}));
        QVERIFY(ch.messages.errors.isEmpty());
        capture.status = 3;
        // A non-zero status from the sender is returned by reportProblem as is and shows the one
        // error checked below.
        QCOMPARE(w.reportProblem(), 3);
        QCOMPARE(ch.messages.errors, QStringList{"Email was not sent: no mail program was found."});
        setMailSender(previous);
    }

    void helpMenuOpensThePages() {
        // A help folder beside this program, as the build puts one beside quillfern.
        const QString helpDir = QCoreApplication::applicationDirPath() + "/help";
        // Records whether the folder and page already existed, so the cleanup at the end removes
        // only what this test made.
        const bool made = !QFileInfo::exists(helpDir);
        QDir().mkpath(helpDir);
        QFile page(helpDir + "/tutorial.htm");
        const bool madePage = !page.exists();
        if (madePage) {
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.close();
        }
        QList<QUrl> opened;
        // Any page handed to a browser would be recorded here; the tutorial must stay inside the
        // program.
        setUrlOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        test::Chapter ch;
        TFormMain w(*ch.dm);
        QAction* tutorial = nullptr;
        // The action is found by its text, which includes the mnemonic ampersand.
        for (QAction* a : w.findChildren<QAction*>())
            if (a->text() == "&Tutorial")
                tutorial = a;
        QVERIFY(tutorial);
        tutorial->trigger();
        // Shown in the program's help window: no browser is needed.
        QVERIFY(opened.isEmpty());
        QVERIFY(w.helpWindow() && w.helpWindow()->isVisible());
        QCOMPARE(w.helpWindow()->currentUrl(),
                 QUrl::fromLocalFile(QDir::cleanPath(helpDir + "/tutorial.htm")));
        QVERIFY(ch.messages.errors.isEmpty());
        // A page that does not exist raises one error naming it.
        w.showHelpPage("no-such-page.htm");
        QCOMPARE(ch.messages.errors.size(), 1);
        QVERIFY(ch.messages.errors[0].contains("no-such-page.htm"));
        setUrlOpener({});
        if (madePage)
            QFile::remove(helpDir + "/tutorial.htm");
        if (made)
            QDir().rmdir(helpDir);
    }

    void helpPagesAreBesideTheProgram() {
        // The build puts the pages and the pictures they show beside quillfern;
        // every local link and picture of the pages must be there.
        const QString bin = qEnvironmentVariable("QF_BINARY");
        QVERIFY(!bin.isEmpty());
        const QDir help(QFileInfo(bin).absolutePath() + "/help");
        for (const QString name : {"help.htm", "tutorial.htm"}) {
            QFile f(help.filePath(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            const QString html = QString::fromUtf8(f.readAll());
            QVERIFY(html.contains("<title>"));
            // Captures href and src values that contain no ':' or '#'. A trailing '#fragment' is
            // dropped: href="tutorial.htm#start" yields tutorial.htm. Links with a scheme, such as
            // http: or mailto:, and in-page links like href="#top" do not match. Static, so it is
            // compiled once.
            static const QRegularExpression ref(R"re((?:href|src)="([^"#:]+)(?:#[^"]*)?")re");
            auto it = ref.globalMatch(html);
            int local = 0;
            while (it.hasNext()) {
                const QString target = it.next().captured(1);
                QVERIFY2(QFileInfo::exists(help.filePath(target)),
                         qPrintable(name + " links to missing " + target));
                ++local;
            }
            // At least one local link per page shows the pattern actually matched something, so
            // the existence checks are not vacuous.
            QVERIFY(local > 0);
        }
    }

    // A window is wanted with no command, with only --db (given separately or joined with '='), or
    // for screenshot. --help, any other command, or --db missing its value means no window.
    void wantsWindow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("window");
        QTest::newRow("no command") << QStringList{"quillfern"} << true;
        QTest::newRow("database only") << QStringList{"quillfern", "--db", "x.db"} << true;
        QTest::newRow("screenshot")
            << QStringList{"quillfern", "--db", "x.db", "screenshot", "d"} << true;
        QTest::newRow("screenshot, joined option")
            << QStringList{"quillfern", "--db=x.db", "screenshot", "d"} << true;
        QTest::newRow("help") << QStringList{"quillfern", "--help"} << false;
        QTest::newRow("command") << QStringList{"quillfern", "--db", "x.db", "query", "s"} << false;
        QTest::newRow("missing value") << QStringList{"quillfern", "--db"} << false;
    }
    void wantsWindow() {
        QFETCH(QStringList, args);
        QFETCH(bool, window);
        QCOMPARE(qf::gui::wantsWindow(args), window);
    }

    void screenshotCommand() {
        // A version 2.2 database: the pictures are taken of a copy, so the
        // start-up step must not change the file itself.
        // A chapter on a server is copied into a file (of this version
        // only) and left as it is.
        test::Chapter ch;
        if (!ch.onServer()) {
            QVERIFY(exec(ch.dm->database(), "update LocalInformation set Version = '2.2'"));
            QVERIFY(exec(ch.dm->database(), "alter table Members drop column MemberPaid"));
        }
        const QStringList rowsBefore =
            test::rowsOf(ch.dm->database(), "select Version from LocalInformation");
        // The test's own connection is closed before hashing, so the hash is of the closed file
        // and the program is the only one using it.
        ch.dm->closeDatabase();
        const QByteArray before = ch.onServer() ? QByteArray() : fileHash(ch.path);
        const QString out = ch.dir.filePath("pictures");
        const test::RunResult r = test::runProgram({"--db", ch.path, "screenshot", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        if (ch.onServer()) {
            ch.reopen();
            QCOMPARE(test::rowsOf(ch.dm->database(), "select Version from LocalInformation"),
                     rowsBefore);
        } else {
            QCOMPARE(fileHash(ch.path), before);
        }

        // Pictures the program always takes, plus one per catalogue item that has a screen
        // factory.
        QStringList expected{"main.png",        "dashboard.png",     "about.png",
                             "no-database.png", "file-settings.png", "help.png",
                             "first-start.png", "file-import.png"};
        // The screens the program has: this test's stand-ins go first.
        for (const ItemDef& item : itemDefs())
            registerScreen(item.screenClass, {});
        // Emptying every item's factory first removes this test's registrations. After
        // registerAllScreens, screenFactory then reports exactly the screens the program has.
        registerAllScreens();
        for (const ItemDef& item : itemDefs())
            if (screenFactory(item.screenClass))
                expected << screenSlug(item) + ".png";
        QStringList found = QDir(out).entryList({"*.png"}, QDir::Files);
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        const QImage main(out + "/main.png");
        QCOMPARE(main.size(), QSize(1024, 748));
        QVERIFY(!QImage(out + "/about.png").isNull());
        QCOMPARE(QImage(out + "/no-database.png").size(), QSize(1024, 748));
        // The program prints one line per picture taken.
        QCOMPARE(r.out.trimmed().split('\n').size(), expected.size());

        const test::RunResult help = test::runProgram({"--help"});
        QVERIFY(help.out.contains("screenshot DIR"));
        const test::RunResult bad = test::runProgram({"--db", ch.path, "screenshot"});
        // A screenshot command without its DIR exits with code 2.
        QCOMPARE(bad.exitCode, 2);
    }

    void messageBoxes_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press"); // the button pressed, or 0 for Escape
        QTest::addColumn<bool>("answer");
        // press holds a QMessageBox::StandardButton value, or 0 for Escape. Escape counts as no
        // for both button sets.
        const int yesNo = int(ConfirmButtons::YesNo), okCancel = int(ConfirmButtons::OkCancel);
        QTest::newRow("yes") << yesNo << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << yesNo << int(QMessageBox::No) << false;
        QTest::newRow("escape on yes/no") << yesNo << 0 << false;
        QTest::newRow("ok") << okCancel << int(QMessageBox::Ok) << true;
        QTest::newRow("cancel") << okCancel << int(QMessageBox::Cancel) << false;
        QTest::newRow("escape on ok/cancel") << okCancel << 0 << false;
    }
    void messageBoxes() {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(bool, answer);
        // The box is answered as soon as it shows.
        QStringList seen;
        // confirm() blocks in the box's own event loop. A zero-time timer fires inside that loop,
        // finds the box as the active modal widget, records its title and text, then answers it.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen << box->windowTitle() << box->text();
            if (press)
                box->button(QMessageBox::StandardButton(press))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        BoxMessages m;
        QCOMPARE(m.confirm("Delete this row?", ConfirmButtons(buttons)), answer);
        // The title is the same for both button sets, and the question is shown unchanged.
        QCOMPARE(seen, (QStringList{"Quillfern Database System", "Delete this row?"}));

        // Errors and information wait for OK.
        QTimer::singleShot(0, this, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Errors show the critical icon and close on OK; the error() call below blocks until
            // this timer clicks OK.
            QCOMPARE(box->icon(), QMessageBox::Critical);
            box->button(QMessageBox::Ok)->click();
        });
        m.error("Email was not sent");
    }

    void screenSlugs() {
        // A slug is the folder caption and the item caption, lower-cased and joined by hyphens,
        // with other punctuation dropped. For example, Participation and "Transfer & Exception
        // Hours" give participation-transfer-exception-hours.
        QCOMPARE(screenSlug(folderItems(3)[3]), QStringLiteral("people-members"));
        QCOMPARE(screenSlug(folderItems(3)[0]), QStringLiteral("people-applicants"));
        QCOMPARE(screenSlug(folderItems(2)[6]),
                 QStringLiteral("participation-transfer-exception-hours"));
        QCOMPARE(screenSlug(folderItems(1)[2]), QStringLiteral("lookups-volunteer-event-types"));
        QStringList all;
        for (const ItemDef& item : itemDefs())
            all << screenSlug(item);
        all.removeDuplicates();
        // Slugs name the screenshot files, so after removing duplicates the count must still equal
        // the number of items.
        QCOMPARE(all.size(), itemDefs().size());
    }
};

// Builds the application object, runs every slot for each engine row, and exits with the number of
// failures. The moc include is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_gui_mainwindow.moc"
