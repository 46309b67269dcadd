/*
 * Records attendance or a member attribute for many members at once, and lists the members who may
 * be chosen. setupFor and attributeColumn split the types: activity types write participation
 * rows, while attribute types set one column of Members. Both writers go through forEveryMember.
 * It opens one all-or-nothing unit, moves TableMembers to each member through MemberRows, and on
 * the first refused member rolls back every row written so far. bulkEligibleMembers lists current
 * members; for activity types it keeps only those who joined by the activity's date.
 */
#include "rules/bulkattendance.h"
#include "rules/workspace.h"

#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace qf {

namespace {

// Where one activity type is recorded.
struct Setup {
    Table* participation = nullptr;
    QString keyColumn;     // in the participation row and the activity table
    QString activityTable; // the activities of the type
    QString dateColumn;    // the activity's date
    // Besides having no recommendation, a meeting's key is a date (see meetingDate), and an
    // existing meeting row is left as it is.
    bool meeting = false;  // rows carry no recommendation
};

Setup setupFor(TDataModuleQF& dm, BulkType type) {
    switch (type) {
    case BulkType::AdvancedTraining:
        return {&dm.TableAdvancedTrainingParticipation, "Training", "AdvancedTraining",
                "TrainingDate", false};
    case BulkType::BoardMeeting:
        return {&dm.TableBoardMeetingParticipation, "Meeting", "BoardMeetings", "Meeting", true};
    case BulkType::Class:
        return {&dm.TableClassParticipation, "Class", "Classes", "ClassDate", false};
    case BulkType::FieldTrip:
        return {&dm.TableFieldTripParticipation, "Trip", "FieldTrips", "TripDate", false};
    case BulkType::MonthlyMeeting:
        return {&dm.TableMonthlyMeetingParticipation, "Meeting", "MonthlyMeetings", "Meeting",
                true};
    case BulkType::VolunteerEvent:
        return {&dm.TableVolunteerEventsParticipation, "Event", "VolunteerEvents", "EventStart",
                false};
    default:
        return {};
    }
}

QString attributeColumn(BulkType type) {
    switch (type) {
    case BulkType::BackgroundCheck:
        return QStringLiteral("BackgroundCheck");
    case BulkType::MembershipFees:
        return QStringLiteral("MemberPaid");
    case BulkType::Waivers:
        return QStringLiteral("CurrentWaiver");
    default:
        return {};
    }
}

// A meeting is named by its date: a date, or its short-date text.
QVariant meetingDate(const QVariant& key) {
    // Text that parseShortDate cannot read gives a null value. Callers then answer "Please choose
    // an event first" or an empty member list.
    if (key.metaType().id() == QMetaType::QDate)
        return key;
    const QDate d = parseShortDate(key.toString());
    return d.isValid() ? QVariant(d) : QVariant();
}

QString memberName(TDataModuleQF& dm, int memberId) {
    const QString name =
        scalar(dm.database(), "select WholeName from Members where MemberID = ?", {memberId})
            .toString();
    // A member with no WholeName, or no row at all, is named by number instead ("member 42"), so
    // the refusal message always names someone.
    return name.isEmpty() ? QStringLiteral("member %1").arg(memberId) : name;
}

// Makes members current by MemberID through an index of the table's rows,
// built on first use and again whenever a row is not where it was (a write
// may move it); a search through every member per member would make a large
// selection grow with the square of the chapter.
class MemberRows {
public:
    explicit MemberRows(Table& members)
        : m_members(members), m_col(members.fieldIndex("MemberID")) {}
    bool moveTo(int memberId) {
        // A remembered row is used only if holds confirms it still carries this MemberID.
        // Otherwise the whole index is rebuilt once.
        int row = m_rows.value(memberId, -1);
        if (!holds(row, memberId)) {
            m_rows.clear();
            const auto& rows = m_members.rows();
            for (int i = 0; i < rows.size(); ++i)
                if (!rows[i].values[m_col].isNull())
                    m_rows.insert(rows[i].values[m_col].toInt(), i);
            row = m_rows.value(memberId, -1);
        }
        // False when the member is missing even after the rebuild, or when the table will not move
        // to the row.
        return holds(row, memberId) && m_members.moveTo(row);
    }

private:
    bool holds(int row, int memberId) const {
        // The row number is checked against the current count, because rows may have been removed
        // since the index was built.
        if (row < 0 || row >= m_members.recordCount())
            return false;
        const QVariant& v = m_members.rows()[row].values[m_col];
        return !v.isNull() && v.toInt() == memberId;
    }
    Table& m_members;
    int m_col;
    QHash<int, int> m_rows;
};

// Runs write for every member inside one unit of work. write returns false
// when the member's row was refused (its rule has said why); then nothing is
// kept and the member is named.
template <typename Write>
bool forEveryMember(TDataModuleQF& dm, Workspace& ws, const QList<int>& memberIds, Write write) {
    // A workspace that is not ready, or a unit that will not begin, writes nothing and gives no
    // message of its own.
    if (!ws.ok() || !dm.beginTransaction(UnitKind::AllOrNothing))
        return false;
    MemberRows members(dm.TableMembers);
    for (int id : memberIds) {
        bool ok = members.moveTo(id);
        // An unknown member number counts as a refusal. For example, with ids {5, 9, 12} and 9
        // unknown, nothing written for 5 is kept and 12 is never reached.
        if (!ok)
            dm.messages()->error(QStringLiteral("There is no member number %1.").arg(id));
        else
            ok = write();
        if (!ok) {
            // The name is looked up before the rollback, and the message is shown after the
            // workspace refresh.
            const QString name = memberName(dm, id);
            dm.rollback();
            ws.refresh();
            dm.messages()->error(
                QStringLiteral("Nothing was recorded: the row of %1 was refused.").arg(name));
            return false;
        }
    }
    // A failed commit refreshes the workspace and returns false without a message of its own.
    if (!dm.commit()) {
        ws.refresh();
        return false;
    }
    return true;
}

// Posts the row being edited; a refused row is abandoned.
bool postOrCancel(Table& t) {
    // On refusal the edit is cancelled, so the table is not left mid-edit when the next member's
    // row is appended or edited.
    if (t.post())
        return true;
    t.cancel();
    return false;
}

} // namespace

// The attribute types and None are false.
bool isAttendanceType(BulkType type) {
    switch (type) {
    case BulkType::AdvancedTraining:
    case BulkType::BoardMeeting:
    case BulkType::Class:
    case BulkType::FieldTrip:
    case BulkType::MonthlyMeeting:
    case BulkType::VolunteerEvent:
        return true;
    default:
        return false;
    }
}

bool recordBulkAttendance(TDataModuleQF& dm, BulkType type, const QVariant& activityKey,
                          const QList<int>& memberIds, BulkAction action,
                          const QDate& serviceDate) {
    const Setup s = setupFor(dm, type);
    if (!s.participation) {
        dm.messages()->error("Please choose an event type first.");
        return false;
    }
    // Meeting keys are turned into dates, so the lookup and the new row hold a date. Other keys
    // are used as given.
    const QVariant key = s.meeting ? meetingDate(activityKey) : activityKey;
    if (key.isNull() || key.toString().isEmpty()) {
        dm.messages()->error("Please choose an event first.");
        return false;
    }
    if (memberIds.isEmpty()) {
        dm.messages()->error("At least one person must be selected.");
        return false;
    }
    const bool volunteer = type == BulkType::VolunteerEvent;
    if (volunteer && !serviceDate.isValid()) {
        dm.messages()->error("Please select date first!");
        return false;
    }

    // Any other action leaves recommend null, so a new or edited non-meeting row gets a null
    // Recommend.
    QVariant recommend;
    if (action == BulkAction::Recommended)
        recommend = QStringLiteral("Y");
    else if (action == BulkAction::NotRecommended)
        recommend = QStringLiteral("N");

    Table& t = *s.participation;
    // Volunteer rows are also matched on the service date, so one member may hold rows of one
    // event on several dates.
    QStringList columns{"MemberID", s.keyColumn};
    if (volunteer)
        columns << "EventDate";
    Workspace ws(dm, {&dm.TableMembers, &t});
    const bool ok = forEveryMember(dm, ws, memberIds, [&] {
        // The members' table is on the member: t holds that member's rows.
        const QVariant id = dm.TableMembers.value("MemberID");
        QVariantList values{id, key};
        if (volunteer)
            values << serviceDate;
        const bool found = t.locate(columns, values);
        // For DidNotAttend, a missing row is already the wanted state. An existing row is removed,
        // and a failed removal refuses the member.
        if (action == BulkAction::DidNotAttend)
            return !found || t.remove();
        if (found) {
            // An existing meeting row has nothing to change.
            if (s.meeting)
                return true;
            if (!t.edit())
                return false;
            t.setValue("Recommend", recommend);
            return postOrCancel(t);
        }
        if (!t.append())
            return false;
        t.setValue("MemberID", id);
        t.setValue(s.keyColumn, key);
        if (volunteer) {
            t.setValue("EventDate", serviceDate);
            // The hours are left empty, which is why the reminder below is shown after a
            // successful run.
            t.setNull("EventHours");
            t.setNull("TravelHours");
        }
        if (!s.meeting)
            t.setValue("Recommend", recommend);
        return postOrCancel(t);
    });
    // The reminder is not shown when rows were only removed.
    if (ok && volunteer && action != BulkAction::DidNotAttend)
        dm.messages()->information(
            "Please remember to set the event hours and travel hours for each individual");
    return ok;
}

bool setBulkAttribute(TDataModuleQF& dm, BulkType type, const QList<int>& memberIds, bool value) {
    const QString column = attributeColumn(type);
    if (column.isEmpty()) {
        dm.messages()->error("Please choose an activity type first");
        return false;
    }
    if (memberIds.isEmpty()) {
        dm.messages()->error("At least one person must be selected");
        return false;
    }
    Table& members = dm.TableMembers;
    Workspace ws(dm, {&members});
    // Each member's row is edited in place. A refused post cancels the edit and undoes the whole
    // selection.
    return forEveryMember(dm, ws, memberIds, [&] {
        if (!members.edit())
            return false;
        members.setValue(column, value);
        return postOrCancel(members);
    });
}

QList<EligibleMember> bulkEligibleMembers(TDataModuleQF& dm, BulkType type,
                                          const QVariant& activityKey, bool limitToCourse) {
    // Members with a null MemberLeft count as current.
    QString sql = QStringLiteral("select MemberID, ReverseName from Members "
                                 "where coalesce(MemberLeft, 0) = 0");
    QVariantList binds;
    const Setup s = setupFor(dm, type);
    if (s.participation) {
        const QVariant key = s.meeting ? meetingDate(activityKey) : activityKey;
        if (key.isNull())
            return {};
        QSqlQuery a(dm.database());
        // Column 1 is the class's Course, or a null placeholder for the other types, so the row
        // always has two columns.
        a.prepare(QStringLiteral("select %1, %2 from %3 where %4 = ?")
                      .arg(s.dateColumn, type == BulkType::Class ? "Course" : "null",
                           s.activityTable, s.keyColumn));
        // Meeting keys are bound as ISO text, so they match the stored form of a meeting date.
        a.addBindValue(s.meeting ? QVariant(isoDate(key.toDate())) : key);
        if (!a.exec()) {
            dm.messages()->error(engineText(a.lastError()));
            return {};
        }
        if (!a.next()) {
            if (a.lastError().isValid())
                dm.messages()->error(engineText(a.lastError()));
            return {};
        }
        // An activity without a date, or one that is not found, yields no members rather than
        // every member.
        if (a.value(0).isNull())
            return {};
        // Joining on the day of the activity is in time. A file of an older
        // program may hold the empty text for no date; a server's date
        // column holds a date or nothing.
        sql += dm.engine().kind() == EngineKind::Sqlite
                   ? QStringLiteral(" and DateJoined is not null and DateJoined <> '' "
                                    "and DateJoined <= ?")
                   : QStringLiteral(" and DateJoined is not null and DateJoined <= ?");
        // The activity's date is bound as text, and a member who joined on that day is kept.
        binds << a.value(0).toString();
        // limitToCourse applies only to classes and keeps members whose Course equals the class's
        // Course.
        if (type == BulkType::Class && limitToCourse) {
            sql += QStringLiteral(" and Course = ?");
            binds << a.value(1);
        }
    } else if (attributeColumn(type).isEmpty()) {
        return {};
    }
    sql += QStringLiteral(" order by MemberID");
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    QList<EligibleMember> result;
    if (!q.exec()) {
        dm.messages()->error(engineText(q.lastError()));
        return result;
    }
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toString()});
    // An error while reading the rows discards the partial list, so the caller never sees a
    // shortened selection.
    if (q.lastError().isValid()) {
        dm.messages()->error(engineText(q.lastError()));
        result.clear();
    }
    return result;
}

} // namespace qf
