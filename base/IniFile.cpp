/*
 * TIniFile keeps the file as a list of lines. load() reads and splits it, find() and forEachLineIn
 * locate sections and keys by case-insensitive match, the read and write methods work on that
 * list, and save() writes it back through QSaveFile. During a batch opened by beginUpdate(),
 * load() and save() use m_pending instead of the file. The outermost endUpdate() writes it once,
 * and only when a save set m_dirty. The line ending style is taken at load and reused on save.
 */
#include "base/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// the name of a section header line, or a null string for any other line
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2);
    return {};
}

// the key of a key=value line, or a null string for any other line
QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    // A header line containing '=' is never taken for a key, because sectionOf is checked first.
    if (t.isEmpty() || isComment(t) || !sectionOf(line).isNull())
        return {};
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return {};
    return line.left(eq).trimmed();
}

QString valueOf(const QString &line)
{
    // The value is everything after the first '=', blanks kept: "Width = 10" reads " 10", which
    // readString returns as it is and readInteger trims.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

// the lines of the sections of that name, in file order
template <typename F> void forEachLineIn(const QStringList &lines, const QString &section, F f)
{
    // Lines before any header belong to no section. A later header of the same name turns inside
    // back on, so repeated sections are visited as one; the callback returns false to stop early.
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines.at(i));
        if (!name.isNull()) {
            inside = same(name, section);
            continue;
        }
        if (inside && !f(i))
            return;
    }
}

} // namespace

TIniFile::TIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

bool TIniFile::exists() const
{
    return QFileInfo::exists(m_fileName);
}

void TIniFile::beginUpdate() const
{
    // Only the outermost beginUpdate reads the file; nested calls just count.
    if (m_updates == 0) {
        m_pending = load();
        m_dirty = false;
    }
    ++m_updates;
}

bool TIniFile::endUpdate() const
{
    // The count is decreased before save(), so that save() writes the file instead of storing into
    // m_pending again. An endUpdate without a matching beginUpdate returns true and does nothing.
    if (m_updates == 0 || --m_updates > 0)
        return true;
    const QStringList lines = std::move(m_pending);
    m_pending.clear();
    // something was written only through a writable object
    return !m_dirty || const_cast<TIniFile *>(this)->save(lines);
}

QStringList TIniFile::load() const
{
    // Inside a batch reads see the pending copy, including writes that are not yet saved.
    if (m_updates > 0)
        return m_pending;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting on '\n' leaves an empty last element after a final line break; dropping it keeps
    // each load and save round trip from adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line break of the last line
    // Only the first line decides the CR LF style, and save then ends every line that way.
    m_crlf = !lines.isEmpty() && lines.first().endsWith(QLatin1Char('\r'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

bool TIniFile::save(const QStringList &lines)
{
    // Inside a batch saving only replaces the copy and marks it dirty; the file is untouched until
    // the outermost endUpdate.
    if (m_updates > 0) {
        m_pending = lines;
        m_dirty = true;
        return true;
    }
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString &line : lines)
        text += line + eol;
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        return false;
    }
    f.write(text.toUtf8());
    if (!f.commit()) {
        m_error = f.errorString();
        return false;
    }
    return true;
}

TIniFile::Found TIniFile::find(const QStringList &lines, const QString &section,
                               const QString &key) const
{
    Found found;
    for (int i = 0; i < lines.size(); ++i) {
        if (same(sectionOf(lines.at(i)), section)) {
            found.section = i;
            break;
        }
    }
    // The search stops at the first matching key, whichever of the same-named sections holds it.
    forEachLineIn(lines, section, [&](int i) {
        if (!same(keyOf(lines.at(i)), key))
            return true;
        found.line = i;
        return false;
    });
    return found;
}

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QStringList lines = load();
    const Found f = find(lines, section, key);
    return f.line < 0 ? def : valueOf(lines.at(f.line));
}

bool TIniFile::valueExists(const QString &section, const QString &key) const
{
    return find(load(), section, key).line >= 0;
}

bool TIniFile::sectionExists(const QString &section) const
{
    return find(load(), section, QString()).section >= 0;
}

QStringList TIniFile::readSection(const QString &section) const
{
    const QStringList lines = load();
    QStringList keys;
    forEachLineIn(lines, section, [&](int i) {
        const QString key = keyOf(lines.at(i));
        if (!key.isNull() && !keys.contains(key, Qt::CaseInsensitive))
            keys << key;
        return true;
    });
    return keys;
}

int TIniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString v = readString(section, key, QString()).trimmed();
    bool ok = false;
    // A leading '$' marks hexadecimal, so "$1F" reads 31. Text that does not parse, or a missing
    // key, gives def.
    const int n = v.startsWith(QLatin1Char('$')) ? v.mid(1).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? n : def;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero integer reads as true; unparseable text falls back to def through readInteger.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = load();
    const Found f = find(lines, section, key);
    if (f.line >= 0) {
        const QString &line = lines.at(f.line);
        if (valueOf(line) == value)
            return true; // as stored already: the file stays as it is
        // The text left of '=' is kept as it stands, so the key's own spelling and spacing
        // survive: "Width = 10" written with 12 becomes "Width =12".
        lines[f.line] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        return save(lines);
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (f.section >= 0) {
        // after the last key of the first section of that name
        int at = f.section + 1;
        // The scan stops at the next header and moves past comments and blanks only up to the last
        // key. The new entry therefore follows the last key, or directly follows the header when
        // the section has no key.
        for (int i = f.section + 1; i < lines.size() && sectionOf(lines.at(i)).isNull(); ++i)
            if (!keyOf(lines.at(i)).isNull())
                at = i + 1;
        lines.insert(at, entry);
        return save(lines);
    }
    // A new section is set apart from earlier text by one blank line, unless the file is empty or
    // already ends with a blank line.
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines << QString();
    lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    return save(lines);
}

bool TIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool TIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::eraseSection(const QString &section)
{
    const QStringList lines = load();
    QStringList kept;
    bool inside = false;
    bool erased = false;
    for (const QString &line : lines) {
        const QString name = sectionOf(line);
        // Every line from a matching header up to the next header of another name is dropped,
        // header included. Lines before any header are always kept. When no section matches,
        // erased stays false and nothing is written.
        if (!name.isNull())
            inside = same(name, section);
        if (inside)
            erased = true;
        else
            kept << line;
    }
    return erased ? save(kept) : true;
}

bool TIniFile::deleteKey(const QString &section, const QString &key)
{
    QStringList lines = load();
    QList<int> doomed;
    forEachLineIn(lines, section, [&](int i) {
        // Indices are prepended, so removal runs from the last line to the first and the earlier
        // indices stay valid. Each occurrence in every same-named section is removed.
        if (same(keyOf(lines.at(i)), key))
            doomed.prepend(i);
        return true;
    });
    if (doomed.isEmpty())
        return true;
    for (int i : doomed)
        lines.removeAt(i);
    return save(lines);
}
