/*
 * Builds the certification forecast report from a computed forecast. forecastLayout describes a
 * landscape page over ClientDataSetTemp, and buildForecastReport refills that same in-memory set
 * of the data module, so the layout and the builder must agree on the set and its column names.
 * The builder keeps only members with at least one risk, sorts them by name, writes one row each,
 * and then sets the title, the dates line and the printed date on the request. Any failure leaves
 * ok false with an error text. The set is closed and redefined on every build, so earlier contents
 * are lost.
 */
#include "reports/forecastreport.h"

#include "reports/layoutbuilders.h"
#include "store/datamodule.h"
#include "store/dates.h"

#include <QSqlQuery>
#include <algorithm>

namespace qf::reports {

Layout forecastLayout(const ReportRequest&) {
    Layout l;
    l.name = QString::fromLatin1(ForecastLayoutName);
    l.dataSet = QStringLiteral("ClientDataSetTemp");
    l.page.landscape = true;
    l.header = HeaderKind::TitleAndDates;
    l.fields = {
        detail::column(0.00, "Member", "MemberID", Align::Right),
        detail::column(0.85, "Name", "Name"),
        detail::column(2.90, "Window Ends", "WindowEnd"),
        detail::column(4.10, "Volunteer Needed", "VolunteerNeeded", Align::Right, Format::Fixed2),
        detail::column(5.80, "Training Needed", "TrainingNeeded", Align::Right, Format::Fixed2),
        detail::column(7.50, "At Risk", "Risk", Align::Left, Format::Plain, true)};
    // Name and At Risk keep width 0, so each runs to the next field or the right margin. Name
    // spans 0.85 to 2.90, which is 2.05 inches. At Risk spans from 7.50 to the right margin, and
    // landscape Letter gives 11 - 0.5 - 0.5 = 10 printable inches, so it has 2.5.
    l.fields[0].width = 0.75;
    l.fields[2].width = 1.2;
    l.fields[3].width = 1.6;
    l.fields[4].width = 1.5;
    return l;
}

ForecastReport buildForecastReport(TDataModuleQF& dm, const status::Forecast& forecast) {
    ForecastReport r;
    MemDataSet& ds = dm.ClientDataSetTemp;
    // The set must be closed and its fields cleared before it is redefined. If createDataSet
    // fails, the report returns at once with ok false.
    ds.close();
    ds.clearFields();
    ds.addField("MemberID", FieldType::Int32);
    ds.addField("Name", FieldType::Text, 60);
    ds.addField("WindowEnd", FieldType::Date);
    ds.addField("VolunteerNeeded", FieldType::Real);
    ds.addField("TrainingNeeded", FieldType::Real);
    ds.addField("Risk", FieldType::Text, 200);
    if (!ds.createDataSet()) {
        r.error = QStringLiteral("The report's result set cannot be made.");
        return r;
    }
    // The vector holds pointers into forecast.members, which stays alive for the whole call.
    // Members with no risks are left out.
    std::vector<const status::ForecastRow*> rows;
    for (const status::ForecastRow& m : forecast.members)
        if (!m.risks.isEmpty())
            rows.push_back(&m);
    // The sort is stable, so members whose names compare equal keep the forecast's order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
        return a->name.localeAwareCompare(b->name) < 0;
    });
    // Sets the error and returns a copy of r with ok still false, so a failed append or post ends
    // the build.
    auto failed = [&] {
        r.error = QStringLiteral("A row of the report cannot be written.");
        return r;
    };
    for (const status::ForecastRow* m : rows) {
        if (!ds.append())
            return failed();
        ds.setValue("MemberID", m->memberId);
        ds.setValue("Name", m->name);
        // An invalid window end is stored as null rather than as an invalid date.
        if (m->windowEnd.isValid())
            ds.setValue("WindowEnd", m->windowEnd);
        else
            ds.setNull("WindowEnd");
        ds.setValue("VolunteerNeeded", m->volunteerNeeded.toDouble());
        ds.setValue("TrainingNeeded", m->trainingNeeded.toDouble());
        // All of a member's risks go into the one text column, separated by "; ".
        ds.setValue("Risk", m->risks.join("; "));
        if (!ds.post())
            return failed();
    }
    // With no member at risk, a single placeholder row is written. Only its Name is set, so the
    // report is not empty.
    if (rows.empty()) {
        if (!ds.append())
            return failed();
        ds.setValue("Name", QStringLiteral("No member at risk"));
        if (!ds.post())
            return failed();
    }
    QSqlQuery q(dm.database());
    QString abbreviation;
    // If the query fails or returns no row, the abbreviation stays empty. trimmed() then turns "
    // Certification Forecast" into "Certification Forecast".
    if (q.exec(QStringLiteral("select Abbreviation from LocalInformation")) && q.next())
        abbreviation = q.value(0).toString();
    r.request.titleText = (abbreviation + QStringLiteral(" Certification Forecast")).trimmed();
    // The count is of members at risk, not of rows written, so the placeholder row gives "0 of
    // 40". With 3 at risk the line ends "3 of 40 members at risk".
    r.request.datesLine =
        QStringLiteral("As of %1, looking %2 days ahead: %3 of %4 members at risk")
            .arg(shortDate(forecast.today))
            .arg(forecast.withinDays)
            .arg(rows.size())
            .arg(forecast.members.size());
    r.request.printedOn = dm.state.today();
    // Taken after every row is posted, so the report data holds the finished set.
    r.data = ReportData::fromDataset(ds);
    r.ok = true;
    return r;
}

} // namespace qf::reports
