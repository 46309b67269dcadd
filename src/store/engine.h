#pragma once
// The SQL engine behind a connection: a chapter lives in an SQLite file (the
// default) or in a PostgreSQL database shared by several record keepers.
// What differs between the two is said here once; the statements of the rest
// of the program ask the engine of their connection for it.

#include "store/fielddef.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace qf {

enum class EngineKind { Sqlite, Postgres };

class Engine {
public:
    virtual ~Engine() = default;
    virtual EngineKind kind() const = 0;
    // The Qt driver that reaches the engine.
    virtual QString driverName() const = 0;
    // A table or column name as this engine's statements write it.
    virtual QString name(const QString& identifier) const = 0;
    // The column type a field is stored in.
    virtual QString columnType(const FieldDef& f) const = 0;
    // The column every table gets for its rows' identity (`rowid`), written
    // last in CREATE TABLE; empty when the engine has one of its own.
    virtual QString rowIdentityColumn() const = 0;
    // Begins a transaction that takes the write lock at once, waiting for
    // another program's lock for the busy timeout.
    virtual QString beginWriting() const = 0;
    // Run at the start of a transaction: a whole-database job (evaluation,
    // sync, transfer...) takes the chapter for itself, a write shares it;
    // either waits for the other kind for the busy timeout. Empty when the
    // transaction's own lock does it (a file's write lock).
    virtual QString lockForJob() const = 0;
    virtual QString lockForWrite() const = 0;
    // Run when a table object starts writing a row (outside a whole-database
    // job): one program writes rows at a time, as in a file, so two
    // programs adding the same key or the next member number at once do
    // not both find it free. Empty when the transaction's lock does it.
    virtual QString lockRowWrites() const = 0;
    // A value in the form a row's write binds it (toSqlValue), as this
    // engine takes it: a server reads a date's text with a year of fewer
    // than four digits as a year of this century, so its year is padded.
    virtual QVariant boundValue(const FieldDef& f, const QVariant& value) const = 0;
    // Whether a table object checks, when it writes a row, that no one
    // changed the row since it was read (and then asks to reload it).
    virtual bool checksChangedRows() const = 0;
    // What a SELECT of one row of the table with the alias ends with to
    // keep the row from other writers until the transaction ends.
    virtual QString lockRow(const QString& alias) const = 0;
    // Begins a read-only transaction that sees one state of the whole
    // database however long it reads.
    virtual QString beginSnapshot() const = 0;
    // What an INSERT ends with to hand back the new row's `rowid` as its
    // one result column; empty when the driver's last insert id gives it.
    virtual QString returningRowid() const = 0;
    // The year of a stored date, as a whole number.
    virtual QString yearOf(const QString& expression) const = 0;
    // A text expression in the form in which texts compare ignoring letter
    // case (for an index and for "=").
    virtual QString caseless(const QString& expression) const = 0;
    // A date column read the quickest way: the bytes of a file's stored
    // text, the date itself from a server.
    virtual QString dateAsStored(const QString& column) const = 0;
    // Whether two values are the same, two nulls included.
    virtual QString sameValue(const QString& a, const QString& b) const = 0;
    // The number of bytes a text takes (more than its characters when it
    // holds any beyond ASCII).
    virtual QString byteLength(const QString& expression) const = 0;
    // A subquery giving the whole numbers of one bound JSON array text
    // ("[1,2,3]"), for "x IN (...)".
    virtual QString numbersOfJsonArray() const = 0;
    // Statements run once on every new connection.
    virtual QStringList connectionSetup(bool readOnly) const = 0;
    // The tables of the database (any letter case), or false with *error.
    virtual bool tableNames(const QSqlDatabase& db, QStringList* names, QString* error) const = 0;
    // Whether the engine gave up waiting for another connection's lock.
    virtual bool isBusy(const QSqlError& e) const = 0;
    // Whether the connection is inside a transaction already.
    virtual bool inTransaction(const QSqlDatabase& db) const = 0;
    // A number of hours as a whole count of hundredths: the decimal the
    // stored double stands for, rounded half away from zero (1.005 -> 101,
    // 0.285 -> 29, -0.125 -> -13), as Hours::hundredths() rounds it.
    virtual QString hundredths(const QString& expression) const = 0;
    // The month of a stored date as one whole number, year * 12 + month - 1.
    virtual QString monthNumber(const QString& expression) const = 0;
};

// The reason a statement failed in the engine's own words: a server's
// message without its "ERROR:" label, context lines and code
// (store/chapterdb.cpp).
QString engineText(const QSqlError& e);

const Engine& sqliteEngine();
const Engine& postgresEngine();
// The engine of a connection (by its driver); SQLite for any other.
const Engine& engineOf(const QSqlDatabase& db);

// A database on a PostgreSQL server is named by an address
// postgresql://user@host:port/dbname (postgres:// too); anything else is a
// file path.
bool isServerLocation(const QString& location);

struct ServerAddress {
    QString host, user, database;
    int port = 5432;
};

// Reads a server address. A password in it is refused: libpq reads it from
// ~/.pgpass or PGPASSWORD, and the program keeps none.
bool parseServerLocation(const QString& location, ServerAddress* address, QString* error);

// The address as shown to a person (never with a password).
QString serverLocationText(const ServerAddress& a);

} // namespace qf
