// What add, edit and import take in: text no longer than its column, CSV
// files in UTF-8 or a spreadsheet's Windows-1252, and CSV files of any shape
// read in one pass.

#include "clisupport.h"
#include "upkeep/csv.h"
#include "upkeep/textencoding.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using qf::test::chapterState;
using qf::test::runProgram;
using qf::test::writeFile;

// Tests how add, edit and import check values and read CSV input, each against a new chapter that
// contains only Ann Lee. Results are read back through the program's own query command.
class TestCliInput : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so the directory exists when chapters is built from it.
    qf::test::CliChapters chapters{dir};

    // A chapter with Ann Lee (MemberID 1).
    QString fresh(const QString& name) {
        const QString p = chapters.fresh(name);
        // A failed add only warns. The tests that compare Members afterwards then fail on the
        // missing Ann row.
        const auto r = runProgram({"--db", p, "add", "Members", "MemberID=1", "FirstName=Ann",
                                   "LastName=Lee", "DateJoined=2020-01-01"});
        if (r.exitCode != 0)
            qWarning() << r.err;
        return p;
    }
    // Returns query's stdout: a header line and then one line per row, with fields separated by
    // commas and a value containing a comma quoted.
    QString query(const QString& db, const QString& sql) {
        return runProgram({"--db", db, "query", sql}).out;
    }

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    // Drops the chapters after each test function row, so the next row's fresh() starts from an
    // empty chapter even though it reuses the same file name.
    void cleanup() { chapters.drop(); }

    // FirstName holds 20 characters: 21 are refused, never cut.
    void textLongerThanColumn_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("row"); // how the message names the row
        QTest::addColumn<QString>("members");
        // 11 letters of "Maximiliana" plus 10 of "herminella" make 21, one more than FirstName
        // holds.
        const QString name21 = "Maximilianaherminella";
        QTest::newRow("add") << QStringList{"add", "Members", "MemberID=2", "FirstName=" + name21,
                                            "LastName=Ray"}
                             << QByteArray() << "The new row of Members was not added."
                             << "1,Ann\n";
        QTest::newRow("edit") << QStringList{"edit", "Members", "--where", "MemberID=1",
                                             "FirstName=" + name21}
                              << QByteArray() << "No row of Members where MemberID=1 was changed."
                              << "1,Ann\n";
        const QByteArray file =
            "MemberID,FirstName,LastName\n2,Bo,Ray\n3," + name21.toUtf8() + ",Poe\n4,Cy,Day\n";
        QTest::newRow("import") << QStringList{"import", "Members", "IN"} << file
                                << "in.csv line 3: FirstName"
                                << "1,Ann\n";
        QTest::newRow("import --keep-going")
            << QStringList{"import", "Members", "IN", "--keep-going"} << file
            << "in.csv line 3: FirstName"
            << "1,Ann\n2,Bo\n4,Cy\n";
    }
    void textLongerThanColumn() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, csv);
        QFETCH(QString, row);
        QFETCH(QString, members);
        const QString db = fresh("width.db");
        const QString in = dir.filePath("in.csv");
        writeFile(in, csv);
        // The anchored pattern replaces only an argument that is exactly "IN" with the real file
        // path, leaving every other argument as it is.
        args.replaceInStrings(QRegularExpression("^IN$"), in);
        const QByteArray before = chapterState(db);
        const auto r = runProgram(QStringList{"--db", db} + args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("FirstName: \"Maximilianaherminella\" has 21 characters; the "
                                "column holds at most 20."),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(row), qPrintable(r.err));
        // With --keep-going the chapter does change, because Bo and Cy are added. In that case
        // only the final query checks the result.
        if (!args.contains("--keep-going"))
            QCOMPARE(chapterState(db), before);
        QCOMPARE(query(db, "SELECT MemberID, FirstName FROM Members ORDER BY MemberID"),
                 "MemberID,FirstName\n" + members);
    }

    void fileEncodings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // on stderr; empty: nothing
        QTest::addColumn<QString>("stored");  // FirstName|LastName of member 7
        const QByteArray head = "MemberID,FirstName,LastName\n";
        // é is written as its UTF-8 bytes C3 A9.
        QTest::newRow("utf-8") << head + "7,Ren\xc3\xa9,Caf\xc3\xa9\n"
                               << QStringList{} << 0 << "" << QString::fromUtf8("René|Café");
        QTest::newRow("utf-8 with byte order mark")
            << "\xef\xbb\xbf" + head + "7,Ren\xc3\xa9,Caf\xc3\xa9\n"
            << QStringList{} << 0 << "" << QString::fromUtf8("René|Café");
        // A lone E9 byte is not valid UTF-8, so the import falls back to Windows-1252 and says so
        // on stderr.
        QTest::newRow("windows export found")
            << head + "7,Ren\xe9,Caf\xe9\n"
            << QStringList{} << 0 << "is not UTF-8: read as Windows-1252"
            << QString::fromUtf8("René|Café");
        // 0x80-0x9F are Windows' own characters, not Latin-1's controls.
        QTest::newRow("windows punctuation")
            << head + "7,\x93Jo\x94,\x80\x8a\x9f\x85\n"
            << QStringList{} << 0 << "is not UTF-8: read as Windows-1252"
            << QString::fromUtf8("“Jo”|€ŠŸ…");
        // Forcing windows-1252 turns the UTF-8 pair C3 A9 into two characters. The expected value
        // shows the bytes were decoded as asked, not detected.
        QTest::newRow("windows chosen")
            << head + "7,Ren\xc3\xa9,X\n"
            << QStringList{"--encoding", "windows-1252"} << 0 << "" << QString::fromUtf8("RenÃ©|X");
        // With UTF-8 forced, the invalid byte refuses the whole file. The header takes 28 bytes
        // and "7,Ren" takes 5 more, so E9 is byte 34 counting from 1.
        QTest::newRow("utf-8 chosen, other bytes")
            << head + "7,Ren\xe9,X\n"
            << QStringList{"--encoding=utf-8"} << 1 << "is not UTF-8 (byte 34"
            << "";
        // A spreadsheet's "Unicode text": UTF-16 with its mark, tabs between
        // fields; one set up for a decimal comma writes semicolons; an old
        // one ends lines with a lone CR.
        QByteArray utf16 = "\xff\xfe";
        // Builds UTF-16 little-endian after the FF FE mark: the low byte of each code unit, then
        // the high byte. Every character used here fits in one code unit.
        for (const QChar c :
             QString::fromUtf8("MemberID\tFirstName\tLastName\r\n7\tRené\tCafé, Jr\r\n")) {
            utf16 += char(c.unicode() & 0xff);
            utf16 += char(c.unicode() >> 8);
        }
        QTest::newRow("utf-16 with tabs")
            << utf16 << QStringList{} << 0 << "" << QString::fromUtf8("\"René|Café, Jr\"");
        QTest::newRow("semicolons")
            << QByteArray("MemberID;FirstName;LastName\n7;\"Ann; Jo\";Lee, Jr\n") << QStringList{}
            << 0 << ""
            << "\"Ann; Jo|Lee, Jr\"";
        QTest::newRow("lone CR line ends")
            << QByteArray("MemberID,FirstName,LastName\r7,\"Ann\rJo\",Lee\r") << QStringList{} << 0
            << ""
            << "\"Ann\rJo|Lee\"";
        QTest::newRow("unknown encoding")
            << head + "7,Ren,X\n"
            << QStringList{"--encoding", "latin-9"} << 2 << "--encoding wants utf-8 or windows-1252"
            << "";
    }
    // Each row imports one file into a fresh chapter and checks the exit code, stderr and how
    // member 7 was stored.
    void fileEncodings() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const QString db = fresh("encoding.db");
        const QString in = dir.filePath("enc.csv");
        writeFile(in, content);
        const auto r = runProgram(QStringList{"--db", db, "import", "Members", in} + options);
        QCOMPARE(r.exitCode, exitCode);
        if (message.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        const QString rows =
            query(db, "SELECT FirstName || '|' || LastName FROM Members WHERE MemberID = 7");
        QCOMPARE(rows.section('\n', 1, 1), stored);
        // U+FFFD would show that some byte was silently replaced rather than decoded.
        QVERIFY(!rows.contains(QChar(0xFFFD)));
    }

    // Decodes all 256 byte values. Outside 0x80–0x9F the result must equal Latin-1. Inside that
    // range, one assigned byte is checked against its code point, and 0x81 must pass through as
    // the same code point.
    void windows1252Table() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString s = qf::fromWindows1252(all);
        QCOMPARE(s.size(), 256);
        QCOMPARE(s.left(128), QString::fromLatin1(all.left(128)));
        QCOMPARE(s.mid(0xA0), QString::fromLatin1(all.mid(0xA0)));
        QCOMPARE(s[0x80], QChar(0x20AC));
        QCOMPARE(s[0x99], QChar(0x2122));
        QCOMPARE(s[0x81], QChar(0x81)); // unassigned
    }

    // Each record takes the memory of its own fields: a wide record earlier
    // in the file does not make every later one as large.
    void wideRecordKeepsLaterRecordsSmall() {
        QByteArray text = "a,b\n" + QByteArray(30000, ',') + "\n";
        for (int i = 0; i < 3; ++i)
            text += "x,y\n";
        qf::csv::Reader reader(QString::fromLatin1(text));
        qf::csv::Record rec;
        int line = 0;
        QList<qf::csv::Record> kept;
        // next fills rec and the record's line number, and returns false once the text is
        // exhausted. After the loop, line holds the line of the last record, 5.
        while (reader.next(&rec, &line))
            kept << rec;
        QCOMPARE(kept.size(), 5);
        QCOMPARE(kept[1].size(), 30001);
        QCOMPARE(line, 5);
        // Each kept record is a copy of rec. A capacity under 100 for the records after the wide
        // one shows the 30,001-slot buffer was not carried into them.
        for (int i = 2; i < kept.size(); ++i)
            QVERIFY2(kept[i].capacity() < 100, qPrintable(QString::number(kept[i].capacity())));
    }

    // The sample file that took seconds: a 30,000-field first row, then
    // rows of the header's width.
    void wideFirstRowImport() {
        const QString db = fresh("wide.db");
        const QString in = dir.filePath("wide.csv");
        QByteArray text = "MemberID,FirstName,LastName\n" + QByteArray(29999, ',') + "\n";
        for (int i = 2; i < 2000; ++i)
            text += QByteArray::number(i) + ",F" + QByteArray::number(i) + ",Wide\n";
        writeFile(in, text);
        const auto r = runProgram({"--db", db, "import", "Members", in, "--keep-going"});
        // Exit code 1 is expected even though the other rows are imported, because one row is
        // refused.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("wide.csv line 2: 30000 fields where the header has 3."),
                 qPrintable(r.err.left(300)));
        QVERIFY2(r.out.contains("Imported 1998 row(s) into Members. 1 row(s) refused."),
                 qPrintable(r.out));
    }

    // Numbers are read as typed (a decimal comma when there is no point) or
    // refused with a message, never turned into another number; values out
    // of range and kinds in other letters are handled by the record rules.
    void typedNumbers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message"); // on stderr; empty: accepted
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("rows"); // what the statement reads afterwards
        // Type and Event are given in lower case. Every expected row below shows them stored
        // capitalised.
        const QStringList transfer{"add",           "Transfer",        "MemberID=1",
                                   "Type=transfer", "Event=volunteer", "Date=2020-01-01"};
        const QString transfers = "SELECT Type, Event, Hours FROM Transfer";
        const auto addTransfer = [&](const char* hours) {
            return transfer + QStringList{QString("Hours=") + hours};
        };
        // "1,5" has no point, so its comma is read as a decimal comma and becomes 1.5. "1,234.5"
        // has a point, so its comma groups thousands.
        QTest::newRow("add decimal comma")
            << addTransfer("1,5") << QByteArray() << "" << transfers << "Transfer,Volunteer,1.5\n";
        QTest::newRow("add grouped") << addTransfer("1,234.5") << QByteArray() << "" << transfers
                                     << "Transfer,Volunteer,1234.5\n";
        // Each value is refused: an exponent, letters, a point used for grouping next to a decimal
        // comma, and groups of the wrong size. The Transfer table stays empty.
        for (const char* bad : {"1e12", "x1", "1.000,5", "12,34.5"})
            QTest::addRow("add %s", bad)
                << addTransfer(bad) << QByteArray()
                << QString("Hours: %1 is not a valid number.").arg(bad) << transfers << "";
        // "seed" is not CSV. It tells typedNumbers to add a Transfer row with Hours=2 first, which
        // the edit then changes. A refused edit leaves that 2 in place.
        QTest::newRow("edit decimal comma")
            << QStringList{"edit", "Transfer", "--where", "MemberID=1", "Hours=12,50"}
            << QByteArray("seed") << "" << transfers << "Transfer,Volunteer,12.5\n";
        QTest::newRow("edit exponent")
            << QStringList{"edit", "Transfer", "--where", "MemberID=1", "Hours=1e3"}
            << QByteArray("seed") << "Hours: 1e3 is not a valid number." << transfers
            << "Transfer,Volunteer,2\n";
        QTest::newRow("import") << QStringList{"import", "Transfer", "IN", "--keep-going"}
                                << QByteArray("MemberID,Type,Event,Date,Hours\n"
                                              "1,exception,volunteer,2020-01-01,\"1,5\"\n"
                                              "1,Transfer,Training,2020-01-02,1e3\n")
                                << "in.csv line 3: Hours: 1e3 is not a valid number." << transfers
                                << "Exception,Volunteer,1.5\n";
        QTest::newRow("more than a day")
            << QStringList{"add",
                           "VolunteerEventsParticipation",
                           "MemberID=1",
                           "Event=Cleanup 3/1/2020",
                           "EventDate=2020-03-02",
                           "EventHours=99,999,999,999"}
            << QByteArray()
            << "One day's row holds at most 24 hours: 99999999999.00 event hours and 0.00 "
               "travel hours make 99999999999.00."
            << "SELECT count(*) FROM VolunteerEventsParticipation"
            << "0\n";
        QTest::newRow("negative donation")
            << QStringList{"add", "Donations", "FriendID=1", "Date=2020-01-01", "Value=-12,50"}
            << QByteArray() << "A donation's value cannot be negative (-$12.50)."
            << "SELECT count(*) FROM Donations"
            << "0\n";
        QTest::newRow("whole number beyond its column")
            << QStringList{"add", "MonthlyMeetings", "Meeting=2020-03-04", "Attendance=99999"}
            << QByteArray() << "Attendance: \"99999\" is not a whole number from -32768 to 32767."
            << "SELECT count(*) FROM MonthlyMeetings"
            << "0\n";
    }
    void typedNumbers() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        QFETCH(QString, sql);
        QFETCH(QString, rows);
        const QString db = fresh("numbers.db");
        // Friend 1 and the Cleanup event are added first, so the donation and participation rows
        // can only be refused by the rules under test.
        for (const QStringList& a :
             {QStringList{"add", "Friends", "FriendID=1", "FirstName=Bo", "LastName=Ray"},
              QStringList{"add", "VolunteerEvents", "EventName=Cleanup",
                          "EventStart=2020-03-01"}}) {
            const auto r = runProgram(QStringList{"--db", db} + a);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        }
        if (csv == "seed") {
            const auto r = runProgram({"--db", db, "add", "Transfer", "MemberID=1", "Type=Transfer",
                                       "Event=Volunteer", "Date=2020-01-01", "Hours=2"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        } else if (!csv.isEmpty()) {
            writeFile(dir.filePath("in.csv"), csv);
            args.replaceInStrings(QRegularExpression("^IN$"), dir.filePath("in.csv"));
        }
        const auto r = runProgram(QStringList{"--db", db} + args);
        // An empty message means the command must succeed. Any message means it must exit with 1.
        QCOMPARE(r.exitCode, message.isEmpty() ? 0 : 1);
        if (message.isEmpty())
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // section('\n', 1) drops the header line and keeps every later line, including the
        // trailing newline.
        QCOMPARE(query(db, sql).section('\n', 1), rows);
    }

    // A wrong header is reported before the rest of the file is read: a
    // broken quote further down does not hide it.
    void wrongHeaderBeforeRows() {
        const QString db = fresh("header.db");
        const QString in = dir.filePath("header.csv");
        writeFile(in, "MemberID,Shoe\n2,\"open\n3,x\n");
        const QByteArray before = chapterState(db);
        const auto r = runProgram({"--db", db, "import", "Members", in});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("wrong header: Members has no column \"Shoe\""), qPrintable(r.err));
        QCOMPARE(chapterState(db), before);
    }
    // A spreadsheet's export as it comes: headers as people write them (or
    // named with --map), US dates, Yes/No, phone punctuation, a byte order
    // mark and Windows line ends.
    void spreadsheetImport_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // in stderr, or the rows written
        // The first line starts with a UTF-8 byte order mark and lines end with CRLF. "Joined"
        // matches no column unless --map names it.
        const QByteArray sheet = "\xEF\xBB\xBFMember ID,first name,LAST_NAME,Joined,Home Phone,"
                                 "Current Waiver\r\n"
                                 "2,Bo,Ray,3/15/2024,(217) 555-0101,Yes\r\n"
                                 "3,Cy,Day,12/1/2023,555-0102,no\r\n";
        QTest::newRow("--map names the odd header")
            << sheet << QStringList{"--map", "Joined=DateJoined"} << 0
            << "2|Bo|Ray|2024-03-15|(217)555-0101|1\n3|Cy|Day|2023-12-01|(   )555-0102|0\n";
        QTest::newRow("--map leaves it out")
            << sheet << QStringList{"--map=Joined=-"} << 0
            << "2|Bo|Ray||(217)555-0101|1\n3|Cy|Day||(   )555-0102|0\n";
        QTest::newRow("empty headings after the last column")
            << QByteArray("MemberID,FirstName,LastName,HomePhone,CurrentWaiver,,\n"
                          "2,Bo,Ray,555-0102,no,,\n3,Cy,Day,217 555 0103,Y,,\n")
            << QStringList{} << 0 << "2|Bo|Ray||(   )555-0102|0\n3|Cy|Day||(217)555-0103|1\n";
        QTest::newRow("a thousands comma is refused, not read as a decimal comma")
            << QByteArray("MemberID,FirstName,LastName\n\"1,000\",Bo,Ray\n") << QStringList{} << 1
            << "1,000 is not a valid number";
        QTest::newRow("a point before three digits in a semicolon file is refused")
            << QByteArray("MemberID;FirstName;LastName\n1.500;Bo;Ray\n") << QStringList{} << 1
            << "MemberID: 1.500 is not a valid number (in a file separated by semicolons";
        QTest::newRow("semicolons, -1 for yes")
            << QByteArray("MemberID;FirstName;LastName;HomePhone;CurrentWaiver\n"
                          "2;Bo;Ray;555-0102;-1\n3;Cy;Day;555-0103;0\n")
            << QStringList{} << 0 << "2|Bo|Ray||(   )555-0102|1\n3|Cy|Day||(   )555-0103|0\n";
        QTest::newRow("a header without a column")
            << sheet << QStringList{} << 1 << "has no column \"Joined\"";
        QTest::newRow("--map to a column the table lacks")
            << sheet << QStringList{"--map", "Joined=Shoe"} << 1 << "has no column \"Shoe\"";
        QTest::newRow("--map names a header the file lacks")
            << sheet << QStringList{"--map", "Joined=DateJoined,Nope=City"} << 1
            << "the file has no header \"nope\" (given as nope=City)";
        QTest::newRow("a date that does not exist")
            << QByteArray("MemberID,FirstName,LastName,DateJoined\n2,Bo,Ray,2/30/2024\n")
            << QStringList{} << 1 << "line 2: DateJoined: \"2/30/2024\" is not a date";
        QTest::newRow("a phone of eight digits")
            << QByteArray("MemberID,FirstName,LastName,HomePhone\n2,Bo,Ray,555-01020\n")
            << QStringList{} << 1 << "line 2: HomePhone: \"555-01020\" is not a phone number";
        QTest::newRow("Yes/No only for yes or no")
            << QByteArray("MemberID,FirstName,LastName,CurrentWaiver\n2,Bo,Ray,maybe\n")
            << QStringList{} << 1 << "line 2: CurrentWaiver: \"maybe\" is not true or false";
    }
    // A failed import must leave the chapter's state unchanged, so no row is half imported. A
    // successful one must write exactly the two new members.
    void spreadsheetImport() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString db = fresh("sheet.db");
        const QString in = dir.filePath("sheet.csv");
        writeFile(in, csv);
        const QByteArray before = chapterState(db);
        const auto r = runProgram(QStringList{"--db", db, "import", "Members", in} + options);
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
            QCOMPARE(chapterState(db), before);
            return;
        }
        QVERIFY2(r.out.contains("Imported 2 row(s) into Members."), qPrintable(r.out + r.err));
        // coalesce is needed because || with a NULL DateJoined would make the whole line NULL.
        // With it, an absent date shows as an empty field.
        QCOMPARE(query(db, "SELECT MemberID || '|' || FirstName || '|' || LastName || '|' || "
                           "coalesce(CAST(DateJoined AS TEXT), '') || '|' || HomePhone || '|' || "
                           "CurrentWaiver "
                           "AS r FROM Members WHERE MemberID > 1 ORDER BY MemberID"),
                 "r\n" + said);
    }
};

QTEST_GUILESS_MAIN(TestCliInput)
#include "tst_cli_input.moc"
