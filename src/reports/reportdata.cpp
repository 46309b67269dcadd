/*
 * Copies a data set into plain columns and rows, and looks values up by column name.
 */
#include "reports/reportdata.h"

#include "store/dataset.h"

namespace qf::reports {

ReportData ReportData::fromDataset(const Dataset& ds) {
    ReportData d;
    for (const FieldDef& f : ds.fields())
        d.columns.append({f.name, f.type});
    d.rows.reserve(ds.rows().size());
    for (const Row& r : ds.rows())
        d.rows.append(r.values);
    return d;
}

int ReportData::columnIndex(const QString& name) const {
    // Letter case is ignored, and when two columns share a name the first one wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportData::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size())
        return {};
    // value(c) also gives null when a row is shorter than the columns.
    return rows[row].value(c);
}

} // namespace qf::reports
