/*
 * Builds the member reports by first checking the date range and that the member exists, then
 * handing the chosen report type to its own builder. Each builder runs its statements through one
 * helper and turns the rows into ReportData, wrapped with a layout name and request parameters.
 * Participation reports share one table of statements keyed by report type, and the sort clauses
 * come from the same table. The all-activities report reuses that table section by section and
 * adds totals, while classes missed and the summary write their own statements. Failures and empty
 * results come back as an Error or Information outcome with a message and no data.
 */
#include "reports/memberreports.h"

#include "reports/layoutcatalogue.h"
#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"
#include "store/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace qf::reports {

// Listed in the order of MemberReportType, so position i names the type with value i.
const QStringList& memberReportItems() {
    static const QStringList items = {
        "All Activities",         "Advanced Training", "Board Meetings",   "Classes Taken",
        "Classes Missed",         "Field Trips",       "Monthly Meetings", "Summary",
        "Transfer and Exception", "Volunteer Events"};
    return items;
}

// Positions 0..3 are the direction values memberSortClause takes: odd means descending, and below
// 2 means sort by name first.
const QStringList& sortDirectionItems() {
    static const QStringList items = {"Ascending Name", "Descending Name", "Ascending Date",
                                      "Descending Date"};
    return items;
}

namespace {

// What a participation report reads: its statement (member bound first),
// the date column a range applies to, and its texts.
struct Participation {
    // Ends in a space so a range clause can be appended, and binds the member as its first
    // placeholder.
    QString select;
    QString dateColumn;
    // Sort expressions for name and date; the transfer entry uses the outer aliases Name and
    // DateStart because its statement is a subquery.
    QString nameSort, dateSort;
    // Both are prefixed to the member's whole name, one for the title and one for the empty-result
    // message.
    QString title, none;
    // Classes taken sets this false, so its report shows no dates line even when a range was
    // given.
    bool datesLine = true;
    bool wrapped = false; // the statement is closed by ")" after the range
};

// Returns null for all activities, classes missed and the summary, which have no entry. The
// pointer refers into a function-local static, so it stays valid after the call.
const Participation* participationOf(int type) {
    static const QHash<int, Participation> all = {
        {AdvancedTrainingReport,
         {"select TrainingName as Name, TrainingDate as DateStart, TrainingHours as Hours1, "
          "null as Hours2 from AdvancedTraining, AdvancedTrainingParticipation where MemberID = ? "
          "and AdvancedTrainingParticipation.Training = AdvancedTraining.Training ",
          "TrainingDate", "TrainingName", "TrainingDate", "Advanced training participation by ",
          "No advanced training participation found for "}},
        {BoardMeetingsReport,
         {"select ProgramTitle as Name, BoardMeetings.Meeting as DateStart, null as Hours1, null "
          "as Hours2 from BoardMeetings, BoardMeetingParticipation where MemberID = ? and "
          "BoardMeetingParticipation.Meeting = BoardMeetings.Meeting ",
          "BoardMeetings.Meeting", "ProgramTitle", "BoardMeetings.Meeting",
          "Board meeting participation by ", "No board meeting participation found for "}},
        {ClassesTaken,
         {"select ClassName as Name, ClassDate as DateStart, ClassHours as Hours1, null as Hours2 "
          "from Classes, ClassParticipation where MemberID = ? and ClassParticipation.Class = "
          "Classes.Class ",
          "ClassDate", "ClassName", "ClassDate", "Classes taken by ",
          "No class participation found for ", false}},
        {FieldTripsReport,
         {"select TripName as Name, TripDate as DateStart, TripHours as Hours1, null as Hours2 "
          "from FieldTrips, FieldTripParticipation where MemberID = ? and "
          "FieldTripParticipation.Trip = FieldTrips.Trip ",
          "TripDate", "TripName", "TripDate", "Field trip participation by ",
          "No field trip participation found for "}},
        {MonthlyMeetingsReport,
         {"select ProgramTitle as Name, MonthlyMeetings.Meeting as DateStart, null as Hours1, "
          "null as Hours2 from MonthlyMeetings, MonthlyMeetingParticipation where MemberID = ? "
          "and MonthlyMeetingParticipation.Meeting = MonthlyMeetings.Meeting ",
          "MonthlyMeetings.Meeting", "ProgramTitle", "MonthlyMeetings.Meeting",
          "Monthly meeting participation by ", "No monthly meeting participation found for "}},
        {TransferAndException,
         {"select * from (select Type || ': ' || Event as Name, Date as DateStart, Hours as "
          "Hours1, null as Hours2 from Transfer where MemberID = ? ",
          "Date", "Name", "DateStart", "Transfer and exception hours for ",
          "No transfer or exception hours found for ", true, true}},
        {VolunteerEventsReport,
         {"select EventName as Name, EventDate as DateStart, EventHours as Hours1, TravelHours as "
          "Hours2 from VolunteerEvents, VolunteerEventsParticipation where MemberID = ? and "
          "VolunteerEventsParticipation.Event = VolunteerEvents.Event ",
          "EventDate", "EventName", "EventDate", "Volunteer event participation by ",
          "No volunteer event participation found for "}},
    };
    auto it = all.constFind(type);
    return it == all.constEnd() ? nullptr : &*it;
}

// The date range as ISO dates; empty when no range was given.
struct Range {
    QString start, end;
    // Only the start is tested; buildMemberReport fills both or neither.
    bool isSet() const { return !start.isEmpty(); }
};

// The four columns every list-form report shares, filled in this order by listRows and by the
// all-activities rows.
ReportData listColumns() {
    ReportData d;
    d.columns = {{"Name", FieldType::Text},
                 {"DateStart", FieldType::Date},
                 {"Hours1", FieldType::Real},
                 {"Hours2", FieldType::Real}};
    return d;
}

// Keeps null as null so a missing hour prints blank rather than 0.
QVariant hoursOf(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

// A stored date that parseStoredDate cannot read becomes null instead of an invalid QDate.
QVariant dateOf(const QVariant& v) {
    if (v.isNull())
        return {};
    const QDate d = parseStoredDate(v.toString());
    return d.isValid() ? QVariant(d) : QVariant();
}

// Binds by position in list order and writes the engine's text to *error on a failed prepare or
// exec. The error pointer must not be null.
bool run(QSqlQuery& q, const QString& sql, const QVariantList& binds, QString* error) {
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = engineText(q.lastError());
        return false;
    }
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec()) {
        *error = engineText(q.lastError());
        return false;
    }
    return true;
}

// The rows of a participation report (or of classes missed) in list form.
bool listRows(TDataModuleQF& dm, const QString& sql, const QVariantList& binds,
              QList<QVariantList>* rows, QString* error) {
    QSqlQuery q(dm.database());
    if (!run(q, sql, binds, error))
        return false;
    // Each row becomes name as text, date, and two hour values, matching listColumns.
    while (q.next())
        rows->append({q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toString()),
                      dateOf(q.value(1)), hoursOf(q.value(2)), hoursOf(q.value(3))});
    // Catches errors raised while fetching, which a successful exec does not rule out.
    if (q.lastError().isValid()) {
        *error = engineText(q.lastError());
        return false;
    }
    return true;
}

// Binds the member id first, then the range. For field trips with a range this appends "and
// TripDate >= ? and TripDate <= ?" with binds {id, start, end}.
QString participationSql(const Participation& p, const Range& range, const QString& sort,
                         QVariantList* binds, int memberId) {
    QString sql = p.select;
    *binds = {memberId};
    if (range.isSet()) {
        sql += QStringLiteral("and %1 >= ? and %1 <= ? ").arg(p.dateColumn);
        *binds << range.start << range.end;
    }
    // The ")" must come after the range so that Date is still in scope inside the subquery, and
    // the sort then applies to the outer aliases.
    if (p.wrapped)
        sql += QStringLiteral(") as Rows ");
    return sql + sort;
}

struct Member {
    bool found = false;
    QVariantMap values; // by column name, typed as the schema says
    QString wholeName() const { return values.value("WholeName").toString(); }
};

// A query failure sets *error; a missing member leaves found false with error untouched. Values
// are converted per the schema's Members fields.
Member readMember(TDataModuleQF& dm, int memberId, QString* error) {
    Member m;
    const TableDef* def = schemaTable(QStringLiteral("Members"));
    QSqlQuery q(dm.database());
    if (!run(q, QStringLiteral("select * from Members where MemberID = ?"), {memberId}, error))
        return m;
    if (!q.next())
        return m;
    m.found = true;
    for (const FieldDef& f : def->fields)
        m.values.insert(f.name, fromSqlValue(f, q.value(f.name)));
    return m;
}

// Returns 0 on failure, when there is no row, or when the sum is null because nothing matched.
// Only a failure writes *error.
double sumOf(TDataModuleQF& dm, const QString& sql, const QVariantList& binds, QString* error) {
    QSqlQuery q(dm.database());
    if (!run(q, sql, binds, error) || !q.next())
        return 0;
    return q.value(0).isNull() ? 0 : q.value(0).toDouble();
}

BuiltReport failed(BuiltReport::Outcome o, const QString& message) {
    BuiltReport r;
    r.outcome = o;
    r.message = message;
    return r;
}

// Only when summary is true does the row count go into the parameters.
BuiltReport eventList(ReportData data, int type, const QString& title, const QString& datesLine,
                      bool summary) {
    BuiltReport r;
    r.outcome = BuiltReport::Ready;
    r.layout = QStringLiteral("TFormQREventList");
    r.request.titleText = title;
    r.request.datesLine = datesLine;
    r.request.params.insert(param::ReportType, type);
    r.request.params.insert(param::Summary, summary);
    if (summary)
        r.request.params.insert(param::RecordCount, int(data.rows.size()));
    r.data = std::move(data);
    return r;
}

// The caller must pass a type with a participation entry, since p is dereferenced unchecked. An
// empty result is Information, not Error.
BuiltReport participationReport(TDataModuleQF& dm, int type, const Member& member, int memberId,
                                const Range& range, const QString& datesLine, const QString& sort) {
    const Participation* p = participationOf(type);
    QVariantList binds;
    const QString sql = participationSql(*p, range, sort, &binds, memberId);
    ReportData data = listColumns();
    QString error;
    if (!listRows(dm, sql, binds, &data.rows, &error))
        return failed(BuiltReport::Error, error);
    if (data.rows.isEmpty())
        return failed(BuiltReport::Information, p->none + member.wholeName());
    return eventList(std::move(data), type, p->title + member.wholeName(),
                     p->datesLine ? datesLine : QString(), true);
}

BuiltReport classesMissed(TDataModuleQF& dm, const Member& member, int memberId,
                          const QString& sort) {
    const QVariant course = member.values.value("Course");
    ReportData data = listColumns();
    QString error;
    // Classes in the member's Course are excluded by name, so a class name attended on any date
    // counts as taken. No date range applies here.
    const QString sql =
        QStringLiteral("select ClassName as Name, ClassDate as DateStart, ClassHours as Hours1, "
                       "null as Hours2 from Classes where Classes.Course = ? and ClassName not in "
                       "(select ClassName from Classes, ClassParticipation where MemberID = ? and "
                       "ClassParticipation.Class = Classes.Class) ") +
        sort;
    if (!listRows(dm, sql, {course, memberId}, &data.rows, &error))
        return failed(BuiltReport::Error, error);
    if (data.rows.isEmpty())
        return failed(BuiltReport::Information, QStringLiteral("All classes in %1 taken by %2")
                                                    .arg(course.toString(), member.wholeName()));
    return eventList(std::move(data), ClassesMissed, "Classes missed by " + member.wholeName(),
                     QString(), true);
}

BuiltReport allActivities(TDataModuleQF& dm, const Member& member, int memberId, const Range& range,
                          const QString& datesLine, const QList<int>& ticked, int direction) {
    // One list of the ticked sections, each made of a caption row, its rows, an optional Total row
    // and a blank row.
    struct Section {
        int type;
        const char* caption;
        const char* sumSql; // empty: no total row
    };
    static const Section sections[] = {
        {AdvancedTrainingReport, "Advanced Training",
         "select sum(TrainingHours), null from AdvancedTraining, AdvancedTrainingParticipation "
         "where MemberID = ? and AdvancedTrainingParticipation.Training = "
         "AdvancedTraining.Training "},
        {BoardMeetingsReport, "Board Meetings", ""},
        {ClassesTaken, "Classes",
         "select sum(ClassHours), null from Classes, ClassParticipation where MemberID = ? and "
         "ClassParticipation.Class = Classes.Class "},
        {FieldTripsReport, "Field Trips",
         "select sum(TripHours), null from FieldTrips, FieldTripParticipation where MemberID = ? "
         "and FieldTripParticipation.Trip = FieldTrips.Trip "},
        {MonthlyMeetingsReport, "Monthly Meetings", ""},
        {TransferAndException, "Transfer and Exception", ""},
        {VolunteerEventsReport, "Volunteer Events",
         "select sum(EventHours), sum(TravelHours) from VolunteerEventsParticipation where "
         "MemberID = ? "},
    };
    ReportData data = listColumns();
    const int nameWidth = 25;
    QString error;
    // Sections come out in this table's order, whatever order the types were ticked in.
    for (const Section& s : sections) {
        if (!ticked.contains(s.type))
            continue;
        const Participation* p = participationOf(s.type);
        QVariantList binds;
        const QString sql =
            participationSql(*p, range, memberSortClause(s.type, direction), &binds, memberId);
        QList<QVariantList> rows;
        if (!listRows(dm, sql, binds, &rows, &error))
            return failed(BuiltReport::Error, error);
        data.rows.append({QString::fromLatin1(s.caption), {}, {}, {}});
        for (QVariantList& r : rows) {
            // Long names are cut to 25 characters.
            if (!r[0].isNull())
                r[0] = r[0].toString().left(nameWidth);
            if (s.type != VolunteerEventsReport)
                r[3] = QVariant();
            data.rows.append(r);
        }
        // An empty sumSql gives the section no Total row.
        if (*s.sumSql) {
            QString sumSql = QString::fromLatin1(s.sumSql);
            QVariantList sumBinds{memberId};
            // The same range as the section's rows, so the total matches the listed rows.
            if (range.isSet()) {
                const QString column =
                    s.type == VolunteerEventsReport ? QStringLiteral("EventDate") : p->dateColumn;
                sumSql += QStringLiteral("and %1 >= ? and %1 <= ? ").arg(column);
                sumBinds << range.start << range.end;
            }
            QSqlQuery q(dm.database());
            if (!run(q, sumSql, sumBinds, &error))
                return failed(BuiltReport::Error, error);
            QVariant h1, h2;
            // With no row, both totals stay null and print blank.
            if (q.next()) {
                h1 = hoursOf(q.value(0));
                h2 = hoursOf(q.value(1));
            }
            data.rows.append({QStringLiteral("Total"), {}, h1, h2});
        }
        // Four nulls make the blank spacer row.
        data.rows.append(QVariantList(4));
    }
    // The summary flag is false because captions, totals and spacers would inflate a record count.
    return eventList(std::move(data), AllActivities, "Participation by " + member.wholeName(),
                     datesLine, false);
}

// Computes ten hour totals: slots 0-4 over all time and 5-9 for today's year, covering training,
// classes, field trips, volunteer and travel. Each total except travel adds Transfer hours of the
// matching event, then milestone and certification lists follow, and a member sheet goes into the
// parameters.
BuiltReport summary(TDataModuleQF& dm, const Member& member, int memberId, const QDate& today) {
    QString error;
    const QVariantList id{memberId};
    const int year = today.year();
    // sumOf returns 0 on failure, so later totals still run. The error is checked once after all
    // ten, and a later failure overwrites an earlier message.
    auto both = [&](const QString& activity, const QString& transfer, const QVariantList& binds) {
        return sumOf(dm, activity, binds, &error) +
               (transfer.isEmpty() ? 0.0 : sumOf(dm, transfer, binds, &error));
    };
    // A statement with the year of a date column (%1) in the engine's words.
    auto inYear = [&](const char* sql, const char* dateColumn) {
        // The engine supplies its own year-of-column expression for %1, and the year is bound as
        // the second placeholder.
        return QString::fromLatin1(sql).arg(dm.engine().yearOf(QLatin1String(dateColumn)));
    };
    const QVariantList idYear{memberId, year};
    QVariantList hours(10, 0.0);
    hours[0] =
        both("select sum(TrainingHours) from AdvancedTrainingParticipation, AdvancedTraining "
             "where MemberID = ? and AdvancedTraining.Training = "
             "AdvancedTrainingParticipation.Training",
             "select sum(Hours) from Transfer where Event = 'Training' and Type = 'Transfer' "
             "and MemberID = ?",
             id);
    hours[1] = both("select sum(ClassHours) from ClassParticipation, Classes where MemberID = ? "
                    "and Classes.Class = ClassParticipation.Class",
                    "select sum(Hours) from Transfer where Event = 'Classes' and Type = 'Transfer' "
                    "and MemberID = ?",
                    id);
    hours[2] =
        both("select sum(TripHours) from FieldTripParticipation, FieldTrips where MemberID = "
             "? and FieldTrips.Trip = FieldTripParticipation.Trip",
             "select sum(Hours) from Transfer where Event = 'Field Trip' and Type = "
             "'Transfer' and MemberID = ?",
             id);
    hours[3] = both("select sum(EventHours) from VolunteerEventsParticipation, VolunteerEvents "
                    "where MemberID = ? and VolunteerEvents.Event = "
                    "VolunteerEventsParticipation.Event",
                    "select sum(Hours) from Transfer where Event = 'Volunteer' and Type = "
                    "'Transfer' and MemberID = ?",
                    id);
    // Travel hours have no transfer counterpart, so the empty statement adds 0.
    hours[4] = both("select sum(TravelHours) from VolunteerEventsParticipation, VolunteerEvents "
                    "where MemberID = ? and VolunteerEvents.Event = "
                    "VolunteerEventsParticipation.Event",
                    QString(), id);
    hours[5] = both(inYear("select sum(TrainingHours) from AdvancedTraining, "
                           "AdvancedTrainingParticipation where MemberID = ? and "
                           "AdvancedTraining.Training = AdvancedTrainingParticipation.Training "
                           "and %1 = ?",
                           "TrainingDate"),
                    inYear("select sum(Hours) from Transfer where Event = 'Training' and Type = "
                           "'Transfer' and MemberID = ? and %1 = ?",
                           "Date"),
                    idYear);
    hours[6] = both(inYear("select sum(ClassHours) from Classes, ClassParticipation where "
                           "MemberID = ? and Classes.Class = ClassParticipation.Class and %1 = ?",
                           "ClassDate"),
                    inYear("select sum(Hours) from Transfer where Event = 'Classes' and Type = "
                           "'Transfer' and MemberID = ? and %1 = ?",
                           "Date"),
                    idYear);
    hours[7] = both(inYear("select sum(TripHours) from FieldTrips, FieldTripParticipation where "
                           "MemberID = ? and FieldTrips.Trip = FieldTripParticipation.Trip and "
                           "%1 = ?",
                           "TripDate"),
                    inYear("select sum(Hours) from Transfer where Event = 'Field Trip' and Type = "
                           "'Transfer' and MemberID = ? and %1 = ?",
                           "Date"),
                    idYear);
    // Reads EventDate from VolunteerEventsParticipation alone, unlike hours[3], which joins
    // VolunteerEvents.
    hours[8] = both(inYear("select sum(EventHours) from VolunteerEventsParticipation where "
                           "MemberID = ? and %1 = ?",
                           "EventDate"),
                    inYear("select sum(Hours) from Transfer where Event = 'Volunteer' and Type = "
                           "'Transfer' and MemberID = ? and %1 = ?",
                           "Date"),
                    idYear);
    hours[9] = both(inYear("select sum(TravelHours) from VolunteerEventsParticipation where "
                           "MemberID = ? and %1 = ?",
                           "EventDate"),
                    QString(), idYear);
    if (!error.isEmpty())
        return failed(BuiltReport::Error, error);

    ReportData data;
    data.columns = {{"Group", FieldType::Text}, {"Value", FieldType::Text}};
    // Appends a heading row and then one row per record, with the name cut to 25 characters and
    // the date in short form. On failure the heading stays and error is set.
    auto addRows = [&](const char* sql, const char* group, const char* value) {
        data.rows.append({QString::fromLatin1(group), QString::fromLatin1(value)});
        QSqlQuery q(dm.database());
        if (!run(q, QString::fromLatin1(sql), id, &error))
            return;
        while (q.next())
            data.rows.append({q.value(0).toString().left(25),
                              shortDate(parseStoredDate(q.value(1).toString()))});
        if (q.lastError().isValid())
            error = engineText(q.lastError());
    };
    // Newest first, undated last; ties go to the most recently inserted row.
    addRows("select MileStoneLevel, MilestoneDate from MemberMilestones where MemberID = ? order "
            "by MilestoneDate desc nulls last, rowid desc",
            "Milestone Level", "Milestone Date");
    // A blank two-column row separates milestones from certifications.
    data.rows.append(QVariantList(2));
    addRows("select Year, CertificationDate from MemberCertifications where MemberID = ? order by "
            "CertificationDate desc nulls last, Year desc",
            "Years Certified", "Certification Date");
    if (!error.isEmpty())
        return failed(BuiltReport::Error, error);

    BuiltReport r;
    r.outcome = BuiltReport::Ready;
    r.layout = QStringLiteral("TFormQRActivities");
    r.data = std::move(data);
    QVariantMap sheet;
    for (const char* f :
         {"WholeName", "Address", "CityStateZip", "Course", "Graduated", "Certified", "Active",
          "DateJoined", "LastActive", "CurrentWaiver", "BackgroundCheck", "MemberPaid"}) {
        // A Yes/No never set is no: it prints False like any other.
        QVariant v = member.values.value(f);
        const FieldDef* def = schemaTable(QStringLiteral("Members"))->field(QString::fromLatin1(f));
        if (v.isNull() && def && def->type == FieldType::Bool)
            v = QVariant(QMetaType::fromType<bool>());
        sheet.insert(f, v);
    }
    r.request.params.insert(param::Member, sheet);
    // The ten totals in slot order 0-9, as computed above.
    r.request.params.insert(param::Hours, hours);
    return r;
}

} // namespace

QString memberSortClause(int type, int direction) {
    // Classes missed borrows the sort columns of classes taken; types without an entry get an
    // empty clause.
    const Participation* p = participationOf(type == ClassesMissed ? int(ClassesTaken) : type);
    if (!p)
        return {};
    if (direction < 0)
        direction = 3; // the screen's first choice, "Descending Date"
    // Rows of one name follow their dates (rows of one date their names),
    // then their hours, so that rows come out in one order on every engine.
    const QString first = direction < 2 ? p->nameSort : p->dateSort;
    const QString then = direction < 2 ? p->dateSort : p->nameSort;
    // An empty value sorts before every value, as in a chapter file.
    const QString d =
        direction % 2 ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first");
    return QStringLiteral("order by %1%3, %2%3, Hours1%3, Hours2%3").arg(first, then, d);
}

// Checks come in order: range pairing, ticked activities, date parsing, then the member lookup.
// Each can fail before any report query runs.
BuiltReport buildMemberReport(TDataModuleQF& dm, int memberId, const MemberReportChoice& choice,
                              const QDate& today) {
    if (choice.startText.trimmed().isEmpty() != choice.endText.trimmed().isEmpty())
        return failed(BuiltReport::Error,
                      QStringLiteral("Start and End dates must both be blank or filled!"));
    if (choice.type == AllActivities && choice.activities.isEmpty())
        return failed(BuiltReport::Error, QStringLiteral("At least one report type must be chosen "
                                                         "for the All Activities report!"));
    Range range;
    QString datesLine;
    if (!choice.startText.trimmed().isEmpty()) {
        const QDate s = parseShortDate(choice.startText.trimmed());
        const QDate e = parseShortDate(choice.endText.trimmed());
        // Reports the first invalid date, start before end, by its trimmed text.
        for (const auto& [d, text] : {std::pair{s, choice.startText}, std::pair{e, choice.endText}})
            if (!d.isValid())
                return failed(BuiltReport::Error,
                              QStringLiteral("%1 is not a valid date.").arg(text.trimmed()));
        range = {isoDate(s), isoDate(e)};
        // The dates line keeps the texts as typed, untrimmed.
        datesLine = QStringLiteral("from %1 to %2").arg(choice.startText, choice.endText);
    }
    QString error;
    const Member member = readMember(dm, memberId, &error);
    if (!error.isEmpty())
        return failed(BuiltReport::Error, error);
    if (!member.found)
        return failed(BuiltReport::Error,
                      QStringLiteral("There is no member with the number %1.").arg(memberId));
    // All activities ignores this clause and sorts each section by sortDirection; the summary uses
    // neither.
    const QString sort =
        choice.sortClause.isEmpty() ? memberSortClause(choice.type, -1) : choice.sortClause;
    BuiltReport r;
    switch (choice.type) {
    case AllActivities:
        r = allActivities(dm, member, memberId, range, datesLine, choice.activities,
                          choice.sortDirection);
        break;
    case ClassesMissed:
        r = classesMissed(dm, member, memberId, sort);
        break;
    case SummaryReport:
        r = summary(dm, member, memberId, today);
        break;
    default:
        // Any other type without a participation entry fails here.
        if (!participationOf(choice.type))
            return failed(BuiltReport::Error, QStringLiteral("There is no such member report."));
        r = participationReport(dm, choice.type, member, memberId, range, datesLine, sort);
    }
    // Set on every result, including Error and Information outcomes.
    r.request.printedOn = today;
    return r;
}

} // namespace qf::reports
