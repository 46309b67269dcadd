/*
 * Describes every table of the chapter database as data, one TableDef per table with its columns,
 * keys and references. An Engine turns that description into statements, supplying quoted names,
 * column types and engine-specific expressions. The list is built once on first use and then only
 * read. createSchema wraps createSchemaIn in one transaction, which makes the tables in list
 * order, their indexes, the look-up indexes, the state rows and the version row. ensureNameIndexes
 * can also run alone on an existing database, since each of its indexes is made only when absent.
 */
#include "store/schema.h"

#include "store/chapterdb.h"
#include "store/engine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace qf {

namespace {

// Each builder fills a FieldDef by position: the name, the type and, for text only, a width. The
// members after those keep their defaults, so required stays unset.
FieldDef txt(const QString& n, int w) {
    return {n, FieldType::Text, w};
}
FieldDef memo(const QString& n) {
    return {n, FieldType::Memo};
}
FieldDef i16(const QString& n) {
    return {n, FieldType::Int16};
}
FieldDef i32(const QString& n) {
    return {n, FieldType::Int32};
}
FieldDef real(const QString& n) {
    return {n, FieldType::Real};
}
FieldDef yn(const QString& n) {
    return {n, FieldType::Bool};
}
FieldDef date(const QString& n) {
    return {n, FieldType::Date};
}
// The field is taken by value and returned marked, so it can wrap a builder call in place, as
// Transfer's required(date("Date")) does. createTableSql writes the mark as NOT NULL.
FieldDef required(FieldDef f) {
    f.required = true;
    return f;
}

// The arguments are the child column, then the parent table and the parent column it refers to.
// member() is the reference to Members.MemberID that many record and participation tables repeat.
ForeignKey fk(const QString& col, const QString& table, const QString& parent) {
    return {col, table, parent};
}
ForeignKey member() {
    return fk("MemberID", "Members", "MemberID");
}

// Each entry gives, in order: the table name, its columns, the primary key columns, the single
// columns made UNIQUE, the key order, named column lists, and the foreign keys. Every table comes
// after each table its foreign keys name, so each REFERENCES clause points at a table already
// made. Every referenced parent column is its table's primary key or one of its unique columns, as
// SQL requires of a referenced column.
QList<TableDef> buildSchema() {
    QList<TableDef> t;

    // The key order equals the primary key, so no extra _Key index is made. The 13-character phone
    // columns match the stored phone form "(217)555-0101", and WholeName is what the name look-up
    // indexes work on.
    t.append({"Members",
              {i16("MemberID"),          txt("Prefix", 5),
               txt("FirstName", 20),     txt("LastName", 20),
               txt("Suffix", 5),         txt("ReverseName", 50),
               txt("WholeName", 50),     txt("PrefixName", 50),
               txt("Address", 35),       txt("City", 20),
               txt("State", 2),          txt("ZipCode", 10),
               txt("CityStateZip", 64),  txt("HomePhone", 13),
               txt("WorkPhone", 13),     txt("Email", 50),
               txt("Education", 40),     txt("Race", 30),
               txt("Gender", 7),         date("DateOfBirth"),
               txt("Course", 100),       yn("Graduated"),
               date("GraduationDate"),   yn("Active"),
               yn("Certified"),          memo("Notes"),
               txt("MilestoneLevel", 7), date("DateMilestoneReached"),
               date("LastActive"),       date("DateJoined"),
               yn("CurrentWaiver"),      yn("MemberLeft"),
               yn("BackgroundCheck"),    yn("MemberPaid")},
              {"MemberID"},
              {},
              {"MemberID"},
              {{"Name", {"LastName", "FirstName"}}},
              {}});

    t.append({"Applications",
              {i16("ApplicationID"),    txt("Prefix", 5),      txt("FirstName", 20),
               txt("LastName", 20),     txt("Suffix", 5),      txt("ReverseName", 50),
               txt("WholeName", 50),    txt("PrefixName", 50), txt("Address", 35),
               txt("City", 20),         txt("State", 2),       txt("ZipCode", 10),
               txt("CityStateZip", 64), txt("HomePhone", 13),  txt("WorkPhone", 13),
               txt("Email", 50),        memo("Notes"),         date("ApplicationReceived"),
               date("LetterSentDate"),  date("DeclinedDate"),  txt("Course", 50)},
              {"ApplicationID"},
              {},
              {"ApplicationID"},
              {},
              {}});

    t.append({"Contacts",
              {i16("ContactID"),        txt("Prefix", 5),
               txt("FirstName", 20),    txt("LastName", 20),
               txt("Suffix", 5),        txt("ReverseName", 50),
               txt("WholeName", 50),    txt("PrefixName", 50),
               txt("Organization", 40), txt("Address", 35),
               txt("City", 20),         txt("State", 2),
               txt("ZipCode", 10),      txt("CityStateZip", 64),
               txt("HomePhone", 26),    txt("WorkPhone", 26),
               txt("Email", 50),        yn("Volunteer"),
               yn("Training"),          yn("Class"),
               yn("FieldTrip"),         memo("Notes")},
              {"ContactID"},
              {},
              {"ContactID"},
              {},
              {}});

    t.append({"Friends",
              {i16("FriendID"), txt("Prefix", 5), txt("FirstName", 20), txt("LastName", 20),
               txt("Suffix", 5), txt("Organization", 40), txt("ReverseName", 50),
               txt("WholeName", 50), txt("PrefixName", 50), txt("Address", 35), txt("City", 20),
               txt("State", 2), txt("ZipCode", 10), txt("CityStateZip", 64), txt("Email", 50),
               txt("Phone", 26), memo("Provides"), memo("Notes"), yn("Newsletter")},
              {"FriendID"},
              {},
              {"FriendID"},
              {},
              {}});

    // Donations has no primary key. Its key order of FriendID, Date and DonatedItem differs from
    // that empty key, so it gets its own Donations_Key index.
    t.append({"Donations",
              {i16("FriendID"), date("Date"), txt("DonatedItem", 50), real("Value")},
              {},
              {},
              {"FriendID", "Date", "DonatedItem"},
              {},
              {fk("FriendID", "Friends", "FriendID")}});

    t.append({"States",
              {txt("StateCode", 2), txt("State", 25)},
              {"StateCode"},
              {},
              {"StateCode"},
              {},
              {}});

    // Expertise is made UNIQUE beside the numeric key because ContactExpertiseLevels refers to a
    // level by its Expertise text, not by its ExpertiseID. Interests and Courses do the same for
    // InterestLevels and Classes.
    t.append({"ContactExpertise",
              {i16("ExpertiseID"), txt("Expertise", 50)},
              {"ExpertiseID"},
              {"Expertise"},
              {"ExpertiseID"},
              {{"Expertise", {"Expertise"}}},
              {}});
    t.append({"ContactExpertiseLevels",
              {i16("ContactID"), txt("Expertise", 50), i16("ExpertiseLevel")},
              {},
              {},
              {"ContactID", "Expertise"},
              {},
              {fk("ContactID", "Contacts", "ContactID"),
               fk("Expertise", "ContactExpertise", "Expertise")}});
    t.append({"Interests",
              {i16("InterestID"), txt("Interest", 50)},
              {"InterestID"},
              {"Interest"},
              {"InterestID"},
              {{"Interest", {"Interest"}}},
              {}});
    t.append({"InterestLevels",
              {i16("MemberID"), txt("Interest", 50), i16("InterestLevel")},
              {},
              {},
              {"MemberID", "Interest"},
              {},
              {member(), fk("Interest", "Interests", "Interest")}});
    // The single text column is both the primary key and the whole row, and ensureNameIndexes adds
    // a case-ignoring index on it.
    t.append(
        {"VolunteerEventsType", {txt("EventType", 25)}, {"EventType"}, {}, {"EventType"}, {}, {}});

    t.append({"Courses",
              {i16("CourseID"), txt("Course", 25), date("CourseDate"), i16("ClassHours"),
               txt("Committee1", 50), txt("Committee2", 50)},
              {"CourseID"},
              {"Course"},
              {"CourseID"},
              {},
              {}});

    // These shared runs are joined into the activity tables, and the order of concatenation is the
    // column order of each created table.
    const QList<FieldDef> committees = {txt("Committee1", 50), txt("Committee2", 50)};
    const QList<FieldDef> contacts = {txt("Contact1", 50), txt("Contact2", 50), txt("Contact3", 50),
                                      txt("Contact4", 50)};

    // Classes is keyed by its Class text, the column that ClassParticipation and ClassMakeUp refer
    // to. Its Course column refers to Courses.Course, which is why that column is unique.
    t.append({"Classes",
              QList<FieldDef>{txt("Course", 50), txt("Class", 100), txt("ClassName", 39),
                              date("ClassDate"), real("ClassHours")} +
                  committees + contacts + QList<FieldDef>{txt("Location", 75), memo("Comments")},
              {"Class"},
              {},
              {"Class"},
              {},
              {fk("Course", "Courses", "Course")}});

    t.append({"AdvancedTraining",
              QList<FieldDef>{txt("Training", 100), txt("TrainingName", 39), date("TrainingDate"),
                              real("TrainingHours"), txt("Location", 75)} +
                  committees + contacts + QList<FieldDef>{memo("Comments")},
              {"Training"},
              {},
              {"Training"},
              {},
              {}});

    t.append({"FieldTrips",
              QList<FieldDef>{txt("Trip", 100), txt("TripName", 39), date("TripDate"),
                              real("TripHours")} +
                  committees + contacts + QList<FieldDef>{txt("Location", 75), memo("Comments")},
              {"Trip"},
              {},
              {"Trip"},
              {},
              {}});

    // The counts of people reached are whole numbers, while acres and miles are reals. The Event
    // text is the primary key that VolunteerEventsParticipation refers to.
    t.append({"VolunteerEvents",
              {txt("Event", 100),
               txt("EventName", 39),
               date("EventStart"),
               date("EventEnd"),
               txt("EventCompleted", 2),
               txt("EventType", 50),
               txt("Sponsor", 50),
               txt("Contact", 50),
               txt("Committee1", 50),
               txt("Committee2", 50),
               memo("Comments"),
               i32("NumberReached"),
               i32("Males"),
               i32("Females"),
               i32("Adults"),
               i32("Juveniles"),
               i32("Asians"),
               i32("Blacks"),
               i32("Caucasians"),
               i32("Hispanics"),
               i32("Indians"),
               real("Acres"),
               real("Miles")},
              {"Event"},
              {},
              {"Event"},
              {},
              {}});

    // Meetings are keyed by their date alone, and the participation tables refer to that same
    // date.
    t.append({"MonthlyMeetings",
              {date("Meeting"), txt("Speaker", 50), txt("ProgramTitle", 50), i16("Attendance"),
               memo("Comments")},
              {"Meeting"},
              {},
              {"Meeting"},
              {},
              {}});
    t.append({"BoardMeetings",
              {date("Meeting"), txt("ProgramTitle", 50), i16("Attendance"), memo("Comments")},
              {"Meeting"},
              {},
              {"Meeting"},
              {},
              {}});

    // Officers and Committees refer to no other table, since a holder is a Member text rather than
    // a MemberID. Their rows are ordered by year, then office or committee, then member.
    t.append(
        {"Officers",
         {i16("Year"), date("StartDate"), date("EndDate"), txt("Office", 50), txt("Member", 50)},
         {},
         {},
         {"Year", "Office", "Member"},
         {},
         {}});
    t.append({"Committees",
              {i16("Year"), txt("Committee", 100), date("StartDate"), date("EndDate"),
               txt("Member", 50)},
              {},
              {},
              {"Year", "Committee", "Member"},
              {},
              {}});

    t.append({"ClassParticipation",
              {i16("MemberID"), txt("Class", 50), txt("Recommend", 1)},
              {},
              {},
              {"MemberID", "Class"},
              {},
              {member(), fk("Class", "Classes", "Class")}});
    // ClassMakeUp refers to Classes twice, once for the class made up and once for the original
    // class, so createSchemaIn gives each column its own index.
    t.append({"ClassMakeUp",
              {i16("MemberID"), txt("MakeUpClass", 50), txt("OriginalClass", 50)},
              {},
              {},
              {"MemberID", "MakeUpClass"},
              {},
              {member(), fk("MakeUpClass", "Classes", "Class"),
               fk("OriginalClass", "Classes", "Class")}});
    t.append({"AdvancedTrainingParticipation",
              {i16("MemberID"), txt("Training", 100), txt("Recommend", 2)},
              {},
              {},
              {"MemberID", "Training"},
              {},
              {member(), fk("Training", "AdvancedTraining", "Training")}});
    t.append({"FieldTripParticipation",
              {i16("MemberID"), txt("Trip", 100), txt("Recommend", 2)},
              {},
              {},
              {"MemberID", "Trip"},
              {},
              {member(), fk("Trip", "FieldTrips", "Trip")}});
    // Adding EventDate to the key order lets the rows of one member and event be ordered by date.
    t.append({"VolunteerEventsParticipation",
              {i16("MemberID"), txt("Event", 100), date("EventDate"), real("EventHours"),
               real("TravelHours"), txt("Recommend", 2)},
              {},
              {},
              {"MemberID", "Event", "EventDate"},
              {},
              {member(), fk("Event", "VolunteerEvents", "Event")}});
    t.append({"MonthlyMeetingParticipation",
              {i16("MemberID"), date("Meeting")},
              {},
              {},
              {"MemberID", "Meeting"},
              {},
              {member(), fk("Meeting", "MonthlyMeetings", "Meeting")}});
    t.append({"BoardMeetingParticipation",
              {i16("MemberID"), date("Meeting")},
              {},
              {},
              {"MemberID", "Meeting"},
              {},
              {member(), fk("Meeting", "BoardMeetings", "Meeting")}});
    // Date is the only required column in the whole schema.
    t.append({"Transfer",
              {i16("MemberID"), txt("Type", 9), txt("Event", 10), required(date("Date")),
               real("Hours"), memo("Notes")},
              {},
              {},
              {"MemberID", "Date"},
              {},
              {member()}});
    t.append({"NonMembers",
              {i16("MemberID"), txt("Event", 50), date("EventDate"), real("HoursVolunteers"),
               i32("NumberVolunteers")},
              {},
              {},
              {"MemberID", "Event", "EventDate"},
              {},
              {member()}});

    t.append({"MemberCertifications",
              {i16("MemberID"), i16("Year"), date("CertificationDate")},
              {},
              {},
              {"MemberID", "Year"},
              {},
              {member()}});
    t.append({"MemberMilestones",
              {i16("MemberID"), txt("MileStoneLevel", 7), date("MilestoneDate")},
              {},
              {},
              {"MemberID", "MilestoneDate"},
              {},
              {member()}});

    // The Alt tables have no primary key and are ordered by member and activity. Each row holds
    // one member's hours and recommendation next to the activity's own columns.
    t.append({"VolunteerEventsAlt",
              {txt("Event", 50),      txt("EventName", 39), date("EventStart"),
               date("EventEnd"),      date("EventDate"),    txt("EventCompleted", 1),
               real("EventHours"),    real("TravelHours"),  txt("EventType", 25),
               txt("Sponsor", 50),    txt("Contact", 50),   txt("Committee1", 50),
               txt("Committee2", 50), i32("NumberReached"), i32("Males"),
               i32("Females"),        i32("Adults"),        i32("Juveniles"),
               i32("Asians"),         i32("Blacks"),        i32("Caucasians"),
               i32("Hispanics"),      i32("Indians"),       real("Acres"),
               real("Miles"),         memo("Comments"),     txt("Recommend", 1),
               i16("MemberID")},
              {},
              {},
              {"MemberID", "Event"},
              {},
              {member()}});
    t.append({"AdvancedTrainingAlt",
              QList<FieldDef>{txt("Training", 50), txt("TrainingName", 39), date("TrainingDate"),
                              real("TrainingHours"), txt("Location", 75)} +
                  committees + contacts +
                  QList<FieldDef>{memo("Comments"), txt("Recommend", 1), i16("MemberID")},
              {},
              {},
              {"MemberID", "Training"},
              {},
              {member()}});

    // LocalInformation has no keys. createSchemaIn writes its single row with the Version only and
    // leaves Abbreviation null.
    t.append(
        {"LocalInformation", {txt("Version", 6), txt("Abbreviation", 50)}, {}, {}, {}, {}, {}});
    return t;
}

} // namespace

// The compare ignores letter case, so a column named in another case is still found. The first
// match wins, and -1 means no column has that name.
int TableDef::indexOf(const QString& n) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer aims into fields, so it stays valid as long as this TableDef does, which for the
// tables of schemaTables is the whole run.
const FieldDef* TableDef::field(const QString& n) const {
    const int i = indexOf(n);
    return i < 0 ? nullptr : &fields[i];
}

// The list is built on the first call, and a function-local static is initialised only once even
// across threads. It is const and lives until the program ends, so the pointers from schemaTable
// and TableDef::field stay valid.
const QList<TableDef>& schemaTables() {
    static const QList<TableDef> tables = buildSchema();
    return tables;
}

// A linear scan that ignores letter case; it returns null when no table has that name.
const TableDef* schemaTable(const QString& name) {
    for (const auto& t : schemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Columns come first, then the engine's row identity column when it has one, then the keys, with
// every name passed through engine.name. For States this yields CREATE TABLE States with StateCode
// and State typed by engine.columnType, then PRIMARY KEY (StateCode), one clause per indented
// line.
QString createTableSql(const TableDef& t, const Engine& engine) {
    auto names = [&](const QStringList& list) {
        QStringList out;
        for (const QString& n : list)
            out << engine.name(n);
        return out.join(", ");
    };
    QStringList parts;
    for (const auto& f : t.fields) {
        QString col = engine.name(f.name) + QLatin1Char(' ') + engine.columnType(f);
        if (f.required)
            col += " NOT NULL";
        parts << col;
    }
    // It is added after the declared columns, so their positions in the table are those of
    // t.fields. An engine that returns an empty text adds nothing.
    if (!engine.rowIdentityColumn().isEmpty())
        parts << engine.rowIdentityColumn();
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(names(t.primaryKey));
    // Each entry of uniqueKeys is one column name and gives its own UNIQUE clause.
    for (const auto& u : t.uniqueKeys)
        parts << QStringLiteral("UNIQUE (%1)").arg(engine.name(u));
    // The cascades ask the engine to remove the referring rows when a parent row is deleted, and
    // to carry a changed parent key into them. For example, deleting a member removes that
    // member's participation rows.
    for (const auto& k : t.foreignKeys)
        parts << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3) ON DELETE CASCADE "
                                "ON UPDATE CASCADE")
                     .arg(engine.name(k.column), engine.name(k.parentTable),
                          engine.name(k.parentColumn));
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(engine.name(t.name), parts.join(",\n  "));
}

// The function opens no transaction of its own and stops at the first failure, returning false
// without the engine's text. IF NOT EXISTS lets it run again on a database that already holds some
// or all of these indexes.
bool ensureNameIndexes(QSqlDatabase& db) {
    const Engine& engine = engineOf(db);
    // Index names are the table, an underscore and a suffix, such as Members_NameLower or
    // Classes_ClassNoCase.
    auto index = [&](const QString& table, const QString& suffix) {
        return engine.name(table + QLatin1Char('_') + suffix);
    };
    // The duplicate-name check of the person tables finds a name of ASCII
    // characters by its lower case, and looks at the few names with other
    // characters apart; these indexes make both look-ups.
    QSqlQuery q(db);
    for (const char* table : {"Applications", "Members", "Contacts", "Friends"}) {
        const QString t = QLatin1String(table);
        // Both indexes are on expressions, and the engine can use such an index only for a look-up
        // written with the same expression.
        if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (lower(WholeName))")
                        .arg(index(t, "NameLower"), engine.name(t))) ||
            !q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ((%3 - length(WholeName)))")
                        .arg(index(t, "NameWide"), engine.name(t),
                             engine.byteLength(QStringLiteral("WholeName")))))
            return false;
    }
    // The record rules find a row's activity by its key ignoring letter
    // case; without an index of that order each look-up reads every
    // activity, so writing a row would cost more the more activities the
    // chapter has held.
    for (const auto& [table, column] : {std::pair{"Classes", "Class"},
                                        {"AdvancedTraining", "Training"},
                                        {"FieldTrips", "Trip"},
                                        {"VolunteerEvents", "Event"},
                                        {"VolunteerEventsType", "EventType"}}) {
        // The index keys each column through engine.caseless, so it follows the case-ignoring
        // order described above.
        const QString t = QLatin1String(table), c = QLatin1String(column);
        if (!q.exec(
                QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(index(t, c + "NoCase"), engine.name(t), engine.caseless(engine.name(c)))))
            return false;
    }
    return true;
}

// A database without these tables is expected, because the CREATE TABLE and CREATE INDEX
// statements here have no IF NOT EXISTS. The result is empty on success, otherwise the reason for
// the first failure. Undoing work already done is left to the caller's transaction.
QString createSchemaIn(QSqlDatabase& db) {
    const Engine& engine = engineOf(db);
    QSqlQuery q(db);
    auto failed = [&] { return engineText(q.lastError()); };
    for (const auto& t : schemaTables()) {
        if (!q.exec(createTableSql(t, engine)))
            return failed();
        // An index per foreign key keeps cascades and detail look-ups fast.
        for (const auto& k : t.foreignKeys)
            if (!q.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(engine.name(t.name + "_" + k.column), engine.name(t.name),
                                 engine.name(k.column))))
                return failed();
        // A key order equal to the primary key is left to the primary key. Only a differing one
        // gets a table_Key index, such as Donations with FriendID, Date and DonatedItem and no
        // primary key at all.
        if (!t.keyOrder.isEmpty() && t.primaryKey != t.keyOrder) {
            QStringList cols;
            for (const QString& c : t.keyOrder)
                cols << engine.name(c);
            if (!q.exec(
                    QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                        .arg(engine.name(t.name + "_Key"), engine.name(t.name), cols.join(", "))))
                return failed();
        }
    }
    // ensureNameIndexes reports only false, so the reason given is a fixed message.
    if (!ensureNameIndexes(db))
        return QStringLiteral("The look-up indexes cannot be made.");
    // One prepared insert is bound and run again for each of the stateRows, inside the same
    // transaction as the tables.
    q.prepare("INSERT INTO States (StateCode, State) VALUES (?, ?)");
    for (const auto& [code, name] : stateRows()) {
        q.addBindValue(code);
        q.addBindValue(name);
        if (!q.exec())
            return failed();
    }
    // The version row is written last, so a committed database that holds it went through every
    // step above.
    q.prepare("INSERT INTO LocalInformation (Version) VALUES (?)");
    q.addBindValue(QString::fromLatin1(SchemaVersion));
    if (!q.exec())
        return failed();
    return {};
}

// On any failure in building the schema, the transaction is rolled back and the reason returned.
// An empty result means the whole schema was committed.
QString createSchema(QSqlDatabase& db) {
    if (!db.transaction())
        return engineText(db.lastError());
    const QString why = createSchemaIn(db);
    if (!why.isEmpty()) {
        db.rollback();
        return why;
    }
    if (!db.commit())
        return engineText(db.lastError());
    return {};
}

// The list is built on the first call and holds 57 two-letter codes: the fifty states, the
// District of Columbia and six territories and outlying areas.
const QList<QPair<QString, QString>>& stateRows() {
    static const QList<QPair<QString, QString>> rows = {
        {"AL", "Alabama"},
        {"AK", "Alaska"},
        {"AZ", "Arizona"},
        {"AR", "Arkansas"},
        {"CA", "California"},
        {"CO", "Colorado"},
        {"CT", "Connecticut"},
        {"DE", "Delaware"},
        {"DC", "District of Columbia"},
        {"FL", "Florida"},
        {"GA", "Georgia"},
        {"HI", "Hawaii"},
        {"ID", "Idaho"},
        {"IL", "Illinois"},
        {"IN", "Indiana"},
        {"IA", "Iowa"},
        {"KS", "Kansas"},
        {"KY", "Kentucky"},
        {"LA", "Louisiana"},
        {"ME", "Maine"},
        {"MD", "Maryland"},
        {"MA", "Massachusetts"},
        {"MI", "Michigan"},
        {"MN", "Minnesota"},
        {"MS", "Mississippi"},
        {"MO", "Missouri"},
        {"MT", "Montana"},
        {"NE", "Nebraska"},
        {"NV", "Nevada"},
        {"NH", "New Hampshire"},
        {"NJ", "New Jersey"},
        {"NM", "New Mexico"},
        {"NY", "New York"},
        {"NC", "North Carolina"},
        {"ND", "North Dakota"},
        {"OH", "Ohio"},
        {"OK", "Oklahoma"},
        {"OR", "Oregon"},
        {"PA", "Pennsylvania"},
        {"RI", "Rhode Island"},
        {"SC", "South Carolina"},
        {"SD", "South Dakota"},
        {"TN", "Tennessee"},
        {"TX", "Texas"},
        {"UT", "Utah"},
        {"VT", "Vermont"},
        {"VA", "Virginia"},
        {"WA", "Washington"},
        {"WV", "West Virginia"},
        {"WI", "Wisconsin"},
        {"WY", "Wyoming"},
        {"AS", "American Samoa"},
        {"GU", "Guam"},
        {"MP", "Northern Mariana Islands"},
        {"PR", "Puerto Rico"},
        {"VI", "U.S. Virgin Islands"},
        {"UM", "U.S. Minor Outlying Islands"},
    };
    return rows;
}

} // namespace qf
