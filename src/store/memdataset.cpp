/*
 * Keeps a MemDataSet's rows in memory and converts them to and from an XML data packet. Writing
 * goes through toXml, which emits the columns as FIELD elements and each posted row as an empty
 * ROW element with one attribute per non-null value; saveToFile first runs checkFields and
 * unwritable, so nothing the writer would drop or the reader would refuse reaches the file.
 * Reading goes through PacketReader, which turns METADATA/FIELDS into column definitions and ROW
 * attributes into value lists, keeping the first error message. fromXml touches the data set only
 * after the whole packet has parsed. The write hooks number inserted rows from m_nextRowid, so
 * fetch can restore the added order, and they snapshot the rows for rollback while after-post or
 * after-delete handlers exist.
 */
#include "store/memdataset.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qf {

namespace {

// Dates are eight digits, year then month then day: 15 March 2024 is "20240315". The writer uses
// this format, and the reader uses it for the day part.
const char* const DateFormat = "yyyyMMdd";

// The packet's name for each column type; memo is a text blob.
QString packetType(FieldType t) {
    switch (t) {
    case FieldType::Text:
        return QStringLiteral("string");
    case FieldType::Memo:
        return QStringLiteral("bin.hex");
    case FieldType::Int16:
        return QStringLiteral("i2");
    case FieldType::Int32:
        return QStringLiteral("i4");
    case FieldType::Real:
        return QStringLiteral("r8");
    case FieldType::Bool:
        return QStringLiteral("boolean");
    case FieldType::Date:
        return QStringLiteral("date");
    }
    // Reached only for a value outside the listed types; the FIELD then gets an empty fieldtype,
    // which readField rejects as unknown.
    return {};
}

// Column names become attribute names of the rows, so they must be XML names.
bool isPacketName(const QString& name) {
    // "_a1" and "hours.total" pass. "1a" fails at its first character, and "a b" fails at the
    // space.
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // Digits, '-' and '.' are allowed only after the first character. isLetter also accepts
        // non-ASCII letters.
        const bool ok =
            c.isLetter() || c == u'_' || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        if (!ok)
            return false;
    }
    return true;
}

// Stops at the first problem, and error may be null. The duplicate test ignores case, so "Hours"
// after "hours" is refused even though readRow matches names case-sensitively.
bool checkFields(const QList<FieldDef>& fields, QString* error) {
    auto fail = [error](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (fields.isEmpty())
        return fail(QStringLiteral("No columns are defined."));
    QStringList seen;
    for (const FieldDef& f : fields) {
        if (!isPacketName(f.name))
            return fail(QStringLiteral("The column name \"%1\" is not allowed.").arg(f.name));
        if (seen.contains(f.name, Qt::CaseInsensitive))
            return fail(QStringLiteral("The column %1 is defined twice.").arg(f.name));
        if (f.width < 0)
            return fail(QStringLiteral("The column %1 has a negative width.").arg(f.name));
        seen << f.name;
    }
    return true;
}

// Text of a value as the packet holds it.
QString packetValue(const FieldDef& f, const QVariant& v) {
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Int16:
    case FieldType::Int32:
        return QString::number(v.toInt());
    case FieldType::Real:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Bool:
        // Always upper case; parseValue also accepts any other case.
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date:
        return v.toDate().toString(QLatin1String(DateFormat));
    }
    return {};
}

// A value quoted in a message: its first 80 characters.
QString excerpt(const QString& text) {
    // A 100-character text is shown as its first 80 characters plus "...", 83 in all.
    return text.size() > 80 ? text.left(80) + QStringLiteral("...") : text;
}

// Reads a value of the packet; false when the text does not fit the type.
bool parseValue(const FieldDef& f, const QString& s, QVariant* out) {
    bool ok = false;
    switch (f.type) {
    case FieldType::Text:
        // Width 0 means no limit. With width 5, "abcdef" (6 UTF-16 units) is refused.
        if (f.width > 0 && s.size() > f.width)
            return false;
        *out = s;
        return true;
    case FieldType::Memo:
        *out = s;
        return true;
    case FieldType::Int16:
    case FieldType::Int32: {
        // Parsed as 64-bit and then range-checked, so "40000" for an Int16 column (maximum 32767)
        // is refused instead of wrapping.
        const qlonglong n = s.toLongLong(&ok);
        const qlonglong lo = f.type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                        : std::numeric_limits<qint32>::min();
        const qlonglong hi = f.type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                        : std::numeric_limits<qint32>::max();
        if (!ok || n < lo || n > hi)
            return false;
        *out = int(n);
        return true;
    }
    case FieldType::Real: {
        const double d = s.toDouble(&ok);
        // Infinity and NaN are refused, which matches unwritable refusing them on the way out.
        if (!ok || !std::isfinite(d))
            return false;
        *out = d;
        return true;
    }
    case FieldType::Bool:
        if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            *out = true;
        else if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            *out = false;
        else
            return false;
        return true;
    case FieldType::Date: {
        // A date, or a date and time ("20240315T10:30:00000", as a date-time
        // field holds it) of which the date is kept.
        static const QRegularExpression dateTime(
            QStringLiteral("^\\d{8}T([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d\\d{0,3})?$"));
        // "20240315T10:30:00000" matches, and its day "20240315" is kept. "20240315T25:00" does
        // not match, stays whole and fails the length test below.
        const QString day = s.size() > 8 && dateTime.match(s).hasMatch() ? s.left(8) : s;
        // Exactly eight ASCII digits must be present before fromString, which then refuses
        // impossible days such as "20240230".
        if (day.size() != 8 ||
            !std::all_of(day.begin(), day.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        const QDate d = QDate::fromString(day, QLatin1String(DateFormat));
        if (!d.isValid())
            return false;
        *out = d;
        return true;
    }
    }
    // Reached only for a type outside the enum.
    return false;
}

// XML 1.0 cannot carry control characters other than tab, line feed and
// carriage return, nor unpaired surrogates; the stream writer would drop them
// without a word.
bool isXmlText(const QString& s) {
    for (int i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // Tab, line feed and carriage return pass; "\x01" is refused.
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        // U+FFFE and U+FFFF are not allowed in XML text either.
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate must be followed by a low one, and the pair is stepped over with ++i. A
        // low surrogate seen on its own is refused below.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Empty when every value can be written so that reading gives it back.
QString unwritable(const QList<FieldDef>& fields, const QList<Row>& rows) {
    // Reports only the first bad value, with a 1-based row number, e.g. "Row 3, column Note: ...".
    for (int r = 0; r < rows.size(); ++r)
        for (int i = 0; i < fields.size(); ++i) {
            // value(i) gives a null QVariant when a row has fewer values than there are columns,
            // and null values are skipped because toXml leaves them out.
            const QVariant v = rows[r].values.value(i);
            if (v.isNull())
                continue;
            // Integers and booleans always have a readable text form, so only text, dates and
            // reals are checked.
            const FieldType t = fields[i].type;
            bool ok = true;
            if (t == FieldType::Text || t == FieldType::Memo)
                ok = isXmlText(v.toString());
            else if (t == FieldType::Date)
                ok = v.toDate().isValid() && v.toDate().year() >= 1 && v.toDate().year() <= 9999;
            else if (t == FieldType::Real)
                ok = std::isfinite(v.toDouble());
            if (!ok)
                return QStringLiteral("Row %1, column %2: the value cannot be written to a file.")
                    .arg(r + 1)
                    .arg(fields[i].name);
        }
    return {};
}

// A one-shot parser over one packet's bytes. Columns and rows build up in m_fields and m_rows and
// are copied out only when read succeeds.
class PacketReader {
public:
    explicit PacketReader(const QByteArray& xml) : m_xml(xml) {}

    bool read(QList<FieldDef>* fields, QList<QVariantList>* rows, QString* error);

private:
    // Keeps only the first message, so a specific complaint is not replaced by the generic XML
    // error that read adds later.
    bool fail(const QString& e) {
        if (m_error.isEmpty())
            m_error = e;
        return false;
    }
    bool readMetadata();
    bool readFields();
    bool readField();
    bool readRows();
    bool readRow();

    QXmlStreamReader m_xml;
    QList<FieldDef> m_fields;
    QList<QVariantList> m_rows;
    QString m_error;
};

bool PacketReader::read(QList<FieldDef>* fields, QList<QVariantList>* rows, QString* error) {
    bool ok = false;
    // The first start element must be DATAPACKET; anything else means the bytes are not a packet.
    if (!m_xml.readNextStartElement()) {
        fail(QStringLiteral("The file is not a data packet: it holds no XML element."));
    } else if (m_xml.name() != QLatin1String("DATAPACKET")) {
        fail(QStringLiteral("The file is not a data packet: its first element is <%1>.")
                 .arg(m_xml.name().toString()));
    } else {
        bool haveMeta = false;
        ok = true;
        // Unknown children are skipped. A second ROWDATA appends its rows after the first, since
        // readRows adds to m_rows.
        while (ok && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("METADATA")) {
                ok = !haveMeta ? readMetadata()
                               : fail(QStringLiteral("The data packet has two METADATA parts."));
                haveMeta = true;
            } else if (m_xml.name() == QLatin1String("ROWDATA")) {
                // Rows need the fields first, because readRow maps each attribute to a column by
                // name.
                ok = haveMeta
                         ? readRows()
                         : fail(QStringLiteral("The data packet has rows before its METADATA."));
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // When an XML error ended the loop, that error is reported instead of a misleading "no
        // METADATA".
        if (ok && !m_xml.hasError() && !haveMeta)
            ok = fail(QStringLiteral("The data packet has no METADATA part."));
        // Reads to the end so that anything after the packet is noticed.
        while (ok && !m_xml.atEnd())
            m_xml.readNext();
    }
    // The XML message carries the line number and is used only when no more specific message was
    // recorded.
    if (m_xml.hasError() && m_error.isEmpty())
        fail(QStringLiteral("The file is not readable XML (line %1): %2")
                 .arg(m_xml.lineNumber())
                 .arg(m_xml.errorString()));
    // On failure the output lists are left as the caller passed them.
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    *fields = m_fields;
    *rows = m_rows;
    return true;
}

// Only the first FIELDS is read; a second one and other children, such as the PARAMS that toXml
// writes, are skipped.
bool PacketReader::readMetadata() {
    bool haveFields = false;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("FIELDS") && !haveFields) {
            haveFields = true;
            if (!readFields())
                return false;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Returns without a message of its own; read then adds the XML error.
    if (m_xml.hasError())
        return false;
    if (!haveFields)
        return fail(QStringLiteral("The data packet's METADATA has no FIELDS."));
    QString e;
    // Packet columns must follow the same rules as createDataSet, so a loaded packet can always be
    // saved again.
    if (!checkFields(m_fields, &e))
        return fail(e);
    return true;
}

bool PacketReader::readFields() {
    while (m_xml.readNextStartElement()) {
        // Any child other than FIELD makes the packet fail.
        if (m_xml.name() != QLatin1String("FIELD"))
            return fail(QStringLiteral("Unexpected element <%1> among the fields.")
                            .arg(m_xml.name().toString()));
        if (!readField())
            return false;
    }
    return !m_xml.hasError();
}

bool PacketReader::readField() {
    const QXmlStreamAttributes a = m_xml.attributes();
    FieldDef f;
    // Checked here so that the message names the problem; checkFields would reject the empty name
    // too.
    f.name = a.value(QLatin1String("attrname")).toString();
    if (f.name.isEmpty())
        return fail(QStringLiteral("A field of the data packet has no name."));
    const QString type = a.value(QLatin1String("fieldtype")).toString();
    const QString subtype = a.value(QLatin1String("SUBTYPE")).toString();
    if (type == QLatin1String("string")) {
        f.type = FieldType::Text;
        // WIDTH is optional; without it, the width is not set here. "abc" or "-1" fails.
        if (a.hasAttribute(QLatin1String("WIDTH"))) {
            bool ok = false;
            f.width = a.value(QLatin1String("WIDTH")).toInt(&ok);
            if (!ok || f.width < 0)
                return fail(QStringLiteral("The field %1 has an invalid width \"%2\".")
                                .arg(f.name, a.value(QLatin1String("WIDTH")).toString()));
        }
    } else if (type == QLatin1String("bin.hex") && subtype == QLatin1String("Text")) {
        f.type = FieldType::Memo;
    } else if (type == QLatin1String("i2")) {
        f.type = FieldType::Int16;
    } else if (type == QLatin1String("i4")) {
        f.type = FieldType::Int32;
    } else if (type == QLatin1String("r8")) {
        f.type = FieldType::Real;
    } else if (type == QLatin1String("boolean")) {
        f.type = FieldType::Bool;
    } else if (type == QLatin1String("date") || type == QLatin1String("dateTime")) {
        // Only the day of a date-time is kept.
        f.type = FieldType::Date;
    } else {
        QString shown = type;
        if (!subtype.isEmpty())
            shown += QStringLiteral(" (") + subtype + u')';
        return fail(QStringLiteral("The field %1 has an unknown type \"%2\".").arg(f.name, shown));
    }
    m_fields << f;
    // Anything inside FIELD is skipped.
    m_xml.skipCurrentElement();
    return !m_xml.hasError();
}

bool PacketReader::readRows() {
    // Every child of ROWDATA must be ROW.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("ROW"))
            return fail(QStringLiteral("Unexpected element <%1> among the rows.")
                            .arg(m_xml.name().toString()));
        if (!readRow())
            return false;
    }
    return !m_xml.hasError();
}

bool PacketReader::readRow() {
    // 1-based and counted over all ROWDATA parts, for messages only.
    const int rowNo = int(m_rows.size()) + 1;
    QVariantList values;
    // Each column starts null, so a missing attribute reads back as the null value that toXml left
    // out.
    for (int i = 0; i < m_fields.size(); ++i)
        values << QVariant();
    for (const QXmlStreamAttribute& attr : m_xml.attributes()) {
        const QString name = attr.name().toString();
        int idx = -1;
        // Exact, case-sensitive match on the first column with that name.
        for (int i = 0; i < m_fields.size() && idx < 0; ++i)
            if (m_fields[i].name == name)
                idx = i;
        if (idx < 0) {
            // The change state of a row is bookkeeping of the packet format.
            if (name == QLatin1String("RowState"))
                continue;
            return fail(QStringLiteral("Row %1 has a value for the unknown field %2.")
                            .arg(rowNo)
                            .arg(name));
        }
        const QString text = attr.value().toString();
        // parseValue writes straight into the column's slot.
        if (!parseValue(m_fields[idx], text, &values[idx]))
            return fail(
                QStringLiteral("Row %1, field %2: \"%3\" is not a valid %4 value.")
                    .arg(rowNo)
                    .arg(m_fields[idx].name, excerpt(text), fieldTypeName(m_fields[idx].type)));
    }
    m_rows << values;
    m_xml.skipCurrentElement();
    return !m_xml.hasError();
}

} // namespace

MemDataSet::MemDataSet(QString objectName) : Dataset(std::move(objectName)) {}

// Refused with a warning while open, so columns never change under open rows.
void MemDataSet::clearFields() {
    if (isOpen()) {
        qWarning("%s: columns cannot change while the data set is open", qPrintable(m_objectName));
        return;
    }
    m_fields.clear();
}

void MemDataSet::addField(const QString& name, FieldType type, int width) {
    if (isOpen()) {
        qWarning("%s: columns cannot change while the data set is open", qPrintable(m_objectName));
        return;
    }
    FieldDef f;
    f.name = name;
    f.type = type;
    // A width given for a non-text column is dropped and never written to a packet.
    f.width = type == FieldType::Text ? width : 0;
    m_fields << f;
}

// Checks run before close, so a bad definition leaves an open data set open. Row numbering
// restarts at 1.
bool MemDataSet::createDataSet() {
    QString e;
    if (!checkFields(m_fields, &e)) {
        report(e);
        return false;
    }
    close();
    m_nextRowid = 1;
    return open();
}

void MemDataSet::emptyDataSet() {
    if (!isOpen())
        return;
    // cancel drops a pending edit before the rows go.
    cancel();
    m_rows.clear();
    // No current row: cursor -1 with both bof and eof set. m_nextRowid is not reset, so later
    // inserts continue the numbering.
    m_cur = -1;
    m_bof = m_eof = true;
    scrolled();
}

bool MemDataSet::fetch() {
    // Rows are kept as they are, and only their order changes: the set order if one exists,
    // otherwise the added order.
    if (m_fields.isEmpty()) {
        report(QStringLiteral("No columns are defined."));
        return false;
    }
    if (m_orderIdx.isEmpty())
        restoreAddedOrder();
    else
        sortRows();
    return true;
}

void MemDataSet::restoreAddedOrder() {
    // Rowids are unique and rise with each insert, so sorting by them gives the added order:
    // rowids 3,1,2 become 1,2,3. A stable sort keeps equal rowids in place.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row& a, const Row& b) { return a.rowid < b.rowid; });
}

bool MemDataSet::writeRow(Row& row, bool inserting) {
    // An inserted row takes the next number. An edited row keeps its rowid and is marked for
    // commitWrite.
    if (inserting)
        row.rowid = m_nextRowid++;
    m_editedRow = !inserting;
    return true;
}

bool MemDataSet::deleteRow(const Row&) {
    // Always accepts, because the rows themselves are the only store.
    return true;
}

bool MemDataSet::beginWrite() {
    m_editedRow = false;
    // The copy costs a full list, so it is taken only when a handler exists that could refuse the
    // write after the change.
    m_haveBefore = !afterPost.isEmpty() || !afterDelete.isEmpty();
    if (m_haveBefore)
        m_before = m_rows;
    return true;
}

bool MemDataSet::commitWrite() {
    // Without an order an edited row keeps its place instead of going last.
    if (m_editedRow && m_orderIdx.isEmpty() && m_cur >= 0 && m_cur < m_rows.size()) {
        // Example: rows by rowid [1,3,4,2] with m_cur 3. Taking rowid 2 leaves [1,3,4],
        // lower_bound gives index 1, and the result is [1,2,3,4] with m_cur 1. This needs the
        // other rows in rowid order.
        const Row r = m_rows.takeAt(m_cur);
        auto it = std::lower_bound(m_rows.begin(), m_rows.end(), r.rowid,
                                   [](const Row& a, qint64 id) { return a.rowid < id; });
        m_cur = int(it - m_rows.begin());
        m_rows.insert(m_cur, r);
    }
    m_editedRow = false;
    m_haveBefore = false;
    m_before.clear();
    return true;
}

void MemDataSet::rollbackWrite() {
    // Without a snapshot there is nothing to put back.
    if (m_haveBefore)
        m_rows = m_before;
    m_editedRow = false;
    m_haveBefore = false;
    m_before.clear();
}

QByteArray MemDataSet::toXml() const {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // The declaration is written by hand before the writer starts, so the header is exactly this
    // text.
    buf.write("<?xml version=\"1.0\" standalone=\"yes\"?>\n");
    QXmlStreamWriter w(&buf);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDef& f : m_fields) {
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), f.name);
        w.writeAttribute(QStringLiteral("fieldtype"), packetType(f.type));
        if (f.type == FieldType::Memo)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        if (f.type == FieldType::Text && f.width > 0)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.width));
    }
    w.writeEndElement(); // FIELDS
    // An empty PARAMS element, which readMetadata skips.
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    // Rows go out in their current order, the set order if any.
    for (const Row& r : m_rows) {
        w.writeEmptyElement(QStringLiteral("ROW"));
        for (int i = 0; i < m_fields.size(); ++i) {
            const QVariant v = r.values.value(i);
            // A missing attribute is an empty value; "" is the empty text.
            if (!v.isNull())
                w.writeAttribute(m_fields[i].name, packetValue(m_fields[i], v));
        }
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    buf.write("\n");
    return out;
}

bool MemDataSet::fromXml(const QByteArray& xml, QString* error) {
    QList<FieldDef> fields;
    QList<QVariantList> values;
    // The whole packet is parsed into locals first; on failure the data set is not touched.
    PacketReader reader(xml);
    if (!reader.read(&fields, &values, error))
        return false;
    close();
    m_fields = fields;
    // Rows are numbered 1 to n in file order, so the added order is the file's order.
    m_nextRowid = 1;
    for (const QVariantList& v : values) {
        Row r;
        r.values = v;
        r.rowid = m_nextRowid++;
        m_rows << r;
    }
    if (!open()) {
        if (error)
            *error = QStringLiteral("The data set could not be opened.");
        return false;
    }
    return true;
}

bool MemDataSet::saveToFile(const QString& path, QString* error) const {
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    QString e;
    // Both checks run before the file is opened, so a refused save creates nothing.
    if (!checkFields(m_fields, &e))
        return fail(e);
    e = unwritable(m_fields, m_rows);
    if (!e.isEmpty())
        return fail(e);
    // QSaveFile writes to a temporary file and renames it on commit; a failed write or commit
    // leaves the target as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    const QByteArray data = toXml();
    if (file.write(data) != data.size() || !file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool MemDataSet::loadFromFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // The whole file is read into memory and parsed by fromXml.
    return fromXml(file.readAll(), error);
}

} // namespace qf
