#pragma once

#include "base/OpResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class TDm;
class TTable;

// One sale of daily admission tickets, possibly for several persons. No member is attached
// and no member's totals change.
struct DayTicketInput
{
    QString sangCode;
    QString sangPumName;
    double danga = 0; // price per person
    double su = 1;    // persons
    double outPay = 0;
};

// One printed line of the ticket: at x = 10 and y (0.1 mm from the paper's top edge,
// negative downwards), in the font "굴림체" of the given height (0.1 mm).
struct TicketLine
{
    int x = 10;
    int y = 0;
    int height = 0;
    QString text;
};

namespace DayTicket {
inline const QString TicketPrinter = QStringLiteral("SRP-350");
inline const QString FontFamily = QStringLiteral("굴림체");
inline const QString PersonsNotNumber = QStringLiteral("인원수는 숫자(정수)로 입력하세요.");
inline const QString PriceNotNumber = QStringLiteral("금액을 숫자로 입력하세요.");

// the catalogue's current row (Program2): one person at the ticket's price
DayTicketInput fromCatalogue(const TTable &ticket);
// Leaving the persons field: an empty field is one person; the total is price × persons.
// False (nothing changed) when the text is not a whole number.
bool personsLeft(DayTicketInput &sale, const QString &personsText);
// the ticket is printed only on the receipt printer "SRP-350"
bool printsTicket(TDm &dm);
// the eight lines of the printed ticket
QList<TicketLine> ticketLines(const DayTicketInput &sale, const QString &sangho,
                              const QDateTime &printedAt);
} // namespace DayTicket

// Records the sale as one Inout2 row dated today, with the time the sale was started.
OpResult PostDayTicket(TDm &dm, const DayTicketInput &input, const QDate &today,
                       const QTime &startedAt);
