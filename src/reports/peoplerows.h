#pragma once
// What the names and addresses and the attendance reports share: reading
// the listed people, the fields of the people list, and telling an e-mail
// address a mail program takes.

#include "reports/reportdata.h"

#include <QStringList>
#include <QVariantList>

namespace qf {
class TDataModuleQF;
}

namespace qf::reports::detail {

// Runs a statement with its bound values into data (every column text).
// False with the engine's message.
bool readPeopleRows(TDataModuleQF& dm, const QString& sql, const QVariantList& binds,
                    ReportData* data, QString* error);

// The three fields of the people list: the name, then the first of the
// found fields and, when more than one was found, the last.
QStringList listFields(const QString& nameField, const QStringList& found);

// An address a mail program can be handed as one recipient: something
// before and after an '@', no blanks, no list separators, no angle
// brackets, not an option or a ready-made link.
bool usableAddress(const QString& address);

} // namespace qf::reports::detail
