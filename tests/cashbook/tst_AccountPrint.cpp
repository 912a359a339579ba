// The three printed books of the cash book, printed from the print preview into a PDF and
// read back with pdftotext: texts, numbers in their formats, the page header of the ledger
// on every page, and the period check of the print dialog.
#include "CashBookTestData.h"
#include "base/Routines.h"
#include "cashbook/uAccount.h"
#include "cashbook/uAccountPrint.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"

#include "ui_uAccount.h"
#include "ui_uAccountPrint.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace CashBookTest;
using namespace DialogDriver;
using AccountBooks::Book;

namespace {

const QDateTime PrintedAt(QDate(2008, 3, 31), QTime(18, 5, 40));

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// the PDF's text page by page, each line with its runs of blanks made one blank
QStringList pages(const QString &pdf)
{
    QString text = run("pdftotext", {"-layout", pdf, "-"});
    text.replace(QChar(1), ' ');
    QStringList out;
    static const QRegularExpression blanks("[ \\t]+");
    for (const QString &page : text.split('\f', Qt::SkipEmptyParts)) {
        QStringList lines;
        for (QString l : page.split('\n')) {
            l = l.replace(blanks, " ").trimmed();
            if (!l.isEmpty())
                lines << l;
        }
        if (!lines.isEmpty())
            out << lines.join('\n');
    }
    return out;
}

// where a word first stands on page 1, in millimetres from the paper's top-left corner
QPointF wordAt(const QString &pdf, const QString &word)
{
    const QString html = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%1</word>)re")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch())
        return {-1, -1};
    const double mmPerPoint = 25.4 / 72;
    return {m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint};
}

// Prints the dialog's book into `pdf` as the user does from the preview; false when no
// preview opened.
bool printInto(TFrmAccountPrint &dlg, const QString &pdf, QPageLayout *layout = nullptr)
{
    bool previewed = false;
    dlg.setPreviewRunner([&](QPrintPreviewDialog &preview) {
        previewed = true;
        if (layout)
            *layout = preview.printer()->pageLayout();
        // the preview's print button prints on the preview's own printer
        QPrinter *printer = preview.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        emit preview.paintRequested(printer);
    });
    dlg.btnPrintClick();
    return previewed;
}

} // namespace

class tst_AccountPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    TestPrompter m_prompter;
    QTemporaryDir m_dir;
    TDm &dm() { return m_env->dm(); }

    // prints one book of the period; its pages as text
    QStringList printBook(Book book, const QString &from, const QString &to)
    {
        TFrmAccountPrint dlg(dm(), m_prompter, from, to);
        dlg.setClock([] { return PrintedAt; });
        dlg.ui()->rbTotals->setChecked(book == Book::AccountTotals);
        dlg.ui()->rbLedger->setChecked(book == Book::Ledger);
        dlg.ui()->rbCashBook->setChecked(book == Book::CashBook);
        const QString pdf = m_dir.filePath(QStringLiteral("book%1.pdf").arg(int(book)));
        if (!printInto(dlg, pdf))
            return {};
        return pages(pdf);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        m_prompter = TestPrompter();
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        QVERIFY(addAccount(dm(), "0002", u("소모품"), u("지출")));
    }
    void cleanup() { m_env.reset(); }

    // March 2008 with February deleted into a carry-forward entry at the end of the month.
    void books_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("현금출납부")
            << int(Book::CashBook)
            << QStringList{"2008-03-31 18:05:40",
                           u("현 금 출 납 부"),
                           u("담당 과장 부장 사장"),
                           u("년월일 계정코드 계정명 내용 수입 지출 잔금"),
                           u("2008-03-01 0002 소모품 세제 0 30,000 -30,000"),
                           u("2008-03-02 0001 회비 3월 회비 100,000 0 70,000"),
                           u("2008-03-02 0002 소모품 수건 0 20,000 50,000"),
                           u("2008-03-31 0000 자료삭제 2008-02-01~2008-02-29 500,000 0 550,000"),
                           u("총 4 건 수입합계: 600,000 지출합계: 50,000 잔금합계: 550,000")}
            << QStringList{};
        QTest::newRow("계정별 합계") << int(Book::AccountTotals)
                                     << QStringList{"2008-03-31 18:05:40",
                                                    u("계정별 합계"),
                                                    u("계정코드 계정명 수입금액 지출금액 잔여금액"),
                                                    u("0000 자료삭제 500,000 0 500,000"),
                                                    u("0001 회비 100,000 0 100,000"),
                                                    u("0002 소모품 0 50,000 -50,000"),
                                                    u("총 3 건입니다. 600,000 50,000 550,000")}
                                     << QStringList{u("담당")};
        // the carry-forward code is not in the chart; an account without income shows no
        // income subtotal at all, while its lines show 0
        QTest::newRow("계정별 원장") << int(Book::Ledger)
                                     << QStringList{"2008-03-31 18:05:40",
                                                    u("계정별 원장"),
                                                    u("번호 일자 내용 수입금액 지출금액"),
                                                    u("계정코드: 0001 계정명: 회비"),
                                                    u("1 2008-03-02 3월 회비 100,000 0"),
                                                    u("소계 총 1 건 입니다. 100,000"),
                                                    u("계정코드: 0002 계정명: 소모품"),
                                                    u("1 2008-03-01 세제 0 30,000"),
                                                    u("2 2008-03-02 수건 0 20,000"),
                                                    u("소계 총 2 건 입니다. 50,000"),
                                                    u("수입소계 지출소계"),
                                                    u("수입합계 지출합계"),
                                                    u("총계 총 3 건 입니다. 100,000 50,000")}
                                     << QStringList{u("자료삭제"), "0000"};
    }
    void books()
    {
        QFETCH(int, book);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        QVERIFY(marchBook(dm()));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-02-10", "0001", "회비", 500000, 0), true));
        QVERIFY(CashBook::deletePeriod(dm(), "2008-02-01", "2008-02-29", PrintedAt.date()));
        const QStringList text = printBook(Book(book), "2008-03-01", "2008-03-31");
        QCOMPARE(text.size(), 1);
        const QStringList printed = text.first().split('\n');
        for (const QString &want : lines)
            QVERIFY2(printed.contains(want), qPrintable(want + "\n---\n" + text.first()));
        for (const QString &not_ : absent)
            QVERIFY2(!text.first().contains(not_), qPrintable(not_ + "\n---\n" + text.first()));
    }

    // An empty period prints every book with its headers and a count of 0.
    void emptyPeriod_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("count");
        QTest::newRow("현금출납부")
            << int(Book::CashBook) << u("총 0 건 수입합계: 0 지출합계: 0 잔금합계: 0");
        QTest::newRow("계정별 합계") << int(Book::AccountTotals) << u("총 0 건입니다. 0 0 0");
        QTest::newRow("계정별 원장") << int(Book::Ledger) << u("총계 총 0 건 입니다. 0 0");
    }
    void emptyPeriod()
    {
        QFETCH(int, book);
        QFETCH(QString, count);
        const QStringList text = printBook(Book(book), "2009-01-01", "2009-01-31");
        QCOMPARE(text.size(), 1);
        QVERIFY2(text.first().split('\n').contains(count), qPrintable(text.first()));
        QVERIFY(text.first().contains(u("계정코드")) || text.first().contains(u("년월일")) ||
                text.first().contains(u("번호 일자")));
    }

    // Many entries: the ledger's title and print time head every page, the cash book's
    // column titles too, its title and approval box only the first; the lines run on over
    // the pages in order and the summary closes the last one.
    void manyPages_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("everyPage");
        QTest::addColumn<QString>("firstPageOnly");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("현금출납부")
            << int(Book::CashBook) << u("년월일 계정코드 계정명 내용 수입 지출 잔금")
            << u("담당 과장 부장 사장")
            << u("총 130 건 수입합계: 8,515,000 지출합계: 0 잔금합계: "
                 "8,515,000");
        QTest::newRow("계정별 원장") << int(Book::Ledger) << u("계정별 원장") << QString()
                                     << u("총계 총 130 건 입니다. 8,515,000 0");
    }
    void manyPages()
    {
        QFETCH(int, book);
        QFETCH(QString, everyPage);
        QFETCH(QString, firstPageOnly);
        QFETCH(QString, lastLine);
        for (int i = 1; i <= 130; ++i) {
            const QDate d = QDate(2008, 1, 1).addDays(i);
            QVERIFY(
                CashBook::addEntry(dm(),
                                   CashBook::Entry{DateText(d), i <= 60 ? "0001" : "0002",
                                                   u("회비"), u("항목%1").arg(i), 1000.0 * i, 0},
                                   i == 130));
        }
        const QStringList text = printBook(Book(book), "2008-01-01", "2008-12-31");
        QVERIFY2(text.size() >= 3, qPrintable(QString::number(text.size())));
        int previous = 0;
        for (int p = 0; p < text.size(); ++p) {
            const QStringList lines = text[p].split('\n');
            QVERIFY2(lines.contains(everyPage), qPrintable(QString::number(p) + '\n' + text[p]));
            QVERIFY(lines.contains("2008-03-31 18:05:40") == (p == 0 || book == int(Book::Ledger)));
            if (!firstPageOnly.isEmpty())
                QCOMPARE(lines.contains(firstPageOnly), p == 0);
            // the entries go on from page to page without a gap
            static const QRegularExpression item(u("항목(\\d+)"));
            for (auto it = item.globalMatch(text[p]); it.hasNext();) {
                const int n = it.next().captured(1).toInt();
                QCOMPARE(n, previous + 1);
                previous = n;
            }
        }
        QCOMPARE(previous, 130);
        QVERIFY2(text.last().split('\n').contains(lastLine), qPrintable(text.last()));
    }

    // The dialog by keys from the cash book: the period comes from the window, a printout
    // is chosen with the arrows, Enter runs to "출력"; an empty date prints nothing. The
    // preview shows A4 portrait with 10 mm margins, and the dialog closes with it.
    void printDialogByKeys()
    {
        QVERIFY(marchBook(dm()));
        TFrmAccount w(dm(), m_prompter);
        w.setClock([] { return PrintedAt; });
        QVERIFY(showActive(w));
        w.setPeriod(QDate(2008, 3, 1), QDate(2008, 3, 31));
        const QString pdf = m_dir.filePath("keys.pdf");
        QPageLayout layout;
        bool previewed = false;
        clickAndDrive<TFrmAccountPrint>(w.ui()->btnPrint, [&](TFrmAccountPrint *d) {
            auto *ui = d->ui();
            QCOMPARE(d->windowTitle(), u("인쇄"));
            QCOMPARE(ui->sDate->text(), QString("2008-03-01"));
            QCOMPARE(ui->eDate->text(), QString("2008-03-31"));
            QVERIFY(ui->rbCashBook->isChecked());
            d->setPreviewRunner([&](QPrintPreviewDialog &preview) {
                previewed = true;
                layout = preview.printer()->pageLayout();
                QPrinter *printer = preview.printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
                emit preview.paintRequested(printer);
            });
            QCOMPARE(focused(), ui->rbCashBook);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QVERIFY(ui->rbLedger->isChecked());
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->sDate);
            ui->sDate->clear();
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            QCOMPARE(focused(), ui->btnPrint);
            press(Qt::Key_Return);
            QCOMPARE(m_prompter.lastText(), u("기간을 설정하세요..."));
            QVERIFY(!previewed);
            QVERIFY(d->isVisible());
            ui->sDate->setFocus(Qt::MouseFocusReason); // a click back into the date
            type("20080301");
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            QVERIFY(previewed);
            QVERIFY(!d->isVisible());
        });
        QVERIFY(previewed);
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
        const QStringList text = pages(pdf);
        QCOMPARE(text.size(), 1);
        QVERIFY2(text.first().contains(u("계정별 원장")), qPrintable(text.first()));
        // the print time stands at the top left inside the frame on the 10 mm margins,
        // measured from the paper's corner
        const QPointF at = wordAt(pdf, "2008-03-31");
        QVERIFY2(at.x() > 13 && at.x() < 16 && at.y() > 13 && at.y() < 17,
                 qPrintable(QString("%1 %2").arg(at.x()).arg(at.y())));
        QVERIFY(text.first().contains(u("총계 총 3 건 입니다. 100,000 50,000")));
    }
};

QTEST_MAIN(tst_AccountPrint)
#include "tst_AccountPrint.moc"
