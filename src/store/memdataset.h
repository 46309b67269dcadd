#pragma once
// An in-memory result set whose columns are defined at run time. Reports
// fill it row by row; it can be written to and read back from an XML data
// packet (the member hours transfer file is one).

#include "store/dataset.h"

#include <QByteArray>

namespace qf {

class MemDataSet : public Dataset {
public:
    explicit MemDataSet(QString objectName);

    // Column definitions. Changing them needs a closed data set: both calls
    // are ignored (with a warning) while it is open. A text column of width 0
    // has no length limit.
    void clearFields();
    void addField(const QString& name, FieldType type, int width = 0);
    // Opens the data set empty, in browse state, with the defined columns.
    // An open data set is emptied. Fails (reporting why) when no column is
    // defined, a name is empty or repeats (any letter case), or a name cannot
    // be written to a packet (letters, digits, '_', '-', '.'; not a digit
    // first).
    bool createDataSet();
    // Removes every row; the data set stays open. A pending edit is dropped.
    void emptyDataSet();

    // XML data packet of the columns and the posted rows (a pending edit is
    // not part of it).
    QByteArray toXml() const;
    // Replaces columns and rows with those of the packet and opens the data
    // set. On failure sets *error and leaves the data set as it was.
    bool fromXml(const QByteArray& xml, QString* error = nullptr);
    // Writes the packet through a temporary file that replaces the target
    // only when complete.
    bool saveToFile(const QString& path, QString* error = nullptr) const;
    bool loadFromFile(const QString& path, QString* error = nullptr);

protected:
    // The rows live here: fetching keeps them and only puts them in order
    // (the set order, otherwise the order they were added in).
    bool fetch() override;
    bool writeRow(Row& row, bool inserting) override;
    bool deleteRow(const Row& row) override;
    // A refused write puts the rows back as they were before it.
    bool beginWrite() override;
    bool commitWrite() override;
    void rollbackWrite() override;

private:
    void restoreAddedOrder();

    qint64 m_nextRowid = 1;
    // Rows before the write under way, kept only while an after-post or
    // after-delete handler could still refuse it.
    QList<Row> m_before;
    bool m_haveBefore = false;
    bool m_editedRow = false; // the write under way changed an existing row
};

} // namespace qf
