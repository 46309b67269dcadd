#pragma once
// The chapter database's structure (version "2.3"): tables and columns in
// their fixed order, widths, keys, orders and relationships.

#include "store/fielddef.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>

namespace qf {

inline constexpr const char* SchemaVersion = "2.3";

struct ForeignKey {
    QString column; // dependent column in this table
    QString parentTable;
    QString parentColumn;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QStringList primaryKey;             // unique key (empty: none)
    QStringList uniqueKeys;             // further single-column unique keys
    QStringList keyOrder;               // the order called "primary key"
    QMap<QString, QStringList> indexes; // named indexes
    QList<ForeignKey> foreignKeys;      // cascading delete and update

    int indexOf(const QString& field) const;
    const FieldDef* field(const QString& name) const;
};

const QList<TableDef>& schemaTables();
const TableDef* schemaTable(const QString& name);

class Engine;

// The CREATE TABLE statement of one table, in the engine's types.
QString createTableSql(const TableDef& t, const Engine& engine);

// Creates every table, index and the filled lookup rows in an empty
// database. Returns an error text, empty on success.
QString createSchema(QSqlDatabase& db);
// The same inside a transaction the caller holds.
QString createSchemaIn(QSqlDatabase& db);
// Creates the name look-up indexes of the person tables when missing (a file
// made by an earlier version has none). False when the engine refuses.
bool ensureNameIndexes(QSqlDatabase& db);

// The 50 states, DC and the US territories: code and name.
const QList<QPair<QString, QString>>& stateRows();

} // namespace qf
