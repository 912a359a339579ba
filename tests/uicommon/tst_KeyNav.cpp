// The keys of the entry dialogs, on a dialog holding one editor of every kind: Enter moves on
// from each of them (the text line of a date box or of an editable combo box is part of its
// box, never a stop of its own), Enter presses a button that is not auto-default, and a
// masked field focused by the program takes typed digits from its first free place.
#include "uicommon/KeyNav.h"

#include "support/DialogDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using DialogDriver::showActive;

namespace {

// text, date box, masked date, editable combo box, check box, OK, cancel: in that order
struct Form
{
    QDialog dialog;
    QLineEdit *text;
    QDateEdit *date;
    QLineEdit *masked;
    QComboBox *combo;
    QCheckBox *check;
    QPushButton *ok;
    QPushButton *cancel;

    Form()
    {
        auto *layout = new QVBoxLayout(&dialog);
        auto add = [&](auto *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        text = add(new QLineEdit, "text");
        date = add(new QDateEdit(QDate(2024, 5, 15)), "date");
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        masked = add(new QLineEdit, "masked");
        masked->setInputMask(QStringLiteral("9999-99-99;_"));
        combo = add(new QComboBox, "combo");
        combo->setEditable(true);
        combo->addItems({QStringLiteral("현금"), QStringLiteral("신용카드")});
        check = add(new QCheckBox(QStringLiteral("허용")), "check");
        ok = add(new QPushButton(QStringLiteral("적용")), "ok");
        cancel = add(new QPushButton(QStringLiteral("취소")), "cancel");
        for (QPushButton *b : {ok, cancel})
            b->setAutoDefault(false);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        KeyNav::install(&dialog);
    }
    QWidget *byName(const QString &name) const { return dialog.findChild<QWidget *>(name); }
    // the field that holds the keyboard: a box, not the text line inside it
    QString focused() const
    {
        const QList<QWidget *> fields{text, date, masked, combo, check, ok, cancel};
        for (QWidget *f : fields)
            if (f->hasFocus() || f->isAncestorOf(QApplication::focusWidget()))
                return f->objectName();
        return QStringLiteral("none");
    }
};

} // namespace

class tst_KeyNav : public QObject
{
    Q_OBJECT
private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to"); // the field with the keyboard, or "accepted"
        QTest::newRow("Enter in a line edit") << "text" << int(Qt::Key_Return) << "date";
        QTest::newRow("Enter leaves a date box") << "date" << int(Qt::Key_Return) << "masked";
        QTest::newRow("keypad Enter leaves a date box") << "date" << int(Qt::Key_Enter) << "masked";
        QTest::newRow("Down leaves a date box") << "date" << int(Qt::Key_Down) << "masked";
        QTest::newRow("Up goes back into a date box") << "masked" << int(Qt::Key_Up) << "date";
        QTest::newRow("Enter leaves an editable combo box")
            << "combo" << int(Qt::Key_Return) << "check";
        QTest::newRow("Enter on a check box moves on") << "check" << int(Qt::Key_Return) << "ok";
        QTest::newRow("Enter presses a button that is not auto-default")
            << "ok" << int(Qt::Key_Return) << "accepted";
        QTest::newRow("Escape cancels") << "masked" << int(Qt::Key_Escape) << "rejected";
    }
    void keys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Form f;
        QVERIFY(showActive(f.dialog));
        f.byName(from)->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.focused(), from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (to == QLatin1String("accepted") || to == QLatin1String("rejected")) {
            QVERIFY(!f.dialog.isVisible());
            QCOMPARE(f.dialog.result(),
                     int(to == QLatin1String("accepted") ? QDialog::Accepted : QDialog::Rejected));
        } else {
            QVERIFY(f.dialog.isVisible());
            QCOMPARE(f.focused(), to);
        }
    }

    // A masked field the program gives the focus to (after a pick list) puts the caret on its
    // first free place, or on its start when it is full, and the digits typed next land.
    void maskedFieldFocusedByTheProgram_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty") << "" << 0 << "20240601"
                               << "2024-06-01";
        QTest::newRow("year typed") << "2024" << 5 << "0601"
                                    << "2024-06-01";
        QTest::newRow("full: typed over") << "2023-01-31" << 0 << "20240601"
                                          << "2024-06-01";
    }
    void maskedFieldFocusedByTheProgram()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        Form f;
        QVERIFY(showActive(f.dialog));
        f.text->setFocus(Qt::TabFocusReason);
        f.masked->setText(before);
        f.masked->setCursorPosition(int(f.masked->text().size()));
        f.masked->setFocus(); // as a pick list's choice does
        QTEST(f.masked->cursorPosition(), "caret");
        QTest::keyClicks(f.masked, typed);
        QTEST(f.masked->text(), "after");
    }
};

QTEST_MAIN(tst_KeyNav)
#include "tst_KeyNav.moc"
