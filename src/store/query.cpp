/*
 * Query loads the whole result of its current SQL text into rows on fetch and refuses every write.
 * Command runs statements that return no rows and keeps the affected count and error of its last
 * call only. scalar reads a single value. All three look up their connection by name, or take it
 * directly, and report the engine's text for a failed prepare or execution.
 */
#include "store/query.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qf {

namespace {

// All integer widths map to Int32 and Double maps to Real; every other type, dates and text
// included, falls to Memo.
FieldType typeOf(QMetaType t) {
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FieldType::Int32;
    case QMetaType::Double:
        return FieldType::Real;
    case QMetaType::Bool:
        return FieldType::Bool;
    default:
        return FieldType::Memo;
    }
}
} // namespace

Query::Query(QString objectName, QString connectionName)
    : Dataset(std::move(objectName)), m_connection(std::move(connectionName)) {}

void Query::setSql(const QString& sql, const QVariantList& binds) {
    close();
    m_sql = sql;
    m_binds = binds;
}

// Rows are dropped before anything is tried, so a failed fetch leaves the query empty rather than
// showing the rows of an earlier statement.
bool Query::fetch() {
    m_rows.clear();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The rows are read once from first to last, so the driver need not keep them for going back.
    q.setForwardOnly(true);
    if (!q.prepare(m_sql)) {
        report(engineText(q.lastError()));
        return false;
    }
    // Values bind by position, in the order of the ? marks in the SQL text.
    for (const auto& b : m_binds)
        q.addBindValue(b);
    if (!q.exec()) {
        report(engineText(q.lastError()));
        return false;
    }
    const QSqlRecord rec = q.record();
    // The fields are rebuilt from the result on each fetch, so their names and types follow
    // whatever the current SQL selects.
    m_fields.clear();
    for (int i = 0; i < rec.count(); ++i)
        m_fields.append(FieldDef{rec.fieldName(i), typeOf(rec.field(i).metaType())});
    while (q.next()) {
        Row r;
        // A row's rowid is its position in read order (0, 1, 2, ...), fixed before sortRows may
        // reorder the rows.
        r.rowid = m_rows.size();
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            // A typed null from the driver is replaced by an invalid QVariant, so every null cell
            // is the same empty value whatever the column type.
            r.values << (v.isNull() ? QVariant() : v);
        }
        m_rows.append(std::move(r));
    }
    // A read error ends the rows too: it is no end of the result.
    if (q.lastError().isValid()) {
        report(engineText(q.lastError()));
        m_rows.clear();
        return false;
    }
    sortRows();
    return true;
}

// A query has no table behind it, so every write and delete is refused and reported with the
// query's object name.
bool Query::writeRow(Row&, bool) {
    report(QStringLiteral("%1 is read-only.").arg(objectName()));
    return false;
}

bool Query::deleteRow(const Row&) {
    report(QStringLiteral("%1 is read-only.").arg(objectName()));
    return false;
}

bool Command::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The count and the error are reset first, so rowsAffected and lastError describe this call
    // even when it fails.
    m_rows = 0;
    m_error.clear();
    bool ok = q.prepare(sql);
    if (ok) {
        for (const auto& b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok) {
        m_error = engineText(q.lastError());
        // Messages are optional; without them the failure is only returned and kept in lastError.
        if (m_messages)
            m_messages->error(m_error);
        return false;
    }
    // QSqlQuery gives -1 here when the driver cannot tell how many rows changed.
    m_rows = q.numRowsAffected();
    return true;
}

void Command::execOrAbort(const QString& sql, const QVariantList& binds) {
    if (!exec(sql, binds))
        throw Abort{};
}

// A failed prepare or execution fills *error when given. No row and a null first value both return
// an invalid QVariant and leave *error untouched, so only the error text tells a failure from an
// empty result.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                QString* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const auto& b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok) {
        if (error)
            *error = engineText(q.lastError());
        return {};
    }
    if (!q.next())
        return {};
    const QVariant v = q.value(0);
    return v.isNull() ? QVariant() : v;
}

} // namespace qf
