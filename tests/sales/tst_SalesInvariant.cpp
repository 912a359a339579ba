// A seeded random run of the desk's operations: sales, payments, registrations, coupon sales,
// check-ins, day tickets, lockers and every kind of delete. After each step every member's
// running totals equal what the history rows say, and a step made to fail in the middle
// (a trigger that aborts one statement) leaves every table as it was.
#include "base/Routines.h"
#include "checkin/CheckIn.h"
#include "data/uDm.h"
#include "sales/DayTicket.h"
#include "sales/Deletion.h"
#include "sales/GoodsSale.h"
#include "sales/Locker.h"
#include "sales/Payment.h"
#include "sales/Registration.h"
#include "sales/SalesTestData.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace SalesTest;

namespace {

// Member kinds given out in turn by Run::addMember: member n gets Kinds[n % 3], so members 1 to 4
// are 기간회원, 쿠폰회원, 일반회원 and 기간회원.
const QStringList Kinds{"일반회원", "기간회원", "쿠폰회원"};
const QStringList PayKinds{"현금", "신용카드", "적립금"};

// what the history rows say each member's totals are; empty when they agree
QString totalsDisagree(TDm &dm)
{
    QSqlQuery q(dm.Database.db());
    // Returns one row per member: columns 0 to 7 are the stored totals and columns 8 to 12
    // recompute them from history. History OutPay adds registrations, the '매출' rows of Inout and
    // coupon sales. History MiPay is registration and sale arrears less '입금' payments, so a sale
    // leaving 4000 unpaid, followed by a 4000 payment, nets to 0.
    q.exec(
        "SELECT g.Gono, g.Gubun, g.OutPay, g.MiPay, g.BonusJanPay, g.Outcount, g.Jancount, "
        "g.Incount, "
        "(SELECT COALESCE(SUM(Outpay), 0) FROM Registry r WHERE r.Gono = g.Gono) + "
        "(SELECT COALESCE(SUM(OutPay), 0) FROM Inout i WHERE i.Gono = g.Gono AND Gjong = '매출') + "
        "(SELECT COALESCE(SUM(OutPay), 0) FROM Inout3 c WHERE c.Gono = g.Gono), "
        "(SELECT COALESCE(SUM(MiPay), 0) FROM Registry r WHERE r.Gono = g.Gono) + "
        "(SELECT COALESCE(SUM(MiPay), 0) FROM Inout i WHERE i.Gono = g.Gono AND Gjong = '매출') - "
        "(SELECT COALESCE(SUM(InPay), 0) FROM Inout i WHERE i.Gono = g.Gono AND Gjong = '입금'), "
        "(SELECT COALESCE(SUM(Point), 0) FROM Inout i WHERE i.Gono = g.Gono), "
        "(SELECT COALESCE(SUM(Cnt), 0) FROM Inout3 c WHERE c.Gono = g.Gono), "
        "(SELECT COUNT(*) FROM Visit v WHERE v.Gono = g.Gono) "
        "FROM Gomast g");
    QStringList problems;
    while (q.next()) {
        const QString gono = q.value(0).toString();
        const bool coupon = q.value(1).toString() == QStringLiteral("쿠폰회원");
        // Visit rows counted and coupon uses summed once per member, because the Outcount,
        // Jancount and Incount checks all draw on them.
        const double visits = q.value(12).toDouble();
        const double uses = q.value(11).toDouble();
        const struct
        {
            const char *name;
            double stored;
            double history;
        } checks[] = {
            {"OutPay", q.value(2).toDouble(), q.value(8).toDouble()},
            {"MiPay", q.value(3).toDouble(), q.value(9).toDouble()},
            {"BonusJanPay", q.value(4).toDouble(), q.value(10).toDouble()},
            {"Outcount", q.value(5).toDouble(), uses},
            // a coupon member's visit takes a use, and its delete gives it back
            {"Jancount", q.value(6).toDouble(), coupon ? uses - visits : uses},
            {"Incount", q.value(7).toDouble(), visits},
        };
        // Doubles are compared with a 1e-6 tolerance. Each mismatch adds an entry with four
        // decimals, such as "00003 MiPay: stored 500.0000, history 0.0000".
        for (const auto &c : checks)
            if (std::fabs(c.stored - c.history) > 1e-6)
                problems << QString("%1 %2: stored %3, history %4")
                                .arg(gono, c.name)
                                .arg(c.stored, 0, 'f', 4)
                                .arg(c.history, 0, 'f', 4);
    }
    // Entries are joined with "; ", so an empty string means every member agrees.
    return problems.join("; ");
}

// Drives the random run. One seeded generator makes every choice of operation, member, row and
// amount, so a seed fixes that sequence of choices. m_now is a simulated clock moved forward each
// step, m_lastNumber numbers new members, and m_armed holds the statement this step was set to
// fail.
class Run
{
public:
    Run(TDm &dm, quint32 seed)
        : m_dm(dm)
        , m_rng(seed)
        , m_now(QDate(2024, 3, 1), QTime(9, 0))
    {
    }

    // Uniform in [0, n); when n is zero or less it returns 0 without drawing.
    int pick(int n) { return n <= 0 ? 0 : int(m_rng.bounded(n)); }
    // pick(100) is 0 to 99, so chance(35) holds for 35 of the 100 values.
    bool chance(int percent) { return pick(100) < percent; }
    // Multiples of 500 from 0 to 19500, plus 345 one time in five so that odd units occur; a pick
    // of 7 with the bonus gives 3845.
    double money() { return double(pick(40) * 500 + (chance(20) ? 345 : 0)); }

    bool addMember()
    {
        // Five-digit zero-padded numbers, so the third member is 00003, named 회원00003, of kind
        // Kinds[3 % 3] = 일반회원.
        const QString gono = QString("%1").arg(++m_lastNumber, 5, 10, QChar('0'));
        return SalesTest::addMember(m_dm, gono, "회원" + gono, Kinds.at(m_lastNumber % 3));
    }

    // makes a random member current; false when there is none
    bool anyMember()
    {
        TTable *g = m_dm.DbGomast;
        if (g->isEmpty())
            return false;
        // The member moved to becomes the current DbGomast record, and the rest of the step reads
        // it through kind() and text().
        return g->moveTo(pick(g->recordCount()));
    }

    // Like anyMember, but for any table. The delete steps are called right after this with only
    // m_dm, on the row made current here.
    bool anyRow(TTable *t)
    {
        if (t->isEmpty())
            return false;
        return t->moveTo(pick(t->recordCount()));
    }

    // makes a random member of the kind current; false when there is none
    bool memberOfKind(const QString &kind)
    {
        // Queries the database rather than walking the table, so only members of the given kind
        // are candidates; selectMember is then given the chosen number.
        QSqlQuery q(m_dm.Database.db());
        q.prepare("SELECT Gono FROM Gomast WHERE Gubun = ?");
        q.addBindValue(kind);
        QStringList numbers;
        if (q.exec())
            while (q.next())
                numbers << q.value(0).toString();
        // A failed query leaves the list empty and returns false, the same as when no member of
        // that kind exists.
        return !numbers.isEmpty() && selectMember(m_dm, numbers.at(pick(numbers.size())));
    }

    QString kind() const { return m_dm.DbGomast->text("Gubun"); }

    // Now and then makes one of the statements the operation is about to run fail: the
    // insert, update or delete of one table ("UPDATE ON Gomast").
    void arm(const QStringList &statements)
    {
        if (!chance(m_injectPercent))
            return;
        // Prefixed with "BEFORE ", so injectFailure gets for example "BEFORE UPDATE ON Gomast";
        // the same text appears in failure messages.
        m_armed = "BEFORE " + statements.at(pick(statements.size()));
        // QVERIFY in a void method records the failure and returns from arm only; step then goes
        // on to run its operation.
        QVERIFY(injectFailure(m_dm, m_armed));
    }

    // one random operation; `name` says which
    OpResult step(QString &name)
    {
        // Advances the clock by 1 to 600 minutes, about 300 on average. Over 300 steps that covers
        // roughly two months, so check-ins, payments and expiries fall on different dates.
        m_now = m_now.addSecs(60 * (1 + pick(600)));
        const QDate today = m_now.date();
        const QTime time = m_now.time();
        // When every member has been deleted, one is added so the member-based cases have someone
        // to work on.
        if (!anyMember())
            addMember();
        // Seventeen cases with unequal weights: goods sale, registration, check-in and
        // sale-or-payment delete each take two values.
        switch (pick(17)) {
        case 0:
        case 1: {
            name = "goods sale";
            GoodsSaleInput s;
            s.saleDate = DateText(today);
            s.sangCode = "0001";
            s.sangPumName = "상품";
            s.danga = chance(30) ? 12345 : money();
            // Quantity is 0 to 3, and quantityLeft runs as it would after a quantity entry; the
            // outPay used below is read after that call.
            s.su = pick(4);
            GoodsSale::quantityLeft(s);
            s.payKind = PayKinds.at(pick(3));
            if (chance(50)) {
                // Pays a whole-numbered random percentage: 3845 at 37% gives floor(1422.65) =
                // 1422.
                s.inPay = std::floor(s.outPay * pick(100) / 100);
                GoodsSale::paidLeft(s);
            }
            // Armed only after the input is built, so an injected failure hits the posting itself,
            // either the Inout insert or the member update.
            arm({"INSERT ON Inout", "UPDATE ON Gomast"});
            return PostGoodsSale(m_dm, s, time);
        }
        case 2: {
            name = "payment";
            arm({"INSERT ON Inout", "UPDATE ON Gomast"});
            // A payment dated 0 to 6 days back, of a random amount and kind, for the current
            // member.
            return PostPayment(
                m_dm, {DateText(today.addDays(-pick(7))), "입금", money(), PayKinds.at(pick(3))},
                today, time);
        }
        case 3:
        case 4: {
            // Registrations apply only to 기간회원. With none, the step breaks out unnamed and
            // unarmed.
            if (!memberOfKind("기간회원"))
                break;
            name = "registration";
            RegistryDraft d;
            // Three times in ten an existing Registry row is edited instead; registryDraftFromRow
            // reads the row that anyRow made current.
            if (chance(30) && anyRow(m_dm.DbRegistry)) {
                name = "registration edit";
                d = registryDraftFromRow(m_dm);
            } else {
                d = newRegistryDraft(m_dm, today);
                d.programCode = "0001";
                d.programName = "헬스";
                d.week = "일월화수목금토";
                // Start is 0 to 39 days back and end runs from 10 days back to 49 ahead, so some
                // registrations are already expired or end before they start.
                d.startDate = DateText(today.addDays(-pick(40)));
                d.endDate = DateText(today.addDays(pick(60) - 10));
            }
            d.outPay = money();
            d.inPay = std::floor(d.outPay * pick(100) / 100);
            // The unpaid rest: 5000 with 30% paid gives inPay 1500 and miPay 3500.
            d.miPay = d.outPay - d.inPay;
            // A rowId of 0 or more arms the Registry update, since the draft came from an existing
            // row.
            arm({d.rowId >= 0 ? "UPDATE ON Registry" : "INSERT ON Registry", "UPDATE ON Gomast"});
            return postRegistration(m_dm, d, today);
        }
        case 5: {
            if (!memberOfKind("쿠폰회원"))
                break;
            name = "coupon sale";
            CouponDraft d = newCouponDraft(m_dm, today);
            d.sangPumName = "10회권";
            d.outPay = money();
            // 0 to 11 uses; these Cnt values make up the Outcount and Jancount history.
            d.cnt = pick(12);
            arm({"INSERT ON Inout3", "UPDATE ON Gomast"});
            return postCouponSale(m_dm, d, m_now);
        }
        case 6:
        case 7: {
            // The current member is the one anyMember picked at the top of the step; 일반회원 members
            // skip check-in.
            if (kind() == "일반회원")
                break;
            name = "check-in";
            arm({"INSERT ON Visit", "UPDATE ON Gomast"});
            const CheckInRun run = runCheckIn(
                m_dm, kind() == "쿠폰회원" ? CheckInKind::Coupon : CheckInKind::Period, m_now);
            // A store error is turned into a failed result, so randomRun compares the tables
            // against the snapshot.
            if (run.decision.outcome == CheckInOutcome::StoreError)
                return OpResult::failure(run.decision.error);
            return run.posted;
        }
        case 8: {
            name = "day ticket";
            DayTicketInput t{"0001", "일일권", money(), double(1 + pick(4)), 0};
            // The amount is the price times the count, and the count is 1 to 4.
            t.outPay = t.danga * t.su;
            arm({"INSERT ON Inout2"});
            return PostDayTicket(m_dm, t, today, time);
        }
        case 9: {
            name = "locker";
            // A member who already holds a locker has it changed or reclaimed, but only if
            // OpenLocker reports it Occupied; otherwise the step is skipped.
            if (!m_dm.DbGomast->text("RacaNo").isEmpty()) {
                LockerEntry e = OpenLocker(m_dm, m_dm.DbGomast->text("RacaNo").toInt());
                if (e.mode != LockerEntry::Mode::Occupied)
                    break;
                if (chance(50)) {
                    name = "locker change";
                    e.eDate = DateText(today.addMonths(2));
                    e.prePay = money();
                    arm({"UPDATE ON Raca"});
                    return ChangeLocker(m_dm, e);
                }
                name = "locker reclaim";
                arm({"UPDATE ON Gomast", "UPDATE ON Raca", "INSERT ON RacaUsed"});
                return ReclaimLocker(m_dm, e, today, time);
            }
            name = "locker assign";
            // Tries a random locker from 1 to Locker::Count; only one that opens in Assign mode is
            // handed out.
            LockerEntry e = OpenLocker(m_dm, 1 + pick(Locker::Count));
            if (e.mode != LockerEntry::Mode::Assign)
                break;
            e.pay = money();
            // Half of the assignments also carry a prepayment.
            e.prePay = chance(50) ? money() : 0;
            arm({"UPDATE ON Raca", "UPDATE ON Gomast", "INSERT ON RacaUsed"});
            return AssignLocker(m_dm, e, today, time);
        }
        case 10: {
            name = "delete registration";
            if (!anyRow(m_dm.DbRegistry))
                break;
            arm({"UPDATE ON Gomast", "DELETE ON Registry"});
            // Deletes the Registry row made current by anyRow; today is passed along.
            return DeleteRegistration(m_dm, today);
        }
        case 11: {
            name = "delete visit";
            if (!anyRow(m_dm.DbVisit))
                break;
            arm({"DELETE ON Visit", "UPDATE ON Gomast"});
            return DeleteVisit(m_dm);
        }
        case 12:
        case 13: {
            name = "delete sale or payment";
            if (!anyRow(m_dm.DbInout))
                break;
            arm({"UPDATE ON Gomast", "DELETE ON Inout"});
            return DeleteSaleOrPayment(m_dm);
        }
        case 14: {
            name = "delete coupon sale";
            if (!anyRow(m_dm.DbInout3))
                break;
            arm({"UPDATE ON Gomast", "DELETE ON Inout3"});
            return DeleteCouponSale(m_dm);
        }
        case 15: {
            if (chance(50)) {
                name = "delete locker history";
                if (!anyRow(m_dm.DbRacaUsed))
                    break;
                arm({"DELETE ON RacaUsed"});
                return DeleteLockerHistory(m_dm);
            }
            name = "delete day ticket";
            if (!anyRow(m_dm.DbInout2))
                break;
            arm({"DELETE ON Inout2"});
            return DeleteDayTicket(m_dm);
        }
        case 16: {
            // A member is deleted on only a quarter of case 16's draws, about one step in 68.
            if (!chance(25))
                break;
            name = "delete member";
            arm({"UPDATE ON Raca", "DELETE ON RacaUsed", "DELETE ON Registry", "DELETE ON Inout",
                 "DELETE ON Inout3", "DELETE ON Visit", "DELETE ON Gomast"});
            return DeleteMember(m_dm);
        }
        }
        // Every skipped path ends here without calling arm. The empty name tells randomRun not to
        // count or check the step.
        name.clear();
        return OpResult::success();
    }

    TDm &m_dm;
    QRandomGenerator m_rng;
    QDateTime m_now;
    int m_lastNumber = 0;
    // Chance, in percent, that a step is armed; randomRun requires at least 30 injected failures
    // over its 300 steps.
    int m_injectPercent = 35;
    // The failure description armed for the current step, or empty. randomRun clears it before
    // each step and shows it in its messages.
    QString m_armed;
};

} // namespace

// Data-driven: randomRun runs 300 random steps once for each seed row.
class tst_SalesInvariant : public QObject
{
    Q_OBJECT

private slots:
    void randomRun_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2024") << 2024u;
        QTest::newRow("seed 77777") << 77777u;
    }
    void randomRun()
    {
        QFETCH(quint32, seed);
        TestEnv env;
        // The data starts on 2024-03-01, the same date as Run's clock.
        QVERIFY(env.createData(QDate(2024, 3, 1)));
        TDm &dm = env.dm();
        // The lockers must exist before locker assignment can find a locker in Assign mode.
        QVERIFY(CreateLockers(dm).ok);
        QVERIFY(dm.DbSetUp->edit());
        dm.DbSetUp->setBoolean("PrinterUse", true); // repeat visits on one day
        QVERIFY(dm.DbSetUp->post());
        Run run(dm, seed);
        // Four members up front mean the early steps do not all fall on the add-member path.
        for (int i = 0; i < 4; ++i)
            QVERIFY(run.addMember());

        QMap<QString, int> done, failed;
        for (int step = 0; step < 300; ++step) {
            // Taken before the step, so a failed step can be compared with the untouched tables.
            const QString before = snapshot(dm);
            QString name;
            run.m_armed.clear();
            const OpResult r = run.step(name);
            // Clears injected failures before the checks, so they and the next step run unarmed.
            clearFailures(dm);
            // Reads for example "step 12: payment BEFORE INSERT ON Inout".
            const QString where = QString("step %1: %2 %3").arg(step).arg(name, run.m_armed);
            // Skipped steps are neither counted nor checked.
            if (name.isEmpty())
                continue;
            if (r.ok) {
                ++done[name];
            } else {
                // a failed step leaves every table as it was
                QVERIFY2(snapshot(dm) == before, qPrintable(where + ": " + r.message));
                // Only failures from the injected trigger count toward the minimum; every other
                // refusal must still leave the tables as they were.
                if (r.message.contains("injected failure"))
                    ++failed[name];
            }
            QVERIFY2(allBrowsing(dm), qPrintable(where));
            const QString disagree = totalsDisagree(dm);
            QVERIFY2(disagree.isEmpty(), qPrintable(where + ": " + disagree));
            // Keeps at least three members, so member deletes do not empty the table.
            if (dm.DbGomast->recordCount() < 3)
                QVERIFY(run.addMember());
        }
        // the run went through the operations, and through failures in the middle of them
        for (const char *op : {"goods sale", "payment", "registration", "check-in", "day ticket",
                               "delete sale or payment"})
            QVERIFY2(done.value(op) > 0, op);
        int failures = 0;
        for (int n : failed)
            failures += n;
        // Sums the injected failures over all operations.
        QVERIFY2(failures >= 30, qPrintable(QString::number(failures)));
        qInfo() << "done" << done;
        qInfo() << "failed in the middle" << failed;
    }
};

QTEST_GUILESS_MAIN(tst_SalesInvariant)
#include "tst_SalesInvariant.moc"
