/*
 * Holds the fixed tables behind the folder bar: six folders and their items, each item tied to a
 * folder by index and to a screen class by name. folderDefs and itemDefs build their lists once,
 * on the first call, and hand out references to them. folderItems filters itemDefs by folder, and
 * screenSlug joins a folder's slug to slugOf of an item's caption to make the buttons' object
 * names.
 */
#include "shell/folders.h"

namespace qf::gui {

const QList<FolderDef>& folderDefs() {
    // The position in this list is the folder number that ItemDef::folder refers to, so moving a
    // folder here moves every item that names its number.
    static const QList<FolderDef> f = {
        {"Activities", "ACTIVITY TYPES", "activities"},
        {"Lookups", "LOOKUP TABLES", "lookups"},
        {"Participation", "MEMBER PARTICIPATION RECORDS", "participation"},
        {"People", "APPLICANTS, CONTACTS, FRIENDS AND MEMBERS", "people"},
        {"Reports", "CREATE, PRINT, AND SAVE REPORTS", "reports"},
        {"Alternate Entry", "ALTERNATE FORMS FOR ADVANCED TRAINING AND VOLUNTEER EVENTS",
         "alternate-entry"},
    };
    return f;
}

const QList<ItemDef>& itemDefs() {
    using G = Glyph;
    // Within each folder, an item's place here is its item index: folderItems keeps this order,
    // and TFormMain adds the buttons in the same order.
    static const QList<ItemDef> items = {
        {0, "Advanced Training", "TFormTraining", "ADD AND EDIT ADVANCED TRAINING", G::Cap},
        {0, "Classes", "TFormClasslist", "ADD AND EDIT CLASSES", G::Book},
        {0, "Courses", "TFormCourse", "ADD AND EDIT COURSES", G::Books},
        {0, "Field Trips", "TFormTrips", "ADD AND EDIT FIELD TRIPS", G::Mountain},
        {0, "Meetings", "TFormMeetings", "ADD AND EDIT MEETINGS", G::Meeting},
        {0, "Volunteer Events", "TFormEvents", "ADD AND EDIT VOLUNTEER EVENTS", G::Heart},

        {1, "Contact Expertise", "TFormExpertise", "ADD AND EDIT CONTACT EXPERTISE", G::Star},
        {1, "Member Interests", "TFormInterests", "ADD AND EDIT MEMBER INTERESTS", G::Bulb},
        {1, "Volunteer Event\nTypes", "TFormEventType", "ADD AND EDIT VOLUNTEER EVENT TYPES",
         G::Tag},

        {2, "Advanced Training", "TFormTrainingParticipation",
         "ADD AND EDIT ADVANCED TRAINING PARTICIPATION", G::Cap, Badge::Check},
        {2, "Attendance", "TFormAttendance", "ADD AND EDIT ATTENDANCE FOR MULTIPLE MEMBERS",
         G::Clipboard},
        {2, "Classes", "TFormClasswork", "ADD AND EDIT CLASS PARTICIPATION", G::Book, Badge::Check},
        {2, "Field Trips", "TFormTripParticipation", "ADD AND EDIT FIELD TRIP PARTICIPATION",
         G::Mountain, Badge::Check},
        {2, "Meetings", "TFormMeetingAttendance", "ADD AND EDIT MEETING ATTENDANCE RECORDS",
         G::Meeting, Badge::Check},
        {2, "Non-Members", "TFormNonMembers", "ADD AND EDIT NON-MEMBER VOLUNTEER HOURS", G::Clock},
        {2, "Transfer & Exception Hours", "TFormTransfer",
         "ADD AND EDIT TRANSFER AND EXCEPTION HOURS", G::Transfer},
        {2, "VolunteerEvents", "TFormEventParticipation",
         "ADD AND EDIT VOLUNTEER EVENT PARTICIPATION", G::Heart, Badge::Check},

        {3, "Applicants", "TFormApps", "ADD AND EDIT APPLICATIONS", G::PersonPlus},
        {3, "Contacts", "TFormContact", "ADD AND EDIT CONTACTS", G::Card},
        {3, "Friends", "TFormFriend", "ADD AND EDIT FRIENDS", G::Gift},
        {3, "Members", "TFormMemberMain", "ADD AND EDIT MEMBERS", G::Group},
        {3, "Officers", "TFormOfficer", "ADD AND EDIT OFFICERS AND COMMITTEES", G::Medal},
        {3, "Search", "TFormSearch", "SEARCH FOR INDIVIDUALS", G::Magnifier},

        {4, "Attendance", "TFormAttendanceReport", "CREATE ATTENDANCE REPORTS", G::ChartPage},
        {4, "Member\nReports", "TFormMemberReport", "CREATE MEMBER REPORTS", G::PersonPage},
        {4, "Miscellaneous Reports", "TFormMiscReport", "CREATE MISCELLANEOUS REPORTS",
         G::BarsPage},
        {4, "Names and Addresses", "TFormPeopleReport", "PRINT NAMES AND ADDRESSES", G::Envelope},

        {5, "Advanced Training", "TFormTrainingAlt", "ALTERNATE ADVANCED TRAINING ADDITIONS",
         G::Cap, Badge::Plus},
        {5, "Volunteer Events", "TFormEventAlt", "ALTERNATE VOLUNTEER EVENTS ADDITIONS",
         G::Calendar, Badge::Plus},
    };
    return items;
}

// Scans every item and copies those of the given folder in list order; a folder number with no
// items, such as -1, gives an empty list.
QList<ItemDef> folderItems(int folder) {
    QList<ItemDef> out;
    for (const ItemDef& i : itemDefs())
        if (i.folder == folder)
            out << i;
    return out;
}

// Lower-cases letters and digits and puts one '-' before a letter or digit that follows a run of
// other characters, or before an upper-case letter right after a lower-case one; nothing is added
// at either end. "Volunteer Event\nTypes" gives "volunteer-event-types", and "Transfer & Exception
// Hours" gives "transfer-exception-hours".
QString slugOf(const QString& text) {
    QString s;
    bool dash = false;
    QChar prev;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            // Words run together ("VolunteerEvents") are parted too.
            if ((dash || (prev.isLower() && c.isUpper())) && !s.isEmpty())
                s += '-';
            s += c.toLower();
            dash = false;
        } else {
            dash = true;
        }
        prev = c;
    }
    return s;
}

// QList::value gives a default FolderDef for a folder out of range, so such an item's slug starts
// with '-'; Members in folder 3 gives "people-members".
QString screenSlug(const ItemDef& item) {
    return folderDefs().value(item.folder).slug + '-' + slugOf(item.caption);
}

} // namespace qf::gui
