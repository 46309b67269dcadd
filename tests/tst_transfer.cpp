// Member transfer files: a member written by one sample chapter and read by
// another arrives whole (every field, notes with a line break, yearly hours,
// earlier transfer rows) and is counted by the receiving chapter's status
// evaluation; every bad file is refused with its message and the receiving
// database stays exactly as it was.

#include "testsupport.h"

#include "demo/demo.h"
#include "status/evaluation.h"
#include "store/dates.h"
#include "store/schema.h"
#include "upkeep/transfer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::Chapter;
using qf::test::rowsOf;

namespace {

// Every row of every table, to show that a database did not change.
QStringList dump(const QSqlDatabase& db) {
    // Each table's rows follow a "== name" header line, so a row that moved from one table to
    // another still changes the dump.
    QStringList out;
    for (const TableDef& t : schemaTables()) {
        out << "== " + t.name;
        // Ordering by rowid gives the same row order on every call, so two dumps of an unchanged
        // database compare equal line for line.
        out << rowsOf(db, QStringLiteral("select * from %1 order by rowid").arg(t.name));
    }
    return out;
}

// The CR LF pair and the backslash make the member file encode both a line break and an escape
// character, and roundTrip checks that both come back unchanged.
const QString Notes = "Speaks Spanish.\r\nPrefers weekend events; path C:\\garden";

// The sending chapter with one member who has every kind of hours, a line
// break in the notes, no suffix and an earlier transfer row.
struct Sender {
    Chapter c;
    int memberId = 0;
    // roundTrip compares these hours with the receiver's stored value as QString::number text, so
    // the two must print alike.
    double earlierHours = 12.5;

    Sender() {
        QString error;
        // Any failure to build the sample chapter stops the whole run, since every test that uses
        // Sender depends on its rows.
        if (!demo::buildDemoChapter(*c.dm, {30, 3, 5}, &error))
            qFatal("demo: %s", qPrintable(error));
        const QSqlDatabase db = c.dm->database();
        // A member with classes and volunteer hours and no carried-over
        // hours yet.
        QSqlQuery q(db);
        // Picks the lowest MemberID that has both volunteer and class participation and no
        // Transfer row. The earlier transfer row added below is then that member's only one, and
        // yearly rows of both kinds exist. If no row matches, q.next() fails, memberId reads as 0
        // and the locate below stops the run.
        q.exec("select v.MemberID from VolunteerEventsParticipation v where v.MemberID in "
               "(select MemberID from ClassParticipation) and v.MemberID not in (select "
               "MemberID from Transfer) order by v.MemberID limit 1");
        q.next();
        memberId = q.value(0).toInt();
        Table& m = c.dm->TableMembers;
        m.open();
        // locate moves the table onto the chosen member and edit opens that row; both must succeed
        // before the setValue calls below.
        if (!m.locate("MemberID", memberId) || !m.edit())
            qFatal("no member");
        m.setValue("FirstName", "Transferina");
        m.setValue("LastName", "Quillwright");
        // A null suffix is written to the member file as the "xxx" marker, which roundTrip finds
        // on the fourth line.
        m.setNull("Suffix");
        m.setValue("Notes", Notes);
        m.setValue("DateOfBirth", QDate(1961, 4, 7));
        m.setValue("GraduationDate", QDate(2025, 5, 30));
        // post can be refused by the table's rules; the refusal text is the last message
        // collected, and qFatal shows it.
        if (!m.post())
            qFatal("member refused: %s", qPrintable(c.messages.last()));
        Table& t = c.dm->TableTransfer;
        t.open();
        // roundTrip tells this earlier transfer row apart from the yearly rows the export writes
        // by its date and its note.
        t.append();
        t.setValue("MemberID", memberId);
        t.setValue("Type", "Transfer");
        t.setValue("Event", "Volunteer");
        t.setValue("Date", QDate(2019, 12, 31));
        t.setValue("Hours", earlierHours);
        t.setValue("Notes", "Transferred hours from Riverbend");
        if (!t.post())
            qFatal("transfer refused: %s", qPrintable(c.messages.last()));
    }
};

// The receiving chapter: another sample chapter with its own courses.
struct Receiver {
    Chapter c;
    Receiver() {
        QString error;
        // Built with different numbers from the sender's chapter, so the receiver has courses of
        // its own, and the arriving member is put on one of them.
        if (!demo::buildDemoChapter(*c.dm, {10, 2, 9}, &error))
            qFatal("demo: %s", qPrintable(error));
    }
};

// Returns the raw bytes without decoding, so the tests see line endings and encodings exactly as
// they were written.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void memberLinesKeepSingleLineValues();
    void roundTrip();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void sameMemberTwiceIsRefused();
    void windowsTextAndDateTimesAreRead();
    void longValueIsQuotedBriefly();
};

void TestTransfer::memberLinesKeepSingleLineValues() {
    const FieldDef text{"Notes", FieldType::Memo};
    const FieldDef date{"DateJoined", FieldType::Date};
    // A null and an empty text both become the "xxx" marker, so they cannot be told apart after a
    // round trip; both read back as null.
    QCOMPARE(transfer::memberLine(text, QVariant()), QString("xxx"));
    QCOMPARE(transfer::memberLine(text, QString("")), QString("xxx"));
    // A value without real line breaks is written as it is, even when it holds a backslash
    // followed by n, semicolons, commas or quotes.
    QCOMPARE(transfer::memberLine(text, QString("a\\n; b, \"c\"")), QString("a\\n; b, \"c\""));
    QCOMPARE(transfer::memberLine(date, QDate(2024, 3, 9)), QString("3/9/2024"));
    // A value with real line breaks gets the "~lines~" prefix, each CR LF becomes backslash n and
    // each backslash is doubled. For example, one CR LF two, backslash, three is written as
    // ~lines~one\ntwo\\three.
    QCOMPARE(transfer::memberLine(text, QString("one\r\ntwo\\three")),
             QString("~lines~one\\ntwo\\\\three"));

    // Read back: the marker "xxx" is empty, an encoded value gets its line
    // breaks, a single-line value that happens to hold "\n" stays as it is.
    QByteArray file;
    QStringList lines(21, "xxx");
    lines[1] = "Ann";
    lines[2] = "Lee";
    lines[4] = "a\\n";
    lines[16] = transfer::memberLine(text, QString("one\r\ntwo\\three"));
    lines[14] = "4/7/1961";
    for (const QString& l : lines)
        file += l.toUtf8() + "\r\n";
    QVariantList values;
    QString error;
    QVERIFY2(transfer::parseMemberFile(file, "TransferMember.txt", &values, &error),
             qPrintable(error));
    // The marker on the first line reads back as a null QVariant, not as the text "xxx".
    QCOMPARE(values[0], QVariant());
    QCOMPARE(values[4].toString(), QString("a\\n"));
    // The "~lines~" prefix turns on decoding, which restores the CR LF and the single backslash.
    QCOMPARE(values[16].toString(), QString("one\r\ntwo\\three"));
    QCOMPARE(values[14].toDate(), QDate(1961, 4, 7));
}

void TestTransfer::roundTrip() {
    Sender s;
    Receiver r;
    QTemporaryDir out;
    Table& sm = s.c.dm->TableMembers;
    QVERIFY(sm.locate("MemberID", s.memberId));
    QVERIFY2(transfer::transferOut(*s.c.dm, out.path()), qPrintable(s.c.messages.last()));
    QCOMPARE(s.c.messages.informations.last(), QString("Data has been written to the files"));
    // Exporting marks the member as having left the sending chapter.
    QCOMPARE(rowsOf(s.c.dm->database(), "select MemberLeft from Members where MemberID = ?",
                    {s.memberId}),
             QStringList{"1"});

    // The member file: 21 lines ending CR LF, "xxx" for the missing suffix.
    const QByteArray memberFile = readAll(QDir(out.path()).filePath("TransferMember.txt"));
    // 21 CR LF pairs and 21 line feeds in all mean that every line ends in CR LF and that no line
    // break from the notes is written raw.
    QCOMPARE(memberFile.count("\r\n"), 21);
    QCOMPARE(memberFile.count('\n'), 21);
    // split('\n') keeps each line's CR, hence the expected "xxx\r".
    QCOMPARE(memberFile.split('\n')[3], QByteArray("xxx\r"));
    QCOMPARE(memberFile.split('\n')[14], QByteArray("4/7/1961\r"));

    const QDir dir(out.path());
    // Both files are read into the receiver. in.memberId is the number the member got there and
    // need not equal the sender's.
    const transfer::TransferInResult in = transfer::transferIn(
        *r.c.dm, dir.filePath("TransferMember.txt"), dir.filePath("TransferHours.xml"));
    QVERIFY2(in.ok, qPrintable(r.c.messages.errors.join('\n')));
    QCOMPARE(r.c.messages.informations,
             QStringList({"Member record has been imported.", "Member hours have been imported."}));
    // After an import, the receiver's current person is the new member.
    QCOMPARE(r.c.dm->state.CurrentPersonID, in.memberId);

    // Field by field.
    QSqlQuery a(s.c.dm->database()), b(r.c.dm->database());
    a.prepare("select * from Members where MemberID = ?");
    a.addBindValue(s.memberId);
    QVERIFY(a.exec() && a.next());
    b.prepare("select * from Members where MemberID = ?");
    b.addBindValue(in.memberId);
    QVERIFY(b.exec() && b.next());
    // Only the columns the member file carries are compared; two nulls count as equal even when
    // their QVariant types differ.
    for (const FieldDef& f : transfer::memberFileColumns()) {
        const QVariant sent = a.value(f.name), arrived = b.value(f.name);
        // Notes arrive with a "Transferred in on" note and a date appended after a space.
        if (f.name == "Notes")
            QCOMPARE(arrived.toString(), Notes + " Transferred in on 12/12/2026");
        else
            QVERIFY2(sent == arrived || (sent.isNull() && arrived.isNull()),
                     qPrintable(f.name + ": " + sent.toString() + " / " + arrived.toString()));
    }
    QVERIFY(b.value("Suffix").isNull());
    // The arriving member's Course is the receiver's course with the latest CourseDate, not the
    // sender's.
    QCOMPARE(
        b.value("Course").toString(),
        rowsOf(r.c.dm->database(), "select Course from Courses order by CourseDate desc limit 1")
            .value(0));
    // The receiver does not keep the sender's MemberLeft mark: the column is null or false.
    QVERIFY(b.value("MemberLeft").isNull() || !b.value("MemberLeft").toBool());

    // The hours: one row per year and kind, then the earlier transfer row.
    const QString eventYear = s.c.dm->engine().yearOf("EventDate");
    // Builds the expected yearly rows as text: one per year of volunteer participation, dated the
    // last day of that year, with event and travel hours summed and nulls counted as zero. A year
    // with 3.75 event hours and 0.5 travel hours gives 4.25. Ordering by the text matches ordering
    // by Date on the receiver's side.
    const QStringList yearly = rowsOf(
        s.c.dm->database(),
        "select 'Transfer|Volunteer|' || " + eventYear +
            " || '-12-31|' || coalesce(sum(coalesce(EventHours,0)+coalesce(TravelHours,0)), 0) "
            "from VolunteerEventsParticipation where MemberID = ? group by " +
            eventYear + " order by 1",
        {s.memberId});
    // The yearly rows carry the note "Transferred hours from " with nothing after it, so the exact
    // match leaves out the earlier transfer row, whose note goes on.
    const QStringList arrivedVolunteer =
        rowsOf(r.c.dm->database(),
               "select Type || '|' || Event || '|' || Date || '|' || Hours from Transfer where "
               "MemberID = ? and Event = 'Volunteer' and Notes = 'Transferred hours from ' "
               "order by Date",
               {in.memberId});
    QVERIFY(!yearly.isEmpty());
    QCOMPARE(arrivedVolunteer, yearly);
    // The earlier transfer row arrives with its event, date, hours and note unchanged.
    QCOMPARE(rowsOf(r.c.dm->database(),
                    "select Event, Date, Hours, Notes from Transfer where MemberID = ? and "
                    "Date = '2019-12-31'",
                    {in.memberId}),
             QStringList{"Volunteer|2019-12-31|" + QString::number(s.earlierHours) +
                         "|Transferred hours from Riverbend"});
    // Class hours arrive as one Transfer row for each distinct year in which the member attended a
    // class.
    QCOMPARE(rowsOf(r.c.dm->database(),
                    "select count(*) from Transfer where MemberID = ? and Event = 'Classes'",
                    {in.memberId}),
             rowsOf(s.c.dm->database(),
                    "select count(distinct " + s.c.dm->engine().yearOf("c.ClassDate") +
                        ") from Classes c join "
                        "ClassParticipation p on p.Class = c.Class where p.MemberID = ?",
                    {s.memberId}));
    // in.hourRows must equal all of the member's Transfer rows in the receiver, which holds
    // because the member had none there before.
    QCOMPARE(in.hourRows, rowsOf(r.c.dm->database(),
                                 "select count(*) from Transfer where MemberID = ?", {in.memberId})
                              .value(0)
                              .toInt());

    // The receiving chapter's evaluation counts the carried class hours
    // towards graduation (the member attended no class there): one hour short
    // of the course's hours the member has not graduated, with them he has.
    const double classHours =
        rowsOf(r.c.dm->database(),
               "select coalesce(sum(Hours), 0) from Transfer where MemberID = ? and Event = "
               "'Classes'",
               {in.memberId})
            .value(0)
            .toDouble();
    // At least one hour is needed so that the two passes below put the course's hours on different
    // sides of the carried total.
    QVERIFY(classHours >= 1);
    const QString course = b.value("Course").toString();
    // Releases b's result set before Courses and Members are written below.
    b.finish();
    // int() truncates. With 7.5 carried hours, the first pass sets 8 and the member has not
    // graduated; the second sets 7 and the member has.
    for (const int shortBy : {1, 0}) {
        QSqlQuery set(r.c.dm->database());
        set.prepare("update Courses set ClassHours = ? where Course = ?");
        set.addBindValue(int(classHours) + shortBy);
        set.addBindValue(course);
        QVERIFY(set.exec());
        // Reruns the status evaluation, which sets Graduated from the course hours just written.
        QVERIFY(status::evaluateMemberStatus(*r.c.dm, {}).ok());
        QCOMPARE(rowsOf(r.c.dm->database(), "select Graduated from Members where MemberID = ?",
                        {in.memberId}),
                 QStringList{shortBy == 0 ? "1" : "0"});
    }
}

// Each row spoils one exported file, either by deleting it or by replacing a regular expression,
// and gives part of the error the refused import must report.
void TestTransfer::badFilesChangeNothing_data() {
    QTest::addColumn<QString>("file");    // the file to spoil
    QTest::addColumn<QString>("pattern"); // replaced (regular expression) ...
    QTest::addColumn<QString>("with");    // ... by this; "DELETE" removes the file
    QTest::addColumn<QString>("message"); // part of the error shown

    QTest::newRow("member file missing") << "TransferMember.txt"
                                         << ""
                                         << "DELETE"
                                         << "Cannot read";
    // [^\n]*\r\n$ matches only the last line with its CR LF, so deleting it leaves 20 lines.
    QTest::newRow("20 lines") << "TransferMember.txt"
                              << "[^\\n]*\\r\\n$"
                              << ""
                              << "TransferMember.txt has 20 lines";
    QTest::newRow("bad date") << "TransferMember.txt"
                              << "4/7/1961"
                              << "4/31/1961"
                              << "TransferMember.txt, line 15 (DateOfBirth)";
    // Puts a backslash escape that decoding does not accept right after the "~lines~" prefix.
    QTest::newRow("bad encoded notes") << "TransferMember.txt"
                                       << "~lines~"
                                       << "~lines~\\q"
                                       << "line 17 (Notes)";
    QTest::newRow("hours file missing") << "TransferHours.xml"
                                        << ""
                                        << "DELETE"
                                        << "Cannot read";
    // Dropping the closing bracket of the ROWDATA tag makes the XML unparsable, and the message
    // gives the line of the parse error.
    QTest::newRow("malformed XML") << "TransferHours.xml"
                                   << "<ROWDATA>"
                                   << "<ROWDATA"
                                   << "TransferHours.xml: The file is not readable XML (line";
    // Removes the last ROW element, the closing ROWDATA tag and everything after them, so the
    // document ends unclosed.
    QTest::newRow("truncated XML") << "TransferHours.xml"
                                   << "<ROW [^>]*/></ROWDATA>.*$"
                                   << ""
                                   << "TransferHours.xml: The file is not readable XML";
    // Every DATAPACKET becomes PACKET, so the XML stays well formed but has the wrong root
    // element.
    QTest::newRow("wrong root element") << "TransferHours.xml"
                                        << "DATAPACKET"
                                        << "PACKET"
                                        << "its first element is <PACKET>";
    // Only the first row's hours are spoiled (see badFilesChangeNothing), which is why the message
    // names row 1.
    QTest::newRow("hours not a number") << "TransferHours.xml"
                                        << "Hours=\"[^\"]*\""
                                        << "Hours=\"twelve\""
                                        << "row 1 (line 2), field Hours";
    // With the hours column declared as text, the file fails the check for a member hours file as
    // a whole.
    QTest::newRow("hours declared as text") << "TransferHours.xml"
                                            << "attrname=\"Hours\" fieldtype=\"r8\""
                                            << "attrname=\"Hours\" fieldtype=\"string\""
                                            << "is not a member hours file";
    QTest::newRow("row without a date") << "TransferHours.xml"
                                        << " Date=\"[^\"]*\""
                                        << ""
                                        << "needs a Type, an Event, a Date";
    QTest::newRow("NUL byte") << "TransferMember.txt"
                              << "Quillwright"
                              << QStringLiteral("Quill") + QChar(0) + QStringLiteral("wright")
                              << "line 3 (LastName): the line holds a NUL character";
    // Readable files whose hours a rule refuses: the member is not kept.
    QTest::newRow("negative hours refused by the rules") << "TransferHours.xml"
                                                         << "Hours=\"[^\"]*\""
                                                         << "Hours=\"-3\""
                                                         << "Nothing was imported.";
}

void TestTransfer::badFilesChangeNothing() {
    QFETCH(QString, file);
    QFETCH(QString, pattern);
    QFETCH(QString, with);
    QFETCH(QString, message);
    Sender s;
    Receiver r;
    QTemporaryDir out;
    QVERIFY(s.c.dm->TableMembers.locate("MemberID", s.memberId));
    QVERIFY(transfer::transferOut(*s.c.dm, out.path()));
    const QString path = QDir(out.path()).filePath(file);
    if (with == "DELETE") {
        QVERIFY(QFile::remove(path));
    } else {
        QString text = QString::fromUtf8(readAll(path));
        const QString before = text;
        // DotMatchesEverythingOption lets ".*" run across line breaks, which the truncated XML
        // case needs in order to reach the end of the file.
        text.replace(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption),
                     with);
        // Only the first match of a repeated pattern is wanted for rows.
        if (pattern.startsWith("Hours=") || pattern.startsWith(" Date=")) {
            text = before;
            const auto m = QRegularExpression(pattern).match(text);
            text.replace(m.capturedStart(), m.capturedLength(), with);
        }
        // Fails the case if the pattern matched nothing, so a spoiled file always differs from the
        // export.
        QVERIFY(text != before);
        test::writeFile(path, text.toUtf8());
    }
    const QStringList before = dump(r.c.dm->database());
    const QDir dir(out.path());
    const auto in = transfer::transferIn(*r.c.dm, dir.filePath("TransferMember.txt"),
                                         dir.filePath("TransferHours.xml"));
    QVERIFY(!in.ok);
    // No information message means that nothing was reported as imported.
    QVERIFY(r.c.messages.informations.isEmpty());
    QVERIFY2(r.c.messages.errors.join('\n').contains(message),
             qPrintable(r.c.messages.errors.join('\n')));
    // Every refusal ends with the same closing sentence, whatever the first error was.
    QVERIFY(r.c.messages.errors.last().endsWith("Nothing was imported."));
    // Equal dumps show that the refused import left no member, hours or other row behind, even
    // when the member file itself was readable.
    QCOMPARE(dump(r.c.dm->database()), before);
}

void TestTransfer::sameMemberTwiceIsRefused() {
    Sender s;
    Receiver r;
    QTemporaryDir out;
    QVERIFY(s.c.dm->TableMembers.locate("MemberID", s.memberId));
    QVERIFY(transfer::transferOut(*s.c.dm, out.path()));
    const QDir dir(out.path());
    const QString m = dir.filePath("TransferMember.txt"), h = dir.filePath("TransferHours.xml");
    // The first import must succeed, so that the second meets a member of the same name.
    QVERIFY(transfer::transferIn(*r.c.dm, m, h).ok);
    const QStringList before = dump(r.c.dm->database());
    // Clearing the messages makes the refusal the first error of the second import.
    r.c.messages.clear();
    QVERIFY(!transfer::transferIn(*r.c.dm, m, h).ok);
    QVERIFY2(r.c.messages.errors.value(0).startsWith("A member with this name already exists."),
             qPrintable(r.c.messages.errors.join('\n')));
    QCOMPARE(dump(r.c.dm->database()), before);
}

// Files as a Windows program writes them: the member file in Windows-1252,
// the hours file with its Date field typed as a date and time.
void TestTransfer::windowsTextAndDateTimesAreRead() {
    Sender s;
    Receiver r;
    QTemporaryDir out;
    QVERIFY(s.c.dm->TableMembers.locate("MemberID", s.memberId));
    QVERIFY(transfer::transferOut(*s.c.dm, out.path()));
    const QDir dir(out.path());
    QByteArray member = readAll(dir.filePath("TransferMember.txt"));
    QVERIFY(member.contains("Quillwright"));
    // Byte 0x92 is the right single quotation mark in Windows-1252 and is not valid UTF-8 on its
    // own. The literal is split because "\x92B" would be read as one longer hex escape.
    member.replace("Quillwright", "O\x92"
                                  "Brien");
    test::writeFile(dir.filePath("TransferMember.txt"), member);
    QString xml = QString::fromUtf8(readAll(dir.filePath("TransferHours.xml")));
    const QString before = xml;
    // Declares the Date field as dateTime instead of date.
    xml.replace("attrname=\"Date\" fieldtype=\"date\"", "attrname=\"Date\" fieldtype=\"dateTime\"");
    // Appends a time part to each eight-digit Date value; \1 keeps the digits.
    xml.replace(QRegularExpression(" Date=\"(\\d{8})\""), " Date=\"\\1T00:00:00000\"");
    QVERIFY(xml.contains("fieldtype=\"dateTime\"") && xml.contains("T00:00:00000\""));
    test::writeFile(dir.filePath("TransferHours.xml"), xml.toUtf8());

    const auto in = transfer::transferIn(*r.c.dm, dir.filePath("TransferMember.txt"),
                                         dir.filePath("TransferHours.xml"));
    QVERIFY2(in.ok, qPrintable(r.c.messages.errors.join('\n')));
    QCOMPARE(rowsOf(r.c.dm->database(), "select LastName from Members where MemberID = ?",
                    {in.memberId}),
             QStringList{QString::fromUtf8("O\u2019Brien")});
    // Every ROW of the hours file becomes a Transfer row; the expected count comes from the
    // unaltered export.
    QCOMPARE(rowsOf(r.c.dm->database(), "select count(*) from Transfer where MemberID = ?",
                    {in.memberId}),
             QStringList{QString::number(before.count("<ROW "))});
}

// A value of any length is quoted in a message by its beginning only.
void TestTransfer::longValueIsQuotedBriefly() {
    QByteArray file;
    for (int i = 1; i <= transfer::MemberFileLines; ++i)
        file += (i == 15 ? QByteArray(1000000, '7') : QByteArray("xxx")) + "\r\n";
    QVariantList values;
    QString error;
    QVERIFY(!transfer::parseMemberFile(file, "TransferMember.txt", &values, &error));
    // The whole message stays under 300 characters, however long the value is.
    QVERIFY2(error.size() < 300, qPrintable(error.left(300)));
    // The value is quoted by its first 80 characters followed by "...".
    QVERIFY2(error.contains("line 15 (DateOfBirth): \"" + QString(80, u'7') + "...\""),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
