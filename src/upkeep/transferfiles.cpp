/*
 * Writes and reads the two transfer files. The member file has one line for each entry of
 * memberFileColumns, in that order. Each line holds the value, the EmptyMarker when there is none,
 * or, for text with line breaks, the LineBreakMarker followed by an escaped form. memberFileBytes
 * writes the file as UTF-8 with CRLF endings; parseMemberFile reads it back and also accepts
 * Windows-1252. The hours file is a MemDataSet with five fixed fields: writeHoursFile fills and
 * saves it, and readHoursFile loads its XML, checks its fields and rows, and names a bad row by
 * its XML line.
 */
#include "upkeep/transferfiles.h"

#include "store/dates.h"
#include "store/memdataset.h"
#include "store/schema.h"
#include "store/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace qf::transfer {

namespace {

const QString Marker = QString::fromLatin1(LineBreakMarker);

// Backslashes are doubled and each break (CRLF, a lone CR or a lone LF) becomes the two characters
// backslash and n, so the value fits on one line: x, CRLF, y becomes the marker followed by x\ny.
QString encodeBreaks(const QString& text) {
    QString out = Marker;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// The inverse of encodeBreaks for the text after the marker; false when an
// escape is not one that the writer makes.
bool decodeBreaks(const QString& text, QString* out) {
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            *out += text[i];
            continue;
        }
        // A backslash at the very end has no escape to finish and is refused.
        if (i + 1 >= text.size())
            return false;
        // Every \n escape decodes to CRLF, so a lone CR or LF in the written text comes back as
        // CRLF.
        const QChar n = text[++i];
        if (n == u'\\')
            *out += u'\\';
        else if (n == u'n')
            *out += QStringLiteral("\r\n");
        else
            return false;
    }
    return true;
}

// Whether the bytes are UTF-8 throughout.
bool isUtf8(const QByteArray& bytes) {
    // The whole buffer is decoded once only to read hasError; the text itself is not used.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

// A value quoted in a message: its first 80 characters.
QString excerpt(const QString& text) {
    // A 100-character value shows as its first 80 characters followed by "...".
    return text.size() > 80 ? text.left(80) + QStringLiteral("...") : text;
}

} // namespace

const QList<FieldDef>& memberFileColumns() {
    // Built once, on the first call, from the Members schema; this list of 21 names sets the line
    // order of the member file, and the same order is used for writing and for reading.
    static const QList<FieldDef> columns = [] {
        const TableDef* members = schemaTable("Members");
        QList<FieldDef> c;
        for (const char* name : {"Prefix",         "FirstName",      "LastName",
                                 "Suffix",         "Address",        "City",
                                 "State",          "ZipCode",        "HomePhone",
                                 "WorkPhone",      "Email",          "Education",
                                 "Race",           "Gender",         "DateOfBirth",
                                 "GraduationDate", "Notes",          "LastActive",
                                 "DateJoined",     "MilestoneLevel", "DateMilestoneReached"})
            c << *members->field(QString::fromLatin1(name));
        return c;
    }();
    return columns;
}

// Null, empty text and an invalid date all become the EmptyMarker and so come back as null; valid
// dates are written as short dates.
QString memberLine(const FieldDef& column, const QVariant& value) {
    if (value.isNull())
        return QString::fromLatin1(EmptyMarker);
    if (column.type == FieldType::Date) {
        const QDate d = value.toDate();
        return d.isValid() ? shortDate(d) : QString::fromLatin1(EmptyMarker);
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return QString::fromLatin1(EmptyMarker);
    // Text that merely begins with the marker is encoded too; otherwise the reader would try to
    // decode it as escapes.
    if (text.contains(u'\n') || text.contains(u'\r') || text.startsWith(Marker))
        return encodeBreaks(text);
    return text;
}

QByteArray memberFileBytes(const Dataset& member) {
    QByteArray out;
    for (const FieldDef& f : memberFileColumns())
        out += memberLine(f, member.value(f.name)).toUtf8() + "\r\n";
    return out;
}

bool parseMemberFile(const QByteArray& bytes, const QString& fileName, QVariantList* values,
                     QString* error) {
    // The split is on LF only, and a trailing CR is removed from each line below, so files with
    // CRLF or LF endings both parse.
    QList<QByteArray> lines = bytes.split('\n');
    // The file ends with a line ending: the last piece is empty.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QList<FieldDef>& columns = memberFileColumns();
    // A file with a second line ending at its end keeps one empty piece, so it counts one line too
    // many and is refused.
    if (lines.size() != MemberFileLines) {
        *error = QStringLiteral("%1 has %2 lines; a member transfer file has %3, one for each of "
                                "the member's values.")
                     .arg(fileName)
                     .arg(lines.size())
                     .arg(MemberFileLines);
        return false;
    }
    values->clear();
    // A file that is not UTF-8 was written on Windows: Windows-1252.
    const bool utf8 = isUtf8(bytes);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        const FieldDef& f = columns[i];
        auto bad = [&](const QString& why) {
            *error =
                QStringLiteral("%1, line %2 (%3): %4").arg(fileName).arg(i + 1).arg(f.name, why);
            return false;
        };
        if (raw.contains('\0'))
            return bad(QStringLiteral("the line holds a NUL character, which no value holds."));
        // The encoding is chosen for the whole file: one invalid byte on any line makes every line
        // read as Windows-1252.
        QString text = utf8 ? QString::fromUtf8(raw) : fromWindows1252(raw);
        // The check for an empty value comes before the marker check, and it compares the whole
        // decoded line.
        if (text == QLatin1String(EmptyMarker)) {
            *values << QVariant();
            continue;
        }
        if (text.startsWith(Marker)) {
            QString decoded;
            if (!decodeBreaks(text.mid(Marker.size()), &decoded))
                return bad(
                    QStringLiteral("the encoded text \"%1\" cannot be read.").arg(excerpt(text)));
            text = decoded;
        }
        // Date and width checks apply to the text after break decoding; a date must parse as a
        // short date and is stored as a QDate.
        if (f.type == FieldType::Date) {
            const QDate d = parseShortDate(text);
            if (!d.isValid())
                return bad(QStringLiteral("\"%1\" is not a date (month/day/year) or \"xxx\".")
                               .arg(excerpt(text)));
            *values << d;
            continue;
        }
        // A width of 0 or less means there is no limit; the width is counted in characters after
        // decoding, so each line break counts as two.
        if (f.width > 0 && text.size() > f.width)
            return bad(QStringLiteral("\"%1\" is longer than the %2 characters the column holds.")
                           .arg(excerpt(text))
                           .arg(f.width));
        *values << text;
    }
    return true;
}

// Redefines the five fields in the order readHoursFile expects; Type is 9 wide and Event 10, the
// same limits readHoursFile checks on each row.
bool defineHoursFields(MemDataSet& ds) {
    ds.close();
    ds.clearFields();
    ds.addField("Type", FieldType::Text, 9);
    ds.addField("Event", FieldType::Text, 10);
    ds.addField("Date", FieldType::Date);
    ds.addField("Hours", FieldType::Real);
    ds.addField("Notes", FieldType::Memo);
    return ds.createDataSet();
}

// Stops at the first row the data set will not keep, so the file is saved only when every row was
// kept; saveToFile's error is passed on.
bool writeHoursFile(const QList<TransferRow>& rows, const QString& path, QString* error) {
    MemDataSet ds("ClientDataSetTemp");
    if (!defineHoursFields(ds)) {
        *error = QStringLiteral("The hours data set could not be made.");
        return false;
    }
    for (const TransferRow& r : rows) {
        ds.append();
        ds.setValue("Type", r.type);
        ds.setValue("Event", r.event);
        ds.setValue("Date", r.date);
        ds.setValue("Hours", r.hours);
        ds.setValue("Notes", r.notes);
        if (!ds.post()) {
            *error = QStringLiteral("A row of hours could not be kept.");
            return false;
        }
    }
    return ds.saveToFile(path, error);
}

namespace {

// The line of each ROW element, so that a bad row is named by its line.
QList<qint64> rowLines(const QByteArray& xml) {
    // A separate streaming pass over the same bytes that records the line of each ROW start tag in
    // document order, so lines[k] belongs to row k + 1; a parse error ends the loop, because atEnd
    // is then true.
    QList<qint64> lines;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("ROW"))
            lines << r.lineNumber();
    }
    return lines;
}

} // namespace

bool readHoursFile(const QString& path, QList<TransferRow>* rows, QString* error) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray xml = file.readAll();
    const QList<qint64> lines = rowLines(xml);
    // Rows count from 1; a row number beyond the ROW tags that were found is given without a line.
    auto rowPlace = [&](int row) {
        return row >= 1 && row <= lines.size()
                   ? QStringLiteral("row %1 (line %2)").arg(row).arg(lines[row - 1])
                   : QStringLiteral("row %1").arg(row);
    };
    MemDataSet ds("ClientDataSetTemp");
    QString why;
    if (!ds.fromXml(xml, &why)) {
        // Name the line of a refused row as well as its number.
        static const QRegularExpression rowNo(QStringLiteral("^Row (\\d+)"));
        const auto m = rowNo.match(why);
        if (m.hasMatch())
            why = rowPlace(m.captured(1).toInt()) + why.mid(m.capturedLength());
        *error = QStringLiteral("%1: %2").arg(name, why);
        return false;
    }
    const QList<QPair<QString, FieldType>> expected = {{"Type", FieldType::Text},
                                                       {"Event", FieldType::Text},
                                                       {"Date", FieldType::Date},
                                                       {"Hours", FieldType::Real},
                                                       {"Notes", FieldType::Memo}};
    // The fields must match in count, order, name and type; anything else is refused with the
    // fields the file actually has.
    bool sameFields = ds.fields().size() == expected.size();
    for (int i = 0; sameFields && i < expected.size(); ++i)
        sameFields =
            ds.fields()[i].name == expected[i].first && ds.fields()[i].type == expected[i].second;
    if (!sameFields) {
        QStringList have;
        for (const FieldDef& f : ds.fields())
            have << QStringLiteral("%1 (%2)").arg(f.name, fieldTypeName(f.type));
        *error = QStringLiteral("%1 is not a member hours file: its fields are %2, not Type, "
                                "Event, Date, Hours and Notes.")
                     .arg(name, have.join(QStringLiteral(", ")));
        return false;
    }
    rows->clear();
    int n = 0;
    // n counts rows from 1, as rowPlace expects.
    for (const Row& row : ds.rows()) {
        ++n;
        TransferRow t;
        const QVariantList& v = row.values;
        // Type and Event must be non-empty, and Date and Hours present; only Notes may be null.
        if (v[0].isNull() || v[0].toString().isEmpty() || v[1].isNull() ||
            v[1].toString().isEmpty() || v[2].isNull() || v[3].isNull()) {
            *error = QStringLiteral("%1, %2: a row of hours needs a Type, an Event, a Date and "
                                    "Hours.")
                         .arg(name, rowPlace(n));
            return false;
        }
        if (v[0].toString().size() > 9 || v[1].toString().size() > 10) {
            *error = QStringLiteral("%1, %2: the Type holds at most 9 characters and the Event "
                                    "at most 10.")
                         .arg(name, rowPlace(n));
            return false;
        }
        t.type = v[0].toString();
        t.event = v[1].toString();
        t.date = v[2].toDate();
        t.hours = v[3].toDouble();
        t.notes = v[4];
        *rows << t;
    }
    return true;
}

} // namespace qf::transfer
