// Column layouts of a grid in the settings file: one key per field named after the grid,
// the sort marker kept with the column, and the bare keys of earlier builds read once.
#include "uicommon/DbGrid.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "data/uDm.h"
#include "support/TestEnv.h"

#include <QHeaderView>
#include <QTest>

class tst_DbGrid : public QObject
{
    Q_OBJECT
private slots:
    // Saves a width, a hidden column and a descending sort on Name, checks the keys written, then
    // restores them into a fresh grid with the same object name.
    void layoutKeysAndSortMarker()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        // The settings file lies in the test's own program folder, which TestEnv set.
        TIniFile ini(AppPaths::settingsFile());
        const int name = dm.DbGomast->fieldIndex(QStringLiteral("Name"));
        const int tel = dm.DbGomast->fieldIndex(QStringLiteral("Tel1"));
        {
            DbGrid grid;
            grid.setObjectName(QStringLiteral("DBGridCust"));
            grid.setDataSet(dm.DbGomast, dm.DsGomast);
            grid.setColumnWidth(name, 211);
            grid.setColumnHidden(tel, true);
            grid.setSortMarker(QStringLiteral("Name"), Qt::DescendingOrder);
            grid.saveLayout(ini, QStringLiteral("CUST"));
        }
        const QStringList keys = ini.readSection(QStringLiteral("CUST"));
        // Keys are the grid's object name, a dot and the field name; the bare field name must not
        // be written.
        QVERIFY(keys.contains(QStringLiteral("DBGridCust.Gono")));
        QVERIFY(!keys.contains(QStringLiteral("Gono")));
        const QStringList nameValue =
            ini.readString(QStringLiteral("CUST"), QStringLiteral("DBGridCust.Name"))
                .split(QLatin1Char(','));
        // Each value has four comma-separated parts. The second is the width (211 here) and the
        // fourth is the sort marker: 2 for descending on Name, and 0 on Gono, which is not sorted.
        QCOMPARE(nameValue.size(), 4);
        QCOMPARE(nameValue.at(1), QStringLiteral("211"));
        QCOMPARE(nameValue.at(3), QStringLiteral("2")); // descending
        QCOMPARE(ini.readString(QStringLiteral("CUST"), QStringLiteral("DBGridCust.Gono"))
                     .section(QLatin1Char(','), 3),
                 QStringLiteral("0"));

        DbGrid again;
        again.setObjectName(QStringLiteral("DBGridCust"));
        again.setDataSet(dm.DbGomast, dm.DsGomast);
        // The header's sort indicator is expected back on the Name column from the marker alone.
        QVERIFY(again.restoreLayout(ini, QStringLiteral("CUST")));
        QCOMPARE(again.columnWidth(name), 211);
        QVERIFY(again.isColumnHidden(tel));
        QVERIFY(again.horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(again.horizontalHeader()->sortIndicatorSection(), name);
        QCOMPARE(again.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // a settings file of an earlier build names the keys by the field alone
    void earlierKeysReadOnce()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TIniFile ini(AppPaths::settingsFile());
        const int name = dm.DbGomast->fieldIndex(QStringLiteral("Name"));
        // A value in the earlier form: "index,187,1", three parts and no sort marker, under the
        // bare key "Name".
        ini.writeString(QStringLiteral("CUST"), QStringLiteral("Name"),
                        QStringLiteral("%1,187,1").arg(name));
        DbGrid grid;
        grid.setObjectName(QStringLiteral("DBGridCust"));
        grid.setDataSet(dm.DbGomast, dm.DsGomast);
        QVERIFY(grid.restoreLayout(ini, QStringLiteral("CUST")));
        QCOMPARE(grid.columnWidth(name), 187);
        // With no fourth part, no sort indicator is shown.
        QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());
        // Saving again writes the prefixed key and removes the bare one, so the earlier key is
        // read only once.
        grid.saveLayout(ini, QStringLiteral("CUST"));
        QVERIFY(!ini.valueExists(QStringLiteral("CUST"), QStringLiteral("Name")));
        QCOMPARE(ini.readString(QStringLiteral("CUST"), QStringLiteral("DBGridCust.Name"))
                     .section(QLatin1Char(','), 1, 1),
                 QStringLiteral("187"));
    }
};

QTEST_MAIN(tst_DbGrid)
#include "tst_DbGrid.moc"
