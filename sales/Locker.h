#pragma once

#include "base/OpResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

class TDm;
class TTable;

// The fixed set of lockers (Raca), the member's locker number (Gomast.RacaNo) and the
// history of locker sales and deposit refunds (RacaUsed).
namespace Locker {
constexpr int Columns = 10;
constexpr int Rows = 27;
constexpr int PageSize = Columns * Rows; // 270
constexpr int Pages = 6;
constexpr int Count = Pages * PageSize; // 1620

inline const QString Sale = QStringLiteral("판매");
inline const QString Refund = QStringLiteral("환불");
inline const QString ResetQuestion =
    QStringLiteral("락커의 모든 자료가 삭제됩니다.\r\r삭제 할까요?");
inline const QString AlreadyHolding = QStringLiteral("이미 다른 라카를 사용중인 회원입니다.");
inline const QString CannotReclaim = QStringLiteral("에러 라카를 회수 할 수 없습니다.");
inline const QString NotFree = QStringLiteral("이미 사용중인 라카입니다.");
inline const QString NotOccupied = QStringLiteral("사용중인 라카가 아닙니다.");
inline const QString NoSuchLocker = QStringLiteral("라카가 없습니다.");
inline const QString FeeNotNumber = QStringLiteral("대여료를 숫자로 입력하세요.");
inline const QString DepositNotNumber = QStringLiteral("보증금을 숫자로 입력하세요.");

// locker number of a board cell (page, row and column from 0)
int numberAt(int page, int row, int column);
// What a board cell shows of its locker.
enum class CellState {
    None,     // past the last locker
    Free,     // nobody holds it
    Occupied, // held, the rental running
    Expired,  // held, and the rental's end date has passed
};
struct Cell
{
    QString text; // the number in four digits, a blank and the holder's name
    CellState state = CellState::None;
    QString gono; // the holder
};
// the 270 cells of a page: the lockers ordered by number from page × 270 on; a held
// locker whose end date lies before `today` is expired
QList<Cell> pageCells(TDm &dm, int page, const QDate &today);
// the texts of pageCells(); cells past the last locker are empty
QStringList pageTexts(TDm &dm, int page);
bool lockersExist(TDm &dm);
} // namespace Locker

// What the locker dialog shows and gives back.
struct LockerEntry
{
    enum class Mode {
        None,     // no such locker, or no current member for a free one: nothing opens
        Refused,  // the current member holds another locker: `message` is shown
        Assign,   // a free locker for the current member: "부여" / "취소"
        Occupied, // a held locker, shown with its holder: "회수" / "변경"
    };
    Mode mode = Mode::None;
    QString message;
    int racaNo = 0;
    QString gono;
    QString name;
    QString sDate;     // rental start
    QString eDate;     // rental end
    double pay = 0;    // fee
    double prePay = 0; // deposit
};

// Empties Raca and adds the lockers 1 to 1620, all free.
OpResult CreateLockers(TDm &dm);
// Empties Raca and clears every member's locker number; the history stays.
OpResult ResetLockers(TDm &dm);

// A double-click on locker `racaNo`: an occupied locker opens with its holder and dates;
// a free one opens for the current member with the member's period as the rental dates,
// unless the member already holds another locker.
LockerEntry OpenLocker(TDm &dm, int racaNo);

// "부여": the locker is held by the member from the entry, the member carries its number
// and a "판매" history row records the fee and the deposit.
OpResult AssignLocker(TDm &dm, const LockerEntry &entry, const QDate &today, const QTime &now);
// "회수": the member loses the locker number, a paid deposit is refunded in a "환불"
// history row, and the locker is free again. The fee is not refunded.
OpResult ReclaimLocker(TDm &dm, const LockerEntry &entry, const QDate &today, const QTime &now);
// Empties the current row of Raca (`raca`): no holder, no dates, no fee or deposit, free.
// False when the row could not be written (the reason is the table's lastError()).
bool FreeLocker(TTable *raca);
// "변경": new dates, fee and deposit for the held locker; no history row.
OpResult ChangeLocker(TDm &dm, const LockerEntry &entry);
