// A seeded random-input run over every screen of the folder bar on a sample
// chapter: random keys, typed text, clicks at random points of random
// child widgets, navigator buttons, grid cells and folder changes. Nothing
// may crash and the database must stay whole. Message boxes and dialogs are
// answered or closed as they come up; no mail or browser is started.
//
// QF_MONKEY_SEED fixes the seed, QF_MONKEY_EVENTS the number of events per
// screen, QF_MONKEY_SCREEN runs one screen class only. Before each event its
// description goes into a ring of the last ones; a crash (signal or
// sanitizer report) prints the screen, the seed and that ring, so the run
// can be replayed.

#include "guisupport.h"
#include "screencatalogue.h"

#include "demo/demo.h"
#include "shell/contentarea.h"
#include "shell/folderbar.h"
#include "shell/folders.h"
#include "shell/mainwindow.h"
#include "toolkit/childform.h"
#include "toolkit/datagrid.h"
#include "toolkit/screenregistry.h"
#include "toolkit/urlopener.h"
#include "toolkit/utilities.h"
#include "toolkit/widgets/navigator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#ifdef QF_MONKEY_LONG
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

using namespace qf;
using namespace qf::gui;
using namespace qf::test;

namespace {

// The last events, written before each runs; read by the crash handler.
struct EventRing {
    static constexpr int Size = 30;
    static constexpr int Width = 200;
    std::array<std::array<char, Width>, Size> lines{};
    int next = 0;
    int count = 0;
    std::array<char, Width> header{};

    void setHeader(const QByteArray& h) { copy(header, h); }
    void add(const QByteArray& line) {
        copy(lines[next], line);
        next = (next + 1) % Size;
        if (count < Size)
            ++count;
    }
    void clear() { next = count = 0; }

    // Only write(2): this may run in a signal handler.
    void dump() const {
        writeText("\n*** random-input run stopped: ");
        writeText(header.data());
        writeText("\n*** last events, oldest first:\n");
        for (int i = 0; i < count; ++i) {
            const int at = (next - count + i + Size) % Size;
            writeText("  ");
            writeText(lines[at].data());
            writeText("\n");
        }
    }

private:
    static void copy(std::array<char, Width>& to, const QByteArray& from) {
        const size_t n = std::min<size_t>(size_t(from.size()), Width - 1);
        std::memcpy(to.data(), from.constData(), n);
        to[n] = '\0';
    }
    static void writeText(const char* s) {
        const ssize_t ignored = ::write(STDERR_FILENO, s, std::strlen(s));
        (void)ignored;
    }
};

EventRing ring;

#ifdef QF_MONKEY_LONG
void onDeath() {
    ring.dump();
}
#endif

void onSignal(int sig) {
    ring.dump();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installCrashReport() {
#ifdef QF_MONKEY_LONG
    // The sanitizer reports a crash itself, with the stacks of the access
    // and of the memory's release: a handler of ours would hide them.
    __sanitizer_set_death_callback(onDeath);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, onSignal);
#endif
}

// No mail program is started: every hand-off fails as a missing mail
// program would.
class NoMail : public MailSender {
public:
    int send(const QString&, const QString&, const QString&, const QString&,
             const QString&) override {
        ++count;
        return 3;
    }
    int sendBlindCopies(const QString&, const QString&, const QStringList&) override {
        ++count;
        return 3;
    }
    int count = 0;
};

// Records every message and answers questions at random; now and then a
// message is shown as a real modal box (closed by the dialog closer), so
// that the window's pending events run under it as they do for a person.
class RandomMessages : public Messages {
public:
    explicit RandomMessages(QRandomGenerator& rng) : m_rng(rng) {}
    void error(const QString& t) override {
        record.error(t);
        maybeShow(t);
    }
    void information(const QString& t) override {
        record.information(t);
        maybeShow(t);
    }
    bool confirm(const QString& t, ConfirmButtons b) override {
        return confirm(t, b, ConfirmIcon::Question);
    }
    bool confirm(const QString& t, ConfirmButtons b, ConfirmIcon icon) override {
        record.confirm(t, b, icon);
        maybeShow(t);
        return m_rng.bounded(2) == 0;
    }
    RecordingMessages record;

private:
    void maybeShow(const QString& text) {
        if (m_rng.bounded(4) != 0)
            return;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quillfern Database System"), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    QRandomGenerator& m_rng;
};

// What people type into boxes and cells.
const QStringList typedTexts = {
    "1,5",        "12,50",          "1e3",        "1.000,5",    "x1",
    "-5",         "99999",          "0",          "24",         "25",
    "12/31/2026", "2/30/2026",      "1/1",        "13/45/2020", "1/1/1899",
    "12/12/26",   "Smith",          "O'Brien",    "Zoë Ñúñez",  "a\"b;c,d",
    "  ",         "(555) 123-4567", "98765-4321", "5551234567", "abc@example.org",
    "%_*",        "9999999999999",  "0.005",      "1..2",       "$12.50",
};

QString longText() {
    return QString(300, 'W') + QStringLiteral(" long text");
}

const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keyChoices = {
    {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Return, Qt::NoModifier},    {Qt::Key_Enter, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Down, Qt::NoModifier},      {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_PageUp, Qt::NoModifier},
    {Qt::Key_PageDown, Qt::NoModifier},  {Qt::Key_Home, Qt::NoModifier},
    {Qt::Key_End, Qt::NoModifier},       {Qt::Key_Home, Qt::ControlModifier},
    {Qt::Key_End, Qt::ControlModifier},  {Qt::Key_Insert, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},    {Qt::Key_Delete, Qt::ControlModifier},
    {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_F2, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},     {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Down, Qt::AltModifier},     {Qt::Key_F4, Qt::NoModifier},
};

QByteArray describe(const QWidget* w) {
    if (!w)
        return "(none)";
    QByteArray d = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        d += " '" + w->objectName().toUtf8() + "'";
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        d += " \"" + b->text().left(24).toUtf8().replace('\n', ' ') + "\"";
    else if (!w->toolTip().isEmpty())
        d += " [" + w->toolTip().left(24).toUtf8() + "]";
    return d;
}

class Monkey {
public:
    Monkey(TFormMain& window, int folder, int item, QRandomGenerator& rng)
        : m_w(window), m_folder(folder), m_item(item), m_rng(rng) {}

    bool reopen() {
        if (m_w.openScreenClass() == folderItems(m_folder)[m_item].screenClass && m_w.openScreen())
            return true;
        log("reopen the screen");
        QTest::mouseClick(m_w.folderBar()->folderButton(m_folder), Qt::LeftButton);
        QTest::mouseClick(m_w.folderBar()->itemButton(m_folder, m_item), Qt::LeftButton);
        return m_w.openScreen() != nullptr;
    }

    void step(int n) {
        m_n = n;
        settle();
        // After a folder change another screen may be open: now and then
        // the run goes back to its own.
        const bool elsewhere = m_w.openScreenClass() != folderItems(m_folder)[m_item].screenClass;
        if ((!m_w.openScreen() || (elsewhere && m_rng.bounded(8) == 0)) && !reopen())
            return;
        const int kind = int(m_rng.bounded(100));
        if (kind < 25)
            pressKey();
        else if (kind < 45)
            typeText();
        else if (kind < 70)
            clickWidget();
        else if (kind < 85)
            clickGridCell();
        else if (kind < 96)
            clickNavigator();
        else
            changeFolder();
    }

    // What the event loop does between two inputs: queued calls, timers,
    // and the deletion of what was closed.
    // The main window is active again after a box closed, as the window
    // system makes it.
    void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QApplication::activeModalWidget() && QApplication::activeWindow() != &m_w)
            QApplication::setActiveWindow(&m_w);
    }

private:
    void log(const QByteArray& what) {
        const QByteArray line = "#" + QByteArray::number(m_n) + " " + what;
        ring.add(line);
        if (qEnvironmentVariableIsSet("QF_MONKEY_VERBOSE")) {
            std::fprintf(stderr, "%s\n", line.constData());
            std::fflush(stderr);
        }
    }

    QWidget* focus() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f : static_cast<QWidget*>(&m_w);
    }

    // A key pressed where the focus is and released where the focus is
    // then (the press may have closed the widget it went to).
    void keyTo(Qt::Key k, Qt::KeyboardModifiers mods, const QString& text = {}) {
        QPointer<QWidget> target(focus());
        QTest::sendKeyEvent(QTest::Press, target, k, text, mods);
        QWidget* release = QApplication::focusWidget();
        if (!release)
            release = target ? target.data() : static_cast<QWidget*>(&m_w);
        QTest::sendKeyEvent(QTest::Release, release, k, text, mods);
    }

    void pressKey() {
        const auto [k, mods] = keyChoices[int(m_rng.bounded(qsizetype(keyChoices.size())))];
        log("key " + QByteArray::number(int(k), 16) + " mods " + QByteArray::number(int(mods), 16) +
            " to " + describe(focus()));
        keyTo(k, mods);
    }

    void typeText() {
        const QString text = m_rng.bounded(12) == 0
                                 ? longText()
                                 : typedTexts[int(m_rng.bounded(qsizetype(typedTexts.size())))];
        log("type \"" + text.left(40).toUtf8() + "\" to " + describe(focus()));
        // Each character as a keyboard sends it: its key and its text.
        for (QChar ch : text)
            keyTo(ch == ' ' ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode()),
                  ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
    }

    QList<QWidget*> visibleChildren() const {
        QList<QWidget*> out;
        TChildForm* screen = m_w.openScreen();
        if (!screen)
            return out;
        for (QWidget* c : screen->findChildren<QWidget*>())
            if (c->isVisible() && c->isEnabled() && c->width() > 0 && c->height() > 0)
                out << c;
        return out;
    }

    void clickAt(QWidget* target, QPoint at, const QByteArray& what) {
        const bool twice = m_rng.bounded(6) == 0;
        const Qt::MouseButton button = m_rng.bounded(10) == 0 ? Qt::RightButton : Qt::LeftButton;
        log((twice ? "double-click " : "click ") + what + " " + describe(target) + " at " +
            QByteArray::number(at.x()) + "," + QByteArray::number(at.y()) +
            (button == Qt::RightButton ? " (right)" : ""));
        // The press may close the screen the widget belongs to: the rest of
        // the click goes only to a widget that still exists.
        QPointer<QWidget> guard(target);
        QTest::mousePress(target, button, Qt::NoModifier, at);
        if (guard)
            QTest::mouseRelease(target, button, Qt::NoModifier, at);
        if (twice && guard)
            QTest::mouseDClick(target, button, Qt::NoModifier, at);
    }

    QPoint randomPoint(const QWidget* w) const {
        return {int(m_rng.bounded(qMax(1, w->width()))), int(m_rng.bounded(qMax(1, w->height())))};
    }

    void clickWidget() {
        const QList<QWidget*> children = visibleChildren();
        if (children.isEmpty())
            return;
        QWidget* target = children[int(m_rng.bounded(qsizetype(children.size())))];
        // Item views take clicks on their viewport.
        if (auto* view = qobject_cast<QAbstractItemView*>(target))
            target = view->viewport();
        clickAt(target, randomPoint(target), "widget");
    }

    void clickGridCell() {
        QList<DataGrid*> grids;
        if (TChildForm* screen = m_w.openScreen())
            for (DataGrid* g : screen->findChildren<DataGrid*>())
                if (g->isVisible() && g->isEnabled())
                    grids << g;
        if (grids.isEmpty())
            return clickWidget();
        QTableView* view = grids[int(m_rng.bounded(qsizetype(grids.size())))]->view();
        QAbstractItemModel* model = view->model();
        if (!model || model->rowCount() == 0 || model->columnCount() == 0)
            return clickAt(view->viewport(), randomPoint(view->viewport()), "empty grid");
        const int row = int(m_rng.bounded(model->rowCount()));
        const int col = int(m_rng.bounded(model->columnCount()));
        view->scrollTo(model->index(row, col));
        const QRect cell = view->visualRect(model->index(row, col));
        if (cell.isEmpty())
            return;
        // The left edge, the middle or the right edge of the cell.
        const int x = std::array<int, 3>{cell.left() + 1, cell.center().x(),
                                         cell.right() - 1}[m_rng.bounded(3)];
        clickAt(view->viewport(), {x, cell.center().y()},
                "cell " + QByteArray::number(row) + "," + QByteArray::number(col) + " of");
    }

    void clickNavigator() {
        QList<QToolButton*> buttons;
        if (TChildForm* screen = m_w.openScreen())
            for (DbNavigator* nav : screen->findChildren<DbNavigator*>())
                for (int b = int(NavButton::First); b <= int(NavButton::Refresh); ++b)
                    if (QToolButton* button = nav->button(NavButton(b));
                        button && button->isVisible() && button->isEnabled())
                        buttons << button;
        if (buttons.isEmpty())
            return clickWidget();
        QToolButton* b = buttons[int(m_rng.bounded(qsizetype(buttons.size())))];
        clickAt(b, randomPoint(b), "navigator");
    }

    void changeFolder() {
        FolderBar* bar = m_w.folderBar();
        if (m_rng.bounded(3) == 0) {
            // Another item of the same folder, then back.
            const int other = int(m_rng.bounded(bar->itemCount(m_folder)));
            FolderItemButton* b = bar->itemButton(m_folder, other);
            if (b->isVisible() && b->isEnabled())
                clickAt(b, randomPoint(b), "folder item");
            return;
        }
        QPushButton* b = bar->folderButton(int(m_rng.bounded(bar->folderCount())));
        clickAt(b, randomPoint(b), "folder");
    }

    TFormMain& m_w;
    int m_folder, m_item;
    QRandomGenerator& m_rng;
    int m_n = 0;
};

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

} // namespace

class TestGuiMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyScreen_data();
    void everyScreen();

private:
    NoMail m_mail;
    MailSender* m_previousSender = nullptr;
    QTimer m_closer;
};

void TestGuiMonkey::initTestCase() {
    installCrashReport();
    registerAllScreens();
    qputenv("MAILER", "/bin/false");
    qputenv("BROWSER", "/bin/false");
    m_previousSender = setMailSender(&m_mail);
    setUrlOpener([](const QUrl&) { return false; });
    // Any modal window (a message box, a file or print dialog, a preview)
    // is closed soon after it comes up.
    m_closer.setInterval(15);
    connect(&m_closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    m_closer.start();
}

void TestGuiMonkey::cleanupTestCase() {
    m_closer.stop();
    setMailSender(m_previousSender);
    setUrlOpener({});
}

void TestGuiMonkey::everyScreen_data() {
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("item");
    const QString only = qEnvironmentVariable("QF_MONKEY_SCREEN");
    for (int f = 0; f < folderDefs().size(); ++f) {
        const QList<ItemDef> items = folderItems(f);
        for (int i = 0; i < items.size(); ++i) {
            if (!screenFactory(items[i].screenClass))
                continue;
            if (!only.isEmpty() && only != items[i].screenClass)
                continue;
            QTest::newRow(items[i].screenClass.toUtf8().constData()) << f << i;
        }
    }
}

void TestGuiMonkey::everyScreen() {
    QFETCH(int, folder);
    QFETCH(int, item);
#ifdef QF_MONKEY_LONG
    const int defaultEvents = 3000;
#else
    const int defaultEvents = 120;
#endif
    const int events = envInt("QF_MONKEY_EVENTS", defaultEvents);
    const quint32 base = quint32(envInt("QF_MONKEY_SEED", 20261213));
    const QString screenClass = folderItems(folder)[item].screenClass;
    const quint32 seed = base ^ quint32(qHash(screenClass));
    QRandomGenerator rng(seed);

    RandomMessages messages(rng);
    Chapter c;
    c.reopen(&messages);
    QString error;
    QVERIFY2(demo::buildDemoChapter(*c.dm, {12, 2, 7}, &error), qPrintable(error));

    const QByteArray header = "screen " + screenClass.toUtf8() +
                              ", QF_MONKEY_SEED=" + QByteArray::number(base) + " (screen seed " +
                              QByteArray::number(seed) + ")";
    std::fprintf(stderr, "random-input run: %s, %d events\n", header.constData(), events);
    std::fflush(stderr);
    ring.setHeader(header);
    ring.clear();

    {
        TFormMain w(*c.dm);
        QVERIFY(showActive(&w, w.size()));
        Monkey monkey(w, folder, item, rng);
        QVERIFY(monkey.reopen());
        for (int n = 0; n < events; ++n) {
            // Each input is handled inside a running event loop, as the
            // program's own are: what it closes is disposed of when the
            // loop comes back, not by the event loop of a message it shows
            // on the way (Qt counts the loops and the events being handled;
            // input sent straight from here would count as sent before any
            // loop, and anything it closes would go at the first message).
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                monkey.step(n);
                loop.quit();
            });
            loop.exec();
            monkey.settle();
            // The focus is never left on a widget that is gone: the next
            // key would go to freed memory.
            QWidget* f = QApplication::focusWidget();
            if (f && !QApplication::allWidgets().contains(f)) {
                ring.dump();
                QFAIL("the focus is on a widget that no longer exists");
            }
        }
        monkey.settle();
        // Whatever is pending is either written or refused; the screen can
        // then be closed.
        ring.add("close the window");
        if (!w.CloseOpenForm()) {
            for (Table* t : c.dm->tables())
                if (t->isEditing())
                    t->cancel();
            QVERIFY(w.CloseOpenForm());
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rowsOf(c.dm->database(), "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(rowsOf(c.dm->database(), "PRAGMA foreign_key_check"), QStringList{});
}

QTEST_MAIN(TestGuiMonkey)
#include "tst_gui_monkey.moc"
