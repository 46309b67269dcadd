/*
 * Reads a spreadsheet's CSV export into headers and records, ties each header to a column of a
 * table, turns field texts into values and writes the rows through the data module. readImportFile
 * decodes and splits the file; mapHeaders, or suggestColumns, gives one column index per header,
 * -1 for a header left out. importRows reads every field of every record first, then writes each
 * row in a unit of its own inside one transaction, and by the import mode keeps the whole import
 * or undoes it.
 */
#include "upkeep/importfile.h"

#include "store/datamodule.h"
#include "store/messages.h"
#include "store/phonenumber.h"
#include "store/table.h"
#include "store/valuetext.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace qf {

bool readImportFile(const QString& path, Encoding encoding, ImportFile* out, QString* error) {
    *out = ImportFile{};
    // Only the path is set on failure; everything else stays as the reset left it.
    out->path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString());
        return false;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString());
        return false;
    }
    f.close();
    // A spreadsheet's "CSV UTF-8" starts with a byte order mark; its
    // "Unicode text" is UTF-16 with one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A UTF-16 file is recognised by its leading mark alone; the two mark bytes are dropped before
    // decoding.
    const bool utf16le = bytes.startsWith("\xFF\xFE"), utf16be = bytes.startsWith("\xFE\xFF");
    DecodedText decoded;
    if (utf16le || utf16be) {
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        decoded.text = utf16.decode(bytes.mid(2));
        decoded.ok = !utf16.hasError();
        if (!decoded.ok) {
            *error = QStringLiteral("%1 is not valid UTF-16 text; nothing was imported.").arg(path);
            return false;
        }
    } else {
        decoded = decodeText(bytes, encoding);
    }
    // Reached only from decodeText; a UTF-16 failure has already returned.
    if (!decoded.ok) {
        *error = QStringLiteral("%1 is not UTF-8 (byte %2 is not part of a UTF-8 character); "
                                "nothing was imported. Give --encoding windows-1252 for a "
                                "spreadsheet's Windows export.")
                     .arg(path)
                     .arg(decoded.badOffset + 1);
        return false;
    }
    out->readAs1252 = decoded.readAs1252;
    QString text = decoded.text;
    // A mark left after decoding is removed so the first header does not begin with it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    csv::Reader reader(text);
    out->separator = reader.separator();
    csv::Record header;
    int line = 0;
    // No first record means either an empty file or an unclosed quote, told apart by the reader's
    // error.
    if (!reader.next(&header, &line)) {
        *error = reader.error().isEmpty()
                     ? path + QStringLiteral(": the file is empty; a header row of column names "
                                             "is needed.")
                     : path + QStringLiteral(": ") + reader.error();
        return false;
    }
    // Headers are trimmed; the record fields are kept as read.
    for (const auto& h : header)
        out->headers << h.text.trimmed();
    csv::Record rec;
    while (reader.next(&rec, &line)) {
        // Spreadsheets end the file with rows of empty cells: a row of the
        // header's width without a value holds nothing to import.
        const bool blank = rec.size() == out->headers.size() &&
                           std::all_of(rec.begin(), rec.end(), [](const csv::Field& fld) {
                               return fld.text.trimmed().isEmpty() && !fld.quoted;
                           });
        if (blank)
            continue;
        out->records << rec;
        out->lines << line;
    }
    // Records before an unclosed quote are kept and true is still returned; readError tells the
    // caller the import must not go on.
    if (!reader.error().isEmpty())
        out->readError = path + QStringLiteral(": ") + reader.error() +
                         QStringLiteral("; nothing was imported.");
    return true;
}

// Keeps letters and digits only, in lower case: "Member ID" and "member_id" both give "memberid".
QString plainName(const QString& name) {
    QString s;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            s += c.toLower();
    return s;
}

// "First Name=Given, Phone=-" gives firstname -> Given and phone -> -; a later pair for the same
// header replaces the earlier one.
bool parseHeaderMap(const QString& text, QHash<QString, QString>* out, QString* error) {
    out->clear();
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        // Refuses a pair with no '=' or with nothing before it.
        if (eq <= 0) {
            *error = QStringLiteral("\"%1\" is not HEADER=COLUMN.").arg(pair.trimmed());
            return false;
        }
        out->insert(plainName(pair.left(eq)), pair.mid(eq + 1).trimmed());
    }
    return true;
}

namespace {

// The column of a plain name: -1 when the table has none (calculated
// columns cannot be written).
int columnOf(const Table& t, const QString& name) {
    const QString plain = plainName(name);
    for (int i = 0; i < t.fields().size(); ++i)
        if (!t.fields()[i].calculated && plainName(t.fields()[i].name) == plain)
            return i;
    return -1;
}

} // namespace

// Never fails: an unknown header, or one whose column an earlier header already took, gets -1.
QList<int> suggestColumns(const Table& t, const QStringList& headers,
                          const QHash<QString, QString>& given) {
    QList<int> columns;
    for (const QString& h : headers) {
        const auto it = given.constFind(plainName(h));
        if (it == given.constEnd()) {
            const int c = columnOf(t, h);
            columns << (columns.contains(c) ? -1 : c);
        } else {
            // An empty or "-" mapping leaves the header out.
            columns << (it->isEmpty() || *it == QLatin1String("-") ? -1 : columnOf(t, *it));
        }
    }
    return columns;
}

bool mapHeaders(const Table& t, const QStringList& headers, const QHash<QString, QString>& given,
                QList<int>* columns, QString* error, QStringList* unknown) {
    columns->clear();
    QStringList missing;
    for (const QString& h : headers) {
        // Spreadsheets write empty headings after the last column: no values
        // are taken from them.
        if (plainName(h).isEmpty()) {
            *columns << -1;
            continue;
        }
        const auto it = given.constFind(plainName(h));
        int c = -1;
        if (it != given.constEnd()) {
            if (it->isEmpty() || *it == QLatin1String("-")) {
                *columns << -1;
                continue;
            }
            c = columnOf(t, *it);
            if (c < 0) {
                *error = QStringLiteral("wrong header: %1 has no column \"%2\" (given for the "
                                        "header \"%3\").")
                             .arg(t.tableName(), *it, h);
                return false;
            }
        } else {
            c = columnOf(t, h);
            if (c < 0) {
                missing << h;
                *columns << -1;
                continue;
            }
        }
        // Two headers resolving to one column would write it twice, so the mapping is refused.
        if (columns->contains(c)) {
            *error = QStringLiteral("wrong header: column %1 is named twice (header \"%2\").")
                         .arg(t.fields()[c].name, h);
            return false;
        }
        *columns << c;
    }
    // A header named for a column that the file does not have is a typing
    // slip the user should hear of, not a choice left unused.
    QSet<QString> plainHeaders;
    // Every header given in the map must be one of the file's headers, compared by plain name.
    for (const QString& h : headers)
        plainHeaders.insert(plainName(h));
    for (auto it = given.constBegin(); it != given.constEnd(); ++it)
        if (!plainHeaders.contains(it.key())) {
            *error = QStringLiteral("wrong header: the file has no header \"%1\" (given as "
                                    "%1=%2); its headers are %3.")
                         .arg(it.key(), it.value(), headers.join(QStringLiteral(", ")));
            return false;
        }
    // unknown is filled before the error for missing columns is returned, so a caller can offer
    // the list.
    if (unknown)
        *unknown = missing;
    if (!missing.isEmpty()) {
        QStringList quoted;
        for (const QString& m : missing)
            quoted << QLatin1Char('"') + m + QLatin1Char('"');
        *error = QStringLiteral("wrong header: %1 has no column %2. Name the column of a header "
                                "with --map \"HEADER=COLUMN\" (or HEADER=- to leave it out).")
                     .arg(t.tableName(), quoted.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

namespace {

// M/D/YYYY, as spreadsheets in the United States write dates; a time of
// day after it (midnight, as a date cell exports) is allowed.
QDate usDate(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+0{1,2}:00(?::00)?(?:\s*[AP]M)?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // The first number is the month and the second the day; month 13 gives an invalid QDate, which
    // then fails the slash check below.
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

// The program's phone boxes keep 13 characters: "(217)555-0101".
bool isPhoneBox(const FieldDef& f) {
    return f.type == FieldType::Text && f.width == 13 &&
           f.name.endsWith(QLatin1String("Phone"), Qt::CaseInsensitive);
}

} // namespace

bool readImportValue(const FieldDef& f, const QString& text, bool quoted, QVariant* out,
                     QString* error) {
    const QString t = text.trimmed();
    // Only an unquoted blank is "no value"; a quoted one goes on to parseValue as the empty text.
    if (!quoted && t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    switch (f.type) {
    case FieldType::Bool: {
        const QString low = t.toLower();
        // -1 is how some databases export a yes.
        if (low == QLatin1String("yes") || low == QLatin1String("y") || low == QLatin1String("1") ||
            low == QLatin1String("-1")) {
            *out = true;
            return true;
        }
        if (low == QLatin1String("no") || low == QLatin1String("n") || low == QLatin1String("0")) {
            *out = false;
            return true;
        }
        break;
    }
    case FieldType::Date:
        if (const QDate d = usDate(t); d.isValid()) {
            *out = d;
            return true;
        }
        // A slash that is not the M/D/YYYY form is refused here; other forms are left to
        // parseValue.
        if (t.contains(QLatin1Char('/'))) {
            *error = QStringLiteral("%1: \"%2\" is not a date (M/D/YYYY or YYYY-MM-DD).")
                         .arg(f.name, text);
            return false;
        }
        break;
    case FieldType::Text:
        if (isPhoneBox(f) && !t.isEmpty()) {
            // A phone number that storedPhoneNumber cannot turn into the stored form gives an
            // empty result and is refused.
            const QString phone = storedPhoneNumber(t);
            if (phone.isEmpty()) {
                *error = QStringLiteral("%1: \"%2\" is not a phone number (seven or ten digits).")
                             .arg(f.name, text);
                return false;
            }
            *out = phone;
            return true;
        }
        break;
    default:
        break;
    }
    // Text and memo keep their spaces; all other types are parsed from the trimmed text.
    return parseValue(f, f.type == FieldType::Text || f.type == FieldType::Memo ? text : t,
                      !quoted && text.isEmpty(), out, error);
}

namespace {

bool isNumber(FieldType t) {
    return t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Real;
}

// "1.500", "-12.000": one point before exactly three digits and no comma,
// which a spreadsheet set up for a decimal comma writes for fifteen hundred.
bool isThousandsPoint(const QString& text) {
    // "1.500" and "-12.000" match; "1.5" and "1,500.000" do not.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d{1,3}\\.\\d{3}\\s*$"));
    return re.match(text).hasMatch();
}

// Collects what the rules say about the row being written.
class RowMessages : public Messages {
public:
    QStringList said;
    void error(const QString& t) override { said << t; }
    void information(const QString&) override {}
    // Any question a rule asks is answered yes, so no question stops the import.
    bool confirm(const QString&, ConfirmButtons) override { return true; }
};

struct Pending {
    int line;
    // Value per mapped column, in header order; a null value is written as no value.
    QList<QPair<int, QVariant>> values; // column, value
    int memberId = -1;
};

} // namespace

ImportResult importRows(TDataModuleQF& dm, Table& t, const ImportFile& file,
                        const QList<int>& columns, ImportMode mode,
                        const std::function<bool(int, int)>& progress) {
    ImportResult r;
    const int total = int(file.records.size());
    // Rows of a table whose master is TableMembers are written under a current member, found by
    // the row's MemberID.
    const bool memberRows = t.master() == &dm.TableMembers;
    const int memberColumn = memberRows ? t.fieldIndex(QStringLiteral("MemberID")) : -1;
    // Every field is read first.
    QList<Pending> pending;
    for (int i = 0; i < total; ++i) {
        const csv::Record& rec = file.records[i];
        const int line = file.lines[i];
        // A record of the wrong width is refused whole before any field is read.
        if (rec.size() != columns.size()) {
            r.refused.append({line, QStringLiteral("%1 fields where the header has %2.")
                                        .arg(rec.size())
                                        .arg(columns.size())});
            continue;
        }
        Pending p{line, {}, -1};
        bool ok = true;
        // The loop stops at the first refused field, so each refused row carries one reason.
        for (int c = 0; c < columns.size() && ok; ++c) {
            if (columns[c] < 0)
                continue;
            const FieldDef& fd = t.fields()[columns[c]];
            QVariant v;
            QString why;
            // Only in a semicolon-separated file, where a point cannot be a decimal point.
            if (file.separator == u';' && isNumber(fd.type) && isThousandsPoint(rec[c].text)) {
                ok = false;
                r.refused.append(
                    {line, QStringLiteral("%1: %2 is not a valid number (in a file separated by "
                                          "semicolons a point may group thousands: type it "
                                          "without the point, or with a decimal comma).")
                               .arg(fd.name, rec[c].text.trimmed())});
                continue;
            }
            ok = readImportValue(fd, rec[c].text, rec[c].quoted, &v, &why);
            if (!ok)
                r.refused.append({line, why});
            else if (columns[c] == memberColumn && !v.isNull())
                p.memberId = v.toInt();
            p.values.append({columns[c], v});
        }
        if (ok)
            pending.append(std::move(p));
    }
    // A member's rows are written together, so each member is made current
    // once whatever the file's order.
    if (memberRows)
        std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
            return a.memberId < b.memberId;
        });

    // The rules' messages are collected as row reasons; the earlier receiver is restored before
    // every return below.
    Messages* before = dm.messages();
    RowMessages said;
    dm.setMessages(&said);
    bool cancelled = false;
    if (!dm.beginTransaction()) {
        dm.setMessages(before);
        r.error = said.said.join(QLatin1Char(' '));
        return r;
    }
    if (!t.isOpen() && !t.open())
        r.error = said.said.join(QLatin1Char(' '));
    if (memberRows && r.error.isEmpty() && !dm.TableMembers.isOpen() && !dm.TableMembers.open())
        r.error = said.said.join(QLatin1Char(' '));
    // Each row is a unit of its own inside the import's, undone alone when
    // refused; one kept is followed by the next row's in one step.
    if (r.error.isEmpty() && !dm.beginTransaction(UnitKind::AllOrNothing))
        r.error = said.said.join(QLatin1Char(' '));
    // Records whether the row unit was opened, so the commit below closes it only then.
    const bool rowUnit = r.error.isEmpty();
    int done = 0;
    for (const Pending& p : pending) {
        if (!r.error.isEmpty())
            break;
        // Progress is reported every 200 rows, before the row is written; a false answer cancels
        // the import.
        if (progress && done % 200 == 0 && !progress(done, total)) {
            cancelled = true;
            break;
        }
        ++done;
        said.said.clear();
        bool ok = true;
        // The member is searched for only when it is not the current one, or when its row is being
        // edited.
        if (memberRows && p.memberId >= 0) {
            if (dm.TableMembers.value(QStringLiteral("MemberID")).toInt() != p.memberId ||
                dm.TableMembers.isEditing()) {
                ok = dm.TableMembers.locate(QStringLiteral("MemberID"), p.memberId);
                if (!ok)
                    said.said
                        << QStringLiteral("There is no member with MemberID %1.").arg(p.memberId);
            }
            if (ok)
                dm.state.CurrentPersonID = p.memberId;
        }
        if (ok && t.append()) {
            for (const auto& [col, v] : p.values)
                t.setValue(t.fields()[col].name, v);
            ok = t.post();
            // A refused post is cancelled so the table does not stay in append state for the next
            // row.
            if (!ok)
                t.cancel();
        } else {
            ok = false;
        }
        if (ok)
            ++r.written;
        else
            r.refused.append({p.line, said.said.isEmpty() ? QStringLiteral("refused")
                                                          : said.said.join(QLatin1Char(' '))});
        said.said.clear();
        // A kept row is made final in the import's transaction and the next unit begins; a refused
        // row is undone alone.
        if (!(ok ? dm.renewUnit() : dm.undoUnit()))
            r.error = said.said.join(QLatin1Char(' '));
    }
    if (rowUnit && !dm.commit() && r.error.isEmpty())
        r.error = said.said.join(QLatin1Char(' '));
    if (progress && !cancelled && r.error.isEmpty())
        progress(total, total);
    // Reasons from reading and from writing are gathered in different passes and the member sort
    // reorders rows, so they are put back in line order.
    std::stable_sort(r.refused.begin(), r.refused.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // KeepGoing keeps the written rows even with refusals; AllOrNothing keeps them only with none;
    // Trial never keeps them.
    const bool keep = r.error.isEmpty() && !cancelled &&
                      (mode == ImportMode::KeepGoing ||
                       (mode == ImportMode::AllOrNothing && r.refused.isEmpty()));
    if (keep) {
        if (!dm.commit()) {
            r.error = said.said.isEmpty() ? QStringLiteral("the import could not be written")
                                          : said.said.join(QLatin1Char(' '));
            dm.setMessages(before);
            return r;
        }
        r.ok = true;
    } else {
        dm.rollback();
        // The table objects read their rows again after the undo.
        t.refresh();
        if (memberRows)
            dm.TableMembers.refresh();
        // A trial is ok when every row could have been written.
        r.ok = mode == ImportMode::Trial && r.error.isEmpty() && !cancelled && r.refused.isEmpty();
        // A trial keeps its count as the number of rows that would have been written; any other
        // undone import wrote none.
        if (mode != ImportMode::Trial)
            r.written = 0;
        if (cancelled)
            r.error = QStringLiteral("The import was cancelled; nothing was imported.");
    }
    dm.setMessages(before);
    return r;
}

} // namespace qf
