#pragma once
// An older chapter database kept in an Access (Jet 3 or Jet 4) file, read
// with libmdb. Text arrives as Unicode from the file's code page; dates
// keep their day whatever the year (the stored number of days, not a
// formatted text, is read).

#include "upgrade/olddatabase.h"

#include <QHash>

namespace qf::upgrade {

class AccessOldDatabase : public OldDatabase {
public:
    ~AccessOldDatabase() override;
    static std::unique_ptr<AccessOldDatabase> open(const QString& path, QString* error);

    QString path() const override { return m_path; }
    QString formatName() const override;
    QStringList tables() const override { return m_tables; }
    QStringList columns(const QString& table) const override;
    qint64 rowCount(const QString& table, QString* error) override;
    bool readRows(const QString& table, const QStringList& columns, const RowFn& row,
                  QString* error) override;

    // The engine version of the file: 3 or 4 (0 for later ones).
    int jetVersion() const;
    // The stored type of a column, as libmdb names it ("Text", "Memo",
    // "DateTime", ...); empty when there is no such column.
    QString columnType(const QString& table, const QString& column) const;

private:
    AccessOldDatabase() = default;
    struct Column {
        QString name;
        int type = 0;
    };
    QString storedName(const QString& table) const;
    const QList<Column>* tableColumns(const QString& table) const;

    QString m_path;
    void* m_handle = nullptr; // MdbHandle
    QStringList m_tables;
    mutable QHash<QString, QList<Column>> m_columns; // stored name -> columns
};

} // namespace qf::upgrade
