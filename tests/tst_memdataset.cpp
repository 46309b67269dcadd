// In-memory result sets: run-time columns, rows in the order added, the XML
// data packet written and read back, and the usual cursor operations.

#include "store/memdataset.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace qf;

namespace {

// Hours-file shaped set with one column of every type.
void defineAll(MemDataSet& ds) {
    // Clearing first makes the column list exactly these seven, in this order. The value lists in
    // roundTrip_data give one value per column in the same positions.
    ds.clearFields();
    ds.addField("Name", FieldType::Text, 20);
    ds.addField("Notes", FieldType::Memo);
    ds.addField("Small", FieldType::Int16);
    ds.addField("Count", FieldType::Int32);
    ds.addField("Hours", FieldType::Real);
    ds.addField("Flag", FieldType::Bool);
    ds.addField("Date", FieldType::Date);
}

// Returns false at once if append is refused. Otherwise the values are set by position and post's
// result is returned, so a refused post shows up as a failed addRow.
bool addRow(MemDataSet& ds, const QVariantList& values) {
    if (!ds.append())
        return false;
    ds.setRowValues(values);
    return ds.post();
}

// Reads one column from rows() in stored order. A null value shows as "<null>" so that it can be
// told from empty text. value(index) past the end of a row gives an invalid QVariant, which also
// shows as "<null>".
QStringList column(const MemDataSet& ds, int index) {
    QStringList out;
    for (const Row& r : ds.rows())
        out << (r.values.value(index).isNull() ? QStringLiteral("<null>")
                                               : r.values.value(index).toString());
    return out;
}

// Wraps FIELDS content and ROWDATA content in the same header and envelope that goldenLayout
// expects from toXml, minus the final newline. Each readErrors case then differs from a readable
// packet only in the part under test.
QByteArray packet(const QByteArray& fields, const QByteArray& rows) {
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA>"
           "<FIELDS>" +
           fields + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

} // namespace

// Qt Test case for MemDataSet: each private slot runs as one test, and each _data slot supplies
// the rows for the slot of the same name.
class TestMemDataSet : public QObject {
    Q_OBJECT

private slots:
    void fieldDefinitions();
    void createRefusesBadColumns_data();
    void createRefusesBadColumns();
    void rowsKeepAddedOrder();
    void textIsCutToWidth();
    void nullIsNotEmptyText();
    void roundTrip_data();
    void roundTrip();
    void roundTripThroughFile();
    void goldenLayout();
    void readErrors_data();
    void readErrors();
    void loadReplacesColumnsAndRows();
    void unwritableValuesAreRefused();
    void saveFailureKeepsOldFile();
    void navigationAndLocate();
    void editAndDelete();
    void refusedWritesPutRowsBack();
    void emptyDataSetStaysOpen();
};

void TestMemDataSet::fieldDefinitions() {
    MemDataSet ds("ClientDataSetTemp");
    defineAll(ds);
    ds.addField("Wide", FieldType::Int32, 30); // width means nothing for numbers
    QVERIFY(ds.createDataSet());
    QCOMPARE(ds.state(), DataSetState::Browse);
    QVERIFY(ds.isEmpty());
    // With no rows there is no current row, and recNo reports that as -1.
    QCOMPARE(ds.recNo(), -1);

    const QList<FieldType> types{FieldType::Text,  FieldType::Memo, FieldType::Int16,
                                 FieldType::Int32, FieldType::Real, FieldType::Bool,
                                 FieldType::Date,  FieldType::Int32};
    QCOMPARE(ds.fields().size(), types.size());
    for (int i = 0; i < types.size(); ++i)
        QCOMPARE(ds.fields()[i].type, types[i]);
    // Column lookup ignores case: "name" finds the column defined as "Name".
    QCOMPARE(ds.fieldDef("name").width, 20);
    QCOMPARE(ds.fieldDef("Wide").width, 0);

    // Columns cannot change under open rows.
    ds.addField("Late", FieldType::Text, 5);
    // Neither this clearFields nor the addField before it changes an open set, so the count stays
    // at the eight columns the set was created with.
    ds.clearFields();
    QCOMPARE(ds.fields().size(), types.size());

    // Values take the column's type.
    QVERIFY(addRow(ds, {"a", "m", "12", 7.9, "2.5", "true", "2024-02-29"}));
    QCOMPARE(ds.value("Small").typeId(), QMetaType::Int);
    QCOMPARE(ds.value("Hours").toDouble(), 2.5);
    QCOMPARE(ds.value("Flag").toBool(), true);
    QCOMPARE(ds.value("Date").toDate(), QDate(2024, 2, 29));

    // A new definition needs the set closed; createDataSet starts empty.
    ds.close();
    ds.clearFields();
    ds.addField("Only", FieldType::Text, 3);
    QVERIFY(ds.createDataSet());
    QCOMPARE(ds.fields().size(), 1);
    QVERIFY(addRow(ds, {"x"}));
    QVERIFY(ds.createDataSet()); // an open set is emptied
    QVERIFY(ds.isEmpty());
}

// Each row is a column list that createDataSet must refuse: no columns, a name repeated in another
// case, a blank inside a name, a digit first, an empty name, or a double quote.
void TestMemDataSet::createRefusesBadColumns_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << QStringList{};
    // "Hours" and "hours" count as the same name, because name matching ignores case as fieldDef
    // does.
    QTest::newRow("twice") << QStringList{"Hours", "hours"};
    QTest::newRow("blank inside") << QStringList{"Total Hours"};
    QTest::newRow("digit first") << QStringList{"1st"};
    QTest::newRow("empty") << QStringList{""};
    QTest::newRow("quote") << QStringList{"a\"b"};
}

void TestMemDataSet::createRefusesBadColumns() {
    QFETCH(QStringList, names);
    MemDataSet ds("ClientDataSetTemp");
    // RecordingMessages collects what the set reports through setMessages. Each refused definition
    // must give exactly one error, even when several names are listed.
    RecordingMessages msgs;
    ds.setMessages(&msgs);
    for (const QString& n : names)
        ds.addField(n, FieldType::Text, 10);
    // A refused definition leaves the set closed instead of opening it with some of its columns.
    QVERIFY(!ds.createDataSet());
    QVERIFY(!ds.isOpen());
    QCOMPARE(msgs.errors.size(), 1);
}

void TestMemDataSet::rowsKeepAddedOrder() {
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Name", FieldType::Text, 10);
    ds.addField("N", FieldType::Int32);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"pear", 1}));
    QVERIFY(addRow(ds, {"apple", 2}));
    QVERIFY(ds.first());
    QVERIFY(ds.insert()); // insert adds at the end as well
    ds.setRowValues({"fig", 3});
    QVERIFY(ds.post());
    // The cursor ends on the posted row at index 2, the end of the set, even though first() had
    // put it on row 0 before the insert.
    QCOMPARE(ds.recNo(), 2);
    QVERIFY(addRow(ds, {"banana", 4}));
    QCOMPARE(column(ds, 0), (QStringList{"pear", "apple", "fig", "banana"}));

    // Editing a row leaves it where it was.
    QVERIFY(ds.locate("Name", "apple"));
    QVERIFY(ds.edit());
    ds.setValue("Name", "zucchini");
    QVERIFY(ds.post());
    QCOMPARE(ds.recNo(), 1);
    QCOMPARE(ds.text("Name"), "zucchini");
    QCOMPARE(column(ds, 0), (QStringList{"pear", "zucchini", "fig", "banana"}));

    // An order sorts; clearing it gives back the order the rows came in.
    ds.setOrder({"Name"});
    // setOrder changes what rows() returns, so column() already sees the rows sorted by Name.
    QCOMPARE(column(ds, 0), (QStringList{"banana", "fig", "pear", "zucchini"}));
    // A row added while an order is set takes its sorted place, between banana and fig.
    QVERIFY(addRow(ds, {"cherry", 5}));
    QCOMPARE(column(ds, 0), (QStringList{"banana", "cherry", "fig", "pear", "zucchini"}));
    ds.setOrder({});
    // With no order, cherry comes last because it was added last, even though it was sorted into
    // second place a moment ago. The added order is kept underneath any sort.
    QCOMPARE(column(ds, 0), (QStringList{"pear", "zucchini", "fig", "banana", "cherry"}));

    // Refreshing keeps the rows and the current one.
    QVERIFY(ds.locate("Name", "fig"));
    // refresh must neither drop nor duplicate rows, and the cursor stays on fig.
    QVERIFY(ds.refresh());
    QCOMPARE(ds.recordCount(), 5);
    QCOMPARE(ds.text("Name"), "fig");

    // Row numbers stay unique, so rows can be found again.
    QSet<qint64> ids;
    // Each row carries a rowid; five rows must give five distinct values.
    for (const Row& r : ds.rows())
        ids.insert(r.rowid);
    QCOMPARE(ids.size(), 5);
}

void TestMemDataSet::textIsCutToWidth() {
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Event", FieldType::Text, 10);
    ds.addField("Free", FieldType::Text); // no width: no limit
    ds.addField("Notes", FieldType::Memo);
    QVERIFY(ds.createDataSet());
    const QString longText(300, u'x');
    // "Field Trips" has eleven characters. The column of width 10 keeps the first ten, "Field
    // Trip", while the unlimited Text and Memo columns keep all 300.
    QVERIFY(addRow(ds, {"Field Trips", longText, longText}));
    QCOMPARE(ds.text("Event"), "Field Trip");
    QCOMPARE(ds.text("Free"), longText);
    QCOMPARE(ds.text("Notes"), longText);

    MemDataSet back("ClientDataSetTemp2");
    QString error;
    // fromXml on a fresh set takes its column definitions from the packet as well as its rows, and
    // on failure fills error. Widths 10 and 0 survive the trip.
    QVERIFY2(back.fromXml(ds.toXml(), &error), qPrintable(error));
    QCOMPARE(back.fieldDef("Event").width, 10);
    QCOMPARE(back.fieldDef("Free").width, 0);
    QCOMPARE(back.text("Event"), "Field Trip");
    QCOMPARE(back.text("Free"), longText);
}

void TestMemDataSet::nullIsNotEmptyText() {
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("A", FieldType::Text, 5);
    ds.addField("B", FieldType::Memo);
    QVERIFY(ds.createDataSet());
    // The first row holds two nulls; the second holds two empty strings.
    QVERIFY(addRow(ds, {QVariant(), QVariant()}));
    QVERIFY(addRow(ds, {QString(""), QString("")}));

    const QByteArray xml = ds.toXml();
    // A null column is left out of the row entirely, giving <ROW/>, while empty text is written as
    // an empty attribute. Only this difference lets the reader tell the two apart.
    QVERIFY2(xml.contains("<ROW/><ROW A=\"\" B=\"\"/>"), xml.constData());

    MemDataSet back("ClientDataSetTemp2");
    QVERIFY(back.fromXml(xml));
    QCOMPARE(back.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Row 0 reads back null and row 1 reads back empty but not null, for both the Text and the
        // Memo column.
        QVERIFY(back.rows()[0].values[i].isNull());
        QVERIFY(!back.rows()[1].values[i].isNull());
        QCOMPARE(back.rows()[1].values[i].toString(), QString());
    }
}

// Each row is one value per defineAll column. The rows go to the edges: Int16 and Int32 limits,
// years 1 and 9999, 1e300, a leap day, quotes and markup, line breaks and tabs, and non-ASCII text
// including characters outside the basic plane.
void TestMemDataSet::roundTrip_data() {
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("plain") << QVariantList{"Transfer", "Hours from elsewhere", 3, 40000, 12.25,
                                           true,       QDate(2023, 12, 31)};
    // The Int32 minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in int, so negating it would not give an int.
    QTest::newRow("awkward text") << QVariantList{"\"quoted\" <b>&amp;",
                                                  "line one\nline two\r\nthree\tand\t tabs  ",
                                                  -32768,
                                                  -2147483647 - 1,
                                                  -0.1,
                                                  false,
                                                  QDate(1, 1, 1)};
    QTest::newRow("non-ASCII") << QVariantList{
        "José Zoë", "Zoë’s notes: 5 € — ok 😀", 32767, 2147483647, 1e300, true, QDate(9999, 12, 31)};
    QTest::newRow("empty texts, zeros")
        << QVariantList{"", "", 0, 0, 0.0, false, QDate(2000, 2, 29)};
    QTest::newRow("all null") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(),
                                              QVariant(), QVariant(), QVariant()};
    // 0.1 + 0.2 is not exactly 0.3 in binary, and QCOMPARE of the QVariants is exact. The written
    // text must therefore carry enough digits to give back the very same double.
    QTest::newRow("spaces kept") << QVariantList{"  padded  ",       " ", 1, 1, 0.1 + 0.2, true,
                                                 QDate(1899, 12, 30)};
}

void TestMemDataSet::roundTrip() {
    QFETCH(QVariantList, values);
    MemDataSet ds("ClientDataSetTemp");
    defineAll(ds);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, values));
    // The second row sets only Name. Whatever the other columns hold afterwards is compared only
    // against the source set, so no particular default is assumed.
    QVERIFY(addRow(ds, {"second"}));

    MemDataSet back("ClientDataSetTemp2");
    QString error;
    QVERIFY2(back.fromXml(ds.toXml(), &error), qPrintable(error));
    QCOMPARE(back.state(), DataSetState::Browse);
    // After fromXml the cursor is on the first row (recNo 0), unlike createDataSet, which leaves
    // -1.
    QCOMPARE(back.recNo(), 0);
    QCOMPARE(back.fields().size(), ds.fields().size());
    for (int i = 0; i < ds.fields().size(); ++i) {
        QCOMPARE(back.fields()[i].name, ds.fields()[i].name);
        QCOMPARE(back.fields()[i].type, ds.fields()[i].type);
        QCOMPARE(back.fields()[i].width, ds.fields()[i].width);
    }
    QCOMPARE(back.recordCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < ds.fields().size(); ++i) {
            const QVariant want = ds.rows()[r].values[i];
            const QVariant got = back.rows()[r].values[i];
            // Null-ness, type id and value are each compared. A null that comes back as empty
            // text, or a value read back with another type, fails even where the QVariants would
            // compare equal.
            QCOMPARE(got.isNull(), want.isNull());
            QCOMPARE(got.typeId(), want.typeId());
            QCOMPARE(got, want);
        }
}

void TestMemDataSet::roundTripThroughFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("TransferHours.xml");

    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Type", FieldType::Text, 9);
    ds.addField("Event", FieldType::Text, 10);
    ds.addField("Date", FieldType::Date);
    ds.addField("Hours", FieldType::Real);
    ds.addField("Notes", FieldType::Memo);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(
        ds, {"Transfer", "Volunteer", QDate(2022, 12, 31), 41.5, "Transferred hours from "}));
    QVERIFY(addRow(ds, {"Transfer", "Classes", QDate(2023, 12, 31), 3.0, "José\n<Zoë> & co"}));
    QString error;
    QVERIFY2(ds.saveToFile(path, &error), qPrintable(error));
    // The file holds exactly the bytes toXml produces: no extra encoding or line-ending changes.
    QCOMPARE(QFileInfo(path).size(), qint64(ds.toXml().size()));

    MemDataSet back("ClientDataSetTemp");
    QVERIFY2(back.loadFromFile(path, &error), qPrintable(error));
    QCOMPARE(back.recordCount(), 2);
    QVERIFY(back.last());
    QCOMPARE(back.text("Notes"), "José\n<Zoë> & co");
    QCOMPARE(back.value("Date").toDate(), QDate(2023, 12, 31));

    // A missing file fails with its name in the error and leaves the two loaded rows in place.
    QVERIFY(!back.loadFromFile(dir.filePath("missing.xml"), &error));
    QVERIFY(error.contains("missing.xml"));
    QCOMPARE(back.recordCount(), 2);
}

void TestMemDataSet::goldenLayout() {
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Name", FieldType::Text, 20);
    ds.addField("Notes", FieldType::Memo);
    ds.addField("Age", FieldType::Int16);
    ds.addField("ID", FieldType::Int32);
    ds.addField("Hours", FieldType::Real);
    ds.addField("Paid", FieldType::Bool);
    ds.addField("Joined", FieldType::Date);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"Ann \"A\" <B>", "a\nb", 42, 7, 2.5, true, QDate(2024, 3, 9)}));
    // Null columns here check that only Name (empty text), ID and Paid appear in the second ROW.
    QVERIFY(addRow(ds, {"", QVariant(), QVariant(), -1, QVariant(), false, QVariant()}));

    // Width is written only for string columns, and Memo is bin.hex with SUBTYPE Text. Quotes and
    // angle brackets become entities and a newline becomes &#10;. Booleans are TRUE/FALSE, dates
    // are yyyyMMdd with no separators, and the document ends with a newline.
    const QByteArray want =
        "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"Notes\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "<FIELD attrname=\"Age\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"Hours\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"Paid\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"Joined\" fieldtype=\"date\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW Name=\"Ann &quot;A&quot; &lt;B&gt;\" Notes=\"a&#10;b\" Age=\"42\" ID=\"7\" "
        "Hours=\"2.5\" Paid=\"TRUE\" Joined=\"20240309\"/>"
        "<ROW Name=\"\" ID=\"-1\" Paid=\"FALSE\"/>"
        "</ROWDATA></DATAPACKET>\n";
    QCOMPARE(ds.toXml(), want);

    ds.emptyDataSet();
    // Either form of an empty ROWDATA element is accepted after emptyDataSet.
    QVERIFY(ds.toXml().contains("<ROWDATA></ROWDATA>") || ds.toXml().contains("<ROWDATA/>"));
}

// Each case gives unreadable input and a piece of the expected error text, matched ignoring case.
void TestMemDataSet::readErrors_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected"); // part of the error text

    const QByteArray nameField = "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"5\"/>";
    QTest::newRow("empty file") << QByteArray() << "not a data packet";
    QTest::newRow("not XML") << QByteArray("Name,Hours\nAnn,3\n") << "not a data packet";
    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><PACKET/>")
                                << "first element is <PACKET>";
    QTest::newRow("no METADATA") << QByteArray("<DATAPACKET Version=\"2.0\"></DATAPACKET>")
                                 << "no METADATA";
    // ROWDATA must come after METADATA; rows cannot be read before their columns are known.
    QTest::newRow("rows before METADATA")
        << QByteArray("<DATAPACKET><ROWDATA/><METADATA><FIELDS>" + nameField +
                      "</FIELDS></METADATA></DATAPACKET>")
        << "rows before";
    QTest::newRow("no FIELDS")
        << QByteArray("<DATAPACKET><METADATA><PARAMS/></METADATA><ROWDATA/></DATAPACKET>")
        << "no FIELDS";
    QTest::newRow("no fields at all") << packet("", "") << "No columns";
    QTest::newRow("unknown type") << packet("<FIELD attrname=\"X\" fieldtype=\"fixedFMT\"/>", "")
                                  << "unknown type";
    // bin.hex is read only with SUBTYPE Text (see goldenLayout); any other subtype counts as an
    // unknown type.
    QTest::newRow("binary blob")
        << packet("<FIELD attrname=\"X\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>", "")
        << "unknown type";
    QTest::newRow("field without name") << packet("<FIELD fieldtype=\"i4\"/>", "") << "no name";
    // "Name" and "name" clash, just as createRefusesBadColumns refuses them.
    QTest::newRow("field twice")
        << packet(nameField + "<FIELD attrname=\"name\" fieldtype=\"i4\"/>", "") << "twice";
    QTest::newRow("bad width") << packet(
                                      "<FIELD attrname=\"X\" fieldtype=\"string\" WIDTH=\"wide\"/>",
                                      "")
                               << "invalid width";
    // The value has the right eight-digit shape but 31 February does not exist. The error quotes
    // the raw value.
    QTest::newRow("bad date") << packet("<FIELD attrname=\"D\" fieldtype=\"date\"/>",
                                        "<ROW D=\"20230231\"/>")
                              << "\"20230231\" is not a valid date";
    // A date not in the eight-digit form is refused rather than parsed leniently.
    QTest::newRow("short date") << packet("<FIELD attrname=\"D\" fieldtype=\"date\"/>",
                                          "<ROW D=\"2023-1-1\"/>")
                                << "not a valid date";
    // A comma as decimal separator is refused, and the error names the row, counted from 1, and
    // the field.
    QTest::newRow("bad number") << packet("<FIELD attrname=\"H\" fieldtype=\"r8\"/>",
                                          "<ROW H=\"1,5\"/>")
                                << "Row 1, field H";
    QTest::newRow("infinite number")
        << packet("<FIELD attrname=\"H\" fieldtype=\"r8\"/>", "<ROW H=\"inf\"/>") << "not a valid";
    // The first row is fine, so "Row 2" shows that the error names the row that failed.
    QTest::newRow("i2 out of range")
        << packet("<FIELD attrname=\"N\" fieldtype=\"i2\"/>", "<ROW N=\"1\"/><ROW N=\"40000\"/>")
        << "Row 2, field N";
    QTest::newRow("fraction in i4")
        << packet("<FIELD attrname=\"N\" fieldtype=\"i4\"/>", "<ROW N=\"2.5\"/>") << "not a valid";
    QTest::newRow("bad boolean") << packet("<FIELD attrname=\"B\" fieldtype=\"boolean\"/>",
                                           "<ROW B=\"yes\"/>")
                                 << "not a valid";
    // Six characters in a width-5 column are refused when reading, unlike entering values, where
    // textIsCutToWidth shows them cut.
    QTest::newRow("text too long") << packet(nameField, "<ROW Name=\"abcdef\"/>") << "not a valid";
    QTest::newRow("unknown column")
        << packet(nameField, "<ROW Name=\"a\" Other=\"b\"/>") << "unknown field Other";
    QTest::newRow("stray element")
        << packet(nameField, "<ROW Name=\"a\"/><COL/>") << "Unexpected element <COL>";
    // left(150) ends the packet partway through, so the XML itself is incomplete.
    QTest::newRow("cut short") << packet(nameField, "<ROW Name=\"a\"/>").left(150)
                               << "not readable XML";
    // Any element after the closing DATAPACKET is an XML error, not an ignored extra.
    QTest::newRow("content after packet") << packet(nameField, "") + "<MORE/>"
                                          << "not readable XML";
}

void TestMemDataSet::readErrors() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);

    // One column, two rows and the cursor on the last row make it possible to check afterwards
    // that nothing, including the current row, changed.
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Keep", FieldType::Text, 4);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"one"}));
    QVERIFY(addRow(ds, {"two"}));
    QVERIFY(ds.last());

    QString error;
    QVERIFY(!ds.fromXml(xml, &error));
    QVERIFY2(error.contains(expected, Qt::CaseInsensitive), qPrintable(error));

    // The set is as it was.
    QVERIFY(ds.isOpen());
    QCOMPARE(ds.fields().size(), 1);
    QCOMPARE(ds.fields()[0].name, "Keep");
    QCOMPARE(column(ds, 0), (QStringList{"one", "two"}));
    QCOMPARE(ds.text("Keep"), "two");

    // The same through a file.
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    error.clear();
    QVERIFY(!ds.loadFromFile(path, &error));
    QVERIFY2(error.contains(expected, Qt::CaseInsensitive), qPrintable(error));
    // The failing file load must keep both rows too, not only the in-memory parse.
    QCOMPARE(ds.recordCount(), 2);
}

void TestMemDataSet::loadReplacesColumnsAndRows() {
    MemDataSet src("ClientDataSetTemp");
    src.addField("Event", FieldType::Text, 10);
    src.addField("Hours", FieldType::Real);
    QVERIFY(src.createDataSet());
    QVERIFY(addRow(src, {"Volunteer", 4.0}));

    MemDataSet ds("ClientDataSetTemp2");
    defineAll(ds);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"x"}));
    QVERIFY(addRow(ds, {"y"}));
    // An edit is left pending; fromXml still succeeds, replaces columns and rows, and ends in
    // Browse.
    QVERIFY(ds.edit());
    ds.setValue("Name", "pending");

    QVERIFY(ds.fromXml(src.toXml()));
    QCOMPARE(ds.state(), DataSetState::Browse);
    QCOMPARE(ds.fields().size(), 2);
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.text("Event"), "Volunteer");
    // New rows go after the loaded ones.
    QVERIFY(addRow(ds, {"Training", 1.5}));
    QCOMPARE(column(ds, 0), (QStringList{"Volunteer", "Training"}));

    // A packet written elsewhere may carry row states and other parts.
    const QByteArray foreign =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">"
        "<METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i4\" required=\"true\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA>"
        "<ROWDATA><ROW RowState=\"4\" N=\"5\"></ROW></ROWDATA></DATAPACKET>";
    QString error;
    // Extra attributes (required, RowState, PARAMS CHANGE_LOG), whitespace before the root element
    // and an explicit closing </ROW> are all accepted, and the N value is still read.
    QVERIFY2(ds.fromXml(foreign, &error), qPrintable(error));
    QCOMPARE(ds.value("N").toInt(), 5);
}

void TestMemDataSet::unwritableValuesAreRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xml");
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Notes", FieldType::Memo);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"fine"}));
    // A control character and an unpaired surrogate cannot appear in XML 1.0. The save must
    // refuse, name row 2 and the Notes column, and create no file at all.
    QVERIFY(addRow(ds, {QString("bell\x07") + QChar(0xD800)}));
    QString error;
    QVERIFY(!ds.saveToFile(path, &error));
    QVERIFY2(error.contains("Row 2, column Notes"), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestMemDataSet::saveFailureKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xml");
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Name", FieldType::Text, 10);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"first"}));
    QVERIFY(ds.saveToFile(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    QVERIFY(addRow(ds, {QString("bad\x01")}));
    // The failed save must leave the earlier file byte for byte as it was, rather than truncate or
    // half-write it.
    QVERIFY(!ds.saveToFile(path));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();

    QString error;
    // A path inside a folder that does not exist fails with some error text.
    QVERIFY(!ds.saveToFile(dir.filePath("no/such/folder/out.xml"), &error));
    QVERIFY(!error.isEmpty());
}

void TestMemDataSet::navigationAndLocate() {
    MemDataSet ds("ClientDataSetAnnual");
    ds.addField("Year", FieldType::Int16);
    ds.addField("Event", FieldType::Text, 10);
    ds.addField("Hours", FieldType::Real);
    QVERIFY(ds.createDataSet());
    // first() on an empty set returns false and leaves eof true.
    QVERIFY(!ds.first());
    QVERIFY(ds.eof());
    QVERIFY(addRow(ds, {2021, "Classes", 10.0}));
    QVERIFY(addRow(ds, {2022, "Volunteer", 20.0}));
    QVERIFY(addRow(ds, {2022, QVariant(), 30.0}));

    int visits = 0;
    double sum = 0;
    // The usual walk: first, then next until eof. eof turns true only after next moves off the
    // last row, so all three rows are visited.
    for (ds.first(); !ds.eof(); ds.next()) {
        sum += ds.value("Hours").toDouble();
        ++visits;
    }
    QCOMPARE(visits, 3);
    QCOMPARE(sum, 60.0);
    QVERIFY(ds.last());
    QVERIFY(ds.prior());
    QCOMPARE(ds.text("Event"), "Volunteer");

    // Several fields are matched together; 2022 matches the Int16 column, and CaseInsensitive lets
    // "volunteer" match "Volunteer".
    QVERIFY(ds.locate({"Year", "Event"}, {2022, "volunteer"}, Qt::CaseInsensitive));
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(!ds.locate("Event", "volunteer")); // case matters by default
    QCOMPARE(ds.recNo(), 1);
    // A null search value matches the null Event in the third row.
    QVERIFY(ds.locate({"Year", "Event"}, {2022, QVariant()}));
    QCOMPARE(ds.recNo(), 2);
    // Empty text does not match a null Event, keeping the same null versus empty rule as the XML.
    QVERIFY(!ds.locate("Event", ""));
    // The text "2021" matches the Int16 value 2021, so search values are compared after conversion
    // to the column's type.
    QVERIFY(ds.locate("Year", "2021"));
    QCOMPARE(ds.recNo(), 0);
}

void TestMemDataSet::editAndDelete() {
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Name", FieldType::Text, 10);
    ds.addField("Hours", FieldType::Real);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"a", 1.0}));
    QVERIFY(addRow(ds, {"b", 2.0}));
    QVERIFY(addRow(ds, {"c", 3.0}));

    QVERIFY(ds.locate("Name", "b"));
    QVERIFY(ds.edit());
    ds.setValue("Hours", 2.75);
    // While the edit is pending, oldValue still gives the stored 2.0 and value gives the new one.
    // cancel then brings back 2.0.
    QCOMPARE(ds.oldValue("Hours").toDouble(), 2.0);
    ds.cancel();
    QCOMPARE(ds.value("Hours").toDouble(), 2.0);

    QVERIFY(ds.edit());
    ds.setValue("Hours", 2.75);
    QVERIFY(ds.next()); // leaving the row writes it
    // rows() shows the stored value, so 2.75 here proves next() posted the edit.
    QCOMPARE(ds.rows()[1].values[1].toDouble(), 2.75);

    QVERIFY(ds.locate("Name", "b"));
    // Removing the middle row moves to the next one, c. Removing c, now the last row, moves back
    // to a. Removing the only row leaves an open, empty set, where remove returns false.
    QVERIFY(ds.remove());
    QCOMPARE(column(ds, 0), (QStringList{"a", "c"}));
    QCOMPARE(ds.text("Name"), "c");
    QVERIFY(ds.remove());
    QCOMPARE(ds.text("Name"), "a");
    QVERIFY(ds.remove());
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.isOpen());
    QVERIFY(!ds.remove());

    // Abandoning a new row leaves nothing behind.
    QVERIFY(ds.append());
    ds.setValue("Name", "gone");
    QVERIFY(ds.remove());
    QVERIFY(ds.isEmpty());
}

void TestMemDataSet::refusedWritesPutRowsBack() {
    MemDataSet ds("ClientDataSetTemp");
    RecordingMessages msgs;
    ds.setMessages(&msgs);
    ds.addField("Name", FieldType::Text, 10);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"a"}));
    QVERIFY(addRow(ds, {"b"}));
    // The handler throws Abort for "bad". post catches it, returns false, keeps the row out of
    // rows() and stays in Insert so the row can be fixed or cancelled.
    ds.afterPost.add([](Dataset& d) {
        if (d.text("Name") == "bad") {
            d.messages()->error("refused");
            throw Abort{};
        }
    });
    // Every delete is refused, so the remove further down must fail and leave both rows.
    ds.afterDelete.add([](Dataset& d) {
        d.messages()->error("kept");
        throw Abort{};
    });

    QVERIFY(ds.append());
    ds.setValue("Name", "bad");
    QVERIFY(!ds.post());
    QCOMPARE(ds.state(), DataSetState::Insert);
    QCOMPARE(column(ds, 0), (QStringList{"a", "b"}));
    ds.cancel();

    QVERIFY(ds.first());
    QVERIFY(ds.edit());
    ds.setValue("Name", "bad");
    QVERIFY(!ds.post());
    QCOMPARE(ds.state(), DataSetState::Edit);
    // The edit buffer still holds "bad" while rows() still shows "a"; the refused post changed
    // only the state, not the stored row.
    QCOMPARE(ds.text("Name"), "bad");
    QCOMPARE(column(ds, 0), (QStringList{"a", "b"}));
    ds.cancel();

    QVERIFY(ds.locate("Name", "b"));
    QVERIFY(!ds.remove());
    QCOMPARE(column(ds, 0), (QStringList{"a", "b"}));
    // One error per refused post plus one for the refused delete, in the order they happened.
    QCOMPARE(msgs.errors, (QStringList{"refused", "refused", "kept"}));
}

void TestMemDataSet::emptyDataSetStaysOpen() {
    MemDataSet ds("ClientDataSetTemp");
    ds.addField("Name", FieldType::Text, 10);
    QVERIFY(ds.createDataSet());
    QVERIFY(addRow(ds, {"a"}));
    QVERIFY(ds.append());
    ds.setValue("Name", "pending");
    // emptyDataSet during an insert drops the pending row with the others, returns to Browse and
    // leaves no current row.
    ds.emptyDataSet();
    QVERIFY(ds.isOpen());
    QCOMPARE(ds.state(), DataSetState::Browse);
    QVERIFY(ds.isEmpty());
    QCOMPARE(ds.recNo(), -1);
    QVERIFY(addRow(ds, {"b"}));
    QCOMPARE(column(ds, 0), QStringList{"b"});
}

// Builds main with a non-GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestMemDataSet)
#include "tst_memdataset.moc"
