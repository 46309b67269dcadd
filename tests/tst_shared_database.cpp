// Two programs on one chapter on a PostgreSQL server: each keeps its own
// rows, a row the other changed meanwhile is not overwritten, and a
// whole-database job keeps the other's writes out while it runs.

#include "rules/recordrules.h"
#include "testsupport.h"
#include "upkeep/maintenance.h"

#include <QSqlQuery>
#include <QtTest>

using namespace qf;
using qf::test::rowsOf;

namespace {

// A chapter on the server with three members, and a second program on it.
struct TwoPrograms {
    test::Chapter first{test::Rules::Installed, EngineKind::Postgres};
    RecordingMessages secondMessages;
    TDataModuleQF second{&secondMessages};

    TwoPrograms() {
        QSqlQuery q(first.dm->database());
        for (int id : {1, 2, 3})
            if (!q.exec(QStringLiteral("INSERT INTO Members (MemberID, FirstName, LastName, "
                                       "WholeName, ReverseName) VALUES (%1, 'Ann%1', 'Lee', "
                                       "'Ann%1 Lee', 'Lee, Ann%1')")
                            .arg(id)))
                qFatal("cannot fill the chapter");
        q.exec("INSERT INTO VolunteerEventsType (EventType) VALUES ('Trail')");
        q.exec("INSERT INTO VolunteerEvents (Event, EventName, EventStart, EventType) VALUES "
               "('Trail work 3/1/2026', 'Trail work', '2026-03-01', 'Trail')");
        installRecordRules(second);
        second.state.fixedToday = QDate(2026, 12, 12);
        second.setDatabasePath(first.path);
        QString error;
        if (!second.openDatabase(&error))
            qFatal("second program: %s", qPrintable(error));
    }
};

bool editMember(Table& t, int id, const QString& column, const QString& value) {
    if (!t.isOpen() && !t.open())
        return false;
    if (!t.locate("MemberID", id) || !t.edit())
        return false;
    t.setValue(column, value);
    return true;
}

} // namespace

class TestSharedDatabase : public QObject {
    Q_OBJECT

private slots:
    void differentRowsBothWritten() {
        TwoPrograms p;
        Table& a = p.first.dm->TableMembers;
        Table& b = p.second.TableMembers;
        QVERIFY(editMember(a, 1, "Address", "1 Oak St"));
        QVERIFY(editMember(b, 2, "Address", "2 Elm St"));
        QVERIFY(a.post());
        QVERIFY(b.post());
        QVERIFY(p.first.messages.errors.isEmpty());
        QVERIFY(p.secondMessages.errors.isEmpty());
        QVERIFY(p.secondMessages.confirmations.isEmpty());
        QCOMPARE(rowsOf(p.first.dm->database(),
                        "SELECT MemberID, Address FROM Members ORDER BY MemberID"),
                 (QStringList{"1|1 Oak St", "2|2 Elm St", "3|<null>"}));
    }

    // The second write of the same row is refused and asks to reload; Yes
    // shows what the first stored, No keeps the edit for another try.
    void sameRowSecondRefused_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("keep editing") << false;
    }

    void sameRowSecondRefused() {
        QFETCH(bool, reload);
        TwoPrograms p;
        Table& a = p.first.dm->TableMembers;
        Table& b = p.second.TableMembers;
        QVERIFY(a.open());
        QVERIFY(b.open());
        QVERIFY(editMember(a, 1, "Address", "1 Oak St"));
        QVERIFY(a.post());
        QVERIFY(editMember(b, 1, "City", "Salem"));
        p.secondMessages.answers = {reload};
        QVERIFY(!b.post());
        QCOMPARE(p.secondMessages.confirmations,
                 QStringList{"This member was changed by another record keeper since you "
                             "opened it. Reload?"});
        QCOMPARE(rowsOf(p.first.dm->database(), "SELECT Address, City FROM Members WHERE "
                                                "MemberID = 1"),
                 QStringList{"1 Oak St|<null>"});
        if (reload) {
            QCOMPARE(b.state(), DataSetState::Browse);
            QCOMPARE(b.value("MemberID").toInt(), 1);
            QCOMPARE(b.value("Address").toString(), QString("1 Oak St"));
            // Now the row is the stored one: the change goes through.
            QVERIFY(editMember(b, 1, "City", "Salem"));
            QVERIFY(b.post());
            QCOMPARE(rowsOf(p.first.dm->database(), "SELECT Address, City FROM Members WHERE "
                                                    "MemberID = 1"),
                     QStringList{"1 Oak St|Salem"});
        } else {
            QCOMPARE(b.state(), DataSetState::Edit);
            QCOMPARE(b.value("City").toString(), QString("Salem"));
        }
        // The first program's next write of its row meets the second's
        // change only when the second wrote one.
        QVERIFY(editMember(a, 1, "ZipCode", "97301"));
        QCOMPARE(a.post(), !reload);
    }

    // A row of another table says "record".
    void otherTableSaysRecord() {
        TwoPrograms p;
        Table& a = p.first.dm->TableVolunteerEvents;
        Table& b = p.second.TableVolunteerEvents;
        QVERIFY(a.open());
        QVERIFY(b.open());
        QVERIFY(a.edit());
        a.setValue("Comments", "North trail");
        QVERIFY(a.post());
        QVERIFY(b.edit());
        b.setValue("Comments", "South trail");
        p.secondMessages.answers = {false};
        QVERIFY(!b.post());
        QCOMPARE(p.secondMessages.confirmations,
                 QStringList{"This record was changed by another record keeper since you "
                             "opened it. Reload?"});
        QCOMPARE(rowsOf(p.first.dm->database(), "SELECT Comments FROM VolunteerEvents"),
                 QStringList{"North trail"});
    }

    // While one program runs a whole-database job, the other's writes and
    // jobs wait and then say the chapter is in use; afterwards they go on.
    void jobKeepsOthersOut_data() {
        QTest::addColumn<QString>("other");
        QTest::newRow("a row written") << "row";
        QTest::newRow("another job") << "job";
        QTest::newRow("certification reset") << "reset";
    }

    void jobKeepsOthersOut() {
        QFETCH(QString, other);
        const bool otherIsJob = other == QLatin1String("job");
        qputenv("QUILLFERN_BUSY_TIMEOUT_MS", "200");
        TwoPrograms p;
        qunsetenv("QUILLFERN_BUSY_TIMEOUT_MS");
        QSqlQuery(p.first.dm->database()).exec("UPDATE Members SET Certified = 1");
        QVERIFY(p.first.dm->beginTransaction(UnitKind::AllOrNothing));
        Table& b = p.second.TableMembers;
        if (other == QLatin1String("reset")) {
            // It would otherwise slip in between an evaluation's reading
            // and its writing.
            p.secondMessages.defaultAnswer = true;
            QVERIFY(!maintenance::resetCertification(p.second));
            QCOMPARE(rowsOf(p.first.dm->database(), "SELECT count(*) FROM Members WHERE "
                                                    "Certified = 1"),
                     QStringList{"3"});
        } else if (otherIsJob) {
            QVERIFY(!p.second.beginTransaction(UnitKind::AllOrNothing));
        } else {
            QVERIFY(editMember(b, 2, "Address", "2 Elm St"));
            QVERIFY(!b.post());
            QCOMPARE(b.state(), DataSetState::Edit);
        }
        QCOMPARE(p.secondMessages.errors, QStringList{BusyMessage});
        QVERIFY(p.first.dm->commit());
        p.secondMessages.clear();
        if (other == QLatin1String("reset")) {
            QVERIFY(maintenance::resetCertification(p.second));
            QCOMPARE(rowsOf(p.first.dm->database(), "SELECT count(*) FROM Members WHERE "
                                                    "Certified = 1"),
                     QStringList{"0"});
        } else if (otherIsJob) {
            QVERIFY(p.second.beginTransaction(UnitKind::AllOrNothing));
            QVERIFY(p.second.commit());
        } else {
            QVERIFY(b.post());
        }
        QVERIFY(p.secondMessages.errors.isEmpty());
    }

    // A row the other program deleted meanwhile is said to be deleted, not
    // changed, and is not written again.
    void deletedRowSaysDeleted() {
        TwoPrograms p;
        Table& b = p.second.TableMembers;
        QVERIFY(editMember(b, 2, "Address", "2 Elm St"));
        QSqlQuery(p.first.dm->database()).exec("DELETE FROM Members WHERE MemberID = 2");
        p.secondMessages.answers = {false};
        QVERIFY(!b.post());
        QCOMPARE(p.secondMessages.confirmations,
                 QStringList{"This member was deleted by another record keeper since you opened "
                             "it. Reload?"});
        QCOMPARE(rowsOf(p.first.dm->database(), "SELECT MemberID FROM Members ORDER BY MemberID"),
                 (QStringList{"1", "3"}));
    }

    // Two programs adding the same row at once: the second waits for the
    // first's write and then finds the row there, as in a file, instead of
    // both finding it free and the chapter holding it twice.
    void sameNewRowNotAddedTwice() {
        qputenv("QUILLFERN_BUSY_TIMEOUT_MS", "200");
        TwoPrograms p;
        qunsetenv("QUILLFERN_BUSY_TIMEOUT_MS");
        auto add = [](TDataModuleQF& dm) {
            Table& t = dm.TableVolunteerEventsParticipation;
            if (!t.isOpen() && !t.open())
                return false;
            if (!t.append())
                return false;
            t.setValue("MemberID", 1);
            t.setValue("Event", "Trail work 3/1/2026");
            t.setValue("EventDate", QDate(2026, 3, 1));
            t.setValue("EventHours", 2);
            if (t.post())
                return true;
            t.cancel();
            return false;
        };
        QVERIFY(p.first.dm->beginTransaction());
        QVERIFY(add(*p.first.dm));
        QVERIFY(!add(p.second));
        QCOMPARE(p.secondMessages.errors, QStringList{BusyMessage});
        QVERIFY(p.first.dm->commit());
        p.secondMessages.clear();
        QVERIFY(!add(p.second));
        QVERIFY(!p.secondMessages.errors.isEmpty());
        QCOMPARE(
            rowsOf(p.first.dm->database(), "SELECT count(*) FROM VolunteerEventsParticipation"),
            QStringList{"1"});
    }

    // Ordinary writes of two programs share the chapter: neither waits for
    // the other's unit of rows.
    void rowUnitsShare() {
        TwoPrograms p;
        QVERIFY(p.first.dm->beginTransaction());
        QVERIFY(editMember(p.second.TableMembers, 3, "Address", "3 Ash St"));
        QVERIFY(p.second.TableMembers.post());
        QVERIFY(p.first.dm->commit());
        QVERIFY(p.secondMessages.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSharedDatabase)
#include "tst_shared_database.moc"
