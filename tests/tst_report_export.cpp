// Report exports read back: HTML against golden files, RTF through a real
// reader (unrtf) and as raw text, the workbook unzipped and its XML read.
// Set QF_UPDATE_GOLDEN=1 to rewrite the golden files from the present output.

#include "reports/export_file.h"
#include "reports/export_html.h"
#include "reports/export_rtf.h"
#include "reports/export_xlsx.h"
#include "reports/exportmodel.h"
#include "reports/formats.h"
#include "reports/layoutcatalogue.h"
#include "reports/pdfwriter.h"
#include "reports/rtftext.h"
#include "store/jobcontrol.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace qf;
using namespace qf::reports;

namespace {

// Builds a LayoutField whose left edge is at. Alignment, format and wrapping default to left,
// plain and off. The field's own width is left at its default, and columnExtent sets it afterwards
// when a case needs a fixed width.
LayoutField field(double at, const QString& caption, const QString& name, Align align = Align::Left,
                  Format format = Format::Plain, bool wraps = false) {
    LayoutField f;
    f.at = at;
    f.caption = caption;
    f.field = name;
    f.align = align;
    f.format = format;
    f.wraps = wraps;
    return f;
}

// Builds one summary item. Text and Count items need no field, so name defaults to empty. Sum
// items name the column they total.
SummaryItem summaryItem(SummaryItem::Kind kind, double at, const QString& text,
                        const QString& name = {}, Align align = Align::Left) {
    SummaryItem s;
    s.kind = kind;
    s.at = at;
    s.text = text;
    s.field = name;
    s.align = align;
    return s;
}

// Portrait, every kind of value, a summary with sums and a count.
Layout portraitLayout() {
    // Each summary item sits at the same position as a field, so summaryByColumn files it under
    // that column. The count at 5.12 lands under Value, which is why the read-back expects
    // "Records: 3" in the Value cell.
    Layout l;
    l.name = QStringLiteral("Hours");
    // Name wraps, and the Note field holds a value with a newline. Together they test line breaks
    // inside cells in each format.
    l.fields = {
        field(0.05, "Name", "Name", Align::Left, Format::Plain, true),
        field(2.35, "Date", "Date"),
        field(3.31, "Hours", "Hours", Align::Right, Format::Fixed2),
        field(4.30, "Travel", "Travel", Align::Right, Format::Fixed2Blank),
        field(5.12, "Value", "Value", Align::Right, Format::Money),
        field(6.00, "Done", "Done", Align::Center),
        field(6.80, "Note", "Note"),
    };
    // The sums trace through the rows below. Hours is 1.5 + null + 1234.5 = 1236, and Travel is
    // 0.0 + 2.25 + (-1.5) = 0.75, matching "1236.00" and "0.75" in the expected read-backs.
    l.summary = {
        summaryItem(SummaryItem::Text, 0.05, "Total Hours:"),
        summaryItem(SummaryItem::Sum, 3.31, {}, "Hours", Align::Right),
        summaryItem(SummaryItem::Sum, 4.30, {}, "Travel", Align::Right),
        summaryItem(SummaryItem::Count, 5.12, "Records: "),
    };
    return l;
}

ReportData portraitData() {
    ReportData d;
    d.columns = {{"Name", FieldType::Text},  {"Date", FieldType::Date},
                 {"Hours", FieldType::Real}, {"Travel", FieldType::Real},
                 {"Value", FieldType::Real}, {"Done", FieldType::Bool},
                 {"Note", FieldType::Text}};
    // Row one carries HTML specials, a zero Travel that Fixed2Blank leaves blank (D4) and an empty
    // Note (G4). Row two carries RTF specials and nulls for date, Hours, Value and Note. Row three
    // has non-ASCII text, a negative Travel, a null boolean and a two-line note.
    d.rows = {
        {QString("Ann <&> \"Bee\""), QDate(2007, 3, 9), 1.5, 0.0, 12.5, true, QString("")},
        {QString("Curly {}\\ Braces"), QVariant(), QVariant(), 2.25, QVariant(), false, QVariant()},
        {QString::fromUtf8("Zoë — José"), QDate(2020, 12, 31), 1234.5, -1.5, 1234.5, QVariant(),
         QString("two\nlines")},
    };
    return d;
}

// Landscape, no summary.
Layout landscapeLayout() {
    // With Value at 9.01 and no field after it, the last column runs to the landscape right edge
    // and gets width 0.99. There is no summary, so no summary row is written.
    Layout l;
    l.name = QStringLiteral("Donations");
    l.page.landscape = true;
    l.fields = {
        field(0.00, "Name", "Name"),
        field(3.24, "Organization", "Organization"),
        field(6.25, "Item", "Item"),
        field(9.01, "Value", "Value", Align::Right, Format::Money),
    };
    return l;
}

ReportData landscapeData() {
    ReportData d;
    d.columns = {{"Name", FieldType::Text},
                 {"Organization", FieldType::Text},
                 {"Item", FieldType::Text},
                 {"Value", FieldType::Real}};
    d.rows = {{QString("Ann Bee"), QString("Garden Club"), QString("Seeds"), 40.0}};
    return d;
}

// Cards three across, one title line.
Layout gridLayout() {
    // Three cards per row with four data rows gives two grid rows. The second holds a single card,
    // which xlsxGrid checks by expecting B3 to be absent.
    Layout l;
    l.name = QStringLiteral("Cards");
    l.header = HeaderKind::TitleBlock;
    l.columnHeader = false;
    l.isGrid = true;
    l.grid.columns = 3;
    l.grid.cellWidth = 2.5;
    l.grid.lines = {"WholeName", "Address", "CityStateZip"};
    return l;
}

ReportData gridData() {
    ReportData d;
    d.columns = {{"WholeName", FieldType::Text},
                 {"Address", FieldType::Text},
                 {"CityStateZip", FieldType::Text}};
    // The address number is i + 1 and the zip ends in i, so card i reads for example "2 Oak St"
    // with "Austin, TX 78701" for i = 1.
    const QStringList names = {"Ann Bee", "Cy <Dee>", QString::fromUtf8("Zoë José"), "Ed Fay"};
    for (int i = 0; i < names.size(); ++i)
        d.rows.append(
            {names[i], QString("%1 Oak St").arg(i + 1), QString("Austin, TX 7870%1").arg(i)});
    return d;
}

// A layout without captions: no header row.
Layout captionlessLayout() {
    // With columnHeader off and empty captions, the HTML golden shows no header row.
    Layout l;
    l.name = QStringLiteral("Counts");
    l.columnHeader = false;
    l.fields = {field(0.0, {}, "Type"), field(2.0, {}, "Number", Align::Right)};
    return l;
}

ReportData captionlessData() {
    ReportData d;
    d.columns = {{"Type", FieldType::Text}, {"Number", FieldType::Int32}};
    d.rows = {{QString("Members"), 12}, {QString("Applicants"), 3}};
    return d;
}

// The names must match the fixture strings in the _data tables. Any other name falls through to
// the portrait fixture.
Layout fixtureLayout(const QString& name) {
    if (name == QLatin1String("landscape"))
        return landscapeLayout();
    if (name == QLatin1String("cards"))
        return gridLayout();
    if (name == QLatin1String("no captions"))
        return captionlessLayout();
    return portraitLayout();
}

// Same mapping as fixtureLayout, so a fixture name always pairs a layout with the data whose
// columns it names.
ReportData fixtureData(const QString& name) {
    if (name == QLatin1String("landscape"))
        return landscapeData();
    if (name == QLatin1String("cards"))
        return gridData();
    if (name == QLatin1String("no captions"))
        return captionlessData();
    return portraitData();
}

// The title carries & and < to test escaping in each format. printedOn is a fixed date so that the
// golden files and the "3/9/2026" checks do not depend on the day the tests run.
ReportRequest request(FileType type = FileType::Rtf, const QString& path = {}) {
    ReportRequest r;
    r.destination = Destination::File;
    r.fileType = type;
    r.filePath = path;
    r.titleText = QStringLiteral("Member Hours & <Totals>");
    r.datesLine = QStringLiteral("From 1/1/2007 to 12/31/2007");
    r.printedOn = QDate(2026, 3, 9);
    return r;
}

// Runs pdftotext with -layout and "-" so the text arrives on standard output, waiting up to 60
// seconds. On a timeout or non-zero exit it returns a fixed message, so the count checks fail with
// that message printed.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of a reader's text, each row's cells trimmed, without the tab
// the reader starts a table row with.
QStringList cellLines(const QString& text) {
    // Example: "\tA \t B\t" loses its leading tab, splits into "A ", " B" and "", and comes out as
    // "A\tB\t". Empty trailing cells are kept as empty fields.
    QStringList out;
    for (QString line : text.split('\n')) {
        if (line.startsWith('\t'))
            line = line.mid(1);
        QStringList cells = line.split('\t');
        for (QString& c : cells)
            c = c.trimmed();
        out << cells.join('\t');
    }
    return out;
}

// The member summary sheet over a member, ten figures and the milestone and
// certification rows.
Layout memberSheet(const ReportRequest& base) {
    // The member map and hours go in through params, not through ReportData. Certified is a null
    // bool, which the expected rows read back as "False". In the expected rows, entry i of the
    // hours list pairs with entry i + 5: 12.125 with 1.0, 1570.5 with 2.0, and 3.333 with 5.0.
    ReportRequest r = base;
    r.params = {
        {param::Member, QVariantMap{{"WholeName", "Ann Lee"},
                                    {"Address", "1 Main St"},
                                    {"CityStateZip", "Springfield, IL 62701"},
                                    {"Course", "Spring 2020"},
                                    {"Graduated", true},
                                    {"Certified", QVariant(QMetaType::fromType<bool>())},
                                    {"DateJoined", QDate(2020, 5, 1)},
                                    {"MemberPaid", true}}},
        {param::Hours, QVariantList{12.125, 1570.5, 0.0, 41.0, 3.333, 1.0, 2.0, 3.0, 4.0, 5.0}}};
    return layoutFor("TFormQRActivities", r);
}

ReportData memberSheetData() {
    // Only two text columns, both holding already formatted strings. The all-null row lies between
    // the milestone rows and the certification rows, and the expected read-back lists each group
    // under its own heading row.
    ReportData d;
    d.columns = {{"Group", FieldType::Text}, {"Value", FieldType::Text}};
    d.rows = {{QString("Milestone Level"), QString("Milestone Date")},
              {QString("Gold"), QString("6/1/2025")},
              {QString("Bronze"), QString("6/1/2024")},
              {QVariant(), QVariant()},
              {QString("Years Certified"), QString("Certification Date")},
              {QString("2025"), QString("12/1/2025")}};
    return d;
}

// A volunteer event list of three rows whose hours reach 1,570.50.
ReportRequest eventListRequest(FileType type, const QString& path) {
    // The dates line is cleared, so in the workbook the summary follows title, captions and three
    // rows and lands in row 6. RecordCount 3 matches the expected "Total Records: 3".
    ReportRequest r = request(type, path);
    r.datesLine.clear();
    r.params = {{param::ReportType, 9}, {param::RecordCount, 3}};
    return r;
}

ReportData eventListData() {
    ReportData d;
    d.columns = {{"Name", FieldType::Text},
                 {"DateStart", FieldType::Date},
                 {"Hours1", FieldType::Real},
                 {"Hours2", FieldType::Real}};
    // Hours1 sums 1000.5 + 560.0 + 10.0 = 1570.5 and Hours2 sums 1.25 + null + 1.0 = 2.25, the two
    // totals totalsUnderTheirColumns expects.
    d.rows = {{QString("Survey"), QDate(2026, 1, 4), 1000.5, 1.25},
              {QString("Trail"), QDate(2026, 2, 4), 560.0, QVariant()},
              {QString("Talk"), QDate(2026, 3, 4), 10.0, 1.0}};
    return d;
}

QByteArray readAll(const QString& path) {
    // On failure this returns an empty array instead of stopping the test. The golden check
    // therefore treats an empty golden file as missing, and content comparisons fail showing the
    // difference.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString unrtf(const QString& path) {
    // --text asks unrtf for plain text. On failure the returned text starts with "unrtf failed:"
    // and carries standard error, so a contains check fails with the reason printed.
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("unrtf failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray unzipped(const QString& path, const QString& member) {
    // unzip -p writes the named archive member to standard output. A failure returns an empty
    // array, so a stream reader over it sees no elements and the Workbook comes back empty.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// One cell of a worksheet as the workbook stores it.
struct XlsxCell {
    // The t attribute of the c element, used by text() and isNumber().
    QString type; // "s" shared string, "b" boolean, "" number
    // Index into the cellXfs list, which readWorkbook stores as xfNumFmt and xfFont.
    int style = 0;
    // Raw text of the cell's v element. It stays empty when the cell has no v.
    QString value;
};

// The parts of a workbook the tests look at.
struct Workbook {
    // Keyed by the r attribute, so lookups use references such as "C7".
    QHash<QString, XlsxCell> cells; // by reference, "A1"
    // Shared strings in the order their t elements appear; a cell of type "s" holds an index into
    // this list.
    QStringList strings;
    // Parallel lists, one entry per xf inside cellXfs, indexed by a cell's style.
    QList<int> xfNumFmt, xfFont; // per cell style
    // Only formats declared by numFmt elements. Built-in ids have no entry here.
    QHash<int, QString> numFmts;
    // One flag per font in document order, which is the order fontId refers to.
    QList<bool> fontBold;
    // Keyed by the min attribute of each col element.
    QHash<int, double> colWidths; // 1-based column
    // Attributes of the last pageSetup element seen in the sheet.
    QXmlStreamAttributes pageSetup;

    // Only shared-string cells give text. Numbers, booleans and missing cells give an empty
    // string.
    QString text(const QString& ref) const {
        const XlsxCell c = cells.value(ref);
        return c.type == QLatin1String("s") ? strings.value(c.value.toInt()) : QString();
    }
    bool isNumber(const QString& ref) const {
        // A cell present with no t attribute counts as a number even when it has no v, so blank
        // checks look at value separately.
        return cells.contains(ref) && cells.value(ref).type.isEmpty();
    }
    // A missing cell or an empty value converts to 0.0.
    double number(const QString& ref) const { return cells.value(ref).value.toDouble(); }
    // Follows the cell's style to its numFmtId. A built-in id yields "builtin N", so a comparison
    // with a format code fails and shows the id.
    QString numberFormat(const QString& ref) const {
        const int id = xfNumFmt.value(cells.value(ref).style);
        return numFmts.value(id, QStringLiteral("builtin %1").arg(id));
    }
    bool bold(const QString& ref) const {
        // Style to fontId to bold flag. Any missing link falls back to index 0 or false.
        return fontBold.value(xfFont.value(cells.value(ref).style));
    }
};

Workbook readWorkbook(const QString& path) {
    // Reads three archive members in turn: the first sheet for cells, column widths and page
    // setup, the shared strings, and the styles.
    Workbook wb;
    QXmlStreamReader sheet(unzipped(path, "xl/worksheets/sheet1.xml"));
    // Holds the reference of the c element being read, so the v element that follows inside it is
    // stored under that cell.
    QString ref;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        const auto a = sheet.attributes();
        if (sheet.name() == QLatin1String("c")) {
            ref = a.value("r").toString();
            // Creates the entry before the value is known, so a cell with only a style still
            // appears with an empty value.
            wb.cells[ref] = {a.value("t").toString(), a.value("s").toInt(), {}};
        } else if (sheet.name() == QLatin1String("v")) {
            wb.cells[ref].value = sheet.readElementText();
        } else if (sheet.name() == QLatin1String("col")) {
            // A col element covering several columns is recorded only under its first column.
            wb.colWidths[a.value("min").toInt()] = a.value("width").toDouble();
        } else if (sheet.name() == QLatin1String("pageSetup")) {
            wb.pageSetup = a;
        }
    }
    QXmlStreamReader strings(unzipped(path, "xl/sharedStrings.xml"));
    // Every t element counts as one string, in document order.
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == QLatin1String("t"))
            wb.strings << strings.readElementText();
    }
    QXmlStreamReader styles(unzipped(path, "xl/styles.xml"));
    // xf elements also occur outside cellXfs, so inXfs keeps only those of cellXfs. inFont scopes
    // b to the font being read.
    bool inXfs = false, inFont = false;
    while (!styles.atEnd()) {
        styles.readNext();
        // End tags are checked before the start-element filter below, because that filter skips
        // them.
        if (styles.isEndElement() && styles.name() == QLatin1String("cellXfs"))
            inXfs = false;
        if (styles.isEndElement() && styles.name() == QLatin1String("font"))
            inFont = false;
        if (!styles.isStartElement())
            continue;
        const auto a = styles.attributes();
        if (styles.name() == QLatin1String("numFmt"))
            wb.numFmts[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        else if (styles.name() == QLatin1String("cellXfs"))
            inXfs = true;
        else if (inXfs && styles.name() == QLatin1String("xf")) {
            wb.xfNumFmt << a.value("numFmtId").toInt();
            wb.xfFont << a.value("fontId").toInt();
        } else if (styles.name() == QLatin1String("font")) {
            // Each font start appends a false flag, and a b inside it flips that last flag to
            // true.
            inFont = true;
            wb.fontBold << false;
        } else if (inFont && styles.name() == QLatin1String("b"))
            wb.fontBold.last() = true;
    }
    return wb;
}

// The width a column of so many characters is stored with (the characters
// plus the cell padding, in 1/256 of a character).
double storedColumnWidth(double characters) {
    // Example: 10 characters gives int(70.5) + 5 = 75, then floor(75 / 7 * 256) / 256 = 2742 / 256
    // = 10.7109375.
    const int pixels = int(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7.0 * 256) / 256;
}

} // namespace

class TestReportExport : public QObject {
    Q_OBJECT
private slots:
    void columnExtent_data();
    void columnExtent();
    void summaryPlacement_data();
    void summaryPlacement();
    void htmlGolden_data();
    void htmlGolden();
    void rtfEscapes_data();
    void rtfEscapes();
    void rtfReadBack_data();
    void rtfReadBack();
    void rtfRaw_data();
    void rtfRaw();
    void xlsxCells_data();
    void xlsxCells();
    void xlsxPage_data();
    void xlsxPage();
    void xlsxGrid();
    void emptyResultPrintsCaptions_data();
    void emptyResultPrintsCaptions();
    void secondExportReplacesFirst_data();
    void secondExportReplacesFirst();
    void failedExportLeavesNoFile_data();
    void failedExportLeavesNoFile();
    void cancelledExportKeepsTheEarlierFile_data();
    void cancelledExportKeepsTheEarlierFile();
    void pdfDispatch();
    void fileNames_data();
    void fileNames();
    void totalsUnderTheirColumns_data();
    void totalsUnderTheirColumns();
    void printedDateAndPage();
    void memberSheetAsTables_data();
    void memberSheetAsTables();
    void twoDecimalRounding_data();
    void twoDecimalRounding();
    void totalsAreExactDecimals();
    void oneRoundingInEveryFormat_data();
    void oneRoundingInEveryFormat();

private:
    // One temporary folder for the whole run, shared by every test that calls exported. Exports
    // with the same name and type replace each other there.
    QTemporaryDir dir_;
    QString exported(const Layout& layout, const ReportData& data, FileType type,
                     const QString& name);
};

QString TestReportExport::exported(const Layout& layout, const ReportData& data, FileType type,
                                   const QString& name) {
    // The file name comes from exportFileName, the same function fileNames checks, so the
    // extension is the upper-case one that htmlGolden and xlsxCells expect.
    const QString path = exportFileName(dir_.path(), name, type);
    QString error;
    // Failure returns an empty path after a warning with the error text. Callers check for the
    // empty path before reading the file.
    if (!exportReport(layout, data, request(type, path), &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return path;
}

void TestReportExport::columnExtent_data() {
    // Each row lists field positions, their own widths (0 for none), the orientation and the
    // expected column widths. Columns keep the fields' order.
    QTest::addColumn<QList<double>>("ats");
    QTest::addColumn<QList<double>>("ownWidths");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QList<double>>("widths");
    // 2.35 - 0.05 = 2.30, 6.82 - 2.35 = 4.47, and the last column runs to the portrait right edge,
    // 7.5 - 6.82 = 0.68.
    QTest::newRow("to the next field and the margin")
        << QList<double>{0.05, 2.35, 6.82} << QList<double>{0, 0, 0} << false
        << QList<double>{2.30, 4.47, 0.68};
    // The own width 1.0 is kept, the next column runs 5.0 - 2.0 = 3.0, and the last runs 7.5 - 5.0
    // = 2.5.
    QTest::newRow("own width kept") << QList<double>{0, 2.0, 5.0} << QList<double>{1.0, 0, 0}
                                    << false << QList<double>{1.0, 3.0, 2.5};
    // The landscape right edge is 10, so 9.01 leaves 0.99.
    QTest::newRow("landscape margin")
        << QList<double>{0, 9.01} << QList<double>{0, 0} << true << QList<double>{9.01, 0.99};
    // The first field at 4.0 runs to the edge, 3.5. The one at 0.0 stops at 4.0, the next field by
    // position, not by order in the list.
    QTest::newRow("fields out of order")
        << QList<double>{4.0, 0.0} << QList<double>{0, 0} << false << QList<double>{3.5, 4.0};
}

void TestReportExport::columnExtent() {
    QFETCH(QList<double>, ats);
    QFETCH(QList<double>, ownWidths);
    QFETCH(bool, landscape);
    QFETCH(QList<double>, widths);
    Layout l;
    l.page.landscape = landscape;
    // Fields get names F0, F1 and so on and no captions. Only position and own width vary.
    for (int i = 0; i < ats.size(); ++i) {
        LayoutField f = field(ats[i], {}, QString("F%1").arg(i));
        f.width = ownWidths[i];
        l.fields << f;
    }
    const QList<ExportColumn> columns = exportColumns(l);
    QCOMPARE(columns.size(), widths.size());
    for (int i = 0; i < widths.size(); ++i) {
        // The left edge is copied from the field, so an exact comparison is used. Widths come from
        // subtractions and are compared within 1e-9.
        QCOMPARE(columns[i].left, ats[i]);
        QVERIFY2(qAbs(columns[i].width - widths[i]) < 1e-9,
                 qPrintable(QString("column %1: %2").arg(i).arg(columns[i].width)));
    }
}

void TestReportExport::summaryPlacement_data() {
    // Each row gives a summary position and the column index expected to hold the single item.
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("column");
    // Columns at 0.05, 2.35 and 4.74.
    QTest::newRow("before the first column") << 0.0 << 0;
    QTest::newRow("at the first column") << 0.05 << 0;
    QTest::newRow("inside the first column") << 1.9 << 0;
    QTest::newRow("at a column") << 2.35 << 1;
    QTest::newRow("inside the last column") << 6.0 << 2;
}

void TestReportExport::summaryPlacement() {
    QFETCH(double, at);
    QFETCH(int, column);
    // Three fields give three columns. The item goes to the column whose span holds its position,
    // and a position before the first column still goes to column 0.
    Layout l;
    l.fields = {field(0.05, "Name", "Name"), field(2.35, "Date", "Date"),
                field(4.74, "Hours", "Hours")};
    l.summary = {summaryItem(SummaryItem::Text, at, "Total:")};
    const QList<QList<SummaryItem>> cells = summaryByColumn(l, exportColumns(l));
    QCOMPARE(cells.size(), 3);
    // Every other column must stay empty, so an item filed twice or dropped also fails.
    for (int c = 0; c < cells.size(); ++c)
        QCOMPARE(cells[c].size(), c == column ? 1 : 0);
}

void TestReportExport::htmlGolden_data() {
    // Golden files live in the golden test-data folder found by QFINDTESTDATA.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("golden");
    QTest::newRow("portrait") << QString("portrait") << "export_portrait.html";
    QTest::newRow("landscape") << QString("landscape") << "export_landscape.html";
    QTest::newRow("cards") << QString("cards") << "export_cards.html";
    QTest::newRow("no captions") << QString("no captions") << "export_nocaptions.html";
}

void TestReportExport::htmlGolden() {
    QFETCH(QString, fixture);
    const Layout layout = fixtureLayout(fixture);
    const ReportData data = fixtureData(fixture);
    QFETCH(QString, golden);
    const QString path = exported(layout, data, FileType::Html, layout.name);
    QVERIFY(!path.isEmpty());
    // The extension is upper-case, as exportFileName builds it.
    QVERIFY(path.endsWith(".HTML"));
    const QByteArray html = readAll(path);
    const QString goldenPath = QDir(QFINDTESTDATA("golden")).filePath(golden);
    // With the variable set, the present output is written over the golden file before the
    // comparison, so the comparison then passes and the file can be reviewed as a diff.
    if (qEnvironmentVariableIsSet("QF_UPDATE_GOLDEN")) {
        QFile out(goldenPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(html);
    }
    const QByteArray expected = readAll(goldenPath);
    QVERIFY2(!expected.isEmpty(), qPrintable("missing " + goldenPath));
    // Comparing as strings shows the differing text when the check fails, not only byte offsets.
    QCOMPARE(QString::fromUtf8(html), QString::fromUtf8(expected));
}

void TestReportExport::rtfEscapes_data() {
    // Each row pairs plain text with the bytes rtfText must produce.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("plain") << "Ann Bee" << QByteArray("Ann Bee");
    QTest::newRow("braces and backslash") << "{a}\\b" << QByteArray("\\{a\\}\\\\b");
    QTest::newRow("latin") << QString::fromUtf8("Zoë") << QByteArray("Zo\\u235?");
    QTest::newRow("em dash") << QString::fromUtf8("a — b") << QByteArray("a \\u8212? b");
    QTest::newRow("above 32767") << QString(QChar(0xFFE6)) << QByteArray("\\u-26?");
    // A character outside the basic plane is written as its two UTF-16 halves, each as a signed
    // number like the row above.
    QTest::newRow("outside the basic plane")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("\\u-10179?\\u-8704?");
    // Both \n and \r\n become a single \line, so "a\nb\r\nc" has two breaks.
    QTest::newRow("line breaks") << "a\nb\r\nc" << QByteArray("a\\line b\\line c");
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
}

void TestReportExport::rtfEscapes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(rtfText(text), rtf);
}

void TestReportExport::rtfReadBack_data() {
    // Expected lines after the leading tab is removed. Cells are not trimmed here, so spacing
    // inside cells must match exactly.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("lines");
    // Each non-ASCII character reads back as "?". The note's newline splits its row over two
    // lines, and the summary line puts "Records: 3" in the Value cell.
    QTest::newRow("portrait") << QString("portrait")
                              << QStringList{
                                     "Member Hours & <Totals>",
                                     "From 1/1/2007 to 12/31/2007",
                                     "Name\tDate\tHours\tTravel\tValue\tDone\tNote",
                                     "Ann <&> \"Bee\"\t3/9/2007\t1.50\t\t$12.50\tTrue\t",
                                     "Curly {}\\ Braces\t\t0.00\t2.25\t\tFalse\t",
                                     "Zo? ? Jos?\t12/31/2020\t1234.50\t1.50\t$1,234.50\t\ttwo",
                                     "lines",
                                     "Total Hours:\t\t1236.00\t0.75\tRecords: 3\t\t"};
    QTest::newRow("landscape") << QString("landscape")
                               << QStringList{"Name\tOrganization\tItem\tValue",
                                              "Ann Bee\tGarden Club\tSeeds\t$40.00"};
    // Three cards share a table row and each card has three lines, so the reader's text joins
    // lines of neighbouring cards. "Austin, TX 78700\tCy <Dee>" is the first card's last line
    // beside the second card's first, and the two trailing tabs follow Ed Fay's card in a row with
    // one card.
    QTest::newRow("cards") << QString("cards")
                           << QStringList{
                                  "Member Hours & <Totals>",    "Ann Bee",          "1 Oak St",
                                  "Austin, TX 78700\tCy <Dee>", "Austin, TX 78702", "Ed Fay",
                                  "Austin, TX 78703\t\t"};
}

void TestReportExport::rtfReadBack() {
    // Every expected line must appear somewhere in the text; their order and any extra lines are
    // not checked.
    QFETCH(QString, fixture);
    const Layout layout = fixtureLayout(fixture);
    const ReportData data = fixtureData(fixture);
    QFETCH(QStringList, lines);
    const QString path = exported(layout, data, FileType::Rtf, layout.name);
    QVERIFY(!path.isEmpty());
    const QString text = unrtf(path);
    // The reader starts each table row with a tab.
    QStringList read;
    // Tabs are stripped only from the start of a line; tabs between cells stay.
    for (const QString& line : text.split('\n'))
        read << (line.startsWith('\t') ? line.mid(1) : line);
    for (const QString& line : lines)
        QVERIFY2(read.contains(line), qPrintable("missing: " + line + "\nin:\n" + text));
}

void TestReportExport::rtfRaw_data() {
    // Byte pieces that must occur somewhere in the raw RTF.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArrayList>("pieces");
    // RTF measures in twips, 1440 per inch. 720 is a half-inch margin, cellx3384 is 2.35 × 1440,
    // the first field's right edge, and cellx10800 is the 7.5 inch right edge.
    QTest::newRow("portrait")
        << QString("portrait")
        << QByteArrayList{"{\\rtf1\\ansi",
                          "{\\fonttbl{\\f0\\froman\\fcharset0 DejaVu Serif;}}",
                          "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720\n",
                          "\\trleft14\\cellx3384\\cellx4766\\cellx6192\\cellx7373\\cellx8640"
                          "\\cellx9792\\cellx10800\n",
                          "\\qr\\fs22\\b Hours\\cell",
                          "\\qc\\fs22\\b0 True\\cell",
                          "Zo\\u235? \\u8212? Jos\\u233?",
                          "Curly \\{\\}\\\\ Braces",
                          "two\\line lines",
                          "\\qc\\f0\\fs30\\b Member Hours & <Totals>\\b0\\par"};
    QTest::newRow("landscape")
        << QString("landscape")
        << QByteArrayList{"\\paperw15840\\paperh12240", "\\landscape",
                          "\\trleft-58\\cellx4666\\cellx9000\\cellx12974\\cellx14400\n"};
    // Three cards of 2.5 inches end at 3600, 7200 and 10800 twips, and each card's lines are
    // joined by \line inside one cell.
    QTest::newRow("cards") << QString("cards")
                           << QByteArrayList{"\\cellx3600\\cellx7200\\cellx10800\n",
                                             "Ann Bee\\line 1 Oak St\\line Austin, TX 78700\\cell",
                                             "Zo\\u235? Jos\\u233?"};
}

void TestReportExport::rtfRaw() {
    QFETCH(QString, fixture);
    const Layout layout = fixtureLayout(fixture);
    const ReportData data = fixtureData(fixture);
    QFETCH(QByteArrayList, pieces);
    const QString path = exported(layout, data, FileType::Rtf, layout.name);
    QVERIFY(!path.isEmpty());
    const QByteArray rtf = readAll(path);
    for (const QByteArray& piece : pieces)
        QVERIFY2(rtf.contains(piece), piece.constData());
    // For landscape fixtures the paper size must come before the first \pard; for portrait the
    // check passes at once.
    QVERIFY(!layout.page.landscape || rtf.indexOf("\\paperw") < rtf.indexOf("\\pard"));
    for (char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "the document is 7-bit");
}

void TestReportExport::xlsxCells_data() {
    // Each row names a cell, what it must hold, its value and, when not empty, its number format.
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("kind"); // text, number, blank
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    // Rows 1 and 2 are the headings, 3 the captions, 4 to 6 the rows, 7 the summary.
    QTest::newRow("title") << "A1"
                           << "text"
                           << "Member Hours & <Totals>"
                           << "";
    QTest::newRow("dates line") << "A2"
                                << "text"
                                << "From 1/1/2007 to 12/31/2007"
                                << "";
    QTest::newRow("caption") << "A3"
                             << "text"
                             << "Name"
                             << "";
    QTest::newRow("caption right") << "C3"
                                   << "text"
                                   << "Hours"
                                   << "";
    QTest::newRow("escaped name") << "A4"
                                  << "text"
                                  << "Ann <&> \"Bee\""
                                  << "";
    QTest::newRow("non-ASCII name") << "A6"
                                    << "text" << QString::fromUtf8("Zoë — José") << "";
    // The date is stored as a day number with a date format, not as text.
    QTest::newRow("date") << "B4"
                          << "number"
                          << "39150"
                          << "m/d/yyyy";
    QTest::newRow("null date") << "B5"
                               << "blank"
                               << ""
                               << "";
    QTest::newRow("fixed") << "C4"
                           << "number"
                           << "1.5"
                           << "0.00";
    // A null in a Fixed2 column is written as 0 with the 0.00 format, while Fixed2Blank and Money
    // leave nulls blank.
    QTest::newRow("fixed null") << "C5"
                                << "number"
                                << "0"
                                << "0.00";
    // Fixed2Blank writes no value for zero.
    QTest::newRow("fixed-blank zero") << "D4"
                                      << "blank"
                                      << ""
                                      << "";
    QTest::newRow("fixed-blank") << "D5"
                                 << "number"
                                 << "2.25"
                                 << "0.00";
    QTest::newRow("fixed-blank negative") << "D6"
                                          << "number"
                                          << "1.5"
                                          << "0.00";
    QTest::newRow("money") << "E4"
                           << "number"
                           << "12.5"
                           << "$#,##0.00_);($#,##0.00)";
    QTest::newRow("money null") << "E5"
                                << "blank"
                                << ""
                                << "";
    // Booleans are written as the words True and False in shared strings, not as boolean cells.
    QTest::newRow("true") << "F4"
                          << "text"
                          << "True"
                          << "";
    QTest::newRow("false") << "F5"
                           << "text"
                           << "False"
                           << "";
    QTest::newRow("null boolean") << "F6"
                                  << "blank"
                                  << ""
                                  << "";
    QTest::newRow("empty text") << "G4"
                                << "blank"
                                << ""
                                << "";
    QTest::newRow("two lines") << "G6"
                               << "text"
                               << "two\nlines"
                               << "";
    QTest::newRow("summary text") << "A7"
                                  << "text"
                                  << "Total Hours:"
                                  << "";
    // 1.5 + 1234.5 = 1236 is stored as a number in the Hours column's format.
    QTest::newRow("summary sum") << "C7"
                                 << "number"
                                 << "1236"
                                 << "0.00";
    // The Travel total 0.75 takes the 0.00 format even though its column is Fixed2Blank.
    QTest::newRow("summary sum blank format") << "D7"
                                              << "number"
                                              << "0.75"
                                              << "0.00";
    QTest::newRow("summary count") << "E7"
                                   << "text"
                                   << "Records: 3"
                                   << "";
}

void TestReportExport::xlsxCells() {
    QFETCH(QString, ref);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, format);
    // Every row of the table exports the same workbook again into "Cells" in dir_ and checks one
    // cell of it.
    const QString path = exported(portraitLayout(), portraitData(), FileType::Xls, "Cells");
    QVERIFY(!path.isEmpty());
    QVERIFY(path.endsWith(".XLSX"));
    const Workbook wb = readWorkbook(path);
    // Blank means either no cell or a cell without a value, so a styled empty cell passes.
    if (kind == "blank") {
        QVERIFY2(!wb.cells.contains(ref) || wb.cells.value(ref).value.isEmpty(), qPrintable(ref));
        return;
    }
    if (kind == "text") {
        QCOMPARE(wb.text(ref), value);
    } else {
        QVERIFY2(wb.isNumber(ref), qPrintable(ref + " is not a number"));
        // Numbers compare as doubles, so "1236" and 1236.0 match.
        QCOMPARE(wb.number(ref), value.toDouble());
    }
    if (!format.isEmpty())
        QCOMPARE(wb.numberFormat(ref), format);
    // Only the title, the dates line and row 3, which holds the captions, are bold.
    QCOMPARE(wb.bold(ref), ref.endsWith('3') || ref == "A1" || ref == "A2");
}

void TestReportExport::xlsxPage_data() {
    // Expected orientation and column widths in inches for each fixture.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QList<double>>("inches");
    // Widths follow exportColumns: 2.35 - 0.05 = 2.30, 3.31 - 2.35 = 0.96, and so on to 7.5 - 6.80
    // = 0.70 for Note.
    QTest::newRow("portrait") << QString("portrait") << "portrait"
                              << QList<double>{2.30, 0.96, 0.99, 0.82, 0.88, 0.80, 0.70};
    // 3.24 - 0 = 3.24, 6.25 - 3.24 = 3.01, 9.01 - 6.25 = 2.76, and 10 - 9.01 = 0.99.
    QTest::newRow("landscape") << QString("landscape") << "landscape"
                               << QList<double>{3.24, 3.01, 2.76, 0.99};
}

void TestReportExport::xlsxPage() {
    QFETCH(QString, fixture);
    const Layout layout = fixtureLayout(fixture);
    const ReportData data = fixtureData(fixture);
    QFETCH(QString, orientation);
    QFETCH(QList<double>, inches);
    const QString path = exported(layout, data, FileType::Xls, layout.name);
    QVERIFY(!path.isEmpty());
    const Workbook wb = readWorkbook(path);
    // Only the paperSize attribute's text is compared, against "1".
    QCOMPARE(wb.pageSetup.value("paperSize").toString(), QString("1"));
    QCOMPARE(wb.pageSetup.value("orientation").toString(), orientation);
    // Column c + 1 holds column c's width, converted to characters with CharactersPerInch and then
    // to the stored width, within 0.01.
    for (int c = 0; c < inches.size(); ++c)
        QVERIFY2(qAbs(wb.colWidths.value(c + 1) -
                      storedColumnWidth(inches[c] * CharactersPerInch)) < 0.01,
                 qPrintable(QString("column %1: %2").arg(c + 1).arg(wb.colWidths.value(c + 1))));
}

void TestReportExport::xlsxGrid() {
    // Row 1 holds the title. Each card is one cell whose three lines are joined by newlines.
    const QString path = exported(gridLayout(), gridData(), FileType::Xls, "Cards");
    QVERIFY(!path.isEmpty());
    const Workbook wb = readWorkbook(path);
    QCOMPARE(wb.text("A1"), QString("Member Hours & <Totals>"));
    QCOMPARE(wb.text("A2"), QString("Ann Bee\n1 Oak St\nAustin, TX 78700"));
    // The third card of the first grid row lands in column C.
    QCOMPARE(wb.text("C2"), QString::fromUtf8("Zoë José\n3 Oak St\nAustin, TX 78702"));
    QCOMPARE(wb.text("A3"), QString("Ed Fay\n4 Oak St\nAustin, TX 78703"));
    // The fourth card alone fills row 3, so no cell follows it.
    QVERIFY(!wb.cells.contains("B3"));
}

void TestReportExport::emptyResultPrintsCaptions_data() {
    // The type is stored as an int and cast back in the test; PDF is not among the rows.
    QTest::addColumn<int>("typeIndex");
    QTest::newRow("HTML") << int(FileType::Html);
    QTest::newRow("RTF") << int(FileType::Rtf);
    QTest::newRow("XLS") << int(FileType::Xls);
}

void TestReportExport::emptyResultPrintsCaptions() {
    QFETCH(int, typeIndex);
    const auto type = FileType(typeIndex);
    // The columns are kept and only the rows are cleared, so the captions and summary still have
    // their fields.
    ReportData empty = portraitData();
    empty.rows.clear();
    const QString path = exported(portraitLayout(), empty, type, "Empty");
    QVERIFY(!path.isEmpty());
    switch (type) {
    case FileType::Html: {
        const QString html = QString::fromUtf8(readAll(path));
        QVERIFY(html.contains("<th>Name</th>"));
        // The Hours caption carries right alignment and no-wrap classes from its field.
        QVERIFY(html.contains("<th class=\"r nw\">Hours</th>"));
        QVERIFY(html.contains("<td class=\"nw\">Total Hours:</td>"));
        break;
    }
    case FileType::Rtf:
        QVERIFY(unrtf(path).contains("Name\tDate\tHours\tTravel\tValue\tDone\tNote"));
        break;
    case FileType::Xls: {
        const Workbook wb = readWorkbook(path);
        QCOMPARE(wb.text("A3"), QString("Name"));
        QCOMPARE(wb.text("G3"), QString("Note"));
        // The summary row follows the captions in row 4. With no rows the sum is 0 and the count
        // reads "Records: 0".
        QCOMPARE(wb.number("C4"), 0.0);
        QCOMPARE(wb.text("E4"), QString("Records: 0"));
        break;
    }
    // The Pdf case is present only so the switch covers every FileType.
    case FileType::Pdf:
        break;
    }
}

void TestReportExport::secondExportReplacesFirst_data() {
    // Reuses the same three rows: HTML, RTF and workbook.
    emptyResultPrintsCaptions_data();
}

void TestReportExport::secondExportReplacesFirst() {
    QFETCH(int, typeIndex);
    const auto type = FileType(typeIndex);
    // A folder of its own, so the file listing at the end can only hold this report.
    QTemporaryDir folder;
    const QString path = exportFileName(folder.path(), "Again Report", type);
    ReportRequest first = request(type, path);
    first.titleText = "First Title";
    ReportRequest second = request(type, path);
    second.titleText = "Second Title";
    QString error;
    // The first export writes the report with "First Title"; the second one writes to the same
    // path.
    QVERIFY2(exportReport(landscapeLayout(), landscapeData(), first, &error), qPrintable(error));
    // Readable as any file the user makes there, whatever way it was written.
    QFile plain(folder.filePath("plain"));
    // A file made with QFile in the same folder gets the rights the process gives new files, and
    // the export must give the same.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QCOMPARE(QFile::permissions(path), QFile::permissions(plain.fileName()));
    QVERIFY(plain.remove());
    // The file replaced keeps the rights it was given.
    const auto given = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Owner and group may read and write, rights the second export must carry over to the file it
    // writes.
    QVERIFY(QFile::setPermissions(path, given));
    QVERIFY2(exportReport(landscapeLayout(), landscapeData(), second, &error), qPrintable(error));
    QCOMPARE(QFile::permissions(path), given);
    // Hidden files are listed too, so any leftover temporary file fails the check.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
    // In the workbook the title sits in the shared strings, so that archive member is read; the
    // other types are read as the whole file.
    const QByteArray content =
        type == FileType::Xls ? unzipped(path, "xl/sharedStrings.xml") : readAll(path);
    QVERIFY(content.contains("Second Title"));
    QVERIFY(!content.contains("First Title"));
}

// A cancel (a PDF after any page, the other types before writing) leaves the
// file written before as it was and nothing beside it; the progress counts
// the PDF's pages.
void TestReportExport::cancelledExportKeepsTheEarlierFile_data() {
    // Cases for a cancel during an export, each with the number of progress reports before the
    // cancel.
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("after"); // progress reports before the cancel
    // A negative value cancels once the number of reports equals the last reported total.
    QTest::newRow("pdf at once") << int(FileType::Pdf) << 1;
    QTest::newRow("pdf after a page") << int(FileType::Pdf) << 2;
    QTest::newRow("pdf before its last page") << int(FileType::Pdf) << -1;
    QTest::newRow("rtf") << int(FileType::Rtf) << 1;
    QTest::newRow("html") << int(FileType::Html) << 1;
    QTest::newRow("xls") << int(FileType::Xls) << 1;
}

void TestReportExport::cancelledExportKeepsTheEarlierFile() {
    QFETCH(int, typeIndex);
    QFETCH(int, after);
    const auto type = FileType(typeIndex);
    QTemporaryDir folder;
    const QString path = exportFileName(folder.path(), "Long Report", type);
    // 3 + 300 rows, so the second export has far more work than the first.
    ReportData data = portraitData();
    for (int i = 0; i < 300; ++i)
        data.rows << portraitData().rows[i % 3];
    QString error;
    // The first export uses the three-row data and no job control, and its bytes become the
    // baseline.
    QVERIFY2(exportReport(portraitLayout(), portraitData(), request(type, path), &error),
             qPrintable(error));
    const QByteArray before = readAll(path);

    QList<qint64> done;
    qint64 total = 0;
    JobControl control;
    // Records each progress value and keeps the latest total.
    control.advanced = [&](qint64 d, qint64 t) {
        done << d;
        total = t;
    };
    // Cancels when the number of reports so far equals after, or the total when after is negative.
    control.cancelRequested = [&] { return done.size() == (after < 0 ? total : after); };
    QVERIFY(!exportReport(portraitLayout(), data, request(type, path), &error, control));
    // The error must be exactly the cancel message, not a write failure.
    QCOMPARE(error, QString::fromLatin1(ReportCancelledMessage));
    if (type == FileType::Pdf)
        QVERIFY2(total > 3, qPrintable(QString::number(total)));
    // The earlier file is unchanged byte for byte, and the listing shows no other file beside it.
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
}

void TestReportExport::failedExportLeavesNoFile_data() {
    // Same three types as emptyResultPrintsCaptions.
    emptyResultPrintsCaptions_data();
}

void TestReportExport::failedExportLeavesNoFile() {
    QFETCH(int, typeIndex);
    const auto type = FileType(typeIndex);
    QTemporaryDir folder;
    // A folder where the file should go: nothing can be renamed onto it.
    const QString path = exportFileName(folder.path(), "Blocked Report", type);
    // A folder takes the report's name, so the export cannot put its file there.
    QVERIFY(QDir().mkdir(path));
    QString error;
    QVERIFY(!exportReport(landscapeLayout(), landscapeData(), request(type, path), &error));
    // The error must name the path and the folder must hold only that directory. AllEntries lists
    // leftover files and folders alike.
    QVERIFY(error.contains(path));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
    // A folder that does not exist.
    const QString missing = folder.filePath("no such folder/Report.RTF");
    error.clear();
    // Whatever the type, the path ends in .RTF; the export must fail, name the path and create
    // nothing.
    QVERIFY(!exportReport(landscapeLayout(), landscapeData(), request(type, missing), &error));
    QVERIFY2(error.contains(missing), qPrintable(error));
    QVERIFY(!QFile::exists(missing));
}

void TestReportExport::pdfDispatch() {
    // PDF output goes through exportReport like the other types; here only the file's leading %PDF
    // bytes are checked.
    const QString path = exportFileName(dir_.path(), "Pdf Report", FileType::Pdf);
    QString error;
    const bool written =
        exportReport(landscapeLayout(), landscapeData(), request(FileType::Pdf, path), &error);
    QVERIFY2(written, qPrintable(error));
    QVERIFY(readAll(path).startsWith("%PDF"));
}

void TestReportExport::fileNames_data() {
    // Each row gives a folder, a base name and a type, and the exact path exportFileName must
    // return.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("path");
    QTest::newRow("names and addresses")
        << "/tmp/Quillfern"
        << "Members Report" << int(FileType::Pdf) << "/tmp/Quillfern/Members Report.PDF";
    QTest::newRow("miscellaneous")
        << "/tmp/Quillfern"
        << "Member Hours Report" << int(FileType::Xls) << "/tmp/Quillfern/Member Hours Report.XLSX";
    // A trailing slash on the folder is not doubled in the result.
    QTest::newRow("member reports")
        << "/tmp/Quillfern/"
        << "Summary Report" << int(FileType::Rtf) << "/tmp/Quillfern/Summary Report.RTF";
    // Slashes in the base name become hyphens, so "3/14/2008" turns into "3-14-2008".
    QTest::newRow("attendance date") << "/tmp/Quillfern"
                                     << "3/14/2008 Attendance" << int(FileType::Html)
                                     << "/tmp/Quillfern/3-14-2008 Attendance.HTML";
    // A backslash is replaced by a hyphen too.
    QTest::newRow("attendance backslash") << "/tmp/Quillfern"
                                          << "Birds A\\B 3/14/2008 Attendance" << int(FileType::Rtf)
                                          << "/tmp/Quillfern/Birds A-B 3-14-2008 Attendance.RTF";
}

void TestReportExport::fileNames() {
    QFETCH(QString, folder);
    QFETCH(QString, base);
    QFETCH(int, typeIndex);
    const auto type = FileType(typeIndex);
    QFETCH(QString, path);
    QCOMPARE(exportFileName(folder, base, type), path);
}

// Each summary item under the column it belongs to: the record count under
// the names, "Total Hours:" beside the hours, each total under its column;
// in the workbook the totals are numbers with the column's format.
void TestReportExport::totalsUnderTheirColumns_data() {
    // The same summary is checked in HTML, RTF and the workbook.
    QTest::addColumn<int>("type");
    QTest::newRow("html") << int(FileType::Html);
    QTest::newRow("rtf") << int(FileType::Rtf);
    QTest::newRow("workbook") << int(FileType::Xls);
}

void TestReportExport::totalsUnderTheirColumns() {
    QFETCH(int, type);
    const FileType t = FileType(type);
    const QString path = exportFileName(dir_.path(), "Totals", t);
    const ReportRequest r = eventListRequest(t, path);
    QString error;
    // The layout comes from layoutFor with the event-list request, so its summary items are the
    // ones under test.
    QVERIFY2(exportReport(layoutFor("TFormQREventList", r), eventListData(), r, &error),
             qPrintable(error));
    // Expected summary cells in column order: Name, DateStart, Hours1, Hours2.
    const QStringList expected = {"Total Records: 3", "Total Hours:", "1570.50", "2.25"};
    if (t == FileType::Html) {
        const QString html = QString::fromUtf8(readAll(path));
        // Takes the text after the first summary row's opening tag up to its closing tag.
        const QString row = html.section("<tr class=\"summary\">", 1).section("</tr>", 0, 0);
        // Captures each cell's text with a lazy match. The pattern has no dot-all option, so cell
        // text must not span lines.
        static const QRegularExpression cell("<td[^>]*>(.*?)</td>");
        QStringList cells;
        for (auto it = cell.globalMatch(row); it.hasNext();)
            cells << it.next().captured(1).trimmed();
        QCOMPARE(cells, expected);
    } else if (t == FileType::Rtf) {
        const QString text = unrtf(path);
        // cellLines strips the reader's leading tab and trims each cell, so padding in the RTF
        // does not matter.
        QVERIFY2(cellLines(text).contains(expected.join('\t')), qPrintable(text));
    } else {
        const Workbook wb = readWorkbook(path);
        // Title, captions, three rows, then the summary in row 6.
        QCOMPARE(wb.text("A6"), expected[0]);
        // Trimmed because the label cell may carry spaces.
        QCOMPARE(wb.text("B6").trimmed(), expected[1]);
        // Both totals must be numbers in the 0.00 format, not formatted text.
        for (const char* ref : {"C6", "D6"}) {
            QVERIFY2(wb.isNumber(ref), ref);
            QCOMPARE(wb.numberFormat(ref), QString("0.00"));
        }
        QCOMPARE(wb.number("C6"), 1570.5);
        QCOMPARE(wb.number("D6"), 2.25);
    }
}

// The printing date where the page header has it, in every format; RTF
// numbers its pages in the page header and repeats the captions on each
// page.
void TestReportExport::printedDateAndPage() {
    // One fixture exported as HTML, RTF and workbook, each under the name "Printed".
    const Layout layout = portraitLayout();
    const ReportData data = portraitData();
    const QString html =
        QString::fromUtf8(readAll(exported(layout, data, FileType::Html, "Printed")));
    // The printed date sits in a right-aligned paragraph.
    QVERIFY2(html.contains("<p class=\"printed r\">3/9/2026</p>"), qPrintable(html));

    const QString rtfPath = exported(layout, data, FileType::Rtf, "Printed");
    const QByteArray rtf = readAll(rtfPath);
    // The date must follow the start of the header group, and the page number is a PAGE field
    // inside it.
    QVERIFY(rtf.contains("{\\header"));
    QVERIFY(rtf.contains("Page: {\\field{\\*\\fldinst PAGE }"));
    QVERIFY(rtf.indexOf("3/9/2026") > rtf.indexOf("{\\header"));
    // The caption row is the first row marked \trhdr, and the Name caption follows it.
    const int captions = rtf.indexOf("\\trhdr");
    QVERIFY(captions > 0);
    QVERIFY(rtf.indexOf("Name\\cell") > captions);
    // Only one row is marked \trhdr.
    QCOMPARE(rtf.count("\\trhdr"), 1); // only the caption row

    const QString xlsxPath = exported(layout, data, FileType::Xls, "Printed");
    const Workbook wb = readWorkbook(xlsxPath);
    // G1 is the last of the seven columns.
    QCOMPARE(wb.text("G1"), QString("3/9/2026")); // the right end of the title row
    // The page code is written into the sheet XML, where & is escaped as &amp;.
    QVERIFY(unzipped(xlsxPath, "xl/worksheets/sheet1.xml").contains("Page: &amp;P"));
}

// The summary sheet exported as what it is: the name and address, a table
// of labels and values, the hours table with its figures, and the milestone
// and certification tables, read back by a real reader.
void TestReportExport::memberSheetAsTables_data() {
    // One export per type, each checked in its own branch of memberSheetAsTables.
    QTest::addColumn<int>("type");
    QTest::newRow("html") << int(FileType::Html);
    QTest::newRow("rtf") << int(FileType::Rtf);
    QTest::newRow("workbook") << int(FileType::Xls);
}

void TestReportExport::memberSheetAsTables() {
    QFETCH(int, type);
    const FileType t = FileType(type);
    const QString path = exportFileName(dir_.path(), "Summary Report", t);
    ReportRequest r = request(t, path);
    // Title and dates are cleared, so only the sheet's own content and the page header remain.
    r.titleText.clear();
    r.datesLine.clear();
    QString error;
    // The layout is built by memberSheet from the same request, which carries the member and hours
    // params.
    QVERIFY2(exportReport(memberSheet(r), memberSheetData(), r, &error), qPrintable(error));
    // Rows of cells as the reader gives them.
    const QStringList rows = {"Course:\tSpring 2020",
                              "Graduated:\tTrue",
                              "Certified:\tFalse",
                              "Date Joined:\t5/1/2020",
                              "Member Fee Paid:\tTrue",
                              "\tTotal Hours\tCurrent Hours",
                              "Advanced Training:\t12.13\t1",
                              "Classes:\t1570.5\t2",
                              "Volunteer Travel:\t3.33\t5",
                              "Milestone Level\tMilestone Date",
                              "Gold\t6/1/2025",
                              "Bronze\t6/1/2024",
                              "Years Certified\tCertification Date",
                              "2025\t12/1/2025"};
    // The RTF rows are read through unrtf and cellLines. The raw file must show the date, a tab
    // and "Page:" in the page header.
    if (t == FileType::Rtf) {
        const QString text = unrtf(path);
        const QStringList read = cellLines(text);
        for (const QString& row : rows)
            QVERIFY2(read.contains(row), qPrintable("missing: " + row + "\nin:\n" + text));
        QVERIFY(read.contains("Ann Lee"));
        QVERIFY(read.contains("Springfield, IL 62701"));
        QVERIFY(readAll(path).contains("3/9/2026\\tab Page: "));
    } else if (t == FileType::Html) {
        QString html = QString::fromUtf8(readAll(path));
        // Here the printed paragraph has no r class, unlike the portrait report in
        // printedDateAndPage.
        QVERIFY(html.contains("<p class=\"printed\">3/9/2026</p>"));
        QVERIFY(html.contains("<b>Ann Lee</b><br>1 Main St<br>Springfield, IL 62701"));
        // Only tr elements without attributes match, and each row's th and td texts are joined by
        // tabs as unrtf would give them.
        static const QRegularExpression rowRe("<tr>(.*?)</tr>");
        static const QRegularExpression cellRe("<t[dh][^>]*>(.*?)</t[dh]>");
        QStringList read;
        for (auto it = rowRe.globalMatch(html); it.hasNext();) {
            const QString row = it.next().captured(1);
            QStringList cells;
            for (auto c = cellRe.globalMatch(row); c.hasNext();)
                cells << c.next().captured(1);
            read << cells.join('\t');
        }
        for (const QString& row : rows)
            QVERIFY2(read.contains(row), qPrintable("missing: " + row + "\nin:\n" + html));
    } else {
        const Workbook wb = readWorkbook(path);
        // The printed date takes A1 in the workbook.
        QCOMPARE(wb.text("A1"), QString("3/9/2026"));
        // Each row of the workbook as its cells' texts; figures are numbers.
        QMap<int, QStringList> read;
        // The column comes from the reference's first letter and the row from the rest, so this
        // works for columns A to Z only. Gaps are padded with empty cells.
        for (auto it = wb.cells.begin(); it != wb.cells.end(); ++it) {
            const int row = it.key().mid(1).toInt();
            const int col = it.key().at(0).unicode() - 'A';
            QStringList& cells = read[row];
            while (cells.size() <= col)
                cells << QString();
            // Numbers print through QString::number, so 1570.5 reads "1570.5" and 1.0 reads "1",
            // matching the expected rows.
            cells[col] =
                wb.isNumber(it.key()) ? QString::number(wb.number(it.key())) : wb.text(it.key());
        }
        QStringList lines;
        // QMap keeps the rows in ascending order.
        for (const QStringList& cells : read)
            lines << cells.join('\t');
        for (const QString& row : rows)
            QVERIFY2(lines.contains(row),
                     qPrintable("missing: " + row + "\nin:\n" + lines.join('\n')));
        // Finds the Advanced Training row wherever it lands. Its stored total must be the rounded
        // 12.13, not 12.125.
        for (int row = 1; row <= 40; ++row)
            if (wb.text(QString("A%1").arg(row)) == "Advanced Training:") {
                QVERIFY(wb.isNumber(QString("B%1").arg(row)));
                QCOMPARE(wb.number(QString("B%1").arg(row)), 12.13);
            }
    }
}

void TestReportExport::twoDecimalRounding_data() {
    // Each row gives a value and the exact text all three rounding helpers must agree on.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // As doubles, values like 1.005 lie just below the written decimal. The expected texts still
    // round half away from zero, so the rounding must work on the decimal.
    QTest::newRow("1.005") << 1.005 << "1.01";
    QTest::newRow("90.115") << 90.115 << "90.12";
    QTest::newRow("12.125") << 12.125 << "12.13";
    QTest::newRow("2.675") << 2.675 << "2.68";
    // 99.995 carries into the hundreds and gives "100.00".
    QTest::newRow("carry") << 99.995 << "100.00";
    QTest::newRow("below half") << 1.0049 << "1.00";
    QTest::newRow("negative away from zero") << -1.005 << "-1.01";
    // A tiny negative value prints "0.00" with no minus sign.
    QTest::newRow("negative to zero") << -0.004 << "0.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("small") << 1e-7 << "0.00";
    // The sum of these doubles may not be exactly 40, and it must still print "40.00".
    QTest::newRow("sum of doubles") << (2.3 + 29.9 + 7.8) << "40.00";
    QTest::newRow("large") << 1234567.895 << "1234567.90";
}

void TestReportExport::twoDecimalRounding() {
    // twoDecimals gives text, roundedTwoDecimals gives the double of that text, and formatValue
    // with Fixed2 gives the same text.
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(twoDecimals(value), text);
    QCOMPARE(roundedTwoDecimals(value), text.toDouble());
    QCOMPARE(formatValue(value, Format::Fixed2), text);
}

// A column's total is the sum of the decimals, not of their doubles.
void TestReportExport::totalsAreExactDecimals() {
    // Only the Hours column is summed. The null and the "n/a" text rows add nothing.
    ReportData d;
    d.columns = {{"Hours", FieldType::Real}};
    d.rows = {{2.3}, {29.9}, {7.8}, {QVariant()}, {QString("n/a")}};
    QCOMPARE(columnSum(d, "Hours"), 40.0);
    // Three doubles of 0.1 add to slightly more than 0.3, so the sum is expected from the decimal
    // values.
    d.rows = {{0.1}, {0.1}, {0.1}};
    QCOMPARE(columnSum(d, "Hours"), 0.3);
}

// 1.005 and 90.115 print the same in the four formats, and the workbook
// stores the rounded value.
void TestReportExport::oneRoundingInEveryFormat_data() {
    // PDF is included here, read back through pdftotext.
    QTest::addColumn<int>("type");
    QTest::newRow("pdf") << int(FileType::Pdf);
    QTest::newRow("html") << int(FileType::Html);
    QTest::newRow("rtf") << int(FileType::Rtf);
    QTest::newRow("workbook") << int(FileType::Xls);
}

void TestReportExport::oneRoundingInEveryFormat() {
    QFETCH(int, type);
    const FileType t = FileType(type);
    // Each value appears once in each of two columns, Fixed2 and Fixed2Blank, so the two formats
    // are checked against each other.
    Layout l;
    l.name = QStringLiteral("Rounding");
    l.fields = {field(0.05, "Name", "Name"),
                field(3.0, "Hours", "Hours", Align::Right, Format::Fixed2),
                field(4.5, "Travel", "Travel", Align::Right, Format::Fixed2Blank)};
    ReportData d;
    d.columns = {
        {"Name", FieldType::Text}, {"Hours", FieldType::Real}, {"Travel", FieldType::Real}};
    d.rows = {{QString("One"), 1.005, 90.115}, {QString("Two"), 90.115, 1.005}};
    const QString path = exportFileName(dir_.path(), "Rounding", t);
    QString error;
    QVERIFY2(exportReport(l, d, request(t, path), &error), qPrintable(error));
    // The workbook must store the rounded number, not the raw double.
    if (t == FileType::Xls) {
        const Workbook wb = readWorkbook(path);
        // Title, dates line, captions, then the rows.
        QCOMPARE(wb.number("B4"), 1.01);
        QCOMPARE(wb.number("C4"), 90.12);
        QCOMPARE(wb.number("B5"), 90.12);
        QCOMPARE(wb.number("C5"), 1.01);
        return;
    }
    // Each type is read back as plain text: PDF through pdftotext, RTF through unrtf and HTML as
    // the file itself.
    const QString text = t == FileType::Pdf   ? pdfText(path)
                         : t == FileType::Rtf ? unrtf(path)
                                              : QString::fromUtf8(readAll(path));
    // Each shown value occurs exactly twice, once per row.
    for (const char* shown : {"1.01", "90.12"})
        QVERIFY2(text.count(shown) == 2, qPrintable(QString(shown) + "\n" + text));
    // Text such as "1.00" or "90.11" would show a value cut off or rounded the other way in some
    // format.
    QVERIFY(!text.contains("1.00") && !text.contains("90.11"));
}

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
