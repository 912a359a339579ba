#pragma once

#include "base/OpResult.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TDm;
class TQuery;

// The club's cash book: a chart of accounts (GAEJUNG) and the entries of income and expense
// (Account), each carrying the running balance of the whole book after it. The balance is
// stored; it is brought up to date by a full recomputation after every change except an entry
// stored with "계속F8".
namespace CashBook {

extern const char *const DeleteAccountQuestion; // "계정코드를 삭제하시겠습니까?"
extern const char *const DeleteEntryQuestion;
extern const char *const RecomputePanelText;
extern const char *const PeriodRefused; // "기간을 정확히 선택하세요"
extern const char *const DeletePeriodQuestion;
extern const char *const PrintPeriodRefused; // "기간을 설정하세요..."
extern const char *const AmountNotNumber;
extern const char *const DateNotReal;
extern const char *const CarryForwardCode; // "0000"
extern const char *const CarryForwardName; // "자료삭제"

// Monday to Sunday of the week that holds `today`.
struct Period
{
    QDate from;
    QDate to;
};
Period weekOf(const QDate &today);

// ---- chart of accounts -------------------------------------------------------------------

// Appends an account with the code after that of the account added last (0001 in an empty
// chart) and the kind "지출"; the row is left being inserted for the account dialog, which
// posts or cancels it.
OpResult appendAccount(TDm &dm);
// Posts the account being edited or inserted.
OpResult postAccount(TDm &dm);
// Deletes the current account; entries keep the code and name they copied. Refused quietly
// (no message) on an empty chart.
OpResult deleteAccount(TDm &dm);

// The chart in code order, standing on the first code at or after the typed number ("12"
// finds 0012 or the next one after it); a text that is not a number stands on the first
// account. Returns the four-digit code looked for, empty for text that is not a number.
QString findAccount(TDm &dm, const QString &typed);
// The chart in code order, as the entry dialogs show it beside their fields.
void orderChartByCode(TDm &dm);
// The code of a typed number in four digits ("7" -> "0007"), empty when it is not a number.
QString codeOfTyped(const QString &typed);

// ---- entries -----------------------------------------------------------------------------

struct Entry
{
    QString date; // "YYYY-MM-DD"
    QString code;
    QString name;
    QString text;
    double inpay = 0;
    double outpay = 0;
};

using Progress = std::function<void(int done, int total)>;

// Stores a new entry. With `recompute` the balances of the whole book are recomputed in the
// same transaction ("저장F9"); without, the entry keeps balance 0 until the next
// recomputation ("계속F8").
OpResult addEntry(TDm &dm, const Entry &entry, bool recompute, const Progress &progress = {});
// The entry with this number, as stored.
std::optional<Entry> findEntry(TDm &dm, qint64 num);
// Rewrites the entry with this number and recomputes every balance, in one transaction.
OpResult updateEntry(TDm &dm, qint64 num, const Entry &entry, const Progress &progress = {});
// Deletes the entry with this number and recomputes every balance, in one transaction.
OpResult deleteEntry(TDm &dm, qint64 num, const Progress &progress = {});

// Walks the whole book by date and entry number and stores each entry's running balance
// (the previous balance + income - expense). Writes only the balances that change.
// Runs inside the caller's transaction when there is one.
OpResult recomputeBalances(TDm &dm, const Progress &progress = {});

// Deletes every entry of the period and appends, dated today, one carry-forward entry
// ("0000", "자료삭제") holding the period's income and expense sums and the text
// "from~to", so that the balance at the end of the book stays as it was. The sums, the
// deletion, the carry-forward entry and the recomputation are one transaction. Both dates
// must be real days ("YYYY-MM-DD").
OpResult deletePeriod(TDm &dm, const QString &from, const QString &to, const QDate &today,
                      const Progress &progress = {});

// ---- the window's list -------------------------------------------------------------------

// Opens the list of a period in the query: number, date, code, name, income, expense,
// balance and text, with the window's column titles and the money format.
OpResult openPeriod(TQuery &query, const QString &from, const QString &to);
// the fields of the list as the window shows them, in column order
QStringList listColumns();

struct Totals
{
    double inpay = 0;
    double outpay = 0;
    double difference() const { return inpay - outpay; }
};
// "기간 입출금 합계" over the listed rows
Totals totalsOf(const TQuery &query);
// the entry number of the query's current row, -1 when there is none
qint64 currentNum(const TQuery &query);

// ---- the three printed books -------------------------------------------------------------

struct BookLine
{
    QString date;
    QString code;
    QString name;
    QString text;
    double inpay = 0;
    double outpay = 0;
    double janpay = 0;
};

// "현금출납부": every entry of the period by date and number, with its stored balance.
OpResult cashBookLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines);
// "계정별 합계": one line per code and stored name, with the income and expense sums.
OpResult accountTotalLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines);
// "계정별 원장": the entries of the period whose code is in the chart, by code and date, with
// the chart's name of the account.
OpResult ledgerLines(TDm &dm, const QString &from, const QString &to, QList<BookLine> &lines);

} // namespace CashBook
