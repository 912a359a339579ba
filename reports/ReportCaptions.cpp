/*
 * Holds one table per report, pairing field names with a column title or with nullptr, and applies
 * the table that a report code selects to an opened result's field descriptions. apply walks a
 * table in order and looks each field up by name in the data set. It sets the field's label from
 * the caption or hides the field, and it ignores names the result does not have. Several codes
 * share one table where their results have the same columns, and a code with no table changes
 * nothing.
 */
#include "reports/ReportCaptions.h"

#include "data/TDataSet.h"

namespace {

// a caption; nullptr hides the field
struct Rule
{
    // Field name as looked up through TDataSet::fieldInfo, converted from Latin-1.
    const char *field;
    // Title text in UTF-8, or nullptr to hide the field instead of relabelling it.
    const char *caption;
};

// Applied to the member reports 101 to 105 and 108, whose statements select every Gomast column;
// apply skips any listed field the result lacks.
const Rule memberSet[] = {
    {"No", nullptr},
    {"Gono", "회원번호"},
    {"Gubun", "회원구분"},
    {"Name", "성명"},
    {"NameEng", "영이름"},
    {"Juno", "주민등록번호"},
    {"BirthDay", "생일"},
    {"bEm", "양음(생)"},
    {"YbirthDay", "올해생일"},
    {"Sex", "성별"},
    {"Nai", "나이"},
    {"Post1", "우편번호(자)"},
    {"Juso11", "자택주소1"},
    {"Juso12", "자택주소2"},
    {"Tel1", "자택전화"},
    {"HandPhone", "휴대폰"},
    {"Post2", "우편번호(사)"},
    {"Juso21", "직장주소1"},
    {"Juso22", "직장주소2"},
    {"Jikup", "직업"},
    {"Company", "회사"},
    {"Jikwi", "직위"},
    {"Buseo", "부서"},
    {"Tel2", "직장전화"},
    {"Fax", "직장팩스"},
    {"Chuimi", "취미"},
    {"Incount", "방문"},
    {"Outcount", nullptr},
    {"Jancount", nullptr},
    {"Outpay", "매출금액"},
    {"MiPay", "미수금액"},
    {"TotalPay", "총매출금액"},
    {"BonusJanPay", "적립금액"},
    {"FirstDate", "등록일"},
    {"LastDate", "최종방문일"},
    {"StartDate", "시작일"},
    {"EndDate", "종료일"},
    {"Dmyn", "발송여부"},
    {"Dmto", "발송처"},
    {"RacaNo", "라커번호"},
    {"RacaStart", nullptr},
    {"RacaEnd", nullptr},
    {"StartTime", nullptr},
    {"EndTime", nullptr},
    {"Cloth", "의류대여"},
    {"Status", nullptr},
    {"Email", "이메일"},
    {"Memo", nullptr},
    {"DamdangNo", nullptr},
    {"imgpath", nullptr},
    {"DamdangName", "담당자"},
};

// Program rows (201): each code column keeps a title next to its text column.
const Rule programmeSet[] = {
    {"No", nullptr},
    {"ProgramCode", "코드"},
    {"ProgramName", "프로그램명"},
    {"GubunCode", "구분코드"},
    {"Gubun", "구분"},
    {"WeekCode", "요일코드"},
    {"Week", "요일"},
    {"TimeCode", "시간코드"},
    {"ProgramTime", "시간"},
    {"DaesangCode", "대상코드"},
    {"Daesang", "대상"},
    {"Pay", "금액"},
};

// Registry rows (202). Most code columns are hidden while their text columns stay, but ProgramCode
// keeps a title.
const Rule registrationSet[] = {
    {"No", nullptr},         {"ProgramCode", "코드"}, {"ProgramName", "프로그램명"},
    {"GDate", "등록일"},     {"GMonth", nullptr},     {"Gono", "회원번호"},
    {"Name", "성명"},        {"DamdangNo", nullptr},  {"DamdangName", "담당명"},
    {"StartDate", "시작일"}, {"EndDate", "종료일"},   {"StartTime", "시작시간"},
    {"EndTime", "종료시간"}, {"Outpay", "등록금액"},  {"InPay", "입금액"},
    {"MiPay", "미수금액"},   {"Point", "포인트"},     {"GubunCode", nullptr},
    {"Gubun", "구분"},       {"WeekCode", nullptr},   {"Week", "요일"},
    {"TimeCode", nullptr},   {"ProgramTime", "기간"}, {"DaesangCode", nullptr},
    {"Daesang", "대상"},     {"Incentive", nullptr},  {"Paygubun", "입금구분"},
};

// Coupon sales from Inout3 (204).
const Rule couponSaleSet[] = {
    {"No", nullptr},    {"Gono", "회원번호"}, {"Name", "성명"},    {"GDate", "월일"},
    {"GWeek", "요일"},  {"GTime", "시간"},    {"GMonth", nullptr}, {"SangPumName", "상품명"},
    {"OutPay", "금액"}, {"cnt", "횟수"},      {"Point", nullptr},  {"Paygubun", "입금구분"},
};

// Goods sales from Inout (302); SangCode is hidden and only the product name shows.
const Rule goodsSaleSet[] = {
    {"No", nullptr},          {"Gjong", "구분"},         {"Gono", "회원번호"},  {"Name", "성명"},
    {"GDate", "월일"},        {"GWeek", "요일"},         {"GTime", "시간"},     {"GMonth", nullptr},
    {"SangCode", nullptr},    {"SangPumName", "상품명"}, {"Danga", "단가"},     {"su", "수량"},
    {"OutPay", "합계금액"},   {"InPay", "입금액"},       {"MiPay", "외상금액"}, {"Point", nullptr},
    {"Paygubun", "입금구분"},
};

// Ticket sales from Inout2 (303).
const Rule ticketSet[] = {
    {"No", nullptr},   {"GDate", "입장일"},    {"GMonth", nullptr},           {"GWeek", "요일"},
    {"GTime", "시간"}, {"SangCode", nullptr},  {"SangPumName", "프로그램명"}, {"Danga", "금액"},
    {"su", "인원수"},  {"OutPay", "합계금액"},
};

// Visits joined to the member's phone (401); InMonth is hidden.
const Rule visitSet[] = {
    {"No", nullptr},         {"Gono", "회원번호"}, {"Name", "회원성명"},
    {"Incount", "방문횟수"}, {"InDate", "방문일"}, {"InMonth", nullptr},
    {"InTime", "시간"},      {"InWeek", "요일"},   {"HandPhone", "휴대폰"},
};

const Rule lockerSet[] = {
    {"No", nullptr},   {"RacaNo", "라카번호"}, {"Gono", "회원번호"},
    {"Name", "성명"},  {"sDate", "대여시작"},  {"eDate", "대여만료"},
    {"Pay", "대여료"}, {"prePay", "보증금"},   {"Status", nullptr},
};

const Rule lockerRentalSet[] = {
    {"No", nullptr},       {"Gubun", "구분"},      {"GDate", "월일"},    {"GMonth", nullptr},
    {"Gtime", "시간"},     {"RacaNo", "라카번호"}, {"Gono", "회원번호"}, {"Name", "회원성명"},
    {"sDate", "기간시작"}, {"eDate", "기간만료"},  {"Pay", "대여금액"},  {"prePay", "보증금"},
};

// Shared by 106 and 107, whose statements both return Gono, Name and a summed column.
const Rule memberSumSet[] = {{"Gono", "회원번호"}, {"Name", "성명"}, {"sumpay", "합계금액"}};

// Registrants of one programme (205), matching the seven columns its statement selects.
const Rule programmeRegistrantSet[] = {
    {"Gdate", "등록일"},       {"programcode", "코드"}, {"programname", "프로그램명"},
    {"Gono", "회원번호"},      {"Name", "회원성명"},    {"Tel1", "자택전화"},
    {"Handphone", "이동전화"},
};

// Day and month sums share their layouts between registrations (206, 207) and goods sales (304,
// 305).
const Rule daySumSet[] = {{"Gdate", "연월일"}, {"sumpay", "합계금액"}};
const Rule monthSumSet[] = {{"Gmonth", "연월"}, {"sumpay", "합계금액"}};
const Rule programmeSumSet[] = {
    {"programcode", "코드"}, {"programname", "프로그램명"}, {"sumpay", "합계금액"}};
// Goods register (301), whose statement selects only these three columns.
const Rule goodsSet[] = {{"SangCode", "상품코드"}, {"SangpumName", "상품명"}, {"Pay", "판매금액"}};
const Rule visitCountSet[] = {
    {"Gono", "회원번호"},      {"Name", "성명"},         {"Tel1", "자택전화"},
    {"Handphone", "이동전화"}, {"Jancount", "잔여횟수"}, {"Su", "방문횟수"},
};

// Columns of the work table Temp read by report 601. This order only decides the order in which
// labels are set, not the grid's column order.
const Rule dailyTakingsSet[] = {
    {"Gdate", "월일"},
    {"ProPayCash", "등록(현금)"},
    {"ProPayCredit", "등록(카드)"},
    {"ProMiPay", "미수금액"},
    {"CupPayCredit", "쿠폰(카드)"},
    {"CupPayCash", "쿠폰(현금)"},
    {"SalePayCash", "판매(현금)"},
    {"SalePayCredit", "판매(카드)"},
    {"SalePayPoint", "적립금사용"},
    {"IpjangPay", "입장권"},
    {"RacaPay", "라카금액"},
    {"TotalCreditPay", "카드합계"},
    {"TotalCashPay", "현금합계"},
};

// N is deduced from the array, so a table is walked whole with no terminator entry.
template <std::size_t N> void apply(TDataSet &ds, const Rule (&rules)[N])
{
    for (const Rule &r : rules) {
        TFieldInfo *f = ds.fieldInfo(QString::fromLatin1(r.field));
        if (!f)
            continue;
        // Hiding leaves the label untouched, and labelling never makes a field visible again.
        if (r.caption)
            f->label = QString::fromUtf8(r.caption);
        else
            f->visible = false;
    }
}

} // namespace

void ApplyReportCaptions(TDataSet &result, int reportCode)
{
    // Each case names the report codes whose result columns one table describes; the codes are
    // those of the report catalogue.
    switch (reportCode) {
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 108:
        apply(result, memberSet);
        break;
    case 106:
    case 107:
        apply(result, memberSumSet);
        break;
    case 201:
        apply(result, programmeSet);
        break;
    case 202:
        apply(result, registrationSet);
        break;
    case 204:
        apply(result, couponSaleSet);
        break;
    case 205:
        apply(result, programmeRegistrantSet);
        break;
    case 206:
    case 304:
        apply(result, daySumSet);
        break;
    case 207:
    case 305:
        apply(result, monthSumSet);
        break;
    case 208:
        apply(result, programmeSumSet);
        break;
    case 301:
        apply(result, goodsSet);
        break;
    case 302:
        apply(result, goodsSaleSet);
        break;
    case 303:
        apply(result, ticketSet);
        break;
    case 401:
        apply(result, visitSet);
        break;
    case 402:
        apply(result, visitCountSet);
        break;
    case 501:
        apply(result, lockerSet);
        break;
    case 502:
        apply(result, lockerRentalSet);
        break;
    case 601:
        apply(result, dailyTakingsSet);
        break;
    default:
        break;
    }
}
