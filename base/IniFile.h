#pragma once

#include <QString>
#include <QStringList>

// A settings file in the INI layout: [Section] lines followed by key=value lines. Every call
// opens the file by name, so a missing file reads as defaults and the first write creates
// it. Sections and keys match without regard to case; the file is UTF-8; integers are
// written as decimal text and Booleans as 1 and 0. Writes replace the file atomically.
//
// A file edited by hand keeps its shape: comment lines (";" or "#"), blank lines and lines
// the program does not know stay where they are, and a write changes only the one line of
// its key. A value written as it is already stored leaves the file untouched, so a program
// folder that cannot be written does not stop a start that changes nothing. A key that
// appears more than once (a section written twice) is read from its first occurrence in
// the file and written there too.
class TIniFile
{
public:
    explicit TIniFile(QString fileName);

    QString fileName() const { return m_fileName; }
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
    QStringList readSection(const QString &section) const; // keys in file order

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool eraseSection(const QString &section);
    bool deleteKey(const QString &section, const QString &key);

    // Many reads or writes at once (a window's column layouts): between beginUpdate() and
    // the matching endUpdate() reads and writes work on a copy in memory read once, and
    // endUpdate() writes the file once when something was written. Calls nest; the
    // outermost endUpdate() writes.
    void beginUpdate() const;
    bool endUpdate() const;

    QString lastError() const { return m_error; }

private:
    // Where a key's value stands: the line index, -1 when the key is not there. The line of
    // the first section of that name is given too (-1 when there is none).
    struct Found
    {
        int line = -1;
        int section = -1;
    };
    Found find(const QStringList &lines, const QString &section, const QString &key) const;
    QStringList load() const;
    bool save(const QStringList &lines);

    QString m_fileName;
    QString m_error;
    mutable int m_updates = 0;
    mutable QStringList m_pending; // the file's lines while an update is open
    mutable bool m_dirty = false;
    mutable bool m_crlf = false; // the file's lines end with CR LF
};

// beginUpdate() for the life of a scope
class TIniBatch
{
public:
    explicit TIniBatch(const TIniFile &ini)
        : m_ini(ini)
    {
        m_ini.beginUpdate();
    }
    ~TIniBatch() { m_ini.endUpdate(); }
    TIniBatch(const TIniBatch &) = delete;
    TIniBatch &operator=(const TIniBatch &) = delete;

private:
    const TIniFile &m_ini;
};
