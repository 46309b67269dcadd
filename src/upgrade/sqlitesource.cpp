/*
 * Reads an older SQLite chapter database through its own named Qt connection, opened read-only.
 * open() checks that the file exists, connects and reads the structure once. That structure is
 * each table's columns, marked as date-like or flag-like by their declared types, plus a map from
 * lower-cased names to stored names. Later calls find tables through that map without regard to
 * letter case, and query the same connection, which the destructor hands to closeConnection.
 * readRows converts values as it goes: dates to QDate, numeric flags to bool and int to qlonglong.
 */
#include "upgrade/sqlitesource.h"

#include "store/chapterdb.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qf::upgrade {

namespace {

QString quoted(const QString& name) {
    // Embedded double quotes are doubled so any name forms a valid identifier: a"b becomes "a""b".
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// A stored date as the day it names: ISO text, with or without a time.
QVariant dateValue(const QVariant& v, bool* ok) {
    *ok = true;
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return {};
    // Only the first ten characters are parsed, so "YYYY-MM-DD hh:mm:ss" and "YYYY-MM-DDThh:mm"
    // both give the day. Blank text is null, not an error.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    *ok = d.isValid();
    return d;
}

} // namespace

SqliteOldDatabase::~SqliteOldDatabase() {
    closeConnection(m_connection);
}

std::unique_ptr<SqliteOldDatabase> SqliteOldDatabase::open(const QString& path, QString* error) {
    std::unique_ptr<SqliteOldDatabase> db(new SqliteOldDatabase);
    db->m_path = path;
    // A fresh UUID gives each reader its own connection name, so two readers open at once never
    // share a connection.
    db->m_connection = "qf_old_" + QUuid::createUuid().toString(QUuid::Id128);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    const QFileInfo fi(path);
    // A missing path or a directory gets a plain message before SQLite is asked.
    if (!fi.isFile())
        return fail(QStringLiteral("Database file %1 does not exist.").arg(path));
    QString why;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", db->m_connection);
        c.setDatabaseName(path);
        c.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs()));
        why = db->readStructure(c);
    }
    if (!why.isEmpty())
        return fail(why);
    return db;
}

QString SqliteOldDatabase::readStructure(QSqlDatabase& c) {
    if (!c.open())
        return QStringLiteral("%1 cannot be opened (%2).")
            .arg(m_path, engineMessage(c.lastError()));
    QSqlQuery q(c);
    // A file that is not SQLite usually opens without error and fails on its first query, hence
    // the not-a-database message here.
    if (!q.exec("SELECT name FROM sqlite_master WHERE type = 'table'"))
        return QStringLiteral("%1 is not a database of this program (%2).")
            .arg(m_path, engineMessage(q.lastError()));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // next() also returns false on a read error, so the error is checked after the loop.
    if (q.lastError().isValid())
        return QStringLiteral("%1 cannot be read (%2).").arg(m_path, engineMessage(q.lastError()));
    for (const QString& t : names) {
        // SQLite's internal tables, such as sqlite_sequence, are left out.
        if (t.startsWith("sqlite_"))
            continue;
        QSqlQuery info(c);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(t))))
            return QStringLiteral("%1 cannot be read (%2).")
                .arg(m_path, engineMessage(info.lastError()));
        QList<Column> cols;
        while (info.next()) {
            // The declared type decides later conversions: DATE, DATETIME or TIMESTAMP marks a
            // date column, while BOOLEAN, BIT or YESNO marks a flag. A column with no declared
            // type is neither.
            const QString type = info.value(2).toString().toUpper();
            cols.append({info.value(1).toString(), type.contains("DATE") || type.contains("TIME"),
                         type.contains("BOOL") || type == "BIT" || type == "YESNO"});
        }
        if (info.lastError().isValid())
            return QStringLiteral("%1 cannot be read (%2).")
                .arg(m_path, engineMessage(info.lastError()));
        // Tables are stored under their own spelling; the lower-case key lets "members" find
        // "Members".
        m_tableNames.insert(t.toLower(), t);
        m_tableColumns.insert(t, cols);
    }
    return {};
}

QString SqliteOldDatabase::storedName(const QString& table) const {
    return m_tableNames.value(table.toLower());
}

QStringList SqliteOldDatabase::tables() const {
    return m_tableColumns.keys();
}

QStringList SqliteOldDatabase::columns(const QString& table) const {
    QStringList out;
    // An unknown table maps to an empty name and so gives an empty column list.
    for (const Column& c : m_tableColumns.value(storedName(table)))
        out << c.name;
    return out;
}

qint64 SqliteOldDatabase::rowCount(const QString& table, QString* error) {
    const QString name = storedName(table);
    if (name.isEmpty()) {
        *error = QStringLiteral("The table %1 is missing.").arg(table);
        return -1;
    }
    // Passing false fetches the open connection by name without opening it again.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec("SELECT count(*) FROM " + quoted(name)) || !q.next()) {
        *error = QStringLiteral("The table %1 cannot be read (%2).")
                     .arg(table, engineMessage(q.lastError()));
        return -1;
    }
    return q.value(0).toLongLong();
}

bool SqliteOldDatabase::readRows(const QString& table, const QStringList& wanted, const RowFn& row,
                                 QString* error) {
    const QString name = storedName(table);
    if (name.isEmpty()) {
        *error = QStringLiteral("The table %1 is missing.").arg(table);
        return false;
    }
    const QList<Column>& stored = m_tableColumns.value(name);
    QList<Column> cols;
    QStringList select;
    for (const QString& w : wanted) {
        const Column* found = nullptr;
        // The loop does not stop at the first match, so if two stored columns differ only in case,
        // the later one is used.
        for (const Column& c : stored)
            if (c.name.compare(w, Qt::CaseInsensitive) == 0)
                found = &c;
        // One missing column fails the whole read before any row is passed on.
        if (!found) {
            *error = QStringLiteral("The column %1.%2 is missing.").arg(table, w);
            return false;
        }
        cols << *found;
        select << quoted(found->name);
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // With no wanted columns the query selects 1, so row() is still called once per row with an
    // empty list.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(select.isEmpty() ? QStringLiteral("1") : select.join(", "), quoted(name));
    if (!q.exec(sql)) {
        *error = QStringLiteral("The table %1 cannot be read (%2).")
                     .arg(table, engineMessage(q.lastError()));
        return false;
    }
    QVariantList values;
    qint64 n = 0;
    while (q.next()) {
        // n counts from 1, for the row number in error messages.
        ++n;
        values.clear();
        for (int i = 0; i < cols.size(); ++i) {
            QVariant v = q.value(i);
            if (cols[i].isDate) {
                bool ok = true;
                const QVariant d = dateValue(v, &ok);
                if (!ok) {
                    *error = QStringLiteral("Row %1 of %2: the date \"%3\" in %4 cannot be read.")
                                 .arg(n)
                                 .arg(table, v.toString(), cols[i].name);
                    return false;
                }
                v = d;
            } else if (cols[i].isBool && !v.isNull() && v.typeId() != QMetaType::QString) {
                // A flag stored as a number; one stored as text ("Yes") is
                // read by the carry-over, which knows the words.
                v = v.toLongLong() != 0;
            } else if (v.typeId() == QMetaType::Int) {
                // Widened so whole numbers arrive as the qlonglong the interface promises.
                v = v.toLongLong();
            }
            values << v;
        }
        // A false from row() ends the read as a success, not an error; the remaining rows are not
        // fetched.
        if (!row(values))
            return true;
    }
    // next() returns false both at the end and on a read error; this tells the two apart.
    if (q.lastError().isValid()) {
        *error = QStringLiteral("The table %1 cannot be read (%2).")
                     .arg(table, engineMessage(q.lastError()));
        return false;
    }
    return true;
}

} // namespace qf::upgrade
