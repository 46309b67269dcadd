/*
 * Turns a choice from the miscellaneous reports screen into a MiscReport. periodOf checks the two
 * date texts, then buildMiscReport picks the builder for the type and fills one or two MiscParts
 * with result sets. Each builder runs bound statements through a shared Run, which carries the
 * range, keeps the first engine message and, during a state report, collects annual rows as a side
 * output. The item list, the title suffixes and the layout table are all indexed by
 * MiscReportType, so the three must stay in the enum's order. Hours are summed in SQL as
 * hundredths and turned back into hours when the rows are read.
 */
#include "reports/miscreports.h"

#include "reports/activitysummaries.h"
#include "reports/layoutcatalogue.h"
#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QSqlQuery>

namespace qf::reports {

using namespace misc;

// The list is alphabetical, and position i is report type i. buildMiscReport uses its size as the
// range of valid types.
const QStringList& miscReportItems() {
    static const QStringList items = {
        "Advanced Training", "Applicants",     "Background Check", "Classes",
        "Courses",           "Donations",      "Field Trips",      "Member Demographics",
        "Member Hours",      "Membership Fee", "Milestone Levels", "Non-member Hours",
        "Volunteer Events",  "Waivers"};
    return items;
}

// Indexed by MiscReportType. value() gives an empty suffix for a type outside the list, so the
// title is then the abbreviation alone.
QString miscTitleSuffix(int type) {
    static const QStringList suffixes = {" Advanced Training",
                                         " Applicants",
                                         " Members With Signed Background Check Form",
                                         " Classes",
                                         " Courses",
                                         " Friends",
                                         " Field Trips",
                                         " Member Demographics",
                                         " Member Hours and Status Dates",
                                         " Members That Have Paid The Membership Fee",
                                         " Member Milestone Levels",
                                         " Non-Member Volunteer Hours",
                                         " Volunteer Events",
                                         " Members With Current Waiver"};
    return suffixes.value(type);
}

// The period is reset first, so every false return and the undated case leave it empty (dated()
// false). The texts are checked one at a time, start before end, and the first unreadable one is
// named in the message. Only when both parse are they stored through isoDate, the form the
// statements compare against.
bool periodOf(const QString& startText, const QString& endText, Period* period, QString* message) {
    const bool start = !startText.trimmed().isEmpty(), end = !endText.trimmed().isEmpty();
    *period = {};
    // Exactly one filled text is the both-or-neither error.
    if (start != end) {
        *message = QString::fromLatin1(DatesBothOrNeitherMessage);
        return false;
    }
    if (!start)
        return true;
    for (const QString& t : {startText, endText})
        if (!parseShortDate(t).isValid()) {
            *message = QStringLiteral("\"%1\" is not a valid date.").arg(t.trimmed());
            return false;
        }
    period->start = isoDate(parseShortDate(startText));
    period->end = isoDate(parseShortDate(endText));
    return true;
}

namespace {

// A result column's name and kind as queryRows reads it. width matters only for text columns.
struct Column {
    QString name;
    FieldType type;
    int width = 0; // text: characters kept (0: all)
};

// Null stays null for every kind. Both whole-number kinds widen to 64 bits, and a flag is true for
// any non-zero value, so 2 reads as true. Text is cut to width characters when width is positive
// and kept whole otherwise.
QVariant valueAs(const Column& c, const QVariant& v) {
    if (v.isNull())
        return {};
    switch (c.type) {
    case FieldType::Date:
        return dateValue(v);
    case FieldType::Int16:
    case FieldType::Int32:
        return v.toLongLong();
    case FieldType::Real:
        return v.toDouble();
    case FieldType::Bool:
        return v.toInt() != 0;
    default:
        return c.width > 0 ? cutText(v, c.width) : QVariant(v.toString());
    }
}

// Every row of the statement, the values in the columns' kinds.
bool queryRows(Run& run, const QString& sql, const QVariantList& binds,
               const QList<Column>& columns, ReportData* out) {
    // Only the columns are replaced; rows are appended after any already in out.
    out->columns.clear();
    for (const Column& c : columns)
        out->columns.append({c.name, c.type});
    QSqlQuery q(run.dm.database());
    if (!run.exec(q, sql, binds))
        return false;
    while (q.next()) {
        QVariantList row;
        // Values are read by position, so the select list must name its columns in the same order
        // as columns.
        for (int i = 0; i < columns.size(); ++i)
            row << valueAs(columns[i], q.value(i));
        out->rows.append(row);
    }
    // A false next() can mean an error as well as the end of the rows; finished() tells the two
    // apart.
    return run.finished(q);
}

// Gives two placeholders on one column, matching the two values of rangeBinds(). Undated, both the
// text and the binds are empty, so statement and binds stay in step. Example: dateRange(run,
// "Date") gives " and Date >= ? and Date <= ?".
QString dateRange(const Run& run, const QString& column, const QString& lead = " and ") {
    return run.period.dated() ? QStringLiteral("%1%2 >= ? and %2 <= ?").arg(lead, column)
                              : QString();
}

bool applicants(Run& run, ReportData* out) {
    // Applications without a received date come first, and ApplicationID breaks ties so the rows
    // keep one order.
    return queryRows(run,
                     "select WholeName, ApplicationReceived from Applications order by "
                     "ApplicationReceived nulls first, ApplicationID",
                     {}, {{"WholeName", FieldType::Text}, {"ApplicationReceived", FieldType::Date}},
                     out);
}

// flag is pasted in as a column name, so callers pass a Members flag column. A null flag counts as
// unset, and members who left are excluded.
bool peopleList(Run& run, const QString& flag, ReportData* out) {
    return queryRows(run,
                     QStringLiteral("select WholeName from Members where coalesce(%1, 0) = 1 "
                                    "and %2 order by ReverseName nulls first, MemberID")
                         .arg(flag, QLatin1String(NotLeft)),
                     {}, {{"WholeName", FieldType::Text}}, out);
}

bool courses(Run& run, ReportData* out) {
    // The inner join keeps only courses some member took, and count(MemberID) gives their number.
    // A course nobody took yields no row.
    return queryRows(
        run,
        "select Courses.Course, CourseDate, ClassHours, count(MemberID) as Members "
        "from Courses join Members on Courses.Course = Members.Course group by "
        "Courses.Course, CourseDate, ClassHours order by CourseDate nulls first, Courses.Course",
        {},
        {{"Course", FieldType::Text},
         {"CourseDate", FieldType::Date},
         {"ClassHours", FieldType::Int32},
         {"Members", FieldType::Int32}},
        out);
}

bool donations(Run& run, ReportData* out) {
    *out = withColumns({{"Name", FieldType::Text},
                        {"Organization", FieldType::Text},
                        {"Item", FieldType::Text},
                        {"Value", FieldType::Real}});
    QSqlQuery q(run.dm.database());
    // The rows are sorted by Value descending with nulls last, then by the texts and the date,
    // with Donations.FriendID breaking any remaining tie. Undated, the where clause is just "1 =
    // 1" and no binds are passed.
    if (!run.exec(q,
                  "select WholeName, Organization, DonatedItem, Value from Friends join "
                  "Donations on Friends.FriendID = Donations.FriendID where 1 = 1" +
                      dateRange(run, "Date") +
                      " order by Value desc nulls last, WholeName nulls first, Organization nulls "
                      "first, DonatedItem nulls first, Date nulls first, Donations.FriendID",
                  run.rangeBinds()))
        return false;
    while (q.next()) {
        // The list cuts name, organization and item to 50, 40 and 25 characters. The annual row
        // takes the full texts, which annualRow cuts to 50, and the value as plain text, or empty
        // when it is null.
        out->rows.append({cutText(q.value(0), 50), cutText(q.value(1), 40), cutText(q.value(2), 25),
                          realValue(q.value(3))});
        run.annualRow(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).isNull() ? QString() : plainNumber(q.value(3).toDouble()));
    }
    if (!run.finished(q))
        return false;
    // An empty result still gives the layout one row, whose other cells are null. It is added
    // after the loop, so no annual row is written for it.
    if (out->rows.isEmpty())
        out->rows.append(
            {QStringLiteral("No donations found"), QVariant(), QVariant(), QVariant()});
    return true;
}

// Builds one two-column list of sections. Each section is a caption row with a null number
// followed by its group rows, and an empty row separates sections. The one q serves every
// statement in turn, and each exec prepares it anew.
bool demographics(Run& run, ReportData* out) {
    *out = withColumns({{"Type", FieldType::Text}, {"Number", FieldType::Int32}});
    auto row = [out](const QVariant& type, const QVariant& number) {
        out->rows.append({cutText(type, 25), number});
    };
    // A separator row, null in both cells.
    auto empty = [&] { row({}, {}); };
    QSqlQuery q(run.dm.database());
    // Groups of one column: a row per value, and the state report's row
    // (label + value; an empty value gives an empty label).
    auto groups = [&](const QString& sql, const QString& label, bool unknownLabel) {
        if (!run.exec(q, sql))
            return false;
        while (q.next()) {
            const QVariant value = q.value(0);
            // A null value and an empty text both give an empty label text. Example: three members
            // with no race give the row (null, 3) and the annual row ("", "3"). With unknownLabel
            // the year sections write "Graduation Year - Unknown" instead.
            const QString text = value.isNull() ? QString() : value.toString();
            row(value.isNull() ? QVariant() : QVariant(text), q.value(1).toLongLong());
            if (!text.isEmpty())
                run.annualRow(label + text, plainNumber(q.value(1).toLongLong()));
            else
                run.annualRow(unknownLabel ? label + QStringLiteral("Unknown") : QString(),
                              plainNumber(q.value(1).toLongLong()));
        }
        return run.finished(q);
    };
    auto count = [&](const QString& where, qint64* n) {
        // A count statement returns one row; a missing row is read as 0.
        if (!run.exec(q, "select count(MemberID) from Members where " + where))
            return false;
        *n = q.next() ? q.value(0).toLongLong() : 0;
        return run.finished(q);
    };
    const QString notLeft = QLatin1String(NotLeft);
    row(QStringLiteral("Gender"), {});
    if (!groups("select Gender, count(MemberID) from Members where " + notLeft +
                    " group by Gender order by Gender nulls first",
                "Gender - ", false))
        return false;
    empty();
    row(QStringLiteral("Race"), {});
    if (!groups("select Race, count(MemberID) from Members where " + notLeft +
                    " group by Race order by Race nulls first",
                "Race - ", false))
        return false;
    empty();
    row(QStringLiteral("Education Level"), {});
    if (!groups("select Education, count(MemberID) from Members where " + notLeft +
                    " group by Education order by Education nulls first",
                "Education - ", false))
        return false;
    empty();
    row(QStringLiteral("Member Status"), {});
    qint64 n = 0;
    if (!count(notLeft, &n))
        return false;
    // The total appears only in the list, not in the annual rows.
    row(QStringLiteral("Total Members"), n);
    const QList<QPair<QString, QString>> standing = {{"Active Members", "Active"},
                                                     {"Graduated Members", "Graduated"},
                                                     {"Certified Members", "Certified"}};
    // Each standing narrows the not-left filter by its own flag. Its annual label is the bare
    // column name, for example "Active".
    for (const auto& [caption, column] : standing) {
        if (!count(QStringLiteral("coalesce(%1, 0) = 1 and ").arg(column) + notLeft, &n))
            return false;
        row(caption, n);
        run.annualRow(column, plainNumber(n));
    }
    // Graduates and certifications by year count members who left too.
    empty();
    row(QStringLiteral("Graduates by Year"), {});
    // yearOf supplies the engine's own SQL for the year of GraduationDate. The statement groups
    // and sorts by its alias GradYear.
    if (!groups(QStringLiteral(
                    "select %1 as GradYear, count(MemberID) from Members where "
                    "coalesce(Graduated, 0) = 1 group by GradYear order by GradYear nulls first")
                    .arg(run.dm.engine().yearOf(QStringLiteral("GraduationDate"))),
                "Graduation Year - ", true))
        return false;
    empty();
    row(QStringLiteral("Certifications by Year"), {});
    // Read from MemberCertifications with no member filter.
    if (!groups("select Year, count(MemberID) from MemberCertifications group by Year order by "
                "Year nulls first",
                "Certification Year - ", true))
        return false;
    empty();
    row(QStringLiteral("Milestone Levels"), {});
    if (!groups("select MilestoneLevel, count(MemberID) from Members where " + notLeft +
                    " group by MilestoneLevel order by MilestoneLevel nulls first",
                "Milestone - ", false))
        return false;
    // Caption and separator rows have a null number, so only group rows with an empty or null
    // value become "Unknown". This runs after the annual rows are written, and those keep their
    // own labels.
    for (QVariantList& r : out->rows)
        if (r[0].toString().isEmpty() && !r[1].isNull())
            r[0] = QStringLiteral("Unknown");
    return true;
}

// The columns are the member, name, graduation date and hours per activity, for members still in
// the chapter with some hours in the range.
bool memberHours(Run& run, ReportData* out) {
    *out = withColumns({{"MemberID", FieldType::Int32},
                        {"Name", FieldType::Text},
                        {"Grad", FieldType::Date},
                        {"Class", FieldType::Real},
                        {"Training", FieldType::Real},
                        {"Event", FieldType::Real},
                        {"Travel", FieldType::Real}});
    // r is bound three times because dateRange adds two placeholders in each subquery, in the
    // order event, training, class. Dated, the six binds are start, end, start, end, start, end.
    // Undated, r and the placeholders are both empty.
    const QVariantList r = run.rangeBinds();
    // Each subquery sums hours as hundredths per member, so a member with no rows in the range
    // gets null there. The outer where keeps members who have not left and have at least one
    // non-null sum.
    const QString sql =
        QStringLiteral(
            "select M.MemberID, M.WholeName, M.GraduationDate, C.Class, T.Training, V.Event, "
            "V.Travel from Members M "
            "left join (select MemberID, %1 as Event, %2 as Travel from "
            "VolunteerEventsParticipation where 1 = 1%3 group by MemberID) V on V.MemberID = "
            "M.MemberID "
            "left join (select MemberID, %4 as Training from AdvancedTrainingParticipation join "
            "AdvancedTraining on AdvancedTraining.Training = "
            "AdvancedTrainingParticipation.Training "
            "where 1 = 1%5 group by MemberID) T on T.MemberID = M.MemberID "
            "left join (select MemberID, %6 as Class from ClassParticipation join Classes on "
            "Classes.Class = ClassParticipation.Class where 1 = 1%7 group by MemberID) C on "
            "C.MemberID = M.MemberID "
            "where coalesce(M.MemberLeft, 0) = 0 and (V.Event is not null or V.Travel is not "
            "null or T.Training is not null or C.Class is not null) "
            "order by M.LastName nulls first, M.FirstName nulls first, M.MemberID")
            .arg(hundredthsSum(run, "EventHours"), hundredthsSum(run, "TravelHours"),
                 dateRange(run, "EventDate"), hundredthsSum(run, "TrainingHours"),
                 dateRange(run, "TrainingDate"), hundredthsSum(run, "ClassHours"),
                 dateRange(run, "ClassDate"));
    QSqlQuery q(run.dm.database());
    if (!run.exec(q, sql, r + r + r))
        return false;
    // The select order is Class, Training, Event, Travel, matching the column list. Each sum is
    // turned back into hours, so 1250 becomes 12.5.
    while (q.next())
        out->rows.append({q.value(0).toInt(), cutText(q.value(1), 50), dateValue(q.value(2)),
                          hoursFromHundredths(q.value(3)), hoursFromHundredths(q.value(4)),
                          hoursFromHundredths(q.value(5)), hoursFromHundredths(q.value(6))});
    return run.finished(q);
}

bool milestones(Run& run, ReportData* out) {
    *out = withColumns({{"WholeName", FieldType::Text},
                        {"MilestoneLevel", FieldType::Text},
                        {"DateMilestoneReached", FieldType::Date},
                        {"Hours", FieldType::Real}});
    // A row's hours are its event and travel hours; a missing one counts 0.
    // Each member's rows are summed first, in the order of the member index.
    QSqlQuery q(run.dm.database());
    // The inner join leaves out members without any participation rows.
    if (!run.exec(q, "select WholeName, MilestoneLevel, DateMilestoneReached, sum(p.Hours) from "
                     "Members join (select MemberID, " +
                         hundredthsSum(run, "coalesce(EventHours, 0) + coalesce(TravelHours, 0)") +
                         " as Hours from VolunteerEventsParticipation group by MemberID) p on "
                         "Members.MemberID = p.MemberID where " +
                         QLatin1String(NotLeft) +
                         " group by ReverseName, WholeName, MilestoneLevel, DateMilestoneReached "
                         "order by ReverseName nulls first, WholeName nulls first, MilestoneLevel "
                         "nulls first, DateMilestoneReached nulls first"))
        return false;
    while (q.next())
        out->rows.append({q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toString()),
                          q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toString()),
                          dateValue(q.value(2)), hoursFromHundredths(q.value(3))});
    return run.finished(q);
}

bool nonMembers(Run& run, ReportData* out) {
    *out = withColumns({{"FirstName", FieldType::Text},
                        {"LastName", FieldType::Text},
                        {"WholeName", FieldType::Text},
                        {"Volunteers", FieldType::Int32},
                        {"Hours", FieldType::Real}});
    QSqlQuery q(run.dm.database());
    // NonMembers rows are joined to the member who recorded them. Volunteers and hours are summed
    // per member name within the range.
    if (!run.exec(q,
                  "select FirstName, LastName, WholeName, sum(NumberVolunteers), " +
                      hundredthsSum(run, "HoursVolunteers") +
                      " from Members join NonMembers on Members.MemberID = NonMembers.MemberID "
                      "where 1 = 1" +
                      dateRange(run, "EventDate") +
                      " group by FirstName, LastName, WholeName order by LastName nulls first, "
                      "FirstName nulls first, WholeName nulls first",
                  run.rangeBinds()))
        return false;
    while (q.next())
        out->rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          intValue(q.value(3)), hoursFromHundredths(q.value(4))});
    return run.finished(q);
}

// One layout per MiscReportType, in enum order, for types 0 through 13. buildMiscReport checks
// that range before calling.
const char* layoutOf(int type) {
    static const char* layouts[] = {"TFormQRMisc",    "TFormQRApplicants", "TFormQRPeople1",
                                    "TFormQRMisc",    "TFormQRCourse",     "TFormQRFriends",
                                    "TFormQRMisc",    "TFormQRMembers",    "TFormQRMemberHours",
                                    "TFormQRPeople1", "TFormQRLevels",     "TFormQRNonmembers",
                                    "TFormQREvents",  "TFormQRPeople1"};
    return layouts[type];
}

} // namespace

// A bad range returns with outcome Error and its message. A type outside the list returns Ready
// with no parts. When a builder fails, every part is dropped and Run's error becomes the message.
// Otherwise the part is appended and the title, dates line and layout parameters are set.
MiscReport buildMiscReport(TDataModuleQF& dm, const MiscChoice& choice, AnnualRows* annual) {
    MiscReport r;
    // The fields are, in order: data module, period, annual rows, error, totals, figuresOnly.
    // periodOf fills the period next.
    Run run{dm, {}, annual, {}, {}, choice.figuresOnly};
    if (!periodOf(choice.startText, choice.endText, &run.period, &r.message))
        return r;
    r.request.origin = Origin::Miscellaneous;
    r.request.printedOn = dm.state.today();
    if (choice.type < 0 || choice.type >= miscReportItems().size()) {
        r.outcome = MiscReport::Ready; // nothing chosen: nothing to run
        return r;
    }
    // Volunteer Events appends its first part inside the switch, then reuses part for the
    // event-types result. The parts therefore come out as events then types, and the request set
    // below applies to both.
    MiscPart part{QString::fromLatin1(layoutOf(choice.type)), {}};
    bool ok = true;
    switch (choice.type) {
    case MiscAdvancedTraining:
        ok = buildActivitySummary(run, ActivityKind::AdvancedTraining, &part.data);
        break;
    case MiscClasses:
        ok = buildActivitySummary(run, ActivityKind::Classes, &part.data);
        break;
    case MiscFieldTrips:
        ok = buildActivitySummary(run, ActivityKind::FieldTrips, &part.data);
        break;
    case MiscVolunteerEvents: {
        MiscPart types{QStringLiteral("TFormQREvents2"), {}};
        ok = buildVolunteerEventSummary(run, &part.data, &types.data);
        r.parts.append(part);
        part = types;
        break;
    }
    case MiscApplicants:
        ok = applicants(run, &part.data);
        break;
    case MiscBackgroundCheck:
        ok = peopleList(run, "BackgroundCheck", &part.data);
        break;
    case MiscMembershipFee:
        ok = peopleList(run, "MemberPaid", &part.data);
        break;
    case MiscWaivers:
        ok = peopleList(run, "CurrentWaiver", &part.data);
        break;
    case MiscCourses:
        ok = courses(run, &part.data);
        break;
    case MiscDonations:
        ok = donations(run, &part.data);
        break;
    case MiscMemberDemographics:
        ok = demographics(run, &part.data);
        break;
    case MiscMemberHours:
        ok = memberHours(run, &part.data);
        break;
    case MiscMilestoneLevels:
        ok = milestones(run, &part.data);
        break;
    case MiscNonMemberHours:
        ok = nonMembers(run, &part.data);
        break;
    }
    if (!ok) {
        // This also clears a Volunteer Events first part that was already appended, so a failure
        // never leaves half a report.
        r.parts.clear();
        r.message = run.error;
        return r;
    }
    r.parts.append(part);
    // periodOf has already ensured both texts are filled or both are empty, so this is the dated
    // case. The texts are shown as typed.
    if (!choice.startText.trimmed().isEmpty() && !choice.endText.trimmed().isEmpty())
        r.request.datesLine =
            QStringLiteral("from ") + choice.startText + QStringLiteral(" to ") + choice.endText;
    r.request.titleText = choice.abbreviation + miscTitleSuffix(choice.type);
    // The three member lists that share TFormQRPeople1 (background check, membership fee, waivers)
    // print only WholeName.
    if (part.layout == QLatin1String("TFormQRPeople1"))
        r.request.params.insert(param::Fields, QStringList{QStringLiteral("WholeName")});
    r.outcome = MiscReport::Ready;
    return r;
}

} // namespace qf::reports
