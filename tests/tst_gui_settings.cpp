// The Settings window driven through its widgets: the boxes filled from the
// settings file and written back byte for byte, the options taking effect
// at once, the state check on close, the months box and its limit, the web
// page, Enter, the transfer and synchronization buttons, Cancel of a
// synchronization and a compaction; and the Members
// screen's Transfer Member button.

#include "guisupport.h"

#include "demo/demo.h"
#include "screens/people/formmembermain.h"
#include "screens/settings/formsettings.h"
#include "shell/mainwindow.h"
#include "store/dbpack.h"
#include "store/jobcontrol.h"
#include "upkeep/chaptercopy.h"
#include "upkeep/safetycopy.h"
#include "upkeep/synchronize.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A chapter whose settings file is in its folder.
struct Setup {
    Chapter c;
    QString ini;
    explicit Setup(const QByteArray& text) {
        ini = c.dir.filePath("Quillfern.ini");
        writeFile(ini, text);
        QString error;
        if (!c.dm->loadSettings(ini, &error))
            qFatal("%s", qPrintable(error));
    }
};

const QByteArray Ini = "; kept\r\n[Program]\r\nDatabase=C:\\program files\\quillfern\\q.mdb\r\n"
                       "[Address]\r\nName=North; Chapter, One\r\nState=wa\r\n"
                       "[Options]\r\nTitle=0\r\nInitialCert=0\r\nInitialMonths=9\r\n";

} // namespace

class TestGuiSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void fillsAndSavesByteExact();
    void unknownStateKeepsTheWindowOpen();
    void monthsBoxAndArrows();
    void webpageDoubleClick_data();
    void webpageDoubleClick();
    void enterMovesOn();
    void transferOutAndInThroughTheButtons();
    void synchronizeAsksWithCounts();
    void synchronizeAChapterOnAServer();
    void cancelLeavesTheFileAsItWas_data();
    void cancelLeavesTheFileAsItWas();
    void evaluationKeepsCopyAndNamesRemovals();
    void databaseOnServer_data();
    void databaseOnServer();
};

void TestGuiSettings::fillsAndSavesByteExact() {
    Setup s(Ini);
    auto* w = new TFormSettings(*s.c.dm, nullptr);
    QVERIFY(showActive(w, w->size()));
    QCOMPARE(w->editName()->text(), QString("North; Chapter, One"));
    QCOMPARE(w->editDatabase()->text(), QString("C:\\program files\\quillfern\\q.mdb"));
    QCOMPARE(w->editState()->text(), QString("wa"));
    QVERIFY(!w->checkInitialCert()->isChecked());
    QVERIFY(!w->editMonths()->isEnabled());
    QCOMPARE(w->editMonths()->text(), QString("9")); // still the stored number
    QCOMPARE(QApplication::focusWidget(), w->closeButton());

    w->editAbbrev()->setText("NC; \\x, y");
    w->editState()->setText("or");
    w->checkTitle()->setChecked(true);
    w->checkInitialCert()->setChecked(true);
    QVERIFY(w->editMonths()->isEnabled());
    const QString dbBefore = s.c.dm->databasePath();
    QPointer<TFormSettings> alive(w);
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    QVERIFY(s.c.messages.errors.isEmpty());
    QCOMPARE(readAll(s.ini),
             QByteArray("; kept\r\n[Program]\r\nDatabase=C:\\program files\\quillfern\\q.mdb\r\n"
                        "[Address]\r\nName=North; Chapter, One\r\nState=OR\r\n"
                        "Abbrev=NC; \\x, y\r\nAddress=\r\nCity=\r\nZipCode=\r\nWebpage=\r\n"
                        "[Options]\r\nTitle=1\r\nInitialCert=1\r\nInitialMonths=9\r\n"
                        "Meeting=0\r\n"));
    // The options at once; the database location only from the next start.
    QVERIFY(s.c.dm->state.options.UseTitles);
    QVERIFY(s.c.dm->state.options.InitialCertRequired);
    QCOMPARE(s.c.dm->state.options.ChapterState, QString("OR"));
    QCOMPARE(s.c.dm->settings().abbrev, QString("NC; \\x, y"));
    QCOMPARE(s.c.dm->databasePath(), dbBefore);
}

void TestGuiSettings::unknownStateKeepsTheWindowOpen() {
    Setup s(Ini);
    auto* w = new TFormSettings(*s.c.dm, nullptr);
    QVERIFY(showActive(w, w->size()));
    w->editState()->setText("zz");
    w->editName()->setText("Changed");
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    QCOMPARE(s.c.messages.errors, QStringList{"State not found. Please re-enter!"});
    QVERIFY(w->isVisible());
    QCOMPARE(w->editState()->text(), QString());
    QCOMPARE(readAll(s.ini), Ini);
    // Put right (an empty state is taken without a look-up), it closes.
    QPointer<TFormSettings> alive(w);
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    QVERIFY(readAll(s.ini).contains("\r\nState=\r\n"));
}

void TestGuiSettings::monthsBoxAndArrows() {
    Setup s("[Options]\r\nInitialCert=1\r\nInitialMonths=14\r\n");
    auto* w = new TFormSettings(*s.c.dm, nullptr);
    QVERIFY(showActive(w, w->size()));
    QTest::mouseClick(w->monthsUp(), Qt::LeftButton);
    QTest::mouseClick(w->monthsUp(), Qt::LeftButton);
    QCOMPARE(w->editMonths()->text(), QString("15"));
    focusOn(w->editMonths());
    w->editMonths()->setText("20");
    focusOn(w->editName());
    QCOMPARE(s.c.messages.informations, QStringList{"15 months is the maximum time allowed!"});
    QCOMPARE(w->editMonths()->text(), QString("15"));
    w->editMonths()->setText("x1");
    QPointer<TFormSettings> alive(w);
    w->close();
    QVERIFY(alive && w->isVisible()); // not a number: refused, nothing saved
    QVERIFY(s.c.messages.errors.last().contains("'x1' is not a valid number of months."));
    w->editMonths()->setText("0");
    QTest::mouseClick(w->monthsDown(), Qt::LeftButton);
    QCOMPARE(w->editMonths()->text(), QString("0"));
    w->close();
    QTRY_VERIFY(!alive);
    QVERIFY(readAll(s.ini).contains("InitialMonths=0\r\n"));
}

void TestGuiSettings::webpageDoubleClick_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("no scheme") << "www.quillfern-north.org/hours"
                               << "http://www.quillfern-north.org/hours";
    QTest::newRow("https") << "https://quillfern.org"
                           << "https://quillfern.org";
    QTest::newRow("empty") << ""
                           << "";
}

void TestGuiSettings::webpageDoubleClick() {
    QFETCH(QString, text);
    QFETCH(QString, opened);
    Setup s(Ini);
    QStringList urls;
    setUrlOpener([&](const QUrl& u) {
        urls << u.toString();
        return true;
    });
    {
        TFormSettings w(*s.c.dm, nullptr);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(showActive(&w, w.size()));
        w.editWebpage()->setText(text);
        QTest::mouseDClick(w.editWebpage(), Qt::LeftButton);
        w.hide();
    }
    setUrlOpener({});
    QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
}

void TestGuiSettings::enterMovesOn() {
    Setup s(Ini);
    TFormSettings w(*s.c.dm, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(showActive(&w, w.size()));
    focusOn(w.editName());
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.editAbbrev());
    focusOn(w.checkTitle());
    key(Qt::Key_Return);
    QVERIFY(!w.checkTitle()->isChecked());
    QCOMPARE(QApplication::focusWidget(), w.checkMeeting());
    w.hide();
}

void TestGuiSettings::transferOutAndInThroughTheButtons() {
    Chapter from, to;
    QString error;
    QVERIFY2(demo::buildDemoChapter(*from.dm, {8, 2, 11}, &error), qPrintable(error));
    QVERIFY2(demo::buildDemoChapter(*to.dm, {8, 2, 12}, &error), qPrintable(error));
    const int id = rowsOf(from.dm->database(), "select max(MemberID) from Members")[0].toInt();
    const QString name =
        rowsOf(from.dm->database(), "select WholeName from Members where MemberID = ?", {id})[0];
    QTemporaryDir folder;
    {
        from.dm->state.CurrentPersonID = id;
        TFormMemberMain form(*from.dm);
        QVERIFY(showActive(&form));
        form.chooseTransferFolder = [&] { return folder.path(); };
        QTest::mouseClick(form.transferButton(), Qt::LeftButton);
        QCOMPARE(from.messages.informations.last(), QString("Data has been written to the files"));
        QVERIFY(form.findChild<QCheckBox*>("CheckBoxMemberLeft") == nullptr ||
                form.findChild<QCheckBox*>("CheckBoxMemberLeft")->isChecked());
        QVERIFY(form.closeForm());
    }
    QCOMPARE(rowsOf(from.dm->database(), "select MemberLeft from Members where MemberID = ?", {id}),
             QStringList{"1"});

    TFormSettings w(*to.dm, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(showActive(&w, w.size()));
    QStringList titles;
    w.openFile = [&](const QString& title, const QString& suggested) {
        titles << title;
        return QDir(folder.path()).filePath(QFileInfo(suggested).fileName());
    };
    QTest::mouseClick(w.findChild<QPushButton*>("ButtonTransfer"), Qt::LeftButton);
    QCOMPARE(titles, QStringList({"Choose file holding new member's data",
                                  "Choose file holding new member's hours"}));
    QVERIFY2(to.messages.errors.isEmpty(), qPrintable(to.messages.errors.join('\n')));
    QCOMPARE(to.messages.informations,
             QStringList({"Member record has been imported.", "Member hours have been imported."}));
    QCOMPARE(rowsOf(to.dm->database(), "select count(*) from Members where WholeName = ?", {name}),
             QStringList{"1"});
    w.hide();
}

void TestGuiSettings::synchronizeAsksWithCounts() {
    Chapter c;
    QString error;
    QVERIFY2(demo::buildDemoChapter(*c.dm, {8, 2, 13}, &error), qPrintable(error));
    const QString other = c.dir.filePath("copy.db");
    QVERIFY2(upkeep::copyChapter(c.path, other, JobControl{}, &error) > 0, qPrintable(error));
    const QString boardRows =
        rowsOf(c.dm->database(), "select count(*) from BoardMeetingParticipation")[0];
    sql(c, "delete from BoardMeetingParticipation");
    TFormSettings w(*c.dm, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(showActive(&w, w.size()));
    w.openFile = [&](const QString&, const QString&) { return other; };
    auto* button = w.findChild<QPushButton*>("ButtonImport");

    c.messages.answers = {false};
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(c.messages.confirmations.size(), 1);
    QVERIFY2(c.messages.confirmations[0].contains("BoardMeetingParticipation: " + boardRows +
                                                  " added, 0 changed, 0 deleted"),
             qPrintable(c.messages.confirmations[0]));
    QCOMPARE(rowsOf(c.dm->database(), "select count(*) from BoardMeetingParticipation"),
             QStringList{"0"});

    c.messages.answers = {true};
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(w.messageLine()->text(), QString("Synchronization Finished"));
    QCOMPARE(rowsOf(c.dm->database(), "select count(*) from BoardMeetingParticipation"),
             QStringList{boardRows});
    w.hide();
}

// A chapter on a server synchronizes with a file brought to it as a file's
// chapter does; the question says where the safety copy goes (the data
// folder, not beside the chapter) and the last message where it is.
void TestGuiSettings::synchronizeAChapterOnAServer() {
    QTemporaryDir data;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    Chapter c(Rules::Installed, EngineKind::Postgres);
    QString error;
    QVERIFY2(demo::buildDemoChapter(*c.dm, {8, 2, 13}, &error), qPrintable(error));
    const QString other = c.dir.filePath("laptop.db");
    QVERIFY2(upkeep::copyChapter(c.path, other, JobControl{}, &error) >= 0, qPrintable(error));
    const QString boardRows =
        rowsOf(c.dm->database(), "select count(*) from BoardMeetingParticipation")[0];
    sql(c, "delete from BoardMeetingParticipation");
    TFormSettings w(*c.dm, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(showActive(&w, w.size()));
    w.openFile = [&](const QString&, const QString&) { return other; };
    c.messages.answers = {true};
    QTest::mouseClick(w.findChild<QPushButton*>("ButtonImport"), Qt::LeftButton);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(c.messages.confirmations.size(), 1);
    const QString folder = maintenance::safetyCopyFolder(c.path);
    QVERIFY(folder.startsWith(data.path()));
    QVERIFY2(c.messages.confirmations[0].contains("BoardMeetingParticipation: " + boardRows +
                                                  " added, 0 changed, 0 deleted") &&
                 c.messages.confirmations[0].contains(
                     "A safety copy of this database is written into " +
                     QDir::toNativeSeparators(folder) + " first. Go on?"),
             qPrintable(c.messages.confirmations[0]));
    QCOMPARE(w.messageLine()->text(), QString("Synchronization Finished"));
    QCOMPARE(rowsOf(c.dm->database(), "select count(*) from BoardMeetingParticipation"),
             QStringList{boardRows});
    const QStringList copies =
        QDir(folder).entryList({c.server->name + "-before-sync-*"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(c.messages.informations.value(0).contains(QDir(folder).filePath(copies[0])),
             qPrintable(c.messages.informations.join('\n')));
    w.hide();
}

// Cancel clicked in the progress window of a synchronization or a compaction
// takes everything back: the file is byte for byte as it was, and no safety
// copy or half-made file is left beside it.
void TestGuiSettings::cancelLeavesTheFileAsItWas_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("said");
    QTest::newRow("synchronize") << "ButtonImport"
                                 << "SyncProgress"
                                 << QString::fromLatin1(maintenance::SyncCancelledText);
    QTest::newRow("compact") << "ButtonPack"
                             << "PackProgress" << QString::fromLatin1(PackCancelledMessage);
}

void TestGuiSettings::cancelLeavesTheFileAsItWas() {
    QFETCH(QString, button);
    QFETCH(QString, progress);
    QFETCH(QString, said);
    Chapter c;
    QString error;
    QVERIFY2(demo::buildDemoChapter(*c.dm, {30, 2, 13}, &error), qPrintable(error));
    const QString other = c.dir.filePath("copy.db");
    QVERIFY2(upkeep::copyChapter(c.path, other, JobControl{}, &error) > 0, qPrintable(error));
    sql(c, "delete from ClassParticipation");
    sql(c, "delete from BoardMeetingParticipation");
    // A file's bytes; a server's rows.
    const auto state = [&c] {
        return c.onServer() ? rowsOf(c.dm->database(),
                                     "select (select count(*) from Members), (select count(*) "
                                     "from VolunteerEventsParticipation), (select count(*) from "
                                     "ClassParticipation)")
                            : QStringList{};
    };
    const QStringList rowsBefore = state();
    const QByteArray before = c.onServer() ? QByteArray() : digest(c.path);
    const QStringList files = QDir(c.dir.path()).entryList(QDir::Files);

    TFormSettings w(*c.dm, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(showActive(&w, w.size()));
    w.openFile = [&](const QString&, const QString&) { return other; };
    w.progressDelayMs = 0;
    c.messages.answers = {true};
    // Cancel is clicked as soon as the progress window shows.
    bool clicked = false;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = w.findChild<QProgressDialog*>(progress);
        if (clicked || !dialog || !dialog->isVisible())
            return;
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        clicked = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watcher.start();
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    watcher.stop();
    QVERIFY(clicked);
    QVERIFY2(c.messages.errors.isEmpty(), qPrintable(c.messages.errors.join('\n')));
    QCOMPARE(w.messageLine()->text(), said);
    QVERIFY(c.dm->isConnected());
    QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files), files);
    QCOMPARE(state(), rowsBefore);
    c.dm->closeDatabase();
    if (!c.onServer())
        QCOMPARE(digest(c.path), before);
    w.hide();
}

// The status button: before typed graduation dates are emptied, a safety
// copy; the message at the end names every member whose graduation date or
// certification went, and where the copy is.
void TestGuiSettings::evaluationKeepsCopyAndNamesRemovals() {
    Setup s(Ini);
    sql(s.c, "INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES (1, 'Basic', "
             "'2024-01-01', 40)");
    addMember(s.c, 1, "Ann", "Lee",
              "Course = 'Basic', DateJoined = '2024-01-10', GraduationDate = '2024-03-01', "
              "Graduated = 1, Certified = 1");
    addMember(s.c, 2, "Bob", "Day", "Course = 'Basic', DateJoined = '2024-01-10'");
    auto* w = new TFormSettings(*s.c.dm, nullptr);
    QVERIFY(showActive(w, w->size()));
    auto* button = w->findChild<QPushButton*>("ButtonStatus");
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(s.c.messages.errors.isEmpty(), qPrintable(s.c.messages.errors.join('\n')));
    QCOMPARE(s.c.messages.informations.size(), 1);
    const QString text = s.c.messages.informations[0];
    QVERIFY2(text.startsWith("Graduation dates or certifications removed:\n\nAnn Lee (1): "
                             "graduation date 3/1/2024 and certification removed\n\nThe "
                             "database as it was before is kept in "),
             qPrintable(text));
    const QString copy = text.section("kept in ", 1).chopped(1);
    QVERIFY2(QFile::exists(copy), qPrintable(copy));
    QCOMPARE(rowsOf(s.c.dm->database(), "SELECT GraduationDate FROM Members WHERE MemberID = 1"),
             QStringList{"<null>"});
    w->close();
    delete w;
}

// A server address typed as the database location: one whose server answers
// is kept for the next start; a password in it or no database name is
// refused with the reason; a server that does not answer is said so, and
// the person keeps the address or goes on typing.
void TestGuiSettings::databaseOnServer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("saved");
    const QString reached = serverLocation("postgres");
    QTest::newRow("server answers") << reached << false << ""
                                    << "" << true;
    QTest::newRow("password in it")
        << "postgresql://keeper:s3cret@127.0.0.1:5432/chapter" << true
        << "The database address holds a password; put it in ~/.pgpass or PGPASSWORD instead, "
           "never in the address or the settings."
        << "" << false;
    QTest::newRow("no database named")
        << "postgresql://keeper@127.0.0.1:5432" << true
        << "postgresql://keeper@127.0.0.1:5432 names no database: write "
           "postgresql://user@host:port/dbname."
        << "" << false;
    const QString away = "postgresql://keeper@127.0.0.1:1/chapter";
    QTest::newRow("server away, kept")
        << away << true << ""
        << "postgresql://keeper@127.0.0.1:1/chapter cannot be opened (" << true;
    QTest::newRow("server away, typed again")
        << away << false << ""
        << "postgresql://keeper@127.0.0.1:1/chapter cannot be opened (" << false;
}

void TestGuiSettings::databaseOnServer() {
    QFETCH(QString, typed);
    QFETCH(bool, keep);
    QFETCH(QString, error);
    QFETCH(QString, asked);
    QFETCH(bool, saved);
    Setup s(Ini);
    const QString inUse = s.c.dm->databasePath();
    auto* w = new TFormSettings(*s.c.dm, nullptr);
    QVERIFY(showActive(w, w->size()));
    QLineEdit* box = w->editDatabase();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    s.c.messages.answers = {keep};
    QPointer<TFormSettings> alive(w);
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    QCOMPARE(s.c.messages.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(s.c.messages.confirmations.size(), asked.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        const QString question = s.c.messages.confirmations[0];
        QVERIFY2(question.startsWith(asked) &&
                     question.endsWith(".\n\nKeep this database location for the next start?"),
                 qPrintable(question));
    }
    // The chapter in use stays open either way.
    QCOMPARE(s.c.dm->databasePath(), inUse);
    QVERIFY(s.c.dm->isConnected());
    if (saved) {
        QTRY_VERIFY(!alive);
        QVERIFY(readAll(s.ini).contains("\r\nDatabase=" + typed.toUtf8() + "\r\n"));
    } else {
        QVERIFY(alive && w->isVisible());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(readAll(s.ini), Ini);
        delete w;
    }
}

QTEST_MAIN(TestGuiSettings)
#include "tst_gui_settings.moc"
