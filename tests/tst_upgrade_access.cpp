// The Access reader on the public sample files: the tables, their column
// types and row counts, and values read back (dates of any year, memo text,
// letters beyond ASCII from a Jet 3 code page). An Access file that is not
// a chapter database is refused and left untouched.

#include "testsupport.h"
#include "upgrade/accesssource.h"
#include "upgrade/carryover.h"

#include <QDir>
#include <QtTest>

using namespace qf;
using namespace qf::upgrade;

namespace {

// The folder comes from QF_ACCESS_SAMPLES, a macro the build must define as a string literal,
// since it is pasted next to "/"; the name is appended unchanged.
QString sample(const QString& name) {
    return QStringLiteral(QF_ACCESS_SAMPLES "/") + name;
}

// The values of one column, row by row.
QVariantList column(AccessOldDatabase& db, const QString& table, const QString& col) {
    QVariantList out;
    QString error;
    // Only the one named column is asked for, so each row arrives as a one-element list and
    // value(0) takes it. A failed read is only logged, so callers get a short or empty list and
    // must check its size themselves.
    if (!db.readRows(
            table, {col},
            [&](const QVariantList& v) {
                out << v.value(0);
                return true;
            },
            &error))
        qWarning("%s", qPrintable(error));
    return out;
}

} // namespace

// Every test opens its own AccessOldDatabase, so one failing case leaves no open handle or state
// behind for the next.
class TestUpgradeAccess : public QObject {
    Q_OBJECT
private slots:
    // Skipping here skips every test in the class. Only nwind.mdb is checked, and
    // DateTestDatabase.mdb is expected in the same folder.
    void initTestCase() {
        if (!QFileInfo::exists(sample("nwind.mdb")))
            QSKIP("the sample Access files are not on this machine");
    }

    // Each expected list is already sorted, because the test sorts what it reads. For example,
    // "Order Details" comes before "Orders" because a space sorts before "s". "Umsätze" tests that
    // a Jet 3 table name with a non-ASCII letter is decoded.
    void tablesAndVersions_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("jet");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("Jet 3") << "nwind.mdb" << 3
                               << QStringList{"Categories",    "Customers", "Employees",
                                              "Order Details", "Orders",    "Products",
                                              "Shippers",      "Suppliers", "Umsätze"};
        QTest::newRow("Jet 4") << "DateTestDatabase.mdb" << 4 << QStringList{"DateTest"};
    }
    // Opening and isAccessFile are checked separately, so both the reader and the path-based file
    // check must accept the same sample.
    void tablesAndVersions() {
        QFETCH(QString, file);
        QFETCH(int, jet);
        QFETCH(QStringList, tables);
        QString error;
        auto db = AccessOldDatabase::open(sample(file), &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(isAccessFile(sample(file)));
        QCOMPARE(db->jetVersion(), jet);
        QStringList got = db->tables();
        got.sort();
        QCOMPARE(got, tables);
    }

    // Only a few columns per table are listed, so the test checks those types but not how many
    // columns a table has.
    void columnsAndCounts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QStringList>("types"); // column:type, a few of them
        QTest::newRow("Customers")
            << "nwind.mdb"
            << "Customers" << qint64(91)
            << QStringList{"CustomerID:Text", "CompanyName:Text", "Region:Text"};
        QTest::newRow("Orders") << "nwind.mdb"
                                << "Orders" << qint64(830)
                                << QStringList{"OrderID:Long Integer", "OrderDate:DateTime",
                                               "Freight:Currency", "ShipCountry:Text"};
        QTest::newRow("Employees") << "nwind.mdb"
                                   << "Employees" << qint64(9)
                                   << QStringList{"BirthDate:DateTime", "Notes:Memo", "Photo:OLE"};
        QTest::newRow("DateTest") << "DateTestDatabase.mdb"
                                  << "DateTest" << qint64(6)
                                  << QStringList{"IDCol:Long Integer", "DateCol:DateTime",
                                                 "LongTextCol:Memo", "ShortTextCol:Text"};
    }
    // The row count is checked twice: once through rowCount, and once by walking every row of the
    // first column. The two must agree.
    void columnsAndCounts() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(qint64, rows);
        QFETCH(QStringList, types);
        QString error;
        auto db = AccessOldDatabase::open(sample(file), &error);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->rowCount(table, &error), rows);
        qint64 read = 0;
        QVERIFY(db->readRows(
            table, {db->columns(table).value(0)},
            [&](const QVariantList&) {
                ++read;
                return true;
            },
            &error));
        QCOMPARE(read, rows);
        // Each entry is rebuilt from its column name and the type the reader reports. For example,
        // "OrderID:Long Integer" gives "OrderID", and that must be typed "Long Integer" to match
        // again.
        for (const QString& t : types)
            QCOMPARE(t.section(':', 0, 0) + ":" + db->columnType(table, t.section(':', 0, 0)), t);
        // Names are found whatever their letter case.
        QVERIFY(db->hasColumn(table.toUpper(), types.value(0).section(':', 0, 0).toLower()));
    }

    // A row is a zero-based index into the column as readRows returns it. An expected value of
    // QVariant() means the reader must give a null value, not an empty string.
    void values_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("accented text")
            << "nwind.mdb"
            << "Customers"
            << "Address" << 1 << QVariant(QString("Avda. de la Constitución 2222"));
        QTest::newRow("accented city") << "nwind.mdb"
                                       << "Customers"
                                       << "City" << 1 << QVariant(QString("México D.F."));
        QTest::newRow("empty text is null") << "nwind.mdb"
                                            << "Customers"
                                            << "Region" << 0 << QVariant();
        QTest::newRow("date") << "nwind.mdb"
                              << "Orders"
                              << "OrderDate" << 0 << QVariant(QDate(1994, 11, 16));
        QTest::newRow("currency") << "nwind.mdb"
                                  << "Orders"
                                  << "Freight" << 0 << QVariant(12.75);
        QTest::newRow("long integer") << "nwind.mdb"
                                      << "Orders"
                                      << "OrderID" << 1 << QVariant(qlonglong(10331));
        QTest::newRow("birth date") << "nwind.mdb"
                                    << "Employees"
                                    << "BirthDate" << 0 << QVariant(QDate(1948, 12, 8));
        QTest::newRow("Jet 4 text") << "DateTestDatabase.mdb"
                                    << "DateTest"
                                    << "ShortTextCol" << 1 << QVariant(QString("Year 1999"));
        QTest::newRow("Jet 4 memo with a line break")
            << "DateTestDatabase.mdb"
            << "DateTest"
            << "LongTextCol" << 5 << QVariant(QString("New line\r\nin field"));
    }
    void values() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, col);
        QFETCH(int, row);
        QFETCH(QVariant, expected);
        QString error;
        auto db = AccessOldDatabase::open(sample(file), &error);
        QVERIFY2(db, qPrintable(error));
        const QVariantList values = column(*db, table, col);
        // This guard turns a short read into a test failure instead of an index past the end of
        // the list.
        QVERIFY(row < values.size());
        QCOMPARE(values[row], expected);
    }

    // The memo of an employee is read whole, past the first page.
    void longMemo() {
        // The text of row 0 is checked at both ends, so a memo cut off at the first page fails on
        // the ending even when the start is right.
        QString error;
        auto db = AccessOldDatabase::open(sample("nwind.mdb"), &error);
        QVERIFY2(db, qPrintable(error));
        const QVariantList notes = column(*db, "Employees", "Notes");
        // Nine notes, one for each of the nine Employees rows counted in columnsAndCounts.
        QCOMPARE(notes.size(), 9);
        QVERIFY2(notes[0].toString().startsWith("Education includes a BA in psychology"),
                 qPrintable(notes[0].toString()));
        QVERIFY(notes[0].toString().endsWith("International."));
    }

    // Dates far from the present keep their day: the year 9999 and years
    // before 1900 (stored as negative numbers of days).
    void farDates() {
        // Only the year is checked for the far dates, so the test does not depend on the exact day
        // chosen in the sample.
        QString error;
        auto db = AccessOldDatabase::open(sample("DateTestDatabase.mdb"), &error);
        QVERIFY2(db, qPrintable(error));
        const QVariantList dates = column(*db, "DateTest", "DateCol");
        QCOMPARE(dates.size(), 6);
        QCOMPARE(dates[0].toDate(), QDate(2021, 12, 2));
        QCOMPARE(dates[1].toDate().year(), 9999);
        QVERIFY2(dates[2].toDate().year() < 1900, qPrintable(dates[2].toString()));
        QVERIFY2(dates[3].toDate().year() < 1000, qPrintable(dates[3].toString()));
    }

    // An Access file that is not a chapter database is refused before
    // anything is written, and the file stays as it was.
    void notAChapterDatabase() {
        // The copy lives in a temporary folder that is deleted afterwards, so the sample itself is
        // never handed to the upgrade.
        QTemporaryDir dir;
        const QString copy = dir.filePath("nwind.mdb");
        QVERIFY(QFile::copy(sample("nwind.mdb"), copy));
        // The digest taken before the upgrade is compared afterwards, so any byte written to the
        // copy fails the test.
        const QByteArray before = test::digest(copy);
        UpgradeRequest r;
        r.oldPath = copy;
        r.newPath = defaultTargetFor(copy);
        // The default target sits next to the source with .mdb replaced by .db.
        QCOMPARE(r.newPath, dir.filePath("nwind.db"));
        const UpgradeResult res = upgradeDatabase(r);
        QVERIFY(!res.ok);
        // The error must name LocalInformation, which shows the file was refused for what it lacks
        // and not for failing to open.
        QVERIFY2(res.error.contains("LocalInformation"), qPrintable(res.error));
        QCOMPARE(test::digest(copy), before);
        // Only the copy may remain, with no target file and no hidden file left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"nwind.mdb"});
        // Nor is an Access file ever replaced by its carry-over.
        r.newPath = copy;
        QVERIFY(!upgradeDatabase(r).ok);
        QCOMPARE(test::digest(copy), before);
    }
};

// This gives a main that runs the tests under a non-GUI application. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUpgradeAccess)
#include "tst_upgrade_access.moc"
