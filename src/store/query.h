#pragma once
// Read-only queries whose SQL text is replaced before each use, and the
// command object that runs statements returning nothing.

#include "store/dataset.h"

#include <QSqlDatabase>

namespace qf {

class Query : public Dataset {
public:
    Query(QString objectName, QString connectionName);
    void setConnectionName(const QString& c) { m_connection = c; }
    // Replaces the statement (closes the query).
    void setSql(const QString& sql, const QVariantList& binds = {});
    const QString& sql() const { return m_sql; }

protected:
    bool fetch() override;
    bool writeRow(Row&, bool) override;
    bool deleteRow(const Row&) override;

private:
    QString m_connection;
    QString m_sql;
    QVariantList m_binds;
};

class Command {
public:
    explicit Command(QString connectionName) : m_connection(std::move(connectionName)) {}
    void setConnectionName(const QString& c) { m_connection = c; }
    void setMessages(Messages* m) { m_messages = m; }
    // Runs one statement with bound values. On failure reports the engine's
    // message and returns false.
    bool exec(const QString& sql, const QVariantList& binds = {});
    // As exec, but a failure abandons the write under way (throws Abort).
    void execOrAbort(const QString& sql, const QVariantList& binds = {});
    int rowsAffected() const { return m_rows; }
    const QString& lastError() const { return m_error; }

private:
    QString m_connection;
    Messages* m_messages = nullptr;
    int m_rows = 0;
    QString m_error;
};

// Reads one value (first column of the first row); null when no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {},
                QString* error = nullptr);

} // namespace qf
