// The settings file: byte-exact values, kept comments and unknown keys, line
// endings, defaults, option flags, and the failures a user can meet.

#include "store/inifile.h"
#include "store/programstate.h"
#include "store/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using qf::IniFile;
using qf::Settings;

namespace {

// Replaces the file at path with exactly these bytes, since a write-only QFile truncates first. On
// a failed open, QVERIFY2 returns only from this helper. The test is marked failed, but the caller
// goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(f.errorString()));
    f.write(bytes);
}

// Returns a marker text rather than an empty array when the file cannot be opened. That way a
// comparison against expected content, including empty content, cannot pass by accident.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Keeps both whether the variable was set and its old bytes. This lets the destructor tell a
    // variable that held an empty value apart from one that was absent. The members are
    // initialised in declaration order, so m_name is ready before the two lookups use the name.
    explicit EnvGuard(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
    // Restoring in the destructor also covers a test slot left early by a failed QCOMPARE or
    // QVERIFY.
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. The string literals passed in
    // do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

// QtTest runs each private slot as one test, and each slot ending in _data supplies rows for the
// slot of the same name without it. Every test shares the one temporary directory. Tests that need
// a given start state therefore remove or overwrite their file first.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void valuesKeepTheirBytes_data();
    void valuesKeepTheirBytes();
    void unchangedSettingsRewriteTheSameFile();
    void commentsAndUnknownKeysSurvive();
    void lineEndings_data();
    void lineEndings();
    void lookupIgnoresCase();
    void duplicatesAndRemove();
    void lineBreakInValueStaysOneLine();
    void intValue_data();
    void intValue();
    void defaultsWhenNothingIsSet_data();
    void defaultsWhenNothingIsSet();
    void flags_data();
    void flags();
    void initialMonths_data();
    void initialMonths();
    void writeReadRoundTrip();
    void writesIntoNewFolder();
    void unreadableFile_data();
    void unreadableFile();
    void unwritableFile();
    void defaultPaths();

private:
    // Created with the test object and deleted with it. Every file the tests read or write lies
    // inside it. defaultPaths only computes paths and touches no files.
    QTemporaryDir m_dir;
    // A name containing slashes yields a nested path whose folders need not exist yet, as
    // writesIntoNewFolder relies on.
    QString file(const QString& name) const { return m_dir.filePath(name); }
};

// A value read from the file is exactly the bytes after '=' (blanks at its
// ends aside); saving unchanged writes the same file; setting the value
// afresh and reading it back gives the same text.
void TestSettings::valuesKeepTheirBytes_data() {
    // stored holds the raw bytes placed after "Database=" in the file, and value holds the text
    // IniFile::value is expected to return for them.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("value");

    QTest::newRow("windows path") << QByteArray("c:\\program files\\quillfern\\quillfern.mdb")
                                  << QStringLiteral("c:\\program files\\quillfern\\quillfern.mdb");
    QTest::newRow("unc path with \\\\") << QByteArray("\\\\server\\share\\a\\\\b.mdb")
                                        << QStringLiteral("\\\\server\\share\\a\\\\b.mdb");
    QTest::newRow("blanks ; and ,")
        << QByteArray("/home/a b/x;y,z.db") << QStringLiteral("/home/a b/x;y,z.db");
    QTest::newRow("= inside") << QByteArray("a=b==c") << QStringLiteral("a=b==c");
    QTest::newRow("inline ; is no comment")
        << QByteArray("Riverton ; # not a comment") << QStringLiteral("Riverton ; # not a comment");
    QTest::newRow("quotes kept") << QByteArray("\"quoted\" 'x'")
                                 << QStringLiteral("\"quoted\" 'x'");
    QTest::newRow("inner tab and blanks") << QByteArray("a \t  b") << QStringLiteral("a \t  b");
    // Bytes that form valid UTF-8 are expected to decode as UTF-8.
    QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("Café €");
    // Bytes that are not valid UTF-8 are expected to come back as Latin-1, one character per byte.
    QTest::newRow("latin-1 byte") << QByteArray("Caf\xE9 M\xFCnchen")
                                  << QStringLiteral("Café München");
    // fromLatin1 builds the expected text so that the single byte maps to the character of the
    // same value rather than to a replacement character.
    QTest::newRow("lone 0xff") << QByteArray("x\xFFy") << QString::fromLatin1("x\xFFy");
    // A key with nothing after '=' still counts as present for contains() and reads as empty text.
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestSettings::valuesKeepTheirBytes() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, value);

    const QString path = file(QStringLiteral("bytes.ini"));
    // A second section after the key checks that the value ends at its line break and that saving
    // leaves the later lines alone.
    const QByteArray content = "[Program]\nDatabase=" + stored + "\n[Other]\nKey=1\n";
    writeBytes(path, content);

    IniFile ini;
    QVERIFY(ini.load(path));
    QVERIFY(ini.contains(QStringLiteral("Program"), QStringLiteral("Database")));
    QCOMPARE(ini.value(QStringLiteral("Program"), QStringLiteral("Database")), value);

    // Saving unchanged, and setting the value the key already has, rewrite
    // the very same bytes.
    ini.setValue(QStringLiteral("Program"), QStringLiteral("Database"), value);
    // Setting the same text must not re-encode the line. For the Latin-1 rows, writing the value
    // as UTF-8 would change the bytes and fail this comparison.
    QVERIFY(ini.save());
    QCOMPARE(readBytes(path), content);

    // Written afresh (as UTF-8) the value reads back the same.
    const QString fresh = file(QStringLiteral("fresh.ini"));
    // Removed so that load() starts from a missing file, which the test expects to succeed and
    // yield an empty document.
    QFile::remove(fresh);
    IniFile out;
    QVERIFY(out.load(fresh));
    out.setValue(QStringLiteral("Program"), QStringLiteral("Database"), value);
    QVERIFY(out.save());
    // A new file gets one section header, LF line ends and UTF-8 text. For the Latin-1 row, these
    // bytes therefore differ from the stored ones while the text is the same.
    QCOMPARE(readBytes(fresh), "[Program]\nDatabase=" + value.toUtf8() + "\n");
    IniFile back;
    QVERIFY(back.load(fresh));
    QCOMPARE(back.value(QStringLiteral("Program"), QStringLiteral("Database")), value);
}

// Reading the settings and writing them back unchanged leaves a complete
// file byte for byte as it was, including a Latin-1 chapter name.
void TestSettings::unchangedSettingsRewriteTheSameFile() {
    // Every key writeSettings knows is already present, with CRLF ends and no SupportEmail key.
    // Nothing is added, and each rewritten value equals its old text, so no byte may change.
    const QByteArray content = "[Address]\r\n"
                               "Name=Caf\xE9 Chapter; North, East\r\n"
                               "Abbrev=CC\r\n"
                               "Address=12 Main St.\r\n"
                               "City=Riverton\r\n"
                               "State=OR\r\n"
                               "ZipCode=97000\r\n"
                               "Webpage=www.example.org/a=b;c\r\n"
                               "[Program]\r\n"
                               "Database=c:\\program files\\quillfern\\quillfern.mdb\r\n"
                               "[Options]\r\n"
                               "Title=1\r\n"
                               "Meeting=0\r\n"
                               "InitialCert=1\r\n"
                               "InitialMonths=12\r\n";
    const QString path = file(QStringLiteral("same.ini"));
    writeBytes(path, content);

    Settings s;
    QString error;
    QVERIFY2(qf::readSettings(path, s, &error), qPrintable(error));
    // The ';' and ',' stay part of the value, and the Latin-1 byte reads as the accented letter.
    QCOMPARE(s.name, QStringLiteral("Café Chapter; North, East"));
    QCOMPARE(s.webpage, QStringLiteral("www.example.org/a=b;c"));
    QCOMPARE(s.databasePath, QStringLiteral("c:\\program files\\quillfern\\quillfern.mdb"));
    // writeSettings sets every field it knows. Because each one equals what was read, the file
    // keeps its Latin-1 byte and its CRLF ends.
    QVERIFY2(qf::writeSettings(path, s, &error), qPrintable(error));
    QCOMPARE(readBytes(path), content);
}

// Comments, blank lines, odd spacing, unknown sections and keys all survive
// a write; changed values keep the spacing in front of them; new keys go at
// the end of their section.
void TestSettings::commentsAndUnknownKeysSurvive() {
    // The input has comments of both kinds, a lower-case section name, blanks around key, '=' and
    // value, and a line without '=' in an unknown section. It has no [Address] section at all.
    const QByteArray before = "; chapter settings, edited by hand\n"
                              "# another comment\n"
                              "\n"
                              "[program]\n"
                              "  database =  /old/place.db   \n"
                              "Extra=keep me ; really\n"
                              "\n"
                              "[Unknown]\n"
                              "Thing=\\\\x\n"
                              "not a key line\n"
                              "\n"
                              "[Options]\n"
                              "; flags\n"
                              "Title=2\n"
                              "\n";
    const QString path = file(QStringLiteral("comments.ini"));
    writeBytes(path, before);

    Settings s;
    QVERIFY(qf::readSettings(path, s));
    // The value loses its outer blanks: "  database =  /old/place.db   " reads as "/old/place.db".
    QCOMPARE(s.databasePath, QStringLiteral("/old/place.db"));
    // Title=2 is not the integer 1, so the flag reads as off (see flags).
    QVERIFY(!s.useTitles);
    s.databasePath = QStringLiteral("/new/a b;c.db");
    s.useTitles = true;
    // A lower-case state is expected in the file as "State=WA".
    s.state = QStringLiteral("wa");
    QString error;
    QVERIFY2(qf::writeSettings(path, s, &error), qPrintable(error));

    // The changed line keeps its "  database =  " prefix but drops the old trailing blanks. Title
    // changes in place. The missing Options keys follow the section's last key line, ahead of its
    // blank line. The whole Address section, empty values included, goes at the end after a single
    // blank line.
    const QByteArray after = "; chapter settings, edited by hand\n"
                             "# another comment\n"
                             "\n"
                             "[program]\n"
                             "  database =  /new/a b;c.db\n"
                             "Extra=keep me ; really\n"
                             "\n"
                             "[Unknown]\n"
                             "Thing=\\\\x\n"
                             "not a key line\n"
                             "\n"
                             "[Options]\n"
                             "; flags\n"
                             "Title=1\n"
                             "Meeting=0\n"
                             "InitialCert=0\n"
                             "InitialMonths=15\n"
                             "\n"
                             "[Address]\n"
                             "Name=\n"
                             "Abbrev=\n"
                             "Address=\n"
                             "City=\n"
                             "State=WA\n"
                             "ZipCode=\n"
                             "Webpage=\n";
    QCOMPARE(readBytes(path), after);

    // IniFile finds the "[program]" section under the name "Program".
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.value(QStringLiteral("Program"), QStringLiteral("Extra")),
             QStringLiteral("keep me ; really"));
    // The two backslashes come back as two, so values get no escape handling on either read or
    // write.
    QCOMPARE(ini.value(QStringLiteral("Unknown"), QStringLiteral("Thing")),
             QStringLiteral("\\\\x"));
}

// The file's line ending style is kept, each old line keeps its own, and a
// missing final line break stays missing.
void TestSettings::lineEndings_data() {
    // before is the file before the three setValue calls, empty meaning no file, and after is the
    // exact expected result.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // New keys join their section. A new section gets a blank line in front of it.
    QTest::newRow("LF") << QByteArray("[Options]\nTitle=0\n")
                        << QByteArray("[Options]\nTitle=1\nMeeting=1\n\n[Address]\nCity=X\n");
    QTest::newRow("CRLF") << QByteArray("[Options]\r\nTitle=0\r\n")
                          << QByteArray("[Options]\r\nTitle=1\r\nMeeting=1\r\n\r\n"
                                        "[Address]\r\nCity=X\r\n");
    // The old Title line keeps its own LF, while every new line takes the CRLF of the file's first
    // line end.
    QTest::newRow("mixed: first ending wins for new lines")
        << QByteArray("[Options]\r\nTitle=0\n")
        << QByteArray("[Options]\r\nTitle=1\nMeeting=1\r\n\r\n[Address]\r\nCity=X\r\n");
    // The new last line is also left without a line break, so the file still ends without one.
    QTest::newRow("no final line break")
        << QByteArray("[Options]\r\nTitle=0")
        << QByteArray("[Options]\r\nTitle=1\r\nMeeting=1\r\n\r\n[Address]\r\nCity=X");
    // The byte order mark stays at the front and is not taken as part of the first section name,
    // since Title still reads as 0.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Options]\nTitle=0\n")
        << QByteArray("\xEF\xBB\xBF[Options]\nTitle=1\nMeeting=1\n\n[Address]\nCity=X\n");
    // With no file to copy a style from, new lines use LF.
    QTest::newRow("new file") << QByteArray()
                              << QByteArray("[Options]\nTitle=1\nMeeting=1\n\n"
                                            "[Address]\nCity=X\n");
}

void TestSettings::lineEndings() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QString path = file(QStringLiteral("eol.ini"));
    // Removed so that the "new file" row really starts without a file.
    QFile::remove(path);
    if (!before.isEmpty())
        writeBytes(path, before);
    IniFile ini;
    QVERIFY(ini.load(path));
    // value() returns the given default "?" only when the key is absent, which holds just for the
    // new-file row.
    QCOMPARE(ini.value(QStringLiteral("Options"), QStringLiteral("Title"), QStringLiteral("?")),
             before.isEmpty() ? QStringLiteral("?") : QStringLiteral("0"));
    ini.setValue(QStringLiteral("Options"), QStringLiteral("Title"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("Options"), QStringLiteral("Meeting"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("X"));
    QVERIFY(ini.save());
    QCOMPARE(readBytes(path), after);

    IniFile back;
    QVERIFY(back.load(path));
    QCOMPARE(back.value(QStringLiteral("Options"), QStringLiteral("Title")), QStringLiteral("1"));
    QCOMPARE(back.value(QStringLiteral("Options"), QStringLiteral("Meeting")), QStringLiteral("1"));
    QCOMPARE(back.value(QStringLiteral("Address"), QStringLiteral("City")), QStringLiteral("X"));
}

// Section and key names match in any case, while values keep theirs.
void TestSettings::lookupIgnoresCase() {
    const QString path = file(QStringLiteral("case.ini"));
    writeBytes(path, "[pRoGrAm]\ndATABASE=/x/Y.db\n[OPTIONS]\ntitle=1\n[address]\nstate=or\n");
    Settings s;
    QVERIFY(qf::readSettings(path, s));
    QCOMPARE(s.databasePath, QStringLiteral("/x/Y.db")); // the value keeps its case
    QVERIFY(s.useTitles);
    QCOMPARE(s.state, QStringLiteral("or"));

    qf::Options o;
    // applyOptions upper-cases the state ("or" becomes "OR") even though readSettings keeps it as
    // written.
    qf::applyOptions(s, o);
    QCOMPARE(o.ChapterState, QStringLiteral("OR"));

    // Writing changes the existing keys instead of adding second ones.
    s.databasePath = QStringLiteral("/z.db");
    QVERIFY(qf::writeSettings(path, s));
    const QByteArray bytes = readBytes(path);
    // The existing header and key keep their own spelling, and the line is changed in place rather
    // than added under a new [Program] section.
    QVERIFY2(bytes.contains("[pRoGrAm]\ndATABASE=/z.db\n"), bytes.constData());
    // A count of one shows that no second Database key was appended.
    QCOMPARE(bytes.count("=/z.db"), 1);
    // The state is written back upper-cased under its old key spelling "state".
    QVERIFY(bytes.contains("\nstate=OR\n"));
    QVERIFY(!bytes.contains("[Program]"));
}

// A key given twice: the first counts, setValue changes the first, remove
// removes every one; a section given twice is one section.
void TestSettings::duplicatesAndRemove() {
    // [A] and [a] are one section. The first k (1) wins, and j from the second part is still found
    // under "A".
    const QString path = file(QStringLiteral("dup.ini"));
    writeBytes(path, "[A]\nk=1\n[B]\nk=b\n[a]\nK=2\nj=3\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.value(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    QCOMPARE(ini.value(QStringLiteral("A"), QStringLiteral("j")), QStringLiteral("3"));
    // setValue changes only the first k. value() also reads the first one, so "a"/"K" gives 9 even
    // though the K=2 line is still in the file.
    ini.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("9"));
    QCOMPARE(ini.value(QStringLiteral("a"), QStringLiteral("K")), QStringLiteral("9"));

    // remove deletes every k line across both parts of [A]/[a], but not the k in [B].
    ini.remove(QStringLiteral("a"), QStringLiteral("K"));
    QVERIFY(!ini.contains(QStringLiteral("A"), QStringLiteral("k")));
    QCOMPARE(ini.value(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def")),
             QStringLiteral("def"));
    QCOMPARE(ini.value(QStringLiteral("B"), QStringLiteral("k")), QStringLiteral("b"));
    // Removing a key that is absent must leave the document as it is.
    ini.remove(QStringLiteral("A"), QStringLiteral("missing")); // nothing to do
    QVERIFY(ini.save());
    // Section headers stay even when all their keys are gone, so "[A]" now stands empty.
    QCOMPARE(readBytes(path), QByteArray("[A]\n[B]\nk=b\n[a]\nj=3\n"));
}

// A line break typed or pasted into a value must not split the setting or
// plant another key in the file.
void TestSettings::lineBreakInValueStaysOneLine() {
    // Removed so that writeSettings creates the file from scratch.
    const QString path = file(QStringLiteral("inject.ini"));
    QFile::remove(path);
    Settings s;
    // The name holds CRLF, a lone LF and a lone CR. The expected text shows each break turned into
    // one blank, with CRLF counting as a single break: "North\r\n[" becomes "North [".
    s.name = QStringLiteral("North\r\n[Program]\nDatabase=/evil.db\rX");
    s.databasePath = QStringLiteral("/good.db");
    QVERIFY(qf::writeSettings(path, s));

    Settings back;
    QVERIFY(qf::readSettings(path, back));
    // The planted line did not become a key, so the real database path still reads back.
    QCOMPARE(back.databasePath, QStringLiteral("/good.db"));
    QCOMPARE(back.name, QStringLiteral("North [Program] Database=/evil.db X"));
    // "Database=" occurs twice: once as the real key and once as plain text inside the Name value.
    QCOMPARE(readBytes(path).count("Database="), 2); // one key, one inside the name
}

// The expected rule is that the trimmed text must be a base-10 integer that fits in an int. "01"
// gives 1. "99999999999" is above 2147483647, and "1.0" or "1 month" are not whole integers, so
// each of those gives the default.
void TestSettings::intValue_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << QByteArray("12") << 12;
    QTest::newRow("blanks around") << QByteArray("  7 ") << 7;
    QTest::newRow("leading zero") << QByteArray("01") << 1;
    QTest::newRow("negative") << QByteArray("-4") << -4;
    QTest::newRow("text") << QByteArray("twelve") << -99;
    QTest::newRow("decimal") << QByteArray("1.0") << -99;
    QTest::newRow("trailing text") << QByteArray("1 month") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    QTest::newRow("too large") << QByteArray("99999999999") << -99;
}

void TestSettings::intValue() {
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    const QString path = file(QStringLiteral("int.ini"));
    writeBytes(path, "[S]\nn=" + stored + "\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.intValue(QStringLiteral("S"), QStringLiteral("n"), -99), expected);
    // A missing key also yields the default.
    QCOMPARE(ini.intValue(QStringLiteral("S"), QStringLiteral("missing"), -99), -99);
}

// Before the Settings window has ever written anything: the default database
// location, all flags off, no chapter state, 15 months.
void TestSettings::defaultsWhenNothingIsSet_data() {
    // exists false means no file at all. exists true means a file with exactly this content,
    // possibly empty.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing file") << false << QByteArray();
    QTest::newRow("empty file") << true << QByteArray();
    QTest::newRow("comments only") << true << QByteArray("; nothing here\r\n\r\n");
    // Empty values count as unset. An empty Database falls back to the default path rather than to
    // empty text, an Abbrev of blanks only counts as empty, and an empty InitialMonths gives 15.
    QTest::newRow("empty values") << true
                                  << QByteArray("[Program]\nDatabase=\n[Address]\nState=\n"
                                                "Abbrev=   \n[Options]\nTitle=\nInitialMonths=\n");
}

void TestSettings::defaultsWhenNothingIsSet() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    const QString path = file(QStringLiteral("defaults.ini"));
    QFile::remove(path);
    if (exists)
        writeBytes(path, content);

    Settings s;
    // Fields are preset so the test shows readSettings resets every field, not just those found in
    // the file.
    s.useTitles = true; // whatever the struct held before is replaced
    s.state = QStringLiteral("XX");
    QString error;
    QVERIFY2(qf::readSettings(path, s, &error), qPrintable(error));
    QCOMPARE(s.databasePath, qf::defaultDatabasePath());
    // With no SupportEmail key, the built-in support address is used.
    QCOMPARE(s.supportAddress, QStringLiteral("support@quillfern.org"));
    QVERIFY(s.name.isEmpty());
    QVERIFY(s.abbrev.isEmpty());
    // An empty abbreviation makes abbrevForReports return its fixed fallback text.
    QCOMPARE(qf::abbrevForReports(s), QStringLiteral("Local QF"));

    qf::Options o;
    // Options starts with non-default values, so applyOptions must overwrite each of these fields.
    o.UseTitles = o.MeetingsAffectActivity = o.InitialCertRequired = true;
    o.InitialCertMonths = 3;
    o.ChapterState = QStringLiteral("XX");
    qf::applyOptions(s, o);
    QVERIFY(!o.UseTitles);
    QVERIFY(!o.MeetingsAffectActivity);
    QVERIFY(!o.InitialCertRequired);
    QCOMPARE(o.InitialCertMonths, 15);
    QVERIFY(o.ChapterState.isEmpty());

    // This holds for the "missing file" row as well: readSettings leaves no file behind.
    QCOMPARE(QFile::exists(path), exists); // reading never creates the file
}

// A flag is on only for the integer 1.
void TestSettings::flags_data() {
    // A flag counts as set only when the value, read as an integer, equals exactly 1. So "01" and
    // " 1 " count, while "11", "true" and "1.0" do not.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("01") << QByteArray("01") << true;
    QTest::newRow("blanks") << QByteArray(" 1 ") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("-1") << QByteArray("-1") << false;
    QTest::newRow("11") << QByteArray("11") << false;
    QTest::newRow("true") << QByteArray("true") << false;
    QTest::newRow("1.0") << QByteArray("1.0") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestSettings::flags() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, on);
    const QString path = file(QStringLiteral("flags.ini"));
    // Each flag is checked on its own, the others set to the opposite.
    const QByteArray other = on ? "0" : "1";
    const char* keys[] = {"Title", "Meeting", "InitialCert"};
    // Three passes, one per key, each rewriting the whole file.
    for (int which = 0; which < 3; ++which) {
        QByteArray content = "[Options]\n";
        for (int k = 0; k < 3; ++k)
            content += QByteArray(keys[k]) + '=' + (k == which ? stored : other) + '\n';
        writeBytes(path, content);
        Settings s;
        QVERIFY(qf::readSettings(path, s));
        qf::Options o;
        qf::applyOptions(s, o);
        const bool values[] = {o.UseTitles, o.MeetingsAffectActivity, o.InitialCertRequired};
        for (int k = 0; k < 3; ++k)
            QVERIFY2(values[k] == (k == which ? on : !on), keys[k]);
    }
}

void TestSettings::initialMonths_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("months");
    // The months are held to the range 0 to 15: "20" gives 15 and "-3" gives 0, while text that is
    // not an integer gives the default 15.
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("7") << QByteArray("7") << 7;
    QTest::newRow("15") << QByteArray("15") << 15;
    QTest::newRow("text: default") << QByteArray("abc") << 15;
    QTest::newRow("above 15: held at 15") << QByteArray("20") << 15;
    QTest::newRow("negative: held at 0") << QByteArray("-3") << 0;
}

void TestSettings::initialMonths() {
    QFETCH(QByteArray, stored);
    QFETCH(int, months);
    const QString path = file(QStringLiteral("months.ini"));
    writeBytes(path, "[Options]\nInitialCert=1\nInitialMonths=" + stored + "\n");
    Settings s;
    QVERIFY(qf::readSettings(path, s));
    // The clamping already happens in readSettings, and applyOptions copies the value unchanged.
    QCOMPARE(s.initialCertMonths, months);
    qf::Options o;
    qf::applyOptions(s, o);
    QCOMPARE(o.InitialCertMonths, months);
    // InitialCert=1 in the file, so the flag is on for every row.
    QVERIFY(o.InitialCertRequired);
}

// Everything the Settings window edits reads back as written; flags are
// written as 1 and 0, the state in upper case.
void TestSettings::writeReadRoundTrip() {
    const QString path = file(QStringLiteral("roundtrip.ini"));
    QFile::remove(path);
    Settings s;
    // A path with a blank, ';', ',' and '=' is written as is, with no quoting, and must read back
    // whole.
    s.databasePath = QStringLiteral("/home/a b/x;y,z=1.db");
    s.name = QStringLiteral("Riverton Quillfern, Inc.");
    s.abbrev = QStringLiteral("RQF");
    s.address = QStringLiteral("12 Main St.; Suite #4");
    s.city = QStringLiteral("Riverton");
    // Mixed case on input; the file and the reread state are expected as "OR".
    s.state = QStringLiteral("Or");
    s.zipCode = QStringLiteral("97000-1234");
    // The backslash is written unescaped and reads back as a single backslash.
    s.webpage = QStringLiteral("www.example.org\\qf");
    s.useTitles = true;
    s.meetingsAffectActivity = false;
    s.initialCertRequired = true;
    s.initialCertMonths = 9;
    QString error;
    QVERIFY2(qf::writeSettings(path, s, &error), qPrintable(error));

    const QByteArray bytes = readBytes(path);
    // The Options keys come in this fixed order, with the flags as 1 and 0.
    QVERIFY(bytes.contains("[Options]\nTitle=1\nMeeting=0\nInitialCert=1\nInitialMonths=9\n"));
    QVERIFY(bytes.contains("[Program]\nDatabase=/home/a b/x;y,z=1.db\n"));
    // writeSettings never writes a SupportEmail key.
    QVERIFY(!bytes.contains("SupportEmail"));

    Settings back;
    QVERIFY2(qf::readSettings(path, back, &error), qPrintable(error));
    QCOMPARE(back.databasePath, s.databasePath);
    QCOMPARE(back.name, s.name);
    QCOMPARE(back.abbrev, s.abbrev);
    QCOMPARE(qf::abbrevForReports(back), QStringLiteral("RQF"));
    QCOMPARE(back.address, s.address);
    QCOMPARE(back.city, s.city);
    QCOMPARE(back.state, QStringLiteral("OR"));
    QCOMPARE(back.zipCode, s.zipCode);
    QCOMPARE(back.webpage, s.webpage);
    QCOMPARE(back.useTitles, true);
    QCOMPARE(back.meetingsAffectActivity, false);
    QCOMPARE(back.initialCertRequired, true);
    QCOMPARE(back.initialCertMonths, 9);

    // A support address set by hand is read but never overwritten.
    IniFile ini;
    QVERIFY(ini.load(path));
    // The key is put in with IniFile directly, as a hand edit of the file would.
    ini.setValue(QStringLiteral("Program"), QStringLiteral("SupportEmail"),
                 QStringLiteral("help@example.org"));
    QVERIFY(ini.save());
    QVERIFY(qf::readSettings(path, back));
    QCOMPARE(back.supportAddress, QStringLiteral("help@example.org"));
    // s still holds the default support address, yet writing it must leave the hand-set key as it
    // was.
    QVERIFY(qf::writeSettings(path, s));
    QVERIFY(qf::readSettings(path, back));
    QCOMPARE(back.supportAddress, QStringLiteral("help@example.org"));
}

void TestSettings::writesIntoNewFolder() {
    // Neither folder exists yet, so writeSettings has to create both.
    const QString path = file(QStringLiteral("new/deeper/Quillfern.ini"));
    QVERIFY(!QFile::exists(path));
    Settings s;
    s.city = QStringLiteral("Riverton");
    QString error;
    QVERIFY2(qf::writeSettings(path, s, &error), qPrintable(error));
    Settings back;
    QVERIFY(qf::readSettings(path, back));
    QCOMPARE(back.city, QStringLiteral("Riverton"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(file(QStringLiteral("new/deeper"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Quillfern.ini")});
}

// A settings file that exists but cannot be read is reported, naming the
// file, and is never overwritten.
void TestSettings::unreadableFile_data() {
    // folder puts a directory where the file should be, and permission puts a file its owner may
    // not read.
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("no permission") << QStringLiteral("permission");
}

void TestSettings::unreadableFile() {
    QFETCH(QString, kind);
    QString path;
    if (kind == QLatin1String("folder")) {
        // mkpath makes a directory named like the settings file. It exists but cannot be read as a
        // file.
        path = file(QStringLiteral("iam.ini"));
        QVERIFY(QDir().mkpath(path));
    } else {
        // The superuser ignores permission bits, so the read could not fail, and the row is
        // skipped.
        if (geteuid() == 0)
            QSKIP("the superuser reads every file");
        path = file(QStringLiteral("locked.ini"));
        writeBytes(path, "[Options]\nTitle=1\n");
        // Only the owner's write bit is left, so opening the file for reading fails.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    IniFile ini;
    QString error;
    // The error must start with the fixed text and contain the full path.
    QVERIFY(!ini.load(path, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot read the settings file")), qPrintable(error));

    Settings s;
    error.clear();
    QVERIFY(!qf::readSettings(path, s, &error));
    QVERIFY(!error.isEmpty());
    // s was freshly built, so its databasePath still being the default shows the failed read set
    // no value.
    QCOMPARE(s.databasePath, qf::defaultDatabasePath()); // defaults left in place

    error.clear();
    // Both kinds fail here and name the path, so a file that could not be read is not replaced by
    // one holding only the known keys.
    QVERIFY(!qf::writeSettings(path, s, &error));
    QVERIFY2(error.contains(path), qPrintable(error));

    // After a failed load nothing is saved over the file.
    QVERIFY(!ini.save(&error));

    // After the failed save, read permission is given back so the test can check the file still
    // has its old bytes.
    if (kind == QLatin1String("permission")) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readBytes(path), QByteArray("[Options]\nTitle=1\n"));
    }
}

void TestSettings::unwritableFile() {
    // A regular file stands where the folder should be.
    const QString blocker = file(QStringLiteral("blocker"));
    // A regular file sits where a folder of the target path must be, so the folders cannot be
    // created.
    writeBytes(blocker, "x");
    const QString path = blocker + QStringLiteral("/sub/Quillfern.ini");
    Settings s;
    QString error;
    QVERIFY(!qf::writeSettings(path, s, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write the settings file")), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
    // The failed write must leave the blocking file untouched.
    QCOMPARE(readBytes(blocker), QByteArray("x"));
}

void TestSettings::defaultPaths() {
    // Both guards exist before any variable changes, and their destructors restore the two
    // variables when the slot ends, even after a failure.
    EnvGuard config("XDG_CONFIG_HOME");
    EnvGuard data("XDG_DATA_HOME");

    // A blank inside the path and a trailing slash: the expected results keep the blank and show
    // no doubled slash after "/tmp/data/".
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg home");
    qputenv("XDG_DATA_HOME", "/tmp/data/");
    QCOMPARE(qf::defaultSettingsPath(), QStringLiteral("/tmp/cfg home/quillfern/Quillfern.ini"));
    QCOMPARE(qf::defaultDatabasePath(), QStringLiteral("/tmp/data/quillfern/quillfern.db"));
    // A default-built Settings takes its database path from the environment as it is at
    // construction time.
    QCOMPARE(Settings().databasePath, QStringLiteral("/tmp/data/quillfern/quillfern.db"));

    // An unset variable and an empty one both fall back to the folders under the home directory.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "");
    QCOMPARE(qf::defaultSettingsPath(), QDir::homePath() + "/.config/quillfern/Quillfern.ini");
    QCOMPARE(qf::defaultDatabasePath(), QDir::homePath() + "/.local/share/quillfern/quillfern.db");

    // A relative folder is not a valid XDG folder and is ignored.
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    QCOMPARE(qf::defaultSettingsPath(), QDir::homePath() + "/.config/quillfern/Quillfern.ini");
}

// Builds a main() that runs every slot with a QCoreApplication instead of a GUI application.
// Including the .moc file is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
