/*
 * The data module gives one main and one synch connection unique names, builds every table object
 * on the main one and wires them together: shared unit state by pointer, default orders, the
 * message sink, master links and derived hour columns. openDatabase resolves the path, creates the
 * default file when it is missing, opens it and clears leftovers when writable. beginTransaction,
 * commit and rollback keep a depth counter and a stack of unit kinds: depth 0 starts a real
 * transaction, deeper levels are savepoints named qfunit plus the depth before the increment. The
 * table objects read m_unitDepth and m_wholeUnit through pointers, so both must change in step
 * with every begin and end.
 */
#include "store/datamodule.h"

#include "store/chapterdb.h"
#include "store/dbpack.h"
#include "store/engine.h"
#include "store/leftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qf {

namespace {
// Id128 gives 32 hex digits without braces, so each instance gets connection names of its own and
// two modules in one process never share a QSqlDatabase connection.
QString uniqueConnection(const char* prefix) {
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

// Members are built in declaration order, so the connection names and m_messages are ready before
// any table object takes m_connection; m_messages falls back to m_silent and is never null.
TDataModuleQF::TDataModuleQF(Messages* messages)
    : m_connection(uniqueConnection("qf_main_")), m_synchConnection(uniqueConnection("qf_synch_")),
      m_messages(messages ? messages : &m_silent),
      TableMembers("TableMembers", "Members", m_connection),
      TableContacts("TableContacts", "Contacts", m_connection),
      TableFriends("TableFriends", "Friends", m_connection),
      TableStates("TableStates", "States", m_connection),
      TableApplicants("TableApplicants", "Applications", m_connection),
      TableContactExpertise("TableContactExpertise", "ContactExpertise", m_connection),
      TableContactExpertiseLevels("TableContactExpertiseLevels", "ContactExpertiseLevels",
                                  m_connection),
      TableInterests("TableInterests", "Interests", m_connection),
      TableInterestLevels("TableInterestLevels", "InterestLevels", m_connection),
      TableCourses("TableCourses", "Courses", m_connection),
      TableClasses("TableClasses", "Classes", m_connection),
      TableAdvancedTraining("TableAdvancedTraining", "AdvancedTraining", m_connection),
      TableFieldTrips("TableFieldTrips", "FieldTrips", m_connection),
      TableVolunteerEvents("TableVolunteerEvents", "VolunteerEvents", m_connection),
      TableVolunteerEventsType("TableVolunteerEventsType", "VolunteerEventsType", m_connection),
      TableMonthlyMeetings("TableMonthlyMeetings", "MonthlyMeetings", m_connection),
      TableBoardMeetings("TableBoardMeetings", "BoardMeetings", m_connection),
      TableOfficers("TableOfficers", "Officers", m_connection),
      TableCommittee("TableCommittee", "Committees", m_connection),
      TableDonations("TableDonations", "Donations", m_connection),
      TableClassParticipation("TableClassParticipation", "ClassParticipation", m_connection),
      TableClassMakeUp("TableClassMakeUp", "ClassMakeUp", m_connection),
      TableAdvancedTrainingParticipation("TableAdvancedTrainingParticipation",
                                         "AdvancedTrainingParticipation", m_connection),
      TableFieldTripParticipation("TableFieldTripParticipation", "FieldTripParticipation",
                                  m_connection),
      TableVolunteerEventsParticipation("TableVolunteerEventsParticipation",
                                        "VolunteerEventsParticipation", m_connection),
      TableMonthlyMeetingParticipation("TableMonthlyMeetingParticipation",
                                       "MonthlyMeetingParticipation", m_connection),
      TableBoardMeetingParticipation("TableBoardMeetingParticipation", "BoardMeetingParticipation",
                                     m_connection),
      TableTransfer("TableTransfer", "Transfer", m_connection),
      TableNonMembers("TableNonMembers", "NonMembers", m_connection),
      TableMemberCertifications("TableMemberCertifications", "MemberCertifications", m_connection),
      TableMemberMilestones("TableMemberMilestones", "MemberMilestones", m_connection),
      TableVolunteerEventsAlt("TableVolunteerEventsAlt", "VolunteerEventsAlt", m_connection),
      TableAdvancedTrainingAlt("TableAdvancedTrainingAlt", "AdvancedTrainingAlt", m_connection),
      TableLocal("TableLocal", "LocalInformation", m_connection),
      QuerySearch("QuerySearch", m_connection), QueryHours("QueryHours", m_connection),
      QueryCommand(m_connection), TableTemp("TableTemp", {}, m_connection),
      TableSynch("TableSynch", {}, m_synchConnection), ClientDataSetTemp("ClientDataSetTemp"),
      ClientDataSetTemp2("ClientDataSetTemp2"), ClientDataSetAnnual("ClientDataSetAnnual") {
    // TableTemp and TableSynch are left out, so every loop over m_tables (closeAllTables,
    // tableFor, setMessages) skips them and each is handled by name.
    m_tables = {&TableMembers,
                &TableContacts,
                &TableFriends,
                &TableStates,
                &TableApplicants,
                &TableContactExpertise,
                &TableContactExpertiseLevels,
                &TableInterests,
                &TableInterestLevels,
                &TableCourses,
                &TableClasses,
                &TableAdvancedTraining,
                &TableFieldTrips,
                &TableVolunteerEvents,
                &TableVolunteerEventsType,
                &TableMonthlyMeetings,
                &TableBoardMeetings,
                &TableOfficers,
                &TableCommittee,
                &TableDonations,
                &TableClassParticipation,
                &TableClassMakeUp,
                &TableAdvancedTrainingParticipation,
                &TableFieldTripParticipation,
                &TableVolunteerEventsParticipation,
                &TableMonthlyMeetingParticipation,
                &TableBoardMeetingParticipation,
                &TableTransfer,
                &TableNonMembers,
                &TableMemberCertifications,
                &TableMemberMilestones,
                &TableVolunteerEventsAlt,
                &TableAdvancedTrainingAlt,
                &TableLocal};

    // Default orders: "" = the stored order, "PrimaryKey" = the key order.
    const QList<QPair<Table*, QStringList>> orders = {
        {&TableMembers, {"LastName", "FirstName"}},
        {&TableContacts, {"FirstName", "LastName"}},
        {&TableApplicants, {"ApplicationID"}},
        {&TableContactExpertise, {"Expertise"}},
        {&TableInterests, {"Interest"}},
        {&TableCourses, {"CourseDate"}},
        {&TableClasses, {"Course", "Class"}},
        {&TableAdvancedTraining, {"Training"}},
        {&TableFieldTrips, {"Trip"}},
        {&TableVolunteerEvents, {"Event"}},
        {&TableAdvancedTrainingParticipation, {"MemberID", "Training"}},
        {&TableTransfer, {"MemberID"}},
        {&TableNonMembers, {"MemberID"}},
        {&TableVolunteerEventsAlt, {"MemberID", "Event"}},
        {&TableAdvancedTrainingAlt, {"MemberID", "Training"}},
    };
    // Every table object reads the depth and the whole-unit flag through pointers to this module's
    // fields, so it sees the current unit without being told when one begins or ends.
    for (Table* t : m_tables) {
        t->setOuterUnits(&m_unitDepth);
        t->setWholeUnit(&m_wholeUnit);
    }
    TableTemp.setOuterUnits(&m_unitDepth);
    TableTemp.setWholeUnit(&m_wholeUnit);
    // A table listed in orders takes its columns; the three stored-order tables keep an empty
    // list; any other table gets its definition's keyOrder. For example TableOfficers is unlisted
    // and gets keyOrder, while TableFriends gets an empty list and keeps stored order.
    for (Table* t : m_tables) {
        QStringList order;
        bool found = false;
        for (const auto& [tab, cols] : orders)
            if (tab == t) {
                order = cols;
                found = true;
            }
        const bool stored = t == &TableFriends || t == &TableStates || t == &TableLocal;
        if (!found && !stored)
            order = t->tableDef()->keyOrder;
        // The default is kept so that closeAllTables can put it back after a caller changes the
        // order.
        t->setDefaultOrder(order);
        t->setOrder(order);
        t->setMessages(m_messages);
    }
    TableTemp.setMessages(m_messages);
    TableSynch.setMessages(m_messages);
    QuerySearch.setMessages(m_messages);
    QueryHours.setMessages(m_messages);
    QueryCommand.setMessages(m_messages);
    // QuerySearch's text is fixed here; QueryHours gets no SQL in this file.
    QuerySearch.setSql("select FirstName,LastName,Organization,Address,City,ZipCode from Friends");

    // Each detail table is linked to its master by the named columns; the loop below links
    // fourteen tables to TableMembers on MemberID.
    TableContactExpertiseLevels.setMasterLink(&TableContacts, "ContactID", "ContactID");
    TableClasses.setMasterLink(&TableCourses, "Course", "Course");
    TableDonations.setMasterLink(&TableFriends, "FriendID", "FriendID");
    for (Table* t : {&TableInterestLevels, &TableClassParticipation, &TableClassMakeUp,
                     &TableAdvancedTrainingParticipation, &TableFieldTripParticipation,
                     &TableVolunteerEventsParticipation, &TableMonthlyMeetingParticipation,
                     &TableBoardMeetingParticipation, &TableTransfer, &TableNonMembers,
                     &TableMemberCertifications, &TableMemberMilestones, &TableVolunteerEventsAlt,
                     &TableAdvancedTrainingAlt})
        t->setMasterLink(&TableMembers, "MemberID", "MemberID");

    // Each subquery looks up the hours of the class, training or trip that the participation row,
    // aliased t, refers to.
    TableClassParticipation.addDerivedField(
        "Hours", FieldType::Real, "(select c.ClassHours from Classes c where c.Class = t.Class)");
    TableAdvancedTrainingParticipation.addDerivedField(
        "Hours", FieldType::Real,
        "(select a.TrainingHours from AdvancedTraining a where a.Training = t.Training)");
    TableFieldTripParticipation.addDerivedField(
        "Hours", FieldType::Real, "(select f.TripHours from FieldTrips f where f.Trip = t.Trip)");
}

// Tables are closed before their connections are removed: first the synch connection, then the
// main one.
TDataModuleQF::~TDataModuleQF() {
    closeAllTables();
    closeSynch();
    closeConnection(m_connection);
}

// A null sink falls back to m_silent; unlike the constructor, this also reaches the three
// in-memory datasets.
void TDataModuleQF::setMessages(Messages* m) {
    m_messages = m ? m : &m_silent;
    for (Table* t : m_tables)
        t->setMessages(m_messages);
    for (Dataset* d : std::initializer_list<Dataset*>{&TableTemp, &TableSynch, &QuerySearch,
                                                      &QueryHours, &ClientDataSetTemp,
                                                      &ClientDataSetTemp2, &ClientDataSetAnnual})
        d->setMessages(m_messages);
    QueryCommand.setMessages(m_messages);
}

// The path is recorded even when reading fails, but m_settings and the options change only after a
// successful read, so a failed read leaves the previous settings in force.
bool TDataModuleQF::loadSettings(const QString& settingsPath, QString* error) {
    m_settingsPath = settingsPath;
    Settings s;
    if (!readSettings(settingsPath, s, error))
        return false;
    m_settings = s;
    applyOptions(m_settings, state.options);
    return true;
}

// A path set through setDatabasePath wins; an empty one means the settings' path.
QString TDataModuleQF::databasePath() const {
    return m_databasePath.isEmpty() ? m_settings.databasePath : m_databasePath;
}

// Whatever was open is closed first. A server address skips creation, the writability check and
// leftover removal, so on a server only the mode makes the connection read-only.
bool TDataModuleQF::openDatabase(QString* error, OpenMode mode) {
    closeDatabase();
    const QString path = databasePath();
    if (isServerLocation(path)) {
        if (!openChapterDatabase(m_connection, path, mode, error, &m_version))
            return false;
        m_readOnly = mode == OpenMode::ReadOnly;
        return true;
    }
    // Creation happens only when the file is missing and is the default location, compared by
    // absolute path; a missing file elsewhere goes on to openChapterDatabase, which reports the
    // failure.
    if (!QFileInfo::exists(path) &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(defaultDatabasePath()).absoluteFilePath()) {
        if (!createChapterDatabase(path, error))
            return false;
    }
    if (!openChapterDatabase(m_connection, path, mode, error, &m_version))
        return false;
    // A file that cannot be written counts as read-only even when ReadWrite was asked for;
    // beginTransaction relies on this flag to skip the write lock.
    m_readOnly = mode == OpenMode::ReadOnly || !notWritableReason(path).isEmpty();
    // What a job killed halfway left beside the file goes now.
    if (!m_readOnly)
        removeLeftovers(path);
    return true;
}

// Statements are cleared first because they belong to this connection. Any open unit is abandoned
// with the connection, so the depth and kinds start again from zero.
void TDataModuleQF::closeDatabase() {
    statements.clear();
    closeAllTables();
    TableTemp.close();
    QuerySearch.close();
    QueryHours.close();
    closeConnection(m_connection);
    m_version.clear();
    m_unitDepth = 0;
    m_unitKinds.clear();
    m_wholeUnit = false;
}

bool TDataModuleQF::isConnected() const {
    return database().isOpen();
}

// The false argument asks for no open attempt: with no open connection the handle is closed, and
// isConnected reports false.
QSqlDatabase TDataModuleQF::database() const {
    return QSqlDatabase::database(m_connection, false);
}

const Engine& TDataModuleQF::engine() const {
    return engineOf(database());
}

QString sqlName(const TDataModuleQF& dm, const QString& name) {
    return dm.engine().name(name);
}

// The synch connection is always read-only, whatever mode the main one has.
bool TDataModuleQF::openSynch(const QString& path, QString* error, QString* version) {
    closeSynch();
    return openChapterDatabase(m_synchConnection, path, OpenMode::ReadOnly, error, version);
}

void TDataModuleQF::closeSynch() {
    TableSynch.close();
    closeConnection(m_synchConnection);
}

QSqlDatabase TDataModuleQF::synchDatabase() const {
    return QSqlDatabase::database(m_synchConnection, false);
}

// Units nest: the outermost is the transaction, the inner ones savepoints
// inside it, so a job that is one unit can run inside a larger one.
bool TDataModuleQF::beginTransaction(UnitKind kind) {
    // Trace: the first begin at depth 0 starts a transaction and the depth becomes 1; a second
    // begin makes savepoint qfunit1 and the depth becomes 2; a third makes qfunit2.
    QSqlDatabase db = database();
    if (m_unitDepth > 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT qfunit%1").arg(m_unitDepth))) {
            m_messages->error(engineMessage(q.lastError()));
            return false;
        }
    } else if (m_readOnly) {
        // A read-only connection gets a plain driver transaction with no write lock.
        if (!db.transaction()) {
            m_messages->error(engineMessage(db.lastError()));
            return false;
        }
    } else {
        // The write lock is taken at the start, where the engine waits for
        // another program's lock: a transaction that had read first and
        // then wanted to write would be refused at once instead.
        const Engine& engine = engineOf(db);
        QSqlQuery q(db);
        if (!q.exec(engine.beginWriting())) {
            m_messages->error(engineMessage(q.lastError()));
            return false;
        }
        // A job that is one unit over the whole chapter keeps other
        // programs' writes out until it ends; other units share the chapter.
        const QString lock =
            kind == UnitKind::AllOrNothing ? engine.lockForJob() : engine.lockForWrite();
        // An empty lock statement means the engine needs none. If the lock fails, the transaction
        // just begun is rolled back directly and the depth is left as it was.
        if (!lock.isEmpty() && !q.exec(lock)) {
            m_messages->error(engineMessage(q.lastError()));
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    // Unit state changes only after the engine has accepted the begin; m_wholeUnit always reflects
    // the innermost unit.
    ++m_unitDepth;
    m_unitKinds.append(kind);
    m_wholeUnit = kind == UnitKind::AllOrNothing;
    return true;
}

// Pops the innermost kind, so the whole-unit flag falls back to the enclosing unit's kind, or to
// false when none is left.
void TDataModuleQF::unitEnded() {
    if (!m_unitKinds.isEmpty())
        m_unitKinds.removeLast();
    m_wholeUnit = !m_unitKinds.isEmpty() && m_unitKinds.last() == UnitKind::AllOrNothing;
}

// The depth drops before any statement runs: at depth 2 it becomes 1 and releases qfunit1, the
// savepoint made at that depth; at depth 1 it becomes 0 and the transaction commits. A failed
// release or commit still leaves the unit counted as ended.
bool TDataModuleQF::commit() {
    if (m_unitDepth <= 0)
        return true;
    QSqlDatabase db = database();
    --m_unitDepth;
    unitEnded();
    if (m_unitDepth > 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("RELEASE qfunit%1").arg(m_unitDepth))) {
            m_messages->error(engineMessage(q.lastError()));
            return false;
        }
        return true;
    }
    if (!db.commit()) {
        m_messages->error(engineMessage(db.lastError()));
        db.rollback();
        return false;
    }
    return true;
}

// ROLLBACK TO leaves the savepoint in place, so it is released afterwards to keep the savepoint
// names in step with the depth; errors here are not reported.
void TDataModuleQF::rollback() {
    if (m_unitDepth <= 0)
        return;
    QSqlDatabase db = database();
    --m_unitDepth;
    unitEnded();
    if (m_unitDepth > 0) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK TO qfunit%1").arg(m_unitDepth));
        q.exec(QStringLiteral("RELEASE qfunit%1").arg(m_unitDepth));
        return;
    }
    db.rollback();
}

// This needs at least one savepoint, which means depth 2 or more. The innermost one is
// qfunit(depth-1), so at depth 3 qfunit2 is released and made again. The kinds stay unchanged, so
// the new unit has the same kind as the old.
bool TDataModuleQF::renewUnit() {
    if (m_unitDepth <= 1)
        return false;
    const QString name = QStringLiteral("qfunit%1").arg(m_unitDepth - 1);
    QSqlDatabase db = database();
    QSqlQuery q(db);
    // A server takes both statements in one message; a file's driver runs
    // one statement an exec.
    const bool ok = engineOf(db).kind() == EngineKind::Postgres
                        ? q.exec(QStringLiteral("RELEASE %1; SAVEPOINT %1").arg(name))
                        : q.exec(QStringLiteral("RELEASE %1").arg(name)) &&
                              q.exec(QStringLiteral("SAVEPOINT %1").arg(name));
    if (!ok)
        m_messages->error(engineMessage(q.lastError()));
    return ok;
}

// ROLLBACK TO keeps the savepoint, so the inner unit stays open and the depth is not changed.
bool TDataModuleQF::undoUnit() {
    if (m_unitDepth <= 1)
        return false;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("ROLLBACK TO qfunit%1").arg(m_unitDepth - 1))) {
        m_messages->error(engineMessage(q.lastError()));
        return false;
    }
    return true;
}

// Names are matched without regard to letter case; the names of TableTemp and TableSynch, or any
// unknown name, give nullptr.
Table* TDataModuleQF::tableFor(const QString& tableName) const {
    for (Table* t : m_tables)
        if (t->tableName().compare(tableName, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

// Only the tables in m_tables are covered; closeDatabase closes TableTemp separately.
void TDataModuleQF::closeAllTables() {
    for (Table* t : m_tables) {
        t->close();
        t->restoreDefaultOrder();
    }
}

// The mode is captured before the close so that a reopen gets the same mode. The file is packed
// while closed and reopened only if it was open before; a failed reopen is reported, but the pack
// message is still returned.
QString TDataModuleQF::DatabasePack() {
    const bool wasOpen = isConnected();
    const OpenMode mode = m_readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite;
    closeDatabase();
    const QString message = packMessage(packDatabaseFile(databasePath()));
    m_messages->information(message);
    if (wasOpen) {
        QString err;
        if (!openDatabase(&err, mode))
            m_messages->error(err);
    }
    return message;
}

} // namespace qf
