// The daily ticket window and the printed ticket, read back from a PDF with pdftotext.
#include "data/uDm.h"
#include "sales/SalesCommands.h"
#include "sales/SalesTestData.h"
#include "sales/uDayIn.h"
#include "sales/uDayInPrint.h"
#include "support/ProgramFonts.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uDayIn.h"
#include "ui_uDayInPrint.h"
#include "uicommon/AmountField.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace SalesTest;

namespace {

// A fixed moment serves both as the store's date and as the window's clock, so GTime and the
// printed time are known in advance.
const QDateTime Now(QDate(2024, 5, 18), QTime(18, 5, 40));

// Adds a catalogue row; the && chain stops and returns false at the first step that fails.
bool addTicket(TDm &dm, const QString &code, const QString &name, double pay)
{
    TTable *t = dm.DbTicket;
    return t->append() && t->setText("ProgramCode", code) && t->setText("ProgramName", name) &&
           t->setNum("Pay", pay) && t->post();
}

// Changes the Printer field of the current SetUp row; the step order edit, set, post is kept by
// the && chain.
bool setPrinter(TDm &dm, const QString &printer)
{
    return dm.DbSetUp->edit() && dm.DbSetUp->setText("Printer", printer) && dm.DbSetUp->post();
}

// Appends a User row when there is none and edits the current one otherwise, so the business name
// can be set on a fresh store either way.
bool setSangho(TDm &dm, const QString &name)
{
    TTable *u = dm.DbUser;
    if (u->isEmpty() ? !u->append() : !u->edit())
        return false;
    return u->setText("Sangho", name) && u->post();
}

// Wraps a test action into the runner the window uses to run its quantity dialog. A dialog of
// another class yields -1; otherwise the action drives the dialog and the dialog's result, as OK
// or Cancel left it, is returned.
DialogRunner quantity(std::function<void(TFrmDayInPrint *)> action)
{
    return [action](QDialog &d) {
        auto *dialog = qobject_cast<TFrmDayInPrint *>(&d);
        if (!dialog)
            return -1;
        action(dialog);
        return d.result();
    };
}

// Runs an external tool and returns its standard output. It waits up to 60 seconds; on timeout it
// returns a marker text, so the comparison that uses the output fails showing which program hung.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One word from pdftotext with the top-left corner of its box, in points.
struct Word
{
    QString text;
    double xMin, yMin;
};

// the words of page 1 with their boxes, in points from the paper's top-left corner
QList<Word> words(const QString &pdf)
{
    // With "-bbox", pdftotext writes an HTML page of word boxes, and "-" sends it to standard
    // output.
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    // Captures xMin, yMin and the word's text; xMax and yMax must be present but are not kept.
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << Word{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return out;
}

} // namespace

class tst_DayTicketPrint : public QObject
{
    Q_OBJECT

private slots:
    // Only "SRP-350" leads to a PDF being written; the other names sell without printing.
    void sellAndPrint_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("printed");
        QTest::newRow("SRP-350") << "SRP-350" << true;
        QTest::newRow("NONE") << "NONE" << false;
        QTest::newRow("SEEID") << "SEEID" << false;
        QTest::newRow("YJ_360S/T") << "YJ_360S/T" << false;
    }
    void sellAndPrint()
    {
        QFETCH(QString, printer);
        QFETCH(bool, printed);
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addTicket(dm, "0001", "헬스 1일", 12000));
        QVERIFY(addTicket(dm, "0002", "수영 1일", 5000));
        QVERIFY(setPrinter(dm, printer));
        QVERIFY(setSangho(dm, "피트모라 클럽"));
        const QString pdf = env.path("ticket.pdf");
        // The printed ticket goes to this PDF, so its text, fonts and positions can be read back.
        TFrmDayIn::setTicketOutputFile(pdf);
        TestPrompter prompter;

        TFrmDayIn win(dm, prompter);
        win.setClock([] { return Now; });
        QCOMPARE(win.windowTitle(), QString("입장권 발매"));
        // Making 0002 current means Return on the grid sells the swimming ticket and not the first
        // catalogue row.
        QVERIFY(dm.DbTicket->locate("ProgramCode", "0002"));
        // The runner first checks the dialog's starting values: name, price with separators, one
        // person, and focus in the persons field. Typing 3 and pressing Return moves focus to the
        // total, which shows 3 × 5000 = 15000 without separators while it is being edited.
        win.setDialogRunner(quantity([](TFrmDayInPrint *d) {
            d->show();
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(d->windowTitle(), QString("입장권 출력"));
            QCOMPARE(d->ui()->edSangPumName->text(), QString("수영 1일"));
            QCOMPARE(d->ui()->edDanga->text(), QString("5,000"));
            QCOMPARE(d->ui()->edSu->text(), QString("1"));
            QVERIFY(d->ui()->edSu->hasFocus());
            d->ui()->edSu->setText("3");
            QTest::keyClick(d->ui()->edSu, Qt::Key_Return); // leaves the persons field
            QVERIFY(d->ui()->edOutPay->hasFocus());
            QCOMPARE(d->ui()->edOutPay->text(), QString("15000")); // being edited
            QTest::mouseClick(d->ui()->btnOk, Qt::LeftButton);
        }));
        win.show();
        // Return on the ticket grid opens the quantity dialog through the runner set above.
        QTest::keyClick(win.ui()->DBGridTicket, Qt::Key_Return);
        QVERIFY(win.sold());
        // After one sale the window closes as accepted.
        QCOMPARE(win.result(), int(QDialog::Accepted)); // one sale per opening
        QVERIFY(prompter.shown.isEmpty());

        const QVariantMap row = lastRow(dm, "Inout2");
        QCOMPARE(row["SangCode"].toString(), QString("0002"));
        QCOMPARE(row["Danga"].toDouble(), 5000.0);
        QCOMPARE(row["su"].toDouble(), 3.0);
        QCOMPARE(row["OutPay"].toDouble(), 15000.0);
        QCOMPARE(row["GTime"].toString(), QString("18:05"));
        // The PDF exists only when the configured printer is one that prints.
        QCOMPARE(QFile::exists(pdf), printed);
        if (!printed)
            return;

        // U+0001 stands for a blank in text taken from NanumGothicCoding
        const QString text = run("pdftotext", {"-layout", pdf, "-"}).replace(QChar(1), ' ');
        // In layout mode, lines are trimmed and blank lines dropped before comparing the plain
        // text.
        QStringList lines;
        for (const QString &l : text.split('\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        const QStringList expected{
            "일 일 입 장 권",
            "종  목: 수영 1일",
            "금  액: 5,000",
            "인원수: 3 명",
            "합  계: 15,000 원",
            "저희 피트모라 클럽를",
            "이용해 주셔서 감사합니다.",
            "2024-05-18 18:05:40",
        };
        QCOMPARE(lines, expected);
        // every blank of the lines as printed, the two in front included
        QStringList exact;
        // Without -layout, pdftotext keeps the two leading blanks of each line; only trailing
        // blanks and form feeds are chopped, and empty lines are skipped.
        for (QString l : run("pdftotext", {pdf, "-"}).replace(QChar(1), ' ').split('\n')) {
            while (l.endsWith(' ') || l.endsWith('\f'))
                l.chop(1);
            if (!l.isEmpty())
                exact << l;
        }
        const QStringList printedLines{
            "  일 일 입 장 권",
            "  종  목: 수영 1일",
            "  금  액: 5,000",
            "  인원수: 3 명",
            "  합  계: 15,000 원",
            "  저희 피트모라 클럽를",
            "  이용해 주셔서 감사합니다.",
            "  2024-05-18 18:05:40",
        };
        QCOMPARE(exact, printedLines);
        // pdffonts lists the fonts in the PDF; the ticket must use NanumGothicCoding.
        const QString fonts = run("pdffonts", {pdf});
        QVERIFY2(fonts.contains("NanumGothicCoding"), qPrintable(fonts));

        // each line's cell starts at its place: 1 mm from the left edge, and its distance
        // from the top edge (the blanks of NanumGothicCoding join a line into one word)
        const QList<Word> ws = words(pdf);
        const QList<double> tops{1.0, 8.0, 13.0, 18.0, 23.0, 29.0, 33.0, 38.0}; // mm
        // Points per millimetre, 72 / 25.4 ≈ 2.835. So the 8 mm top of line two is about 22.7 pt,
        // and the 0.5 mm tolerance is about 1.4 pt.
        const double mm = 72.0 / 25.4;
        int i = 0;
        QStringList seen;
        for (const Word &w : ws) {
            const QString t = QString(w.text).replace(QChar(1), ' ').trimmed();
            seen << QString("%1@%2,%3").arg(t).arg(w.xMin / mm).arg(w.yMin / mm);
            // A word belongs to the next expected line when it starts with that line's text up to
            // its first blank, e.g. "종" for "종  목: 수영 1일". Since i only moves forward on a match,
            // the lines must appear in order; other words only go into seen.
            if (i < expected.size() && t.startsWith(expected.at(i).section(' ', 0, 0))) {
                QVERIFY2(qAbs(w.yMin - tops.at(i) * mm) < 0.5 * mm, qPrintable(seen.last()));
                QVERIFY2(qAbs(w.xMin - 1.0 * mm) < 0.5 * mm, qPrintable(seen.last()));
                ++i;
            }
        }
        // All eight lines must have been matched; otherwise the message lists every word with its
        // position in millimetres.
        QVERIFY2(i == expected.size(), qPrintable(seen.join(' ')));
    }

    // Cancel in the quantity dialog sells nothing, keeps the window visible and writes no Inout2
    // row; reject closes the window at the end.
    void cancelKeepsTheWindowOpen()
    {
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        QVERIFY(addTicket(dm, "0001", "헬스 1일", 12000));
        TestPrompter prompter;
        TFrmDayIn win(dm, prompter);
        win.show();
        win.setDialogRunner(quantity(
            [](TFrmDayInPrint *d) { QTest::mouseClick(d->ui()->btnCancel, Qt::LeftButton); }));
        win.btnSellClick();
        QVERIFY(!win.sold());
        QVERIFY(win.isVisible());
        QCOMPARE(count(dm, "Inout2"), 0);
        win.reject();
    }

    // A valid count moves focus to the total, shown unformatted as count × 12000, e.g. 2 → 24000,
    // with a cleared field becoming 1. Text or a fraction brings up the message, keeps the typed
    // text and leaves the total as "12,000".
    void persons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("persons");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("message");
        // the total has the focus next, so it shows without separators
        QTest::newRow("cleared is one person") << ""
                                               << "1"
                                               << "12000"
                                               << "";
        QTest::newRow("two") << "2"
                             << "2"
                             << "24000"
                             << "";
        QTest::newRow("not a number") << "셋"
                                      << "셋"
                                      << "12,000"
                                      << "인원수는 숫자(정수)로 입력하세요.";
        QTest::newRow("not whole") << "1.5"
                                   << "1.5"
                                   << "12,000"
                                   << "인원수는 숫자(정수)로 입력하세요.";
    }
    void persons()
    {
        QFETCH(QString, typed);
        QFETCH(QString, persons);
        QFETCH(QString, total);
        QFETCH(QString, message);
        TestEnv env;
        QVERIFY(env.createData(Now.date()));
        TDm &dm = env.dm();
        TestPrompter prompter;
        // The dialog starts with one person at 12000, so any changed total comes from the typed
        // count.
        TFrmDayInPrint dlg(dm, prompter, {"0001", "헬스 1일", 12000, 1, 12000}, Now);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.ui()->edSu->setFocus();
        dlg.ui()->edSu->setText(typed);
        QTest::keyClick(dlg.ui()->edSu, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(dlg.ui()->edOutPay->hasFocus());
            QVERIFY(prompter.shown.isEmpty());
        } else {
            // QTRY_COMPARE polls until the prompter holds exactly this one message or its timeout
            // passes; focus then stays in the persons field.
            QTRY_COMPARE(prompter.texts(), QStringList{message});
            QVERIFY(dlg.ui()->edSu->hasFocus());
            // OK refuses too, and nothing is recorded
            dlg.btnOkClick();
            QVERIFY(dlg.isVisible());
            QCOMPARE(count(dm, "Inout2"), 0);
        }
        QCOMPARE(dlg.ui()->edSu->text(), persons);
        QCOMPARE(dlg.ui()->edOutPay->text(), total);
    }
};

FIT_TEST_MAIN_WITH_PROGRAM_FONTS(tst_DayTicketPrint)

#include "tst_DayTicketPrint.moc"
