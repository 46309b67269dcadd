#pragma once
// What the bulk attendance screen and command offer to choose from: the
// names of the activity types, the activities of one type within a date
// range in one of four orders, and the type named by a command-line word.

#include "rules/bulkattendance.h"

#include <QDate>
#include <QStringList>

namespace qf {
class TDataModuleQF;

// The nine types as the screen lists them, numbered as BulkType.
const QStringList& bulkTypeCaptions();
// A type's caption in lower case, words joined by "-" ("advanced-training").
QString bulkTypeWord(BulkType type);
// The type a word names (see bulkTypeWord), BulkType::None when none does.
BulkType bulkTypeFromWord(const QString& word);

// The orders of the activity list, numbered as the screen lists them.
enum class BulkSort { AscendingName, DescendingName, AscendingDate, DescendingDate };
const QStringList& bulkSortCaptions();

// True for the meeting types, whose activities are their dates.
bool isMeetingType(BulkType type);

// The keys of the activities of an attendance type whose date lies within
// start and end (each limit only when valid), in the chosen order. Meetings
// have no name: they are listed by their date as short-date text, and both
// name and date orders sort them by date. Empty for the attribute types.
QStringList bulkActivities(TDataModuleQF& dm, BulkType type, const QDate& start, const QDate& end,
                           BulkSort sort);

} // namespace qf
