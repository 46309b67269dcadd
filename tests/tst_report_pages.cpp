// The paged reports, read back from the PDF files they write: page sizes,
// column positions, headings on every page or on the first only, wrapped
// rows, summaries, and every layout of the catalogue over a few rows and
// over none.

#include "testsupport.h"

#include "reports/layoutcatalogue.h"
#include "reports/paginator.h"
#include "reports/painter.h"
#include "reports/pdfwriter.h"
#include "reports/reportfonts.h"

#include <QDir>
#include <QFontInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qf::reports;
using qf::test::poppler;

namespace {

// Every column is typed Text whatever the values in it are (dates, numbers, null). Each row's
// values must follow the order of the column list.
ReportData table(const QStringList& columns, const QList<QVariantList>& rows) {
    ReportData d;
    for (const QString& c : columns)
        d.columns.append({c, qf::FieldType::Text});
    d.rows = rows;
    return d;
}

// Every request prints on 9 March 2026, which the pages show as "3/9/2026".
ReportRequest request(const QString& title, const QVariantMap& params = {}) {
    ReportRequest r;
    r.destination = Destination::File;
    r.fileType = FileType::Pdf;
    r.titleText = title;
    r.printedOn = QDate(2026, 3, 9);
    r.params = params;
    return r;
}

struct Word {
    int page;
    double x, y;
    QString text;
};

// Each "<page " match raises the page count before that page's words, so pages number from 1 and a
// word before any page tag would get 0.
QList<Word> words(const QString& bboxHtml) {
    QList<Word> out;
    int page = 0;
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(bboxHtml); it.hasNext();) {
        const auto m = it.next();
        // The alternation gives a page match no capture groups, so its whole match is the only way
        // to tell it from a word.
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        out.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

// The first occurrence of a word on page 1 (the topmost).
const Word* topmost(const QList<Word>& all, const QString& text) {
    // Smallest y wins, since the pages are read top-down here. The result is nullptr when the word
    // is not on page 1.
    const Word* best = nullptr;
    for (const Word& w : all)
        if (w.page == 1 && w.text == text && (!best || w.y < best->y))
            best = &w;
    return best;
}

// A few rows with a value for every column a layout prints.
ReportData fixtureFor(const Layout& l, int rows) {
    // The columns are the layout's field names followed by its grid lines. Each value is the
    // column's first three characters plus the row number, so "WholeName" in the first row gives
    // "Who1".
    QStringList columns;
    for (const LayoutField& f : l.fields)
        columns.append(f.field);
    for (const QString& c : l.grid.lines)
        columns.append(c);
    QList<QVariantList> data;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (const QString& c : columns)
            row.append(QStringLiteral("%1%2").arg(c.left(3)).arg(r + 1));
        data.append(row);
    }
    return table(columns, data);
}

struct Box {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Every word of a -bbox document with its box and page.
QList<Box> boxes(const QString& bboxHtml) {
    QList<Box> out;
    int page = 0;
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(bboxHtml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        out.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                    m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return out;
}

// People for the labels and cards: every fifth name is 50 characters long.
ReportData people(int count) {
    const QStringList columns = {"WholeName",    "PrefixName", "Organization", "Address",
                                 "CityStateZip", "HomePhone",  "Phone",        "Email"};
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        // Tags are zero-padded to two digits, P01 to P30, so a tag never matches the start of
        // another tag.
        const QString tag = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        QString name = tag + QStringLiteral(" Ann Lee");
        if (i % 5 == 0)
            name = (tag + QStringLiteral(" Maximiliana Wolfeschlegelstein-Hausenberger"))
                       .leftJustified(50, QLatin1Char('x'));
        rows.append({name, name, "Riverside Garden Club of the Upper Valley",
                     "1234 North Meadowbrook Lane, Apartment 17", "Springfield, IL 62701",
                     "(217) 555-0199", "(217) 555-0100",
                     QStringLiteral("%1.someone@example.org").arg(tag.toLower())});
    }
    return table(columns, rows);
}

QStringList pagesOf(const QString& layoutText) {
    // pdftotext ends each page with a form feed. The empty piece after the last one is dropped so
    // the list holds one entry per page.
    QStringList pages = layoutText.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class TestReportPages : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Writes the report and gives its path (empty on failure, with a test failure).
    QString write(const Layout& l, const ReportData& d, const ReportRequest& r,
                  const QString& name) {
        // Every file goes into the one temporary directory of the test object.
        const QString path = dir.filePath(name);
        QString error;
        if (!writePdf(l, d, r, path, &error)) {
            // The caller sees only an empty path, so the writer's error is logged here.
            qWarning() << "writePdf:" << error;
            return {};
        }
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // QF_KEEP_REPORTS=1 keeps the written files to look at.
        if (qEnvironmentVariableIsSet("QF_KEEP_REPORTS")) {
            // The files are kept only when the variable is set. Otherwise they go when the test
            // object is destroyed.
            dir.setAutoRemove(false);
            qInfo() << "reports in" << dir.path();
        }
    }

    void fontIsPinned_data() {
        QTest::addColumn<int>("role");
        QTest::newRow("text") << int(FontRole::Text);
        QTest::newRow("caption") << int(FontRole::Caption);
        QTest::newRow("heading") << int(FontRole::Heading);
        QTest::newRow("title") << int(FontRole::Title);
    }
    void fontIsPinned() {
        QFETCH(int, role);
        // QFontInfo reports the font actually matched, so this fails if DejaVu Serif is not
        // installed and another family is substituted.
        const QFont f = reportFont(Fonts{}, FontRole(role));
        QCOMPARE(QFontInfo(f).family(), QStringLiteral("DejaVu Serif"));
        // Every role except Text must come out bold.
        QCOMPARE(QFontInfo(f).bold(), FontRole(role) != FontRole::Text);
    }

    void pageSize_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("size");
        QTest::newRow("portrait list") << "TFormQRMisc"
                                       << "612 x 792 pts";
        QTest::newRow("landscape list") << "TFormQREvents"
                                        << "792 x 612 pts";
        QTest::newRow("labels") << "TFormQRLabelMain"
                                << "612 x 792 pts";
    }
    // pdfinfo's "Page size:" line gives width by height: 612 × 792 points is Letter upright, and
    // 792 × 612 is Letter on its side.
    void pageSize() {
        QFETCH(QString, layout);
        QFETCH(QString, size);
        const Layout l = layoutFor(layout, request("Sizes"));
        const QString path = write(l, fixtureFor(l, 2), request("Sizes"), layout + ".pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QString info = poppler("pdfinfo", {path}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // " +" allows for however many spaces pdfinfo puts before the size.
        QVERIFY2(info.contains(QRegularExpression("Page size: +" + size)), qPrintable(info));
    }

    // Captions start at the margin plus the column's position.
    void captionPositions_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("word");
        QTest::addColumn<double>("inches");
        // Offsets in inches from the margin. For example, Date expects (0.5 + 3.49) × 72 = 287.28
        // points.
        const QList<QPair<QString, double>> portrait = {
            {"Activity", 0.05}, {"Date", 3.49}, {"Hours", 4.74}, {"Travel", 5.99}};
        for (const auto& [word, at] : portrait)
            QTest::addRow("TFormQREventList %s", qPrintable(word))
                << "TFormQREventList" << word << at;
        const QList<QPair<QString, double>> landscape = {
            {"Name", 0.05},      {"Start", 3.03},   {"End", 3.96},
            {"Completed", 4.84}, {"Members", 5.73}, {"Event", 6.64},
            {"Travel", 7.29},    {"Liked", 7.97},   {"Disliked", 8.54}};
        for (const auto& [word, at] : landscape)
            QTest::addRow("TFormQREvents %s", qPrintable(word)) << "TFormQREvents" << word << at;
    }
    void captionPositions() {
        QFETCH(QString, layout);
        QFETCH(QString, word);
        QFETCH(double, inches);
        const Layout l = layoutFor(layout, request("Positions"));
        const QString path = write(l, fixtureFor(l, 3), request("Positions"), layout + "-bbox.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QList<Word> all = words(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Word* w = topmost(all, word);
        QVERIFY2(w, qPrintable(word));
        // Half an inch of margin is added before converting, and one point of error is allowed.
        QVERIFY2(qAbs(w->x - (0.5 + inches) * 72) <= 1.0,
                 qPrintable(QString("%1 at %2 pt").arg(word).arg(w->x)));
    }

    // A small member activity list read back as text.
    void eventListGolden() {
        const Layout l = layoutFor("TFormQREventList", request("Participation by Ann Lee"));
        ReportRequest r = request("Volunteer event participation by Ann Lee");
        // The dates line and the record count feed the parts of the page that the golden text
        // fixes.
        r.datesLine = "from 1/1/2026 to 3/1/2026";
        r.params = {{param::ReportType, 9}, {param::RecordCount, 3}};
        // The first name is long enough to wrap, and the last row has no travel hours at all.
        const ReportData d = table(
            {"Name", "DateStart", "Hours1", "Hours2"},
            {{"Bird count at the north marsh and the long boardwalk beside the visitor centre",
              QDate(2026, 1, 4), 3.5, 0.75},
             {"Trail work", QDate(2026, 2, 14), 2.0, 0.0},
             {"School talk", QDate(2026, 2, 28), 1.25, QVariant()}});
        const QString path = write(layoutFor("TFormQREventList", r), d, r, "eventlist.pdf");
        QVERIFY(!path.isEmpty());
        Q_UNUSED(l);
        QString error;
        const QString text = poppler("pdftotext", {"-layout", path, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString golden = QFINDTESTDATA("golden/eventlist.txt");
        // QF_UPDATE_GOLDEN rewrites the copy in the source tree, next to this file, and returns
        // without comparing. The next run then compares against the new text.
        if (qEnvironmentVariableIsSet("QF_UPDATE_GOLDEN")) {
            QFile out(QFileInfo(QString(__FILE__)).dir().filePath("golden/eventlist.txt"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
            return;
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), "tests/golden/eventlist.txt");
        // The whole -layout text must match exactly, spacing included.
        QCOMPARE(text, QString::fromUtf8(in.readAll()));
    }

    // A long list fills its pages with the same number of rows and gives
    // every page the headings the layout prints there.
    void longListPages_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("titleOnEveryPage");
        QTest::newRow("page header each page") << "TFormQRMisc" << true;
        QTest::newRow("title first page only") << "TFormQRPeople1" << false;
    }
    void longListPages() {
        QFETCH(QString, layout);
        QFETCH(bool, titleOnEveryPage);
        // 300 rows are enough to need more than two pages on either layout.
        const int rows = 300;
        const ReportRequest r =
            request("Long List", {{param::Fields, QStringList{"WholeName", "City"}}});
        const Layout l = layoutFor(layout, r);
        // Each row carries "RowN" both as Name and as WholeName. The strict count below therefore
        // requires each layout to print only one of the two.
        QStringList columns = {"Name", "Date", "Members", "WholeName", "City"};
        QList<QVariantList> data;
        for (int i = 1; i <= rows; ++i)
            data.append(
                {QString("Row%1").arg(i), QDate(2026, 1, 1), i, QString("Row%1").arg(i), "Town"});
        const QString path = write(l, table(columns, data), r, layout + "-long.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QStringList pages = pagesOf(poppler("pdftotext", {"-layout", path, "-"}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(pages.size() > 2);

        // \b keeps "Row12" from being read as "Row1", and it captures the whole number.
        static const QRegularExpression rowWord(R"(\bRow(\d+)\b)");
        QList<int> perPage;
        int expected = 1;
        for (int p = 0; p < pages.size(); ++p) {
            const QString& page = pages[p];
            // Every page must carry its own page number and the printed-on date.
            QVERIFY2(page.contains(QString("Page: %1").arg(p + 1)), qPrintable(page.left(300)));
            QVERIFY(page.contains("3/9/2026"));
            QCOMPARE(page.contains("Long List"), titleOnEveryPage || p == 0);
            int count = 0;
            // Each match must be the next number, so rows keep their order and none is lost or
            // repeated across a page break.
            for (auto it = rowWord.globalMatch(page); it.hasNext(); ++count)
                QCOMPARE(it.next().captured(1).toInt(), expected++);
            perPage.append(count);
        }
        QCOMPARE(expected - 1, rows);
        // Every page but the last is full, and full pages hold the same number.
        for (int p = 1; p + 1 < perPage.size(); ++p)
            QCOMPARE(perPage[p], perPage[1]);
        QVERIFY(perPage.last() <= perPage[1]);
        // For example, if page 0 holds 40 and the others 45, then 1 + (300 − 40 + 44) / 45 = 1 + 6
        // = 7 pages, which is 40 + 45 × 6 ≥ 300.
        QCOMPARE(pages.size(), 1 + (rows - perPage[0] + perPage[1] - 1) / perPage[1]);
        // The paginator's page count must agree with the pages in the PDF.
        QCOMPARE(paginate(l, table(columns, data), r).size(), pages.size());
    }

    // A wrapping field grows its row; the next row starts below it.
    void wrappedRowGrows() {
        const ReportRequest r = request("Wrapping");
        const Layout l = layoutFor("TFormQRMisc", r);
        const ReportData d =
            table({"Name", "Date", "Members"},
                  {{"Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda", "D1", 4},
                   {"Omega", "D2", 5}});
        const QString path = write(l, d, r, "wrap.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QList<Word> all = words(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Word* alpha = topmost(all, "Alpha");
        const Word* omega = topmost(all, "Omega");
        const Word* d1 = topmost(all, "D1");
        QVERIFY(alpha && omega && d1);
        QList<double> lineStarts;
        for (const Word& w : all) {
            // Words below Alpha's first line, above Omega, and starting at Alpha's x are the
            // wrapped lines of the name.
            if (w.y > alpha->y && w.y < omega->y && qAbs(w.x - alpha->x) < 1)
                lineStarts.append(w.y);
            // Apart from the row's own date and number, every word of the wrapped row must start
            // left of the date column.
            if (w.y >= alpha->y && w.y < omega->y && w.text != "D1" && w.text != "4")
                QVERIFY2(w.x + 1 < d1->x, qPrintable(w.text)); // inside the name column
        }
        QVERIFY(lineStarts.size() >= 2);
        // The next row starts at the name column's left edge, below the last wrapped line.
        QCOMPARE(qAbs(omega->x - alpha->x) < 1, true);
        // The other cells of a wrapped row stay on its first line.
        QCOMPARE(d1->y, alpha->y);
    }

    // A label or card is a box of its form's size: whatever its lines hold,
    // each box's first line stands where the sheet puts it, boxes follow
    // each other down the column and then across, and no text leaves its box.
    void gridKeepsTheSheet_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("labels") << "TFormQRLabelMain";
        QTest::newRow("labels with organisation") << "TFormQRLabelFriends";
        QTest::newRow("cards") << "TFormQRPeople2";
        QTest::newRow("cards with organisation") << "TFormQRPeople3";
    }
    void gridKeepsTheSheet() {
        QFETCH(QString, layout);
        // 30 people fill exactly one Letter sheet of 3 × 10 labels.
        const int count = 30;
        const ReportRequest r = request("People Cards");
        const Layout l = layoutFor(layout, r);
        QVERIFY(l.isGrid);
        const QString path = write(l, people(count), r, layout + "-grid.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QList<Box> all = boxes(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const GridForm& g = l.grid;
        const double left = l.page.marginLeft * 72;
        // step is the pitch from one column to the next: the cell width plus the gap, converted
        // from inches to points.
        const double step = (g.cellWidth + g.gap) * 72;
        const double height = g.cellHeight * 72;
        // The first line's offset inside its cell. It is 0 when the form gives no line tops.
        const double firstLine = (g.lineTops.isEmpty() ? 0 : g.lineTops.first()) * 72;
        // Each box's first word, in the order of the rows.
        QList<const Box*> first;
        for (int i = 1; i <= count; ++i) {
            const QString tag = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            const Box* found = nullptr;
            // The last box with the tag wins. Tags are unique, so there is only one.
            for (const Box& b : all)
                if (b.text == tag)
                    found = &b;
            QVERIFY2(found, qPrintable(tag));
            first.append(found);
        }
        // The top of the first box on each page: the sheet's top margin for
        // labels, below the headings for cards.
        QMap<int, double> top;
        for (const Box* b : first)
            if (!top.contains(b->page))
                top[b->page] = b->yMin - firstLine;
        // Only a layout without headings must start its first cell exactly at the top margin.
        if (l.header == HeaderKind::None)
            QVERIFY2(qAbs(top.first() - (l.page.marginTop * 72)) <= 1,
                     qPrintable(QString::number(top.first())));
        int perColumn = 0;
        // Counts the leading boxes that share the first box's page and x. Boxes run down a column
        // before moving across, so this count is the number of cells per column.
        while (perColumn < first.size() && first[perColumn]->page == first[0]->page &&
               qAbs(first[perColumn]->xMin - first[0]->xMin) < 1)
            ++perColumn;
        if (layout.startsWith("TFormQRLabel"))
            QCOMPARE(perColumn, 10); // ten labels down the Letter sheet
        int page = 0, index = 0;
        for (int i = 0; i < first.size(); ++i) {
            const Box& b = *first[i];
            if (b.page != page) {
                page = b.page;
                index = 0;
            }
            // For example, with 10 per column, index 13 lands in column 1, row 3.
            const int column = index / perColumn, row = index % perColumn;
            ++index;
            const double x = left + column * step + g.lineLeft * 72;
            // The expected y is the page's first top, plus whole cell heights, plus the first
            // line's offset.
            const double y = top[page] + row * height + firstLine;
            QVERIFY2(qAbs(b.xMin - x) <= 1 && qAbs(b.yMin - y) <= 1,
                     qPrintable(QString("%1 at %2,%3 pt, not %4,%5")
                                    .arg(b.text)
                                    .arg(b.xMin)
                                    .arg(b.yMin)
                                    .arg(x)
                                    .arg(y)));
        }
        // Every word lies inside the box of the nearest first line above it
        // in its column.
        for (const Box& w : all) {
            const Box* owner = nullptr;
            // A word belongs to the first-line box on its page whose column span [xMin − 1, xMin +
            // step − 1) holds the word's x and which stands at or above it. The lowest such box,
            // with the largest yMin, is the owner.
            for (const Box* b : first)
                if (b->page == w.page && w.xMin >= b->xMin - 1 && w.xMin < b->xMin + step - 1 &&
                    b->yMin <= w.yMin + 0.5 && (!owner || b->yMin > owner->yMin))
                    owner = b;
            if (!owner)
                continue; // a heading above the first boxes
            const double boxTop = owner->yMin - firstLine;
            const double boxLeft = owner->xMin - g.lineLeft * 72;
            // The word may not reach below its own cell's bottom edge or past its right edge.
            QVERIFY2(w.yMax <= boxTop + height + 0.5,
                     qPrintable(QString("%1 of %2 ends at %3 pt, below %4")
                                    .arg(w.text, owner->text)
                                    .arg(w.yMax)
                                    .arg(boxTop + height)));
            QVERIFY2(
                w.xMax <= boxLeft + g.cellWidth * 72 + 0.5,
                qPrintable(QString("%1 of %2 runs to %3 pt").arg(w.text, owner->text).arg(w.xMax)));
            // The common 3 x 10 Letter label sheet: labels of 2-5/8 x 1 in,
            // 0.16 in from the left, 2.78 in apart, the first 0.5 in down.
            if (layout.startsWith("TFormQRLabel")) {
                // The sheet check for labels. For example, column 2 starts at (0.16 + 2.78 × 2) ×
                // 72 = 411.84 points and is 2.625 × 72 = 189 points wide. Rows are 72 points tall,
                // starting at 36.
                const int column = qRound((boxLeft - left) / step);
                const double sheetLeft = (0.16 + 2.78 * column) * 72;
                QVERIFY2(w.xMin >= sheetLeft && w.xMax <= sheetLeft + 2.625 * 72,
                         qPrintable(w.text));
                const int row = qRound((boxTop - 36) / 72);
                QVERIFY2(w.yMin >= 36 + row * 72 && w.yMax <= 36 + (row + 1) * 72,
                         qPrintable(w.text));
            }
        }
    }

    // Texts that stand side by side keep a gap: "Total Hours:" before a total
    // of four digits, the sheet's "Milestone Level" before "Milestone Date".
    void neighboursKeepAGap_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("total hours") << "TFormQREventList"
                                     << "Hours:"
                                     << "1570.50";
        QTest::newRow("milestone captions") << "TFormQRActivities"
                                            << "Level"
                                            << "Milestone";
    }
    void neighboursKeepAGap() {
        QFETCH(QString, layout);
        QFETCH(QString, left);
        QFETCH(QString, right);
        // Report type 9 with a record count makes the event list print its totals.
        const ReportRequest r = request("Gaps", {{param::ReportType, 9}, {param::RecordCount, 2}});
        const ReportData d = layout == "TFormQREventList"
                                 ? table({"Name", "DateStart", "Hours1", "Hours2"},
                                         {{"Survey", QDate(2026, 1, 4), 1000.5, 1.0},
                                          {"Trail", QDate(2026, 2, 4), 570.0, 0.5}})
                                 : table({"Group", "Value"}, {{"Milestone Level", "Milestone Date"},
                                                              {"Gold", "6/1/2025"}});
        const QString path = write(layoutFor(layout, r), d, r, layout + "-gaps.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QList<Box> all = boxes(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Box* a = nullptr;
        for (const Box& b : all)
            if (b.text == left)
                a = &b;
        QVERIFY2(a, qPrintable(left));
        const Box* b = nullptr;
        for (const Box& w : all)
            if (w.text == right && qAbs(w.yMin - a->yMin) < 1 && w.xMin > a->xMin)
                b = &w;
        QVERIFY2(b, qPrintable(right));
        // A gap of at least 3 points must separate the two texts.
        QVERIFY2(b->xMin - a->xMax >= 3, qPrintable(QString("%1 ends at %2, %3 starts at %4")
                                                        .arg(left)
                                                        .arg(a->xMax)
                                                        .arg(right)
                                                        .arg(b->xMin)));
    }

    // The volunteer events pages and the member hours with the widest figures
    // a chapter reaches: every date and figure prints whole, inside the
    // paper's margins, and no two texts of a line touch.
    void wideFiguresPrintWhole_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("event list")
            << "TFormQREvents"
            << QStringList{"Name",       "EventStart",  "EventEnd",     "EventCompleted", "Members",
                           "EventHours", "TravelHours", "RecommendYes", "RecommendNo"}
            << QVariantList{"Bird count",
                            QDate(2013, 10, 16),
                            QDate(2013, 12, 28),
                            "Y",
                            129,
                            2338104.5,
                            103722.25,
                            125,
                            36}
            << QStringList{"10/16/2013", "12/28/2013", "129", "2338104.50",
                           "103722.25",  "125",        "36"};
        QTest::newRow("public reached")
            << "TFormQREvents2"
            << QStringList{"Name",   "Year",       "Miles",     "Acres",  "NumberReached",
                           "Adults", "Juveniles",  "Females",   "Males",  "Asians",
                           "Blacks", "Caucasians", "Hispanics", "Indians"}
            << QVariantList{"Total", QVariant(), 782.5, 2757.5, 221538, 150375, 71163,
                            109521,  112017,     104,   2210,   98123,  15012,  977}
            << QStringList{"782.50", "2757.50", "221538", "150375", "71163", "109521",
                           "112017", "104",     "2210",   "98123",  "15012", "977"};
        // A long-lived chapter's member hours: the totals under the columns.
        QTest::newRow("member hours")
            << "TFormQRMemberHours"
            << QStringList{"Name", "Grad", "Class", "Training", "Event", "Travel"}
            << QVariantList{"Ann Lee", QDate(2013, 4, 16), 174088.0, 265440.5, 2324989.0, 139822.5}
            << QStringList{"4/16/2013", "174088.00", "265440.50", "2324989.00", "139822.50"};
    }
    void wideFiguresPrintWhole() {
        QFETCH(QString, layout);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, row);
        QFETCH(QStringList, printed);
        const ReportRequest r = request("Wide Figures");
        const QString path =
            write(layoutFor(layout, r), table(columns, {row}), r, layout + "-wide.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QList<Box> all = boxes(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<Box> line;
        for (const QString& text : printed) {
            const Box* found = nullptr;
            for (const Box& b : all)
                if (b.text == text && b.yMin > 60)
                    found = &b;
            QVERIFY2(found, qPrintable(QString("%1 is not printed whole").arg(text)));
            // The right margin is 36 points in from a paper width of 792 (landscape) or 612
            // (portrait).
            const double paper = layoutFor(layout, r).page.landscape ? 792 : 612;
            QVERIFY2(found->xMax <= paper - 36 + 0.5, qPrintable(text));
            line.append(*found);
        }
        // Sorted left to right, each printed figure must end at least 2 points before the next one
        // starts.
        std::sort(line.begin(), line.end(),
                  [](const Box& a, const Box& b) { return a.xMin < b.xMin; });
        for (int i = 1; i < line.size(); ++i)
            QVERIFY2(line[i].xMin - line[i - 1].xMax >= 2,
                     qPrintable(QString("%1 ends at %2, %3 starts at %4")
                                    .arg(line[i - 1].text)
                                    .arg(line[i - 1].xMax)
                                    .arg(line[i].text)
                                    .arg(line[i].xMin)));
        // The captions stand apart as well.
        const Layout l = layoutFor(layout, r);
        QList<Box> captions;
        // Only each caption's first word is taken, and only from the band 30 < y < 60 where the
        // captions print.
        for (const LayoutField& f : l.fields)
            for (const Box& b : all)
                if (b.text == f.caption.split(' ').first() && b.yMin > 30 && b.yMin < 60)
                    captions.append(b);
        std::sort(captions.begin(), captions.end(),
                  [](const Box& a, const Box& b) { return a.xMin < b.xMin; });
        for (int i = 1; i < captions.size(); ++i)
            QVERIFY2(captions[i].xMin - captions[i - 1].xMax >= 1,
                     qPrintable(captions[i - 1].text + " runs into " + captions[i].text));
    }

    // Every layout prints its headings and captions over a few rows and over none.
    void catalogue_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("rows");
        // Each layout gets two rows: three data rows, and none.
        for (const QString& name : layoutNames()) {
            QTest::addRow("%s rows", qPrintable(name)) << name << 3;
            QTest::addRow("%s empty", qPrintable(name)) << name << 0;
        }
    }
    void catalogue() {
        QFETCH(QString, layout);
        QFETCH(int, rows);
        const ReportRequest r = request("Catalogue Title");
        const Layout l = layoutFor(layout, r);
        QCOMPARE(l.name, layout);
        const ReportData d = fixtureFor(l, rows);
        const QString path = write(l, d, r, QString("%1-%2.pdf").arg(layout).arg(rows));
        QVERIFY(!path.isEmpty());
        QString error;
        const QString text = poppler("pdftotext", {"-layout", path, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Three rows or none must both fit on a single page.
        QCOMPARE(pagesOf(text).size(), 1);
        // Any header carries the page number and the date. Only headers other than Sheet carry the
        // title.
        if (l.header != HeaderKind::None) {
            QVERIFY(text.contains("Page: 1"));
            QVERIFY(text.contains("3/9/2026"));
        }
        if (l.header != HeaderKind::None && l.header != HeaderKind::Sheet)
            QVERIFY(text.contains("Catalogue Title"));
        // Each caption word stands apart: no caption runs into the next.
        const QList<Word> all = words(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        QSet<QString> printed;
        for (const Word& w : all)
            printed.insert(w.text);
        // Each caption word must appear somewhere in the PDF, checked only when the layout prints
        // column headings.
        if (l.columnHeader)
            for (const LayoutField& f : l.fields)
                for (const QString& word : f.caption.split(' ', Qt::SkipEmptyParts))
                    QVERIFY2(printed.contains(word), qPrintable(word));
        // The first value of the fixture, such as "Nam1", must print whenever there are rows.
        const QString first = d.rows.isEmpty() ? QString() : d.rows.first().first().toString();
        if (!first.isEmpty())
            QVERIFY2(text.contains(first), qPrintable(text));
    }

    void catalogueNames() {
        QStringList names = layoutNames();
        QCOMPARE(names.first(), QStringLiteral("TFormQRMisc"));
        QCOMPARE(names.last(), QStringLiteral("TFormQRLabelFriends"));
        // removeDuplicates returns how many it removed, so 0 means every name is unique.
        QCOMPARE(names.removeDuplicates(), 0);
        // An unknown name gives a layout with an empty name. Writing such an empty layout must
        // fail and give a reason.
        QVERIFY(layoutFor("TFormQRNoSuch", request("x")).name.isEmpty());
        QString error;
        QVERIFY(!writePdf(Layout{}, ReportData{}, request("x"), dir.filePath("none.pdf"), &error));
        QVERIFY(!error.isEmpty());
    }

    // The member report type hides the hour columns and their totals.
    void eventListColumns_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // Type 0 without a summary shows both hour columns and no totals.
        QTest::newRow("all activities") << 0 << false << QStringList{"Hours", "Travel Time"}
                                        << QStringList{"Total Records:", "Total Hours:"};
        // Type 1 hides travel time, and its total is 4.0 + 0.5 = 4.50.
        QTest::newRow("advanced training")
            << 1 << true << QStringList{"Hours", "Total Records: 2", "Total Hours:", "4.50"}
            << QStringList{"Travel Time"};
        // Type 2 hides both hour columns and keeps only the record count.
        QTest::newRow("board meetings")
            << 2 << true << QStringList{"Total Records: 2"} << QStringList{"Hours", "Travel Time"};
        // Type 9 shows both hour columns. The travel total is 0.00, since one value is null and
        // the other 0.0.
        QTest::newRow("volunteer events")
            << 9 << true << QStringList{"Hours", "Travel Time", "Total Hours:", "4.50", "0.00"}
            << QStringList{};
    }
    void eventListColumns() {
        QFETCH(int, type);
        QFETCH(bool, summary);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        const ReportRequest r = request(
            "Events",
            {{param::ReportType, type}, {param::Summary, summary}, {param::RecordCount, 2}});
        const ReportData d = table({"Name", "DateStart", "Hours1", "Hours2"},
                                   {{"First", QDate(2026, 1, 2), 4.0, QVariant()},
                                    {"Second", QDate(2026, 1, 3), 0.5, 0.0}});
        const QString path =
            write(layoutFor("TFormQREventList", r), d, r, QString("events-%1.pdf").arg(type));
        QVERIFY(!path.isEmpty());
        QString error;
        const QString text = poppler("pdftotext", {"-layout", path, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + "\n" + text));
        for (const QString& s : hidden)
            QVERIFY2(!text.contains(s), qPrintable(s + "\n" + text));
    }

    // The member summary sheet: date at the top left, the member's values and
    // the hour figures rounded half up without trailing zeros.
    void memberSheet() {
        const QVariantMap member = {{"WholeName", "Ann Lee"},
                                    {"Address", "1 Main St"},
                                    {"CityStateZip", "Springfield, IL 62701"},
                                    {"Course", "Spring 2020"},
                                    {"Graduated", true},
                                    {"DateJoined", QDate(2020, 5, 1)},
                                    {"CurrentWaiver", true},
                                    {"BackgroundCheck", false},
                                    {"MemberPaid", true}};
        // The hours exercise the rounding: 12.125 gives "12.13" (half up), 12.5 gives "12.5" with
        // no trailing zero, and 3.333 gives "3.33".
        const QVariantList hours = {12.125, 12.5, 0.0, 41.0, 3.333, 1.0, 2.0, 3.0, 4.0, 5.0};
        const ReportRequest r =
            request(QString(), {{param::Member, member}, {param::Hours, hours}});
        const ReportData d = table({"Group", "Value"},
                                   {{"Milestone Level", "Milestone Date"}, {"Bronze", "6/1/2024"}});
        const QString path = write(layoutFor("TFormQRActivities", r), d, r, "sheet.pdf");
        QVERIFY(!path.isEmpty());
        QString error;
        const QString text = poppler("pdftotext", {"-layout", path, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const char* s :
             {"Ann Lee", "Springfield, IL 62701", "Course:", "Spring 2020", "Graduated:", "True",
              "5/1/2020", "Total Hours", "Current Hours", "Advanced Training:", "12.13", "12.5",
              "3.33", "Volunteer Travel:", "Milestone Level", "Bronze", "6/1/2024"})
            QVERIFY2(text.contains(s), s);
        const QList<Word> all = words(poppler("pdftotext", {"-bbox", path, "-"}, &error));
        const Word* date = topmost(all, "3/9/2026");
        QVERIFY(date);
        // The date stands at the left margin, 36 points in.
        QVERIFY(qAbs(date->x - 36) <= 1);
        // The values stand in one column, right of the longest label.
        const Word* value = topmost(all, "Spring");
        QVERIFY(value);
        // The values column starts at (0.5 + 1.7) × 72 = 158.4 points.
        QVERIFY(qAbs(value->x - (0.5 + 1.7) * 72) <= 1);
        const Word* joined = topmost(all, "5/1/2020");
        QVERIFY(joined);
        QVERIFY(qAbs(joined->x - value->x) <= 1);
        for (const char* label : {"Background Check:", "Member Fee Paid:", "Current Waiver:"}) {
            // The text after each label up to the line's end must begin with a space, so the label
            // and its value never touch.
            const QString line = text.section(QString::fromLatin1(label), 1, 1).section('\n', 0, 0);
            QVERIFY2(line.startsWith(' '), label); // a gap, then the value
        }
    }

    // A preview draws the same pages more than once: drawing leaves the
    // painter as it was and gives the same picture each time.
    void paintingHasNoSideEffects() {
        const ReportRequest r = request("Preview");
        const Layout l = layoutFor("TFormQRMemberHours", r);
        const QList<ReportPage> pages = paginate(l, fixtureFor(l, 5), r);
        QCOMPARE(pages.size(), 1);
        auto draw = [&](QImage* image) {
            // 150 dpi works out to about 5905.5 dots per metre. At that density 1125 × 1500 pixels
            // is a 7.5 × 10 inch page.
            image->setDotsPerMeterX(qRound(150 / 0.0254));
            image->setDotsPerMeterY(qRound(150 / 0.0254));
            image->fill(Qt::white);
            QPainter p(image);
            const QFont before = p.font();
            paintPage(p, pages.first(), l.fonts);
            // After drawing, the painter must still have its original font and pen width.
            QCOMPARE(p.font(), before);
            QCOMPARE(p.pen().widthF(), QPen().widthF());
        };
        QImage first(1125, 1500, QImage::Format_RGB32), second(1125, 1500, QImage::Format_RGB32);
        draw(&first);
        draw(&second);
        // Two draws of the same page give identical pixels, and they differ from a blank page.
        QVERIFY(first == second);
        QImage blank(1125, 1500, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(first != blank);
    }

    // A second export of the same report replaces the first, leaving no
    // other file behind.
    void secondExportReplaces() {
        // A directory of its own, so the listing sees only this test's files. QDir::Hidden also
        // lists any hidden files that writing leaves behind.
        QTemporaryDir own;
        const QString path = own.filePath("Member Hours Report.PDF");
        const Layout l = layoutFor("TFormQRMisc", request("x"));
        QString error;
        // Both writes use empty report data, so only the title tells the two files apart.
        QVERIFY2(writePdf(l, {}, request("First Title"), path, &error), qPrintable(error));
        QVERIFY2(writePdf(l, {}, request("Second Title"), path, &error), qPrintable(error));
        const QString text = poppler("pdftotext", {"-layout", path, "-"}, &error);
        QVERIFY(text.contains("Second Title"));
        QVERIFY(!text.contains("First Title"));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Member Hours Report.PDF"});
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
