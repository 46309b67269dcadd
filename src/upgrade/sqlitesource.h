#pragma once
// An older chapter database kept in a SQLite file, opened read only.

#include "upgrade/olddatabase.h"

#include <QHash>
#include <QSqlDatabase>

namespace qf::upgrade {

class SqliteOldDatabase : public OldDatabase {
public:
    ~SqliteOldDatabase() override;
    // Null with *error when the file is not a SQLite database.
    static std::unique_ptr<SqliteOldDatabase> open(const QString& path, QString* error);

    QString path() const override { return m_path; }
    QString formatName() const override { return QStringLiteral("SQLite"); }
    QStringList tables() const override;
    QStringList columns(const QString& table) const override;
    qint64 rowCount(const QString& table, QString* error) override;
    bool readRows(const QString& table, const QStringList& columns, const RowFn& row,
                  QString* error) override;

private:
    SqliteOldDatabase() = default;
    struct Column {
        QString name;
        bool isDate = false;
        bool isBool = false;
    };
    QString storedName(const QString& table) const;
    QString readStructure(QSqlDatabase& c);
    QString m_path, m_connection;
    QHash<QString, QString> m_tableNames;         // lower case -> stored name
    QHash<QString, QList<Column>> m_tableColumns; // stored name -> columns
};

} // namespace qf::upgrade
