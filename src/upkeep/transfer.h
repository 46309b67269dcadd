#pragma once
// Moving a member from one chapter to another: the sending chapter writes
// the two transfer files (transferfiles.h), the receiving chapter reads them
// into a new member and the member's Transfer rows. The Members screen, the
// Settings window and the command line share these.

#include "upkeep/transferfiles.h"

namespace qf {
class TDataModuleQF;
}

namespace qf::transfer {

// The member's hours as the hours file holds them: one "Transfer" row per
// year of classes, field trips, advanced training and volunteer service
// (dated 31 December, in that order, years ascending), then a copy of each
// of the member's own Transfer rows. source follows "Transferred hours from "
// in the yearly rows' notes. False (reported) when a query fails.
bool memberHours(TDataModuleQF& dm, int memberId, const QString& source, QList<TransferRow>* rows);

// The writer, for the current row of TableMembers: writes the member file
// and the hours file into folder (each replaced only when complete), then
// marks the member as having left (MemberLeft, written at once) and says
// "Data has been written to the files". A row without a MemberID does
// nothing. A file that cannot be written stops it with the reason, before
// anything is marked. False when nothing or not everything was done.
bool transferOut(TDataModuleQF& dm, const QString& folder);

struct TransferInResult {
    bool ok = false;
    int memberId = 0;
    int hourRows = 0;
};

// The reader: reads the member file (and the hours file, when hoursPath is
// not empty) completely first, then in one unit of work adds the member
// (notes extended with " Transferred in on " and today's date, the course
// the chapter's latest one, numbered and checked by the member rules) and
// the member's Transfer rows (checked by their rules). A file that cannot be
// read, or a row that a rule refuses, leaves the database as it was, with a
// message naming the file and line or the row. On success says "Member
// record has been imported." (and "Member hours have been imported.") and
// makes the new member the current person.
TransferInResult transferIn(TDataModuleQF& dm, const QString& memberPath, const QString& hoursPath);

// The notes of the arriving member: "NOTES Transferred in on M/d/yyyy", or
// "Transferred in on M/d/yyyy" without notes.
QString arrivalNotes(const QVariant& notes, const QDate& today);

} // namespace qf::transfer
