/*
 * Whole-table actions for the meeting and lookup-list screens, each written row by row through the
 * data module's table objects so the table rules see every row. updateMeetingAttendance counts
 * participation rows per meeting date in one query, then rewrites every meeting's Attendance
 * inside one transaction. addLevelRows, shared by the interest and expertise updates, reads the
 * list names and the stored (person, name) pairs, then appends the missing pairs person by person
 * with the insert guard raised only while it writes. deleteEventType takes the type off its events
 * and removes it in one transaction.
 */
#include "rules/lookupactions.h"

#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace qf {

bool updateMeetingAttendance(TDataModuleQF& dm, Table& meetings) {
    // Chosen by object identity: any table other than TableBoardMeetings counts monthly
    // participation.
    const QString participation = &meetings == &dm.TableBoardMeetings
                                      ? "BoardMeetingParticipation"
                                      : "MonthlyMeetingParticipation";
    if (!meetings.isOpen() && !meetings.open())
        return false;
    // A meeting being edited is written first: a retyped date carries its
    // participation rows along, and they are counted under the new date.
    if (!meetings.checkBrowseMode())
        return false;
    // Keyed by the parsed stored date, so a meeting with no participation rows gets 0 from value's
    // default.
    QHash<QDate, int> attend;
    {
        QSqlQuery q(dm.database());
        q.setForwardOnly(true);
        if (!q.exec(
                QStringLiteral("select Meeting, count(MemberID) as Attend from %1 group by Meeting")
                    .arg(participation))) {
            dm.messages()->error(engineText(q.lastError()));
            return false;
        }
        while (q.next())
            attend.insert(parseStoredDate(q.value(0).toString()), q.value(1).toInt());
    }
    // Writing a meeting can move it in the table's order: walk a list of
    // the meetings taken before the first write.
    QList<qint64> ids;
    for (const Row& r : meetings.rows())
        ids << r.rowid;
    // Every meeting or none.
    if (!dm.beginTransaction())
        return false;
    for (qint64 id : ids) {
        // A row that can no longer be located fails the whole update like a refused post.
        bool ok = meetings.locateRowid(id) && meetings.edit();
        if (ok) {
            meetings.setValue("Attendance", attend.value(meetings.value("Meeting").toDate(), 0));
            ok = meetings.post();
        }
        if (!ok) {
            // The open edit is cancelled before the rollback, and the refresh then shows the
            // stored values again, dropping the meetings posted earlier in this loop.
            meetings.cancel();
            dm.rollback();
            meetings.refresh();
            return false;
        }
    }
    if (!dm.commit()) {
        meetings.refresh();
        return false;
    }
    meetings.first();
    dm.messages()->information("Attendance has been updated.");
    return true;
}

namespace {

struct LevelSetup {
    Table* people;
    Table* list;
    Table* levels;
    QString idColumn, nameColumn, levelColumn;
    bool* allowInsert;
};

// Returns the number of rows added, or -1 once any append or post fails; rows written before that
// failure stay, since no transaction is opened here.
int addLevelRows(TDataModuleQF& dm, const LevelSetup& s) {
    QStringList names;
    {
        QSqlQuery q(dm.database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select %1 from %2 where %1 is not null order by %1")
                   .arg(s.nameColumn, s.list->tableName()));
        while (q.next())
            names << q.value(0).toString();
    }
    QSet<QPair<int, QString>> have;
    {
        QSqlQuery q(dm.database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select %1, %2 from %3")
                   .arg(s.idColumn, s.nameColumn, s.levels->tableName()));
        while (q.next())
            have.insert({q.value(0).toInt(), q.value(1).toString()});
    }
    // Level inserts are abandoned by the table's beforeInsert guard unless this flag is up; its
    // former value is put back after the loop, whether or not the loop stopped early.
    const bool wasAllowed = *s.allowInsert;
    const bool peopleWereOpen = s.people->isOpen();
    *s.allowInsert = true;
    int added = 0;
    bool ok = s.people->isOpen() || s.people->open();
    if (ok && !s.levels->isOpen())
        ok = s.levels->open();
    // One member (contact) at a time, so its level rows are fetched once.
    for (bool more = ok && s.people->first(); ok && more; more = s.people->next()) {
        const int id = s.people->value(s.idColumn).toInt();
        for (const QString& name : names) {
            if (have.contains({id, name}))
                continue;
            ok = s.levels->append();
            if (ok) {
                s.levels->setValue(s.idColumn, id);
                s.levels->setValue(s.nameColumn, name);
                ok = s.levels->post();
                if (!ok)
                    s.levels->cancel();
            }
            if (!ok)
                break;
            // Recording the new pair means a name listed twice is written only once per person.
            have.insert({id, name});
            ++added;
        }
    }
    *s.allowInsert = wasAllowed;
    // The levels table is closed even when it was open before; people stays open only if it was
    // open on entry.
    s.levels->close();
    if (!peopleWereOpen)
        s.people->close();
    // For example, 3 people and 2 names with 1 pair already stored gives 5 rows added.
    return ok ? added : -1;
}

} // namespace

bool addInterestRowsForMember(TDataModuleQF& dm, const QVariant& memberId) {
    Table& interests = dm.TableInterests;
    Table& levels = dm.TableInterestLevels;
    const bool wasOpen = interests.isOpen();
    if (!wasOpen)
        interests.open();
    if (!levels.isOpen())
        levels.open();
    const int fi = interests.fieldIndex("Interest");
    const QList<Row> all = interests.rows();
    bool ok = true;
    for (const Row& r : all) {
        ok = levels.append();
        if (!ok)
            break;
        levels.setValue("MemberID", memberId);
        levels.setValue("Interest", r.values.value(fi));
        // The level is left empty, to be chosen later on the member's screen.
        levels.setNull("InterestLevel");
        ok = levels.post();
        if (!ok) {
            levels.cancel();
            break;
        }
    }
    if (!wasOpen)
        interests.close(); // a screen opening it later reads it afresh
    return ok;
}

int updateInterestLevels(TDataModuleQF& dm) {
    return addLevelRows(dm,
                        {&dm.TableMembers, &dm.TableInterests, &dm.TableInterestLevels, "MemberID",
                         "Interest", "InterestLevel", &dm.state.AllowInterestLevelInsert});
}

int updateExpertiseLevels(TDataModuleQF& dm) {
    return addLevelRows(dm, {&dm.TableContacts, &dm.TableContactExpertise,
                             &dm.TableContactExpertiseLevels, "ContactID", "Expertise",
                             "ExpertiseLevel", &dm.state.AllowExpertiseLevelInsert});
}

bool deleteEventType(TDataModuleQF& dm) {
    Table& types = dm.TableVolunteerEventsType;
    // With no current type there is nothing to delete; false is returned without opening a
    // transaction.
    if (!types.isOpen() || types.isEmpty())
        return false;
    const QVariant type = types.value("EventType");
    if (!dm.beginTransaction())
        return false;
    // Events lose the type first; if the remove is then refused, the rollback gives them the type
    // back.
    if (!dm.QueryCommand.exec("update VolunteerEvents set EventType = null where EventType = ?",
                              {type}) ||
        !types.remove()) {
        dm.rollback();
        return false;
    }
    return dm.commit();
}

} // namespace qf
