// The pick lists of the entry dialogs: what Enter will pick can be read in full, and a field
// that already holds a code opens the list on that code's row.
#include "uicommon/PickList.h"

#include "data/uDm.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

bool addProgram(TDm &dm, const QString &code, const QString &name, double pay)
{
    TTable *p = dm.DbProgram;
    return p->append() && p->setText("ProgramCode", code) && p->setText("ProgramName", name) &&
           p->setText("Week", QStringLiteral("월화수목금토일")) && p->setNum("Pay", pay) &&
           p->post();
}

} // namespace

class tst_PickList : public QObject
{
    Q_OBJECT
private slots:
    void opensReadableOnTheCode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("current"); // the programme the list opens on
        QTest::newRow("field holds a code") << "0003"
                                            << "필라테스 주말 오전반";
        QTest::newRow("empty field: the catalogue's own row") << ""
                                                              << "헬스";
        QTest::newRow("a code not in the catalogue") << "0099"
                                                     << "헬스";
    }
    void opensReadableOnTheCode()
    {
        QFETCH(QString, key);
        QFETCH(QString, current);
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(addProgram(dm, "0001", QStringLiteral("요가 3개월 저녁반"), 240000));
        QVERIFY(addProgram(dm, "0002", QStringLiteral("헬스"), 60000));
        QVERIFY(addProgram(dm, "0003", QStringLiteral("필라테스 주말 오전반"), 1350000));
        QVERIFY(dm.DbProgram->locate("ProgramCode", "0002"));

        // a narrow dialog: the list is not held inside its edges
        QDialog dialog;
        auto *field = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(field);
        dialog.resize(160, 60);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PickList list(&dialog);
        list.setDataSet(dm.DbProgram, dm.DsProgram);
        list.setColumns({"ProgramName", "Pay", "Week"});
        QSignalSpy picked(&list, &PickList::picked);
        list.popUp(field, "ProgramCode", key);
        QVERIFY(list.isVisible());
        QCOMPARE(QApplication::focusWidget(), &list);
        QCOMPARE(dm.DbProgram->text("ProgramName"), current);
        QCOMPARE(list.currentIndex().row(), dm.DbProgram->currentIndex());

        // every text of every shown column fits its column, and the columns fit the list
        QVERIFY(list.width() > dialog.width());
        int columns = 0;
        for (const QString &f :
             {QStringLiteral("ProgramName"), QStringLiteral("Pay"), QStringLiteral("Week")}) {
            const int col = dm.DbProgram->fieldIndex(f);
            columns += list.columnWidth(col);
            for (int r = 0; r < list.model()->rowCount(); ++r) {
                const QString text = list.model()->index(r, col).data().toString();
                QVERIFY2(list.fontMetrics().horizontalAdvance(text) < list.columnWidth(col),
                         qPrintable(text));
            }
        }
        QVERIFY(columns <= list.viewport()->width());
        QCOMPARE(list.horizontalScrollBar()->maximum(), 0);

        // Enter picks, Escape closes and gives the field the focus back
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(picked.count(), 1);
        QTest::keyClick(&list, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), field);
    }
};

QTEST_MAIN(tst_PickList)
#include "tst_PickList.moc"
