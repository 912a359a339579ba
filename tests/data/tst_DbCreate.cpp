#include "TestEnv.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "data/DbCreate.h"
#include "data/Schema.h"
#include "data/StoreConfig.h"
#include "data/TDatabase.h"
#include "data/TTable.h"
#include "data/uDm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

namespace {

struct Column
{
    QString name;
    QString type;
};

QList<Column> columns(TDatabase &db, const QString &table)
{
    QList<Column> out;
    QSqlQuery q(db.db());
    // table_info gives one row per column in table order; fields 1 and 2 are the name and declared
    // type.
    q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (q.next())
        out.append({q.value(1).toString(), q.value(2).toString()});
    return out;
}

// index name -> "field[ DESC],..."
QMap<QString, QString> indexes(TDatabase &db, const QString &table)
{
    QMap<QString, QString> out;
    for (const QString &name : db.indexNames(table)) {
        QSqlQuery q(db.db());
        q.exec(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(name));
        QStringList parts;
        while (q.next()) {
            // index_xinfo field 5 marks key columns; field 2 is the column name and field 3 is 1
            // for a descending key, so an index on (Gono, InDate DESC) reads "Gono,InDate DESC".
            if (q.value(5).toInt() == 0)
                continue; // the row id at the end of every index
            parts << q.value(2).toString() +
                         (q.value(3).toInt() ? QStringLiteral(" DESC") : QString());
        }
        out.insert(name, parts.join(QLatin1Char(',')));
    }
    return out;
}

// A data folder as an older version left it: the given tables, made by hand.
void makeOldTable(TDatabase &db, const QString &sql)
{
    QVERIFY2(db.exec(sql), qPrintable(db.lastError()));
}

QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file reads as empty, so two such files compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray digest(const QString &file)
{
    return QCryptographicHash::hash(fileBytes(file), QCryptographicHash::Sha256);
}

// A data folder that a start has made whole: every table, and the one Setup row.
void verifyComplete(const QString &dataFolder)
{
    TDatabase db;
    QVERIFY(db.open(dataFolder));
    QSqlQuery q(db.db());
    // sqlite_sequence is left out because SQLite makes it itself for AUTOINCREMENT tables; 25
    // matches the size of Schema::tables().
    QVERIFY(q.exec("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> "
                   "'sqlite_sequence'") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 25);
    QVERIFY(q.exec("SELECT count(*) FROM Setup") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

// the application id in the file's own header (not in its write-ahead log)
quint32 headerId(const QString &file)
{
    const QByteArray h = fileBytes(file).left(100);
    // A missing file, or one shorter than the 100-byte header, gives 0, the same as a header with
    // no id set.
    if (h.size() < 100)
        return 0;
    // Bytes 68 to 71 of the header hold the id, most significant byte first.
    return (quint32(uchar(h[68])) << 24) | (quint32(uchar(h[69])) << 16) |
           (quint32(uchar(h[70])) << 8) | quint32(uchar(h[71]));
}

} // namespace

class tst_DbCreate : public QObject
{
    Q_OBJECT
private slots:
    void emptyProgramFolder()
    {
        TestEnv env;
        QVERIFY(env.createData(QDate(2024, 3, 9)));
        QVERIFY(QFileInfo(env.dataFolder()).isDir());
        // the photo folder comes with the first photo, not with every start
        QVERIFY(!QFileInfo::exists(env.path("Images")));
        // After the start, the FmData alias points at the data folder it used.
        QCOMPARE(StoreConfig::aliasParams("FmData").value("PATH"), env.dataFolder());
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("VerInfo", "Ver", 0), 330);

        TDatabase db;
        QVERIFY(db.open(env.dataFolder()));
        QCOMPARE(Schema::tables().size(), 25);
        for (const Schema::TableDef &t : Schema::tables()) {
            const QList<Column> cols = columns(db, t.name);
            // Columns must match Schema by count and by name in order; each table has one index
            // per Schema index plus one for a named primary key.
            QCOMPARE(cols.size(), t.fields.size());
            for (int i = 0; i < cols.size(); ++i)
                QCOMPARE(cols.at(i).name, t.fields.at(i).name);
            QCOMPARE(indexes(db, t.name).size(),
                     t.indexes.size() + (t.primary.name.isEmpty() ? 0 : 1));
        }
        // spot checks of the layout the rest of the program relies on
        const QMap<QString, QString> visit = indexes(db, "Visit");
        QCOMPARE(visit.value("Visit_IGono_InDate"), QStringLiteral("Gono,InDate DESC"));
        QCOMPARE(visit.value("Visit_IInDate"), QStringLiteral("InDate"));
        QCOMPARE(indexes(db, "RacaUsed").value("RacaUsed_IGono_GDate"),
                 QStringLiteral("Gono,GDate"));
        QCOMPARE(indexes(db, "Account").value("Account_iGDate"), QStringLiteral("GDate,Num"));
        QCOMPARE(columns(db, "Gomast").size(), 51);
        QCOMPARE(columns(db, "Gomast").last().name, QStringLiteral("Memo"));
        QCOMPARE(columns(db, "Gomast").at(6).type, QStringLiteral("VARCHAR(8)"));

        TTable setup(db, "Setup");
        QVERIFY(setup.open());
        QCOMPARE(setup.recordCount(), 1);
        QCOMPARE(setup.text("Reader"), QStringLiteral("KBWedge"));
        QCOMPARE(setup.text("Port"), QStringLiteral("NONE"));
        QCOMPARE(setup.num("ReadEnd"), 5.0);
        QCOMPARE(setup.num("CashRate"), 10.0);
        QCOMPARE(setup.num("CreditRate"), 5.0);
        QCOMPARE(setup.num("BirthChk"), 1.0);
        QCOMPARE(setup.num("BackupChk"), 0.0);
        // BackupDate is the date given to the first start, and BackupPath is the environment's
        // Backup folder.
        QCOMPARE(setup.text("BackupDate"), QStringLiteral("2024-03-09"));
        QCOMPARE(setup.text("Printer"), QStringLiteral("NONE"));
        QCOMPARE(setup.boolean("PrinterUse"), false);
        QCOMPARE(setup.text("BackupPath"), env.path("Backup"));

        // a second start changes nothing
        setup.close();
        // A second start a day later keeps the single Setup row and its first BackupDate, so
        // existing settings are not reset.
        QVERIFY(env.createData(QDate(2024, 3, 10)));
        QVERIFY(setup.open());
        QCOMPARE(setup.recordCount(), 1);
        QCOMPARE(setup.text("BackupDate"), QStringLiteral("2024-03-09"));
    }

    // Builds by hand a folder of the first version with the program's application id, a few tables
    // and rows, and settings version 1; the start must upgrade those tables in place, keep their
    // rows and make the rest.
    void upgradeFromVersionOne()
    {
        TestEnv env;
        QDir().mkpath(env.dataFolder());
        {
            TDatabase db;
            QVERIFY(db.open(env.dataFolder()));
            // The application id marks the file as the program's own, so the start upgrades it
            // instead of refusing it as foreign.
            db.exec(QStringLiteral("PRAGMA application_id = %1").arg(TDatabase::ApplicationId));
            // the member table of the first version, without the time window and photo
            makeOldTable(db, "CREATE TABLE Gomast (No INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "Gono VARCHAR(20) COLLATE NOCASE DEFAULT '', Name VARCHAR(20) "
                             "COLLATE NOCASE DEFAULT '', Status VARCHAR(10) COLLATE NOCASE "
                             "DEFAULT '')");
            makeOldTable(db, "INSERT INTO Gomast (Gono, Name) VALUES ('00001', 'Kim')");
            makeOldTable(db, "CREATE TABLE Setup (No INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "Reader VARCHAR(10) COLLATE NOCASE DEFAULT '')");
            makeOldTable(db, "CREATE TABLE Temp (Gdate VARCHAR(10) COLLATE NOCASE DEFAULT '', "
                             "ProPayCash FLOAT)");
            makeOldTable(db, "CREATE TABLE Emoticon (Num INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "Gubun INTEGER, aText VARCHAR(80) COLLATE NOCASE DEFAULT '')");
            makeOldTable(db, "INSERT INTO Emoticon (Gubun, aText) VALUES (1, 'hello')");
            makeOldTable(db, "CREATE TABLE Account (No INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "GDate VARCHAR(10) COLLATE NOCASE DEFAULT '', Inpay FLOAT)");
            // The old Account key is No with its index on (GDate, No); after the upgrade the first
            // column is Num and the index reads GDate,Num.
            makeOldTable(db, "CREATE INDEX Account_iGDate ON Account (GDate, No)");
            makeOldTable(db, "INSERT INTO Account (GDate, Inpay) VALUES ('2009-01-02', 5000)");
        }
        QFile ini(AppPaths::settingsFile());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The start reads the version from this file; 1 selects the steps from the first version
        // onward.
        ini.write("[VerInfo]\nVer=1\n");
        ini.close();

        QVERIFY(env.createData());
        TDatabase db;
        QVERIFY(db.open(env.dataFolder()));
        const QList<Column> gomast = columns(db, "Gomast");
        // Only the three missing member columns follow the four old ones, giving 7 rather than the
        // 51 of a new table.
        QCOMPARE(gomast.size(), 7);
        QCOMPARE(gomast.at(4).name, QStringLiteral("StartTime"));
        QCOMPARE(gomast.at(5).name, QStringLiteral("EndTime"));
        QCOMPARE(gomast.at(6).name, QStringLiteral("imgpath"));
        QCOMPARE(gomast.at(6).type, QStringLiteral("VARCHAR(255)"));
        QCOMPARE(columns(db, "Setup").last().name, QStringLiteral("BackupPath"));
        QCOMPARE(columns(db, "Temp").last().name, QStringLiteral("SalePayPoint"));
        QCOMPARE(columns(db, "Emoticon").last().type, QStringLiteral("VARCHAR(90)"));
        QCOMPARE(columns(db, "Account").first().name, QStringLiteral("Num"));
        QCOMPARE(indexes(db, "Account").value("Account_iGDate"), QStringLiteral("GDate,Num"));
        // The settings file is brought up to 330 once the upgrade is done.
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("VerInfo", "Ver", 0), 330);

        // rows stay, and the upgraded member table works like a new one
        TTable members(db, "Gomast");
        QVERIFY(members.open());
        QCOMPARE(members.text("Name"), QStringLiteral("Kim"));
        QVERIFY(members.edit());
        members.setText("imgpath", "00001.jpg");
        members.setText("StartTime", "06:00");
        QVERIFY(members.post());
        QCOMPARE(members.text("imgpath"), QStringLiteral("00001.jpg"));
        TTable emoticon(db, "Emoticon");
        QVERIFY(emoticon.open());
        QCOMPARE(emoticon.text("aText"), QStringLiteral("hello"));
        TTable account(db, "Account");
        QVERIFY(account.open());
        QCOMPARE(account.num("Inpay"), 5000.0);
        // the other tables were made
        QVERIFY(db.tableExists("Visit"));
        QVERIFY(db.tableExists("Zipcode"));
    }

    // Missing indexes are made at the next start without touching the rows: every index of
    // Visit gone, or only the visits' date index, which a folder of the previous version lacks.
    void missingIndexRebuilt_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("every index")
            << QStringList{"Visit_IGono_InDate", "Visit_IInDate", "Visit_IInDate_Count"};
        QTest::newRow("the date index of an older folder")
            << QStringList{"Visit_IInDate", "Visit_IInDate_Count"};
    }
    void missingIndexRebuilt()
    {
        QFETCH(QStringList, dropped);
        TestEnv env;
        QVERIFY(env.createData());
        {
            TDatabase db;
            QVERIFY(db.open(env.dataFolder()));
            // %1 fills both values, giving visits 00001 to 00003 on 2024-01-01 to 2024-01-03.
            for (int i = 0; i < 3; ++i)
                db.exec(QStringLiteral("INSERT INTO Visit (Gono, InDate) VALUES ('0000%1', "
                                       "'2024-01-0%1')")
                            .arg(i + 1));
            for (const QString &name : dropped)
                QVERIFY(db.exec("DROP INDEX " + name));
            // A fresh Visit table has three indexes, so dropping two leaves one and dropping all
            // three leaves none.
            QCOMPARE(indexes(db, "Visit").size(), 3 - dropped.size());
        }
        QVERIFY(env.createData());
        TDatabase db;
        QVERIFY(db.open(env.dataFolder()));
        QCOMPARE(indexes(db, "Visit").value("Visit_IGono_InDate"),
                 QStringLiteral("Gono,InDate DESC"));
        QCOMPARE(indexes(db, "Visit").value("Visit_IInDate"), QStringLiteral("InDate"));
        QSqlQuery q(db.db());
        QVERIFY(q.exec("SELECT COUNT(*) FROM Visit") && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
    }

    void settingsFileDeleted()
    {
        TestEnv env;
        QVERIFY(env.createData());
        QVERIFY(QFile::remove(AppPaths::settingsFile()));
        // version 1 for creation, 2 for upgrade: the statements fail and are ignored
        QVERIFY(env.createData());
        TDatabase db;
        QVERIFY(db.open(env.dataFolder()));
        // With no settings file the full folder must still come through with 51 member columns,
        // one Account index, and version 330 written back.
        QCOMPARE(columns(db, "Gomast").size(), 51);
        QCOMPARE(indexes(db, "Account").size(), 1);
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("VerInfo", "Ver", 0), 330);
    }

    // A FmData alias pointing outside the default place receives the database file, and the
    // default data folder is not made.
    void aliasPointingElsewhere()
    {
        TestEnv env;
        const QString elsewhere = env.path("club/store/DATA");
        QVERIFY(
            StoreConfig::addAlias("FmData", {{"TYPE", "STANDARD"}, {"PATH", elsewhere}}, nullptr));
        QVERIFY(env.createData());
        QVERIFY(QFileInfo::exists(elsewhere + "/fitdesk.db"));
        QVERIFY(!QFileInfo::exists(env.dataFolder()));
        // The photo folder sits beside the data folder: the last component, here DATA, gives way
        // to Images/.
        QCOMPARE(DbCreate::photoFolderFor(elsewhere), env.path("club/store/Images/"));
    }

    // photoFolderFor replaces the last path component with Images/ when that component is Data or
    // DATA; otherwise the path comes back unchanged with no trailing slash. A component that only
    // contains data, or a Data higher up, does not count.
    void photoFolder_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("photos");
        QTest::newRow("beside data") << "/opt/fit/Data"
                                     << "/opt/fit/Images/";
        QTest::newRow("upper case") << "/opt/fit/DATA"
                                    << "/opt/fit/Images/";
        QTest::newRow("no data component") << "/srv/club"
                                           << "/srv/club";
        QTest::newRow("only whole components") << "/home/database/Data"
                                               << "/home/database/Images/";
        // only the data folder's own name: a "Data" higher up is another folder
        QTest::newRow("data higher up") << "/data/club/Data"
                                        << "/data/club/Images/";
        QTest::newRow("data higher up only") << "/srv/Data/club"
                                             << "/srv/Data/club";
    }
    void photoFolder()
    {
        QFETCH(QString, data);
        QFETCH(QString, photos);
        QCOMPARE(DbCreate::photoFolderFor(data), photos);
    }

    void refusesForeignDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("sqlite");
        QTest::newRow("text file") << QByteArray("not a database at all\n") << false;
        // Made through TDatabase with a table of its own and no application id set, so it is a
        // valid SQLite file that is not this program's; content is unused for this row.
        QTest::newRow("other program's database") << QByteArray() << true;
    }
    void refusesForeignDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, sqlite);
        TestEnv env;
        QDir().mkpath(env.dataFolder());
        const QString file = env.dataFolder() + "/fitdesk.db";
        if (sqlite) {
            TDatabase db;
            QVERIFY(db.open(env.dataFolder()));
            QVERIFY(db.exec("CREATE TABLE notes (x TEXT)"));
            db.close();
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        // The start must refuse both files and leave every byte as it was, checked by comparing
        // the whole file.
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        QVERIFY(!o.ok);
        QVERIFY(o.message.contains(QStringLiteral("이 프로그램의 데이터베이스가 아닙니다")));
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    void dataFolderCannotBeMade()
    {
        TestEnv env;
        // A plain file named blocker stands where a folder of the data path must go, so the data
        // folder cannot be created.
        QFile blocker(env.path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(StoreConfig::addAlias("FmData", {{"PATH", env.path("blocker/Data")}}, nullptr));
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QStringLiteral("데이터 경로를 만들 수 없습니다."));
    }

    void killedDuringFirstStart()
    {
        // A first start is killed at moments spread over its length, and once as soon as
        // the write-ahead log appears (the tables are being made then). The next start
        // finishes the folder every time.
        qint64 whole = 0;
        {
            TestEnv env;
            QElapsedTimer t;
            t.start();
            QProcess p;
            p.start(QStringLiteral(FIT_DESK), {env.programFolder()});
            // whole is the time from launch to the program's first output, taken as the length of
            // a full first start; quit then ends that run normally.
            QVERIFY(p.waitForStarted() && p.waitForReadyRead(60000));
            whole = t.elapsed();
            p.write("quit\n");
            QVERIFY(p.waitForFinished(10000));
        }
        // Rounds 0 to 11 kill after whole*round/12 ms, from at once up to eleven twelfths of the
        // start (with whole = 1200 ms, round 3 waits 300 ms); round 12 instead waits for the
        // write-ahead log, polling every millisecond for up to 60 s.
        const int rounds = 12;
        for (int round = 0; round <= rounds; ++round) {
            TestEnv env;
            const QString wal = env.dataFolder() + "/fitdesk.db-wal";
            QProcess p;
            p.start(QStringLiteral(FIT_DESK), {env.programFolder()});
            QVERIFY(p.waitForStarted());
            if (round == rounds) {
                QElapsedTimer t;
                t.start();
                while (!QFileInfo::exists(wal) && t.elapsed() < 60000)
                    QTest::qSleep(1);
            } else {
                QTest::qSleep(int(whole * round / rounds));
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            // SIGKILL leaves the program no chance to tidy up; the next start, run here in the
            // test process on the same environment, must still succeed.
            const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
            QVERIFY2(o.ok, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(o.message)));
            verifyComplete(env.dataFolder());
            // The id must be in the main file's header, not only in its log, once that start has
            // finished.
            QCOMPARE(headerId(env.dataFolder() + "/fitdesk.db"), quint32(TDatabase::ApplicationId));
        }
    }

    void idLeftInTheLogByAnOlderStart()
    {
        // An older version set the id once the file was in WAL mode; killed before its first
        // checkpoint, it left the id in fitdesk.db-wal only. Such a folder is taken up.
        TestEnv env;
        const QString older = env.path("older");
        const QString live = env.path("older-live");
        QVERIFY(QDir().mkpath(older) && QDir().mkpath(live));
        {
            TDatabase db;
            QVERIFY(db.open(live));
            QVERIFY(db.exec(
                QStringLiteral("PRAGMA application_id = %1").arg(TDatabase::ApplicationId)));
            QVERIFY(db.exec("CREATE TABLE Account (Num INTEGER PRIMARY KEY AUTOINCREMENT)"));
            // the files as a killed process leaves them: the log not yet checkpointed
            for (const char *name : {"fitdesk.db", "fitdesk.db-wal"})
                QVERIFY(QFile::copy(live + "/" + name, older + "/" + name));
        }
        // The main file and its log were copied while the connection was still open, so the copied
        // header still reads 0.
        QCOMPARE(headerId(older + "/fitdesk.db"), quint32(0));
        QVERIFY(StoreConfig::addAlias("FmData", {{"PATH", older}}, nullptr));
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        QVERIFY2(o.ok, qPrintable(o.message));
        verifyComplete(older);
        QCOMPARE(headerId(older + "/fitdesk.db"), quint32(TDatabase::ApplicationId));
    }

    void readOnlyDatabaseRefused()
    {
        TestEnv env;
        QVERIFY(env.createData());
        const QString file = env.dataFolder() + "/fitdesk.db";
        const QByteArray before = digest(file);
        // Unwritable makes the file read-only for its scope; where that cannot be done, the test
        // is skipped.
        Unwritable locked(file);
        if (!locked.ok())
            QSKIP("cannot make a file unwritable here");
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains("쓸 수 없습니다(읽기 전용)"), qPrintable(o.message));
        QVERIFY2(o.message.contains("그대로 두었습니다"), qPrintable(o.message));
        // The SHA-256 digest shows the refused start wrote nothing to the file.
        QCOMPARE(digest(file), before);
    }

    // With a read-only program folder, a start with nothing to write must still go on, while one
    // that must update the settings file must fail and name that file.
    void readOnlyProgramFolderStarts()
    {
        TestEnv env;
        QVERIFY(env.createData());
        const QByteArray settings = fileBytes(AppPaths::settingsFile());
        {
            Unwritable locked(env.programFolder());
            if (!locked.ok())
                QSKIP("cannot make a folder unwritable here");
            // nothing to change: the settings file is not written, and the start goes on
            const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 2));
            QVERIFY2(o.ok, qPrintable(o.message));
        }
        QCOMPARE(fileBytes(AppPaths::settingsFile()), settings);
        // an older settings file must be written: refused with a message that says where
        TIniFile(AppPaths::settingsFile()).writeInteger("VerInfo", "Ver", 320);
        // Version 320 is older than 330, so this start has to write the settings file, which the
        // locked folder forbids; the lock holds until the test ends.
        Unwritable locked(env.programFolder());
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 2));
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains(AppPaths::settingsFile()), qPrintable(o.message));
    }

    // A relative alias path is resolved against the program's folder, not the process's current
    // folder.
    void relativePathBesideTheProgram()
    {
        TestEnv env;
        QVERIFY(
            StoreConfig::addAlias("FmData", {{"TYPE", "STANDARD"}, {"PATH", "clubdata"}}, nullptr));
        QTemporaryDir elsewhere;
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        // The current folder is restored before the checks, so a failing check cannot leave the
        // process in the temporary folder.
        QDir::setCurrent(cwd);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(o.dataFolder, env.path("clubdata"));
        QVERIFY(QFileInfo::exists(env.path("clubdata/fitdesk.db")));
        QVERIFY(!QFileInfo::exists(elsewhere.filePath("clubdata")));
    }

    // Three kinds of damage: overwrite the first page after the 100-byte header, cut the file
    // inside its first page, or write 3 into the two-byte page size at offset 16.
    void damagedFileLeftAsItWas_data()
    {
        QTest::addColumn<int>("offset"); // where the damage starts
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<int>("cut"); // the file is cut to this length (0: not cut)
        QTest::newRow("schema page overwritten") << 100 << QByteArray(3000, '\xff') << 0;
        QTest::newRow("cut inside the first page") << 0 << QByteArray() << 2000;
        QTest::newRow("impossible page size") << 16 << QByteArray("\x00\x03", 2) << 0;
    }
    void damagedFileLeftAsItWas()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, damage);
        QFETCH(int, cut);
        TestEnv env;
        QVERIFY(env.createData());
        const QString file = env.dataFolder() + "/fitdesk.db";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // An empty damage writes nothing and a cut of 0 keeps the length, so each row applies
            // only its own kind of damage.
            if (!damage.isEmpty()) {
                QVERIFY(f.seek(offset));
                QCOMPARE(f.write(damage), damage.size());
            }
            if (cut > 0)
                QVERIFY(f.resize(cut));
        }
        const QByteArray before = fileBytes(file);
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        QVERIFY(!o.ok);
        QVERIFY2(o.message.startsWith("데이터 파일이 손상"), qPrintable(o.message));
        QVERIFY2(o.message.contains("fitdesk.db)은 그대로 두었습니다"), qPrintable(o.message));
        QVERIFY2(o.message.contains("(자세한 내용: "), qPrintable(o.message));
        // The file's bytes after the refused start must equal those read just before it.
        QCOMPARE(fileBytes(file), before);
    }

    // An alias with a TYPE but no PATH leaves the start without a data path, which it refuses with
    // a message of its own.
    void aliasWithoutPath()
    {
        TestEnv env;
        QVERIFY(StoreConfig::addAlias("FmData", {{"TYPE", "STANDARD"}}, nullptr));
        const DbCreate::Outcome o = DbCreate::run(QDate(2024, 1, 1));
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QStringLiteral("데이터 경로를 알 수 없습니다."));
    }
};

QTEST_GUILESS_MAIN(tst_DbCreate)
#include "tst_DbCreate.moc"
