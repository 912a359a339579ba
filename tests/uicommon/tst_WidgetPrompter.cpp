// The message boxes of the program as the clerk sees them: Korean buttons, and a single Yes
// on a message shown with the question mark (the number-change "exists" box).
#include "uicommon/WidgetPrompter.h"

#include "support/DialogDriver.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

class tst_WidgetPrompter : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the prompter kind, whether ask() is used instead of message(), and the button
    // texts expected on the box.
    void buttons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("question"); // ask() instead of message()
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("information")
            << int(Prompter::Kind::Information) << false << QStringList{"확인"};
        QTest::newRow("error") << int(Prompter::Kind::Error) << false << QStringList{"확인"};
        // A Confirmation sent through message() shows only Yes, while the same kind through ask()
        // shows both Yes and No.
        QTest::newRow("confirmation message: a single Yes")
            << int(Prompter::Kind::Confirmation) << false << QStringList{"예"};
        QTest::newRow("question") << int(Prompter::Kind::Confirmation) << true
                                  << QStringList{"예", "아니오"};
    }
    void buttons()
    {
        QFETCH(int, kind);
        QFETCH(bool, question);
        QFETCH(QStringList, buttons);
        WidgetPrompter prompter;
        QStringList seen;
        // The text contains "\r\r" breaks like the program's own messages; only the buttons are
        // checked.
        const QString text = QStringLiteral("이미 있는 번호입니다.\r\r다른 번호를 입력하세요");
        // The second function receives the box that the first opens. Clicking the first button
        // closes the box so that the prompter call can return.
        DialogDriver::openAndDrive<QMessageBox>(
            [&] {
                if (question)
                    prompter.ask(Prompter::Kind(kind), text);
                else
                    prompter.message(Prompter::Kind(kind), text);
            },
            [&](QMessageBox *box) {
                for (QAbstractButton *b : box->buttons())
                    seen << b->text();
                box->buttons().first()->click();
            });
        // Both lists are sorted, so the order of the buttons on the box does not matter.
        seen.sort();
        buttons.sort();
        QCOMPARE(seen, buttons);
    }
};

QTEST_MAIN(tst_WidgetPrompter)
#include "tst_WidgetPrompter.moc"
