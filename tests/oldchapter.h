#pragma once
// Chapter databases of the older structures (versions 1.6 to 2.2) in SQLite
// files, for the carry-over's tests and benchmark.
//
// The older structure has the tables the carry-over copies and
// LocalInformation, with the current columns except:
//  - Members lacks BackgroundCheck (before 2.2) and MemberPaid;
//  - a 1.6 database keeps the members' Organizations, Contributions,
//    Expectations and Skills, and the chapter's settings in LocalInformation
//    (Name, Abbreviation, Address, City, State, ZipCode, Webpage, Titles,
//    Meeting, CertTime);
//  - Friends orders its columns as Contacts does (the names, then
//    Organization; Phone before Email).
// No keys or links: an old file may hold rows the rules refuse.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qf::test {

class OldChapterFile {
public:
    // Creates the file (which must not exist) with the tables of the
    // version and its one LocalInformation row. omit lists "Table.Column"
    // entries to leave out of the structure.
    OldChapterFile(const QString& path, const QString& version, const QStringList& omit = {});
    ~OldChapterFile();
    OldChapterFile(const OldChapterFile&) = delete;
    OldChapterFile& operator=(const OldChapterFile&) = delete;

    // The columns of a table in the older structure, in their stored order.
    QStringList columns(const QString& table) const;
    // Adds a row (dates as QDate, flags as bool); stops the test program on
    // failure.
    void insert(const QString& table, const QVariantMap& values);
    // Changes the LocalInformation row.
    void setLocal(const QVariantMap& values);
    void begin();
    void commit();
    // Closes the file (the destructor does too).
    void close();
    QSqlDatabase db() const;

private:
    QString m_connection;
    QMap<QString, QStringList> m_columns;
    QMap<QString, QSqlQuery*> m_inserts;
};

// The old structure's column names of a table for a version.
QStringList oldColumns(const QString& table, const QString& version);

// A chapter of the given size in the older structure, as a record keeper
// would have kept it for years: members with notes, courses and classes,
// trainings, trips, meetings and volunteer events each year, and every
// member's participation. The names are all different, every participation
// names an activity that exists, and nobody takes part before joining.
struct OldChapterSize {
    int members = 50;
    int years = 2;
    int firstYear = 2010;
};
// Returns the number of rows written to the copied tables.
qint64 fillOldChapter(OldChapterFile& f, const OldChapterSize& size);

} // namespace qf::test
