#pragma once
// A plain ini file reader and writer: "[Section]" headers, then one
// "Key=Value" per line.
//
// It exists because a settings file that a person or another program wrote
// must keep its values byte for byte. The rules:
//  - Section names and keys are found ignoring letter case.
//  - The value is everything after the first '=' up to the end of the line.
//    Blanks and tabs around the key and around the value are dropped (as the
//    classic Windows ini readers do); everything inside the value is kept as
//    is: backslashes, ';', '#', ',', '=', quotation marks and inner blanks.
//    There are no escapes and no inline comments.
//  - A line whose first non-blank character is ';' or '#' is a comment. Lines
//    that are neither a section, a key nor a comment are kept and ignored.
//  - Keys before the first section header belong to the section "".
//  - A section that occurs twice is one section; when a key occurs twice the
//    first entry counts (and is the one that setValue changes).
//  - Each line is decoded as UTF-8 when it is valid UTF-8, otherwise as
//    Latin-1, so no byte is lost. Changed and new lines are written as UTF-8.
//  - LF and CRLF both read. Unchanged lines are written back exactly as read,
//    with their own line ending; new lines take the file's first line ending
//    (LF for a new file). Comments, order, unknown keys and sections, a byte
//    order mark and a missing final line break all survive a save.
//  - A line break inside a value written by setValue becomes a blank: one
//    setting can never turn into several lines (or inject other keys).

#include <QByteArray>
#include <QList>
#include <QString>

namespace qf {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) : m_path(path) {}

    // Reads the file and remembers its path for save(). A missing file reads
    // as empty and succeeds. A file that cannot be read (no permission, a
    // folder) fails; the error names the file and the reason.
    bool load(const QString& path, QString* error = nullptr);
    // Writes the file atomically, creating its folder when missing.
    bool save(QString* error = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    bool contains(const QString& section, const QString& key) const;
    // The value read as a decimal integer (blanks around it allowed);
    // def when the key is missing or its value is not an integer.
    int intValue(const QString& section, const QString& key, int def) const;

    // Changes the first entry of the key, or adds the key at the end of its
    // section (adding the section at the end of the file when missing).
    // Setting the value a key already has leaves its line untouched.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes every entry of the key in every occurrence of the section.
    void remove(const QString& section, const QString& key);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        QByteArray raw; // the line's bytes without its line ending
        QByteArray eol; // "\n", "\r\n" or empty (last line without one)
        Kind kind = Kind::Other;
        QString section;     // the section the line belongs to (its own name for a header)
        QString key;         // Entry only
        QString value;       // Entry only
        int valueStart = 0;  // Entry only: offset in raw where the value's text begins
        bool latin1 = false; // the line was not valid UTF-8
    };

    static Line parseLine(const QByteArray& raw, const QString& currentSection);
    int findEntry(const QString& section, const QString& key) const;
    int insertionPoint(const QString& section) const;
    QByteArray newLineEnding() const;

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_bom; // a UTF-8 byte order mark in front of the first line
    QByteArray m_eol; // the first line ending of the file as read
};

} // namespace qf
