#pragma once
// A table object: one table of the chapter database read whole into a
// dataset, written back row by row through bound statements.

#include "store/dataset.h"
#include "store/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace qf {

// What a write of a row that another record keeper changed meanwhile asks
// (%1: "member" for a member, else "record").
inline constexpr const char* ChangedElsewhereMessage =
    "This %1 was changed by another record keeper since you opened it. Reload?";

class Table : public Dataset {
public:
    // tableName may be empty for objects whose table is chosen at run time.
    Table(QString objectName, const QString& tableName, QString connectionName);

    void close() override;
    // Chooses the table (closes the object first).
    bool setTableName(const QString& tableName);
    const TableDef* tableDef() const { return m_def; }
    QString tableName() const { return m_def ? m_def->name : QString(); }
    void setConnectionName(const QString& c) { m_connection = c; }
    QSqlDatabase database() const;

    // Orders by a named index of the table, or by its key ("PrimaryKey" or
    // empty). Changing the order of an open table keeps the current row.
    void setIndexName(const QString& index);
    void setDefaultOrder(const QStringList& columns) { m_defaultOrder = columns; }
    // Puts the order chosen when the object was made back in place.
    void restoreDefaultOrder() { setOrder(m_defaultOrder); }

    // Shows only the rows whose detailColumn equals the master's current
    // masterColumn; a new row takes that value.
    void setMasterLink(Dataset* master, const QString& masterColumn, const QString& detailColumn);
    Dataset* master() const { return m_master; }
    QVariant masterValue() const;

    // A restriction in SQL over the table's columns, values bound in order.
    void setWhere(const QString& condition, const QVariantList& binds = {});
    void clearWhere() { setWhere({}); }

    // A derived column computed by the database for every row: expression
    // is an SQL expression over the table's columns, which it names with
    // the alias t (e.g. "(select ClassHours from Classes c where c.Class = t.Class)").
    void addDerivedField(const QString& name, FieldType type, const QString& expression);

    // The number of units of work open on the connection (the data module's
    // count): a write inside one is a savepoint, a write outside any is a
    // transaction of its own.
    void setOuterUnits(const int* depth) { m_outerUnits = depth; }
    // True while the innermost unit of work is rolled back whole at the
    // first refused write: a write inside it needs no savepoint of its own.
    void setWholeUnit(const bool* whole) { m_wholeUnit = whole; }

protected:
    bool fetch() override;
    bool writeRow(Row& row, bool inserting) override;
    bool deleteRow(const Row& row) override;
    void initNewRow(Row& row) override;
    bool beginWrite() override;
    bool commitWrite() override;
    void rollbackWrite() override;
    void reloadRow(Row& row) override;

private:
    QString selectList() const;
    // A table or column name as the connection's engine writes it.
    QString quoted(const QString& name) const;
    // stamped: the row gets the stamp of its values (engines that check
    // for rows changed by another program).
    void readRow(const class QSqlQuery& q, Row& row, bool stamped) const;
    size_t stampOf(const Row& row) const;
    bool unchangedSinceRead(const QSqlDatabase& db, const Row& row);
    void writeRefused() override;
    bool m_reloadAfterRefusal = false;

    const TableDef* m_def = nullptr;
    QString m_connection;
    QStringList m_defaultOrder;
    Dataset* m_master = nullptr;
    QString m_masterColumn, m_detailColumn;
    QString m_where;
    QVariantList m_whereBinds;
    QList<QPair<QString, QString>> m_derived; // name, expression
    // Open write frames: a transaction of the write's own, a savepoint
    // inside a larger unit, or nothing inside a unit that is undone whole.
    enum class Frame { Transaction, Savepoint, None };
    QList<Frame> m_writeFrames;
    const int* m_outerUnits = nullptr;
    const bool* m_wholeUnit = nullptr;
    // The insert and update statements, prepared once while the table is
    // open: a pass that writes thousands of rows parses them once.
    std::unique_ptr<QSqlQuery> m_insertStatement, m_updateStatement;
    // The last select, kept for the next fetch with the same text.
    std::unique_ptr<QSqlQuery> m_fetchStatement;
    QString m_fetchSql;
    // The re-reading of a written row's derived columns, prepared once.
    std::unique_ptr<QSqlQuery> m_reloadStatement;
};

} // namespace qf
