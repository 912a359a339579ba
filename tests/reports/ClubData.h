/*
 * Builds the fixed data set the report tests read: four members, two programmes, registrations,
 * sales of several kinds, visits, lockers and two goods. fill writes each row through add, which
 * appends a record to a table object, sets its fields by name and posts it. A detail table first
 * finds its master member by Gono. The result is the AND of every add, and each add still runs
 * after an earlier one fails.
 */
#pragma once

#include "data/TTable.h"
#include "data/uDm.h"

#include <QVariant>

#include <utility>

// A small club of known data for the report tests, written through the table objects.
namespace ClubData {

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// Returns false, and appends nothing, when a detail row names a member number the master table
// cannot locate; otherwise the result of the post decides. Values without a Gono key leave the
// master where it is.
inline bool add(TTable *t, Values values)
{
    // a detail row is added under its member, as the windows do
    if (TTable *master = t->masterSource()) {
        // Only a key spelled exactly Gono is looked up in the master; every other field goes
        // straight to setValue.
        for (const auto &v : values)
            if (QByteArray(v.first) == "Gono" && !master->locate(QStringLiteral("Gono"), v.second))
                return false;
    }
    // A failed append stops before any field is set.
    if (!t->append())
        return false;
    // Fields are set in the order they are listed; the keys are plain field names, read as
    // Latin-1.
    for (const auto &v : values)
        t->setValue(QString::fromLatin1(v.first), v.second);
    return t->post();
}

// Turns a UTF-8 literal into a QString; every non-ASCII value below goes through it so it reaches
// the table as text.
inline QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Today is 2024-05-10.
//  00001 홍길동  period member, valid, last visit 05-07, birthday 05-15, mail
//  00002 김철수  period member, valid until 05-20, last visit 05-06, owes 50,000, mail
//  00003 이영희  coupon member, expired 04-30, owes 1,000, birthday 05-03, no mail
//  00004 박민수  general member, no period, mail
inline bool fill(TDm &dm)
{
    // &= instead of && keeps every later add running after a failure, so one bad row leaves the
    // rest in place and still makes the result false.
    bool ok = true;
    // Member 00001 is the only one of the four with a Memo, a column the member report keeps
    // hidden.
    ok &= add(dm.DbGomast, {{"Gono", "00001"},
                            {"Name", u("홍길동")},
                            {"Gubun", u("기간회원")},
                            {"StartDate", "2024-01-01"},
                            {"EndDate", "2024-12-31"},
                            {"LastDate", "2024-05-07"},
                            {"yBirthDay", "2024-05-15"},
                            {"Dmyn", u("발송함")},
                            {"Post1", "123-456"},
                            {"MiPay", 0},
                            {"OutPay", 300000},
                            {"Incount", 10},
                            {"Jancount", 0},
                            {"HandPhone", "010-1111-1111"},
                            {"Memo", u("메모")}});
    // The owed 50,000 equals the MiPay of this member's registration below: 150,000 charged
    // against 100,000 paid.
    ok &= add(dm.DbGomast, {{"Gono", "00002"},
                            {"Name", u("김철수")},
                            {"Gubun", u("기간회원")},
                            {"StartDate", "2024-01-01"},
                            {"EndDate", "2024-05-20"},
                            {"LastDate", "2024-05-06"},
                            {"yBirthDay", "2024-06-02"},
                            {"Dmyn", u("발송함")},
                            {"Post1", "100-100"},
                            {"MiPay", 50000},
                            {"OutPay", 150000},
                            {"Incount", 4},
                            {"HandPhone", "010-2222-2222"}});
    // The owed 1,000 matches the towel sale below, 10,000 charged and 9,000 paid; OutPay 60,000 is
    // that sale plus the coupon sale of 50,000.
    ok &= add(dm.DbGomast, {{"Gono", "00003"},
                            {"Name", u("이영희")},
                            {"Gubun", u("쿠폰회원")},
                            {"StartDate", "2024-03-01"},
                            {"EndDate", "2024-04-30"},
                            {"LastDate", "2024-04-01"},
                            {"yBirthDay", "2024-05-03"},
                            {"Dmyn", u("발송안함")},
                            {"Post1", "150-150"},
                            {"MiPay", 1000},
                            {"OutPay", 60000},
                            {"Jancount", 5},
                            {"HandPhone", "010-3333-3333"}});
    // No StartDate or EndDate, so this member has no period; OutPay 6,000 is the drink sale below,
    // 2,000 times 3.
    ok &= add(dm.DbGomast, {{"Gono", "00004"},
                            {"Name", u("박민수")},
                            {"Gubun", u("일반회원")},
                            {"yBirthDay", "2024-12-25"},
                            {"Dmyn", u("발송함")},
                            {"Post1", "200-200"},
                            {"MiPay", 0},
                            {"OutPay", 6000}});

    // Code 0001 is the programme the report windows select by default; 0002 is the one the
    // launcher test picks from the second row of its list.
    ok &= add(dm.DbProgram, {{"ProgramCode", "0001"},
                             {"ProgramName", u("헬스 3개월")},
                             {"ProgramTime", 3},
                             {"Pay", 150000}});
    ok &= add(
        dm.DbProgram,
        {{"ProgramCode", "0002"}, {"ProgramName", u("요가")}, {"ProgramTime", 1}, {"Pay", 100000}});

    // Two registrations fall in the month of today and one, for programme 0002, in the month
    // before, so a period report over this month finds no one for 0002.
    ok &= add(dm.DbRegistry, {{"ProgramCode", "0001"},
                              {"ProgramName", u("헬스 3개월")},
                              {"GDate", "2024-05-02"},
                              {"GMonth", "2024-05"},
                              {"Gono", "00001"},
                              {"Name", u("홍길동")},
                              {"Outpay", 160000},
                              {"InPay", 160000},
                              {"MiPay", 0},
                              {"PayGubun", u("신용카드")}});
    // Outpay 150,000 minus InPay 100,000 leaves the MiPay of 50,000.
    ok &= add(dm.DbRegistry, {{"ProgramCode", "0001"},
                              {"ProgramName", u("헬스 3개월")},
                              {"GDate", "2024-05-03"},
                              {"GMonth", "2024-05"},
                              {"Gono", "00002"},
                              {"Name", u("김철수")},
                              {"Outpay", 150000},
                              {"InPay", 100000},
                              {"MiPay", 50000},
                              {"PayGubun", u("현금")}});
    ok &= add(dm.DbRegistry, {{"ProgramCode", "0002"},
                              {"ProgramName", u("요가")},
                              {"GDate", "2024-04-20"},
                              {"GMonth", "2024-04"},
                              {"Gono", "00001"},
                              {"Name", u("홍길동")},
                              {"Outpay", 100000},
                              {"InPay", 100000},
                              {"MiPay", 0},
                              {"PayGubun", u("현금")}});

    // The coupon sale goes to a table of its own, with a use count of 10.
    ok &= add(dm.DbInout3, {{"GDate", "2024-05-03"},
                            {"GMonth", "2024-05"},
                            {"Gono", "00003"},
                            {"Name", u("이영희")},
                            {"SangPumName", u("쿠폰 10회")},
                            {"OutPay", 50000},
                            {"Cnt", 10},
                            {"PayGubun", u("신용카드")}});

    // Inout holds both sales and a payment row, told apart by Gjong.
    ok &= add(dm.DbInout, {{"Gjong", u("매출")},
                           {"GDate", "2024-05-02"},
                           {"GMonth", "2024-05"},
                           {"Gono", "00004"},
                           {"Name", u("박민수")},
                           {"SangPumName", u("음료")},
                           {"Danga", 2000},
                           {"su", 3},
                           {"OutPay", 6000},
                           {"InPay", 6000},
                           {"MiPay", 0},
                           {"PayGubun", u("현금")}});
    ok &= add(dm.DbInout, {{"Gjong", u("매출")},
                           {"GDate", "2024-05-03"},
                           {"GMonth", "2024-05"},
                           {"Gono", "00003"},
                           {"Name", u("이영희")},
                           {"SangPumName", u("수건")},
                           {"Danga", 10000},
                           {"su", 1},
                           {"OutPay", 10000},
                           {"InPay", 9000},
                           {"MiPay", 1000},
                           {"PayGubun", u("신용카드")}});
    // A payment row: nothing charged, 20,000 paid in.
    ok &= add(dm.DbInout, {{"Gjong", u("입금")},
                           {"GDate", "2024-05-04"},
                           {"GMonth", "2024-05"},
                           {"Gono", "00002"},
                           {"Name", u("김철수")},
                           {"SangPumName", u("미수입금")},
                           {"OutPay", 0},
                           {"InPay", 20000},
                           {"MiPay", 0},
                           {"PayGubun", u("현금")}});
    ok &= add(dm.DbInout, {{"Gjong", u("매출")},
                           {"GDate", "2024-05-04"},
                           {"GMonth", "2024-05"},
                           {"Gono", "00001"},
                           {"Name", u("홍길동")},
                           {"SangPumName", u("음료")},
                           {"Danga", 3000},
                           {"su", 1},
                           {"OutPay", 3000},
                           {"InPay", 3000},
                           {"MiPay", 0},
                           {"PayGubun", u("적립금")}});

    // Inout2 rows name no member: 2 at 10,000 give OutPay 20,000.
    ok &= add(dm.DbInout2, {{"GDate", "2024-05-05"},
                            {"GMonth", "2024-05"},
                            {"SangPumName", u("일일입장")},
                            {"Danga", 10000},
                            {"su", 2},
                            {"OutPay", 20000}});

    // Four visits: two by 00001 and one by 00002 in the month of today, and one by 00003 in the
    // month before.
    ok &= add(dm.DbVisit, {{"Gono", "00001"},
                           {"Name", u("홍길동")},
                           {"Incount", 1},
                           {"InDate", "2024-05-07"},
                           {"InMonth", "2024-05"}});
    ok &= add(dm.DbVisit, {{"Gono", "00001"},
                           {"Name", u("홍길동")},
                           {"Incount", 1},
                           {"InDate", "2024-05-02"},
                           {"InMonth", "2024-05"}});
    ok &= add(dm.DbVisit, {{"Gono", "00002"},
                           {"Name", u("김철수")},
                           {"Incount", 1},
                           {"InDate", "2024-05-06"},
                           {"InMonth", "2024-05"}});
    ok &= add(dm.DbVisit, {{"Gono", "00003"},
                           {"Name", u("이영희")},
                           {"Incount", 1},
                           {"InDate", "2024-04-01"},
                           {"InMonth", "2024-04"}});

    // Locker 1 is held by member 00001 with a true Status.
    ok &= add(dm.DbRaca, {{"RacaNo", 1},
                          {"Gono", "00001"},
                          {"Name", u("홍길동")},
                          {"sDate", "2024-05-02"},
                          {"eDate", "2024-08-01"},
                          {"Pay", 10000},
                          {"prePay", 5000},
                          {"Status", true}});
    // Locker 2 is listed with only its number and a false Status.
    ok &= add(dm.DbRaca, {{"RacaNo", 2}, {"Status", false}});
    // The sale of locker 1, repeating its period and amounts.
    ok &= add(dm.DbRacaUsed, {{"Gubun", u("판매")},
                              {"GDate", "2024-05-02"},
                              {"GMonth", "2024-05"},
                              {"RacaNo", 1},
                              {"Gono", "00001"},
                              {"Name", u("홍길동")},
                              {"sDate", "2024-05-02"},
                              {"eDate", "2024-08-01"},
                              {"Pay", 10000},
                              {"prePay", 5000}});

    // The goods master: the two items sold in Inout, with unit prices matching the first drink
    // sale and the towel sale.
    ok &= add(dm.DbSangMast, {{"SangCode", "0001"}, {"SangPumName", u("음료")}, {"Pay", 2000}});
    ok &= add(dm.DbSangMast, {{"SangCode", "0002"}, {"SangPumName", u("수건")}, {"Pay", 10000}});
    // True only when every row above was appended and posted.
    return ok;
}

} // namespace ClubData
