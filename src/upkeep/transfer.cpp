/*
 * Carries a member between chapters. memberHours gathers yearly totals of four kinds of activity
 * and then the member's own Transfer rows. transferOut checks those hours and the member's values,
 * writes them as two files and only then marks the member as left. transferIn reads both files
 * completely before adding the member and its Transfer rows in one all-or-nothing unit of work.
 * Most failures are reported through dm.messages() before the function returns false or a result
 * whose ok is false.
 */
#include "upkeep/transfer.h"

#include "rules/workspace.h"

#include "store/datamodule.h"
#include "store/dates.h"
#include "store/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace qf::transfer {

namespace {

// The yearly totals of one kind of activity: year and hours, by year.
struct YearlyQuery {
    // event becomes each yearly row's Event, cut to 10 characters; date goes to the engine's
    // yearOf, whose text replaces %1 in sql, so the year grouping is written in the engine's own
    // terms.
    const char* event;
    const char* date; // the date whose year groups the hours
    const char* sql;
};

// %1: the year of the date, in the engine's words.
const YearlyQuery Yearly[] = {
    {"Classes", "c.ClassDate",
     "select %1 as ClassYear, coalesce(sum(c.ClassHours), 0.0) "
     "from Classes c, ClassParticipation p "
     "where c.Class = p.Class and p.MemberID = ? and c.ClassDate is not null "
     "group by ClassYear order by ClassYear"},
    {"Field Trips", "f.TripDate",
     "select %1 as TripYear, coalesce(sum(f.TripHours), 0.0) "
     "from FieldTrips f, FieldTripParticipation p "
     "where f.Trip = p.Trip and p.MemberID = ? and f.TripDate is not null "
     "group by TripYear order by TripYear"},
    {"Training", "a.TrainingDate",
     "select %1 as TrainingYear, coalesce(sum(a.TrainingHours), 0.0) "
     "from AdvancedTraining a, AdvancedTrainingParticipation p "
     "where a.Training = p.Training and p.MemberID = ? and a.TrainingDate is not null "
     "group by TrainingYear order by TrainingYear"},
    {"Volunteer", "EventDate",
     "select %1 as EventYear, "
     "coalesce(sum(coalesce(EventHours, 0) + coalesce(TravelHours, 0)), 0.0) "
     "from VolunteerEventsParticipation where MemberID = ? and EventDate is not null "
     "group by EventYear order by EventYear"},
};

// Reports the query's last engine error and returns false, so a caller can end with return
// failQuery(dm, q).
bool failQuery(TDataModuleQF& dm, const QSqlQuery& q) {
    dm.messages()->error(engineMessage(q.lastError()));
    return false;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
// write leaves any earlier file at path as it was; error then names the path and the reason.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

} // namespace

// A null value and an empty string give the same result, the date sentence alone; any other notes
// get one space and then that sentence.
QString arrivalNotes(const QVariant& notes, const QDate& today) {
    const QString when = QStringLiteral("Transferred in on ") + shortDate(today);
    if (notes.isNull() || notes.toString().isEmpty())
        return when;
    return notes.toString() + u' ' + when;
}

// rows is emptied first, so after a false return it may still hold the rows gathered before the
// failing query.
bool memberHours(TDataModuleQF& dm, int memberId, const QString& source, QList<TransferRow>* rows) {
    rows->clear();
    const QString notes = QStringLiteral("Transferred hours from ") + source;
    for (const YearlyQuery& y : Yearly) {
        QSqlQuery q(dm.database());
        q.setForwardOnly(true);
        // Each activity gets a fresh forward-only query: %1 is filled before prepare, and the
        // member id is bound to the single placeholder.
        if (!q.prepare(QString::fromLatin1(y.sql).arg(dm.engine().yearOf(QLatin1String(y.date)))))
            return failQuery(dm, q);
        q.addBindValue(memberId);
        if (!q.exec())
            return failQuery(dm, q);
        while (q.next()) {
            TransferRow r;
            r.type = QStringLiteral("Transfer");
            // The event column is 10 wide: "Field Trips" is kept as "Field Trip".
            r.event = QString::fromLatin1(y.event).left(10);
            // Each total is dated the last day of its year: a year value of 2019 gives 2019-12-31.
            // The query's order by returns the years ascending.
            r.date = QDate(q.value(0).toInt(), 12, 31);
            r.hours = q.value(1).toDouble();
            r.notes = notes;
            rows->append(r);
        }
        // next() also returns false on a fetch error, so lastError tells a failed read from the
        // end of the rows.
        if (q.lastError().isValid())
            return failQuery(dm, q);
    }
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    // The member's stored Transfer rows follow all the yearly rows, in rowid order, so hours that
    // arrived by an earlier transfer travel on; a null Notes stays a null QVariant.
    if (!q.prepare("select Type, Event, Date, Hours, Notes from Transfer where MemberID = ? "
                   "order by rowid"))
        return failQuery(dm, q);
    q.addBindValue(memberId);
    if (!q.exec())
        return failQuery(dm, q);
    while (q.next()) {
        TransferRow r;
        r.type = q.value(0).toString();
        r.event = q.value(1).toString();
        r.date = parseStoredDate(q.value(2).toString());
        r.hours = q.value(3).toDouble();
        r.notes = q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toString());
        rows->append(r);
    }
    if (q.lastError().isValid())
        return failQuery(dm, q);
    return true;
}

bool transferOut(TDataModuleQF& dm, const QString& folder) {
    Table& m = dm.TableMembers;
    // Nothing happens without an open table, a current row (recNo < 0 while not editing) and a
    // MemberID; these cases return false with no message.
    if (!m.isOpen() || (m.recNo() < 0 && !m.isEditing()) || m.isNull("MemberID"))
        return false;
    const int id = m.value("MemberID").toInt();
    QString error;
    if (!QDir().mkpath(folder)) {
        dm.messages()->error(QStringLiteral("Cannot make the folder %1.").arg(folder));
        return false;
    }
    QList<TransferRow> hours;
    // The chapter's name from settings follows "Transferred hours from " in the notes of each
    // yearly row.
    if (!memberHours(dm, id, dm.settings().name, &hours))
        return false;
    // Every value is checked before anything is written: the other chapter
    // reads what is written here with the reader below, and a member whose
    // files it would refuse is not marked as left.
    const QByteArray memberBytes = memberFileBytes(m);
    QVariantList readBack;
    const QString notWritten =
        QStringLiteral(" Nothing was written; the member is not marked as left.");
    // The bytes are parsed back exactly as the receiving chapter parses them, so a value that
    // reader would refuse stops the transfer before any file exists.
    if (!parseMemberFile(memberBytes, QString::fromLatin1(MemberFileName), &readBack, &error)) {
        dm.messages()->error(error + notWritten);
        return false;
    }
    // A date that is invalid, for example a stored Transfer date that could not be parsed, or that
    // lies outside the years 1000 to 9999 is refused here, before anything is written.
    for (const TransferRow& r : hours)
        if (!r.date.isValid() || r.date.year() < 1000 || r.date.year() > 9999) {
            dm.messages()->error(
                QStringLiteral("The hours of %1 (%2) have a date the other chapter cannot read.")
                    .arg(r.event, r.date.isValid() ? r.date.toString(Qt::ISODate)
                                                   : QStringLiteral("no date")) +
                notWritten);
            return false;
        }
    const QDir dir(folder);
    // The member file is written first; if the hours file then fails, the new member file stays in
    // the folder but the member is not marked.
    if (!writeWhole(dir.filePath(MemberFileName), memberBytes, &error) ||
        !writeHoursFile(hours, dir.filePath(HoursFileName), &error)) {
        dm.messages()->error(error);
        return false;
    }
    // Edit is entered only when the row is not already being edited, so a pending edit of the row
    // is posted together with MemberLeft.
    if (!m.isEditing() && !m.edit())
        return false;
    m.setValue("MemberLeft", true);
    if (!m.post())
        return false;
    dm.messages()->information("Data has been written to the files");
    return true;
}

TransferInResult transferIn(TDataModuleQF& dm, const QString& memberPath,
                            const QString& hoursPath) {
    TransferInResult result;
    Messages& msg = *dm.messages();
    const QString memberFailed = QStringLiteral("Unable to complete member record import.");
    const QString hoursFailed = QStringLiteral("Unable to complete member hours import.");
    const QString nothing = QStringLiteral("Nothing was imported.");

    // Both files are read whole before anything is written.
    QVariantList values;
    {
        QFile f(memberPath);
        QString why;
        if (!f.open(QIODevice::ReadOnly)) {
            msg.error(memberFailed + u'\n' +
                      QStringLiteral("Cannot read %1: %2").arg(memberPath, f.errorString()) +
                      u'\n' + nothing);
            return result;
        }
        if (!parseMemberFile(f.readAll(), QFileInfo(memberPath).fileName(), &values, &why)) {
            msg.error(memberFailed + u'\n' + why + u'\n' + nothing);
            return result;
        }
    }
    QList<TransferRow> hours;
    // An empty hoursPath skips the hours file: only the member is added, and hourRows is zero.
    if (!hoursPath.isEmpty()) {
        QString why;
        if (!readHoursFile(hoursPath, &hours, &why)) {
            msg.error(hoursFailed + u'\n' + why + u'\n' + nothing);
            return result;
        }
    }

    // The latest course by date, with ties going to the later rowid, becomes the new member's
    // Course.
    const QVariant course =
        scalar(dm.database(), "select Course from Courses order by CourseDate desc, rowid desc "
                              "limit 1");

    Table& members = dm.TableMembers;
    Table& transfers = dm.TableTransfer;
    // The Workspace is given both tables the unit writes; it is refreshed after any rollback and,
    // on success, kept on the new member.
    Workspace ws(dm, {&members, &transfers});
    if (!ws.ok() || !dm.beginTransaction(UnitKind::AllOrNothing))
        return result;
    // AllowInterestLevelInsert is switched on only while the member row is posted; it is restored
    // right after that post and in giveUp.
    const bool allowBefore = dm.state.AllowInterestLevelInsert;
    dm.state.AllowInterestLevelInsert = true;
    // Restores the flag, rolls the unit back, refreshes the workspace, reports failed followed by
    // "Nothing was imported." and returns result with ok still false.
    auto giveUp = [&](const QString& failed) {
        dm.state.AllowInterestLevelInsert = allowBefore;
        dm.rollback();
        ws.refresh();
        msg.error(failed + u'\n' + nothing);
        return result;
    };

    if (!members.append())
        return giveUp(memberFailed);
    const QList<FieldDef>& columns = memberFileColumns();
    // parseMemberFile checked that there is one value per column, in column order, so values[i]
    // belongs to columns[i]; only Notes is changed, by adding the arrival sentence.
    for (int i = 0; i < columns.size(); ++i) {
        const QString& name = columns[i].name;
        members.setValue(name, name == QLatin1String("Notes")
                                   ? QVariant(arrivalNotes(values[i], dm.state.today()))
                                   : values[i]);
    }
    members.setValue("Course", course);
    // A post refused by a member rule is cancelled before giving up, so the appended row is not
    // left pending in the table.
    if (!members.post()) {
        members.cancel();
        return giveUp(memberFailed);
    }
    // The id is read after the post, once the member rules have numbered the new row.
    const QVariant id = members.value("MemberID");
    dm.state.AllowInterestLevelInsert = allowBefore;

    // The transfer rows hang off the members' current row: the new member.
    for (int i = 0; i < hours.size(); ++i) {
        const TransferRow& r = hours[i];
        bool ok = transfers.append();
        if (ok) {
            transfers.setValue("MemberID", id);
            transfers.setValue("Type", r.type);
            transfers.setValue("Event", r.event);
            transfers.setValue("Date", r.date);
            transfers.setValue("Hours", r.hours);
            transfers.setValue("Notes", r.notes);
            ok = transfers.post();
            if (!ok)
                transfers.cancel();
        }
        // Rows are counted from 1: a refusal at i = 2 reads "Row 3 of", then the hours file's name
        // and the row's event, date and hours.
        if (!ok)
            return giveUp(hoursFailed + QStringLiteral(" Row %1 of %2 (%3 %4 %5) was refused.")
                                            .arg(i + 1)
                                            .arg(QFileInfo(hoursPath).fileName(), r.event,
                                                 shortDate(r.date), formatHours(r.hours)));
    }
    // The flag was already restored, so a refused commit only needs the refresh and the message.
    if (!dm.commit()) {
        ws.refresh();
        msg.error(memberFailed + u'\n' + nothing);
        return result;
    }
    // The new member becomes the workspace's current row and the state's current person; hourRows
    // counts the rows read from the hours file.
    ws.keepOn(id);
    dm.state.CurrentPersonID = id.toInt();
    result.ok = true;
    result.memberId = id.toInt();
    result.hourRows = int(hours.size());
    msg.information("Member record has been imported.");
    if (!hoursPath.isEmpty())
        msg.information("Member hours have been imported.");
    return result;
}

} // namespace qf::transfer
