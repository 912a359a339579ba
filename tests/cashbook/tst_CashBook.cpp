// The cash book's operations on a real data folder: the running balance over the whole book,
// the period view and its totals, entries stored with and without the recomputation, the
// period deletion with its carry-forward entry, the chart of accounts and the book queries.
#include "CashBookTestData.h"
#include "base/Routines.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <QTest>

using namespace CashBookTest;
using CashBook::Entry;

namespace {

// a trigger that makes the store refuse one kind of write, for the tests of whole units
bool refuse(TDm &dm, const QString &when)
{
    return dm.Database.exec("CREATE TRIGGER refuse_write " + when +
                            " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
}

} // namespace

class tst_CashBook : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    TDm &dm() { return m_env->dm(); }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        QVERIFY(m_env->createData());
        QVERIFY(addAccount(dm(), "0001", u("회비"), u("수입")));
        QVERIFY(addAccount(dm(), "0002", u("소모품"), u("지출")));
    }
    void cleanup() { m_env.reset(); }

    // The running balance takes the whole book in date and number order, whatever order the
    // entries were made in.
    void marchBalances()
    {
        QVERIFY(marchBook(dm()));
        const QList<Row> rows = book(dm());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].num, 7);
        QCOMPARE(rows[0].date, QString("2008-03-01"));
        QCOMPARE(rows[0].jan, -30000.0);
        QCOMPARE(rows[1].num, 5);
        QCOMPARE(rows[1].jan, 70000.0);
        QCOMPARE(rows[2].num, 6);
        QCOMPARE(rows[2].jan, 50000.0);
    }

    // A period shows the balances of the whole book and totals of its own rows.
    void periodViewAndTotals()
    {
        QVERIFY(marchBook(dm()));
        TQuery list(dm().Database);
        QVERIFY(CashBook::openPeriod(list, "2008-03-02", "2008-03-02"));
        QCOMPARE(list.recordCount(), 2);
        QCOMPARE(list.cellValue(0, list.fieldIndex("JanPay")).toDouble(), 70000.0);
        QCOMPARE(list.cellValue(1, list.fieldIndex("JanPay")).toDouble(), 50000.0);
        const CashBook::Totals t = CashBook::totalsOf(list);
        QCOMPARE(t.inpay, 100000.0);
        QCOMPARE(t.outpay, 20000.0);
        QCOMPARE(t.difference(), 80000.0);
        // the window's columns, titles and money format
        QStringList titles;
        for (const QString &f : CashBook::listColumns())
            titles << list.fieldInfo(f)->displayLabel();
        QCOMPARE(titles, QStringList({u("월일"), u("코드"), u("계정명"), u("출납 내용"),
                                      u("수입 금액"), u("지출 금액"), u("잔 액")}));
        QVERIFY(!list.fieldInfo("Num")->visible);
        QCOMPARE(list.displayText(list.fieldIndex("Inpay"), 100000.0), QString("100,000"));
        QCOMPARE(list.displayText(list.fieldIndex("OutPay"), 0.0), QString("0"));
        // an empty period: no rows, nothing in the totals, the numbers still numbers
        QVERIFY(CashBook::openPeriod(list, "2009-01-01", "2009-01-31"));
        QCOMPARE(list.recordCount(), 0);
        QCOMPARE(CashBook::totalsOf(list).difference(), 0.0);
        QVERIFY(list.fieldInfo("Inpay")->isNumeric());
    }

    // "계속F8" stores without recomputing; the next recomputation puts every balance right.
    void continueAndSave_data()
    {
        QTest::addColumn<bool>("lastSaved");
        QTest::newRow("third with 저장F9") << true;
        QTest::newRow("third cancelled, then 고침") << false;
    }
    void continueAndSave()
    {
        QFETCH(bool, lastSaved);
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-02", "0001", "회비", 100000, 0), false));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-02", "0002", "소모품", 0, 20000), false));
        QCOMPARE(balances(dm()), QList<double>({0, 0}));
        if (lastSaved) {
            QVERIFY(
                CashBook::addEntry(dm(), entry("2008-03-01", "0002", "소모품", 0, 30000), true));
            QCOMPARE(balances(dm()), QList<double>({-30000, 70000, 50000}));
            // the shared table object stands on the new entry and shows its stored balance
            QCOMPARE(dm().DbAccount->text("GDate"), QString("2008-03-01"));
            QCOMPARE(dm().DbAccount->num("Janpay"), -30000.0);
        } else {
            QVERIFY(CashBook::recomputeBalances(dm()));
            QCOMPARE(balances(dm()), QList<double>({100000, 80000}));
        }
    }

    // Editing or deleting an early entry moves every later balance; the progress reaches the
    // end of the book.
    void editAndDelete()
    {
        QVERIFY(marchBook(dm()));
        QList<int> seen;
        QVERIFY(CashBook::updateEntry(dm(), 7, entry("2008-03-03", "0002", "소모품", 0, 30000),
                                      [&](int done, int total) {
                                          if (done == total)
                                              seen << total;
                                      }));
        QCOMPARE(seen, QList<int>{3});
        QCOMPARE(balances(dm()), QList<double>({100000, 80000, 50000}));
        const std::optional<Entry> e = CashBook::findEntry(dm(), 7);
        QVERIFY(e);
        QCOMPARE(e->date, QString("2008-03-03"));
        QCOMPARE(e->outpay, 30000.0);
        QVERIFY(CashBook::deleteEntry(dm(), 5));
        QCOMPARE(balances(dm()), QList<double>({-20000, -50000}));
        // an entry that is gone changes nothing and says nothing
        const OpResult gone = CashBook::deleteEntry(dm(), 5);
        QVERIFY(!gone);
        QVERIFY(gone.message.isEmpty());
        QVERIFY(!CashBook::findEntry(dm(), 5));
    }

    // However the entries come in, each stored balance is the sum of everything up to it.
    void balancesOfAShuffledBook()
    {
        QRandomGenerator rng(20080301);
        for (int i = 0; i < 120; ++i) {
            const QDate d = QDate(2008, 1, 1).addDays(rng.bounded(90));
            const double in = rng.bounded(3) == 0 ? rng.bounded(100) * 1000.0 : 0;
            const double out = in == 0 ? rng.bounded(100) * 1000.0 : 0;
            QVERIFY(CashBook::addEntry(
                dm(), Entry{DateText(d), "0001", u("회비"), QString(), in, out}, i % 7 == 0));
        }
        QVERIFY(CashBook::updateEntry(dm(), 40, entry("2007-12-31", "0001", "회비", 5000, 0)));
        double running = 0;
        for (const Row &r : book(dm())) {
            running += r.in - r.out;
            QCOMPARE(r.jan, running);
        }
    }

    // The deleted period's sums come back as one entry dated today: the book's final
    // balance is as it was, and the deleted days no longer show.
    void periodDeletion()
    {
        QVERIFY(CashBook::addEntry(dm(), entry("2007-12-20", "0001", "회비", 50000, 0), false));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-01-05", "0001", "회비", 300000, 0), false));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-10", "0002", "소모품", 0, 200000), false));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-06-30", "0001", "회비", 200000, 0), false));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-07-01", "0002", "소모품", 0, 10000), true));
        const double before = balances(dm()).last();
        QCOMPARE(before, 340000.0);

        QVERIFY(CashBook::deletePeriod(dm(), "2008-01-01", "2008-06-30", QDate(2008, 8, 15)));
        const QList<Row> rows = book(dm());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].date, QString("2007-12-20"));
        QCOMPARE(rows[1].date, QString("2008-07-01"));
        const Row &carry = rows[2];
        QCOMPARE(carry.date, QString("2008-08-15"));
        QCOMPARE(carry.code, QString("0000"));
        QCOMPARE(carry.name, u("자료삭제"));
        QCOMPARE(carry.text, QString("2008-01-01~2008-06-30"));
        QCOMPARE(carry.in, 500000.0);
        QCOMPARE(carry.out, 200000.0);
        QCOMPARE(carry.jan, before);
        QCOMPARE(balances(dm()), QList<double>({50000, 40000, 340000}));
    }

    // Dates that are not real days delete nothing.
    void periodDeletionRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("empty from") << ""
                                    << "2008-06-30";
        QTest::newRow("masked field left empty") << "--"
                                                 << "2008-06-30";
        QTest::newRow("empty to") << "2008-01-01"
                                  << "";
        QTest::newRow("half typed") << "2008-01-1"
                                    << "2008-06-30";
        QTest::newRow("no such day") << "2008-02-30"
                                     << "2008-06-30";
        QTest::newRow("no such month") << "2008-13-01"
                                       << "2008-06-30";
        QTest::newRow("not a date") << "abcdefghij"
                                    << "2008-06-30";
    }
    void periodDeletionRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-10", "0002", "소모품", 0, 200000), true));
        const OpResult r = CashBook::deletePeriod(dm(), from, to, QDate(2008, 8, 15));
        QVERIFY(!r);
        QCOMPARE(r.message, u("기간을 정확히 선택하세요"));
        QCOMPARE(book(dm()).size(), 1);
    }

    // A store that refuses a step leaves the book as it was: the period deletion and an
    // entry with its recomputation are whole units.
    void wholeUnits_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("operation");
        QTest::newRow("carry-forward refused")
            << "BEFORE INSERT ON Account WHEN NEW.GaejungCode = '0000'" << 0;
        QTest::newRow("recomputation after the deletion refused")
            << "BEFORE UPDATE OF Janpay ON Account" << 0;
        QTest::newRow("recomputation after 저장F9 refused")
            << "BEFORE UPDATE OF Janpay ON Account" << 1;
        QTest::newRow("recomputation after an edit refused")
            << "BEFORE UPDATE OF Janpay ON Account WHEN OLD.Inpay = NEW.Inpay" << 2;
        QTest::newRow("recomputation after a deletion refused")
            << "BEFORE UPDATE OF Janpay ON Account" << 3;
    }
    void wholeUnits()
    {
        QFETCH(QString, trigger);
        QFETCH(int, operation);
        QVERIFY(CashBook::addEntry(dm(), entry("2008-01-05", "0001", "회비", 300000, 0), false));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-10", "0002", "소모품", 0, 200000), true));
        const QList<Row> before = book(dm());
        QVERIFY(refuse(dm(), trigger));
        OpResult r;
        switch (operation) {
        case 0:
            r = CashBook::deletePeriod(dm(), "2008-01-01", "2008-06-30", QDate(2008, 8, 15));
            break;
        case 1:
            r = CashBook::addEntry(dm(), entry("2008-01-01", "0001", "회비", 1000, 0), true);
            break;
        case 2:
            r = CashBook::updateEntry(dm(), before[0].num,
                                      entry("2008-01-05", "0001", "회비", 1000, 0));
            break;
        case 3:
            r = CashBook::deleteEntry(dm(), before[0].num);
            break;
        }
        QVERIFY(!r);
        QVERIFY(r.message.contains("refused by the test"));
        const QList<Row> after = book(dm());
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].num, before[i].num);
            QCOMPARE(after[i].in, before[i].in);
            QCOMPARE(after[i].jan, before[i].jan);
        }
        // the shared table object shows the book as stored, ready for the next entry
        QCOMPARE(dm().DbAccount->recordCount(), before.size());
        QCOMPARE(dm().DbAccount->state(), TTable::State::Browse);
    }

    // New accounts count on from the last one added and start as expense accounts.
    void accountCodes()
    {
        TDm &d = dm();
        QVERIFY(d.DbGaejung->emptyTable());
        for (const char *want : {"0001", "0002", "0003"}) {
            QVERIFY(CashBook::appendAccount(d));
            QCOMPARE(d.DbGaejung->text("GaejungCode"), QString(want));
            QCOMPARE(d.DbGaejung->text("InorOut"), u("지출"));
            QVERIFY(CashBook::postAccount(d));
        }
        QVERIFY(d.DbGaejung->last());
        QVERIFY(CashBook::deleteAccount(d));
        QVERIFY(CashBook::appendAccount(d));
        QCOMPARE(d.DbGaejung->text("GaejungCode"), QString("0003"));
        d.DbGaejung->cancel();
        QVERIFY(d.DbGaejung->emptyTable());
        QVERIFY(!CashBook::deleteAccount(d)); // nothing to delete
    }

    // A typed code finds the nearest account at or after it in code order.
    void findAccount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("current");
        QTest::newRow("exact") << "7"
                               << "0007"
                               << "0007";
        QTest::newRow("with leading zeros") << "0012"
                                            << "0012"
                                            << "0020";
        QTest::newRow("between two codes") << "8"
                                           << "0008"
                                           << "0020";
        QTest::newRow("past the last") << "99"
                                       << "0099"
                                       << "0020";
        QTest::newRow("not a number") << "ab"
                                      << ""
                                      << "0001";
        QTest::newRow("empty") << ""
                               << ""
                               << "0001";
    }
    void findAccount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, current);
        // added out of code order: the search follows the codes
        QVERIFY(addAccount(dm(), "0020", u("광고비"), u("지출")));
        QVERIFY(addAccount(dm(), "0007", u("임대료"), u("지출")));
        QVERIFY(dm().DbGaejung->last());
        QCOMPARE(CashBook::findAccount(dm(), typed), code);
        QCOMPARE(dm().DbGaejung->text("GaejungCode"), current);
    }

    void weekOf_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("monday");
        QTest::newRow("Monday") << QDate(2008, 3, 3) << QDate(2008, 3, 3);
        QTest::newRow("Wednesday") << QDate(2008, 3, 5) << QDate(2008, 3, 3);
        QTest::newRow("Sunday ends the week") << QDate(2008, 3, 9) << QDate(2008, 3, 3);
        QTest::newRow("across the year") << QDate(2009, 1, 1) << QDate(2008, 12, 29);
    }
    void weekOf()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, monday);
        const CashBook::Period p = CashBook::weekOf(today);
        QCOMPARE(p.from, monday);
        QCOMPARE(p.to, monday.addDays(6));
    }

    // The three books: the cash book holds every entry, the totals one line per code and
    // stored name, the ledger only the codes of the chart, under the chart's names.
    void bookLines()
    {
        QVERIFY(marchBook(dm()));
        QVERIFY(CashBook::addEntry(dm(), entry("2008-03-02", "0001", "회비(현금)", 5000, 0), true));
        QVERIFY(CashBook::deletePeriod(dm(), "2008-02-01", "2008-02-28", QDate(2008, 3, 2)));

        QList<CashBook::BookLine> lines;
        QVERIFY(CashBook::cashBookLines(dm(), "2008-03-01", "2008-03-31", lines));
        QStringList codes;
        for (const auto &l : lines)
            codes << l.code;
        QCOMPARE(codes, QStringList({"0002", "0001", "0002", "0001", "0000"}));
        QCOMPARE(lines.last().janpay, 55000.0);

        QVERIFY(CashBook::accountTotalLines(dm(), "2008-03-01", "2008-03-31", lines));
        QStringList totals;
        for (const auto &l : lines)
            totals << l.code + ' ' + l.name + ' ' + QString::number(l.inpay) + ' ' +
                          QString::number(l.outpay);
        QCOMPARE(totals, QStringList({u("0000 자료삭제 0 0"), u("0001 회비 100000 0"),
                                      u("0001 회비(현금) 5000 0"), u("0002 소모품 0 50000")}));

        QVERIFY(dm().DbGaejung->locate("GaejungCode", "0002"));
        QVERIFY(dm().DbGaejung->edit());
        dm().DbGaejung->setText("GaejungName", u("비품"));
        QVERIFY(dm().DbGaejung->post());
        QVERIFY(CashBook::ledgerLines(dm(), "2008-03-01", "2008-03-31", lines));
        QStringList ledger;
        for (const auto &l : lines)
            ledger << l.code + ' ' + l.name + ' ' + l.date;
        QCOMPARE(ledger, QStringList({u("0001 회비 2008-03-02"), u("0001 회비 2008-03-02"),
                                      u("0002 비품 2008-03-01"), u("0002 비품 2008-03-02")}));
        // with "0000" in the chart the carry-forward entries join the ledger
        QVERIFY(addAccount(dm(), "0000", u("이월"), u("수입")));
        QVERIFY(CashBook::ledgerLines(dm(), "2008-03-01", "2008-03-31", lines));
        QCOMPARE(lines.first().code, QString("0000"));
        QCOMPARE(lines.first().name, u("이월"));
    }
};

QTEST_GUILESS_MAIN(tst_CashBook)
#include "tst_CashBook.moc"
