/*
 * Maps the settings file onto Settings and onto the program-wide Options, reading and writing
 * through IniFile. readSettings starts from the Settings defaults, then lays the file's Program,
 * Address and Options values over them, so a missing key keeps its default. writeSettings loads
 * the existing file first and sets only the keys the Settings window edits, so unknown keys and
 * comments survive the save; SupportEmail is read but never written. applyOptions copies the read
 * values into Options. The default paths follow the XDG base folders.
 */
#include "store/settings.h"

#include "store/inifile.h"
#include "store/programstate.h"

#include <QDir>

#include <algorithm>

namespace qf {

namespace {

const QString Program = QStringLiteral("Program");
const QString Address = QStringLiteral("Address");
const QString OptionsSection = QStringLiteral("Options");

// An XDG base folder from the environment; relative values are ignored, as
// the XDG rules ask.
QString xdgFolder(const char* variable, const QString& fallback) {
    // With XDG_CONFIG_HOME set to "/srv/cfg", this gives "/srv/cfg"; if it is unset, empty or
    // relative like "cfg", it gives the home folder plus "/.config".
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallback;
}

// A flag is on only when its value is the integer 1 ("1", "01", "+1").
bool flag(const IniFile& ini, const QString& key) {
    // A missing or non-numeric key reads as 0, so the flag is off.
    return ini.intValue(OptionsSection, key, 0) == 1;
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString defaultSettingsPath() {
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/quillfern/Quillfern.ini");
}

QString defaultDatabasePath() {
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
           QStringLiteral("/quillfern/quillfern.db");
}

bool readSettings(const QString& path, Settings& out, QString* error) {
    // Reset before loading, so a failed load returns false with out holding every default rather
    // than leftovers from an earlier read.
    out = Settings();
    IniFile ini;
    if (!ini.load(path, error))
        return false;

    // An empty location would open a throw-away database whose data is lost
    // at exit: it counts as no location at all.
    const QString database = ini.value(Program, QStringLiteral("Database"));
    if (!database.isEmpty())
        out.databasePath = database;
    const QString support = ini.value(Program, QStringLiteral("SupportEmail"));
    // An empty SupportEmail keeps DefaultSupportAddress, just as an empty Database keeps the
    // default path.
    if (!support.isEmpty())
        out.supportAddress = support;

    out.name = ini.value(Address, QStringLiteral("Name"));
    out.abbrev = ini.value(Address, QStringLiteral("Abbrev"));
    out.address = ini.value(Address, QStringLiteral("Address"));
    out.city = ini.value(Address, QStringLiteral("City"));
    out.state = ini.value(Address, QStringLiteral("State"));
    out.zipCode = ini.value(Address, QStringLiteral("ZipCode"));
    out.webpage = ini.value(Address, QStringLiteral("Webpage"));

    out.useTitles = flag(ini, QStringLiteral("Title"));
    out.meetingsAffectActivity = flag(ini, QStringLiteral("Meeting"));
    out.initialCertRequired = flag(ini, QStringLiteral("InitialCert"));
    // A hand-edited number outside 0..15 is held to that range: the Settings
    // window offers no other.
    out.initialCertMonths = std::clamp(
        ini.intValue(OptionsSection, QStringLiteral("InitialMonths"), MaxInitialCertMonths), 0,
        MaxInitialCertMonths);
    return true;
}

bool writeSettings(const QString& path, const Settings& s, QString* error) {
    IniFile ini;
    // The existing file is loaded first so that keys this code never sets are written back
    // unchanged; if the load fails, nothing is saved.
    if (!ini.load(path, error))
        return false;

    ini.setValue(Address, QStringLiteral("Name"), s.name);
    ini.setValue(Address, QStringLiteral("Abbrev"), s.abbrev);
    ini.setValue(Address, QStringLiteral("Address"), s.address);
    ini.setValue(Address, QStringLiteral("City"), s.city);
    // Upper-cased on write, so "or" is stored as "OR".
    ini.setValue(Address, QStringLiteral("State"), s.state.toUpper());
    ini.setValue(Address, QStringLiteral("ZipCode"), s.zipCode);
    ini.setValue(Address, QStringLiteral("Webpage"), s.webpage);
    ini.setValue(Program, QStringLiteral("Database"), s.databasePath);
    ini.setValue(OptionsSection, QStringLiteral("Title"), flagText(s.useTitles));
    ini.setValue(OptionsSection, QStringLiteral("Meeting"), flagText(s.meetingsAffectActivity));
    ini.setValue(OptionsSection, QStringLiteral("InitialCert"), flagText(s.initialCertRequired));
    // Clamped here too, so an out-of-range value held in Settings is never saved: 20 is written as
    // 15 and -3 as 0.
    ini.setValue(OptionsSection, QStringLiteral("InitialMonths"),
                 QString::number(std::clamp(s.initialCertMonths, 0, MaxInitialCertMonths)));
    return ini.save(error);
}

void applyOptions(const Settings& s, Options& options) {
    options.UseTitles = s.useTitles;
    options.MeetingsAffectActivity = s.meetingsAffectActivity;
    options.InitialCertRequired = s.initialCertRequired;
    // Copied as it is; readSettings has already held it to 0..15.
    options.InitialCertMonths = s.initialCertMonths;
    // State codes are upper case everywhere; a hand-edited "or" still means OR.
    options.ChapterState = s.state.toUpper();
}

QString abbrevForReports(const Settings& s) {
    // An empty abbreviation falls back to "Local QF", so a report heading never has a blank name.
    return s.abbrev.isEmpty() ? QStringLiteral("Local QF") : s.abbrev;
}

} // namespace qf
