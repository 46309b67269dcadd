/*
 * Holds the fixed data the carry-over works from: the ordered list of tables to copy, the columns
 * read for each table, the version 1.6 notes sections and the settings a 1.6 or 2.0 database
 * yields. The plan and the sections list are function-local statics, so they are built once on
 * first call and every caller gets a reference to the same list. columnsToRead draws its columns
 * from the current schema, so it follows that schema as it changes. assembleNotes and
 * settingsChanges depend only on their arguments.
 */
#include "upgrade/copyplan.h"

#include "store/schema.h"

namespace qf::upgrade {

const QList<PlannedTable>& copyPlan() {
    // Each entry is the table name, the caption shown for it and, for the seven participation and
    // transfer tables, true in memberCurrent; all other entries keep the default false.
    static const QList<PlannedTable> plan = {
        {"Applications", "Applications"},
        {"Contacts", "Contacts"},
        {"Friends", "Friends"},
        {"Members", "Members"},
        {"AdvancedTraining", "Advanced Training"},
        {"AdvancedTrainingParticipation", "Advanced Training Participation", true},
        {"BoardMeetings", "Board Meetings"},
        {"BoardMeetingParticipation", "Board Meeting Participation", true},
        {"Courses", "Courses"},
        {"Classes", "Classes"},
        {"ClassMakeUp", "Class Makeups"},
        {"ClassParticipation", "Class Participation", true},
        {"Committees", "Committees"},
        {"ContactExpertise", "Contact Expertise"},
        {"ContactExpertiseLevels", "Contact Expertise Levels"},
        {"Donations", "Donations"},
        {"FieldTrips", "Field Trips"},
        {"FieldTripParticipation", "Field Trip Participation", true},
        {"Interests", "Interests"},
        {"InterestLevels", "Interest Levels"},
        {"MonthlyMeetings", "Monthly Meetings"},
        {"MonthlyMeetingParticipation", "Monthly Meeting Participation", true},
        {"Officers", "Officers"},
        {"Transfer", "Transfer", true},
        {"VolunteerEventsType", "Volunteer Events Types"},
        {"VolunteerEvents", "Volunteer Events"},
        {"VolunteerEventsParticipation", "Volunteer Events Participation", true},
    };
    return plan;
}

QStringList columnsToRead(const QString& table) {
    QStringList cols;
    // A table the schema does not know gives an empty list.
    const TableDef* def = schemaTable(table);
    if (!def)
        return cols;
    for (const FieldDef& f : def->fields) {
        // Only the Members table drops these three columns; every other table reads its full field
        // list in schema order.
        if (table == QLatin1String("Members") &&
            (f.name == "Notes" || f.name == "BackgroundCheck" || f.name == "MemberPaid"))
            continue;
        cols << f.name;
    }
    return cols;
}

const QList<NotesSection>& notesSections16() {
    static const QList<NotesSection> s = {
        {"Organizations", "Organization Membership: "},
        {"Contributions", "Member Contributions: "},
        {"Expectations", "Member Expectations: "},
        {"Skills", "Member Skills: "},
    };
    return s;
}

QVariant assembleNotes(bool version16, const QVariantList& old16, const QVariant& notes) {
    QString text;
    bool any = false;
    auto add = [&](const QString& heading, const QVariant& v) {
        // Null and empty text add nothing, but text holding only spaces still becomes a section.
        if (v.isNull() || v.toString().isEmpty())
            return;
        // The separator goes before each section after the first, so the result never starts or
        // ends with a carriage return.
        if (any)
            text += QChar('\r');
        text += heading + QChar('\r') + v.toString();
        any = true;
    };
    if (version16)
        for (int i = 0; i < notesSections16().size(); ++i)
            add(notesSections16()[i].heading, old16.value(i));
    add(QString::fromLatin1(MiscNotesHeading), notes);
    // Null rather than an empty string when no section had text.
    return any ? QVariant(text) : QVariant();
}

QStringList localSettingColumns16() {
    return {"Name",    "Abbreviation", "Address", "City",    "State",
            "ZipCode", "Webpage",      "Titles",  "Meeting", "CertTime"};
}

QList<SettingChange> settingsChanges(double version, const QVariantMap& local) {
    QList<SettingChange> out;
    // Versions are compared exactly, so any version other than 1.6 or 2.0 yields an empty list.
    if (version == 1.6) {
        auto text = [&](const char* col, const char* key) {
            // A column absent from the map yields an empty value for its key.
            out.append({"Address", key, local.value(col).toString()});
        };
        auto number = [&](const char* col, const char* key) {
            const QVariant v = local.value(col);
            // Null becomes "0", as does text that toLongLong cannot read. Example: Titles null
            // gives Options/Title "0"; CertTime 12 gives Options/InitialCert "12".
            out.append({"Options", key, QString::number(v.isNull() ? 0 : v.toLongLong())});
        };
        text("Name", "Name");
        text("Abbreviation", "Abbrev");
        text("Address", "Address");
        text("City", "City");
        text("State", "State");
        text("ZipCode", "ZipCode");
        text("Webpage", "Webpage");
        number("Titles", "Title");
        number("Meeting", "Meeting");
        number("CertTime", "InitialCert");
    } else if (version == 2.0) {
        out.append({"Options", "InitialMonths", "15"});
    }
    return out;
}

} // namespace qf::upgrade
