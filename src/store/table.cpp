#include "store/table.h"

#include "store/chapterdb.h"
#include "store/engine.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qf {

Table::Table(QString objectName, const QString& tableName, QString connectionName)
    : Dataset(std::move(objectName)), m_connection(std::move(connectionName)) {
    m_indexLocates = true;
    if (!tableName.isEmpty())
        setTableName(tableName);
}

QSqlDatabase Table::database() const {
    return QSqlDatabase::database(m_connection, false);
}

QString Table::quoted(const QString& name) const {
    return engineOf(database()).name(name);
}

bool Table::setTableName(const QString& tableName) {
    close();
    m_def = schemaTable(tableName);
    m_fields.clear();
    m_derived.clear();
    m_order.clear();
    if (!m_def) {
        report(QStringLiteral("There is no table named %1.").arg(tableName));
        return false;
    }
    m_fields = m_def->fields;
    return true;
}

void Table::setIndexName(const QString& index) {
    if (!m_def)
        return;
    if (index.isEmpty() || index.compare("PrimaryKey", Qt::CaseInsensitive) == 0)
        setOrder(m_def->keyOrder);
    else
        setOrder(m_def->indexes.value(index, m_def->keyOrder));
}

void Table::setMasterLink(Dataset* master, const QString& masterColumn,
                          const QString& detailColumn) {
    if (m_master)
        m_master->removeDetail(this);
    m_master = master;
    m_masterColumn = masterColumn;
    m_detailColumn = detailColumn;
    if (m_master)
        m_master->addDetail(this);
}

QVariant Table::masterValue() const {
    if (!m_master || !m_master->isOpen())
        return {};
    return m_master->value(m_masterColumn);
}

void Table::setWhere(const QString& condition, const QVariantList& binds) {
    m_where = condition;
    m_whereBinds = binds;
    if (isOpen())
        refresh();
}

void Table::addDerivedField(const QString& name, FieldType type, const QString& expression) {
    FieldDef f{name, type};
    f.calculated = true;
    m_fields.append(f);
    m_derived.append({name, expression});
}

QString Table::selectList() const {
    QStringList cols{"t.rowid"};
    for (const auto& f : m_def->fields)
        cols << "t." + quoted(f.name);
    for (const auto& d : m_derived)
        cols << d.second;
    return cols.join(", ");
}

void Table::readRow(const QSqlQuery& q, Row& row, bool stamped) const {
    row.rowid = q.value(0).toLongLong();
    row.values.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        row.values[i] = fromSqlValue(m_fields[i], q.value(i + 1));
    row.stamp = stamped ? stampOf(row) : 0;
}

// The stored values in the form they are written in, so that a row read
// back after this program's own write has the stamp the write gave it.
size_t Table::stampOf(const Row& row) const {
    size_t h = 0x51465;
    for (int i = 0; i < m_def->fields.size(); ++i) {
        const QVariant v = toSqlValue(m_fields[i], row.values.value(i));
        h = qHashMulti(h, v.isNull(), v.toString());
    }
    return h;
}

// The row as stored now, kept from other writers to the end of the
// transaction: whether it still has the values it had when it was read.
bool Table::unchangedSinceRead(const QSqlDatabase& db, const Row& row) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 t WHERE t.rowid = ?%3")
                  .arg(selectList(), quoted(m_def->name), engineOf(db).lockRow("t")));
    q.addBindValue(row.rowid);
    if (!q.exec()) {
        report(engineMessage(q.lastError()));
        return false;
    }
    Row now;
    const bool found = q.next();
    if (found)
        readRow(q, now, true);
    if (found && now.stamp == row.stamp)
        return true;
    if (q.lastError().isValid()) {
        report(engineMessage(q.lastError()));
        return false;
    }
    const QString what = m_def->name == QLatin1String("Members") ? QStringLiteral("member")
                                                                 : QStringLiteral("record");
    // A row that is gone was deleted, not changed, by the other program.
    const char* said =
        found ? ChangedElsewhereMessage
              : "This %1 was deleted by another record keeper since you opened it. Reload?";
    m_reloadAfterRefusal = messages()->confirm(QString::fromLatin1(said).arg(what));
    // An edit kept rather than reloaded stays as typed, and is refused
    // again when posted; given up (cancel), it gives way to the row as
    // stored now, not as it was first read.
    if (found && !m_reloadAfterRefusal)
        for (Row& kept : m_rows)
            if (kept.rowid == row.rowid)
                kept = now;
    return false;
}

void Table::writeRefused() {
    if (!m_reloadAfterRefusal)
        return;
    m_reloadAfterRefusal = false;
    // What the other record keeper stored is shown instead of the edit.
    cancel();
    refresh();
}

bool Table::fetch() {
    m_rows.clear();
    dropLocateIndexes();
    if (!m_def) {
        report(QStringLiteral("%1 has no table.").arg(objectName()));
        return false;
    }
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        report(QStringLiteral("The database is not open."));
        return false;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 t").arg(selectList(), quoted(m_def->name));
    QStringList conds;
    QVariantList binds;
    if (m_master) {
        const QVariant mv = masterValue();
        if (mv.isNull()) {
            conds << "1 = 0";
        } else {
            conds << "t." + quoted(m_detailColumn) + " = ?";
            binds << toSqlValue(fieldDef(m_detailColumn), mv);
        }
    }
    if (!m_where.isEmpty()) {
        conds << "(" + m_where + ")";
        binds << m_whereBinds;
    }
    if (!conds.isEmpty())
        sql += " WHERE " + conds.join(" AND ");
    sql += " ORDER BY t.rowid";
    // A detail fetches again each time its master moves: the statement is
    // kept while its text stays the same.
    if (!m_fetchStatement || m_fetchSql != sql || m_fetchStatement->driver() != db.driver()) {
        m_fetchStatement = std::make_unique<QSqlQuery>(db);
        m_fetchStatement->setForwardOnly(true);
        m_fetchStatement->prepare(sql);
        m_fetchSql = sql;
    }
    QSqlQuery& q = *m_fetchStatement;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec()) {
        report(engineMessage(q.lastError()));
        m_fetchStatement.reset();
        return false;
    }
    const bool stamped = engineOf(db).checksChangedRows();
    while (q.next()) {
        Row r;
        readRow(q, r, stamped);
        m_rows.append(std::move(r));
    }
    // A read error ends the rows too: it is no end of the table.
    if (q.lastError().isValid()) {
        report(engineMessage(q.lastError()));
        m_rows.clear();
        m_fetchStatement.reset();
        return false;
    }
    q.finish();
    sortRows();
    return true;
}

void Table::initNewRow(Row& row) {
    if (m_master && !m_detailColumn.isEmpty()) {
        const int i = fieldIndex(m_detailColumn);
        if (i >= 0)
            row.values[i] = toFieldValue(m_fields[i], masterValue());
    }
}

bool Table::writeRow(Row& row, bool inserting) {
    std::unique_ptr<QSqlQuery>& cached = inserting ? m_insertStatement : m_updateStatement;
    const QSqlDatabase db = database();
    if (cached && cached->driver() != db.driver())
        cached.reset();
    const bool fresh = !cached;
    if (fresh) {
        QStringList cols, marks;
        for (const auto& f : m_def->fields) {
            cols << quoted(f.name) + (inserting ? QString() : QStringLiteral(" = ?"));
            marks << "?";
        }
        cached = std::make_unique<QSqlQuery>(db);
        const QString sql = inserting ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                            .arg(quoted(m_def->name), cols.join(", "),
                                                 marks.join(", "), engineOf(db).returningRowid())
                                      : QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                            .arg(quoted(m_def->name), cols.join(", "));
        if (!cached->prepare(sql)) {
            const QSqlError e = cached->lastError();
            cached.reset();
            report(engineMessage(e));
            return false;
        }
    }
    const bool stamped = engineOf(db).checksChangedRows();
    if (!inserting && stamped && !unchangedSinceRead(db, row))
        return false;
    QSqlQuery& q = *cached;
    const Engine& engine = engineOf(db);
    for (int i = 0; i < m_def->fields.size(); ++i) {
        row.values[i] = toFieldValue(m_fields[i], row.values[i]);
        q.bindValue(i, engine.boundValue(m_fields[i], toSqlValue(m_fields[i], row.values[i])));
    }
    if (!inserting)
        q.bindValue(int(m_def->fields.size()), row.rowid);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        cached.reset();
        // A statement kept from before the connection was reopened is gone:
        // prepare it again once before reporting the failure. (A server
        // keeps its statements; its transaction is spoilt by the failure.)
        if (!fresh && engineOf(db).kind() == EngineKind::Sqlite)
            return writeRow(row, inserting);
        report(engineMessage(e));
        return false;
    }
    if (inserting)
        row.rowid = engineOf(db).returningRowid().isEmpty() ? q.lastInsertId().toLongLong()
                    : q.next()                              ? q.value(0).toLongLong()
                                                            : -1;
    q.finish();
    if (stamped)
        row.stamp = stampOf(row);
    return true;
}

void Table::close() {
    m_fetchStatement.reset();
    m_insertStatement.reset();
    m_updateStatement.reset();
    m_reloadStatement.reset();
    Dataset::close();
}

bool Table::deleteRow(const Row& row) {
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_def->name)));
    q.addBindValue(row.rowid);
    if (!q.exec()) {
        report(engineMessage(q.lastError()));
        return false;
    }
    return true;
}

void Table::reloadRow(Row& row) {
    if (m_derived.isEmpty() || row.rowid < 0)
        return;
    const QSqlDatabase db = database();
    if (!m_reloadStatement || m_reloadStatement->driver() != db.driver()) {
        m_reloadStatement = std::make_unique<QSqlQuery>(db);
        m_reloadStatement->setForwardOnly(true);
        m_reloadStatement->prepare(QStringLiteral("SELECT %1 FROM %2 t WHERE t.rowid = ?")
                                       .arg(selectList(), quoted(m_def->name)));
    }
    QSqlQuery& q = *m_reloadStatement;
    q.bindValue(0, row.rowid);
    if (q.exec() && q.next()) {
        readRow(q, row, engineOf(db).checksChangedRows());
        q.finish();
    } else {
        m_reloadStatement.reset(); // prepared again next time
    }
}

// A write outside a larger unit is a transaction of its own that takes the
// write lock at its start: the engine then waits for another program's lock
// (the busy timeout) where a transaction that had read first would be
// refused at once when it came to write.
bool Table::beginWrite() {
    const bool inUnit = m_outerUnits && *m_outerUnits > 0;
    if (inUnit && m_wholeUnit && *m_wholeUnit) {
        // The unit is rolled back whole when a write is refused.
        m_writeFrames.append(Frame::None);
        return true;
    }
    const QSqlDatabase db = database();
    const Engine& engine = engineOf(db);
    QSqlQuery q(db);
    if (m_writeFrames.isEmpty() && !inUnit && !engine.inTransaction(db)) {
        if (q.exec(engine.beginWriting())) {
            // A whole-database job of another program holds the chapter:
            // this write waits for it, then says it is in use.
            for (const QString& lock : {engine.lockForWrite(), engine.lockRowWrites()}) {
                if (!lock.isEmpty() && !q.exec(lock)) {
                    report(engineMessage(q.lastError()));
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                    return false;
                }
            }
            m_writeFrames.append(Frame::Transaction);
            return true;
        }
        const QString why = engineMessage(q.lastError());
        if (why == QLatin1String(BusyMessage)) {
            report(why);
            return false;
        }
        // Inside a transaction begun elsewhere: a savepoint in it.
    }
    if (!q.exec(QStringLiteral("SAVEPOINT qfwrite"))) {
        report(engineMessage(q.lastError()));
        return false;
    }
    if (!engine.lockRowWrites().isEmpty() && !q.exec(engine.lockRowWrites())) {
        report(engineMessage(q.lastError()));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO qfwrite"));
        QSqlQuery(db).exec(QStringLiteral("RELEASE qfwrite"));
        return false;
    }
    m_writeFrames.append(Frame::Savepoint);
    return true;
}

bool Table::commitWrite() {
    if (m_writeFrames.isEmpty())
        return true;
    if (m_writeFrames.last() != Frame::None) {
        QSqlQuery q(database());
        if (!q.exec(m_writeFrames.last() == Frame::Transaction
                        ? QStringLiteral("COMMIT")
                        : QStringLiteral("RELEASE qfwrite"))) {
            report(engineMessage(q.lastError()));
            return false; // the frame stays open for rollbackWrite
        }
    }
    m_writeFrames.removeLast();
    return true;
}

void Table::rollbackWrite() {
    if (m_writeFrames.isEmpty())
        return;
    QSqlQuery q(database());
    switch (m_writeFrames.takeLast()) {
    case Frame::Transaction:
        q.exec(QStringLiteral("ROLLBACK"));
        break;
    case Frame::Savepoint:
        q.exec(QStringLiteral("ROLLBACK TO qfwrite"));
        q.exec(QStringLiteral("RELEASE qfwrite"));
        break;
    case Frame::None:
        break; // the unit around it is rolled back
    }
}

} // namespace qf
