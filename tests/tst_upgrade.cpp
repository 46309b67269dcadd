// The carry-over of an older chapter database: every version's rows arrive
// in their own columns, the members' notes are assembled, the settings file
// gets what older versions kept in the database, and a failure leaves the
// old file, the target and the settings file as they were.

#include "oldchapter.h"
#include "rules/names.h"
#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/inifile.h"
#include "store/schema.h"
#include "testsupport.h"
#include "upgrade/carryover.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace qf;
using namespace qf::upgrade;
using qf::test::OldChapterFile;

namespace {

using Rows = QMap<QString, QList<QVariantMap>>; // table -> rows in insert order

// Adds the columns the carry-over derives from a person's names and address, so expected rows
// match what it computes. These are the three name forms from rules::deriveNames, with friendNames
// set for the Friends row, and CityStateZip.
QVariantMap person(QVariantMap v, bool friendNames = false) {
    const auto n =
        rules::deriveNames(v.value("FirstName").toString(), v.value("LastName").toString(),
                           v.value("Prefix"), v.value("Suffix"), friendNames);
    v.insert("ReverseName", n.reverseName);
    v.insert("WholeName", n.wholeName);
    v.insert("PrefixName", n.prefixName);
    const QVariant csz = rules::cityStateZip(v.value("City"), v.value("State"), v.value("ZipCode"));
    // A null CityStateZip is left out, so the column's expected value stays null.
    if (!csz.isNull())
        v.insert("CityStateZip", csz);
    return v;
}

// A small chapter with a row in every copied table: names with quotes and
// letters beyond ASCII, a member with notes and one without, a friend with
// every column filled.
Rows sampleRows(const QString& version) {
    Rows r;
    const QDate d(2019, 3, 14);
    // The sample values carry quotes, apostrophes, letters beyond ASCII and a CR LF in the notes,
    // all of which must survive the copy.
    r["Applications"] << person({{"ApplicationID", 3},
                                 {"Prefix", "Mr."},
                                 {"FirstName", "Seán"},
                                 {"LastName", "O'Neill"},
                                 {"Address", "1 \"Quay\" Rd"},
                                 {"City", "Galway"},
                                 {"State", "IL"},
                                 {"ZipCode", "62701-"},
                                 {"Email", "sean@example.org"},
                                 {"Notes", "Line one\r\nline two"},
                                 {"ApplicationReceived", d},
                                 {"Course", "Basic 2019"}});
    r["Contacts"] << person({{"ContactID", 1},
                             {"FirstName", "Zoë"},
                             {"LastName", "Ångström"},
                             {"Organization", "Fenmark Ölwerke"},
                             {"HomePhone", "(217)555-0101"},
                             {"WorkPhone", "555-0102"},
                             {"Email", "zoe@example.org"},
                             {"Volunteer", true},
                             {"Training", false},
                             {"Class", true},
                             {"FieldTrip", false},
                             {"Notes", "Speaks on \"wetlands\""}});
    r["Friends"] << person({{"FriendID", 1},
                            {"FirstName", "Ann"},
                            {"LastName", "D'Arcy"},
                            {"Suffix", "Jr."},
                            {"Organization", "Friends of the Fen"},
                            {"Address", "9 Elm"},
                            {"City", "Urbana"},
                            {"State", "IL"},
                            {"ZipCode", "61801-1234"},
                            {"Email", "ann@example.org"},
                            {"Phone", "(217)555-0199"},
                            {"Provides", "Boats"},
                            {"Notes", "Every spring"},
                            {"Newsletter", true}},
                           true);
    QVariantMap m1 = person({{"MemberID", 1},
                             {"FirstName", "José"},
                             {"LastName", "Núñez"},
                             {"Address", "12 Oak"},
                             {"City", "Urbana"},
                             {"State", "IL"},
                             {"ZipCode", "61801-"},
                             {"HomePhone", "(217)555-0111"},
                             {"Education", "College"},
                             {"Gender", "Male"},
                             {"DateOfBirth", QDate(1950, 2, 28)},
                             {"Course", "Basic 2019"},
                             {"Graduated", true},
                             {"GraduationDate", QDate(2019, 6, 1)},
                             {"Active", true},
                             {"Certified", false},
                             {"Notes", "Knows the \"old\" trails"},
                             {"MilestoneLevel", "Bronze"},
                             {"DateMilestoneReached", QDate(2020, 1, 2)},
                             {"LastActive", QDate(2020, 5, 5)},
                             {"DateJoined", QDate(2019, 1, 1)},
                             {"CurrentWaiver", true},
                             {"MemberLeft", false}});
    // The second member fills only a few columns, so the defaults that the members' rules add are
    // checked against this row.
    QVariantMap m2 = person({{"MemberID", 2},
                             {"FirstName", "Mary"},
                             {"LastName", "O'Hara"},
                             {"DateJoined", QDate(2019, 1, 1)},
                             {"Active", false},
                             {"MemberLeft", true}});
    // A 1.6 file keeps skills, organizations and expectations in columns of their own, which the
    // carry-over folds into Notes.
    if (version == "1.6") {
        m1.insert("Skills", "Birding");
        m1.insert("Organizations", "Audubon");
        m2.insert("Expectations", "Meet people");
    }
    // A 2.2 file has BackgroundCheck, and its notes already start with a section heading, so they
    // are expected unchanged.
    if (version == "2.2") {
        m1.insert("BackgroundCheck", true);
        m1.insert("Notes", "Miscellaneous Notes: \rAlready sectioned");
    }
    r["Members"] << m1 << m2;
    // The Training, Class, Trip, Event and Meeting values are the keys that the participation rows
    // below refer to.
    r["AdvancedTraining"] << QVariantMap{{"Training", "Owls 3/14/2019"},
                                         {"TrainingName", "Owls"},
                                         {"TrainingDate", d},
                                         {"TrainingHours", 2.25},
                                         {"Location", "Café Hall"},
                                         {"Committee1", "José Núñez"},
                                         {"Contact1", "Zoë Ångström"},
                                         {"Comments", "Bring \"gloves\""}};
    r["AdvancedTrainingParticipation"]
        << QVariantMap{{"MemberID", 1}, {"Training", "Owls 3/14/2019"}, {"Recommend", "Y"}};
    r["BoardMeetings"] << QVariantMap{
        {"Meeting", d}, {"ProgramTitle", "Budget"}, {"Attendance", 7}, {"Comments", "Short"}};
    r["BoardMeetingParticipation"] << QVariantMap{{"MemberID", 2}, {"Meeting", d}};
    r["Courses"] << QVariantMap{{"CourseID", 1},
                                {"Course", "Basic 2019"},
                                {"CourseDate", QDate(2019, 1, 5)},
                                {"ClassHours", 40},
                                {"Committee1", "José Núñez"}};
    r["Classes"] << QVariantMap{{"Course", "Basic 2019"}, {"Class", "Soils 1/5/2019"},
                                {"ClassName", "Soils"},   {"ClassDate", QDate(2019, 1, 5)},
                                {"ClassHours", 3.5},      {"Contact2", "Zoë Ångström"},
                                {"Location", "Barn"}}
                 << QVariantMap{{"Course", "Basic 2019"},
                                {"Class", "Water 1/12/2019"},
                                {"ClassName", "Water"},
                                {"ClassDate", QDate(2019, 1, 12)},
                                {"ClassHours", 4.0}};
    r["ClassMakeUp"] << QVariantMap{
        {"MemberID", 1}, {"MakeUpClass", "Water 1/12/2019"}, {"OriginalClass", "Soils 1/5/2019"}};
    r["ClassParticipation"] << QVariantMap{{"MemberID", 1}, {"Class", "Soils 1/5/2019"}}
                            << QVariantMap{{"MemberID", 2}, {"Class", "Water 1/12/2019"}};
    r["Committees"] << QVariantMap{{"Year", 2019},
                                   {"Committee", "Trails & \"Paths\""},
                                   {"StartDate", QDate(2019, 1, 1)},
                                   {"EndDate", QDate(2019, 12, 31)},
                                   {"Member", "Mary O'Hara"}};
    r["ContactExpertise"] << QVariantMap{{"ExpertiseID", 1}, {"Expertise", "Hydrology"}};
    r["ContactExpertiseLevels"] << QVariantMap{
        {"ContactID", 1}, {"Expertise", "Hydrology"}, {"ExpertiseLevel", 4}};
    r["Donations"] << QVariantMap{
        {"FriendID", 1}, {"Date", d}, {"DonatedItem", "Canoe"}, {"Value", 125.5}};
    r["FieldTrips"] << QVariantMap{
        {"Trip", "Marsh 3/14/2019"}, {"TripName", "Marsh"}, {"TripDate", d}, {"TripHours", 5.0}};
    r["FieldTripParticipation"] << QVariantMap{
        {"MemberID", 1}, {"Trip", "Marsh 3/14/2019"}, {"Recommend", "N"}};
    r["Interests"] << QVariantMap{{"InterestID", 1}, {"Interest", "Mosses"}};
    r["InterestLevels"] << QVariantMap{
        {"MemberID", 2}, {"Interest", "Mosses"}, {"InterestLevel", 2}};
    r["MonthlyMeetings"] << QVariantMap{
        {"Meeting", d}, {"Speaker", "Zoë Ångström"}, {"ProgramTitle", "Fens"}, {"Attendance", 30}};
    r["MonthlyMeetingParticipation"] << QVariantMap{{"MemberID", 1}, {"Meeting", d}};
    r["Officers"] << QVariantMap{{"Year", 2019},
                                 {"StartDate", QDate(2019, 1, 1)},
                                 {"EndDate", QDate(2019, 12, 31)},
                                 {"Office", "Treasurer"},
                                 {"Member", "José Núñez"}};
    // A complete transfer row; failureChangesNothing adds one without a Date to show that such a
    // row is refused.
    r["Transfer"] << QVariantMap{{"MemberID", 2},        {"Type", "Transfer"},
                                 {"Event", "Volunteer"}, {"Date", QDate(2018, 12, 1)},
                                 {"Hours", 12.5},        {"Notes", "From the north chapter"}};
    r["VolunteerEventsType"] << QVariantMap{{"EventType", "Cleanup"}};
    r["VolunteerEvents"] << QVariantMap{{"Event", "Shore 3/14/2019"},
                                        {"EventName", "Shore"},
                                        {"EventStart", d},
                                        {"EventEnd", QDate(2019, 4, 30)},
                                        {"EventCompleted", "Y"},
                                        {"EventType", "Cleanup"},
                                        {"Sponsor", "Town"},
                                        {"Contact", "Zoë Ångström"},
                                        {"Comments", "Bags"},
                                        {"NumberReached", 120},
                                        {"Males", 50},
                                        {"Females", 70},
                                        {"Acres", 3.5},
                                        {"Miles", 1.25}};
    r["VolunteerEventsParticipation"] << QVariantMap{
        {"MemberID", 1},      {"Event", "Shore 3/14/2019"}, {"EventDate", QDate(2019, 3, 15)},
        {"EventHours", 3.75}, {"TravelHours", 0.5},         {"Recommend", "Y"}};
    return r;
}

// Writes every sample row into an old file of the given version, table by table in QMap key order,
// plus its local settings when any are given.
void writeOld(const QString& path, const QString& version, const Rows& rows,
              const QVariantMap& local = {}) {
    OldChapterFile f(path, version);
    for (auto it = rows.begin(); it != rows.end(); ++it)
        for (const QVariantMap& v : it.value())
            f.insert(it.key(), v);
    if (!local.isEmpty())
        f.setLocal(local);
}

// Reduces a value to text by field type, so an expected QVariant and a value read back from SQLite
// compare equal. Null gives "<null>", a date its ISO form or the first ten characters of its text,
// a bool true or false, a real 15 significant digits (2.25 gives "2.25"), and an integer its
// digits.
QString norm(FieldType t, const QVariant& v) {
    if (v.isNull())
        return "<null>";
    switch (t) {
    case FieldType::Date:
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                              : v.toString().left(10);
    case FieldType::Bool:
        return v.toBool() ? "true" : "false";
    case FieldType::Real:
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Int16:
    case FieldType::Int32:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

// The rows of a table of the new database, each column as text.
QList<QStringList> newRows(const QString& path, const QString& table) {
    QList<QStringList> out;
    // A connection of its own, so reading the new file touches no connection the carry-over
    // opened.
    const QString conn = "tst_upgrade_read";
    {
        // The database and the query live in an inner block so that both are gone before
        // removeDatabase, which Qt requires of a connection it removes.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn);
        db.setDatabaseName(path);
        db.open();
        const TableDef* def = schemaTable(table);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList row;
            // Columns follow the schema's field order, the same order in which the expected rows
            // are built.
            for (const FieldDef& f : def->fields)
                row << f.name + "=" + norm(f.type, q.value(f.name));
            out << row;
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return out;
}

UpgradeRequest request(const QString& oldPath, const QString& newPath, const QString& ini = {}) {
    UpgradeRequest r;
    r.oldPath = oldPath;
    r.newPath = newPath;
    r.settingsPath = ini;
    // A fixed today keeps whatever the carry-over dates independent of the clock.
    r.today = QDate(2026, 12, 12);
    return r;
}

// Hidden files are listed too, so no temporary or leftover file escapes the comparison; sorting by
// name makes two lists comparable.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A hand-written comment line and a Program/Database entry with CR LF endings, both of which must
// survive a carry-over.
const QByteArray SettingsBefore =
    "; kept by hand\r\n[Program]\r\nDatabase=c:\\my files\\qf.mdb\r\n";

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    // The 1.6 row expects the chapter's local settings under Address and Options, some renamed:
    // Abbreviation becomes Abbrev, Titles becomes Title and CertTime becomes InitialCert. A 2.0
    // file writes InitialMonths=15 with no local settings given, and 2.1 and 2.2 write nothing.
    void everyVersionArrivesFieldByField_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QVariant>("notesOfFirst");  // José's notes
        QTest::addColumn<QVariant>("notesOfSecond"); // Mary's notes
        QTest::addColumn<QStringList>("settings");   // Section/Key=value written; empty: none
        const QString cr = QStringLiteral("\r");
        // 1.6 notes are assembled in the order organizations, skills, miscellaneous notes. Each
        // heading is followed by a CR, and the sections are separated by a CR.
        QTest::newRow("1.6") << "1.6"
                             << QVariant("Organization Membership: " + cr + "Audubon" + cr +
                                         "Member Skills: " + cr + "Birding" + cr +
                                         "Miscellaneous Notes: " + cr + "Knows the \"old\" trails")
                             << QVariant("Member Expectations: " + cr + "Meet people")
                             << QStringList{"Address/Name=Fen Chapter; \"North\"",
                                            "Address/Abbrev=FCN",
                                            "Address/Address=1 Mill Rd, Unit 2",
                                            "Address/City=Ürbana",
                                            "Address/State=IL",
                                            "Address/ZipCode=61801-",
                                            "Address/Webpage=http://fen.example.org",
                                            "Options/Title=1",
                                            "Options/Meeting=0",
                                            "Options/InitialCert=1"};
        QTest::newRow("2.0") << "2.0"
                             << QVariant("Miscellaneous Notes: " + cr + "Knows the \"old\" trails")
                             << QVariant() << QStringList{"Options/InitialMonths=15"};
        QTest::newRow("2.1") << "2.1"
                             << QVariant("Miscellaneous Notes: " + cr + "Knows the \"old\" trails")
                             << QVariant() << QStringList{};
        QTest::newRow("2.2") << "2.2"
                             << QVariant("Miscellaneous Notes: " + cr + "Already sectioned")
                             << QVariant() << QStringList{};
    }
    void everyVersionArrivesFieldByField() {
        QFETCH(QString, version);
        QFETCH(QVariant, notesOfFirst);
        QFETCH(QVariant, notesOfSecond);
        QFETCH(QStringList, settings);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        const QString ini = dir.filePath("Quillfern.ini");
        test::writeFile(ini, SettingsBefore);
        const Rows rows = sampleRows(version);
        QVariantMap local;
        // Only a 1.6 file carries these local settings.
        if (version == "1.6")
            local = {{"Name", "Fen Chapter; \"North\""},
                     {"Abbreviation", "FCN"},
                     {"Address", "1 Mill Rd, Unit 2"},
                     {"City", "Ürbana"},
                     {"State", "IL"},
                     {"ZipCode", "61801-"},
                     {"Webpage", "http://fen.example.org"},
                     {"Titles", 1},
                     {"Meeting", 0},
                     {"CertTime", 1}};
        writeOld(oldPath, version, rows, local);
        // The old file's digest before the carry-over, to prove that the carry-over only reads it.
        const QByteArray oldDigest = test::digest(oldPath);

        const UpgradeResult res = upgradeDatabase(request(oldPath, newPath, ini));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.oldVersion, version);
        QCOMPARE(test::digest(oldPath), oldDigest);

        qint64 total = 0;
        for (const auto& rs : rows)
            total += rs.size();
        // res.total counts every source row of all tables together.
        QCOMPARE(res.total, total);
        // The carry-over reports 27 copied tables.
        QCOMPARE(res.copied.size(), 27);

        // Every planned table is compared row by row and column by column in schema order. Sample
        // columns the schema lacks, such as the 1.6 Skills, drop out because only schema fields
        // are listed.
        for (const PlannedTable& p : copyPlan()) {
            const TableDef* def = schemaTable(p.table);
            const QList<QStringList> got = newRows(newPath, p.table);
            const QList<QVariantMap> want = rows.value(p.table);
            QCOMPARE(got.size(), want.size());
            for (int i = 0; i < want.size(); ++i) {
                QVariantMap w = want[i];
                if (p.table == "Members") {
                    // Notes are replaced by the expected assembled text, and a version without
                    // BackgroundCheck expects false.
                    w.insert("Notes", i == 0 ? notesOfFirst : notesOfSecond);
                    w.insert("BackgroundCheck", w.value("BackgroundCheck", false));
                    // Not paid from 2.2 on, as its in-place step sets it.
                    w.remove("MemberPaid");
                    // Any MemberPaid in the sample is dropped, so only a 2.2 file expects false
                    // and the other versions expect null.
                    if (version == "2.2")
                        w.insert("MemberPaid", false);
                    // The members' rules fill what an old row left empty.
                    for (const char* col : {"Race", "Gender", "Education"})
                        if (!w.contains(col))
                            w.insert(col, "Unknown");
                    // MilestoneLevel defaults to "0" and the four flags to false. Together with
                    // "Unknown" above, these defaults are what the sparse second member is
                    // compared with.
                    if (!w.contains("MilestoneLevel"))
                        w.insert("MilestoneLevel", "0");
                    for (const char* flag : {"Active", "Graduated", "Certified", "CurrentWaiver"})
                        if (!w.contains(flag))
                            w.insert(flag, false);
                }
                QStringList expected;
                for (const FieldDef& f : def->fields)
                    expected << f.name + "=" + norm(f.type, w.value(f.name));
                QCOMPARE(got[i], expected);
            }
        }

        // The new file is a chapter database of the current version.
        TDataModuleQF dm;
        // Opening through the data module shows that the new file is accepted as a chapter
        // database and carries SchemaVersion.
        dm.setDatabasePath(newPath);
        QString error;
        QVERIFY2(dm.openDatabase(&error), qPrintable(error));
        QCOMPARE(dm.databaseVersion(), QString(SchemaVersion));
        dm.closeDatabase();

        IniFile after;
        QVERIFY(after.load(ini));
        // With no settings expected, the settings file must stay byte for byte as written; its
        // digest is compared with the SHA-256 of SettingsBefore.
        if (settings.isEmpty()) {
            QCOMPARE(test::digest(ini),
                     QCryptographicHash::hash(SettingsBefore, QCryptographicHash::Sha256));
        } else {
            for (const QString& s : settings) {
                // "Address/Abbrev=FCN" splits into section Address and key Abbrev, and the rebuilt
                // line must equal the expected one.
                const QString section = s.section('/', 0, 0);
                const QString key = s.section('/', 1).section('=', 0, 0);
                QCOMPARE(section + "/" + key + "=" + after.value(section, key), s);
            }
            // The entry written by hand before the carry-over is kept beside the new ones.
            QCOMPARE(after.value("Program", "Database"), QString("c:\\my files\\qf.mdb"));
        }
        // Only the three files remain: no temporary file, and no safety copy when the target is a
        // new file.
        QCOMPARE(filesIn(dir.path()), (QStringList{"Quillfern.ini", "new.db", "old.db"}));
    }

    // The old file carried over in its own place: it is kept byte for byte
    // as quillfern.old beside the new database.
    void inPlaceKeepsTheSafetyCopy() {
        QTemporaryDir dir;
        const QString path = dir.filePath("chapter.db");
        writeOld(path, "2.1", sampleRows("2.1"));
        const QByteArray before = test::digest(path);
        // Old and new path are the same, so the carry-over replaces the file in its own place.
        const UpgradeResult res = upgradeDatabase(request(path, path));
        QVERIFY2(res.ok, qPrintable(res.error));
        // The original is kept under SafetyCopyName beside the database.
        QCOMPARE(res.safetyCopy, dir.filePath(SafetyCopyName));
        QCOMPARE(test::digest(dir.filePath(SafetyCopyName)), before);
        QCOMPARE(filesIn(dir.path()), (QStringList{"chapter.db", "quillfern.old"}));
        QString version;
        QString error;
        // Reopened read-only, the replaced file reports the current SchemaVersion through the
        // version argument.
        QVERIFY2(openChapterDatabase("tst_inplace", path, OpenMode::ReadOnly, &error, &version),
                 qPrintable(error));
        closeConnection("tst_inplace");
        QCOMPARE(version, QString(SchemaVersion));
    }

    // A second chapter carried over in the same folder: the first one's
    // safety copy, which alone holds its non-member hours, is kept aside,
    // not replaced; each carry-over says what it left behind.
    void secondCarryOverKeepsTheFirstCopy() {
        QTemporaryDir dir;
        const QString first = dir.filePath("chapter.db"), second = dir.filePath("other.db");
        writeOld(first, "2.1", sampleRows("2.1"));
        {
            // A file of a later release that has non-member hours.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "nonmembers");
            // The NonMembers table and its one row go in under a connection of its own, removed
            // once the block has closed it.
            db.setDatabaseName(first);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE NonMembers (MemberID INTEGER, Event TEXT, EventDate "
                           "TEXT, HoursVolunteers REAL, NumberVolunteers INTEGER)"));
            QVERIFY(q.exec("INSERT INTO NonMembers VALUES (1, 'Walk 3/1/2020', '2020-03-01', "
                           "6.5, 2)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("nonmembers");
        writeOld(second, "2.1", sampleRows("2.1"));
        const QByteArray firstBefore = test::digest(first);
        UpgradeResult res = upgradeDatabase(request(first, first));
        QVERIFY2(res.ok, qPrintable(res.error));
        // The one NonMembers row is counted as left behind, and the note points to the safety copy
        // that holds it.
        QCOMPARE(res.nonMembersLeft, qint64(1));
        QCOMPARE(carryOverNotes(res, first),
                 QStringList{"1 rows of non-member hours were not carried over; " +
                             dir.filePath(SafetyCopyName) + " still holds them."});
        // The second in-place carry-over finds the first safety copy already there. That copy is
        // kept under a name starting with SafetyCopyName and a dot, and still holds the first
        // chapter's original bytes.
        res = upgradeDatabase(request(second, second));
        QVERIFY2(res.ok, qPrintable(res.error));
        QVERIFY(res.earlierCopy.startsWith(dir.filePath(SafetyCopyName) + "."));
        QCOMPARE(test::digest(res.earlierCopy), firstBefore);
        QCOMPARE(carryOverNotes(res, second),
                 QStringList{"The safety copy of an earlier carry-over was kept as " +
                             res.earlierCopy + "."});
        // Two databases, the new safety copy and the earlier one kept aside.
        QCOMPARE(filesIn(dir.path()).size(), 4);
    }

    // Whatever stops the carry-over, the old file, the target and the
    // settings file stay as they were, and no temporary file is left.
    void failureChangesNothing_data() {
        // Each row breaks the old file, either by leaving out the columns named "Table.Column" in
        // omit or by appending one row to a table; reason is how the error must start.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("omit");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("reason");
        // The sample has one Transfer row, so the added one is row 2; the message names the table,
        // the row and its MemberID.
        QTest::newRow("transfer without its date")
            << "2.0" << QStringList{} << "Transfer"
            << QVariantMap{{"MemberID", 1},
                           {"Type", "Exception"},
                           {"Event", "Training"},
                           {"Hours", 2.0}}
            << true
            << "Table Transfer, row 2 (MemberID 1): Type, Event, Date, and Hours cannot be null.";
        // No member 77 exists, and ClassParticipation has two sample rows, so this is row 3.
        QTest::newRow("participation of a member not there")
            << "2.1" << QStringList{} << "ClassParticipation"
            << QVariantMap{{"MemberID", 77}, {"Class", "Soils 1/5/2019"}} << false
            << "Table ClassParticipation, row 3 (MemberID 77): there is no member with "
               "MemberID 77.";
        // MemberID 2 is already used by the second sample member.
        QTest::newRow("second member of the same number")
            << "1.6" << QStringList{} << "Members"
            << QVariantMap{{"MemberID", 2}, {"FirstName", "Other"}, {"LastName", "Person"}} << true
            << "Table Members, row 3 (MemberID 2): Number 2 is already in use";
        QTest::newRow("class of a course not there")
            << "2.1" << QStringList{} << "Classes"
            << QVariantMap{{"Course", "Nowhere"}, {"Class", "X 1/1/2019"}, {"ClassName", "X"}}
            << false << "Table Classes, row 3 (Course \"Nowhere\"):";
        QTest::newRow("a 1.6 member without skills column")
            << "1.6" << QStringList{"Members.Skills"} << QString() << QVariantMap{} << true
            << "The column Members.Skills is missing.";
        QTest::newRow("no notes column")
            << "2.0" << QStringList{"Members.Notes"} << QString() << QVariantMap{} << false
            << "The column Members.Notes is missing.";
    }
    void failureChangesNothing() {
        QFETCH(QString, version);
        QFETCH(QStringList, omit);
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        QFETCH(bool, inPlace);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("chapter.db");
        const QString newPath = inPlace ? oldPath : dir.filePath("new.db");
        const QString ini = dir.filePath("Quillfern.ini");
        test::writeFile(ini, SettingsBefore);
        {
            Rows rows = sampleRows(version);
            // The old file is created without the omitted columns, and their values are also taken
            // out of each sample row before the insert.
            OldChapterFile f(oldPath, version, omit);
            for (auto it = rows.begin(); it != rows.end(); ++it)
                for (QVariantMap v : it.value()) {
                    for (const QString& o : omit)
                        if (o.startsWith(it.key() + "."))
                            v.remove(o.section('.', 1));
                    f.insert(it.key(), v);
                }
            if (!table.isEmpty())
                f.insert(table, row);
        }
        // Digests and the file list are taken only after the file object's block has ended.
        const QByteArray oldDigest = test::digest(oldPath);
        const QByteArray iniDigest = test::digest(ini);
        const QStringList before = filesIn(dir.path());

        const UpgradeResult res = upgradeDatabase(request(oldPath, newPath, ini));
        QVERIFY(!res.ok);
        QVERIFY2(res.error.startsWith(reason), qPrintable(res.error));
        QCOMPARE(test::digest(oldPath), oldDigest);
        QCOMPARE(test::digest(ini), iniDigest);
        // An unchanged file list shows that no target, temporary file or safety copy was left,
        // whether in place or not.
        QCOMPARE(filesIn(dir.path()), before);
    }

    // The last steps fail: the safety copy cannot be made (a folder has its
    // name), or the settings file cannot be written (a folder stands in its
    // place). The old file stays in place as it was, the settings a 1.6
    // database hands on are put back, and nothing else is left.
    void lastStepsFailing_data() {
        QTest::addColumn<bool>("settingsBlocked");
        QTest::addColumn<QString>("reason");
        // A folder named SafetyCopyName stands where the copy would go.
        QTest::newRow("safety copy") << false << "The safety copy";
        // With an empty reason, only the failure itself is checked, since startsWith("") always
        // holds.
        QTest::newRow("settings file") << true << "";
    }
    void lastStepsFailing() {
        QFETCH(bool, settingsBlocked);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("chapter.db");
        const QString ini = dir.filePath("Quillfern.ini");
        // A folder in the settings file's place keeps it from being written; filesIn lists files
        // only, so that folder does not appear below.
        if (settingsBlocked)
            QVERIFY(QDir(dir.path()).mkpath("Quillfern.ini/inside"));
        else
            test::writeFile(ini, SettingsBefore);
        // A 1.6 file with local settings, so the settings step has something to write.
        writeOld(path, "1.6", sampleRows("1.6"), {{"Name", "Fen"}, {"Titles", 1}});
        if (!settingsBlocked)
            QVERIFY(QDir(dir.path()).mkpath(QString(SafetyCopyName) + "/inside"));
        const QByteArray before = test::digest(path);
        const QByteArray iniBefore = test::digest(ini);
        const UpgradeResult res = upgradeDatabase(request(path, path, ini));
        QVERIFY(!res.ok);
        QVERIFY2(res.error.startsWith(reason), qPrintable(res.error));
        // The old file keeps its bytes, though the carry-over ran in place.
        QCOMPARE(test::digest(path), before);
        QCOMPARE(test::digest(ini), iniBefore);
        QCOMPARE(filesIn(dir.path()), settingsBlocked
                                          ? QStringList{"chapter.db"}
                                          : (QStringList{"Quillfern.ini", "chapter.db"}));
    }

    void refusedFiles_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QString>("reason");
        // Versions 1.5, 2.3 and 2.25 are each refused, with the version named in the message.
        QTest::newRow("1.5") << "1.5" << false << "has database version 1.5";
        QTest::newRow("2.3 is current") << "2.3" << false << "has database version 2.3";
        QTest::newRow("2.25") << "2.25" << false << "has database version 2.25";
        QTest::newRow("target exists") << "2.0" << true << "already exists";
    }
    void refusedFiles() {
        QFETCH(QString, version);
        QFETCH(bool, targetExists);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db"), newPath = dir.filePath("new.db");
        // The rows are always the 2.0 sample, whatever version label the file gets, so only the
        // label decides the refusal.
        writeOld(oldPath, version, sampleRows("2.0"));
        // An existing file at the target path must be left with its contents.
        if (targetExists)
            test::writeFile(newPath, "someone's file");
        const QByteArray oldDigest = test::digest(oldPath);
        const QByteArray newDigest = test::digest(newPath);
        const UpgradeResult res = upgradeDatabase(request(oldPath, newPath));
        QVERIFY(!res.ok);
        QVERIFY2(res.error.contains(reason), qPrintable(res.error));
        QCOMPARE(test::digest(oldPath), oldDigest);
        QCOMPARE(test::digest(newPath), newDigest);
    }

    // Tables of the same size each count toward the rows to copy, and the
    // progress reports every table in order.
    void progressCountsEveryTable() {
        struct Recorder : UpgradeProgress {
            QStringList captions;
            QList<qint64> totals;
            // Records each report as "position:caption" together with the overall total passed
            // with it.
            void tableStarted(int position, const QString& caption, qint64, qint64 total) override {
                captions << QString::number(position) + ":" + caption;
                totals << total;
            }
        } rec;
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.db");
        writeOld(oldPath, "2.1", sampleRows("2.1"));
        UpgradeRequest r = request(oldPath, dir.filePath("new.db"));
        r.progress = &rec;
        const UpgradeResult res = upgradeDatabase(r);
        QVERIFY2(res.ok, qPrintable(res.error));
        // 28 reports in all; positions start at 0, and captions are readable table names.
        QCOMPARE(rec.captions.size(), 28);
        QCOMPARE(rec.captions.value(0), QString("0:Applications"));
        QCOMPARE(rec.captions.value(10), QString("10:Class Makeups"));
        QCOMPARE(rec.captions.value(24), QString("24:Volunteer Events Types"));
        QCOMPARE(rec.captions.value(26), QString("26:Volunteer Events Participation"));
        qint64 sum = 0;
        // The sum of the per-table row counts the carry-over reports.
        for (const auto& [table, n] : res.copied)
            sum += n;
        // Advanced training, board meetings and others hold one row each.
        QCOMPARE(res.total, sum);
        // The first report already carries the overall total.
        QCOMPARE(rec.totals.value(0), sum);
    }

    // Cancel at any point of the copy, in place or into a new file: the old
    // file, the settings file and the folder stay as they were.
    void cancelChangesNothing_data() {
        QTest::addColumn<int>("asked"); // the question answered with a cancel
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("at the first table, in place") << 1 << true;
        QTest::newRow("within the copy, in place") << 12 << true;
        QTest::newRow("at the last question, into a new file") << -1 << false;
    }
    void cancelChangesNothing() {
        QFETCH(int, asked);
        QFETCH(bool, inPlace);
        struct Canceller : UpgradeProgress {
            int asked = 0, cancelAt = 0;
            void tableStarted(int, const QString&, qint64, qint64) override {}
            // Counts each question and answers yes only at question number cancelAt. With cancelAt
            // 0 it never does, since the count starts at 1.
            bool cancelRequested() override { return ++asked == cancelAt; }
        } counter, canceller;
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("chapter.db");
        const QString ini = dir.filePath("Quillfern.ini");
        test::writeFile(ini, SettingsBefore);
        writeOld(oldPath, "1.6", sampleRows("1.6"), {{"Name", "Fen"}, {"Titles", 1}});
        const QByteArray oldDigest = test::digest(oldPath);
        const QByteArray iniDigest = test::digest(ini);
        const QStringList before = filesIn(dir.path());
        // How often a whole carry-over into a scratch file asks.
        UpgradeRequest whole = request(oldPath, dir.filePath("scratch.db"));
        whole.progress = &counter;
        QVERIFY(upgradeDatabase(whole).ok);
        // Removing the scratch file keeps the folder as the before list recorded it.
        QVERIFY(QFile::remove(dir.filePath("scratch.db")));
        // More than 12 questions, so the row cancelling at 12 stops inside the copy.
        QVERIFY(counter.asked > 12);

        // -1 cancels at the last question counted in the full run.
        canceller.cancelAt = asked < 0 ? counter.asked : asked;
        UpgradeRequest r = request(oldPath, inPlace ? oldPath : dir.filePath("new.db"), ini);
        r.progress = &canceller;
        const UpgradeResult res = upgradeDatabase(r);
        QVERIFY(!res.ok);
        QVERIFY(res.cancelled);
        // A cancel reports exactly UpgradeCancelledMessage as its error.
        QCOMPARE(res.error, QString::fromLatin1(UpgradeCancelledMessage));
        QCOMPARE(test::digest(oldPath), oldDigest);
        QCOMPARE(test::digest(ini), iniDigest);
        QCOMPARE(filesIn(dir.path()), before);
    }

    // The 1.6 sections come in the order organizations, contributions, expectations, skills. Each
    // non-null one becomes a heading, a CR and its text, and sections are joined by a CR. The
    // notes come last under "Miscellaneous Notes"; empty text gives null.
    void notesAssembly_data() {
        QTest::addColumn<bool>("v16");
        QTest::addColumn<QVariantList>("sections");
        QTest::addColumn<QVariant>("notes");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        QTest::newRow("2.0 notes")
            << false << QVariantList{} << QVariant("N") << QVariant("Miscellaneous Notes: \rN");
        QTest::newRow("2.0 none") << false << QVariantList{} << none << none;
        QTest::newRow("2.0 empty text") << false << QVariantList{} << QVariant("") << none;
        // Null sections are skipped, so only skills and notes give "Member Skills:
        // \rS\rMiscellaneous Notes: \rN".
        QTest::newRow("1.6 skills and notes")
            << true << QVariantList{none, none, none, "S"} << QVariant("N")
            << QVariant("Member Skills: \rS\rMiscellaneous Notes: \rN");
        QTest::newRow("1.6 all four")
            << true << QVariantList{"O", "C", "E", "S"} << none
            << QVariant("Organization Membership: \rO\rMember Contributions: \rC\r"
                        "Member Expectations: \rE\rMember Skills: \rS");
        // For a 2.x file the four sections are ignored, so with no notes the result is null.
        QTest::newRow("1.6 sections ignored for 2.x")
            << false << QVariantList{"O", "C", "E", "S"} << none << none;
    }
    void notesAssembly() {
        QFETCH(bool, v16);
        QFETCH(QVariantList, sections);
        QFETCH(QVariant, notes);
        QFETCH(QVariant, expected);
        QCOMPARE(assembleNotes(v16, sections, notes), expected);
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
