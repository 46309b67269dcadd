// The carry-over as the program runs it: the upgrade window with its
// captions and both progress bars, the version gate carrying an older
// database over in its own place, a failure that keeps the program on the
// old file, and an Access file named as the database.

#include "oldchapter.h"
#include "rules/recordrules.h"
#include "screencatalogue.h"
#include "shell/mainwindow.h"
#include "shell/upgradewindow.h"
#include "shell/versiongate.h"
#include "store/datamodule.h"
#include "store/inifile.h"
#include "testsupport.h"
#include "toolkit/screenregistry.h"
#include "upgrade/carryover.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace qf;
using namespace qf::gui;
using qf::test::OldChapterFile;

namespace {

// Holds one test's temporary folder, the database and settings paths inside it, the recorded
// messages and the data module. Members are built in declaration order, so dir must stay above the
// two paths that call it. They are destroyed in reverse order, so dm goes before dir removes the
// folder.
struct OldChapter {
    QTemporaryDir dir;
    QString path = dir.filePath("chapter.db");
    QString ini = dir.filePath("Quillfern.ini");
    RecordingMessages messages;
    std::unique_ptr<TDataModuleQF> dm;

    // Builds a fresh data module that reports into messages, installs the record rules, pins
    // today's date, loads the settings file and opens the database at path. A failing QVERIFY here
    // returns only from open(): the test is marked failed, but the caller goes on to its next
    // line.
    void open() {
        dm = std::make_unique<TDataModuleQF>(&messages);
        installRecordRules(*dm);
        // A fixed today makes every date the rules or the carry-over work out the same on every
        // run.
        dm->state.fixedToday = QDate(2026, 12, 12);
        QString error;
        QVERIFY(dm->loadSettings(ini, &error));
        dm->setDatabasePath(path);
        QVERIFY2(dm->openDatabase(&error), qPrintable(error));
    }
};

// Lists plain and hidden files sorted by name, without . and .., and without subfolders. A test
// can then compare the whole folder with a one-name list to show nothing was left beside the
// database.
QStringList files(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestGuiUpgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    // Each test starts with the carry-over routine set to carryOverOpenDatabase, and cleanup
    // clears it again. No test can then leave the routine behind for the next one.
    void init() { setCarryOverRoutine(carryOverOpenDatabase); }
    void cleanup() { setCarryOverRoutine({}); }

    void windowShowsTablesAndProgress() {
        OldChapter c;
        {
            // The old file is written inside its own block, so the OldChapterFile goes out of
            // scope before anything else opens the path.
            OldChapterFile f(c.path, "2.0");
            test::fillOldChapter(f, {20, 1, 2020});
        }
        TFormUpdate w;
        QCOMPARE(w.windowTitle(), QString("Quillfern Data Structure Update"));
        QCOMPARE(w.findChild<QLabel*>("LabelWarning")->text(),
                 QString("Warning: Depending on the computer speed and database size,\n this may "
                         "take a while!"));
        // The table bar's range is checked on the freshly built window, before run is called.
        QCOMPARE(w.tableProgress()->maximum(), 27);
        upgrade::UpgradeRequest r;
        r.oldPath = c.path;
        r.newPath = c.dir.filePath("new.db");
        // Runs the carry-over from the old file into new.db inside the window; res carries the
        // outcome, the error text and the total used for the overall bar.
        const upgrade::UpgradeResult res = w.run(r);
        QVERIFY2(res.ok, qPrintable(res.error));
        QVERIFY(w.isVisible());
        // After a full run the caption names the last table handled, and both bars stand full. The
        // table bar is at its maximum, and the overall bar has res.total as both its maximum and
        // its value.
        QCOMPARE(w.tableCaption(), QString("Volunteer Events Participation"));
        QCOMPARE(w.tableProgress()->value(), 27);
        QCOMPARE(qint64(w.overallProgress()->maximum()), res.total);
        QCOMPARE(qint64(w.overallProgress()->value()), res.total);
    }

    // 1.6 moves the chapter's options into the settings file, and the
    // program goes on with them and the carried-over database.
    void gateCarriesOverInPlace() {
        OldChapter c;
        {
            OldChapterFile f(c.path, "1.6");
            test::fillOldChapter(f, {10, 1, 2020});
            f.setLocal({{"Name", "Fen Chapter"}, {"Titles", 1}, {"Meeting", 1}, {"CertTime", 0}});
        }
        // The digest taken before opening is compared later with quillfern.old, to show that the
        // original is kept byte for byte beside the carried-over database.
        const QByteArray before = test::digest(c.path);
        c.open();
        QCOMPARE(c.dm->databaseVersion(), QString("1.6"));
        // Constructing the main window runs the version gate. Its outcome is read afterwards from
        // versionGate(), the recorded messages and the data module.
        TFormMain w(*c.dm);
        QCOMPARE(w.versionGate(), VersionGate::CarriedOver);
        QCOMPARE(c.messages.errors, QStringList());
        QCOMPARE(c.messages.informations, QStringList{"Database has been updated."});
        QVERIFY(c.dm->isConnected());
        QCOMPARE(c.dm->databaseVersion(), QString("2.3"));
        QVERIFY(!c.dm->state.UpgradeRunning);
        // The Titles and Meeting values written to the 1.6 file's local table come back as program
        // options, and Name comes back as the settings' chapter name.
        QVERIFY(c.dm->state.options.UseTitles);
        QVERIFY(c.dm->state.options.MeetingsAffectActivity);
        QCOMPARE(c.dm->settings().name, QString("Fen Chapter"));
        QCOMPARE(test::digest(c.dir.filePath("quillfern.old")), before);
        QCOMPARE(test::rowsOf(c.dm->database(), "select count(*) from Members"), QStringList{"10"});
    }

    // A refused row: the reason is shown, the program keeps the old file
    // open as it was, and nothing is left beside it.
    void failureKeepsTheOldFile() {
        OldChapter c;
        {
            OldChapterFile f(c.path, "2.1");
            test::fillOldChapter(f, {5, 1, 2020});
            // Adds a participation row for MemberID 99, which the record rules refuse during the
            // carry-over, as the error message checked below shows.
            f.insert("ClassParticipation", {{"MemberID", 99}, {"Class", "Class 1 1/1/2020"}});
        }
        const QByteArray before = test::digest(c.path);
        c.open();
        TFormMain w(*c.dm);
        // A refused carry-over leaves the gate at NeedsCarryOver, and exactly one error is
        // recorded, beginning with the fixed text and naming the table and row.
        QCOMPARE(w.versionGate(), VersionGate::NeedsCarryOver);
        QCOMPARE(c.messages.errors.size(), 1);
        QVERIFY2(c.messages.errors[0].startsWith("Unable to update database - please contact "
                                                 "Fenmark.\n\nTable ClassParticipation, row "),
                 qPrintable(c.messages.errors[0]));
        QVERIFY(c.messages.errors[0].contains("there is no member with MemberID 99."));
        QVERIFY(c.dm->isConnected());
        QCOMPARE(c.dm->databaseVersion(), QString("2.1"));
        QVERIFY(!c.dm->state.UpgradeRunning);
        // The screens, which read the current structure, are not offered on
        // the old one.
        auto* members = w.findChild<QWidget*>("people-members");
        QVERIFY(members);
        QVERIFY(!members->isEnabled());
        QCOMPARE(members->toolTip(),
                 QString("The database is of an older version and was not carried over."));
        // The database is closed before the digest, so the file is read after the program has let
        // go of it. The folder must then hold only chapter.db.
        c.dm->closeDatabase();
        QCOMPARE(test::digest(c.path), before);
        QCOMPARE(files(c.dir.path()), QStringList{"chapter.db"});
    }

    // Cancel clicked in the upgrade window: the user is told that nothing
    // changed, the old file stays open byte for byte as it was, and nothing
    // is left beside it.
    void cancelKeepsTheOldFile() {
        OldChapter c;
        {
            OldChapterFile f(c.path, "2.1");
            test::fillOldChapter(f, {20, 1, 2020});
        }
        const QByteArray before = test::digest(c.path);
        c.open();
        // The watcher runs with a zero interval, so it fires whenever the event loop turns,
        // including while the upgrade window works inside the main window's constructor. clicked
        // limits it to one click, and the enabled check waits until Cancel can take one.
        bool clicked = false;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<TFormUpdate*>(top);
                    w && w->isVisible() && w->cancelButton()->isEnabled() && !clicked) {
                    clicked = true;
                    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
                }
        });
        watcher.start();
        TFormMain w(*c.dm);
        watcher.stop();
        // clicked being set proves the upgrade window was shown and reached a cancellable state.
        QVERIFY(clicked);
        QCOMPARE(w.versionGate(), VersionGate::NeedsCarryOver);
        QCOMPARE(c.messages.errors, QStringList());
        // Cancelling is reported as information, not as an error, using the carry-over's own
        // cancel message.
        QCOMPARE(c.messages.informations,
                 QStringList{QString::fromLatin1(upgrade::UpgradeCancelledMessage)});
        QVERIFY(c.dm->isConnected());
        QCOMPARE(c.dm->databaseVersion(), QString("2.1"));
        c.dm->closeDatabase();
        QCOMPARE(test::digest(c.path), before);
        QCOMPARE(files(c.dir.path()), QStringList{"chapter.db"});
    }

    void accessFileAsTheDatabase_data() {
        // Each row sets up what already stands at chapter.db before the Access file is carried
        // over.
        QTest::addColumn<int>("before"); // 0 no .db, 1 carried over before, 2 made otherwise
        QTest::newRow("not a chapter database") << 0;
        QTest::newRow("carried over before") << 1;
        QTest::newRow("a database of that name made otherwise") << 2;
    }
    void accessFileAsTheDatabase() {
        QFETCH(int, before);
        const bool carriedBefore = before == 1;
        const QString sample = QStringLiteral(QF_ACCESS_SAMPLES "/nwind.mdb");
        // The test skips itself when the sample directory compiled in through QF_ACCESS_SAMPLES
        // has no nwind.mdb.
        if (!QFileInfo::exists(sample))
            QSKIP("the sample Access files are not on this machine");
        OldChapter c;
        const QString mdb = c.dir.filePath("chapter.mdb");
        QVERIFY(QFile::copy(sample, mdb));
        const QByteArray mdbBefore = test::digest(mdb);
        const QString target = c.dir.filePath("chapter.db");
        if (before > 0) {
            QString error;
            QVERIFY(createChapterDatabase(target, &error));
        }
        if (carriedBefore) {
            // A separate connection named mark writes carryOverMark(mdb) into user_version. This
            // makes the existing chapter.db count as one made from this very Access file.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mark");
            db.setDatabaseName(target);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("PRAGMA user_version = %1").arg(upgrade::carryOverMark(mdb))));
            db.close();
        }
        // Called after the block that held the handle has ended, so no QSqlDatabase for mark is
        // still alive. For rows that never added mark it has nothing to remove.
        QSqlDatabase::removeDatabase("mark");
        const QByteArray targetBefore = before > 0 ? test::digest(target) : QByteArray();
        // The module is built directly rather than through open(): no database is opened and no
        // record rules are installed before the carry-over.
        c.dm = std::make_unique<TDataModuleQF>(&c.messages);
        QString error;
        QVERIFY(c.dm->loadSettings(c.ini, &error));
        // The returned path is the one the program goes on with: chapter.db when the carry-over is
        // taken, and the Access file itself when it is refused or fails.
        const QString path = carryOverAccessFile(*c.dm, mdb, true);
        // In every row the Access file is left exactly as copied.
        QCOMPARE(test::digest(mdb), mdbBefore);
        IniFile ini;
        QVERIFY(ini.load(c.ini));
        // Only a database marked as made from this file is taken, and the settings file is pointed
        // at it.
        if (carriedBefore) {
            QCOMPARE(path, c.dir.filePath("chapter.db"));
            QCOMPARE(ini.value("Program", "Database"), c.dir.filePath("chapter.db"));
            QCOMPARE(c.messages.errors, QStringList());
        } else if (before == 2) {
            // Never taken silently for this file's carry-over.
            QCOMPARE(path, mdb);
            QCOMPARE(c.messages.errors.size(), 1);
            QVERIFY2(c.messages.errors[0].contains("already exists and was not made from it"),
                     qPrintable(c.messages.errors[0]));
            // An unmarked chapter.db made some other way is left untouched, and the settings name
            // no database.
            QCOMPARE(test::digest(target), targetBefore);
            QVERIFY(!ini.contains("Program", "Database"));
        } else {
            QCOMPARE(path, mdb);
            QCOMPARE(c.messages.errors.size(), 1);
            QVERIFY(c.messages.errors[0].startsWith(upgrade::UpgradeFailedMessage));
            // A failed carry-over leaves nothing beside the Access file and writes no database
            // into the settings.
            QCOMPARE(files(c.dir.path()), QStringList{"chapter.mdb"});
            QVERIFY(!ini.contains("Program", "Database"));
        }
    }
};

QTEST_MAIN(TestGuiUpgrade)
#include "tst_gui_upgrade.moc"
