#pragma once
// The settings the Settings window edits, by "Section/Key" name, with the
// window's checks: shared by the window and `quillfern settings`.

#include "store/settings.h"

#include <QStringList>

namespace qf {
class TDataModuleQF;
}

namespace qf::maintenance {

// "Address/Name" ... "Options/InitialMonths", in the order the window
// shows and writes them.
const QStringList& settingNames();

// The name as listed (any letter case given); empty when unknown.
QString canonicalSettingName(const QString& name);

// The value of one setting as the settings file holds it (flags "1"/"0").
QString settingValue(const Settings& s, const QString& name);

// Looks a state code up in States ignoring case: the code in upper case, or
// empty when it is not there (the message is "State not found. Please
// re-enter!").
QString knownStateCode(TDataModuleQF& dm, const QString& text);

// The months box's number: a whole number 0 or more; above 15 is held to 15
// with *adjusted set ("15 months is the maximum time allowed!"). False for
// text that is not a whole number, with *error.
bool monthsValue(const QString& text, int* months, bool* adjusted, QString* error);

inline constexpr const char* StateNotFound = "State not found. Please re-enter!";
inline constexpr const char* MonthsMaximum = "15 months is the maximum time allowed!";

// Sets one setting in s with the window's checks (a state must be in
// States, and is kept in upper case; months as monthsValue; flags 1 or 0;
// the database location must be an existing file). Messages go to the data
// module's messages; false when refused (s unchanged).
bool setSettingValue(TDataModuleQF& dm, Settings& s, const QString& name, const QString& value);

} // namespace qf::maintenance
