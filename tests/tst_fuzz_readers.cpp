// The readers of files from elsewhere on damaged input: seeded random
// mutations (bit flips, overwritten bytes, truncations, repeated or missing
// chunks, inserted NUL and high bytes) of valid files are fed to the member
// transfer file reader, the hours file reader, the Access reader and the
// synchronization planner. Each call must come back, refusing with a message
// where it must; a crash, a sanitizer report or a call that runs on is the
// failure.
//
// QF_FUZZ_SEED sets the seed (otherwise the time; it is printed first),
// QF_FUZZ_SECONDS the time spent on each reader (a second by default, a
// minute in the sanitizer build), QF_FUZZ_ITERATION replays one iteration of
// each reader. Every failure names the seed, the reader and the iteration.

#include "testsupport.h"

#include "demo/demo.h"
#include "store/memdataset.h"
#include "upgrade/olddatabase.h"
#include "upkeep/synchronize.h"
#include "upkeep/transferfiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define QF_HAVE_SANITIZER_CALLBACK 1
#endif

using namespace qf;

namespace {

// The longest one reader call may take.
constexpr qint64 IterationLimitMs = 10000;

// What runs now, for the watchdog and for the last words of a crash; kept
// in atomics so that a signal handler may read them.
std::atomic<quint32> g_seed{0};
std::atomic<int> g_reader{-1};
std::atomic<qint64> g_iteration{-1};
std::atomic<qint64> g_startedMs{0}; // 0 while no reader call runs
int g_errFd = 2;                    // the standard error as it was at the start
const char* const ReaderNames[] = {"member file", "hours file", "Access", "sync"};

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes text and a number without allocating (async-signal-safe).
void writeText(const char* s) {
    size_t n = 0;
    while (s[n])
        ++n;
    [[maybe_unused]] const auto w = ::write(g_errFd, s, n);
}
void writeNumber(qint64 v) {
    char buf[24];
    int i = sizeof buf;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(-v) : quint64(v);
    do {
        buf[--i] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        buf[--i] = '-';
    [[maybe_unused]] const auto w = ::write(g_errFd, buf + i, sizeof buf - i);
}
void writeWhere(const char* what) {
    const int r = g_reader.load();
    writeText("\nFUZZ: ");
    writeText(what);
    writeText(" in reader \"");
    writeText(r >= 0 ? ReaderNames[r] : "none");
    writeText("\", seed ");
    writeNumber(g_seed.load());
    writeText(", iteration ");
    writeNumber(g_iteration.load());
    writeText(" (replay with QF_FUZZ_SEED and QF_FUZZ_ITERATION)\n");
}

// A crash names the iteration, then goes on to the handler before it (the
// test framework's or the sanitizer's).
struct sigaction g_previous[32];
void onFatalSignal(int sig, siginfo_t* info, void* context) {
    writeWhere("crash (signal)");
    const struct sigaction& p = g_previous[sig];
    if (p.sa_flags & SA_SIGINFO) {
        if (p.sa_sigaction) {
            p.sa_sigaction(sig, info, context);
            return;
        }
    } else if (p.sa_handler != SIG_DFL && p.sa_handler != SIG_IGN) {
        p.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#ifdef QF_HAVE_SANITIZER_CALLBACK
void onSanitizerDeath() {
    writeWhere("sanitizer report");
}
#endif

// Aborts the run when a reader call takes longer than the limit.
class Watchdog {
public:
    Watchdog() : m_thread([this] { run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            const qint64 started = g_startedMs.load();
            if (started != 0 && nowMs() - started > IterationLimitMs) {
                writeWhere("hang (no answer after 10 s)");
                std::_Exit(3);
            }
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

quint32 seedFromEnvironment() {
    bool ok = false;
    const quint32 s = qEnvironmentVariable("QF_FUZZ_SEED").toUInt(&ok);
    if (ok)
        return s;
    return quint32(QDateTime::currentMSecsSinceEpoch() & 0xffffffffu);
}

qint64 secondsPerReader() {
    bool ok = false;
    const double s = qEnvironmentVariable("QF_FUZZ_SECONDS").toDouble(&ok);
    if (ok && s >= 0)
        return qint64(s * 1000);
#ifdef QF_FUZZ_LONG
    return 60000;
#else
    return 1000;
#endif
}

// The random source of one iteration of one reader: the same seed, reader
// and iteration give the same mutations, whatever ran before.
QRandomGenerator iterationRandom(quint32 seed, int reader, qint64 iteration) {
    const quint32 parts[] = {seed, quint32(reader), quint32(iteration),
                             quint32(quint64(iteration) >> 32)};
    return QRandomGenerator(parts, parts + 4);
}

int below(QRandomGenerator& rng, qint64 n) {
    return n <= 0 ? 0 : int(rng.bounded(quint32(n)));
}

// One to `most` random changes of the bytes.
QByteArray mutate(QByteArray b, QRandomGenerator& rng, int most) {
    const int count = 1 + below(rng, most);
    for (int k = 0; k < count; ++k) {
        const qint64 size = b.size();
        const int at = below(rng, size);
        switch (below(rng, 8)) {
        case 0: // a bit flipped
            if (size > 0)
                b[at] = char(b[at] ^ (1 << below(rng, 8)));
            break;
        case 1: { // bytes overwritten, with noise or a telling value
            static const char telling[] = {'\0', '\x7f', '\x80', '\xff', '\x01', '<', '"', '\n'};
            const int len = 1 + below(rng, 16);
            const bool noise = rng.bounded(2) == 0;
            for (int i = at; i < qMin<qint64>(size, at + len); ++i)
                b[i] = noise ? char(rng.bounded(256)) : telling[below(rng, sizeof telling)];
            break;
        }
        case 2: // cut short
            b.truncate(at);
            break;
        case 3: { // a chunk repeated
            const int len = 1 + below(rng, qMin<qint64>(size, 4096));
            const QByteArray chunk = b.mid(at, len);
            b.insert(below(rng, size + 1), chunk);
            break;
        }
        case 4: // a chunk removed
            b.remove(at, 1 + below(rng, qMin<qint64>(size, 4096)));
            break;
        case 5: // NUL bytes inserted
            b.insert(at, QByteArray(1 + below(rng, 4), '\0'));
            break;
        case 6: { // high bytes inserted
            QByteArray high;
            for (int i = 1 + below(rng, 4); i > 0; --i)
                high += char(0x80 + rng.bounded(128));
            b.insert(at, high);
            break;
        }
        default: // a whole byte replaced
            if (size > 0)
                b[at] = char(rng.bounded(256));
            break;
        }
    }
    return b;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// A member with a value in every line of the member file, line breaks in the
// notes and letters beyond ASCII.
QByteArray validMemberFile() {
    MemDataSet m("Members");
    for (const FieldDef& f : transfer::memberFileColumns())
        m.addField(f.name, f.type, f.width);
    if (!m.createDataSet() || !m.append())
        qFatal("member data set");
    for (const FieldDef& f : transfer::memberFileColumns()) {
        if (f.type == FieldType::Date)
            m.setValue(f.name, QDate(1961, 4, 7));
        else if (f.type == FieldType::Text || f.type == FieldType::Memo)
            m.setValue(f.name, QStringLiteral("Zoë \\ O’Brien"));
        else
            m.setValue(f.name, 3);
    }
    m.setValue("Notes", QStringLiteral("Speaks Spanish.\r\nPrefers weekends; path C:\\garden"));
    m.setValue("MilestoneLevel", QStringLiteral("A~lines~"));
    if (!m.post())
        qFatal("member row");
    return transfer::memberFileBytes(m);
}

QList<transfer::TransferRow> validHours() {
    QList<transfer::TransferRow> rows;
    rows << transfer::TransferRow{"Transfer", "Volunteer", QDate(2019, 12, 31), 12.5,
                                  QStringLiteral("Transferred hours from Riverbend")};
    rows << transfer::TransferRow{"Transfer", "Classes", QDate(2020, 12, 31), 40, QVariant()};
    rows << transfer::TransferRow{"Carried", "Field Trip", QDate(1999, 1, 2), 0.25,
                                  QStringLiteral("Zoë <&> \"quoted\"\nsecond line")};
    return rows;
}

} // namespace

class TestFuzzReaders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void memberFile();
    void hoursFile();
    void accessFiles();
    void accessFilesFoundBefore_data();
    void accessFilesFoundBefore();
    void syncPlanner();

private:
    // Runs one(rng, iteration) for the reader's time (or the one iteration
    // to replay), each call under the watchdog. False on the first failure.
    bool run(int reader, const std::function<bool(QRandomGenerator&, QString*)>& one);
    QString where(qint64 iteration) const;

    quint32 m_seed = 0;
    qint64 m_ms = 0;
    qint64 m_only = -1;
    std::unique_ptr<Watchdog> m_watchdog;
};

void TestFuzzReaders::initTestCase() {
    m_seed = seedFromEnvironment();
    m_ms = secondsPerReader();
    bool ok = false;
    const qint64 only = qEnvironmentVariable("QF_FUZZ_ITERATION").toLongLong(&ok);
    m_only = ok ? only : -1;
    g_seed = m_seed;
    qInfo("fuzz seed %u (QF_FUZZ_SEED), %lld ms per reader", m_seed, m_ms);
    g_errFd = ::dup(STDERR_FILENO);
    if (g_errFd < 0)
        g_errFd = STDERR_FILENO;
    struct sigaction sa = {};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(sig, &sa, &g_previous[sig]);
#ifdef QF_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    m_watchdog = std::make_unique<Watchdog>();
}

QString TestFuzzReaders::where(qint64 iteration) const {
    return QStringLiteral("seed %1, iteration %2").arg(m_seed).arg(iteration);
}

bool TestFuzzReaders::run(int reader, const std::function<bool(QRandomGenerator&, QString*)>& one) {
    g_reader = reader;
    QElapsedTimer total;
    total.start();
    qint64 i = m_only >= 0 ? m_only : 0;
    qint64 refused = 0, done = 0;
    for (;; ++i) {
        QRandomGenerator rng = iterationRandom(m_seed, reader, i);
        g_iteration = i;
        g_startedMs = nowMs();
        QString failure;
        const bool passed = one(rng, &failure);
        const qint64 took = nowMs() - g_startedMs.load();
        g_startedMs = 0;
        if (!passed) {
            qWarning("%s reader, %s: %s", ReaderNames[reader], qPrintable(where(i)),
                     qPrintable(failure));
            return false;
        }
        if (took > IterationLimitMs) {
            qWarning("%s reader, %s: took %lld ms", ReaderNames[reader], qPrintable(where(i)),
                     took);
            return false;
        }
        ++done;
        if (failure == QLatin1String("refused"))
            ++refused;
        if (m_only >= 0 || total.elapsed() >= m_ms)
            break;
    }
    qInfo("%s reader: %lld mutated inputs, %lld refused, seed %u", ReaderNames[reader], done,
          refused, m_seed);
    g_reader = -1;
    return true;
}

// A refused file must say why; a file read whole is fine too (the mutation
// may have hit a value that is still valid).
void TestFuzzReaders::memberFile() {
    const QByteArray valid = validMemberFile();
    QVariantList values;
    QString error;
    QVERIFY2(transfer::parseMemberFile(valid, "TransferMember.txt", &values, &error),
             qPrintable(error));
    QVERIFY(run(0, [&](QRandomGenerator& rng, QString* failure) {
        const QByteArray bytes = mutate(valid, rng, 3);
        QVariantList got;
        QString why;
        if (transfer::parseMemberFile(bytes, "TransferMember.txt", &got, &why)) {
            if (got.size() != transfer::MemberFileLines) {
                *failure = QStringLiteral("read %1 values").arg(got.size());
                return false;
            }
            return true;
        }
        *failure =
            why.isEmpty() ? QStringLiteral("refused without a message") : QStringLiteral("refused");
        return !why.isEmpty() && why.size() < 2000;
    }));
}

void TestFuzzReaders::hoursFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("TransferHours.xml");
    QString error;
    QVERIFY2(transfer::writeHoursFile(validHours(), path, &error), qPrintable(error));
    const QByteArray valid = readAll(path);
    QList<transfer::TransferRow> rows;
    QVERIFY2(transfer::readHoursFile(path, &rows, &error), qPrintable(error));
    QCOMPARE(rows.size(), validHours().size());
    QVERIFY(run(1, [&](QRandomGenerator& rng, QString* failure) {
        test::writeFile(path, mutate(valid, rng, 3));
        QList<transfer::TransferRow> got;
        QString why;
        if (transfer::readHoursFile(path, &got, &why)) {
            for (const transfer::TransferRow& r : got)
                if (!r.date.isValid()) {
                    *failure = QStringLiteral("a row without a valid date was read");
                    return false;
                }
            return true;
        }
        *failure =
            why.isEmpty() ? QStringLiteral("refused without a message") : QStringLiteral("refused");
        return !why.isEmpty();
    }));
}

// The sample Access files, empty when they are not on this machine.
QList<QByteArray> accessSamples() {
#ifdef QF_ACCESS_SAMPLES
    const QDir samples(QStringLiteral(QF_ACCESS_SAMPLES));
#else
    const QDir samples;
#endif
    QList<QByteArray> valid;
    for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb"})
        if (QFileInfo::exists(samples.filePath(name)))
            valid << readAll(samples.filePath(name));
    return valid;
}

// One mutated sample opened, every table of it counted and every column of
// every row read.
bool accessIteration(const QList<QByteArray>& valid, const QString& path, QRandomGenerator& rng,
                     QString* failure) {
    // Mostly a few bytes, now and then many.
    const int most = rng.bounded(8) == 0 ? 64 : 4;
    test::writeFile(path, mutate(valid[below(rng, valid.size())], rng, most));
    QString why;
    const std::unique_ptr<upgrade::OldDatabase> db = upgrade::openOldDatabase(path, &why);
    if (!db) {
        *failure =
            why.isEmpty() ? QStringLiteral("refused without a message") : QStringLiteral("refused");
        return !why.isEmpty();
    }
    bool anyRefused = false;
    for (const QString& table : db->tables()) {
        QString error;
        db->rowCount(table, &error);
        const QStringList columns = db->columns(table);
        if (columns.isEmpty())
            continue;
        const bool read = db->readRows(
            table, columns,
            [&](const QVariantList& values) { return values.size() == columns.size(); }, &error);
        if (!read && error.isEmpty()) {
            *failure = QStringLiteral("table %1 refused without a message").arg(table);
            return false;
        }
        anyRefused = anyRefused || !read;
    }
    if (anyRefused)
        *failure = QStringLiteral("refused");
    return true;
}

void TestFuzzReaders::accessFiles() {
    const QList<QByteArray> valid = accessSamples();
    if (valid.isEmpty())
        QSKIP("the sample Access files are not on this machine");
    QTemporaryDir dir;
    const QString path = dir.filePath("mutated.mdb");
    QVERIFY(run(2, [&](QRandomGenerator& rng, QString* failure) {
        return accessIteration(valid, path, rng, failure);
    }));
}

// Mutations that found a fault once, run every time.
void TestFuzzReaders::accessFilesFoundBefore_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint64>("iteration");
    // A damaged property block of the table list: reading a table read the
    // list again, properties and all, and went round without end.
    QTest::newRow("table list read again") << quint32(1851955277) << qint64(13);
}

void TestFuzzReaders::accessFilesFoundBefore() {
    QFETCH(quint32, seed);
    QFETCH(qint64, iteration);
    const QList<QByteArray> valid = accessSamples();
    if (valid.size() != 2)
        QSKIP("the sample Access files are not on this machine");
    QTemporaryDir dir;
    QRandomGenerator rng = iterationRandom(seed, 2, iteration);
    QString failure;
    g_seed = seed;
    g_reader = 2;
    g_iteration = iteration;
    g_startedMs = nowMs();
    const bool ok = accessIteration(valid, dir.filePath("mutated.mdb"), rng, &failure);
    g_startedMs = 0;
    g_reader = -1;
    g_seed = m_seed;
    QVERIFY2(ok, qPrintable(failure));
}

// A copy of the chapter with bytes overwritten in a few of its pages: the
// plan is made or refused with a message; this chapter stays as it was.
void TestFuzzReaders::syncPlanner() {
    test::Chapter here;
    QString error;
    QVERIFY2(demo::buildDemoChapter(*here.dm, {6, 1, 7}, &error), qPrintable(error));
    const QString otherPath = here.dir.filePath("other.db");
    QVERIFY(QFile::copy(here.path, otherPath));
    const QByteArray valid = readAll(otherPath);
    QVERIFY(valid.size() >= 100);
    qint64 pageSize = (quint8(valid[16]) << 8) | quint8(valid[17]);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = valid.size() / pageSize;
    const QByteArray before = test::digest(here.path);
    QVERIFY(run(3, [&](QRandomGenerator& rng, QString* failure) {
        QByteArray bytes = valid;
        for (int k = 1 + below(rng, 3); k > 0; --k) {
            const qint64 page = below(rng, pages) * pageSize;
            const int len = rng.bounded(4) == 0 ? int(pageSize) : 1 + below(rng, 64);
            const qint64 at = page + below(rng, pageSize - len + 1);
            const bool noise = rng.bounded(2) == 0;
            const char fill = char(rng.bounded(256));
            for (qint64 i = at; i < at + len; ++i)
                bytes[i] = noise ? char(rng.bounded(256)) : fill;
        }
        QFile::remove(otherPath);
        test::writeFile(otherPath, bytes);
        maintenance::SyncPlan plan;
        QString why;
        if (!maintenance::planSynchronization(*here.dm, otherPath, &plan, &why)) {
            *failure = why.isEmpty() ? QStringLiteral("refused without a message")
                                     : QStringLiteral("refused");
            return !why.isEmpty();
        }
        return true;
    }));
    QCOMPARE(test::digest(here.path), before);
}

QTEST_GUILESS_MAIN(TestFuzzReaders)
#include "tst_fuzz_readers.moc"
