#pragma once
// What the carry-over copies out of an older database: the tables in their
// copy order with the caption the upgrade window shows, which of them need
// their member made current first, the members' notes and the chapter
// settings that older versions kept in the database.

#include <QList>
#include <QString>
#include <QVariant>

namespace qf::upgrade {

struct PlannedTable {
    QString table;
    QString caption;
    bool memberCurrent = false; // the row's member is made current before each insert
};

// The 27 tables in copy order; a table's position is its index.
const QList<PlannedTable>& copyPlan();

// The versions a carry-over reads: 1.6 up to the current structure.
inline constexpr double OldestVersion = 1.6;

// The columns read from the old table for a copied table: every column of the
// current structure, except those the carry-over fills itself (the members'
// notes, background check and dues).
QStringList columnsToRead(const QString& table);

// The members' notes of version 1.6 came in five columns; the headings of
// their sections, in order.
struct NotesSection {
    QString column;
    QString heading;
};
const QList<NotesSection>& notesSections16();
inline constexpr const char* MiscNotesHeading = "Miscellaneous Notes: ";

// A member's notes assembled from the old columns: for version 1.6 the four
// sections of notesSections16() (old16 holds their values in that order),
// then "Miscellaneous Notes: " with the old notes. Each section is its
// heading, a carriage return and the text; sections are separated by one
// carriage return. Columns without text add nothing; null when none has text.
QVariant assembleNotes(bool version16, const QVariantList& old16, const QVariant& notes);

// One change to the settings file.
struct SettingChange {
    QString section, key, value;
};
// The chapter settings of a version 1.6 LocalInformation row (keyed by
// column name), and the months option a version 2.0 database lacked.
QList<SettingChange> settingsChanges(double version, const QVariantMap& local);
// The LocalInformation columns a 1.6 database keeps its settings in.
QStringList localSettingColumns16();

} // namespace qf::upgrade
