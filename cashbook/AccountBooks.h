#pragma once

#include "cashbook/CashBook.h"

#include <QDateTime>
#include <QList>

class Printer;

// The three printed books of the cash book, drawn through a Printer (paper, preview or PDF):
// A4 portrait, 10 mm margins, a frame around the page, the print date and time at the top
// left, amounts as ",0;-,0".
namespace AccountBooks {

enum class Book {
    CashBook,      // "현금출납부": the entries with their balances, an approval box
    AccountTotals, // "계정별 합계": income and expense per account
    Ledger,        // "계정별 원장": the entries grouped by account, with subtotals
};

QString titleOf(Book book);

// Draws the whole book; false with the printer's reason when it cannot print.
bool print(Printer &printer, Book book, const QList<CashBook::BookLine> &lines,
           const QDateTime &printedAt);

} // namespace AccountBooks
