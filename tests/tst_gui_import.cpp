// File, Import with a spreadsheet's export: headers mapped by their names,
// M/D/YYYY dates, Yes/No and punctuated phone numbers read, refused rows
// named with their reasons, nothing written until Import.

#include "shell/importdialog.h"
#include "shell/mainwindow.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

using namespace qf;
using namespace qf::gui;

namespace {

// What a spreadsheet writes: a byte order mark, Windows line ends, headers
// as people name them, US dates, Yes/No and phone punctuation; line 4 has a
// date that does not exist.
const QByteArray SheetExport =
    "\xEF\xBB\xBF"
    "Member ID,First Name,Last Name,Date Joined,Home Phone,Current Waiver,Shoe Size\r\n"
    "101,Ann,Lee,3/15/2024,(217) 555-0101,Yes,7\r\n"
    "102,Bob,Ray,12/1/2023,217.555.0102,No,9\r\n"
    "103,Cy,Day,2/30/2024,,yes,8\r\n"
    ",,,,,,\r\n";

int count(test::Chapter& ch, const QString& sql) {
    QSqlQuery q(ch.dm->database());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 6, b->height() / 2));
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void spreadsheetExport() {
        test::Chapter ch;
        const QString file = ch.dir.filePath("members.csv");
        test::writeFile(file, SheetExport);
        QString err;
        QVERIFY(ch.dm->loadSettings(ch.dir.filePath("Quillfern.ini"), &err));
        // The file's bytes show nothing was written; on a server the rows do.
        const QByteArray before = ch.onServer() ? QByteArray() : test::digest(ch.path);

        ImportDialog d(*ch.dm);
        d.chooseFile = [&](QWidget*) { return file; };
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        click(d.findChild<QPushButton*>("ButtonChoose"));
        QCOMPARE(d.previewGrid()->rowCount(), 3); // the empty row is no row
        QCOMPARE(d.previewGrid()->horizontalHeaderItem(0)->text(), QStringLiteral("Member ID"));

        // Headers named as people name them find their columns; the one the
        // table has no column for is left out until someone chooses.
        const QStringList expected{"MemberID",  "FirstName",     "LastName",   "DateJoined",
                                   "HomePhone", "CurrentWaiver", "(leave out)"};
        for (int i = 0; i < expected.size(); ++i) {
            auto* combo = qobject_cast<QComboBox*>(d.mappingGrid()->cellWidget(i, 1));
            QVERIFY(combo);
            QCOMPARE(combo->currentText(), expected[i]);
        }

        // Check: the row with 2/30/2024 is named with its reason; nothing written.
        click(d.findChild<QPushButton*>("ButtonCheck"));
        QCOMPARE(d.refusedList()->count(), 1);
        const QString why = d.refusedList()->item(0)->text();
        QVERIFY2(why.startsWith("Line 4: DateJoined") && why.contains("2/30/2024"),
                 qPrintable(why));
        QVERIFY(!d.importButton()->isEnabled());
        QCOMPARE(count(ch, "SELECT COUNT(*) FROM Members"), 0);
        if (!ch.onServer()) {
            ch.dm->closeDatabase();
            QCOMPARE(test::digest(ch.path), before);
            QVERIFY(ch.dm->openDatabase(&err));
        }

        // Leaving the date out makes every row acceptable; Import writes them.
        d.setColumn(3, QString());
        click(d.findChild<QPushButton*>("ButtonCheck"));
        QCOMPARE(d.refusedList()->count(), 0);
        QVERIFY(d.importButton()->isEnabled());
        QCOMPARE(count(ch, "SELECT COUNT(*) FROM Members"), 0);
        click(d.importButton());
        QVERIFY2(d.summary()->text().contains("Imported 3 row(s) into Members."),
                 qPrintable(d.summary()->text()));
        QCOMPARE(count(ch, "SELECT COUNT(*) FROM Members"), 3);
        QSqlQuery q(ch.dm->database());
        QVERIFY(q.exec("SELECT MemberID, HomePhone, CurrentWaiver, DateJoined FROM Members "
                       "ORDER BY MemberID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("(217)555-0101"));
        QCOMPARE(q.value(2).toBool(), true);
        QVERIFY(q.value(3).isNull());
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("(217)555-0102"));
        QCOMPARE(q.value(2).toBool(), false);
        QVERIFY(ch.messages.errors.isEmpty());

        // The columns chosen are remembered for the next file of the table.
        ImportDialog again(*ch.dm);
        QVERIFY(again.loadFile(file));
        auto* date = qobject_cast<QComboBox*>(again.mappingGrid()->cellWidget(3, 1));
        QCOMPARE(date->currentText(), QStringLiteral("(leave out)"));
    }

    // A refused row (by the record rules, after the values were read) makes
    // Import write nothing: all or nothing.
    void refusedByTheRulesWritesNothing() {
        test::Chapter ch;
        const QString file = ch.dir.filePath("members.csv");
        test::writeFile(file, "MemberID,FirstName,LastName\n1,Ann,Lee\n2,,\n");
        ImportDialog d(*ch.dm);
        QVERIFY(d.loadFile(file));
        QVERIFY(!d.check());
        QCOMPARE(d.refusedList()->count(), 1);
        QVERIFY2(d.refusedList()->item(0)->text().contains("Line 3: First and Last Names"),
                 qPrintable(d.refusedList()->item(0)->text()));
        QCOMPARE(count(ch, "SELECT COUNT(*) FROM Members"), 0);
    }

    void fileMenuHasImport() {
        test::Chapter ch;
        TFormMain w(*ch.dm);
        QAction* import = nullptr;
        for (QAction* a : w.findChildren<QAction*>())
            if (a->text() == "&Import...")
                import = a;
        QVERIFY(import);
        QVERIFY(import->isEnabled());
    }
};

QTEST_MAIN(TestImport)
#include "tst_gui_import.moc"
