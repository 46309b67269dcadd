// Filling a staging table with one member's activities, and emptying it.
// The rows go in through the staging table object with AltEntryReady
// lowered, so that loading carries nothing into the real tables.

#include "rules/altentry.h"

#include "store/datamodule.h"

namespace qf {

namespace {

struct Load {
    Table* staging;
    QString table;
    QString select; // the member's rows, the member's number bound last
};

Load loadFor(TDataModuleQF& dm, AltEntry kind) {
    if (kind == AltEntry::VolunteerEvents)
        return {&dm.TableVolunteerEventsAlt, "VolunteerEventsAlt",
                "select VolunteerEvents.Event as Event,EventName,EventStart,EventEnd,EventDate,"
                "EventCompleted,EventHours,TravelHours,EventType,Sponsor,Contact,Committee1,"
                "Committee2,NumberReached,Males,Females,Adults,Juveniles,Asians,Blacks,"
                "Caucasians,Hispanics,Indians,Acres,Miles,Comments,Recommend "
                "from VolunteerEvents,VolunteerEventsParticipation "
                "where VolunteerEvents.Event=VolunteerEventsParticipation.Event "
                "and VolunteerEventsParticipation.MemberID=? "
                "order by VolunteerEvents.Event,VolunteerEventsParticipation.EventDate"};
    return {&dm.TableAdvancedTrainingAlt, "AdvancedTrainingAlt",
            "select AdvancedTraining.Training as Training,TrainingName,TrainingDate,"
            "TrainingHours,Location,Committee1,Committee2,Contact1,Contact2,Contact3,Contact4,"
            "Comments,Recommend from AdvancedTraining,AdvancedTrainingParticipation "
            "where AdvancedTrainingParticipation.MemberID=? "
            "and AdvancedTrainingParticipation.Training=AdvancedTraining.Training "
            "order by AdvancedTraining.Training"};
}

// AltEntryReady is lowered while the rows go in and raised again however
// the loading ends.
class NotReady {
public:
    explicit NotReady(ProgramState& s) : m_state(s) { m_state.AltEntryReady = false; }
    ~NotReady() { m_state.AltEntryReady = true; }
    NotReady(const NotReady&) = delete;
    NotReady& operator=(const NotReady&) = delete;

private:
    ProgramState& m_state;
};

bool fill(TDataModuleQF& dm, const Load& l, int memberId) {
    Table& staging = *l.staging;
    if (!dm.QueryCommand.exec(QStringLiteral("delete from %1").arg(l.table)))
        return false;
    Query& q = dm.QuerySearch;
    q.close();
    q.setSql(l.select, {memberId});
    if (!q.open())
        return false;
    if (!staging.open())
        return false;
    NotReady loading(dm.state);
    bool ok = true;
    for (const Row& r : q.rows()) {
        ok = staging.append();
        for (int i = 0; ok && i < q.fields().size(); ++i)
            staging.setValue(q.fields()[i].name, r.values.value(i));
        if (ok) {
            staging.setValue("MemberID", memberId);
            ok = staging.post();
        }
        if (!ok) {
            staging.cancel();
            break;
        }
    }
    q.close();
    return ok;
}

} // namespace

bool loadAltEntry(TDataModuleQF& dm, AltEntry kind, int memberId) {
    const Load l = loadFor(dm, kind);
    Table& staging = *l.staging;
    // What is being typed reaches the real tables first; a refused row
    // keeps the staging rows as they are.
    if (staging.isEditing() && !staging.post())
        return false;
    staging.close();
    // One unit: the staging table holds the whole member or what it held.
    if (!dm.beginTransaction())
        return false;
    if (!fill(dm, l, memberId)) {
        dm.rollback();
        staging.close();
        staging.open();
        return false;
    }
    if (!dm.commit())
        return false;
    staging.first();
    return true;
}

bool emptyAltEntry(TDataModuleQF& dm, AltEntry kind) {
    const Load l = loadFor(dm, kind);
    l.staging->close();
    return dm.QueryCommand.exec(QStringLiteral("delete from %1").arg(l.table));
}

int altEntryParticipants(TDataModuleQF& dm, AltEntry kind, const QString& key) {
    const bool events = kind == AltEntry::VolunteerEvents;
    return scalar(dm.database(),
                  events ? QStringLiteral("select count(distinct MemberID) from "
                                          "VolunteerEventsParticipation where Event=?")
                         : QStringLiteral("select count(distinct MemberID) from "
                                          "AdvancedTrainingParticipation where Training=?"),
                  {key})
        .toInt();
}

} // namespace qf
