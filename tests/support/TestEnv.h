#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TDm;

// A program folder of its own for one test: its own fitdesk.ini, its own store
// configuration, and a data folder made by the production creation step.
class TestEnv
{
public:
    TestEnv();
    ~TestEnv();

    QString programFolder() const { return m_dir.path(); }
    QString dataFolder() const;
    QString path(const QString &relative) const;

    // creation and upgrade, then a data module over the folder
    bool createData(const QDate &today = QDate(2024, 5, 1));
    TDm &dm();
    std::unique_ptr<TDm> openDm();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDm> m_dm;
};

// Makes a file or folder unwritable for the life of the object, also for root, who ignores
// permission bits: the immutable attribute then (chattr +i), else the write bits go.
// ok() is false where neither works; tests then skip.
class Unwritable
{
public:
    explicit Unwritable(QString path);
    ~Unwritable();
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
    bool m_attribute = false;
    int m_permissions = 0;
};
