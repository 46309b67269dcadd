#pragma once
// What a report prints: the columns and rows of a result set, read once
// from a data set (the shared query, an in-memory result set or a table
// object). Values keep their kind; a null is kept apart from the empty text.

#include "store/fielddef.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qf {
class Dataset;
}

namespace qf::reports {

struct ReportColumn {
    QString name;
    FieldType type = FieldType::Text;
};

struct ReportData {
    QList<ReportColumn> columns;
    QList<QVariantList> rows; // one value per column, in column order

    // Every posted row of the data set, in its present order (the cursor
    // does not move).
    static ReportData fromDataset(const Dataset& ds);
    // -1 when the column is missing (a layout field over a missing column
    // prints nothing); any letter case.
    int columnIndex(const QString& name) const;
    // The value of a column in a row; null when the column is missing.
    QVariant value(int row, const QString& column) const;
};

} // namespace qf::reports
