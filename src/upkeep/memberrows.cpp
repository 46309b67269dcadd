/*
 * Reads one table of a chapter member by member and compares the rows as the engine stores them.
 * MemberRowReader runs one query ordered by MemberID then rowid, keeps one row ahead, and take()
 * moves every row of the current member into a MemberGroup. A group keeps its cells in one flat
 * vector, with the row id in column 0, and keeps all text and blob bytes in one string that cells
 * address by offset. The caller matches members across two readers with compareMember. It then
 * uses sameRows or pairSameRows to find equal rows, keysSurelyDistinct for a cheap key check, and
 * values() only for the rows that differ.
 */
#include "upkeep/memberrows.h"

#include "store/chapterdb.h"
#include "store/engine.h"
#include "store/enginehandle.h"
#include "store/fielddef.h"
#include "store/schema.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace qf::maintenance {

namespace {

QString quoted(const QString& name) {
    return u'"' + name + u'"';
}

// "2024-03-05": the form every stored date has, naming a day that exists.
bool isStoredDateForm(const char* p, size_t n) {
    // The length and dash positions are checked first, so the digit loop and number() below never
    // read outside the ten bytes.
    if (n != 10 || p[4] != '-' || p[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (p[i] < '0' || p[i] > '9')
            return false;
    auto number = [p](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    // QDate rejects days that do not exist, so "2023-02-30" fails even though its form is right.
    return QDate(number(0, 4), number(5, 2), number(8, 2)).isValid();
}

// This gives SQLite's ORDER BY classes: NULL, then integers and reals together, then text, then
// blobs. compareMember and take both depend on it.
int rank(int type) {
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

} // namespace

bool MemberGroup::sameCell(const StoredCell& a, const StoredCell& b,
                           const MemberGroup& other) const {
    // Types must match exactly, so an integer 1 and a real 1.0 are different as stored.
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return a.integer == b.integer;
    case SQLITE_FLOAT:
        // Bit for bit: a zero of the other sign counts as a difference.
        return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
    default:
        // The text or blob bytes are compared in each group's own byte store, so the two cells may
        // sit at different offsets.
        return a.size == b.size &&
               std::memcmp(m_bytes.data() + a.at, other.m_bytes.data() + b.at, a.size) == 0;
    }
}

bool MemberGroup::sameRow(int row, const MemberGroup& other, int otherRow) const {
    // The loop starts at column 1 so that row ids never count in the comparison.
    for (size_t c = 1; c < m_width; ++c)
        if (!sameCell(cell(row, int(c)), other.cell(otherRow, int(c)), other))
            return false;
    return true;
}

bool MemberGroup::sameRows(const MemberGroup& other) const {
    if (rowCount() != other.rowCount() || m_width != other.m_width)
        return false;
    for (int r = 0; r < rowCount(); ++r)
        if (!sameRow(r, other, r))
            return false;
    return true;
}

void MemberGroup::pairSameRows(const MemberGroup& a, const MemberGroup& b, std::vector<bool>* aKept,
                               std::vector<bool>* bKept) {
    aKept->assign(size_t(a.rowCount()), true);
    bKept->assign(size_t(b.rowCount()), true);
    // With different widths no row can have a twin, so every row stays kept.
    if (a.m_width != b.m_width)
        return;
    // Both files mostly hold a member's rows in the same order: each row's
    // twin is looked for first behind the last twin found, then anywhere.
    int next = 0;
    for (int rb = 0; rb < b.rowCount(); ++rb) {
        int found = -1;
        // For example, a has X,Y,Z and b has X,Z. b's X matches a's row 0 and next becomes 1. b's
        // Z fails against Y, so the scan below finds row 2. Then aKept is false,true,false and
        // bKept is all false.
        if (next < a.rowCount() && (*aKept)[next] && a.sameRow(next, b, rb))
            found = next;
        // Rows already paired are skipped, so each row of a pairs with at most one row of b.
        for (int ra = 0; found < 0 && ra < a.rowCount(); ++ra)
            if ((*aKept)[ra] && a.sameRow(ra, b, rb))
                found = ra;
        if (found < 0)
            continue;
        (*aKept)[found] = false;
        (*bKept)[rb] = false;
        next = found + 1;
    }
}

bool MemberGroup::keysSurelyDistinct(const TableDef& def, const QList<int>& keyColumns) const {
    const int memberIdx = def.indexOf("MemberID");
    std::vector<quint64> keys;
    keys.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        // A hash of each row's key columns. Equal hashes return false even when the keys differ,
        // so a true result is never wrong, only sometimes too cautious.
        quint64 h = 14695981039346656037ull;
        auto mix = [&h](unsigned char b) {
            h ^= b;
            h *= 1099511628211ull;
        };
        for (int k : keyColumns) {
            const StoredCell& c = cell(r, k + 1);
            // Mixing a byte before each column keeps ("ab","c") and ("a","bc") from hashing the
            // same way.
            mix(0x1f);
            if (k == memberIdx) {
                // The same member throughout, when each is a whole number.
                if (c.type != SQLITE_INTEGER)
                    return false;
                // MemberID is left out of the hash because the whole group shares one member. This
                // holds only if the member is a whole number, which is why any other type gives
                // up.
                continue;
            }
            if (c.type == SQLITE_NULL) {
                // A NULL mixes a byte that no accepted text byte can be, so it hashes differently
                // from an empty text.
                mix(0x1e);
                continue;
            }
            if (c.type != SQLITE_TEXT)
                return false;
            const char* p = m_bytes.data() + c.at;
            const FieldDef& f = def.fields[k];
            if (f.type == FieldType::Text) {
                // A text longer than its column's width gives up instead of guessing how it would
                // be cut.
                if (f.width > 0 && c.size > size_t(f.width))
                    return false;
                for (size_t i = 0; i < c.size; ++i) {
                    const auto b = static_cast<unsigned char>(p[i]);
                    // Only printable ASCII is accepted, so folding A–Z to lowercase matches a
                    // case-blind comparison. Any other byte gives up.
                    if (b < 0x20 || b >= 0x80)
                        return false;
                    mix(b >= 'A' && b <= 'Z' ? b + 32 : b);
                }
            } else if (f.type == FieldType::Date) {
                if (!isStoredDateForm(p, c.size))
                    return false;
                for (size_t i = 0; i < c.size; ++i)
                    mix(static_cast<unsigned char>(p[i]));
            } else {
                return false;
            }
        }
        keys.push_back(h);
    }
    std::sort(keys.begin(), keys.end());
    // After sorting, any duplicate hash sits next to its twin.
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// What Qt's SQLite driver makes of a stored value.
QVariant MemberGroup::value(const StoredCell& c) const {
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.integer));
    case SQLITE_FLOAT:
        return QVariant(c.real);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(m_bytes.data() + c.at, qsizetype(c.size));
    default:
        return QString::fromUtf8(m_bytes.data() + c.at, qsizetype(c.size));
    }
}

QList<StoredRow> MemberGroup::values(const TableDef& def, const std::vector<bool>* kept) const {
    QList<StoredRow> rows;
    // The exact size is known only when every row is wanted.
    if (!kept)
        rows.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        if (kept && !(*kept)[r])
            continue;
        StoredRow row;
        // The row id comes from column 0, and each field i comes from cell i + 1.
        row.rowid = cell(r, 0).integer;
        row.values.reserve(def.fields.size());
        for (int i = 0; i < def.fields.size(); ++i)
            row.values << fromSqlValue(def.fields[i], value(cell(r, i + 1)));
        rows.append(std::move(row));
    }
    return rows;
}

MemberRowReader::MemberRowReader(const QSqlDatabase& db, const TableDef& def)
    : m_connection(db), m_def(def) {
    // The plus one skips the rowid that both queries select first.
    m_memberColumn = def.indexOf("MemberID") + 1;
    // A file is read through its raw sqlite3 handle, and a server through QSqlQuery. A server
    // leaves m_db null and m_query is made in start().
    if (engineOf(db).kind() == EngineKind::Sqlite)
        m_db = engineHandle(db);
}

MemberRowReader::~MemberRowReader() {
    // sqlite3_finalize on a null statement, as on a server or before start(), does nothing.
    sqlite3_finalize(m_stmt);
}

bool MemberRowReader::start(QString* error) {
    if (engineOf(m_connection).kind() != EngineKind::Sqlite) {
        if (!m_connection.isOpen()) {
            *error = QStringLiteral("The database is not open.");
            return false;
        }
        // Members without a number first, as a file orders them.
        const Engine& engine = engineOf(m_connection);
        QStringList cols;
        for (const FieldDef& f : m_def.fields)
            cols << engine.name(f.name);
        m_query = std::make_unique<QSqlQuery>(m_connection);
        m_query->setForwardOnly(true);
        // NULLs are put first explicitly because PostgreSQL sorts them last in ascending order,
        // while SQLite sorts them first. This keeps both readers in the same member order.
        if (!m_query->exec(QStringLiteral("select rowid, %1 from %2 order by %3 nulls first, rowid")
                               .arg(cols.join(QStringLiteral(", ")), engine.name(m_def.name),
                                    engine.name(QStringLiteral("MemberID"))))) {
            *error = engineMessage(m_query->lastError());
            return false;
        }
        return step(error);
    }
    if (!m_db) {
        *error = QStringLiteral("The database is not open.");
        return false;
    }
    QStringList cols;
    for (const FieldDef& f : m_def.fields)
        cols << quoted(f.name);
    // Names are double-quoted for SQLite itself. The first row is fetched at once, so that atEnd
    // and compareMember have a current member.
    const QByteArray sql = QStringLiteral("select rowid, %1 from %2 order by \"MemberID\", rowid")
                               .arg(cols.join(QStringLiteral(", ")), quoted(m_def.name))
                               .toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return step(error);
}

bool MemberRowReader::step(QString* error) {
    if (m_query) {
        // m_memberBytes is cleared before the member cell is read, so its bytes start at offset 0.
        // compareMember and take depend on that.
        m_ahead = m_query->next();
        if (m_ahead) {
            m_memberBytes.clear();
            m_member = readCell(m_memberColumn, &m_memberBytes);
            return true;
        }
        if (m_query->lastError().isValid()) {
            *error = engineMessage(m_query->lastError());
            return false;
        }
        // The end is reached without error: m_ahead is now false and atEnd reports it.
        return true;
    }
    const int rc = sqlite3_step(m_stmt);
    m_ahead = rc == SQLITE_ROW;
    if (m_ahead) {
        m_memberBytes.clear();
        m_member = readCell(m_memberColumn, &m_memberBytes);
        return true;
    }
    // A damaged page ends the walk like the last row does: only the
    // result tells them apart.
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

StoredCell MemberRowReader::readCell(int column, std::string* bytes) const {
    if (m_query)
        return readServerCell(column, bytes);
    StoredCell c;
    c.type = sqlite3_column_type(m_stmt, column);
    switch (c.type) {
    case SQLITE_INTEGER:
        c.integer = sqlite3_column_int64(m_stmt, column);
        break;
    case SQLITE_FLOAT:
        c.real = sqlite3_column_double(m_stmt, column);
        break;
    case SQLITE_NULL:
        break;
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(m_stmt, column);
        c.size = size_t(sqlite3_column_bytes(m_stmt, column));
        // Offsets are kept, not pointers, because appending to the string can move its buffer.
        c.at = bytes->size();
        if (c.size)
            bytes->append(static_cast<const char*>(p), c.size);
        break;
    }
    default: {
        const unsigned char* p = sqlite3_column_text(m_stmt, column);
        c.size = size_t(sqlite3_column_bytes(m_stmt, column));
        c.at = bytes->size();
        if (c.size)
            bytes->append(reinterpret_cast<const char*>(p), c.size);
        break;
    }
    }
    return c;
}

// A server's value in the form a file stores it: whole numbers (yes/no as
// 0 or 1) and real numbers as such, a date as its ISO text, texts as their
// UTF-8 bytes. A file's row that reads as the same values is then the same
// as stored too.
StoredCell MemberRowReader::readServerCell(int column, std::string* bytes) const {
    StoredCell c;
    const QVariant v = m_query->value(column);
    // The offset is taken before appending, as in readCell, so it stays valid when the string
    // grows.
    auto keep = [&](const QByteArray& b) {
        c.at = bytes->size();
        c.size = size_t(b.size());
        bytes->append(b.constData(), c.size);
    };
    if (v.isNull()) {
        c.type = SQLITE_NULL;
        return c;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        c.type = SQLITE_INTEGER;
        c.integer = v.toLongLong();
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        c.type = SQLITE_INTEGER;
        c.integer = qint64(v.toULongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        c.type = SQLITE_FLOAT;
        c.real = v.toDouble();
        break;
    case QMetaType::QDate:
        c.type = SQLITE_TEXT;
        // Dates become ISO text, which is the form a file stores, so the same date from either
        // engine compares equal.
        keep(v.toDate().toString(Qt::ISODate).toUtf8());
        break;
    case QMetaType::QByteArray:
        c.type = SQLITE_BLOB;
        keep(v.toByteArray());
        break;
    default:
        c.type = SQLITE_TEXT;
        keep(v.toString().toUtf8());
        break;
    }
    return c;
}

int MemberRowReader::compareMember(const MemberRowReader& other) const {
    const StoredCell &a = m_member, &b = other.m_member;
    const int ra = rank(a.type), rb = rank(b.type);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (ra) {
    case 0:
        return 0;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return order(a.integer, b.integer);
        return order(a.type == SQLITE_INTEGER ? double(a.integer) : a.real,
                     b.type == SQLITE_INTEGER ? double(b.integer) : b.real);
    default: {
        const int c =
            std::memcmp(m_memberBytes.data(), other.m_memberBytes.data(), std::min(a.size, b.size));
        return c != 0 ? (c < 0 ? -1 : 1) : order(a.size, b.size);
    }
    }
}

bool MemberRowReader::take(MemberGroup* group, QString* error) {
    group->clear();
    group->m_width = size_t(m_def.fields.size()) + 1;
    // The member is copied because step() below overwrites m_member and m_memberBytes with the
    // next row's values.
    const StoredCell member = m_member;
    const std::string memberBytes = m_memberBytes;
    auto sameMember = [&] {
        if (rank(m_member.type) != rank(member.type))
            return false;
        switch (rank(member.type)) {
        case 0:
            return true;
        case 1:
            if (m_member.type == SQLITE_INTEGER && member.type == SQLITE_INTEGER)
                return m_member.integer == member.integer;
            return (m_member.type == SQLITE_INTEGER ? double(m_member.integer) : m_member.real) ==
                   (member.type == SQLITE_INTEGER ? double(member.integer) : member.real);
        default:
            // Text members match only when their bytes are identical.
            return m_memberBytes == memberBytes;
        }
    };
    while (m_ahead && sameMember()) {
        // Every column of the current row, rowid included, is appended to the group, whose bytes
        // go into the group's own store.
        for (size_t c = 0; c < group->m_width; ++c)
            group->m_cells.push_back(readCell(int(c), &group->m_bytes));
        // On an error the group keeps the rows read so far, and the reader stops where it failed.
        if (!step(error))
            return false;
    }
    return true;
}

} // namespace qf::maintenance
