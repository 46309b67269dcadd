/*
 * Builds chapters for the member status evaluation and explanation tests by writing rows straight
 * into the tables through exec, which stops the program on any SQL error. member fills the columns
 * that stored names and standing need, and the caller may override or add any column. activity
 * turns a short text plan into an activity row plus its participation row, each with a fresh key
 * taken from serial. evaluate records an explanation of every member before running the
 * evaluation, and explanationAgrees later compares that earlier explanation with what the
 * evaluation stored. snapshot and the row readers return rows as text lines through rowsOf.
 */
#pragma once
// A chapter whose rows are written straight into the tables, for the tests
// of the member status evaluation and of its explanation.

#include "status/evaluation.h"
#include "status/explanation.h"
#include "store/dates.h"
#include "store/query.h"
#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <map>

namespace qf::test {

// A chapter with rows written straight into the tables: the evaluation reads
// whatever is stored, and the fixtures must not depend on the entry rules.
struct StatusFixture : Chapter {
    // Counts the activities made by this fixture across all members. It makes each key unique even
    // when two plans share a date.
    int serial = 0;

    QSqlDatabase db() const { return dm->database(); }
    // Binds the values positionally, in list order, to the question marks.
    void exec(const QString& sql, const QVariantList& binds = {}) {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    void course(const QString& name, const QVariant& hours) {
        // The next CourseID is computed inside the insert as max plus one, which gives 1 on an
        // empty table.
        exec("INSERT INTO Courses (CourseID, Course, CourseDate, ClassHours) VALUES "
             "((SELECT coalesce(max(CourseID), 0) + 1 FROM Courses), ?, '2000-01-01', ?)",
             {name, hours});
    }
    // A member with names as the member rules leave them.
    void member(int id, const QString& first, const QString& last, const QVariantMap& cols = {}) {
        // Default columns; the values below pair with these names by index.
        QStringList names{"MemberID",      "FirstName",     "LastName",  "WholeName",
                          "ReverseName",   "PrefixName",    "Race",      "Gender",
                          "Education",     "Active",        "Graduated", "Certified",
                          "CurrentWaiver", "MilestoneLevel"};
        // MilestoneLevel is stored as the text "0", while the flags are stored as integers.
        QVariantList values{id,
                            first,
                            last,
                            first + " " + last,
                            last + ", " + first,
                            first + " " + last,
                            "Unknown",
                            "Unknown",
                            "Unknown",
                            0,
                            0,
                            0,
                            0,
                            "0"};
        // A key already present replaces its default in place; an unknown key is appended to both
        // lists, which keeps the names and values paired. Keys arrive in QVariantMap's sorted
        // order.
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            const int i = names.indexOf(it.key());
            if (i >= 0) {
                values[i] = it.value();
            } else {
                names << it.key();
                values << it.value();
            }
        }
        // Placeholders: one question mark per column name.
        exec(QStringLiteral("INSERT INTO Members (%1) VALUES (%2)")
                 .arg(names.join(", "), QStringList(names.size(), "?").join(", ")),
             values);
    }
    // One participation row in a compact form:
    //   "vol DATE HOURS [TRAVEL]"   volunteer hours at an event of its own
    //   "train DATE HOURS|-"        an advanced training ("-": no hours)
    //   "class DATE HOURS"          a class of course "Basic"
    //   "trip DATE", "monthly DATE", "board DATE"
    //   "xfer KIND DATE HOURS"      hours carried over ("Field_Trips": "Field Trips")
    void activity(int id, const QString& plan) {
        const QStringList p = plan.split(' ');
        const QString kind = p[0];
        // For xfer the date is the third field. For example, in "xfer Field_Trips 2024-05-01 4"
        // the date is 2024-05-01.
        const QString date = p.value(kind == "xfer" ? 2 : 1);
        // With serial at 0 and date 2024-05-01, the key is "A1 2024-05-01".
        const QString key = QStringLiteral("A%1 %2").arg(++serial).arg(date);
        // TravelHours is 0 when the plan has no fourth field.
        if (kind == "vol") {
            exec("INSERT INTO VolunteerEvents (Event, EventName, EventStart) VALUES (?, ?, ?)",
                 {key, "A", date});
            exec("INSERT INTO VolunteerEventsParticipation (MemberID, Event, EventDate, "
                 "EventHours, TravelHours) VALUES (?, ?, ?, ?, ?)",
                 {id, key, date, p[2].toDouble(), p.size() > 3 ? p[3].toDouble() : 0.0});
        } else if (kind == "train") {
            // A "-" binds a null double, so TrainingHours is stored as NULL rather than 0.
            exec("INSERT INTO AdvancedTraining (Training, TrainingName, TrainingDate, "
                 "TrainingHours) VALUES (?, 'A', ?, ?)",
                 {key, date,
                  p[2] == "-" ? QVariant(QMetaType::fromType<double>()) : p[2].toDouble()});
            exec("INSERT INTO AdvancedTrainingParticipation (MemberID, Training) VALUES (?, ?)",
                 {id, key});
        } else if (kind == "class") {
            // The first class plan creates course Basic with 40 class hours; later class plans
            // reuse it.
            if (qf::scalar(db(), "SELECT count(*) FROM Courses WHERE Course = 'Basic'").toInt() ==
                0)
                course("Basic", 40);
            exec("INSERT INTO Classes (Course, Class, ClassName, ClassDate, ClassHours) VALUES "
                 "('Basic', ?, 'A', ?, ?)",
                 {key, date, p[2].toDouble()});
            exec("INSERT INTO ClassParticipation (MemberID, Class) VALUES (?, ?)", {id, key});
        } else if (kind == "trip") {
            // Every trip gets a fixed 3 hours.
            exec("INSERT INTO FieldTrips (Trip, TripName, TripDate, TripHours) VALUES (?, 'A', ?, "
                 "3)",
                 {key, date});
            exec("INSERT INTO FieldTripParticipation (MemberID, Trip) VALUES (?, ?)", {id, key});
        } else if (kind == "monthly" || kind == "board") {
            const QString table = kind == "monthly" ? "MonthlyMeetings" : "BoardMeetings";
            // The meeting is keyed by its date. Where that date is unique, a second plan on the
            // same date reuses the meeting instead of failing.
            exec(QStringLiteral("INSERT INTO %1 (Meeting) VALUES (?) ON CONFLICT DO NOTHING")
                     .arg(table),
                 {date});
            // chopped(1) drops the trailing s, so MonthlyMeetings becomes
            // MonthlyMeetingParticipation.
            exec(QStringLiteral("INSERT INTO %1Participation (MemberID, Meeting) VALUES (?, ?)")
                     .arg(table.chopped(1)),
                 {id, date});
        } else if (kind == "xfer") {
            // Underscores stand for spaces because the plan itself is split on spaces. For
            // example, Field_Trips is stored as Field Trips.
            exec("INSERT INTO Transfer (MemberID, Type, Event, Date, Hours) VALUES "
                 "(?, 'Transfer', ?, ?, ?)",
                 {id, QString(p[1]).replace('_', ' '), date, p[3].toDouble()});
        } else {
            qFatal("unknown activity %s", qPrintable(plan));
        }
    }
    void activities(int id, const QStringList& specs) {
        for (const QString& s : specs)
            activity(id, s);
    }
    // The column name is spliced into the SQL, not bound. An absent member gives an empty string,
    // and a NULL value gives "<null>".
    QString memberColumn(int id, const QString& column) const {
        const QStringList r = rowsOf(
            db(), QStringLiteral("SELECT %1 FROM Members WHERE MemberID = ?").arg(column), {id});
        return r.value(0);
    }
    // Returns lines of the form "Year|CertificationDate", ordered by date and then year.
    QStringList certifications(int id) const {
        return rowsOf(db(),
                      "SELECT Year, CertificationDate FROM MemberCertifications WHERE MemberID = ? "
                      "ORDER BY CertificationDate, Year",
                      {id});
    }
    // rowid order is insertion order, so these lines show the order in which the milestone rows
    // were written.
    QStringList milestoneRows(int id) const {
        return rowsOf(
            db(),
            "SELECT MileStoneLevel, MilestoneDate FROM MemberMilestones WHERE MemberID = ? "
            "ORDER BY rowid",
            {id});
    }
    // Everything the evaluation writes, for before/after comparisons.
    QStringList snapshot() const {
        // Concatenates the three tables' lines, so a before/after comparison catches a change
        // anywhere in them.
        return rowsOf(db(), "SELECT MemberID, LastActive, Active, Graduated, GraduationDate, "
                            "Certified, MilestoneLevel, DateMilestoneReached FROM Members "
                            "ORDER BY MemberID") +
               rowsOf(db(), "SELECT MemberID, Year, CertificationDate FROM MemberCertifications "
                            "ORDER BY rowid") +
               rowsOf(db(), "SELECT MemberID, MileStoneLevel, MilestoneDate FROM "
                            "MemberMilestones ORDER BY rowid");
    }
    // Explains every member as the rows stand, then runs the evaluation.
    status::EvaluationResult evaluate(QStringList* progress = nullptr) {
        // Cleared so that explanations from an earlier evaluate do not linger. Each member is
        // explained before the evaluation writes anything. The error text is dropped, and an empty
        // result is stored as it is.
        explainedBefore.clear();
        for (const QString& id : rowsOf(db(), "SELECT MemberID FROM Members")) {
            QString error;
            explainedBefore[id.toInt()] = status::explainMember(*dm, id.toInt(), &error);
        }
        // The progress text is collected only when the caller passes a list.
        return status::evaluateMemberStatus(*dm, [&](const QString& t) {
            if (progress)
                *progress << t;
        });
    }
    std::map<int, std::optional<status::Explanation>> explainedBefore;

    // The explanation of a member taken before the last evaluate() agrees
    // with what the evaluation wrote: standing, LastActive, certification
    // rows and milestone rows.
    void explanationAgrees(int id) const {
        const auto it = explainedBefore.find(id);
        // Fails, and leaves this function, when the member was not explained or the explanation is
        // empty.
        QVERIFY2(it != explainedBefore.end() && it->second, "explained before the evaluation");
        const std::optional<status::Explanation>& e = it->second;
        // These lambdas put values in the text form that rowsOf returns: "1" or "0", an ISO date,
        // or "<null>".
        const auto flag = [](bool b) { return QString(b ? "1" : "0"); };
        const auto date = [](const QDate& x) { return x.isValid() ? isoDate(x) : "<null>"; };
        const QString who = QStringLiteral("member %1").arg(id);
        QVERIFY2(flag(e->activity.active) == memberColumn(id, "Active"), qPrintable(who));
        QCOMPARE(date(e->activity.lastActive), memberColumn(id, "LastActive"));
        QVERIFY2(flag(e->graduated) == memberColumn(id, "Graduated"), qPrintable(who));
        QVERIFY2(flag(e->certified) == memberColumn(id, "Certified"), qPrintable(who));
        QCOMPARE(e->milestone.level, memberColumn(id, "MilestoneLevel"));
        // Certification rows are checked only when graduation was decided. With a certification
        // note present, the expected list stays empty, so no rows may exist.
        if (e->graduation.decided) {
            QStringList certs;
            if (e->certificationNote.isEmpty())
                for (const status::WindowWalk& w : e->windows)
                    if (w.certified.isValid())
                        certs << QStringLiteral("%1|%2")
                                     .arg(w.certified.year())
                                     .arg(isoDate(w.certified));
            // Sorted so the comparison does not depend on the order of the windows.
            std::sort(certs.begin(), certs.end());
            QCOMPARE(certs, certifications(id));
        }
        // The crossings are compared in explanation order against rowid order, so the rows must be
        // written in crossing order.
        QStringList crossings;
        for (const status::Crossing& c : e->milestone.crossings)
            crossings << c.level + "|" + date(c.date);
        QCOMPARE(crossings, milestoneRows(id));
    }
};

} // namespace qf::test
