// The evaluate and demo commands: summaries, exit codes, a refused member
// that undoes the run, and a sample chapter that is the same for the same
// seed and gives every standing and every milestone level.

#include "clisupport.h"

#include "store/chapterdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using qf::test::digest;
using qf::test::runProgram;

namespace {

// The fixed day passed as --today to the evaluate and demo runs, so standings and milestone levels
// worked out against the current day come out the same on every run of the tests.
const QString Today = "2026-12-12";

// Runs statements on a chapter directly, for fixtures the entry rules
// would not let in.
void sql(const QString& path, const QStringList& statements) {
    // Any text that sqlAt returns for a statement fails the comparison and shows that text.
    // Because QCOMPARE returns from this helper on failure, the statements after a failing one are
    // not run, though the calling test goes on.
    for (const QString& s : statements)
        QCOMPARE(qf::test::sqlAt(path, s).join(' '), QString());
}

// Finds a line of the form "label: 1,234", allowing only leading spaces before the label, so
// "Certified" cannot match inside a longer label. The label is escaped, so characters such as "("
// in it are taken literally.
int figure(const QString& out, const QString& label) {
    const QRegularExpression re("^\\s*" + QRegularExpression::escape(label) + ": ([0-9,]+)$",
                                QRegularExpression::MultilineOption);
    const auto m = re.match(out);
    // Thousands commas are dropped before conversion: "  Members evaluated: 1,040" gives 1040. A
    // label that is not found gives -1, which the tests' range and equality checks then reject.
    return m.hasMatch() ? m.captured(1).remove(',').toInt() : -1;
}

// Builds a member row with a fixed join day and milestone level '0'. The three name columns come
// from first and last: Ann, Lee gives 'Ann Lee', 'Lee, Ann' and 'Ann Lee'. An empty course becomes
// SQL NULL rather than an empty string, which the skipped-member test relies on for "has no
// course".
QString memberInsert(int id, const QString& first, const QString& last, const QString& course) {
    return QStringLiteral("INSERT INTO Members (MemberID, FirstName, LastName, WholeName, "
                          "ReverseName, PrefixName, Course, DateJoined, MilestoneLevel) VALUES "
                          "(%1, '%2', '%3', '%2 %3', '%3, %2', '%2 %3', %4, '2024-01-10', '0')")
        .arg(id)
        .arg(first, last, course.isEmpty() ? QStringLiteral("NULL") : "'" + course + "'");
}

} // namespace

// Drives the command-line program against chapter files and checks its exit codes, stderr and
// summary text, as well as the rows it leaves behind. Each test function runs once per engine row
// set up by initTestCase_data.
class TestCliStatus : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir because it is given dir, and members are constructed in declaration
    // order.
    qf::test::CliChapters chapters{dir};
    QString sampleFile; // a small sample chapter, evaluated by the tests that need it
    // Copies of sampleFile keyed by engine. A copy is made on first use, and every later test on
    // that engine row shares it. Those tests therefore see whatever earlier tests, such as the
    // first evaluate, wrote to it.
    QHash<int, QString> samples;

    QString fresh(const QString& name) { return chapters.fresh(name); }
    // The sample on the engine of the current row.
    QString sample() {
        // The engine kind is cast to int to serve as the hash key.
        const int engine = int(qf::test::engineUnderTest());
        if (!samples.contains(engine))
            samples.insert(engine, chapters.copyOf(sampleFile));
        return samples.value(engine);
    }
    // True on the server engine's row. The demo tests skip on that row because demo only makes a
    // new chapter file.
    static bool onServerRow() { return qf::test::engineUnderTest() == qf::EngineKind::Postgres; }

    // Lists the tables through the program's own query command using sqlite_master, so this works
    // only on chapter files.
    QStringList tables(const QString& db) {
        const auto r =
            runProgram({"--db", db, "query",
                        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"});
        QStringList names = r.out.split('\n', Qt::SkipEmptyParts);
        // The first output line is the column header, not a table name.
        names.removeFirst();
        return names;
    }

    // Every table as CSV, for comparing two files.
    QString exportAll(const QString& db) {
        // Each table's CSV is preceded by "== name", so two results are equal only when every
        // table has the same rows in the same order.
        QString all;
        for (const QString& t : tables(db)) {
            const auto r = runProgram({"--db", db, "export", t});
            // An error string is returned in place of the export, so a failed export makes the
            // caller's comparison fail and shows why.
            if (r.exitCode != 0)
                return "export failed: " + r.err;
            all += "== " + t + "\n" + r.out;
        }
        return all;
    }

private slots:
    // Supplies one data row per engine, so every test function runs once for each engine.
    void initTestCase_data() { qf::test::engineRows(); }
    // Builds the sample once with a fixed seed. Every test that uses sample() starts from a copy
    // of this same chapter.
    void initTestCase() {
        sampleFile = dir.filePath("sample.db");
        const auto r = runProgram({"--db", sampleFile, "--today", Today, "demo", "--members", "40",
                                   "--years", "4", "--seed", "11"});
        QCOMPARE(r.exitCode, 0);
        // Not one row was refused: the rules had nothing to say.
        QCOMPARE(r.err, QString());
        QVERIFY(r.out.startsWith("Created "));
        QVERIFY(r.out.contains("40 members over 4 years (seed 11)"));
    }

    void helpListsCommands() {
        const auto r = runProgram({"--help"});
        QVERIFY(r.out.contains("evaluate"));
        QVERIFY(r.out.contains("demo [--members N] [--years Y] [--seed S]"));
    }

    void sampleGivesEveryStanding() {
        const auto r = runProgram({"--db", sample(), "--today", Today, "evaluate"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString()); // no progress when stderr is not a terminal
        const int members = figure(r.out, "Members evaluated");
        QCOMPARE(members, 40);
        // Each standing must be held by some members but not all 40. This proves the sample
        // contains both sides of every standing.
        for (const char* standing : {"Active", "Graduated", "Certified"}) {
            const int n = figure(r.out, standing);
            QVERIFY2(n > 0 && n < members, standing);
        }
        // The sample must have strictly fewer certified members than graduated ones.
        QVERIFY(figure(r.out, "Certified") < figure(r.out, "Graduated"));
        // Every one of the six milestone levels must occur at least once in the sample.
        for (const char* level : {"None", "Bronze", "BSilver", "Gold", "PSilver", "Diamond"})
            QVERIFY2(figure(r.out, level) > 0, level);
        QVERIFY(!r.out.contains("Skipped"));
        // The stored standing agrees with the summary.
        const auto q =
            runProgram({"--db", sample(), "query",
                        "SELECT sum(CASE WHEN Active = 0 THEN 1 END), sum(CASE WHEN Graduated = 0 "
                        "THEN 1 END), sum(CASE WHEN Certified = 0 THEN 1 END), "
                        "count(DISTINCT MilestoneLevel) FROM Members"});
        const QStringList counts = q.out.split('\n').value(1).split(',');
        QCOMPARE(counts.size(), 4);
        QCOMPARE(counts[0].toInt(), members - figure(r.out, "Active"));
        QCOMPARE(counts[3].toInt(), 6);

        // A second run finds nothing to change.
        const auto again = runProgram({"--db", sample(), "--today", Today, "evaluate"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(figure(again.out, "Members written"), 0);
        QCOMPARE(figure(again.out, "Active"), figure(r.out, "Active"));
    }

    // Files a and b come from identical options, while c differs only in its seed. Same seed must
    // give identical exports, and a different seed must give different ones.
    void sameSeedSameChapter() {
        if (onServerRow())
            QSKIP("demo makes a new chapter file");
        const QString a = dir.filePath("a.db"), b = dir.filePath("b.db"), c = dir.filePath("c.db");
        const QStringList opts = {"demo", "--members", "25", "--years", "3", "--seed", "5"};
        QCOMPARE(runProgram(QStringList{"--db", a, "--today", Today} + opts).exitCode, 0);
        QCOMPARE(runProgram(QStringList{"--db", b, "--today", Today} + opts).exitCode, 0);
        QCOMPARE(runProgram({"--db", c, "--today", Today, "demo", "--members", "25", "--years", "3",
                             "--seed", "6"})
                     .exitCode,
                 0);
        const QString ea = exportAll(a);
        QVERIFY(ea.contains("== VolunteerEventsParticipation\n"));
        // A size floor, so that two empty or nearly empty exports cannot pass the equality check
        // by matching trivially.
        QVERIFY(ea.size() > 10000);
        QCOMPARE(exportAll(b), ea);
        QVERIFY(exportAll(c) != ea);
    }

    void demoRefusesExistingFile() {
        if (onServerRow())
            QSKIP("demo makes a new chapter file");
        // The shared file itself is used here because the test only checks that its bytes do not
        // change.
        const QString sample = sampleFile;
        const QByteArray before = digest(sample);
        const auto r = runProgram({"--db", sample, "demo", "--members", "5"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("already exists"));
        QCOMPARE(digest(sample), before);
    }

    // A demo stopped half way leaves nothing under the target's name, so
    // the next one goes ahead.
    void stoppedDemoLeavesNoFile() {
        if (onServerRow())
            QSKIP("demo makes a new chapter file");
        // Uses its own folder so the program's settings, data and any leftover files stay apart
        // from dir.
        QTemporaryDir folder;
        const QString target = folder.filePath("sample.db");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing the config and data homes into the folder keeps the killed run from touching
        // the user's own settings.
        env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        env.insert("XDG_DATA_HOME", folder.filePath("data"));
        p.setProcessEnvironment(env);
        // QF_BINARY names the program under test. With 5000 members the run lasts long enough to
        // be killed partway through.
        p.start(qEnvironmentVariable("QF_BINARY"),
                {"--db", target, "--today", Today, "demo", "--members", "5000"});
        QVERIFY(p.waitForStarted());
        // Wait until the chapter is being written, then stop the program.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder.path()).entryList({"sample.db*"}).isEmpty(), 20000);
        QTest::qWait(300);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        QVERIFY(p.waitForFinished());
        QVERIFY(!QFile::exists(target));
        const auto r = runProgram({"--db", target, "--today", Today, "demo", "--members", "5"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::exists(target));
        // Only the stopped run's own file stays beside it.
        const QStringList left = QDir(folder.path()).entryList({"sample.db*"});
        // Every name except the finished target must be a part file with eight hex digits and an
        // optional -journal suffix. For example, {"sample.db", "sample.db.part-0a1b2c3d",
        // "sample.db.part-0a1b2c3d-journal"} has two matches, which equals 3 − 1. Any other name
        // fails the check, and the message lists every name found.
        QVERIFY2(
            left.filter(QRegularExpression("^sample\\.db\\.part-[0-9a-f]{8}(-journal)?$")).size() ==
                left.size() - 1,
            qPrintable(left.join(' ')));
    }

    // Each row is a malformed demo command line. Only the first row lacks --db.
    void demoUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{"demo"};
        QTest::newRow("unknown option") << QStringList{"--db", "x.db", "demo", "--people", "3"};
        QTest::newRow("not a number") << QStringList{"--db", "x.db", "demo", "--members", "many"};
        QTest::newRow("too many years") << QStringList{"--db", "x.db", "demo", "--years", "500"};
        QTest::newRow("missing value") << QStringList{"--db", "x.db", "demo", "--seed"};
    }
    // A usage error must give exit code 2 and some text on stderr.
    void demoUsage() {
        QFETCH(QStringList, args);
        // dir.path() is passed as the run's folder, so a relative x.db created by mistake would
        // appear in dir.
        const auto r = runProgram(args, dir.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.err.isEmpty());
        // A refused command line must not create the chapter file.
        QVERIFY(!QFile::exists(dir.filePath("x.db")));
    }

    // Before graduation dates typed in are emptied, a safety copy holding
    // them is written beside the file; the summary names every member whose
    // graduation date or certification went.
    void evaluateSafetyCopyAndRemovals() {
        // Uses its own folder so the safety copy, written beside the chapter, does not land among
        // the other tests' files.
        QTemporaryDir folder;
        qf::test::CliChapters here(folder);
        const QString db = here.fresh("chapter.db");
        // Member 1 gets a graduation date and certification typed in; member 2 has neither. Both
        // are in course Basic.
        sql(db, {"INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES (1, "
                 "'Basic', '2024-01-01', 40)",
                 memberInsert(1, "Ann", "Lee", "Basic"), memberInsert(2, "Bob", "Day", "Basic"),
                 "UPDATE Members SET GraduationDate = '2024-03-01', Certified = 1 WHERE "
                 "MemberID = 1"});
        const auto r = runProgram({"--db", db, "--today", Today, "evaluate"});
        QCOMPARE(r.exitCode, 0);
        // The stored ISO date is shown in the summary as month/day/year without leading zeros.
        QVERIFY2(r.out.contains("Graduation dates or certifications removed: 1\n"
                                "  Ann Lee (1): graduation date 3/1/2024 and certification "
                                "removed\n"),
                 qPrintable(r.out));
        const QRegularExpression copyLine("^Safety copy: (.+)$",
                                          QRegularExpression::MultilineOption);
        // If no "Safety copy:" line is printed, the capture is empty, and the existence check
        // below fails with the output shown.
        const QString copy = copyLine.match(r.out).captured(1);
        if (qf::test::onServer(db)) {
            // A server's chapter is copied into a file of the data folder,
            // which went with the program's own home folder.
            QVERIFY2(copy.contains("/safety copies/"), qPrintable(r.out));
        } else {
            QVERIFY2(QFile::exists(copy), qPrintable(r.out));
            // The copy sits in the same folder as the chapter.
            QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(db).absolutePath());
            const auto kept = runProgram(
                {"--db", copy, "query", "SELECT GraduationDate FROM Members WHERE MemberID = 1"});
            // The copy still holds the typed-in date, so it was taken before the date was emptied.
            QCOMPARE(kept.out.split('\n').value(1), QString("2024-03-01"));
        }
        // Nothing left to remove: no copy and no list the second time.
        const auto again = runProgram({"--db", db, "--today", Today, "evaluate"});
        QCOMPARE(again.exitCode, 0);
        QVERIFY(!again.out.contains("Safety copy"));
        QVERIFY(!again.out.contains("removed"));
    }

    void evaluateWithoutMembers() {
        // On a new chapter with no members, evaluate exits with 1, prints one message on stderr
        // and prints nothing on stdout.
        const QString db = fresh("empty.db");
        const auto r = runProgram({"--db", db, "evaluate"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), QString("No members found!"));
        QCOMPARE(r.out, QString());
    }

    void evaluateTakesNoArguments() {
        // Any argument after evaluate is a usage error.
        const auto r = runProgram({"--db", sample(), "evaluate", "now"});
        QCOMPARE(r.exitCode, 2);
    }

    void evaluateReportsSkippedMembers() {
        // Ann has no course, Bob's course exists and Cy's course is missing from Courses. All
        // three count as evaluated, but only Ann and Cy are listed as skipped, each with their
        // reason.
        const QString db = fresh("skipped.db");
        sql(db,
            {"INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES (1, 'Basic', "
             "'2024-01-10', 40)",
             memberInsert(1, "Ann", "Lee", ""), memberInsert(2, "Bob", "Day", "Basic"),
             memberInsert(3, "Cy", "Oh", "Gone")});
        const auto r = runProgram({"--db", db, "--today", Today, "evaluate"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(figure(r.out, "Members evaluated"), 3);
        QVERIFY(r.out.contains("Skipped (graduation and certification left as they were): 2\n"
                               "  Ann Lee (1): has no course\n"
                               "  Cy Oh (3): course \"Gone\" does not exist\n"));
    }

    void refusedMemberUndoesTheRun() {
        // Member 1 is given a milestone row, so the run has a change to make before member 3 is
        // refused. The unchanged state afterwards shows that this earlier change was undone as
        // well.
        const QString db = fresh("refused.db");
        // Two members of the same name: the member rules refuse to write the
        // second.
        sql(db,
            {"INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES (1, 'Basic', "
             "'2024-01-10', 40)",
             memberInsert(1, "Bob", "Day", "Basic"), memberInsert(2, "Ann", "Lee", "Basic"),
             memberInsert(3, "Ann", "Lee", "Basic"),
             "INSERT INTO MemberMilestones (MemberID, MileStoneLevel, MilestoneDate) VALUES "
             "(1, 'Gold', '2020-01-01')"});
        // Snapshot of the whole chapter, compared after the failed run to prove nothing was kept.
        const QByteArray before = qf::test::chapterState(db);
        const auto r = runProgram({"--db", db, "--today", Today, "evaluate"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Member 3 (Ann Lee) could not be written"), qPrintable(r.err));
        QVERIFY2(r.err.contains("A member with this name already exists"), qPrintable(r.err));
        QVERIFY(r.err.contains(
            "CityStateZip = Unknown. The evaluation was undone; nothing was changed."));
        QCOMPARE(r.out, QString());
        QCOMPARE(qf::test::chapterState(db), before);
    }
};

QTEST_GUILESS_MAIN(TestCliStatus)
#include "tst_cli_status.moc"
