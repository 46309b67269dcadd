#pragma once
// One copy's rows of a table read in member order straight from the engine,
// a member's rows at a time, for comparing two copies of a chapter: rows are
// compared as stored, and only where a member's rows differ are they made
// into values. A file's rows are read through the engine's own statement; a
// server's come back typed and are kept in the form a file stores them
// (dates as their ISO text, yes/no as 0 or 1), so that a row of either
// compares with a row of the other.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace qf {
struct TableDef;
}

namespace qf::maintenance {

// A stored row as values: its row id and the table's columns in order.
struct StoredRow {
    qint64 rowid = -1;
    QVariantList values;
};

// One stored value as the engine holds it.
struct StoredCell {
    int type = 0; // the engine's kind of value
    qint64 integer = 0;
    double real = 0;
    size_t at = 0, size = 0; // text or bytes, in the group's byte store
};

// One member's rows as stored, each its row id and the table's columns.
class MemberGroup {
public:
    int rowCount() const { return m_width ? int(m_cells.size() / m_width) : 0; }
    void clear() {
        m_cells.clear();
        m_bytes.clear();
    }
    // Row by row, column by column, equal as stored (the row ids aside):
    // rows equal here are equal in every value read from them.
    bool sameRows(const MemberGroup& other) const;
    // True only when no two rows can have the same key columns, compared as
    // the synchronization compares them (letter case ignored): every key a
    // text of plain letters within its column's width or a date in its
    // stored form. False also when that cannot be told this cheaply.
    bool keysSurelyDistinct(const TableDef& def, const QList<int>& keyColumns) const;
    // Pairs the rows of a and b that are the same as stored (the row ids
    // aside), each row with one row at most: a row kept is true in aKept or
    // bKept when it found no twin.
    static void pairSameRows(const MemberGroup& a, const MemberGroup& b, std::vector<bool>* aKept,
                             std::vector<bool>* bKept);
    // The rows as values, as the program reads them; only those kept when
    // kept is given.
    QList<StoredRow> values(const TableDef& def, const std::vector<bool>* kept = nullptr) const;

private:
    friend class MemberRowReader;
    const StoredCell& cell(int row, int column) const { return m_cells[row * m_width + column]; }
    bool sameCell(const StoredCell& a, const StoredCell& b, const MemberGroup& other) const;
    bool sameRow(int row, const MemberGroup& other, int otherRow) const;
    QVariant value(const StoredCell& c) const;

    size_t m_width = 0; // the row id and the columns
    std::vector<StoredCell> m_cells;
    std::string m_bytes;
};

// Reads one table of one chapter in member order (the member's index gives
// that order without sorting), each member's rows in stored order: a file
// through its engine handle, a server through a forward-only query.
class MemberRowReader {
public:
    MemberRowReader(const QSqlDatabase& db, const TableDef& def);
    ~MemberRowReader();
    MemberRowReader(const MemberRowReader&) = delete;
    MemberRowReader& operator=(const MemberRowReader&) = delete;

    bool start(QString* error);
    bool atEnd() const { return !m_ahead; }
    // Orders the members at hand of two readers as the engine's ORDER BY
    // does: nothing first, then numbers by value, then text, then bytes.
    int compareMember(const MemberRowReader& other) const;
    // The rows of the member at hand into group, and on to the next member.
    bool take(MemberGroup* group, QString* error);

private:
    bool step(QString* error);
    StoredCell readCell(int column, std::string* bytes) const;
    StoredCell readServerCell(int column, std::string* bytes) const;

    QSqlDatabase m_connection;
    sqlite3* m_db = nullptr;
    std::unique_ptr<QSqlQuery> m_query; // on a server
    const TableDef& m_def;
    sqlite3_stmt* m_stmt = nullptr;
    int m_memberColumn = 1;
    bool m_ahead = false;
    StoredCell m_member;
    std::string m_memberBytes;
};

} // namespace qf::maintenance
