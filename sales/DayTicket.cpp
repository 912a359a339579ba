/*
 * Prices, prints and records a day-ticket sale. fromCatalogue seeds a sale for one person from the
 * current programme row, personsLeft sets the head count and the total, ticketLines lays out the
 * printed ticket, and PostDayTicket appends one row to DbInout2 inside a transaction. printsTicket
 * tells from the setup table whether the configured printer is TicketPrinter.
 */
#include "sales/DayTicket.h"

#include "base/DisplayFormat.h"
#include "base/Routines.h"
#include "data/uDm.h"

namespace DayTicket {

DayTicketInput fromCatalogue(const TTable &ticket)
{
    DayTicketInput sale;
    sale.sangCode = ticket.text(QStringLiteral("ProgramCode"));
    sale.sangPumName = ticket.text(QStringLiteral("ProgramName"));
    sale.danga = ticket.num(QStringLiteral("Pay"));
    sale.su = 1;
    // With su at 1, the total starts out equal to the unit price.
    sale.outPay = sale.danga;
    return sale;
}

bool personsLeft(DayTicketInput &sale, const QString &personsText)
{
    QString t = personsText;
    // Commas and spaces are removed first: "1,000" counts as 1000 and an empty entry as 1 person.
    // With a price of 5000 and "3", outPay becomes 15000. Text rejected by IsIntegerText returns
    // false and leaves su and outPay as they were.
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        sale.su = 1;
    } else {
        if (!IsIntegerText(t))
            return false;
        sale.su = t.toInt();
    }
    sale.outPay = sale.danga * sale.su;
    return true;
}

bool printsTicket(TDm &dm)
{
    return dm.DbSetUp->text(QStringLiteral("Printer")) == TicketPrinter;
}

QList<TicketLine> ticketLines(const DayTicketInput &sale, const QString &sangho,
                              const QDateTime &printedAt)
{
    const QString numberFormat = QStringLiteral("0,");
    auto n = [&](double v) { return formatFloat(numberFormat, v); };
    return {
        {10, -10, 60, QStringLiteral("  일 일 입 장 권  ")},
        {10, -80, 40, QStringLiteral("  종  목: ") + sale.sangPumName},
        {10, -130, 40, QStringLiteral("  금  액: ") + n(sale.danga)},
        {10, -180, 40, QStringLiteral("  인원수: ") + n(sale.su) + QStringLiteral(" 명")},
        {10, -230, 40, QStringLiteral("  합  계: ") + n(sale.outPay) + QStringLiteral(" 원")},
        {10, -290, 30, QStringLiteral("  저희 ") + sangho + QStringLiteral("를")},
        {10, -330, 30, QStringLiteral("  이용해 주셔서 감사합니다.")},
        {10, -380, 35,
         QStringLiteral("  ") + printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
    };
}

} // namespace DayTicket

OpResult PostDayTicket(TDm &dm, const DayTicketInput &input, const QDate &today,
                       const QTime &startedAt)
{
    TTable *row = dm.DbInout2;
    // Every early return below leaves the transaction uncommitted, so the appended row is not
    // committed.
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    if (!row->append())
        return OpResult::failure(row->lastError());
    // GDate, GMonth and GWeek all come from today, while GTime uses the sale's start time with
    // seconds dropped: 14:05:59 becomes "14:05".
    row->setText(QStringLiteral("GDate"), DateText(today));
    row->setText(QStringLiteral("GMonth"), MonthText(today));
    row->setText(QStringLiteral("GWeek"), WeekdayLetter(today));
    row->setText(QStringLiteral("GTime"), startedAt.toString(QStringLiteral("hh:mm")));
    row->setText(QStringLiteral("SangCode"), input.sangCode);
    row->setText(QStringLiteral("SangPumName"), input.sangPumName);
    row->setNum(QStringLiteral("Danga"), input.danga);
    row->setNum(QStringLiteral("su"), input.su);
    row->setNum(QStringLiteral("OutPay"), input.outPay);
    if (!row->post())
        return OpResult::failure(row->lastError());
    // A failed commit reports the database's error rather than the table's.
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}
