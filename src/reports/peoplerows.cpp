/*
 * Helpers shared by the people reports. The first runs a prepared statement with positional binds
 * into ReportData, turning every value into text. The second builds the three-field list, and the
 * third checks that an address can go to a mail program as a single recipient.
 */
#include "reports/peoplerows.h"

#include "store/datamodule.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qf::reports::detail {

bool readPeopleRows(TDataModuleQF& dm, const QString& sql, const QVariantList& binds,
                    ReportData* data, QString* error) {
    QSqlQuery q(dm.database());
    // Rows are read once in order, so the query need not keep earlier ones.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = engineText(q.lastError());
        return false;
    }
    // Values bind positionally, in the order of the statement's placeholders.
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        *error = engineText(q.lastError());
        return false;
    }
    *data = {};
    // data is cleared only after the statement has run, so a failed prepare or exec leaves it
    // untouched; the column names come from the result's record.
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        data->columns.append({rec.fieldName(i), FieldType::Text});
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            // A null stays null instead of becoming empty text.
            row << (v.isNull() ? QVariant() : QVariant(v.toString()));
        }
        data->rows.append(std::move(row));
    }
    // The end of the rows may be a failed read.
    if (q.lastError().isValid()) {
        *error = engineText(q.lastError());
        return false;
    }
    return true;
}

QStringList listFields(const QString& nameField, const QStringList& found) {
    // found {Phone} gives {name, Phone, ""}; found {A, B, C} gives {name, A, C}; found empty gives
    // {name, "", ""}.
    QStringList fields{nameField, found.value(0), QString()};
    if (found.size() > 1)
        fields[2] = found.last();
    return fields;
}

bool usableAddress(const QString& address) {
    const int at = address.indexOf('@');
    // "@host" (at index 0) and "user@" (at the end) are both refused.
    if (at <= 0 || at == address.size() - 1)
        return false;
    if (address.startsWith('-') ||
        address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c == ',' || c == ';' || c == '<' || c == '>' || c == '"')
            return false;
    return true;
}

} // namespace qf::reports::detail
