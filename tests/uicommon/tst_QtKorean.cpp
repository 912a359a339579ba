// Qt's own dialogs next to the Korean windows: once the program has loaded Qt's Korean texts,
// the standard file, print-preview and message boxes read Korean, not "Save As" and "Cancel".
#include "uicommon/QtKorean.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

bool hangul(const QString &text)
{
    static const QRegularExpression syllable(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    return text.contains(syllable);
}

} // namespace

class tst_QtKorean : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadQtKorean(*qApp)); }

    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Save") << int(QMessageBox::Save);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
        QTest::newRow("Open") << int(QMessageBox::Open);
        QTest::newRow("Close") << int(QMessageBox::Close);
    }
    void messageBoxButtons()
    {
        QFETCH(int, button);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(button));
        const QString text = box.button(QMessageBox::StandardButton(button))->text();
        QVERIFY2(hangul(text), qPrintable(text));
    }

    // the save dialog of an export: its labels and buttons
    void fileDialog()
    {
        QFileDialog dlg(nullptr, QString(), QDir::tempPath());
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        const QList<QLabel *> labels = dlg.findChildren<QLabel *>();
        QStringList texts;
        for (QLabel *l : labels)
            if (!l->text().isEmpty())
                texts << l->text();
        QVERIFY(!texts.isEmpty());
        for (const QString &t : texts)
            QVERIFY2(hangul(t), qPrintable(t));
        auto *buttons = dlg.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        for (QAbstractButton *b : buttons->buttons())
            QVERIFY2(hangul(b->text()), qPrintable(b->text()));
    }

    // the print preview of a report: the tool bar's commands
    void printPreview()
    {
        QPrinter printer;
        QPrintPreviewDialog dlg(&printer);
        QStringList checked;
        for (QAction *a : dlg.findChildren<QAction *>()) {
            const QString text = a->text().remove(QLatin1Char('&'));
            if (text.isEmpty() || a->isSeparator())
                continue;
            checked << text;
            QVERIFY2(hangul(text), qPrintable(text));
        }
        QVERIFY(checked.size() >= 5);
    }
};

QTEST_MAIN(tst_QtKorean)
#include "tst_QtKorean.moc"
