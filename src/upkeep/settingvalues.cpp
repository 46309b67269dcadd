/*
 * Reads and writes the program's named settings in a Settings value, one "Section/Key" at a time.
 * Each lookup first maps the given name to its listed spelling through canonicalSettingName, so
 * any letter case works. settingValue renders flags as "1"/"0" and the state in upper case.
 * setSettingValue checks the value and then assigns it, using knownStateCode for the state and
 * monthsValue for months. It reports refusals through the data module's messages, and every
 * refused path returns before s is touched.
 */
#include "upkeep/settingvalues.h"

#include "store/datamodule.h"
#include "store/engine.h"

#include <QFileInfo>

namespace qf::maintenance {

const QStringList& settingNames() {
    static const QStringList names = {
        "Address/Name",  "Address/Abbrev",  "Address/Address",     "Address/City",
        "Address/State", "Address/ZipCode", "Address/Webpage",     "Program/Database",
        "Options/Title", "Options/Meeting", "Options/InitialCert", "Options/InitialMonths"};
    return names;
}

QString canonicalSettingName(const QString& name) {
    for (const QString& n : settingNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

namespace {

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// An unknown name becomes empty and matches no branch, so the result is empty.
QString settingValue(const Settings& s, const QString& name) {
    const QString n = canonicalSettingName(name);
    if (n == "Address/Name")
        return s.name;
    if (n == "Address/Abbrev")
        return s.abbrev;
    if (n == "Address/Address")
        return s.address;
    if (n == "Address/City")
        return s.city;
    if (n == "Address/State")
        return s.state.toUpper();
    if (n == "Address/ZipCode")
        return s.zipCode;
    if (n == "Address/Webpage")
        return s.webpage;
    if (n == "Program/Database")
        return s.databasePath;
    if (n == "Options/Title")
        return flagText(s.useTitles);
    if (n == "Options/Meeting")
        return flagText(s.meetingsAffectActivity);
    if (n == "Options/InitialCert")
        return flagText(s.initialCertRequired);
    if (n == "Options/InitialMonths")
        return QString::number(s.initialCertMonths);
    return {};
}

// Both sides are compared in upper case after trimming, so " ny " finds a stored "NY". No matching
// row yields a null value and so an empty result.
QString knownStateCode(TDataModuleQF& dm, const QString& text) {
    const QVariant code =
        scalar(dm.database(), "select StateCode from States where upper(StateCode) = upper(?)",
               {text.trimmed()});
    return code.isNull() ? QString() : code.toString().toUpper();
}

// *adjusted is cleared before the check, so refused text leaves it false. The text is trimmed
// first, so " 7 " gives 7. "20" gives MaxInitialCertMonths with *adjusted true, while "-1" or
// "abc" fails.
bool monthsValue(const QString& text, int* months, bool* adjusted, QString* error) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    *adjusted = false;
    if (!ok || n < 0) {
        *error = QStringLiteral("'%1' is not a valid number of months.").arg(text);
        return false;
    }
    *months = n;
    if (n > MaxInitialCertMonths) {
        *months = MaxInitialCertMonths;
        *adjusted = true;
    }
    return true;
}

bool setSettingValue(TDataModuleQF& dm, Settings& s, const QString& name, const QString& value) {
    Messages& msg = *dm.messages();
    const QString n = canonicalSettingName(name);
    if (n.isEmpty()) {
        msg.error(QStringLiteral("There is no setting %1. The settings are: %2.")
                      .arg(name, settingNames().join(QStringLiteral(", "))));
        return false;
    }
    // An empty value clears the state without a lookup. Any other value must be found in States
    // and is stored as the table's upper-case code.
    if (n == "Address/State") {
        if (value.isEmpty()) {
            s.state.clear();
            return true;
        }
        const QString code = knownStateCode(dm, value);
        if (code.isEmpty()) {
            msg.error(StateNotFound);
            return false;
        }
        s.state = code;
        return true;
    }
    if (n == "Options/InitialMonths") {
        int months = 0;
        bool adjusted = false;
        QString error;
        if (!monthsValue(value, &months, &adjusted, &error)) {
            msg.error(error);
            return false;
        }
        if (adjusted)
            msg.information(MonthsMaximum);
        s.initialCertMonths = months;
        return true;
    }
    // InitialMonths was handled above, so only the three flags reach this branch. The value must
    // be exactly "0" or "1", with no spaces or other spellings.
    if (n.startsWith("Options/")) {
        if (value != "0" && value != "1") {
            msg.error(QStringLiteral("%1 is 1 (on) or 0 (off), not \"%2\".").arg(n, value));
            return false;
        }
        const bool on = value == "1";
        if (n == "Options/Title")
            s.useTitles = on;
        else if (n == "Options/Meeting")
            s.meetingsAffectActivity = on;
        else
            s.initialCertRequired = on;
        return true;
    }
    // A server address is only parsed to check it and is then stored trimmed. A file path must
    // name an existing file and is stored absolute, so a relative path is resolved against the
    // current directory.
    if (n == "Program/Database") {
        if (isServerLocation(value)) {
            // The address is read as the program reads it at start; one
            // holding a password is never written into the settings.
            ServerAddress address;
            QString why;
            if (!parseServerLocation(value, &address, &why)) {
                msg.error(why);
                return false;
            }
            s.databasePath = value.trimmed();
            return true;
        }
        if (!QFileInfo(value).isFile()) {
            msg.error(QStringLiteral("%1 is not an existing file.").arg(value));
            return false;
        }
        s.databasePath = QFileInfo(value).absoluteFilePath();
        return true;
    }
    // Text settings are stored as given, with no trimming or check. The chain covers each listed
    // name not handled above.
    if (n == "Address/Name")
        s.name = value;
    else if (n == "Address/Abbrev")
        s.abbrev = value;
    else if (n == "Address/Address")
        s.address = value;
    else if (n == "Address/City")
        s.city = value;
    else if (n == "Address/ZipCode")
        s.zipCode = value;
    else if (n == "Address/Webpage")
        s.webpage = value;
    return true;
}

} // namespace qf::maintenance
