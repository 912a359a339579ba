#pragma once

#include "base/OpResult.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDm;
class TQuery;

// What is done to a member record: new numbers, new rows, saving with the status that goes
// with the kind, the name copied into the history, the number change with everything that
// hangs on the number, the counts of the member window and the member search.
namespace MemberOps {

inline const QString KindGeneral = QStringLiteral("일반회원");
inline const QString KindPeriod = QStringLiteral("기간회원");
inline const QString KindCoupon = QStringLiteral("쿠폰회원");

// The tables whose rows carry the member's name, in the order the name is copied.
const QStringList &nameHistoryTables();
// The tables whose rows follow the member to a new number, in the order they are renumbered.
// Besides the visits, registrations, sales and coupon sales this includes the locker history
// (RacaUsed), so that it stays in the member's locker-history list.
const QStringList &numberHistoryTables();

// ---- numbers ----

// The first `width` characters of a run of `run` zeros; empty when width < 1 or width > run.
QString numberMask(int width, int run = 25);
// `n` written with at least as many digits as the mask has characters.
QString formatNumber(qint64 n, const QString &mask);
// Setup.ReadEnd of the one Setup row (5 when there is no row).
int readEnd(TDm &dm);

struct NextNumber
{
    bool ok = false;
    QString gono;
    QString message; // the conversion error when the highest number is not an integer
};
// The next member number: DbGomast is switched to its member-number index ("IGono", which
// stays in force) and the last row's number read as an integer plus one, or 1 when there is
// no member; written with the mask of ReadEnd.
NextNumber nextMemberNumber(TDm &dm);
// Whether a member has this number.
bool numberTaken(TDm &dm, const QString &gono);
// The longest member number in CP949 bytes: it must fit whole in the member and in every row
// that carries it.
int maxNumberBytes();

// ---- new rows and saving ----

// Appends a Gomast row in insert state (not posted) with the defaults of a new member: the
// given number and name, kind "기간회원", status "F", counts and amounts 0, first and last
// visit today, period dates a single blank, mailing to "자택" with "발송함", age 0.
OpResult appendNewMember(TDm &dm, const QString &gono, const QString &name, const QDate &today);
// A new member by name: the next number, then the new row. Fails (nothing appended) when the
// highest number is not an integer.
OpResult beginNewMember(TDm &dm, const QString &name, const QDate &today);

// Status of a member by its kind: a period member is "True" when both dates are date texts
// and start <= today <= end; a coupon member is "True" while uses are left; a general member
// is "Anyall"; any other kind keeps `current`.
QString statusFor(const QString &kind, const QString &startDate, const QString &endDate,
                  double jancount, const QDate &today, const QString &current = {});
bool isKnownKind(const QString &kind);

struct MemberDates
{
    QString birthDay;
    QString startDate;
    QString endDate;
};
// How a new member's number is kept when it is saved: a number handed out by the program
// (Fresh) is taken again inside the saving unit when another desk saved a member with it
// meanwhile; a number read from a card (AsGiven) is kept as it is.
enum class NumberRule { Fresh, AsGiven };
// OK of the entry form on the Gomast row in insert or edit state (the fields the user changed
// already written by the form): checks the kind, writes the dates that differ from the row,
// and, inside one unit on the row as it is stored now, sets the status, posts, and copies
// the name into every history table of the member. Fields the form did not set keep what
// other desks posted meanwhile, and a running total changed in the form moves by that change.
// When any step fails nothing is written and the row stays in its insert or edit state with
// the form's values, unless the member was deleted at another desk (the row's
// rowGoneText(); the member list is reread).
OpResult saveMember(TDm &dm, const MemberDates &dates, const QDate &today,
                    NumberRule rule = NumberRule::AsGiven);
inline const QString MsgKindMissing = QStringLiteral("회원구분을 입력하세요");

// Sets Name on every row of the history tables whose Gono is `gono` (one statement per table).
// Part of a larger unit: the caller holds the transaction.
bool copyNameToHistory(TDm &dm, const QString &gono, const QString &name, QString *error);

// ---- number change ----

struct NumberChange
{
    enum class Outcome { Changed, Exists, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;
    bool photoRenamed = false;
};
inline const QString MsgNumberExists =
    QStringLiteral("이미 있는 번호입니다.\r\r다른 번호를 입력하세요");
// a new number longer than the number field; %1 is the limit in bytes
inline const QString MsgNumberTooLong =
    QStringLiteral("새 번호가 너무 깁니다.\r\r고객번호는 %1바이트(한글 %2자, 영문과 숫자 %1자)까지 "
                   "쓸 수 있습니다.");
// Gives the current member (the Gomast row the entry form is editing) the number `newNo`:
// the row is first saved with its current values; when another member already has `newNo`
// nothing more changes (Exists). Otherwise, as one unit, every history row (numberHistory-
// Tables) of `oldNo` takes `newNo`, so does the first locker holding `oldNo`, the photo file
// follows (photo folder + newNo + ".jpg", imgpath likewise) and the member takes the new
// number. The row is left in edit state for the form in every outcome but Failed. A blank new
// number is refused, as it would make the member's rows look like free lockers and
// unassigned rows; so is a number longer than maxNumberBytes() (MsgNumberTooLong), which
// the member and its history would otherwise keep cut in different ways.
NumberChange changeMemberNumber(TDm &dm, const QString &oldNo, const QString &newNo);

// ---- the member window ----

// Whether a member of that name exists: DbGomast is switched to its name index ("IName",
// which stays in force) and moved to the first member of exactly that name when there is one.
bool locateName(TDm &dm, const QString &name);

struct MemberCounts
{
    int total = 0;
    bool withKinds = false;
    int period = 0; // period members whose period holds today
    int coupon = 0; // coupon members with uses left
};
MemberCounts countMembers(TDm &dm, bool withKinds, const QDate &today);
// "###,0"
QString countText(int n);

enum class RowTone { Normal, General, Expired };
// Colour of a member row: general members blue, period members outside their period and
// coupon members without uses red.
RowTone rowTone(const QString &kind, const QString &startDate, const QString &endDate,
                double jancount, const QString &today);

// Where the visit command leads for a member of this kind and period.
struct VisitRoute
{
    enum class Target { Nothing, GoodsSale, PeriodCheckIn, CouponCheckIn };
    Target target = Target::Nothing;
    QString message; // shown instead of a period check-in when a date is wrong
};
VisitRoute visitRoute(const QString &kind, const QString &startDate, const QString &endDate);

// Clothing rental: "대여" becomes empty, empty becomes "대여", anything else stays; posted
// when it changes. Nothing happens without a member.
OpResult toggleCloth(TDm &dm);
// Sets imgpath of the current member and posts it.
OpResult setPhotoPath(TDm &dm, const QString &imgpath);
// The current member's photo file (photo folder + imgpath), empty when imgpath is empty.
QString photoFile(TDm &dm);
// File name of a member's photo: the member number with ".jpg"; separators of folders in a
// number become "_", so that a photo never lands outside the photo folder.
QString photoFileName(const QString &gono);
// Deletes the photo file and empties imgpath (posted).
OpResult deletePhoto(TDm &dm);

// ---- zip codes ----

// Opens `query` over the zip-code table with every row whose district (Dong) contains `part`;
// the eight columns of the pick list carry their captions.
OpResult findZipcodes(TDm &dm, TQuery &query, const QString &part);
struct ZipAddress
{
    QString zipcode;
    QString juso1; // "Sido Gugun Dong Ri iland"
    QString juso2; // the bulk delivery address
};
// The address of the query's current row.
ZipAddress zipAddress(const TQuery &query);
inline const QString MsgNoData = QStringLiteral("자료가 없습니다.");

// ---- member search ----

enum class FindBy { HomePhone = 0, Mobile = 1, Name = 2, Number = 3 };
// The search text as used and shown again: trimmed, every single quote removed.
QString cleanSearchText(const QString &text);
// Opens QrAnalyze with Gono, Name, Tel1, HandPhone of every member whose home phone, mobile
// or name (criteria 0 to 2) contains the text. Labels and widths of the four columns are set.
OpResult searchMembers(TDm &dm, FindBy by, const QString &text);

struct NumberLookup
{
    enum class Outcome { Found, NotFound, NotANumber };
    Outcome outcome = Outcome::NotFound;
    QString message;
};
inline const QString MsgBadNumber = QStringLiteral("고객번호를 잘못 입력하였습니다.");
inline const QString MsgNoSuchNumber = QStringLiteral("행당고객번호가 없습니다.");
// Criterion 3: the text as an integer written with the mask of ReadEnd (a run of 20 zeros),
// looked up in DbGomast through its member-number index; found makes that member current.
NumberLookup findByNumber(TDm &dm, const QString &text);
// Makes the member of that number current, DbGomast ordered by member number.
bool selectMember(TDm &dm, const QString &gono);

} // namespace MemberOps
