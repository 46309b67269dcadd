/*
 * Maps each attendance type to the table, key, name, date and participation columns it uses, and
 * builds SQL from those names for two jobs: listing a type's activities in the screen's order, and
 * listing the members who attended one of them. buildAttendanceReport first finds the activity by
 * its key (a meeting by the day of its key, parsed back from the list's short date). It then reads
 * the distinct attendees with the chosen contact columns, sorted by all of them, and sets the
 * title and the mailed note. The layout functions pick a report form from how many fields the
 * choice shows and write its parameters into the request. Only names from the fixed table enter
 * the SQL text; the activity's key is passed as a bound value.
 */
#include "reports/attendancereport.h"

#include "reports/layoutcatalogue.h"
#include "reports/peoplerows.h"
#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::reports {

const QStringList& attendanceTypeItems() {
    static const QStringList items = {
        "Advanced Training", "Board Meeting",   "Class",          "Course",
        "Field Trip",        "Monthly Meeting", "Volunteer Event"};
    return items;
}

// The word is trimmed and lowered, and each item is lowered with its spaces turned into "-": "
// Field-Trip" gives 4. "field trip" with a space matches none and gives -1.
int attendanceTypeFromWord(const QString& word) {
    const QString w = word.trimmed().toLower();
    for (int i = 0; i < attendanceTypeItems().size(); ++i)
        if (attendanceTypeItems()[i].toLower().replace(' ', '-') == w)
            return i;
    return -1;
}

bool isMeeting(int type) {
    return type == AttendBoardMeeting || type == AttendMonthlyMeeting;
}

namespace {

// Where a type's activities and attendance are kept.
struct TypeDef {
    const char* table;      // the activities
    const char* key;        // their key column
    const char* name;       // their name column (empty: meetings and courses)
    const char* date;       // their date column
    const char* attendance; // the participation table (empty: courses)
    const char* attendKey;  // its column naming the activity
    const char* heading;    // " Class Attendees"
};

// There is no bounds check, so callers must first check the type against attendanceTypeItems().
// The rows follow that list's order, so the index equals the AttendanceType value.
const TypeDef& typeDef(int type) {
    static const TypeDef defs[] = {
        {"AdvancedTraining", "Training", "TrainingName", "TrainingDate",
         "AdvancedTrainingParticipation", "Training", " Advanced Training Attendees"},
        {"BoardMeetings", "Meeting", "", "Meeting", "BoardMeetingParticipation", "Meeting",
         " Board Meeting Attendees"},
        {"Classes", "Class", "ClassName", "ClassDate", "ClassParticipation", "Class",
         " Class Attendees"},
        {"Courses", "Course", "", "CourseDate", "", "", ""},
        {"FieldTrips", "Trip", "TripName", "TripDate", "FieldTripParticipation", "Trip",
         " Field Trip Attendees"},
        {"MonthlyMeetings", "Meeting", "", "Meeting", "MonthlyMeetingParticipation", "Meeting",
         " Monthly Meeting Attendees"},
        {"VolunteerEvents", "Event", "EventName", "EventStart", "VolunteerEventsParticipation",
         "Event", " Volunteer Event Attendees"},
    };
    return defs[type];
}

QString L(const char* s) {
    return QString::fromLatin1(s);
}

// The note mailed to the attendees.
QString noteFor(int type, const QString& activity, const QString& name, const QString& date) {
    const QString incorrect =
        QStringLiteral(". If this is incorrect, please contact the record keeper immediately.");
    switch (type) {
    case AttendTraining:
        return "You are receiving this email because our records show you attended the advanced "
               "training class " +
               name + " on " + date + incorrect;
    case AttendBoardMeeting:
        return "You are receiving this email because our records show you attended the board "
               "meeting on " +
               activity + incorrect;
    case AttendClass:
        return "You are receiving this email because our records show you attended the class " +
               name + " on " + date + incorrect;
    case AttendCourse:
        return "You are receiving this email because our records show you joined this chapter "
               "under course " +
               activity + ". If this is incorrect, please let us know.";
    case AttendFieldTrip:
        return "You are receiving this email because our records show you attended the field "
               "trip " +
               name + " on " + date + incorrect;
    case AttendMonthlyMeeting:
        return "You are receiving this email because our records show you attended the monthly "
               "meeting on " +
               activity + incorrect;
    case AttendVolunteerEvent:
        return "You are receiving this email because our records show you worked the volunteer "
               "event " +
               name + incorrect;
    }
    return {};
}

} // namespace

bool attendanceActivities(TDataModuleQF& dm, int type, int sort, QStringList* out, QString* error) {
    out->clear();
    if (type < 0 || type >= attendanceTypeItems().size())
        return true;
    const TypeDef& d = typeDef(type);
    // Meetings are keyed by their date, so sorting by key already sorts them by date. For them,
    // sorts 2 and 3 act as 0 and 1 and keep only the direction.
    const bool byDate = !isMeeting(type) && (sort == 2 || sort == 3);
    const bool descending = sort == 1 || sort == 3;
    // Activities of one date follow their keys.
    // An empty value first, as a chapter file sorts it.
    const QString direction =
        descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first");
    // Classes sorted by descending date give "select Class from Classes order by ClassDate desc
    // nulls last, Class desc nulls last".
    const QString sql = byDate ? QStringLiteral("select %1 from %2 order by %3%4, %1%4")
                                     .arg(L(d.key), L(d.table), L(d.date), direction)
                               : QStringLiteral("select %1 from %2 order by %1%3")
                                     .arg(L(d.key), L(d.table), direction);
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = engineText(q.lastError());
        return false;
    }
    while (q.next()) {
        // The stored date is shown as a short date; buildAttendanceReport parses this text back to
        // find the meeting.
        if (isMeeting(type))
            out->append(shortDate(parseStoredDate(q.value(0).toString())));
        else
            out->append(q.value(0).toString());
    }
    // q.next() returns false both at the end and on a failure, and lastError tells the two apart.
    if (q.lastError().isValid()) {
        *error = engineText(q.lastError());
        return false;
    }
    return true;
}

// The name is always one field. With address and email chosen the count is 3.
int attendanceFieldCount(const AttendanceChoice& c) {
    return 1 + int(c.address) + int(c.city) + int(c.phone) + int(c.email);
}

// Labels always carry address and city and never phone or email. Type, activity and prefix are
// kept as chosen.
AttendanceChoice attendanceLabelChoice(AttendanceChoice c) {
    c.address = c.city = true;
    c.phone = c.email = false;
    return c;
}

// An email list holds only the whole name and the address, whatever else was chosen.
AttendanceChoice attendanceEmailChoice(AttendanceChoice c) {
    c.prefix = c.address = c.city = c.phone = false;
    c.email = true;
    return c;
}

// The type is checked before the activity, so a missing type is reported even when no activity is
// given either. outcome stays Error on every early return.
AttendanceReport buildAttendanceReport(TDataModuleQF& dm, const AttendanceChoice& c) {
    AttendanceReport r;
    if (c.type < 0 || c.type >= attendanceTypeItems().size()) {
        r.message = QString::fromLatin1(NoActivityTypeMessage);
        return r;
    }
    const QString a = c.activity;
    if (a.isEmpty()) {
        r.message = QStringLiteral("Choose an activity first.");
        return r;
    }
    const TypeDef& d = typeDef(c.type);
    const QString noSuch =
        QStringLiteral("There is no %1 \"%2\".").arg(attendanceTypeItems()[c.type].toLower(), a);

    // The activity itself: its key as stored, its name and date.
    QVariant key = a;
    // The list's short date is turned back into an ISO date and compared with date() of the stored
    // key, so only the day part of the key counts. Text that does not parse is reported as no such
    // meeting.
    if (isMeeting(c.type)) {
        const QDate day = parseShortDate(a);
        if (!day.isValid()) {
            r.message = noSuch;
            return r;
        }
        key = isoDate(day);
    }
    QSqlQuery q(dm.database());
    // Meetings and courses have an empty name column, so their key serves as the name.
    const QString nameCol = *d.name ? L(d.name) : L(d.key);
    q.prepare(QStringLiteral("select %1, %2 from %3 where %4 = ?")
                  .arg(nameCol, L(d.date), L(d.table),
                       isMeeting(c.type) ? QStringLiteral("date(%1)").arg(L(d.key)) : L(d.key)));
    q.addBindValue(key);
    if (!q.exec()) {
        r.message = engineText(q.lastError());
        return r;
    }
    if (!q.next()) {
        // When no row comes back, an engine error is reported if there is one; otherwise the
        // activity does not exist.
        r.message = q.lastError().isValid() ? engineText(q.lastError()) : noSuch;
        return r;
    }
    const QString name = q.value(0).toString();
    const QString date = shortDate(parseStoredDate(q.value(1).toString()));
    // Releases this result before the attendee query runs on the same database.
    q.finish();

    // distinct lists a member recorded twice for one activity only once. This column order is also
    // the sort order below.
    QString cols = QStringLiteral(
        "distinct Members.LastName,Members.FirstName,Members.WholeName,Members.PrefixName");
    if (c.address)
        cols += QStringLiteral(",Members.Address");
    if (c.city)
        cols += QStringLiteral(",Members.City,Members.State,Members.ZipCode,Members.CityStateZip");
    if (c.email)
        cols += QStringLiteral(",Members.Email");
    if (c.phone)
        cols += QStringLiteral(",Members.HomePhone");
    QString sql;
    // Courses have no participation table, so members are matched on their own Course column
    // against the list's text.
    if (c.type == AttendCourse) {
        sql = "select " + cols + " from Members where Members.Course = ?";
    } else {
        const QString p = L(d.attendance);
        const QString match = isMeeting(c.type)
                                  ? QStringLiteral("date(%1.%2) = ?").arg(p, L(d.attendKey))
                                  : QStringLiteral("%1.%2 = ?").arg(p, L(d.attendKey));
        sql = "select " + cols + " from Members," + p + " where Members.MemberID=" + p +
              ".MemberID and " + match;
    }
    // The other columns break ties (the rows are distinct).
    sql += QStringLiteral(" order by ") +
           cols.mid(int(qstrlen("distinct "))).split(',').join(QStringLiteral(" nulls first,")) +
           QStringLiteral(" nulls first");
    // On failure outcome stays Error, and the message is whatever readPeopleRows set.
    if (!detail::readPeopleRows(dm, sql, {key}, &r.data, &r.message))
        return r;

    switch (c.type) {
    case AttendCourse:
        r.title = "Members from the " + a + " Course";
        break;
    case AttendBoardMeeting:
    case AttendMonthlyMeeting:
        r.title = a + L(d.heading);
        break;
    default:
        // Gives the short date, then the stored name, then the heading, for example "3/14/2008 " +
        // name + " Class Attendees".
        r.title = date + " " + name + L(d.heading);
        break;
    }
    r.note = noteFor(c.type, a, name, date);
    r.outcome = AttendanceReport::Ready;
    return r;
}

namespace {
QString nameField(const AttendanceChoice& c) {
    return c.prefix ? QStringLiteral("PrefixName") : QStringLiteral("WholeName");
}
} // namespace

// The fields are the name field followed by the chosen contact fields in this order. A name-only
// list is set in three columns, and any other list in one.
QString attendanceListLayout(const AttendanceChoice& c, ReportRequest* request) {
    QStringList found;
    if (c.address)
        found << QStringLiteral("Address");
    if (c.city)
        found << QStringLiteral("CityStateZip");
    if (c.email)
        found << QStringLiteral("Email");
    if (c.phone)
        found << QStringLiteral("HomePhone");
    request->params[param::Fields] = detail::listFields(nameField(c), found);
    request->params[param::Columns] = attendanceFieldCount(c) == 1 ? 3 : 1;
    return QStringLiteral("TFormQRPeople1");
}

QString attendanceReportLayout(const AttendanceChoice& c, ReportRequest* request) {
    // Three fields or fewer fit the plain list. More go to the two-part form, which takes the name
    // and phone fields as parameters.
    if (attendanceFieldCount(c) <= 3)
        return attendanceListLayout(c, request);
    request->params[param::NameField] = nameField(c);
    request->params[param::PhoneField] = QStringLiteral("HomePhone");
    return QStringLiteral("TFormQRPeople2");
}

QString attendanceLabelsLayout(const AttendanceChoice& c, ReportRequest* request) {
    request->params[param::NameField] = nameField(c);
    return QStringLiteral("TFormQRLabelMain");
}

QString attendanceBaseName(const QString& activity) {
    return activity + QStringLiteral(" Attendance");
}

QString attendanceReportSubject(const QString& activity) {
    return QStringLiteral("Quillfern ") + activity + QStringLiteral(" attendance records");
}

QString attendanceReportBody(const QString& activity) {
    return QStringLiteral("The attached document contains the ") + activity +
           QStringLiteral(" attendance report.");
}

} // namespace qf::reports
