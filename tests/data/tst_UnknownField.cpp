#include "TestEnv.h"

#include "data/uDm.h"

#include <QProcess>
#include <QTest>

// A field name the schema does not know reads as empty with only a warning; the test support
// turns that warning into a failure of the test. The probe reads and writes such names and
// runs in a process of its own, whose report is read back here.
class tst_UnknownField : public QObject
{
    Q_OBJECT
private slots:
    void probe_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read text") << "text";
        QTest::newRow("read number") << "num";
        QTest::newRow("write") << "write";
        QTest::newRow("other case") << "case";
    }
    void probe()
    {
        if (qEnvironmentVariableIsEmpty("FIT_UNKNOWN_FIELD_PROBE"))
            QSKIP("run by guardFailsTheTest in a process of its own");
        QFETCH(QString, how);
        TestEnv env;
        QVERIFY(env.createData());
        TTable &members = *env.dm().DbGomast;
        QVERIFY(members.append());
        if (how == "text")
            QVERIFY(members.text("Nmae").isEmpty());
        else if (how == "num")
            QCOMPARE(members.num("MiPya"), 0.0);
        else if (how == "write")
            QVERIFY(!members.setText("Gonoo", "00001"));
        else // the store finds a field whatever the case of its name
            QVERIFY(members.setText("GONO", "00001") && members.text("gono") == "00001");
        members.cancel();
    }

    void guardFailsTheTest()
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIT_UNKNOWN_FIELD_PROBE", "1");
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {"probe"});
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromUtf8(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit, qPrintable(out));
        QVERIFY2(run.exitCode() != 0, qPrintable(out));
        const struct
        {
            const char *row;
            const char *warning;
        } failing[] = {{"read text", "TTable Gomast: no field Nmae"},
                       {"read number", "TTable Gomast: no field MiPya"},
                       {"write", "TTable Gomast: no field Gonoo"}};
        for (const auto &f : failing)
            QVERIFY2(out.contains(QStringLiteral("FAIL!  : tst_UnknownField::probe(%1) a field the "
                                                 "schema does not know was used: %2")
                                      .arg(f.row, f.warning)),
                     qPrintable(out));
        QVERIFY2(out.contains("PASS   : tst_UnknownField::probe(other case)"), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(tst_UnknownField)
#include "tst_UnknownField.moc"
