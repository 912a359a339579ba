// A second front desk in a process of its own, for the tests of several desks on one data
// folder. It opens the data folder of a program folder and then runs one command per line
// read from its standard input, answering each with one line: "ok" (with a value where the
// command gives one) or "fail" and the message the desk would show.
//
//   select GONO      make that member current          reset          reread every table
//   admit            admission of the current member   cloth          clothing toggle
//   sell AMOUNT      goods sale on credit               delete         member cascade
//   delsale          deletes the current member's first goods-sale row
//   new NAME         a new member saved at once; answers its number
//   start NAME       a new member's form opened (not saved); answers the number shown
//   save             saves the form opened by start; answers the number saved
//   show FIELD       a field of the current member, as stored now
//   fill AMOUNT      goods sales on credit until one is refused; answers its message
//   check            the current member's totals equal its sales rows; answers the count
//   quit
#include "base/AppPaths.h"
#include "base/Routines.h"
#include "checkin/CheckIn.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "sales/Deletion.h"
#include "sales/GoodsSale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void answer(const QString &line)
{
    QString flat = line;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("%s\n", flat.toUtf8().constData());
    std::fflush(stdout);
}

// the entry form's date boxes as they were read
MemberOps::MemberDates datesAsRead(TTable *g)
{
    return {g->text(QStringLiteral("BirthDay")), g->text(QStringLiteral("StartDate")),
            g->text(QStringLiteral("EndDate"))};
}

void answer(const OpResult &r, const QString &value = QString())
{
    if (r)
        answer(value.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + value);
    else
        answer(QStringLiteral("fail ") + r.message);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fit_desk PROGRAM-FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    AppPaths::setProgramFolder(folder);
    StoreConfig::setConfigFile(QDir(folder).filePath(QStringLiteral("store/fitstore.cfg")));
    const DbCreate::Outcome o = DbCreate::run(QDate::currentDate());
    if (!o.ok) {
        answer(QStringLiteral("fail ") + o.message);
        return 1;
    }
    TDm dm;
    if (!dm.open(o.dataFolder)) {
        answer(QStringLiteral("fail ") + dm.lastError());
        return 1;
    }
    answer(QStringLiteral("ready"));
    TTable *g = dm.DbGomast;
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QString line = QString::fromUtf8(raw.c_str()).trimmed();
        const int blank = int(line.indexOf(QLatin1Char(' ')));
        const QString cmd = blank < 0 ? line : line.left(blank);
        const QString arg = blank < 0 ? QString() : line.mid(blank + 1);
        const QDateTime now = QDateTime::currentDateTime();
        if (cmd == QLatin1String("quit")) {
            answer(QStringLiteral("ok"));
            break;
        } else if (cmd == QLatin1String("select")) {
            answer(MemberOps::selectMember(dm, arg) ? OpResult::success()
                                                    : OpResult::failure(QStringLiteral("missing")));
        } else if (cmd == QLatin1String("reset")) {
            for (TTable *t : dm.tables())
                t->refresh();
            answer(OpResult::success());
        } else if (cmd == QLatin1String("admit")) {
            answer(postAdmission(dm, now));
        } else if (cmd == QLatin1String("sell")) {
            GoodsSaleInput in;
            in.saleDate = DateText(now.date());
            in.sangCode = QStringLiteral("0001");
            in.sangPumName = QStringLiteral("음료");
            in.danga = arg.toDouble();
            in.outPay = in.danga;
            in.miPay = in.danga; // on credit
            answer(PostGoodsSale(dm, in, now.time()));
        } else if (cmd == QLatin1String("cloth")) {
            answer(MemberOps::toggleCloth(dm));
        } else if (cmd == QLatin1String("delete")) {
            answer(DeleteMember(dm));
        } else if (cmd == QLatin1String("delsale")) {
            answer(DeleteSaleOrPayment(dm));
        } else if (cmd == QLatin1String("start")) {
            const OpResult r = MemberOps::beginNewMember(dm, arg, now.date());
            answer(r, g->text(QStringLiteral("Gono")));
        } else if (cmd == QLatin1String("save")) {
            const OpResult r =
                MemberOps::saveMember(dm, datesAsRead(g), now.date(), MemberOps::NumberRule::Fresh);
            answer(r, g->text(QStringLiteral("Gono")));
        } else if (cmd == QLatin1String("new")) {
            OpResult r = MemberOps::beginNewMember(dm, arg, now.date());
            if (r)
                r = MemberOps::saveMember(dm, datesAsRead(g), now.date(),
                                          MemberOps::NumberRule::Fresh);
            answer(r, g->text(QStringLiteral("Gono")));
        } else if (cmd == QLatin1String("fill")) {
            GoodsSaleInput in;
            in.saleDate = DateText(now.date());
            in.sangPumName = QStringLiteral("음료");
            in.danga = in.outPay = in.miPay = arg.toDouble();
            OpResult r;
            int posted = 0;
            while ((r = PostGoodsSale(dm, in, now.time())) && posted < 100000)
                ++posted;
            answer(r.ok ? OpResult::failure(QStringLiteral("never refused")) : r);
        } else if (cmd == QLatin1String("check")) {
            TQuery q(dm.Database);
            q.setSql(QStringLiteral(
                "SELECT g.OutPay, g.MiPay, (SELECT count(*) FROM Inout i WHERE i.Gono = g.Gono), "
                "(SELECT SUM(OutPay) FROM Inout i WHERE i.Gono = g.Gono), "
                "(SELECT SUM(MiPay) FROM Inout i WHERE i.Gono = g.Gono) "
                "FROM Gomast g WHERE g.Gono = :gono"));
            q.setParam(QStringLiteral("gono"), g->text(QStringLiteral("Gono")));
            if (!q.open() || q.recordCount() != 1) {
                answer(OpResult::failure(q.lastError()));
                continue;
            }
            const QVector<QVariant> v = q.rowValues(0);
            const bool same = v.at(0).toDouble() == v.at(3).toDouble() &&
                              v.at(1).toDouble() == v.at(4).toDouble();
            answer(same ? OpResult::success() : OpResult::failure(QStringLiteral("totals differ")),
                   v.at(2).toString());
        } else if (cmd == QLatin1String("show")) {
            g->refresh();
            answer(OpResult::success(), g->text(arg));
        } else {
            answer(QStringLiteral("fail unknown command ") + cmd);
        }
    }
    return 0;
}
