/*
 * Holds a settings file as a list of lines, each keeping its raw bytes and line ending beside what
 * was parsed from it, so save writes unchanged lines back byte for byte. load splits the bytes at
 * LF and parses each line under the last header seen. Lookups scan from the top for an entry whose
 * section and key match ignoring case. setValue rewrites only the value bytes of the first match
 * or inserts a parsed line, and save joins the byte order mark and every line with its ending.
 */
#include "store/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace qf {

namespace {

// When the file begins with it, it is kept in m_bom and cut off before parsing; save puts it back
// in front.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Only space and tab count as blanks; UTF-8 multi-byte sequences never contain either byte.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Drops blanks and tabs at both ends; other characters (a no-break space, a
// form feed) belong to the value.
QString trimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// The line is decoded whole and stateless, so any invalid sequence sets hasError; the decoded text
// itself is thrown away.
bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString decode(const QByteArray& bytes, bool latin1) {
    return latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

// One setting is one line: a line break inside a key or value becomes a blank.
QString singleLine(QString s) {
    // CRLF is replaced first so that it becomes one blank rather than two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Kind stays Other for blank, comment and unrecognised lines, which keep the current section; a
// header carries its own trimmed name. UTF-8 or Latin-1 is chosen once for the whole line.
IniFile::Line IniFile::parseLine(const QByteArray& raw, const QString& currentSection) {
    Line line;
    line.raw = raw;
    line.section = currentSection;
    line.latin1 = !isValidUtf8(raw);

    qsizetype first = 0;
    while (first < raw.size() && isBlank(raw.at(first)))
        ++first;
    if (first == raw.size())
        return line; // blank line
    const char lead = raw.at(first);
    if (lead == ';' || lead == '#')
        return line; // comment
    if (lead == '[') {
        // A header without ']' takes the rest of the line as its name: "[Main" names section
        // "Main".
        qsizetype close = raw.indexOf(']', first + 1);
        if (close < 0)
            close = raw.size();
        line.kind = Kind::Section;
        line.section = trimBlanks(decode(raw.mid(first + 1, close - first - 1), line.latin1));
        return line;
    }
    // The first '=' splits, so "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return line; // neither a key nor anything else we know: kept, ignored
    const QString key = trimBlanks(decode(raw.left(eq), line.latin1));
    if (key.isEmpty())
        return line;
    qsizetype start = eq + 1;
    while (start < raw.size() && isBlank(raw.at(start)))
        ++start;
    line.kind = Kind::Entry;
    line.key = key;
    line.value = trimBlanks(decode(raw.mid(start), line.latin1));
    // A byte offset just past the blanks after '='; for "Key = old" it is 6, and setValue keeps
    // those six bytes when it writes a new value.
    line.valueStart = int(start);
    return line;
}

bool IniFile::load(const QString& path, QString* error) {
    // Everything is cleared first, so after a failed load m_path is empty and save refuses to
    // write until a path is set.
    m_lines.clear();
    m_bom.clear();
    m_eol.clear();
    m_path.clear();

    const QFileInfo info(path);
    if (info.isDir()) {
        if (error)
            *error = QStringLiteral("Cannot read the settings file \"%1\": it is a folder.")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!info.exists()) {
        m_path = path; // a new file: starts empty
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the settings file \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read the settings file \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }

    if (data.startsWith(Utf8Bom)) {
        m_bom = Utf8Bom;
        data.remove(0, Utf8Bom.size());
    }
    QString section;
    qsizetype pos = 0;
    // Splits at LF only and moves a CR just before it into the ending: "a\r\nb" gives "a" ending
    // in "\r\n" and "b" with no ending. A final LF makes no extra empty line.
    while (pos < data.size()) {
        const qsizetype nl = data.indexOf('\n', pos);
        QByteArray raw;
        QByteArray eol;
        if (nl < 0) {
            raw = data.mid(pos);
            pos = data.size();
        } else {
            raw = data.mid(pos, nl - pos);
            eol = "\n";
            pos = nl + 1;
            if (raw.endsWith('\r')) {
                raw.chop(1);
                eol = "\r\n";
            }
        }
        Line line = parseLine(raw, section);
        line.eol = eol;
        if (line.kind == Kind::Section)
            section = line.section;
        // Only the first ending found is kept; it stays empty for an empty file or a single
        // unterminated line, and newLineEnding then gives LF.
        if (m_eol.isEmpty())
            m_eol = eol;
        m_lines.append(line);
    }
    m_path = path;
    return true;
}

bool IniFile::save(QString* error) {
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No settings file to write.");
        return false;
    }
    const QString shown = QDir::toNativeSeparators(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot write the settings file \"%1\": cannot create the "
                                    "folder \"%2\".")
                         .arg(shown, QDir::toNativeSeparators(folder));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write the settings file \"%1\": %2")
                         .arg(shown, file.errorString());
        return false;
    }
    QByteArray data = m_bom;
    for (const Line& line : std::as_const(m_lines)) {
        data += line.raw;
        data += line.eol;
    }
    // A short write skips commit, and the uncommitted file is discarded when it goes out of scope.
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write the settings file \"%1\": %2")
                         .arg(shown, file.errorString());
        return false;
    }
    return true;
}

// The first match from the top wins, even when its section occurs twice; -1 when there is none.
int IniFile::findEntry(const QString& section, const QString& key) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Kind::Entry && sameName(line.section, section) && sameName(line.key, key))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const int i = findEntry(section, key);
    return i < 0 ? def : m_lines.at(i).value;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findEntry(section, key) >= 0;
}

int IniFile::intValue(const QString& section, const QString& key, int def) const {
    const int i = findEntry(section, key);
    if (i < 0)
        return def;
    bool ok = false;
    // QString::toInt accepts blanks around the digits; "12abc", an empty value or a number beyond
    // int range give def.
    const int n = m_lines.at(i).value.toInt(&ok, 10);
    return ok ? n : def;
}

QByteArray IniFile::newLineEnding() const {
    return m_eol.isEmpty() ? QByteArray("\n") : m_eol;
}

// Where a new key of the section goes: after the section's last line that is
// not blank, so that blank lines separating it from the next section stay in
// place. -1 when the section does not exist.
int IniFile::insertionPoint(const QString& section) const {
    int header = -1;
    if (section.isEmpty()) {
        header = -1; // the keys before the first header
    } else {
        for (int i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).kind == Kind::Section && sameName(m_lines.at(i).section, section)) {
                header = i;
                break;
            }
        }
        if (header < 0)
            return -1;
    }
    int after = header;
    // With lines "[A]", "x=1", "", "[B]", the scan for A stops at "[B]" with after at 1, so a new
    // key lands at 2, before the blank line. For section "" with nothing before the first header,
    // the key goes at 0.
    for (int i = header + 1; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Kind::Section)
            break;
        // Comments and unrecognised lines count as content; only lines of nothing but blanks and
        // tabs are passed over.
        if (!trimBlanks(decode(line.raw, line.latin1)).isEmpty())
            after = i;
    }
    return after + 1;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString cleanKey = trimBlanks(singleLine(key));
    const QString cleanValue = trimBlanks(singleLine(value));
    // An empty key is dropped: a line "=value" would never read back as an entry.
    if (cleanKey.isEmpty())
        return;

    const int found = findEntry(section, cleanKey);
    if (found >= 0) {
        Line& line = m_lines[found];
        if (line.value == cleanValue)
            return; // unchanged: the line keeps its bytes
        // The key, the '=' and the following blanks keep their bytes; a Latin-1 prefix is
        // converted so the rewritten line is all UTF-8 and marked so.
        QByteArray prefix = line.raw.left(line.valueStart);
        if (line.latin1)
            prefix = QString::fromLatin1(prefix).toUtf8();
        line.raw = prefix + cleanValue.toUtf8();
        line.latin1 = false;
        line.value = cleanValue;
        return;
    }

    Line entry = parseLine(cleanKey.toUtf8() + '=' + cleanValue.toUtf8(), section);
    int at = insertionPoint(section);
    if (at < 0) {
        // A new section at the end of the file, set off by a blank line.
        QList<Line> added;
        if (!m_lines.isEmpty() &&
            !trimBlanks(decode(m_lines.last().raw, m_lines.last().latin1)).isEmpty())
            added.append(parseLine(QByteArray(), section));
        added.append(parseLine('[' + section.toUtf8() + ']', section));
        added.append(entry);
        at = int(m_lines.size());
        for (Line& l : added)
            l.eol = newLineEnding();
        // For "[A]\nx=1" without a final break, setting y in B gives "[A]\nx=1\n\n[B]\ny=2", again
        // without a final break.
        if (at > 0 && m_lines.at(at - 1).eol.isEmpty()) {
            // The old last line had no line break: it gets one, the new last
            // line goes without, as the file did.
            m_lines[at - 1].eol = newLineEnding();
            added.last().eol.clear();
        }
        m_lines.append(added);
        return;
    }
    entry.eol = newLineEnding();
    if (at > 0 && m_lines.at(at - 1).eol.isEmpty()) {
        m_lines[at - 1].eol = newLineEnding();
        entry.eol.clear();
    }
    m_lines.insert(at, entry);
}

void IniFile::remove(const QString& section, const QString& key) {
    // Walking backwards keeps removeAt from shifting lines not yet visited; the section's header
    // and other keys stay.
    for (int i = int(m_lines.size()) - 1; i >= 0; --i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Kind::Entry && sameName(line.section, section) &&
            sameName(line.key, key)) {
            // Removing the last line of a file without a final line break
            // must not leave the line before it ending in one.
            if (line.eol.isEmpty() && i > 0 && i == m_lines.size() - 1)
                m_lines[i - 1].eol.clear();
            m_lines.removeAt(i);
        }
    }
}

} // namespace qf
