#pragma once
// The data module: owner of the settings, the connections, every table
// object, the shared queries and the in-memory result sets, for the whole
// run. Record rules are hooks on its table objects, installed from above.

#include "store/chapterdb.h"
#include "store/memdataset.h"
#include "store/messages.h"
#include "store/programstate.h"
#include "store/query.h"
#include "store/settings.h"
#include "store/statementcache.h"
#include "store/table.h"

#include <QList>

namespace qf {

class Engine;

// How the writes inside a unit of work are undone (beginTransaction).
enum class UnitKind { RowByRow, AllOrNothing };

class TDataModuleQF {
    // Declared first: the table objects are built on these.
    QString m_connection, m_synchConnection;
    SilentMessages m_silent;
    Messages* m_messages;

public:
    // Bare table objects: whoever composes the program installs the record
    // rules on them (rules::installRecordRules).
    explicit TDataModuleQF(Messages* messages = nullptr);
    ~TDataModuleQF();
    TDataModuleQF(const TDataModuleQF&) = delete;
    TDataModuleQF& operator=(const TDataModuleQF&) = delete;

    // Reads the settings file into settings() and the options of state().
    // Returns false with *error when the file exists but cannot be read.
    bool loadSettings(const QString& settingsPath, QString* error);
    const QString& settingsPath() const { return m_settingsPath; }
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    // The database file to use: the settings' unless overridden (--db).
    void setDatabasePath(const QString& path) { m_databasePath = path; }
    QString databasePath() const;

    // Opens the main connection. When the file is missing and is the
    // default location, an empty chapter database is created there first.
    bool openDatabase(QString* error, OpenMode mode = OpenMode::ReadWrite);
    void closeDatabase();
    bool isConnected() const;
    bool isReadOnly() const { return m_readOnly; }
    QString databaseVersion() const { return m_version; }
    QSqlDatabase database() const;
    const QString& connectionName() const { return m_connection; }
    // The engine of the main connection (SQLite when none is open).
    const Engine& engine() const;

    // The second connection, to another file of the same structure, opened
    // read-only; *version receives the file's stored version.
    bool openSynch(const QString& path, QString* error, QString* version = nullptr);
    void closeSynch();
    QSqlDatabase synchDatabase() const;

    // One unit of work over many writes (the table objects' own writes nest
    // inside it, and so does a unit begun inside another). Each row written
    // inside it is a savepoint of its own, so that a refused row is undone
    // alone and the unit may go on. A job that ends at the first refused row
    // and rolls the whole unit back says AllOrNothing: its rows are then
    // written without a savepoint each (the unit is their undo).
    bool beginTransaction(UnitKind kind = UnitKind::RowByRow);
    bool commit();
    void rollback();
    // For a unit inside another: keeps what the inner unit wrote and begins
    // a new one of the same kind in its place, in one step (one round trip
    // to a server); and undoes what it wrote, the unit staying open. A pass
    // that makes each of its rows such a unit pays one statement a row for
    // its undo instead of two.
    bool renewUnit();
    bool undoUnit();

    // Compacts and repairs the database file and reports the outcome as an
    // information message; returns that message.
    QString DatabasePack();

    Messages* messages() const { return m_messages; }
    void setMessages(Messages* m);

    ProgramState state;

    // Table objects, one per table.
    Table TableMembers, TableContacts, TableFriends, TableStates, TableApplicants,
        TableContactExpertise, TableContactExpertiseLevels, TableInterests, TableInterestLevels,
        TableCourses, TableClasses, TableAdvancedTraining, TableFieldTrips, TableVolunteerEvents,
        TableVolunteerEventsType, TableMonthlyMeetings, TableBoardMeetings, TableOfficers,
        TableCommittee, TableDonations, TableClassParticipation, TableClassMakeUp,
        TableAdvancedTrainingParticipation, TableFieldTripParticipation,
        TableVolunteerEventsParticipation, TableMonthlyMeetingParticipation,
        TableBoardMeetingParticipation, TableTransfer, TableNonMembers, TableMemberCertifications,
        TableMemberMilestones, TableVolunteerEventsAlt, TableAdvancedTrainingAlt, TableLocal;

    Query QuerySearch, QueryHours;
    // Statements of the main connection that rules run for every row.
    StatementCache statements;
    Command QueryCommand;
    Table TableTemp, TableSynch;
    MemDataSet ClientDataSetTemp, ClientDataSetTemp2, ClientDataSetAnnual;

    // Every table object of the main connection (not TableTemp/TableSynch).
    const QList<Table*>& tables() const { return m_tables; }
    // The table object of a table, by table name (any letter case).
    Table* tableFor(const QString& tableName) const;
    // Restores every table object's default order and closes it.
    void closeAllTables();

private:
    QString m_settingsPath;
    Settings m_settings;
    QString m_databasePath;
    QString m_version;
    bool m_readOnly = false;
    int m_unitDepth = 0;
    // The kind of every open unit, the innermost last, and whether the
    // innermost is all or nothing (read by the table objects).
    QList<UnitKind> m_unitKinds;
    bool m_wholeUnit = false;
    void unitEnded();
    QList<Table*> m_tables;
};

// A table or column name as the main connection's engine writes it.
QString sqlName(const TDataModuleQF& dm, const QString& name);

} // namespace qf
