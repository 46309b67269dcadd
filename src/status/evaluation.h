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

// Runs the evaluation on dm's database with today = dm.state.today() and the
// options of dm.state.options. Screens holding member rows must be closed
// first. Leaves TableMembers closed in its default order and
// CurrentPersonID as it was.
EvaluationResult evaluateMemberStatus(TDataModuleQF& dm, const Progress& progress = {},
                                      const CancelCheck& cancelled = {});

// "Ann Lee (12): no course" lines, one per skipped member; empty when none.
QString skippedReport(const EvaluationResult& r);

} // namespace qf::status
