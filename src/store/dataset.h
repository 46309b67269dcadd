#pragma once
// A dataset: fully fetched rows with a current row, a browse/edit/insert
// state, an order, navigation, locate, field access by name, and hooks that
// run before and after each write. Table objects, queries and the in-memory
// result sets all build on it.

#include "store/fielddef.h"
#include "store/messages.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>

namespace qf {

enum class DataSetState { Inactive, Browse, Edit, Insert };

class Dataset;
using Hook = std::function<void(Dataset&)>;

// Handlers of one event, run in the order they were added. A handler refuses
// a write by reporting why and throwing qf::Abort.
class HookList {
public:
    void add(Hook h) { m_hooks.append(std::move(h)); }
    void clear() { m_hooks.clear(); }
    bool isEmpty() const { return m_hooks.isEmpty(); }
    void run(Dataset& ds) const {
        for (const auto& h : m_hooks)
            h(ds);
    }

private:
    QList<Hook> m_hooks;
};

struct Row {
    QList<QVariant> values;
    qint64 rowid = -1; // the stored row, for table objects; -1 when not stored
    // What the stored values were when the row was read or written, for a
    // table object that checks that no one else changed it since (0: none).
    size_t stamp = 0;
};

class Dataset {
public:
    explicit Dataset(QString objectName);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& objectName() const { return m_objectName; }
    void setMessages(Messages* m) { m_messages = m; }
    Messages* messages() const { return m_messages; }

    // Columns
    const QList<FieldDef>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when unknown (any letter case)
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const FieldDef& fieldDef(const QString& name) const;

    // Opening
    virtual bool open();
    virtual void close();
    bool isOpen() const { return m_state != DataSetState::Inactive; }
    // Fetches the rows again, keeping the current row where it can.
    virtual bool refresh();
    DataSetState state() const { return m_state; }
    bool isEditing() const {
        return m_state == DataSetState::Edit || m_state == DataSetState::Insert;
    }

    // Order: a list of column names; empty keeps the natural order.
    void setOrder(const QStringList& columns);
    const QStringList& order() const { return m_order; }

    // Navigation. Leaving an edited row writes it first; when the write is
    // refused the cursor does not move and false is returned.
    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_cur; } // 0-based; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool first();
    bool next();
    bool prior();
    bool last();
    bool moveTo(int index);
    // Moves to the first row whose columns equal the values (null equals
    // null only). Returns false and stays put when no row matches.
    bool locate(const QStringList& columns, const QVariantList& values,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Moves to the stored row with this row id (table objects).
    bool locateRowid(qint64 rowid);
    bool locate(const QString& column, const QVariant& value,
                Qt::CaseSensitivity cs = Qt::CaseSensitive) {
        return locate(QStringList{column}, QVariantList{value}, cs);
    }

    // Field access on the current row (the edit buffer while editing).
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    QString text(const QString& column) const { return value(column).toString(); }
    // Assigns a column of the row being edited; the value is converted to the
    // column's type and text is cut to the column's width.
    void setValue(const QString& column, const QVariant& v);
    void setValue(int index, const QVariant& v);
    void setNull(const QString& column) { setValue(column, QVariant()); }
    // The whole row by position in the declared column order.
    QVariantList rowValues() const;
    void setRowValues(const QVariantList& values);
    // The value a column had before editing began (the stored value).
    QVariant oldValue(const QString& column) const;

    // Writes. Each returns false when a hook refused or the write failed;
    // the reason has been reported through messages().
    bool insert();
    bool append();
    bool edit();
    bool post();
    void cancel();
    bool remove();
    // Writes a pending edit, the details' pending rows first; true when
    // nothing is pending or every write worked.
    bool checkBrowseMode();

    HookList beforeInsert, afterInsert, beforeEdit, beforePost, afterPost, beforeDelete,
        afterDelete, afterScroll, afterCancel;
    // Runs after a post or a delete that was refused or failed has been
    // rolled back: what hooks wrote through other objects inside it is gone
    // from the database, so those objects read their rows again here.
    HookList afterAbort;

    // Details restricted to this dataset's current row refresh when it moves.
    // Their pending rows are written before this dataset moves, posts or
    // refreshes; when one is refused, this dataset stays where it is.
    void addDetail(Dataset* d) { m_details.append(d); }
    void removeDetail(Dataset* d) { m_details.removeAll(d); }

    // Every row, for reading in bulk (no cursor movement).
    const QList<Row>& rows() const { return m_rows; }

protected:
    // Fills m_rows (in order). Returns false after reporting an error.
    virtual bool fetch() = 0;
    // Stores the row; sets row.rowid for a new row. Report failures and
    // return false.
    virtual bool writeRow(Row& row, bool inserting) = 0;
    virtual bool deleteRow(const Row& row) = 0;
    // Called when a new row is started, before afterInsert runs.
    virtual void initNewRow(Row&) {}
    // A write and the hooks around it form one unit. Beginning or ending it
    // may fail (another program holds the file): report why and return
    // false.
    virtual bool beginWrite() { return true; }
    virtual bool commitWrite() { return true; }
    virtual void rollbackWrite() {}
    // Re-reads one stored row after a write (derived columns).
    virtual void reloadRow(Row&) {}

    void report(const QString& error) const;
    bool postDetails();
    void sortRows();
    int insertPosition(const Row& r) const;
    void placeRow(const Row& r, int oldIndex);
    void scrolled();
    void aborted();
    // After a refused post or delete has been rolled back and the afterAbort
    // hooks have run.
    virtual void writeRefused() {}
    bool lessThan(const Row& a, const Row& b) const;
    // The rows were read again or moved: the look-up indexes are rebuilt
    // when next needed.
    void dropLocateIndexes() {
        m_locateIndexes.clear();
        m_unindexedFinds = 0;
    }

    QString m_objectName;
    QList<FieldDef> m_fields;
    QList<Row> m_rows;
    QStringList m_order;
    QList<int> m_orderIdx;
    int m_cur = -1;
    bool m_eof = true, m_bof = true;
    DataSetState m_state = DataSetState::Inactive;
    Row m_buffer;
    Messages* m_messages = nullptr;
    QList<Dataset*> m_details;
    // Look-ups by value go through an index of the rows (table objects);
    // other datasets search their rows in turn.
    bool m_indexLocates = false;

private:
    bool startInsert(bool atEnd);
    void updateOrderIdx();

    // The rows by the values of some columns: for each hash of the values,
    // the positions of the rows that have them, in ascending order. Built
    // at the first look-up by those columns and kept up to date while rows
    // are added at the end or written in place; dropped when rows move.
    struct LocateIndex {
        QList<int> columns;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
        bool usable = true; // false when a column mixes kinds of value
        QList<int> kinds;   // of each column's values so far
        QHash<size_t, QList<int>> rows;
    };
    QList<LocateIndex> m_locateIndexes;
    int m_unindexedFinds = 0; // look-ups searched in turn since the last drop
    int findRow(const QList<int>& idx, const QVariantList& want, Qt::CaseSensitivity cs);
    bool rowMatches(int row, const QList<int>& idx, const QVariantList& want,
                    Qt::CaseSensitivity cs) const;
    LocateIndex* locateIndex(const QList<int>& idx, Qt::CaseSensitivity cs, bool build);
    void indexRow(LocateIndex& index, const Row& row, int position);
    void unindexRow(LocateIndex& index, const Row& row, int position);
    // Keeps the indexes right after the row at position was written there:
    // old is its stored form before (null for a new row).
    void rowWritten(int position, const Row* old);
};

// Compares two field values the way orders and locates do: null first, text
// ignoring case when asked.
int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs);

} // namespace qf
