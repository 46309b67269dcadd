/*
 * Recomputes every member's standing inside one all-or-nothing unit of work. The member facts are
 * loaded once, then four passes run in order over the same member list, each filling that member's
 * Outcome in m_out by index. The activity and graduation passes only compute. The certification
 * pass rebuilds MemberCertifications, and the milestone pass rebuilds MemberMilestones and writes
 * each changed member row through TableMembers. Failure, Cancel and SafetyCopyFirst are thrown and
 * caught in evaluateMemberStatus, which rolls back or commits only a Done result, while
 * CapturingMessages stands in for the data module's messages.
 */
#include "status/evaluation.h"

#include "status/memberfacts.h"
#include "status/memberstanding.h"
#include "status/standing.h"
#include "store/dates.h"
#include "store/engine.h"
#include "store/hours.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qf::status {

namespace {

// Indexed by the pass number given to say(), 0 to 3, with the member ID appended: pass 2 and
// member 12 give "3/4: Checking Certification Status for Member 12".
const char* const PassTexts[] = {
    "1/4: Checking Activity Status for Member ", "2/4: Checking Graduation Status for Member ",
    "3/4: Checking Certification Status for Member ", "4/4: Checking Volunteer Levels for Member "};

// Keeps the messages of the member rules during the evaluation, so that a
// refusal can be reported once, with the member it concerns.
class CapturingMessages : public Messages {
public:
    explicit CapturingMessages(Messages* inner) : m_inner(inner) {}
    // Cleared by writeMember just before each edit, so after a refused post it holds only that
    // member's texts; evaluateMemberStatus also joins it when the transaction cannot begin or
    // commit.
    QStringList errors;
    void error(const QString& t) override { errors << t; }
    // Information and confirmations go straight to the messages that were in place before the
    // evaluation.
    void information(const QString& t) override { m_inner->information(t); }
    bool confirm(const QString& t, ConfirmButtons b) override { return m_inner->confirm(t, b); }

private:
    Messages* m_inner;
};

// Carried up to evaluateMemberStatus; memberId stays 0 when a statement failed rather than a
// member write, and becomes the result's failedMemberId.
struct Failure {
    QString message;
    int memberId = 0;
};

// Thrown when the user cancels; everything written is undone.
struct Cancel {};

// The results of the four passes for one member.
struct Outcome {
    QDate lastActive;
    bool active = false;
    bool skipped = false; // graduation and certification left as they were
    bool graduated = false;
    QDate graduationDate; // after the graduation pass
    GraduationStanding graduation;
    bool certified = false;
    QString level;
    QDate lastVolunteerDay;
};

// A null stored date differs only from a valid new date, so a member without activity whose
// LastActive is empty is not rewritten for it.
bool differs(const QVariant& stored, const QDate& d) {
    return stored.isNull() ? d.isValid() : stored.toDate() != d;
}
// A null stored flag always differs, so the first evaluation fills every empty flag.
bool differs(const QVariant& stored, bool b) {
    return stored.isNull() || stored.toBool() != b;
}

// Rows of MemberCertifications or MemberMilestones written many at a time.
class RowInserter {
public:
    // Sends the collected values as multi-row INSERTs of up to Batch rows. A full batch reuses one
    // statement prepared at its first use, and a shorter remainder gets a statement prepared for
    // its size. For 250 rows, add() flushes at 100 and 200 through m_full, prepared once, and the
    // final flush() prepares a 50-row statement.
    RowInserter(const QSqlDatabase& db, const QString& table, const QStringList& columns)
        : m_db(db),
          m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(", "))),
          m_width(int(columns.size())) {}
    // values must hold exactly one value per column, because the pending row count is the value
    // count divided by the width.
    void add(const QVariantList& values) {
        m_values << values;
        ++m_count;
        if (m_pending() == Batch)
            flush();
    }
    void flush() {
        const int rows = m_pending();
        if (rows == 0)
            return;
        // q refers to the member statement itself, so assigning a new query below replaces m_full
        // or m_rest.
        QSqlQuery& q = rows == Batch ? m_full : m_rest;
        if (rows != Batch || !m_fullReady) {
            QStringList marks;
            const QString one = "(" + QStringList(m_width, "?").join(", ") + ")";
            for (int i = 0; i < rows; ++i)
                marks << one;
            q = QSqlQuery(m_db);
            if (!q.prepare(m_head + marks.join(", ")))
                throw Failure{engineText(q.lastError())};
            if (rows == Batch)
                m_fullReady = true;
        }
        // Bound in the order added, row by row and column by column, matching the order of the
        // question marks.
        for (const QVariant& v : m_values)
            q.addBindValue(v);
        if (!q.exec())
            throw Failure{engineText(q.lastError())};
        // Only the pending values are dropped; the count of rows added is kept across flushes.
        m_values.clear();
    }
    int count() const { return m_count; }

private:
    static constexpr int Batch = 100;
    int m_pending() const { return int(m_values.size()) / m_width; }
    QSqlDatabase m_db;
    QString m_head;
    int m_width;
    QVariantList m_values;
    QSqlQuery m_full, m_rest;
    bool m_fullReady = false;
    int m_count = 0;
};

// Binds are positional, in list order; a failing statement throws a Failure without a member,
// which undoes the whole evaluation.
void exec(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw Failure{engineText(q.lastError())};
}

// Falls back to "member 12" when the name is empty, so every report line names someone.
QString memberName(const MemberRecord& m) {
    return m.name.isEmpty() ? QStringLiteral("member %1").arg(m.id) : m.name;
}

// Thrown when the graduation pass would empty typed graduation dates and a
// safety copy is wanted first: nothing has been written yet.
struct SafetyCopyFirst {};

// One evaluation round. It holds references to the caller's progress, cancel check and capture,
// and keeps m_out parallel to m_facts.members, so index i means the same member in every pass.
class Evaluation {
public:
    Evaluation(TDataModuleQF& dm, const Progress& progress, const CancelCheck& cancelled,
               CapturingMessages& capture, bool stopBeforeRemoving)
        : m_dm(dm), m_progress(progress), m_cancelled(cancelled), m_capture(capture),
          m_stopBeforeRemoving(stopBeforeRemoving) {}

    EvaluationResult run();

private:
    // Reports first, then asks about cancelling, once per member in each pass; Cancel unwinds to
    // evaluateMemberStatus, which rolls back whatever the passes wrote.
    void say(int pass, int memberId) {
        if (m_progress)
            m_progress(QLatin1String(PassTexts[pass]) + QString::number(memberId));
        if (m_cancelled && m_cancelled())
            throw Cancel{};
    }
    void activityPass();
    void graduationPass();
    void certificationPass();
    void milestonePass();
    void writeMember(const MemberRecord& m, const Outcome& o);
    void summarise();
    void noteRemovals();

    TDataModuleQF& m_dm;
    const Progress& m_progress;
    const CancelCheck& m_cancelled;
    CapturingMessages& m_capture;
    bool m_stopBeforeRemoving;
    MemberFacts m_facts;
    std::vector<Outcome> m_out;
    EvaluationResult m_result;
};

// Fills only the Outcome; nothing is written before the certification pass.
void Evaluation::activityPass() {
    const QDate today = m_dm.state.today();
    for (size_t i = 0; i < m_facts.members.size(); ++i) {
        const MemberRecord& m = m_facts.members[i];
        say(0, m.id);
        const ActivityStanding a = activityOf(m, today);
        m_out[i].lastActive = a.lastActive;
        m_out[i].active = a.active;
    }
}

void Evaluation::graduationPass() {
    for (size_t i = 0; i < m_facts.members.size(); ++i) {
        const MemberRecord& m = m_facts.members[i];
        Outcome& o = m_out[i];
        say(1, m.id);
        // The whole standing is kept in the Outcome because certificationPass hands it to
        // certificationOf later.
        const GraduationStanding& g = o.graduation = graduationOf(m_facts, m);
        // An undecided graduation marks the member skipped and records the reason. graduated and
        // graduationDate keep their defaults, and the later passes leave the stored graduation and
        // certification untouched.
        if (!g.decided) {
            o.skipped = true;
            m_result.skipped.append({m.id, memberName(m), g.why});
            continue;
        }
        o.graduated = g.graduated;
        o.graduationDate = g.graduationDate;
    }
}

void Evaluation::certificationPass() {
    const QSqlDatabase db = m_dm.database();
    // Every certification row is rebuilt, except those of the members whose
    // graduation could not be decided.
    QStringList keep;
    for (const SkippedMember& s : m_result.skipped)
        keep << QString::number(s.memberId);
    // The skipped IDs are bound as one JSON array text, such as "[4,17]" or "[]" when there are
    // none, into the engine's expression for the IN list, so a single statement serves any number
    // of them. Rows with MemberID 0 or below are never deleted.
    exec(db,
         QStringLiteral("DELETE FROM MemberCertifications WHERE MemberID > 0 AND MemberID NOT IN "
                        "(%1)")
             .arg(m_dm.engine().numbersOfJsonArray()),
         {"[" + keep.join(",") + "]"});
    RowInserter rows(db, "MemberCertifications", {"MemberID", "Year", "CertificationDate"});
    // certificationOf judges each member against the calendar year of today.
    const int year = m_dm.state.today().year();
    for (size_t i = 0; i < m_facts.members.size(); ++i) {
        const MemberRecord& m = m_facts.members[i];
        Outcome& o = m_out[i];
        say(2, m.id);
        // A skipped member's old rows survive the delete above and get no new ones.
        if (o.skipped)
            continue;
        const CertificationOutcome c = certificationOf(m, o.graduation, m_dm.state.options, year);
        for (const Certification& cert : c.certifications)
            rows.add({m.id, cert.date.year(), isoDate(cert.date)});
        o.certified = c.certified;
    }
    rows.flush();
    m_result.certificationRows = rows.count();
}

// Every member's milestone rows are rebuilt, skipped members included, because the levels come
// only from volunteer days. The member row is written here, in the last pass, because only now is
// every field of the Outcome filled.
void Evaluation::milestonePass() {
    const QSqlDatabase db = m_dm.database();
    exec(db, "DELETE FROM MemberMilestones WHERE MemberID > 0");
    RowInserter rows(db, "MemberMilestones", {"MemberID", "MileStoneLevel", "MilestoneDate"});
    for (size_t i = 0; i < m_facts.members.size(); ++i) {
        const MemberRecord& m = m_facts.members[i];
        Outcome& o = m_out[i];
        say(3, m.id);
        const MilestoneOutcome ms = milestones(m.volunteerDays);
        // A crossing without a valid date is written as a null typed as a string, so the column is
        // still bound as text.
        for (const Crossing& c : ms.crossings)
            rows.add({m.id, c.level,
                      c.date.isValid() ? QVariant(isoDate(c.date))
                                       : QVariant(QMetaType::fromType<QString>())});
        o.level = ms.level;
        o.lastVolunteerDay = ms.lastDay;
        writeMember(m, o);
    }
    // Sends the rows left over after the last full batch.
    rows.flush();
    m_result.milestoneRows = rows.count();
}

// Writes the member when any result differs from the stored row, or when the
// member rules would fill an empty default (every member is written by a
// full evaluation, so the defaults apply to all).
void Evaluation::writeMember(const MemberRecord& m, const Outcome& o) {
    Table& t = m_dm.TableMembers;
    const QVariant& storedLevel = m.stored.milestoneLevel;
    // An empty level becomes "0" at the member's first write.
    const QString oldLevel = storedLevel.isNull() ? QStringLiteral("0") : storedLevel.toString();
    // A member never written has a null level, read as "0". When the milestones also give "0", the
    // level counts as unchanged and DateMilestoneReached is left alone.
    const bool levelChanged = oldLevel != o.level;

    // needsDefaults forces the write, so the member rules fill empty defaults even when no result
    // changed.
    bool change = m.stored.needsDefaults || levelChanged ||
                  differs(m.stored.lastActive, o.lastActive) || differs(m.stored.active, o.active);
    // Graduation and certification are compared only for decided members. A member who is not
    // graduated but still has a stored graduation date is written, so that the date gets emptied.
    if (!o.skipped)
        change = change || differs(m.stored.graduated, o.graduated) ||
                 (!o.graduated && !m.stored.graduationDate.isNull()) ||
                 differs(m.stored.certified, o.certified);
    if (!change)
        return;

    // The row recorded at load is tried first and checked against the member's ID. Otherwise the
    // member is searched by MemberID, and a miss stops the evaluation with this member's ID.
    if (!t.moveTo(m.row) || t.value("MemberID").toInt() != m.id) {
        if (!t.locate("MemberID", m.id))
            throw Failure{QStringLiteral("Member %1 could not be found again.").arg(m.id), m.id};
    }
    // Only the messages of this member's edit and post should explain a refusal.
    m_capture.errors.clear();
    if (!t.edit())
        throw Failure{QStringLiteral("Member %1 could not be edited.").arg(m.id), m.id};
    // An invalid date is stored as null.
    t.setValue("LastActive", o.lastActive.isValid() ? QVariant(o.lastActive) : QVariant());
    t.setValue("Active", o.active);
    if (!o.skipped) {
        t.setValue("Graduated", o.graduated);
        // The graduation date is only ever emptied here, never set.
        if (!o.graduated)
            t.setNull("GraduationDate");
        t.setValue("Certified", o.certified);
    }
    // Level and DateMilestoneReached change together and only when the level changed; the date is
    // the lastDay the milestones reported.
    if (levelChanged) {
        t.setValue("MilestoneLevel", o.level);
        t.setValue("DateMilestoneReached",
                   o.lastVolunteerDay.isValid() ? QVariant(o.lastVolunteerDay) : QVariant());
    }
    // A refused post cancels the edit and throws with the rules' captured texts, as in "Member 12
    // (Ann Lee) could not be written: ...", or with a plain refusal when the rules said nothing.
    if (!t.post()) {
        t.cancel();
        const QString why = m_capture.errors.isEmpty() ? QStringLiteral("the write was refused.")
                                                       : m_capture.errors.join(" ");
        throw Failure{QStringLiteral("Member %1 (%2) could not be written: %3")
                          .arg(m.id)
                          .arg(memberName(m), why),
                      m.id};
    }
    // Counts only members whose row was actually posted.
    ++m_result.membersWritten;
}

// Lists the members whose typed graduation date is emptied or whose
// certification is taken away.
void Evaluation::noteRemovals() {
    // Runs after the writes but compares with m.stored, the values loaded before the run, so it
    // reports what the evaluation took away.
    for (size_t i = 0; i < m_facts.members.size(); ++i) {
        const MemberRecord& m = m_facts.members[i];
        const Outcome& o = m_out[i];
        if (o.skipped)
            continue;
        RemovedStanding r;
        r.memberId = m.id;
        r.name = memberName(m);
        // The same condition writeMember uses to empty the date and run() uses to ask for a safety
        // copy.
        r.graduationDateRemoved = !o.graduated && !m.stored.graduationDate.isNull();
        if (r.graduationDateRemoved)
            r.graduationDate = m.graduationDate;
        // Only a stored true that became false counts; a null stored flag is no removal.
        r.certification = m.stored.certified.toBool() && !o.certified;
        if (r.graduationDateRemoved || r.certification)
            m_result.removed.append(r);
    }
}

void Evaluation::summarise() {
    QList<QPair<QString, int>> levels;
    // Seeded with every level at zero, in milestoneLevels() order, so the result lists each level
    // even when no member holds it. A level missing from that list is counted nowhere.
    for (const QString& l : milestoneLevels())
        levels.append({l, 0});
    for (size_t i = 0; i < m_facts.members.size(); ++i) {
        const MemberRecord& m = m_facts.members[i];
        const Outcome& o = m_out[i];
        m_result.active += o.active;
        // Skipped members count by their stored flags, which the evaluation left in place.
        if (o.skipped) {
            m_result.graduated += m.stored.graduated.toBool();
            m_result.certified += m.stored.certified.toBool();
        } else {
            m_result.graduated += o.graduated;
            m_result.certified += o.certified;
        }
        for (auto& [name, count] : levels)
            if (name == o.level)
                ++count;
    }
    m_result.levels = levels;
    m_result.evaluated = int(m_facts.members.size());
}

EvaluationResult Evaluation::run() {
    Table& members = m_dm.TableMembers;
    // Reopened ordered by MemberID before the facts are loaded from it, and writeMember first
    // tries each member's recorded row on this same open table.
    members.close();
    members.setOrder({"MemberID"});
    if (!members.open())
        throw Failure{QStringLiteral("The members cannot be read.")};
    // An empty table ends the round with nothing written, and evaluateMemberStatus reports it.
    if (members.isEmpty()) {
        m_result.outcome = EvaluationResult::Outcome::NoMembers;
        return m_result;
    }
    m_facts.load(m_dm, members);
    m_out.assign(m_facts.members.size(), Outcome{});
    activityPass();
    graduationPass();
    // Checked after the passes that only compute and before certificationPass, the first pass that
    // writes, so throwing SafetyCopyFirst leaves nothing to undo. The condition matches the one
    // that empties a graduation date in writeMember.
    if (m_stopBeforeRemoving)
        for (size_t i = 0; i < m_facts.members.size(); ++i)
            if (!m_out[i].skipped && !m_out[i].graduated &&
                !m_facts.members[i].stored.graduationDate.isNull())
                throw SafetyCopyFirst{};
    certificationPass();
    milestonePass();
    noteRemovals();
    summarise();
    m_result.outcome = EvaluationResult::Outcome::Done;
    return m_result;
}

} // namespace

EvaluationResult evaluateMemberStatus(TDataModuleQF& dm, const Progress& progress,
                                      const SafetyCopyWriter& safetyCopy,
                                      const CancelCheck& cancelled) {
    // The user's messages are swapped for the capture during the whole run. They are restored at
    // the end, along with CurrentPersonID, whatever the outcome.
    Messages* userMessages = dm.messages();
    const int currentPerson = dm.state.CurrentPersonID;
    CapturingMessages capture(userMessages);
    dm.setMessages(&capture);

    EvaluationResult result;
    Failure failure;
    // Kept across rounds, so the copy made before the second round is reported whether that round
    // succeeds or fails.
    QString copyPath;
    // A second round follows only when the first stopped, before writing
    // anything, for the safety copy.
    for (bool stopBeforeRemoving = bool(safetyCopy);;) {
        // Why beginning failed comes through the data module's messages, which are the capture by
        // now.
        if (!dm.beginTransaction(UnitKind::AllOrNothing)) {
            failure.message = capture.errors.join(" ");
            break;
        }
        bool copyFirst = false;
        try {
            // A fresh Evaluation for each round, so no outcome from the first round carries over.
            result = Evaluation(dm, progress, cancelled, capture, stopBeforeRemoving).run();
        } catch (const Cancel&) {
            result = {};
            result.outcome = EvaluationResult::Outcome::Cancelled;
        } catch (const SafetyCopyFirst&) {
            copyFirst = true;
        } catch (const Failure& f) {
            failure = f;
        } catch (const EngineError& e) {
            failure.message = e.message;
        }
        // The rollback undoes nothing that was written. Closing TableMembers lets the writer run
        // outside any unit of work. Without a copy path the evaluation is reported as failed and
        // nothing changes.
        if (copyFirst) {
            dm.rollback();
            dm.TableMembers.close();
            QString error;
            copyPath = safetyCopy(&error);
            if (copyPath.isEmpty()) {
                failure.message =
                    error.isEmpty() ? QStringLiteral("No safety copy could be written.") : error;
                break;
            }
            // Off for the second round, so SafetyCopyFirst cannot be thrown again and the loop
            // runs at most twice.
            stopBeforeRemoving = false;
            continue;
        }
        // Only a Done round is committed; a refused commit becomes the failure below even though
        // the passes succeeded.
        if (result.ok()) {
            if (!dm.commit())
                failure.message = capture.errors.join(" ");
        } else {
            dm.rollback();
        }
        break;
    }
    result.safetyCopy = copyPath;

    // Runs on every path, so the tables are left closed and TableMembers in its default order.
    dm.TableMembers.close();
    dm.TableMembers.restoreDefaultOrder();
    dm.TableMemberCertifications.close();
    dm.TableMemberMilestones.close();
    dm.state.CurrentPersonID = currentPerson;
    dm.setMessages(userMessages);

    // Cancelled and NoMembers are not failures: a cancel only tells progress, and an empty table
    // shows the fixed message.
    if (result.outcome == EvaluationResult::Outcome::Cancelled) {
        // Undone above; the one who cancelled needs no error for it.
        if (progress)
            progress(QString::fromLatin1(CancelledMessage));
    } else if (result.outcome == EvaluationResult::Outcome::NoMembers) {
        userMessages->error(QString::fromLatin1(NoMembersMessage));
    } else if (!result.ok() || !failure.message.isEmpty()) {
        // Any round that did not finish, or whose commit failed, is reported as failed, with
        // counts dropped and the member ID and copy path kept. "Member 12 could not be edited."
        // stays as it is, while "disk full" becomes "disk full. The evaluation was undone; nothing
        // was changed."
        result = {};
        result.outcome = EvaluationResult::Outcome::Failed;
        result.failedMemberId = failure.memberId;
        QString why = failure.message.isEmpty() ? QStringLiteral("The evaluation failed.")
                                                : failure.message.trimmed();
        if (!why.endsWith('.') && !why.endsWith('!'))
            why += '.';
        result.failure = why + QStringLiteral(" The evaluation was undone; nothing was changed.");
        result.safetyCopy = copyPath;
        userMessages->error(result.failure);
    } else if (progress) {
        progress(QString::fromLatin1(DoneMessage));
    }
    return result;
}

// Names what was taken from each member in result.removed, leaving the date out when the emptied
// value was no valid date.
QString removedReport(const EvaluationResult& r) {
    QStringList lines;
    for (const RemovedStanding& s : r.removed) {
        QStringList what;
        if (s.graduationDateRemoved)
            what << (s.graduationDate.isValid()
                         ? QStringLiteral("graduation date %1").arg(shortDate(s.graduationDate))
                         : QStringLiteral("graduation date"));
        if (s.certification)
            what << QStringLiteral("certification");
        lines << QStringLiteral("%1 (%2): %3 removed")
                     .arg(s.name)
                     .arg(s.memberId)
                     .arg(what.join(" and "));
    }
    return lines.join('\n');
}

// One line per skipped member, with the reason the graduation pass gave.
QString skippedReport(const EvaluationResult& r) {
    QStringList lines;
    for (const SkippedMember& s : r.skipped)
        lines << QStringLiteral("%1 (%2): %3").arg(s.name).arg(s.memberId).arg(s.reason);
    return lines.join('\n');
}

} // namespace qf::status
