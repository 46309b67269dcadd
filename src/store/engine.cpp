#include "store/engine.h"

#include "store/chapterdb.h"

#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace qf {

namespace {

QString quotedName(const QString& n) {
    QString s = n;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The chapter in an SQLite file: rows keep the engine's own rowid, and
// dates are ISO texts.
class SqliteEngine final : public Engine {
public:
    EngineKind kind() const override { return EngineKind::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString name(const QString& identifier) const override { return quotedName(identifier); }
    QString columnType(const FieldDef& f) const override {
        switch (f.type) {
        case FieldType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(f.width);
        case FieldType::Memo:
            return QStringLiteral("TEXT");
        case FieldType::Int16:
            return QStringLiteral("SMALLINT");
        case FieldType::Int32:
            return QStringLiteral("INTEGER");
        case FieldType::Real:
            return QStringLiteral("DOUBLE");
        case FieldType::Bool:
            return QStringLiteral("BOOLEAN");
        case FieldType::Date:
            return QStringLiteral("DATE");
        }
        return {};
    }
    QString rowIdentityColumn() const override { return {}; }
    QString beginWriting() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // BEGIN IMMEDIATE takes the file's one write lock.
    QString lockForJob() const override { return {}; }
    QString lockForWrite() const override { return {}; }
    QString lockRowWrites() const override { return {}; }
    QVariant boundValue(const FieldDef&, const QVariant& value) const override { return value; }
    bool checksChangedRows() const override { return false; }
    QString lockRow(const QString&) const override { return {}; }
    // The read lock taken at the first read is held to the end.
    QString beginSnapshot() const override { return QStringLiteral("BEGIN"); }
    QString returningRowid() const override { return {}; }
    QString yearOf(const QString& e) const override {
        return QStringLiteral("cast(strftime('%Y', %1) as integer)").arg(e);
    }
    QString caseless(const QString& e) const override {
        return e + QStringLiteral(" COLLATE NOCASE");
    }
    QString dateAsStored(const QString& column) const override {
        return QStringLiteral("CAST(%1 AS BLOB)").arg(column);
    }
    QString sameValue(const QString& a, const QString& b) const override {
        return QStringLiteral("%1 is %2").arg(a, b);
    }
    QString byteLength(const QString& e) const override {
        return QStringLiteral("length(cast(%1 as blob))").arg(e);
    }
    QString numbersOfJsonArray() const override {
        return QStringLiteral("SELECT value FROM json_each(?)");
    }
    QStringList connectionSetup(bool) const override {
        // A page cache of 32 MB holds a whole chapter's working set, so a
        // pass that writes every member does not spill pages to the file
        // before it commits.
        return {QStringLiteral("PRAGMA foreign_keys = ON"),
                QStringLiteral("PRAGMA cache_size = -32768")};
    }
    bool tableNames(const QSqlDatabase& db, QStringList* names, QString* error) const override {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            *error = engineMessage(q.lastError());
            return false;
        }
        while (q.next())
            *names << q.value(0).toString();
        if (q.lastError().isValid()) {
            *error = engineMessage(q.lastError());
            return false;
        }
        return true;
    }
    bool isBusy(const QSqlError& e) const override {
        // SQLITE_BUSY and SQLITE_LOCKED: another connection holds the lock.
        const QString code = e.nativeErrorCode();
        return code == QLatin1String("5") || code == QLatin1String("6") ||
               e.databaseText().contains(QLatin1String("database is locked"));
    }
    bool inTransaction(const QSqlDatabase& db) const override {
        // BEGIN inside a transaction is an error here: the caller learns it
        // by trying.
        Q_UNUSED(db);
        return false;
    }
    // round(X, 2) reads the double's decimal; round(X * 100) alone rounds
    // the product's binary value (1.005 * 100 is 100.49999999999999).
    QString hundredths(const QString& e) const override {
        return QStringLiteral("cast(round(round(%1, 2) * 100) as integer)").arg(e);
    }
    // Straight from the stored "yyyy-MM-dd".
    QString monthNumber(const QString& e) const override {
        return QStringLiteral("(CAST(substr(%1, 1, 4) AS INTEGER) * 12 + CAST(substr(%1, 6, 2) AS "
                              "INTEGER) - 1)")
            .arg(e);
    }
};

// The chapter in a PostgreSQL database. Names are folded to lower case, so
// that statements written with or without quotes find the same tables;
// every table has a generated bigint `rowid` for its rows' identity and
// order; yes/no columns hold 0 and 1 as in a file, dates are dates.
class PostgresEngine final : public Engine {
public:
    EngineKind kind() const override { return EngineKind::Postgres; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString name(const QString& identifier) const override {
        return quotedName(identifier.toLower());
    }
    // Texts compare and sort by their characters' codes, as in a file,
    // whatever the server's language; as in a file, the column's width is
    // the program's to keep (the table objects cut to it), not the
    // engine's: a value written longer elsewhere is kept as it is.
    QString columnType(const FieldDef& f) const override {
        switch (f.type) {
        case FieldType::Text:
            return QStringLiteral("VARCHAR COLLATE \"C\"");
        case FieldType::Memo:
            return QStringLiteral("TEXT COLLATE \"C\"");
        case FieldType::Int16:
            return QStringLiteral("SMALLINT");
        case FieldType::Int32:
            return QStringLiteral("INTEGER");
        case FieldType::Real:
            return QStringLiteral("DOUBLE PRECISION");
        case FieldType::Bool:
            return QStringLiteral("SMALLINT");
        case FieldType::Date:
            return QStringLiteral("DATE");
        }
        return {};
    }
    QString rowIdentityColumn() const override {
        return QStringLiteral("\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY UNIQUE");
    }
    // Another program's lock is waited for row by row (lock_timeout).
    QString beginWriting() const override { return QStringLiteral("BEGIN"); }
    QString beginSnapshot() const override {
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }
    // An advisory lock of the database, its key the letters "QFRN", held to
    // the end of the transaction; lock_timeout bounds the wait.
    QString lockForJob() const override {
        return QStringLiteral("SELECT pg_advisory_xact_lock(1363563086)");
    }
    QString lockForWrite() const override {
        return QStringLiteral("SELECT pg_advisory_xact_lock_shared(1363563086)");
    }
    QString lockRowWrites() const override {
        return QStringLiteral("SELECT pg_advisory_xact_lock(1363563087)");
    }
    QVariant boundValue(const FieldDef& f, const QVariant& value) const override {
        if (f.type != FieldType::Date || value.isNull())
            return value;
        const QString text = value.toString();
        const int dash = text.indexOf(QLatin1Char('-'));
        if (dash < 1 || dash >= 4)
            return value;
        return QString(4 - dash, QLatin1Char('0')) + text;
    }
    bool checksChangedRows() const override { return true; }
    QString lockRow(const QString& alias) const override {
        return QStringLiteral(" FOR UPDATE OF %1").arg(alias);
    }
    QString returningRowid() const override { return QStringLiteral(" RETURNING \"rowid\""); }
    QString yearOf(const QString& e) const override {
        return QStringLiteral("cast(extract(year from %1) as integer)").arg(e);
    }
    QString caseless(const QString& e) const override { return QStringLiteral("lower(%1)").arg(e); }
    QString dateAsStored(const QString& column) const override { return column; }
    QString sameValue(const QString& a, const QString& b) const override {
        return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(a, b);
    }
    QString byteLength(const QString& e) const override {
        return QStringLiteral("octet_length(%1)").arg(e);
    }
    QString numbersOfJsonArray() const override {
        return QStringLiteral(
            "SELECT cast(value as bigint) FROM json_array_elements_text(cast(? as json))");
    }
    QStringList connectionSetup(bool readOnly) const override {
        QStringList s{QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs()),
                      QStringLiteral("SET client_min_messages = warning")};
        if (readOnly)
            s << QStringLiteral("SET default_transaction_read_only = on");
        return s;
    }
    bool tableNames(const QSqlDatabase& db, QStringList* names, QString* error) const override {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                   "table_schema = current_schema() AND table_type = 'BASE "
                                   "TABLE'"))) {
            *error = engineMessage(q.lastError());
            return false;
        }
        while (q.next())
            *names << q.value(0).toString();
        if (q.lastError().isValid()) {
            *error = engineMessage(q.lastError());
            return false;
        }
        return true;
    }
    bool isBusy(const QSqlError& e) const override {
        // lock_not_available (lock_timeout) and a deadlock given up.
        const QString code = e.nativeErrorCode();
        return code == QLatin1String("55P03") || code == QLatin1String("40P01");
    }
    bool inTransaction(const QSqlDatabase& db) const override {
        // now() stands still inside a transaction; statement_timestamp()
        // moves with each statement.
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT now() <> statement_timestamp()")) && q.next() &&
               q.value(0).toBool();
    }
    // A double's decimal is its numeric; round() of a numeric rounds an
    // exact half away from zero where a double's rounds it to even.
    QString hundredths(const QString& e) const override {
        return QStringLiteral("cast(round(cast(%1 as numeric) * 100) as integer)").arg(e);
    }
    QString monthNumber(const QString& e) const override {
        return QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 12 + "
                              "CAST(EXTRACT(MONTH FROM %1) AS INTEGER) - 1)")
            .arg(e);
    }
};

const SqliteEngine sqliteInstance;
const PostgresEngine postgresInstance;

} // namespace

const Engine& sqliteEngine() {
    return sqliteInstance;
}

const Engine& postgresEngine() {
    return postgresInstance;
}

const Engine& engineOf(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QPSQL"))
        return postgresInstance;
    return sqliteInstance;
}

bool isServerLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

bool parseServerLocation(const QString& location, ServerAddress* address, QString* error) {
    const QUrl url(location.trimmed(), QUrl::StrictMode);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isServerLocation(location) || !url.isValid())
        return fail(QStringLiteral("%1 is no database address: write "
                                   "postgresql://user@host:port/dbname.")
                        .arg(location));
    if (!url.password().isEmpty())
        return fail(QStringLiteral("The database address holds a password; put it in ~/.pgpass "
                                   "or PGPASSWORD instead, never in the address or the settings."));
    ServerAddress a;
    a.host = url.host();
    a.user = url.userName();
    a.port = url.port(5432);
    a.database = url.path().mid(1);
    if (a.host.isEmpty())
        a.host = QStringLiteral("localhost");
    if (a.database.isEmpty() || a.database.contains(QLatin1Char('/')))
        return fail(QStringLiteral("%1 names no database: write "
                                   "postgresql://user@host:port/dbname.")
                        .arg(location));
    if (url.hasQuery() || url.hasFragment())
        return fail(QStringLiteral("%1: options after the database name are not read; write "
                                   "postgresql://user@host:port/dbname.")
                        .arg(location));
    *address = a;
    return true;
}

QString serverLocationText(const ServerAddress& a) {
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(a.host);
    url.setUserName(a.user);
    url.setPort(a.port);
    url.setPath(QLatin1Char('/') + a.database);
    return url.toString();
}

} // namespace qf
