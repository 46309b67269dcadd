#pragma once
// One member's standing explained: the certification window that applies
// today and why, the hours counted in it row by row, the date the member
// certified or the hours still missing; the last activity and the day the
// member stops being active; the class hours against the course's; the
// milestone level and the hours to the next one. Everything is decided by
// the functions the status evaluation uses (memberstanding.h), on the rows
// as they are stored now.

#include "status/memberstanding.h"
#include "store/datamodule.h"

#include <QJsonObject>
#include <optional>

namespace qf::status {

// A row read for the member, and whether it counts in the current window.
struct ExplainedRow {
    SourceRow row;
    bool counts = false;
    QString why; // when it does not count
};

struct Explanation {
    int memberId = 0;
    QString name;
    QDate today;

    ActivityStanding activity;

    GraduationStanding graduation;
    // As the evaluation leaves them: decided above, or as stored when the
    // graduation cannot be decided.
    bool graduated = false;
    bool certified = false;
    QDate graduationDate;

    // Why no window was evaluated, or why the windows below are only the
    // ones that would apply; empty when they are the evaluation's.
    QString certificationNote;
    QDate limit;                     // the last day of the first certification; null when unknown
    std::vector<WindowWalk> windows; // the current one last
    bool hasCurrentWindow = false;   // windows.back() is this year's
    Hours volunteerNeeded, trainingNeeded; // still missing in the current window
    // The rows of the current window (counting or not) and the other rows
    // that do not count; by date.
    std::vector<ExplainedRow> rows;

    // What the last evaluation stored and an evaluation now would change
    // ("Certified: no -> yes"); empty when the stored standing is current.
    QStringList changes;

    MilestoneOutcome milestone;
    Hours volunteerTotal;
    QString nextLevel; // empty at the highest level
    Hours toNextLevel;

    const WindowWalk* currentWindow() const { return hasCurrentWindow ? &windows.back() : nullptr; }
};

// Reads the member's rows and explains the standing as of dm.state.today()
// with the options of dm.state.options. Nothing, with the reason in *error,
// when there is no such member or a read fails.
std::optional<Explanation> explainMember(TDataModuleQF& dm, int memberId, QString* error);

// Why a window has its bounds, in a sentence.
QString windowReason(const WindowWalk& w, const Options& options);

// The explanation as the user reads it.
QString explanationText(const Explanation& e, const Options& options);
// The explanation for scripts: active, graduated, certified (booleans),
// milestoneLevel (text), windowStart, windowEnd (ISO dates or null),
// volunteerHours, trainingHours, volunteerHoursNeeded, trainingHoursNeeded
// (numbers), and the rest of the figures.
QJsonObject explanationJson(const Explanation& e, const Options& options);

} // namespace qf::status
