#pragma once
// The member status evaluation: recomputes every member's LastActive,
// Active, Graduated, Certified and milestone level, and rebuilds
// MemberCertifications and MemberMilestones, in four passes (activity,
// graduation, certification, milestone levels).
//
// Each table is read once with set-based statements and the per-member work
// is done in memory; member rows are written through TableMembers so that the
// member rules run. The whole evaluation is one transaction: a refused member
// write or a failing statement undoes everything and is reported.

#include "store/datamodule.h"

#include <QList>
#include <QString>
#include <functional>

namespace qf::status {

// Receives the progress texts ("1/4: Checking Activity Status for Member 12",
// ... and at the end "Members have been updated").
using Progress = std::function<void(const QString&)>;
// Asked after each progress text; true stops the evaluation, which then
// undoes everything it wrote (the file is left as it was).
using CancelCheck = std::function<bool()>;

struct SkippedMember {
    int memberId = 0;
    QString name;
    QString reason;
};

// A member whose typed graduation date or whose certification the
// evaluation took away.
struct RemovedStanding {
    int memberId = 0;
    QString name;
    bool graduationDateRemoved = false;
    QDate graduationDate;       // the date emptied (null when it was no date)
    bool certification = false; // Certified went from true to false
};

struct EvaluationResult {
    enum class Outcome { Done, NoMembers, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;

    int evaluated = 0; // members
    int active = 0, graduated = 0, certified = 0;
    QList<QPair<QString, int>> levels; // every milestone level, lowest first, with its count
    int membersWritten = 0, certificationRows = 0, milestoneRows = 0;

    // Members whose graduation and certification were left as they were
    // (no course, or a course that does not exist).
    QList<SkippedMember> skipped;
    // Members whose graduation date or certification was removed.
    QList<RemovedStanding> removed;
    // The safety copy written before graduation dates were emptied; empty
    // when none was needed (or no writer was given).
    QString safetyCopy;

    // When the evaluation failed: the member being written (0 when the
    // failure was not a member's) and the message, already reported through
    // the data module's messages. Nothing was changed.
    int failedMemberId = 0;
    QString failure;

    bool ok() const { return outcome == Outcome::Done; }
};

inline constexpr const char* NoMembersMessage = "No members found!";
inline constexpr const char* DoneMessage = "Members have been updated";
inline constexpr const char* CancelledMessage = "The update was cancelled; no member was changed.";

// Writes a safety copy of the database (called outside any unit of work)
// and returns its path; empty, with the reason in *error, when it cannot.
using SafetyCopyWriter = std::function<QString(QString* error)>;

// Runs the evaluation on dm's database with today = dm.state.today() and the
// options of dm.state.options. Screens holding member rows must be closed
// first. Leaves TableMembers closed in its default order and
// CurrentPersonID as it was. When the evaluation is about to empty
// graduation dates that were typed in and a writer is given, the writer
// makes a safety copy first; when it cannot, nothing is changed and the
// evaluation is reported as failed. cancelled is asked after each progress
// text (see CancelCheck).
EvaluationResult evaluateMemberStatus(TDataModuleQF& dm, const Progress& progress = {},
                                      const SafetyCopyWriter& safetyCopy = {},
                                      const CancelCheck& cancelled = {});

// "Ann Lee (12): no course" lines, one per skipped member; empty when none.
QString skippedReport(const EvaluationResult& r);

// "Ann Lee (12): graduation date 2/1/2026 and certification removed" lines,
// one per member in result.removed; empty when none.
QString removedReport(const EvaluationResult& r);

} // namespace qf::status
