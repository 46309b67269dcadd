// The sample chapter's people: its applicants are people who are not
// members yet, so that each of them can be made a member.

#include "demo/demo.h"
#include "ruletests.h"

using namespace qf;
using namespace qf::test;

namespace {

// A value as rowsOf shows it, back as a value.
QVariant orNull(const QString& shown) {
    return shown == "<null>" ? QVariant() : QVariant(shown);
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

private slots:
    void applicantsAreNotMembers_data();
    void applicantsAreNotMembers();
};

void TestDemo::applicantsAreNotMembers_data() {
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("members");
    QTest::newRow("seed 1") << 1u << 40;
    QTest::newRow("seed 7, more members") << 7u << 90;
}

// No applicant has a member's number or name, and every applicant becomes
// a member under its own number and name as "Create member" makes it.
void TestDemo::applicantsAreNotMembers() {
    QFETCH(uint, seed);
    QFETCH(int, members);
    Chapter c;
    QString error;
    QVERIFY2(demo::buildDemoChapter(*c.dm, {members, 4, seed}, &error), qPrintable(error));
    const auto db = c.dm->database();
    const QStringList applicants =
        rowsOf(db, "SELECT ApplicationID, WholeName, FirstName, LastName, Prefix, Suffix FROM "
                   "Applications ORDER BY ApplicationID");
    QVERIFY(!applicants.isEmpty());
    QSet<int> memberNumbers;
    QSet<QString> memberNames;
    for (const QString& row : rowsOf(db, "SELECT MemberID, WholeName FROM Members")) {
        memberNumbers << row.section('|', 0, 0).toInt();
        memberNames << row.section('|', 1, 1).toCaseFolded();
    }
    QCOMPARE(memberNumbers.size(), members);
    for (const QString& row : applicants) {
        const QStringList a = row.split('|');
        QVERIFY2(!memberNumbers.contains(a[0].toInt()), qPrintable(row));
        QVERIFY2(!memberNames.contains(a[1].toCaseFolded()), qPrintable(row));
    }

    Table& m = c.dm->TableMembers;
    QVERIFY(m.open());
    for (const QString& row : applicants) {
        const QStringList a = row.split('|');
        QVERIFY2(addRow(m, {{"MemberID", a[0].toInt()},
                            {"FirstName", a[2]},
                            {"LastName", a[3]},
                            {"Prefix", orNull(a[4])},
                            {"Suffix", orNull(a[5])}}),
                 qPrintable(row + ": " + c.messages.errors.join(' ')));
    }
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
