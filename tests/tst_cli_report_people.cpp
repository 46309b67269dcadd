// quillfern report names-and-addresses and quillfern report attendance,
// read back from the files they write: who is listed, the titles, the
// refused choices, and mailing labels and cards where the label sheet and
// the card layout put them.

#include "peoplefixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using qf::test::Chapter;
using qf::test::runProgram;

namespace {

// With bbox, the text comes as XHTML giving each word's box in points (1/72 in) from the page's
// top left. Otherwise it comes as plain text in page layout. Errors are only warned about.
QString pdfText(const QString& path, bool bbox = false) {
    QString error;
    const QString text = qf::test::poppler(
        "pdftotext", bbox ? QStringList{"-bbox", path, "-"} : QStringList{"-layout", path, "-"},
        &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// One word of the -bbox output. yMin is its top and yMax its bottom, both growing down the page;
// the label tests compare them with inches times 72.
struct Word {
    double xMin, yMin, xMax, yMax;
    QString text;
    int page;
};

// Every word of a -bbox file with its page (1-based).
QList<Word> words(const QString& bbox) {
    QList<Word> out;
    int page = 0;
    // Matches either the start of a page element or one word element with its four coordinates and
    // text, and is static so it is compiled once. The text is taken as written in the XML, so
    // entities in it are not decoded.
    static const QRegularExpression re(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = re.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        // page starts at 0 and rises at each page element, so words on the first page carry 1.
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        out << Word{m.captured(1).toDouble(),
                    m.captured(2).toDouble(),
                    m.captured(3).toDouble(),
                    m.captured(4).toDouble(),
                    m.captured(5),
                    page};
    }
    return out;
}

// Returns the first word whose text equals the given one exactly, or nullptr. The pointer points
// into ws and stays valid only while ws is unchanged.
const Word* find(const QList<Word>& ws, const QString& text) {
    for (const Word& w : ws)
        if (w.text == text)
            return &w;
    return nullptr;
}

// n members, Member001 ... ; every fifth with a name and an address long
// enough to wrap in a label.
void seedMany(Chapter& c, int n) {
    // i is padded to three digits. For example, i = 7 gives Ann007 Lee at "7 Oak St", and i = 5
    // gives Maximiliana005 Featherstonehaugh at the long address.
    for (int i = 1; i <= n; ++i) {
        const bool longOne = i % 5 == 0;
        const QString first = longOne ? QString("Maximiliana%1").arg(i, 3, 10, QChar('0'))
                                      : QString("Ann%1").arg(i, 3, 10, QChar('0'));
        const QString last = longOne ? "Featherstonehaugh" : "Lee";
        const QString address = longOne ? "12345 Extraordinarily Long Boulevard Northwest Suite"
                                        : QString("%1 Oak St").arg(i);
        // The values are spliced into the SQL text, and none of them contains a quote. After
        // .arg(i) fills %1, the three-argument arg fills the lowest markers left (%2, %3, %4) in
        // order, so ReverseName reads "Lee, Ann007".
        qf::test::peopleSql(
            c, QString("INSERT INTO Members (MemberID, FirstName, LastName, ReverseName, "
                       "WholeName, PrefixName, Address, CityStateZip, Active, MemberLeft) VALUES "
                       "(%1, '%2', '%3', '%3, %2', '%2 %3', '%2 %3', '%4', 'Riverton, OR 97201', "
                       "1, 0)")
                   .arg(i)
                   .arg(first, last, address));
    }
}

} // namespace

// Checks the people reports against the shared people seed or seedMany's numbered members. Each
// test makes its own Chapter, and every test repeats for each engine row.
class TestCliReportPeople : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { qf::test::engineRows(); }
    void listed_data();
    void listed();
    void refused_data();
    void refused();
    void otherFormats_data();
    void otherFormats();
    void labelsWhereTheSheetHasThem();
    void thirtyLabelsPerPageAndLongOnesStayInside();
    void cardsThreePerRow();
};

// Each row gives the report's arguments, the strings that must appear in the PDF text and the
// strings that must not. The expectations rest on seedPeopleChapter's data.
void TestCliReportPeople::listed_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("members") << QStringList{"names-and-addresses", "--group", "members"}
                             << QStringList{"Members of the Local QF", "Cy Adams", "Ann Lee",
                                            "Bo Ray"}
                             << QStringList{"Di Fox"};
    // The interest name with an apostrophe is passed as one argument. The title check covers only
    // its start, up to "Kids'".
    QTest::newRow("interest with an apostrophe")
        << QStringList{"names-and-addresses", "--group",   "members", "--interests",
                       "Kids' Programs",      "--minimum", "3",       "--fields",
                       "address,city"}
        << QStringList{"With a Minimum Interest of 3 in Kids'", "Ann Lee", "12 Oak St"}
        << QStringList{"Cy Adams", "Bo Ray"};
    QTest::newRow("left the chapter")
        << QStringList{"names-and-addresses", "--group",    "members", "--member-type",
                       "member-left-chapter", "--activity", "active"}
        << QStringList{"Who Have Left the Chapter", "Di Fox"} << QStringList{"Ann Lee"};
    QTest::newRow("contacts with expertise")
        << QStringList{"names-and-addresses", "--group",       "contacts",
                       "--contact-types",     "classes,trips", "--expertise",
                       "Botany,Geology",      "--minimum",     "3"}
        << QStringList{"Eve Hart", "State Parks", "Gus Ink"} << QStringList{"Hal Jay"};
    QTest::newRow("newsletter labels")
        << QStringList{"names-and-addresses", "--group", "newsletter-recipients", "--layout",
                       "labels"}
        << QStringList{"Ann Lee", "Riverton, OR 97201", "Jo Lane"} << QStringList{"Kay Moss"};
    QTest::newRow("class attendees")
        << QStringList{"attendance", "--type", "class", "--activity", "Soils 10/1/2025"}
        << QStringList{"10/1/2025 Soils Class Attendees", "Ann Lee", "Bo Ray"}
        << QStringList{"Cy Adams"};
    // The meeting is named by its ISO date.
    QTest::newRow("monthly meeting by ISO date, labels")
        << QStringList{"attendance", "--type",   "monthly-meeting", "--activity",
                       "2008-03-14", "--layout", "labels"}
        << QStringList{"Ann Lee", "12 Oak St", "Bo Ray"} << QStringList{"Cy Adams"};
    QTest::newRow("course") << QStringList{"attendance", "--type",   "course", "--activity",
                                           "Fall 2025",  "--fields", "email"}
                            << QStringList{"Members from the Fall 2025 Course", "ann@example.org",
                                           "Cy Adams"}
                            << QStringList{"Bo Ray"};
}

void TestCliReportPeople::listed() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Chapter c(qf::test::Rules::None);
    qf::test::seedPeopleChapter(c);
    const QString out = c.dir.filePath("people.pdf");
    const auto r =
        runProgram(QStringList{"--db", c.path, "report"} + args + QStringList{"--out", out});
    // On failure, the program's stderr becomes the message.
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text = pdfText(out);
    // A plain substring check, so a listed name may sit anywhere in the text.
    for (const QString& p : present)
        QVERIFY2(text.contains(p), qPrintable(p + " missing in:\n" + text));
    for (const QString& a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a + " listed in:\n" + text));
}

// Status 2 goes with rows that misuse the options themselves: a group or type not offered, or a
// member type outside --group members. Status 1 goes with values the report refuses.
void TestCliReportPeople::refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("minimum not whole")
        << QStringList{"names-and-addresses", "--group", "members", "--interests", "Birds",
                       "--minimum",           "2.5"}
        << 1 << "Minimum value must be a whole number";
    QTest::newRow("no minimum") << QStringList{"names-and-addresses", "--group", "members",
                                               "--interests", "Birds"}
                                << 1 << "Minimum value must be set or selection(s) removed!";
    QTest::newRow("unknown group")
        << QStringList{"names-and-addresses", "--group", "officers"} << 2 << "--group is one of";
    QTest::newRow("member type for friends")
        << QStringList{"names-and-addresses", "--group", "friends", "--member-type", "certified"}
        << 2 << "--member-type and --activity are for --group members";
    QTest::newRow("no such class")
        << QStringList{"attendance", "--type", "class", "--activity", "Ghost 1/1/2020"} << 1
        << "There is no class \"Ghost 1/1/2020\".";
    QTest::newRow("unknown type") << QStringList{"attendance", "--type", "picnic", "--activity",
                                                 "x"}
                                  << 2 << "--type is one of advanced-training";
}

void TestCliReportPeople::refused() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    Chapter c(qf::test::Rules::None);
    qf::test::seedPeopleChapter(c);
    const QString out = c.dir.filePath("people.pdf");
    const auto r =
        runProgram(QStringList{"--db", c.path, "report"} + args + QStringList{"--out", out});
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused report leaves no file.
    QVERIFY(!QFile::exists(out));
}

void TestCliReportPeople::otherFormats_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("html") << "html";
    QTest::newRow("rtf") << "rtf";
    QTest::newRow("xlsx") << "xlsx";
}

// The other formats carry the same people (the workbook's text is in its
// shared strings).
void TestCliReportPeople::otherFormats() {
    QFETCH(QString, format);
    Chapter c(qf::test::Rules::None);
    qf::test::seedPeopleChapter(c);
    const QString out = c.dir.filePath("people." + format);
    const auto r = runProgram({"--db", c.path, "report", "names-and-addresses", "--group",
                               "friends", "--fields", "phone", "--format", format, "--out", out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QByteArray bytes;
    // An xlsx file is a zip archive whose text sits in xl/sharedStrings.xml. unzip -p prints that
    // member to standard output, which needs the unzip program on the path.
    if (format == "xlsx") {
        QProcess unzip;
        unzip.start("unzip", {"-p", out, "xl/sharedStrings.xml"});
        // waitForFinished waits up to its default of 30 seconds and returns false on a timeout or
        // if unzip never started.
        QVERIFY(unzip.waitForFinished());
        bytes = unzip.readAllStandardOutput();
    } else {
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    // The names, company and phone number come from the seeded friends; the phone appears through
    // --fields phone.
    for (const char* s : {"Jo Lane", "Kay Moss", "Garden Co", "555-0202"})
        QVERIFY2(bytes.contains(s), s);
}

// The first label's lines start 0.10 in from the label's left edge at
// 0.125, 0.375 and 0.625 in from its top; the sheet's labels are 2.58 in
// wide with 0.13 in between, 1 in high, the first 0.5 in from the top and
// 0.25 in from the left of the page. Labels fill a column of ten, then the
// next column.
void TestCliReportPeople::labelsWhereTheSheetHasThem() {
    // A word's expected text and its top-left corner in points.
    struct Expect {
        QString word;
        double x, y;
    };
    // left = 0.35 × 72 = 25.2 pt. step, one label width plus the gap, is 2.71 × 72 = 195.12 pt.
    // The first label's first line lies at 0.625 × 72 = 45 pt.
    const double left = (0.25 + 0.10) * 72, step = (2.58 + 0.13) * 72;
    // Four people fill the first column's first four labels; of 24 people
    // (the four long ones first in name order) the eleventh and the
    // twenty-first head the second and third columns.
    const QList<QPair<int, QList<Expect>>> runs = {
        {4,
         {
             {"Ann001", left, (0.5 + 0.125) * 72},
             {"1", left, (0.5 + 0.375) * 72},
             {"Riverton,", left, (0.5 + 0.625) * 72},
             {"Ann002", left, (1.5 + 0.125) * 72},
             {"Ann003", left, (2.5 + 0.125) * 72},
             {"Ann004", left, (3.5 + 0.125) * 72},
         }},
        {24,
         {
             {"Ann008", left + step, (0.5 + 0.125) * 72},
             {"Ann021", left + 2 * step, (0.5 + 0.125) * 72},
         }},
    };
    // Each run seeds its own chapter. With 24 people, the labels run Maximiliana005, 010, 015,
    // 020, then Ann001 to 004, 006, 007 and 008, so Ann008 is the eleventh. Counting on through
    // Ann009, 011 to 014 and 016 to 019 makes Ann021 the twenty-first.
    for (const auto& [people, expected] : runs) {
        Chapter c(qf::test::Rules::None);
        seedMany(c, people);
        const QString out = c.dir.filePath("labels.pdf");
        const auto r = runProgram({"--db", c.path, "report", "names-and-addresses", "--group",
                                   "members", "--layout", "labels", "--out", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The -bbox output, parsed into words with their pages.
        const QList<Word> ws = words(pdfText(out, true));
        for (const Expect& e : expected) {
            const Word* w = find(ws, e.word);
            QVERIFY2(w, qPrintable(e.word));
            // A tolerance of 1 pt either way, on x here and on y below.
            QVERIFY2(
                qAbs(w->xMin - e.x) <= 1.0,
                qPrintable(QString("%1 at x %2, expected %3").arg(e.word).arg(w->xMin).arg(e.x)));
            QVERIFY2(
                qAbs(w->yMin - e.y) <= 1.0,
                qPrintable(QString("%1 at y %2, expected %3").arg(e.word).arg(w->yMin).arg(e.y)));
        }
    }
}

// 35 members: 30 labels on the first page, 5 on the second; the long
// names and addresses of every fifth member wrap but every word stays
// inside its own label (what does not fit is cut at the label's bottom).
void TestCliReportPeople::thirtyLabelsPerPageAndLongOnesStayInside() {
    Chapter c(qf::test::Rules::None);
    seedMany(c, 35);
    const QString out = c.dir.filePath("labels.pdf");
    const auto r = runProgram({"--db", c.path, "report", "names-and-addresses", "--group",
                               "members", "--layout", "labels", "--out", out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QList<Word> ws = words(pdfText(out, true));
    QMap<int, int> firstNamesPerPage;
    // Matches only first-name words, one per member, such as Ann007 or Maximiliana035. A first
    // name broken across lines would not match, and the total of 35 would fall short.
    static const QRegularExpression first("^(Ann|Maximiliana)(\\d{3})$");
    QList<int> order;
    for (const Word& w : ws) {
        const auto m = first.match(w.text);
        if (!m.hasMatch())
            continue;
        // Counted per page: 30 on page 1 is three columns of ten labels.
        ++firstNamesPerPage[w.page];
        order << m.captured(2).toInt();
    }
    QCOMPARE(firstNamesPerPage.value(1), 30);
    QCOMPARE(firstNamesPerPage.value(2), 5);
    // 35 matches in all, with the per-page counts, means every member's name was found.
    QCOMPARE(order.size(), 35);

    // Each word inside the label it belongs to: the label is found from
    // the word's top left corner, and the word must end within it.
    const double labelW = 2.58 * 72, stepX = (2.58 + 0.13) * 72, labelH = 72;
    for (const Word& w : ws) {
        // Truncation finds the label from the corner. A word at x = 220 gives (220 − 18) / 195.12
        // ≈ 1.04, column 1; one at y = 45 gives (45 − 36) / 72 = 0.125, row 0. Coordinates are per
        // page, so words on page 2 map onto the same grid.
        const int col = int((w.xMin - 0.25 * 72) / stepX);
        const int row = int((w.yMin - 0.5 * 72) / labelH);
        // Also requires every word on a page to fall within the sheet's 3 by 10 grid.
        QVERIFY2(col >= 0 && col < 3 && row >= 0 && row < 10, qPrintable(w.text));
        const double labelLeft = 0.25 * 72 + col * stepX, labelTop = 0.5 * 72 + row * labelH;
        // Allows 0.5 pt of slack at the label's right edge here and its bottom edge below.
        QVERIFY2(w.xMax <= labelLeft + labelW + 0.5,
                 qPrintable(QString("%1 ends at %2, its label at %3")
                                .arg(w.text)
                                .arg(w.xMax)
                                .arg(labelLeft + labelW)));
        QVERIFY2(w.yMax <= labelTop + labelH + 0.5,
                 qPrintable(QString("%1 ends at y %2, its label at %3")
                                .arg(w.text)
                                .arg(w.yMax)
                                .arg(labelTop + labelH)));
    }
    // The long name is there whole, and the long address begins.
    for (const char* part : {"Maximiliana005", "Featherstonehaugh", "12345", "Extraordinarily"})
        QVERIFY2(find(ws, part), part);
}

// Cards of 2.5 in stand in three columns: a column fills, then the next.
void TestCliReportPeople::cardsThreePerRow() {
    Chapter c(qf::test::Rules::None);
    seedMany(c, 24);
    const QString out = c.dir.filePath("cards.pdf");
    // No --layout is given; the checks below expect the card layout.
    const auto r = runProgram({"--db", c.path, "report", "names-and-addresses", "--group",
                               "members", "--fields", "address,city,email", "--out", out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QList<Word> ws = words(pdfText(out, true));
    static const QRegularExpression first("^(Ann|Maximiliana)(\\d{3})$");
    QList<double> columns;
    QMap<int, QList<double>> topsByColumn;
    // Only first-name words on page 1 count, one per card.
    for (const Word& w : ws) {
        if (w.page != 1 || !first.match(w.text).hasMatch())
            continue;
        // Groups words into columns by xMin within 1 pt. An x seen for the first time opens a new
        // column, so column numbers follow the order in which the columns are first met.
        int col = 0;
        while (col < columns.size() && qAbs(columns[col] - w.xMin) > 1)
            ++col;
        if (col == columns.size())
            columns << w.xMin;
        topsByColumn[col] << w.yMin;
    }
    QCOMPARE(columns.size(), 3);
    // Sorting reorders only the x values; topsByColumn keeps the numbers given when each column
    // was first met.
    std::sort(columns.begin(), columns.end());
    // Columns start 2.5 in = 180 pt apart, so the third lies 360 pt from the first.
    QVERIFY(qAbs((columns[1] - columns[0]) - 2.5 * 72) <= 1);
    QVERIFY(qAbs((columns[2] - columns[0]) - 5.0 * 72) <= 1);
    // Within a column the cards follow one another 1.135 in apart.
    const QList<double> tops = topsByColumn.value(0);
    QVERIFY(tops.size() >= 2);
    // 1.135 in = 81.72 pt between the first two cards met in that column, in the order pdftotext
    // emits them.
    QVERIFY(qAbs((tops[1] - tops[0]) - 1.135 * 72) <= 1);
}

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestCliReportPeople)
#include "tst_cli_report_people.moc"
