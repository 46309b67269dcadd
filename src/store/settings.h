#pragma once
// The program's settings file: the chapter's identity, the database location
// and the options. Sections and keys:
//   [Program]  Database, SupportEmail
//   [Address]  Name, Abbrev, Address, City, State, ZipCode, Webpage
//   [Options]  Title, Meeting, InitialCert (1 = on, anything else off),
//              InitialMonths (0 to 15, default 15)
// The file is read and written through IniFile, so values keep their bytes
// and keys this program does not know survive a save.

#include <QString>

namespace qf {

struct Options;

// $XDG_CONFIG_HOME/quillfern/Quillfern.ini, else ~/.config/quillfern/Quillfern.ini.
QString defaultSettingsPath();
// $XDG_DATA_HOME/quillfern/quillfern.db, else ~/.local/share/quillfern/quillfern.db.
QString defaultDatabasePath();

inline constexpr const char* DefaultSupportAddress = "support@quillfern.org";
inline constexpr int MaxInitialCertMonths = 15;

struct Settings {
    QString databasePath = defaultDatabasePath();                        // Program/Database
    QString supportAddress = QString::fromLatin1(DefaultSupportAddress); // Program/SupportEmail

    QString name;    // Address/Name
    QString abbrev;  // Address/Abbrev
    QString address; // Address/Address
    QString city;    // Address/City
    QString state;   // Address/State
    QString zipCode; // Address/ZipCode
    QString webpage; // Address/Webpage

    bool useTitles = false;                       // Options/Title
    bool meetingsAffectActivity = false;          // Options/Meeting
    bool initialCertRequired = false;             // Options/InitialCert
    int initialCertMonths = MaxInitialCertMonths; // Options/InitialMonths
};

// Reads the settings file at path into out (a missing file gives the
// defaults). False with an error text when the file cannot be read; out then
// holds the defaults.
bool readSettings(const QString& path, Settings& out, QString* error = nullptr);

// Writes the keys that the Settings window edits (Address, Program/Database,
// Options) into the file at path, keeping its other keys and comments. The
// state is written in upper case, the flags as 1 or 0. Program/SupportEmail
// is only read, never written. False with an error text on failure; a file
// that exists but cannot be read is left alone.
bool writeSettings(const QString& path, const Settings& s, QString* error = nullptr);

// Fills the program-wide options from the settings.
void applyOptions(const Settings& s, Options& options);

// The chapter abbreviation as report headings use it: "Local QF" when none
// is set.
QString abbrevForReports(const Settings& s);

} // namespace qf
