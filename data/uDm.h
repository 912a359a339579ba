#pragma once

#include "data/TDataSetModel.h"
#include "data/TDatabase.h"
#include "data/TQuery.h"
#include "data/TTable.h"

#include <QObject>

// The data module: the one connection, every shared table object in opening order with its
// master links and data sources, and the query objects. Windows work through it.
class TDm : public QObject
{
    Q_OBJECT
public:
    explicit TDm(QObject *parent = nullptr);
    ~TDm() override;

    // Opens the store in the data folder and every table; false with lastError().
    bool open(const QString &dataFolder);
    bool openAllTables();
    void closeAllTables();
    QString lastError() const { return m_error; }

    QString dataFolder() const { return Database.dataFolder(); }
    // photo folder with a final separator, or the data folder itself
    QString photoFolder() const { return m_photoFolder; }

    // table objects by name ("DbGomast") or by table name ("Gomast")
    TTable *table(const QString &name) const;
    QList<TTable *> tables() const { return m_tables; }

    TDatabase Database;

    TTable *DbGomast = nullptr;
    TTable *DbSetUp = nullptr;
    TTable *DbUser = nullptr;
    TTable *DbDamdang = nullptr;
    TTable *DbVisit = nullptr;
    TTable *DbProgram = nullptr;
    TTable *DbRegistry = nullptr;
    TTable *DbGubun = nullptr;
    TTable *DbDaesang = nullptr;
    TTable *DbProgramTime = nullptr;
    TTable *DbWeek = nullptr;
    TTable *DbSangMast = nullptr;
    TTable *DbInout = nullptr;
    TTable *DbInout2 = nullptr;
    TTable *DbTicket = nullptr;
    TTable *DbInout3 = nullptr;
    TTable *DbRaca = nullptr;
    TTable *DbRacaUsed = nullptr;
    TTable *DbAccount = nullptr;
    TTable *DbGaejung = nullptr;
    TTable *DbTemp = nullptr;
    TTable *DbUserList = nullptr;

    TDataSetModel *DsGomast = nullptr;
    TDataSetModel *DsSetup = nullptr;
    TDataSetModel *DsUser = nullptr;
    TDataSetModel *DsDamdang = nullptr;
    TDataSetModel *DsVisit = nullptr;
    TDataSetModel *DsProgram = nullptr;
    TDataSetModel *DsRegistry = nullptr;
    TDataSetModel *DsGubun = nullptr;
    TDataSetModel *DsDaesang = nullptr;
    TDataSetModel *DsProgramtime = nullptr;
    TDataSetModel *DsWeek = nullptr;
    TDataSetModel *DsSangMast = nullptr;
    TDataSetModel *DsInout = nullptr;
    TDataSetModel *DsInout2 = nullptr;
    TDataSetModel *DsTicket = nullptr;
    TDataSetModel *DsInout3 = nullptr;
    TDataSetModel *DsRaca = nullptr;
    TDataSetModel *DsRacaUsed = nullptr;
    TDataSetModel *DsAccount = nullptr;
    TDataSetModel *DsGaejung = nullptr;
    TDataSetModel *DsTemp = nullptr;
    TDataSetModel *DsUserList = nullptr;

    TQuery *QrAnalyze = nullptr;
    TQuery *QrTotal = nullptr;
    TQuery *QrSms = nullptr;
    TQuery *DmQuery = nullptr;
    TDataSetModel *DsAnalyze = nullptr;
    TDataSetModel *DsTotal = nullptr;
    TDataSetModel *DsSms = nullptr;

signals:
    // after every opening of QrAnalyze its numeric fields carry the money format
    void analyzeOpened();

private:
    void applyFieldFormats();

    QList<TTable *> m_tables;
    QString m_photoFolder;
    QString m_error;
};
