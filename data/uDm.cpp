/*
 * Builds the data module: one TTable per entry of Schema::dataModuleObjects, stored into the named
 * pointer at the same position, detail tables linked to DbGomast, a TDataSetModel over each table,
 * and four query objects. open() opens the store and then every table in list order, stopping at
 * the first failure. Number formats are applied once all tables are open. The destructor closes
 * and deletes the tables before the Database member goes.
 */
#include "data/uDm.h"

#include "data/DbCreate.h"

TDm::TDm(QObject *parent)
    : QObject(parent)
{
    // objects, sources and dataModuleObjects must stay in the same order, because entry i fills
    // objects[i] and sources[i]. The assert checks only that the counts match.
    TTable **objects[] = {&DbGomast,  &DbSetUp,    &DbUser,     &DbDamdang, &DbVisit,
                          &DbProgram, &DbRegistry, &DbGubun,    &DbDaesang, &DbProgramTime,
                          &DbWeek,    &DbSangMast, &DbInout,    &DbInout2,  &DbTicket,
                          &DbInout3,  &DbRaca,     &DbRacaUsed, &DbAccount, &DbGaejung,
                          &DbTemp,    &DbUserList};
    TDataSetModel **sources[] = {&DsGomast,  &DsSetup,    &DsUser,     &DsDamdang, &DsVisit,
                                 &DsProgram, &DsRegistry, &DsGubun,    &DsDaesang, &DsProgramtime,
                                 &DsWeek,    &DsSangMast, &DsInout,    &DsInout2,  &DsTicket,
                                 &DsInout3,  &DsRaca,     &DsRacaUsed, &DsAccount, &DsGaejung,
                                 &DsTemp,    &DsUserList};
    const QList<Schema::ObjectDef> &defs = Schema::dataModuleObjects();
    Q_ASSERT(defs.size() == int(std::size(objects)));
    for (int i = 0; i < defs.size(); ++i) {
        auto *t = new TTable(Database, defs.at(i).table, this);
        t->setObjectName(defs.at(i).object);
        if (!defs.at(i).index.isEmpty())
            t->setIndexName(defs.at(i).index);
        *objects[i] = t;
        m_tables.append(t);
    }
    // The links are made in a second pass, once DbGomast exists. They use the default field pair,
    // Gono on both sides.
    for (int i = 0; i < defs.size(); ++i) {
        if (defs.at(i).masterLinked)
            m_tables.at(i)->setMasterSource(DbGomast);
        *sources[i] = new TDataSetModel(m_tables.at(i), this);
    }
    QrAnalyze = new TQuery(Database, this);
    QrAnalyze->setObjectName(QStringLiteral("QrAnalyze"));
    QrTotal = new TQuery(Database, this);
    QrTotal->setObjectName(QStringLiteral("QrTotal"));
    QrSms = new TQuery(Database, this);
    QrSms->setObjectName(QStringLiteral("QrSms"));
    DmQuery = new TQuery(Database, this);
    DmQuery->setObjectName(QStringLiteral("DmQuery"));
    DsAnalyze = new TDataSetModel(QrAnalyze, this);
    DsTotal = new TDataSetModel(QrTotal, this);
    DsSms = new TDataSetModel(QrSms, this);
    // Number columns of every report result carry the money format.
    connect(QrAnalyze, &TDataSet::rowsReset, this, [this] {
        if (!QrAnalyze->isActive())
            return;
        for (const TFieldInfo &f : QrAnalyze->fields()) {
            if (f.type == Schema::FieldType::Number || f.type == Schema::FieldType::Integer)
                QrAnalyze->fieldInfo(f.name)->displayFormat = QStringLiteral(",0.;-,0.");
        }
        emit analyzeOpened();
    });
}

TDm::~TDm()
{
    closeAllTables();
    // Table objects unregister from Database when they go; as children they would go only
    // after the Database member is gone, so they go first.
    const QList<TTable *> tables = m_tables;
    m_tables.clear();
    qDeleteAll(tables);
    Database.close();
}

bool TDm::open(const QString &dataFolder)
{
    if (!Database.open(dataFolder)) {
        m_error = Database.lastError();
        return false;
    }
    // the photo folder is made when the first photo is stored
    m_photoFolder = DbCreate::photoFolderFor(dataFolder);
    return openAllTables();
}

bool TDm::openAllTables()
{
    // Tables open in m_tables order, which is the schema order. On a failure, the tables already
    // opened stay open, and the error names the object that failed.
    for (TTable *t : m_tables) {
        if (!t->open()) {
            m_error = t->objectName() + QStringLiteral(": ") + t->lastError();
            return false;
        }
    }
    applyFieldFormats();
    return true;
}

void TDm::closeAllTables()
{
    for (TTable *t : m_tables)
        t->close();
}

// Relies on m_tables[i] matching defs[i]. An empty numberFormat leaves that table's number fields
// as they are.
void TDm::applyFieldFormats()
{
    const QList<Schema::ObjectDef> &defs = Schema::dataModuleObjects();
    for (int i = 0; i < defs.size(); ++i) {
        const QString &format = defs.at(i).numberFormat;
        if (format.isEmpty())
            continue;
        TTable *t = m_tables.at(i);
        for (const TFieldInfo &f : t->fields())
            if (f.type == Schema::FieldType::Number || f.type == Schema::FieldType::Integer)
                t->fieldInfo(f.name)->displayFormat = format;
    }
    // Pay and prePay of DbRacaUsed are set last, so their format overrides any table-wide one. A
    // field that does not exist is skipped.
    for (const char *f : {"Pay", "prePay"})
        if (TFieldInfo *info = DbRacaUsed->fieldInfo(QString::fromLatin1(f)))
            info->displayFormat = QStringLiteral("###,##0");
}

TTable *TDm::table(const QString &name) const
{
    // Either the object name or the table name matches, ignoring case. The first table in schema
    // order wins, and nullptr is returned when none matches.
    for (TTable *t : m_tables)
        if (t->objectName().compare(name, Qt::CaseInsensitive) == 0 ||
            t->tableName().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}
