#pragma once
// An older chapter database, read only: the carry-over reads every old file
// through this interface, whatever its format (a SQLite file of the older
// structure, or an Access file).
//
// Values come as QString (text and memo), qlonglong (whole numbers), double,
// bool and QDate (dates; the time of day is dropped), or a null QVariant.

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace qf::upgrade {

class OldDatabase {
public:
    virtual ~OldDatabase() = default;

    virtual QString path() const = 0;
    // A short name of the file's format, for messages ("SQLite", "Access (Jet 4)").
    virtual QString formatName() const = 0;
    // The stored tables' names.
    virtual QStringList tables() const = 0;
    // A table's column names in their stored order; empty when there is no
    // such table (names are found ignoring letter case).
    virtual QStringList columns(const QString& table) const = 0;
    // The number of rows of a table; -1 with *error when it cannot be read.
    virtual qint64 rowCount(const QString& table, QString* error) = 0;
    // Calls row() with the values of the named columns, for every row in the
    // stored order, until it returns false. False with *error when the table
    // or a column is missing or cannot be read.
    using RowFn = std::function<bool(const QVariantList&)>;
    virtual bool readRows(const QString& table, const QStringList& columns, const RowFn& row,
                          QString* error) = 0;

    bool hasTable(const QString& table) const { return !columns(table).isEmpty(); }
    bool hasColumn(const QString& table, const QString& column) const {
        return columns(table).contains(column, Qt::CaseInsensitive);
    }
};

// Whether the file starts like an Access (Jet or ACE) database.
bool isAccessFile(const QString& path);

// Opens an old database for reading: an Access file by its signature,
// otherwise a SQLite file. Null with *error naming the file and the reason.
std::unique_ptr<OldDatabase> openOldDatabase(const QString& path, QString* error);

} // namespace qf::upgrade
