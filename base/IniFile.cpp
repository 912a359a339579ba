#include "base/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    if (m_updates == 0) {
        m_pending = load();
        m_dirty = false;
    }
    ++m_updates;
}

bool TIniFile::endUpdate() const
{
    if (m_updates == 0 || --m_updates > 0)
        return true;
    const QList<Section> sections = std::move(m_pending);
    m_pending.clear();
    // something was written only through a writable object
    return !m_dirty || const_cast<TIniFile *>(this)->save(sections);
}

QList<TIniFile::Section> TIniFile::load() const
{
    if (m_updates > 0)
        return m_pending;
    QList<Section> sections;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return sections;
    const QString text = QString::fromUtf8(f.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            sections.append(Section{t.mid(1, t.size() - 2), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || sections.isEmpty())
            continue;
        sections.last().entries.append(Entry{line.left(eq).trimmed(), line.mid(eq + 1)});
    }
    return sections;
}

bool TIniFile::save(const QList<Section> &sections)
{
    if (m_updates > 0) {
        m_pending = sections;
        m_dirty = true;
        return true;
    }
    QString text;
    for (const Section &s : sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry &e : s.entries)
            text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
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

namespace {
bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    for (const Section &s : load()) {
        if (!same(s.name, section))
            continue;
        for (const Entry &e : s.entries)
            if (same(e.key, key))
                return e.value;
    }
    return def;
}

bool TIniFile::valueExists(const QString &section, const QString &key) const
{
    for (const Section &s : load())
        if (same(s.name, section))
            for (const Entry &e : s.entries)
                if (same(e.key, key))
                    return true;
    return false;
}

bool TIniFile::sectionExists(const QString &section) const
{
    for (const Section &s : load())
        if (same(s.name, section))
            return true;
    return false;
}

QStringList TIniFile::readSection(const QString &section) const
{
    QStringList keys;
    for (const Section &s : load())
        if (same(s.name, section))
            for (const Entry &e : s.entries)
                keys << e.key;
    return keys;
}

int TIniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString v = readString(section, key, QString()).trimmed();
    bool ok = false;
    const int n = v.startsWith(QLatin1Char('$')) ? v.mid(1).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? n : def;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QList<Section> sections = load();
    Section *target = nullptr;
    for (Section &s : sections)
        if (same(s.name, section))
            target = &s;
    if (!target) {
        sections.append(Section{section, {}});
        target = &sections.last();
    }
    bool found = false;
    for (Entry &e : target->entries) {
        if (same(e.key, key)) {
            e.value = value;
            found = true;
        }
    }
    if (!found)
        target->entries.append(Entry{key, value});
    return save(sections);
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
    QList<Section> sections = load();
    const qsizetype before = sections.size();
    sections.removeIf([&](const Section &s) { return same(s.name, section); });
    return sections.size() == before ? true : save(sections);
}

bool TIniFile::deleteKey(const QString &section, const QString &key)
{
    QList<Section> sections = load();
    for (Section &s : sections)
        if (same(s.name, section))
            s.entries.removeIf([&](const Entry &e) { return same(e.key, key); });
    return save(sections);
}
