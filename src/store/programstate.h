#pragma once
// The program-wide state of one run. The data module owns the one instance
// and hands it to whoever needs it.

#include <QDate>
#include <QString>

namespace qf {

struct Options {
    bool UseTitles = false;
    bool MeetingsAffectActivity = false;
    bool InitialCertRequired = false;
    int InitialCertMonths = 15;
    QString ChapterState;
};

struct ProgramState {
    int CurrentPersonID = 0;
    bool UpgradeRunning = false;
    bool AllowInterestLevelInsert = false;
    bool AllowInterestLevelDelete = false;
    bool AllowExpertiseLevelInsert = false;
    bool AllowExpertiseLevelDelete = false;
    bool AltEntryReady = true;
    QString NameBeforeEdit;
    QString KeyBeforeEdit;
    int SelectedOfficerYear = 0;
    Options options;
    QString TempFolder;

    // The program's clock. A fixed date (the --today option, tests) makes a
    // run reproducible; otherwise it is the system date.
    QDate fixedToday;
    QDate today() const { return fixedToday.isValid() ? fixedToday : QDate::currentDate(); }
};

} // namespace qf
