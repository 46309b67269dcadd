// The person rules through the command line: add and import refuse and
// accept exactly as the rules do, and edit carries a rename.

#include "clisupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using qf::test::chapterState;
using qf::test::runProgram;
using qf::test::writeFile;

namespace {
// Reads or writes the chapter directly, past the program.
QStringList sql(const QString& db, const QString& statement, const QVariantList& binds = {}) {
    return qf::test::sqlAt(db, statement, binds);
}
} // namespace

// Runs the program's person commands against a fresh chapter in each test. Because
// initTestCase_data adds global rows, QtTest runs each test once for every row that engineRows
// supplies, and cleanup drops the chapters between tests.
class TestCliPeople : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir because members are built in declaration order, and chapters is built
    // from dir.
    qf::test::CliChapters chapters{dir};
    // Path of the settings file that initTestCase writes and that run passes to every command.
    QString settings;

    // Hands out a new chapter file under dir by name. Each test calls it once, so numbering starts
    // at 1 in each test, as the expected IDs assume.
    QString fresh(const QString& name) { return chapters.fresh(name); }

    // Puts --settings and --db ahead of the command's own arguments, so each command reads the
    // same settings and works on the given chapter.
    qf::test::RunResult run(const QString& db, const QStringList& args) {
        return runProgram(QStringList{"--settings", settings, "--db", db} + args);
    }

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void cleanup() { chapters.drop(); }
    void initTestCase() {
        settings = dir.filePath("Quillfern.ini");
        // The settings name OR as the state. People added without a State take it, which is how
        // "OR" and "Riverton, OR 97301" appear in the expectations below.
        writeFile(settings, "[Address]\r\nState=OR\r\n");
    }

    void addAppliesTheRules() {
        const QString db = fresh("add.db");
        // Traced from the expectations: ReverseName is "Last, First Suffix" ("O'Brien, Pat Jr.").
        // WholeName and PrefixName are "First Last Suffix". CityStateZip joins City, the settings'
        // state and ZipCode.
        auto r = run(db, {"add", "Applications", "FirstName=Pat", "LastName=O'Brien", "Suffix=Jr.",
                          "City=Riverton", "ZipCode=97301"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(sql(db, "select ApplicationID, ReverseName, WholeName, PrefixName, State, "
                         "CityStateZip from Applications"),
                 QStringList{"1|O'Brien, Pat Jr.|Pat O'Brien Jr.|Pat O'Brien Jr.|OR|Riverton, OR "
                             "97301"});
        // A member draws its number from the same space.
        r = run(db, {"add", "Members", "FirstName=Zoë", "LastName=D'Arcy"});
        QCOMPARE(r.exitCode, 0);
        // MemberID 2 follows ApplicationID 1. Race, MilestoneLevel and Active were not given and
        // come back as Unknown, 0 and 0.
        QCOMPARE(sql(db, "select MemberID, WholeName, Race, MilestoneLevel, Active from Members"),
                 QStringList{"2|Zoë D'Arcy|Unknown|0|0"});
        r = run(db, {"add", "Friends", "FirstName=Ann", "LastName=Lee", "Suffix=III"});
        QCOMPARE(r.exitCode, 0);
        // Friends are numbered apart from members and applicants (FriendID 1). The suffix III is
        // set off by a comma, unlike Jr. above.
        QCOMPARE(sql(db, "select FriendID, WholeName, Newsletter from Friends"),
                 QStringList{"1|Ann Lee, III|0"});
    }

    // Each row's args follow "add" on a chapter that already holds Zoë D'Arcy. The name match
    // ignores letter case, and the message shows the stored spelling with the address and city
    // line.
    void addRefusesAsTheRulesDo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no last name")
            << QStringList{"Members", "FirstName=Ann"} << "First and Last Names must be filled in!";
        QTest::newRow("empty first name") << QStringList{"Contacts", "FirstName=", "LastName=Lee"}
                                          << "First and Last Names must be filled in!";
        QTest::newRow("member twice")
            << QStringList{"Members", "FirstName=zoë", "LastName=d'arcy"}
            << "A member with this name already exists. Name = Zoë D'Arcy, Address = 1 Elm St, "
               "CityStateZip = Riverton, OR 97301";
        QTest::newRow("applicant named as a member")
            << QStringList{"Applications", "FirstName=Zoë", "LastName=D'Arcy"}
            << "A member with this name already exists. Name = Zoë D'Arcy, Address = 1 Elm St, "
               "CityStateZip = Riverton, OR 97301";
    }
    void addRefusesAsTheRulesDo() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString db = fresh("refuse.db");
        // Seeds the existing member with an address and city so the duplicate message has both to
        // show.
        QCOMPARE(run(db, {"add", "Members", "FirstName=Zoë", "LastName=D'Arcy", "Address=1 Elm St",
                          "City=Riverton", "ZipCode=97301"})
                     .exitCode,
                 0);
        // The snapshot is taken after seeding, so only the refused command could change it.
        const QByteArray before = chapterState(db);
        const auto r = run(db, QStringList{"add"} + args);
        QCOMPARE(r.exitCode, 1);
        // Exact comparison: the message and its newline are all that may appear on stderr.
        QCOMPARE(r.err, message + "\n");
        QCOMPARE(chapterState(db), before);
    }

    void importAllOrNothing() {
        const QString db = fresh("import.db");
        const QString csv = dir.filePath("people.csv");
        writeFile(csv, "FirstName,LastName,City,ZipCode\n"
                       "Ann,Lee,Riverton,97301\n"
                       "Bo,O'Neil,,\n"
                       "ANN,LEE,,\n"
                       ",Ray,,\n");
        const QByteArray before = chapterState(db);
        auto r = run(db, {"import", "Members", csv});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(csv + " line 4: A member with this name already exists. Name = "
                                      "Ann Lee, Address = Unknown, CityStateZip = Riverton, OR "
                                      "97301\n"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(csv + " line 5: First and Last Names must be filled in!\n"),
                 qPrintable(r.err));
        QVERIFY(r.err.contains("2 row(s) refused; nothing was imported."));
        // Neither Ann nor Bo was written, though both rows were acceptable.
        QCOMPARE(chapterState(db), before);

        writeFile(csv, "FirstName,LastName,City,ZipCode\n"
                       "Ann,Lee,Riverton,97301\n"
                       "Bo,O'Neil,,\n");
        // With only acceptable rows, the same command succeeds.
        r = run(db, {"import", "Members", csv});
        QCOMPARE(r.exitCode, 0);
        // Bo's empty City and ZipCode leave CityStateZip null rather than a partial line.
        QCOMPARE(sql(db, "select MemberID, ReverseName, CityStateZip from Members order by 1"),
                 (QStringList{"1|Lee, Ann|Riverton, OR 97301", "2|O'Neil, Bo|<null>"}));
    }

    // The three rows change a first name, use apostrophes in both names, and change letter case
    // only. The last must not be refused as a clash with the member's own name.
    void editCarriesRename_data() {
        QTest::addColumn<QString>("oldFirst");
        QTest::addColumn<QString>("oldLast");
        QTest::addColumn<QString>("newFirst");
        QTest::addColumn<QString>("newLast");
        QTest::newRow("first name") << "Ann"
                                    << "Lee"
                                    << "Anne"
                                    << "Lee";
        QTest::newRow("apostrophes") << "Pat"
                                     << "O'Brien"
                                     << "D'Arcy"
                                     << "O'Brien";
        QTest::newRow("letter case") << "ann"
                                     << "lee"
                                     << "Ann"
                                     << "Lee";
    }
    void editCarriesRename() {
        QFETCH(QString, oldFirst);
        QFETCH(QString, oldLast);
        QFETCH(QString, newFirst);
        QFETCH(QString, newLast);
        const QString oldName = oldFirst + " " + oldLast, newName = newFirst + " " + newLast;
        const QString db = fresh("rename.db");
        QCOMPARE(
            run(db, {"add", "Members", "FirstName=" + oldFirst, "LastName=" + oldLast}).exitCode,
            0);
        QCOMPARE(run(db, {"add", "Members", "FirstName=Bo", "LastName=Ray"}).exitCode, 0);
        // Officers and VolunteerEvents hold names as text, written here past the program. Bo Ray's
        // entries are the control that a rename must leave alone.
        sql(db, "insert into Officers (Year, Office, Member) values (2026, 'Chair', ?)", {oldName});
        sql(db, "insert into Officers (Year, Office, Member) values (2026, 'Clerk', 'Bo Ray')");
        sql(db, "insert into VolunteerEvents (Event, Committee1, Committee2) values ('e', ?, ?)",
            {oldName, "Bo Ray"});

        // --where picks the row by MemberID. The rename must reach Members and every stored copy
        // of the old name.
        const auto r = run(db, {"edit", "Members", "--where", "MemberID=1", "FirstName=" + newFirst,
                                "LastName=" + newLast});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(sql(db, "select WholeName from Members where MemberID = 1"), QStringList{newName});
        QCOMPARE(sql(db, "select Office, Member from Officers order by Office"),
                 (QStringList{"Chair|" + newName, "Clerk|Bo Ray"}));
        QCOMPARE(sql(db, "select Committee1, Committee2 from VolunteerEvents"),
                 QStringList{newName + "|Bo Ray"});
    }

    // Ann Lee is first renamed to Bo Ray in other letter case, then given an empty last name. Both
    // edits are refused, and the whole chapter, the Officers row included, must compare equal to
    // the snapshot.
    void editRefusedChangesNothing() {
        const QString db = fresh("editrefused.db");
        QCOMPARE(run(db, {"add", "Members", "FirstName=Ann", "LastName=Lee"}).exitCode, 0);
        QCOMPARE(run(db, {"add", "Members", "FirstName=Bo", "LastName=Ray"}).exitCode, 0);
        sql(db, "insert into Officers (Year, Office, Member) values (2026, 'Chair', 'Ann Lee')");
        const QByteArray before = chapterState(db);
        auto r =
            run(db, {"edit", "Members", "--where", "MemberID=1", "FirstName=bo", "LastName=RAY"});
        QCOMPARE(r.exitCode, 1);
        // Bo was added with no address, so both fields of the message read Unknown.
        QCOMPARE(r.err, QString("A member with this name already exists. Name = Bo Ray, Address = "
                                "Unknown, CityStateZip = Unknown\n"));
        QCOMPARE(chapterState(db), before);
        r = run(db, {"edit", "Members", "--where", "MemberID=1", "LastName="});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QString("First and Last Names must be filled in!\n"));
        QCOMPARE(chapterState(db), before);
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestCliPeople)
#include "tst_cli_people.moc"
