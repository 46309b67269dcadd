/*
 * Builds the officers and committees report in the data module's temporary in-memory dataset.
 * buildOfficersReport redefines its four columns, then writes a heading row, the officer rows, an
 * empty separator row, a second heading and the committee rows, stopping at the first step that
 * fails. Every row goes through appendRow, which writes a null for each missing value, and stored
 * dates pass through dateOf first. The filled dataset becomes the ReportData, the title gets the
 * chapter's abbreviation in front, and officersLayout gives the four columns it prints under.
 */
#include "reports/officersreport.h"

#include "reports/layoutbuilders.h"
#include "store/datamodule.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::reports {

Layout officersLayout(const ReportRequest&) {
    Layout l;
    l.name = QString::fromLatin1(OfficersLayoutName);
    l.dataSet = QStringLiteral("ClientDataSetTemp");
    l.header = HeaderKind::TitleOnly;
    l.fields = {detail::column(0.00, "Position or Committee", "Position"),
                detail::column(2.31, "Name", "Name"), detail::column(4.50, "Start Date", "Start"),
                detail::column(5.75, "End Date", "End")};
    return l;
}

namespace {

// Only the first ten characters are read as an ISO date, so "2023-05-01 00:00:00" gives 1 May
// 2023; a null or unreadable value becomes a null QDate, which appendRow then writes as a null
// field.
QVariant dateOf(const QVariant& stored) {
    if (stored.isNull())
        return QVariant(QMetaType::fromType<QDate>());
    const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// False when the dataset refuses the append or the post. The defaulted arguments make the heading
// rows and the empty separator row, whose other columns are set null.
bool appendRow(MemDataSet& ds, const QVariant& position, const QVariant& name = {},
               const QVariant& start = {}, const QVariant& end = {}) {
    if (!ds.append())
        return false;
    const QVariant values[] = {position, name, start, end};
    const char* columns[] = {"Position", "Name", "Start", "End"};
    for (int i = 0; i < 4; ++i) {
        if (values[i].isValid() && !values[i].isNull())
            ds.setValue(QString::fromLatin1(columns[i]), values[i]);
        else
            ds.setNull(QString::fromLatin1(columns[i]));
    }
    return ds.post();
}

// Appends one row per row of the statement; the none text when there is
// none. False with the engine's message when the statement fails.
bool appendRows(TDataModuleQF& dm, MemDataSet& ds, const QString& sql, std::optional<int> year,
                const QString& none, QString* error) {
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = engineText(q.lastError());
        return false;
    }
    // Only the yearly statement carries a ? placeholder, so the year is bound under the same
    // condition.
    if (year)
        q.addBindValue(*year);
    if (!q.exec()) {
        *error = engineText(q.lastError());
        return false;
    }
    int n = 0;
    while (q.next()) {
        if (!appendRow(ds, q.value(0), q.value(1), dateOf(q.value(2)), dateOf(q.value(3))))
            return false;
        ++n;
    }
    // An error while stepping through the rows shows only after next() returns false, so it is
    // checked here.
    if (q.lastError().isValid()) {
        *error = engineText(q.lastError());
        return false;
    }
    // With no rows, the none text takes the list's place as a one-cell row.
    return n > 0 || appendRow(ds, none);
}

} // namespace

OfficersReport buildOfficersReport(TDataModuleQF& dm, std::optional<int> year) {
    OfficersReport r;
    MemDataSet& ds = dm.ClientDataSetTemp;
    ds.close();
    ds.clearFields();
    ds.addField("Position", FieldType::Text, 50);
    ds.addField("Name", FieldType::Text, 50);
    ds.addField("Start", FieldType::Date);
    ds.addField("End", FieldType::Date);
    if (!ds.createDataSet()) {
        r.error = QStringLiteral("The report's result set cannot be made.");
        return r;
    }
    const QString where = year ? QStringLiteral(" where Year = ?") : QString();
    // The chain of || stops at the first failing step. Each order by ends with rowid, so otherwise
    // equal rows keep a fixed order.
    if (!appendRow(ds, QStringLiteral("Officers")) ||
        !appendRows(dm, ds,
                    "select Office, Member, StartDate, EndDate from Officers" + where +
                        " order by Office nulls first, StartDate nulls first, Member nulls first, "
                        "EndDate nulls first, rowid",
                    year, QStringLiteral("No officers found"), &r.error) ||
        !appendRow(ds, QVariant()) || !appendRow(ds, QStringLiteral("Committees")) ||
        !appendRows(
            dm, ds,
            "select Committee, Member, StartDate, EndDate from Committees" + where +
                " order by Committee nulls first, StartDate nulls first, Member nulls first, "
                "EndDate nulls first, rowid",
            year, QStringLiteral("No committee members found"), &r.error)) {
        // Only appendRows sets r.error, so a failed appendRow gets this generic message.
        if (r.error.isEmpty())
            r.error = QStringLiteral("A row of the report cannot be written.");
        return r;
    }
    QSqlQuery q(dm.database());
    QString abbreviation;
    // If the lookup fails or the table has no row, the title starts with an empty abbreviation.
    if (q.exec(QStringLiteral("select Abbreviation from LocalInformation")) && q.next())
        abbreviation = q.value(0).toString();
    r.request.titleText = abbreviation + QStringLiteral(" Officers and Committee Members");
    r.request.printedOn = dm.state.today(); // the program's clock (--today)
    r.data = ReportData::fromDataset(ds);
    r.ok = true;
    return r;
}

} // namespace qf::reports
