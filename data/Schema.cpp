#include "data/Schema.h"

// The schema is a table: one line a field, aligned by hand.
// clang-format off

namespace Schema {
namespace {

using T = FieldType;

FieldDef F(const char *name, T type, int size, const char *label = "", bool hidden = false)
{
    // The field name is converted from Latin-1 and the label from UTF-8. size is the declared
    // width; it is 0 for the numeric helpers and for the F calls that pass 0.
    return FieldDef{QString::fromLatin1(name), type, size, QString::fromUtf8(label), hidden};
}
// A is a text field with a width; for example, A("GDate", 10) gives a ten-character Alpha field
// with no label that is not hidden.
FieldDef A(const char *name, int size, const char *label = "", bool hidden = false)
{
    return F(name, T::Alpha, size, label, hidden);
}
FieldDef N(const char *name, const char *label = "", bool hidden = false)
{
    return F(name, T::Number, 0, label, hidden);
}
FieldDef I(const char *name, const char *label = "", bool hidden = false)
{
    return F(name, T::Integer, 0, label, hidden);
}
// Id gives the identity field: type Auto with no label, named No unless a name is passed, and
// hidden unless false is passed. Id("Num", false) gives a visible Num.
FieldDef Id(const char *name = "No", bool hidden = true)
{
    return F(name, T::Auto, 0, "", hidden);
}
// Passing H as the hidden argument keeps the flag readable in the table lines below.
constexpr bool H = true;

IndexDef idx(const char *name, std::initializer_list<IndexField> fields)
{
    // idx always builds a secondary index; its last member is false, while pk() sets it true.
    return IndexDef{QString::fromLatin1(name), QList<IndexField>(fields), false};
}
IndexField asc(const char *f) { return IndexField{QString::fromLatin1(f), false}; }
// asc and desc differ only in the descending flag of the index field.
IndexField desc(const char *f) { return IndexField{QString::fromLatin1(f), true}; }
// A primary key from pk() is an unnamed ascending key on one field, No unless another name is
// given. Because it has no name, TableDef::index() never finds it.
IndexDef pk(const char *f = "No") { return IndexDef{QString(), {asc(f)}, true}; }

// Code tables of the catalogue share one shape.
TableDef codeTable(const char *name, const char *codeField, FieldDef nameField,
                   const char *indexName, const char *codeLabel)
{
    // Every code table has the same three fields: an identity No, a four-character code and the
    // given name field, with the primary key on No and one index on the code. codeTable("Week",
    // "WeekCode", ...) gives fields No, WeekCode and Week and the index IWeekCode.
    return TableDef{QString::fromLatin1(name),
                    {Id(), A(codeField, 4, codeLabel), nameField},
                    pk(),
                    {idx(indexName, {asc(codeField)})}};
}

QList<TableDef> build()
{
    // The order of the entries in this list is the order that tables() returns.
    QList<TableDef> t;
    // Account uses a visible Num as its identity and as its primary key. iGDate sorts by date and
    // then by Num, so the rows of one date come in Num order.
    t << TableDef{"Account",
                  {Id("Num", false), A("GDate", 10), A("GaejungCode", 4), A("GaejungName", 30),
                   A("InOutText", 30), N("Inpay"), N("Outpay"), N("Janpay")},
                  pk("Num"),
                  {idx("iGDate", {asc("GDate"), asc("Num")})}};
    // The table name is upper-case here; lookups ignore case, so table("Gaejung") finds it.
    t << TableDef{"GAEJUNG",
                  {Id(), A("GaejungCode", 4, "계정코드"), A("GaejungName", 30, "계정명"),
                   A("InorOut", 10, "구분")},
                  pk(),
                  {idx("iGaejungCode", {asc("GaejungCode")})}};
    t << codeTable("Daesang", "DaesangCode", A("Daesang", 20, "대  상"), "IDaesangCode", "코드");
    // Damdang is reached through two secondary indexes, one by code and one by name.
    t << TableDef{"Damdang",
                  {Id(), A("DamdangNo", 4, "코드"), A("DamdangName", 20, "성명"),
                   A("Tel1", 15, "전화"), A("Tel2", 15, "전화"), A("Tel3", 15, "전화"),
                   A("Juno", 14, "주민등록번호"), A("BirthDay", 10, "생 일"), A("Em", 2, "양음"),
                   A("yBirthDay", 10, "올해생일"), A("Post1", 7, "우편번호"),
                   A("Juso1", 40, "주소1"), A("Juso2", 40, "주소2"), N("Pay", "급여")},
                  pk(),
                  {idx("IDamdangNo", {asc("DamdangNo")}),
                   idx("IDamdangName", {asc("DamdangName")})}};
    // Email has no secondary index, only its primary key on a visible No.
    t << TableDef{"Email", {Id("No", false), A("Name", 20), A("Email", 40)}, pk(), {}};
    // In the lines below, a field that passes H is hidden. Several fields are listed by
    // isRunningTotal() and Juno by isResidentNumber().
    t << TableDef{
        "Gomast",
        {Id(),
         A("Gono", 20, "고객번호"),
         A("DamdangNo", 4, "담당번호", H),
         A("DamdangName", 20, "담당자"),
         A("Name", 20, "성명"),
         A("NameEng", 20, "영문"),
         A("Gubun", 8, "회원구분"),
         A("Juno", 14, "주민등록번호"),
         A("BirthDay", 10, "생일"),
         A("bEm", 2, "양음(생)"),
         A("yBirthDay", 10, "올해생일"),
         A("Sex", 2, "성별"),
         N("Nai", "나이"),
         A("Post1", 7, "우편번호(자)"),
         A("Juso11", 40, "자택주소1"),
         A("Juso12", 40, "자택주소2"),
         A("Tel1", 15, "자택전화"),
         A("HandPhone", 14, "휴대폰"),
         A("Post2", 7, "우편번호(사)"),
         A("Juso21", 40, "직장주소1"),
         A("Juso22", 40, "직장주소2"),
         A("Jikup", 20, "직업"),
         A("Company", 30, "회사명"),
         A("Jikwi", 10, "직위"),
         A("Buseo", 20, "부서"),
         A("Tel2", 14, "직장전화"),
         A("Fax", 14, "직장팩스"),
         A("Chuimi", 40, "취미"),
         A("Email", 40, "이메일"),
         N("Incount", "방문수"),
         N("Outcount", "", H),
         N("Jancount", "잔여횟수"),
         N("OutPay", "매출금액"),
         N("MiPay", "미수금액"),
         N("TotalPay", "매출합계", H),
         N("BonusJanPay", "포인트", H),
         A("FirstDate", 10, "등록일"),
         A("LastDate", 10, "방문일"),
         A("StartDate", 10, "시작일"),
         A("EndDate", 10, "만료일"),
         A("StartTime", 10, "", H),
         A("EndTime", 10, "", H),
         A("Dmyn", 8, "발송구분"),
         A("Dmto", 4, "발송처"),
         A("RacaNo", 4, "락커번호"),
         A("RacaStart", 14, "라커시작", H),
         A("RacaEnd", 14, "라커마지막", H),
         A("Cloth", 8, "대여"),
         A("Status", 10, "상태"),
         A("imgpath", 255, "", H),
         F("Memo", T::Memo, 0, "메모", H)},
        pk(),
        // The visits of a period show the member's mobile number, looked up by number in an
        // index that holds it, without reading the member's row. Members sharing a number
        // stay in row order, as in IGono, whichever of the two a lookup uses.
        {idx("IName", {asc("Name")}), idx("IGono", {asc("Gono")}),
         idx("IGono_HandPhone", {asc("Gono"), asc("No"), asc("HandPhone")})}};
    t << codeTable("Gubun", "GubunCode", A("Gubun", 20, "구 분"), "IGubunCode", "코드");
    // IGono_Gdate sorts by Gono ascending and GDate descending, so each member's rows come newest
    // first. Inout3 and Registry declare an index of the same name, which is why sqlIndexName()
    // adds the table prefix.
    t << TableDef{"Inout",
                  {Id(), A("Gjong", 20, "구분"), A("GDate", 10, "월일"), A("GMonth", 10, "", H),
                   A("GWeek", 2, "요일"), A("GTime", 10, "시간"), A("Gono", 20, "", H),
                   A("Name", 20, "", H), A("SangCode", 20, "상품코드"),
                   A("SangPumName", 20, "상품명"), N("Danga", "단가"), N("su", "수량"),
                   N("OutPay", "금액"), N("InPay", "입금액"), N("MiPay", "미수금액"),
                   N("Point", "포인트", H), A("PayGubun", 10, "입금구분")},
                  pk(),
                  {idx("IGono_Gdate", {asc("Gono"), desc("GDate")})}};
    // Inout2 has no Gono field and is indexed by date alone.
    t << TableDef{"Inout2",
                  {Id(), A("GDate", 10, "입장일"), A("GMonth", 10, "", H), A("GWeek", 2, "요일"),
                   A("GTime", 10, "시간"), A("SangCode", 20, "코드", H),
                   A("SangPumName", 20, "프로그램명"), N("Danga", "금액"), N("su", "인원"),
                   N("OutPay", "합계금액")},
                  pk(),
                  {idx("IGdate", {asc("GDate")})}};
    t << TableDef{"Inout3",
                  {Id(), A("GDate", 10, "판매일"), A("GMonth", 10, "", H), A("GWeek", 2, "요일"),
                   A("GTime", 10, "시간"), A("Gono", 20, "", H), A("Name", 20, "", H),
                   A("SangPumName", 20, "상품명"), N("OutPay", "금액"), N("Point", "포인트", H),
                   I("Cnt", "이용횟수"), A("PayGubun", 10, "입금구분")},
                  pk(),
                  {idx("IGono_Gdate", {asc("Gono"), desc("GDate")})}};
    // Program keeps both a code and a name for Gubun, Week and Daesang; the code fields are hidden
    // and the names are shown.
    t << TableDef{"Program",
                  {Id(), A("ProgramCode", 4, "코  드", H), A("ProgramName", 20, "프로그램명"),
                   A("GubunCode", 4, "구분코드", H), A("Gubun", 20, "구분명"),
                   A("WeekCode", 4, "요일코드", H), A("Week", 20, "요일"),
                   A("TimeCode", 4, "시간코드", H), I("ProgramTime", "기간"),
                   A("DaesangCode", 4, "대상코드", H), A("Daesang", 20, "대상"),
                   N("Pay", "금 액")},
                  pk(),
                  {idx("IProgramName", {asc("ProgramName")}),
                   idx("IProgramCode", {asc("ProgramCode")})}};
    // Program2 is the table behind DbTicket in dataModuleObjects().
    t << TableDef{"Program2",
                  {Id(), A("ProgramCode", 4, "코드"), A("ProgramName", 20, "프로그램명"),
                   N("Pay", "금액")},
                  pk(),
                  {idx("IProgramName", {asc("ProgramName")}),
                   idx("IProgramCode", {asc("ProgramCode")})}};
    // The table name is spelled ProramTime, and DbProgramTime uses the same spelling. Unlike the
    // other code tables, its name field is an Integer.
    t << codeTable("ProramTime", "TimeCode", I("ProgramTime", "기간"), "ITimeCode", "코드");
    // Raca has no labels on any field; its Status is a Logical field.
    t << TableDef{"Raca",
                  {Id("No", false), I("RacaNo"), A("Gono", 20), A("Name", 20), A("sDate", 10),
                   A("eDate", 10), N("Pay"), N("prePay"), F("Status", T::Logical, 0)},
                  pk(),
                  {idx("IGono", {asc("Gono")}), idx("IRacaNo", {asc("RacaNo")})}};
    // This index is spelled IGono_GDate and sorts GDate ascending, unlike the IGono_Gdate indexes
    // of Inout, Inout3 and Registry.
    t << TableDef{"RacaUsed",
                  {Id(), A("Gubun", 10, "구분"), A("GDate", 10, "판매일"), A("GMonth", 10, "", H),
                   A("Gtime", 10, "", H), I("RacaNo", "라카번호"), A("Gono", 20, "", H),
                   A("Name", 20, "", H), A("sDate", 10, "시작일"), A("eDate", 10, "만료일"),
                   N("Pay", "판매금액"), N("prePay", "보증금")},
                  pk(),
                  {idx("IGono_GDate", {asc("Gono"), asc("GDate")})}};
    t << TableDef{"Registry",
                  {Id(),
                   A("ProgramCode", 10, "코 드", H),
                   A("ProgramName", 30, "프로그램명"),
                   A("GDate", 10, "등록일"),
                   A("GMonth", 10, "", H),
                   A("Gono", 20, "", H),
                   A("Name", 20, "", H),
                   A("DamdangNo", 20, "담당번호", H),
                   A("DamdangName", 20, "담당명"),
                   A("StartDate", 10, "시작일"),
                   A("EndDate", 10, "종료일"),
                   A("StartTime", 10, "시작"),
                   A("EndTime", 10, "종료"),
                   N("Outpay", "등록금액"),
                   N("InPay", "입금액"),
                   N("MiPay", "미수금액"),
                   N("Point", "포인트", H),
                   A("GubunCode", 4, "", H),
                   A("Gubun", 20, "구분", H),
                   A("WeekCode", 4, "", H),
                   A("Week", 20, "요일"),
                   A("TimeCode", 4, "", H),
                   I("ProgramTime", "기간"),
                   A("DaesangCode", 4, "", H),
                   A("Daesang", 20, "대상", H),
                   N("Incentive", "", H),
                   A("PayGubun", 10, "입금구분")},
                  pk(),
                  {idx("IGono_Gdate", {asc("Gono"), desc("GDate")})}};
    // Sangmast can be looked up by product name or by code.
    t << TableDef{"Sangmast",
                  {Id(), A("SangCode", 20, "상품코드"), A("SangPumName", 20, "상품명"),
                   N("Pay", "금액")},
                  pk(),
                  {idx("ISangPumName", {asc("SangPumName")}), idx("ISangCode", {asc("SangCode")})}};
    // Setup has a visible No and no secondary index.
    t << TableDef{"Setup",
                  {Id("No", false), A("Reader", 10), A("Port", 4), N("ReadStart"), N("ReadEnd"),
                   N("CashRate"), N("CreditRate"), N("IncentRate"), N("BirthChk"), N("MarryChk"),
                   A("BackupDate", 10), N("BackupChk"), A("Printer", 20), A("Port2", 4),
                   F("PrinterUse", T::Logical, 0), A("TitleStr", 40), A("EndStr", 40),
                   A("BackupPath", 255)},
                  pk(),
                  {}};
    // Temp has no Auto field, so identityField() returns an empty name for it. Its primary key is
    // named IGdate on Gdate, so index("IGdate") finds it through the primary branch.
    t << TableDef{"Temp",
                  {A("Gdate", 10), N("ProPayCash"), N("ProPayCredit"), N("CupPayCash"),
                   N("CupPayCredit"), N("SalePayCash"), N("SalePayCredit"), N("SalePayPoint"),
                   N("IpjangPay"), N("RacaPay"), N("TotalCashPay"), N("TotalCreditPay"),
                   N("ProMiPay")},
                  IndexDef{"IGdate", {asc("Gdate")}, true},
                  {}};
    t << TableDef{"User",
                  {Id("No", false), A("Sangho", 40, "상  호"), A("SaNo", 12, "등록번호"),
                   A("Uptae", 30, "업  태"), A("Jongmok", 30, "종  목"), A("Name", 10, "대  표"),
                   A("Post", 7, "주  소"), A("Juso1", 40, "주  소"), A("Juso2", 40), A("Juso", 26),
                   A("Tel", 14, "전  화"), A("Fax", 14, "팩  스")},
                  pk(),
                  {}};
    // Emoticon's identity, Num, is visible and is also its primary key.
    t << TableDef{"Emoticon",
                  {Id("Num", false), I("Gubun"), A("aText", 90)},
                  pk("Num"),
                  {}};
    // DbVisit opens this table on IGono_InDate, according to dataModuleObjects().
    t << TableDef{"Visit",
                  {Id(), A("Gono", 20, "", H), A("Name", 20, "", H), N("Incount", "방문수", H),
                   A("InDate", 10, "방문일"), A("InMonth", 10, "", H), A("InTime", 10, "방문시간"),
                   A("InWeek", 10, "요일")},
                  pk(),
                  // the visits of a period (the visit reports, the bulk deletion) are read by
                  // their date; a club appends visits as they come, so that read is sequential.
                  // The visit counts per member over a period are summed from a second date
                  // index that holds the number and the count; it cannot replace the first,
                  // whose entries of one day stand in the order of the rows, which keeps the
                  // reading of whole visits sequential.
                  {idx("IGono_InDate", {asc("Gono"), desc("InDate")}),
                   idx("IInDate", {asc("InDate")}),
                   idx("IInDate_Count", {asc("InDate"), asc("Gono"), asc("Incount")})}};
    t << codeTable("Week", "WeekCode", A("Week", 20, "요 일"), "IWeekCode", "코드");
    // The password column holds a salted slow hash, far longer than the 20 characters
    // the old scrambled text needed.
    t << TableDef{"UserList",
                  {Id("Num"), A("dName", 20, "성명"), A("Passwd", 128, "", H),
                   A("Level", 10, "권한")},
                  pk("Num"),
                  {}};
    // Zipcode's identity, Num, is hidden; its only secondary index is on Dong.
    t << TableDef{"Zipcode",
                  {Id("Num"), A("Zipcode", 6, "우편번호"), A("Sido", 4, "시도"),
                   A("Gugun", 15, "시군구"), A("Dong", 25, "읍면동"), A("Ri", 30, "리"),
                   A("Bunji", 20, "번지"), A("iland", 30, "도서"), A("abulk", 30, "대량")},
                  pk("Num"),
                  {idx("Idong", {asc("Dong")})}};
    return t;
}

} // namespace

const FieldDef *TableDef::field(const QString &fieldName) const
{
    // The first case-insensitive match wins. The pointer refers into the table's own list, and it
    // is null when no field matches.
    for (const FieldDef &f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef *TableDef::index(const QString &indexName) const
{
    // Secondary indexes are searched first. The primary key is checked only when it has a name, so
    // the unnamed keys from pk() are never returned.
    for (const IndexDef &i : indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &i;
    if (!primary.name.isEmpty() && primary.name.compare(indexName, Qt::CaseInsensitive) == 0)
        return &primary;
    return nullptr;
}

QString TableDef::identityField() const
{
    // This returns the first Auto field, or an empty name when the table has none, as with Temp.
    for (const FieldDef &f : fields)
        if (f.type == FieldType::Auto)
            return f.name;
    return {};
}

const QList<TableDef> &tables()
{
    // The list is built once, on the first call; the language makes the initialization of a
    // function-local static thread-safe.
    static const QList<TableDef> all = build();
    return all;
}

const TableDef *table(const QString &name)
{
    // A linear, case-insensitive search; an unknown name gives null.
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString sqlIndexName(const QString &table, const QString &index)
{
    // Several tables declare the same index name, so the SQL name carries the table: Inout's and
    // Registry's IGono_Gdate become Inout_IGono_Gdate and Registry_IGono_Gdate.
    return table + QLatin1Char('_') + index;
}

const QList<ObjectDef> &dataModuleObjects()
{
    static const QString money = QStringLiteral(",0.;-,0.");
    static const QString whole = QStringLiteral(",0;-,0");
    // Each entry gives an object name, its table, an index name or an empty one, a flag that is
    // true on exactly the entries that name an index, and one of the two shared format strings or
    // an empty one.
    static const QList<ObjectDef> objects = {
        {"DbGomast", "Gomast", "", false, money},
        {"DbSetUp", "Setup", "", false, ""},
        {"DbUser", "User", "", false, ""},
        {"DbDamdang", "Damdang", "", false, money},
        {"DbVisit", "Visit", "IGono_InDate", true, ""},
        {"DbProgram", "Program", "", false, money},
        {"DbRegistry", "Registry", "IGono_Gdate", true, money},
        {"DbGubun", "Gubun", "", false, ""},
        {"DbDaesang", "Daesang", "", false, ""},
        {"DbProgramTime", "ProramTime", "", false, ""},
        {"DbWeek", "Week", "", false, ""},
        {"DbSangMast", "Sangmast", "", false, money},
        {"DbInout", "Inout", "IGono_Gdate", true, money},
        {"DbInout2", "Inout2", "", false, whole},
        {"DbTicket", "Program2", "", false, whole},
        {"DbInout3", "Inout3", "IGono_Gdate", true, whole},
        {"DbRaca", "Raca", "", false, ""},
        {"DbRacaUsed", "RacaUsed", "IGono_GDate", true, ""},
        {"DbAccount", "Account", "", false, whole},
        {"DbGaejung", "GAEJUNG", "", false, ""},
        {"DbTemp", "Temp", "", false, ""},
        {"DbUserList", "UserList", "", false, ""},
    };
    return objects;
}

bool isRunningTotal(const QString &table, const QString &field)
{
    static const QStringList totals{"Incount", "Outcount", "Jancount",   "OutPay",
                                    "MiPay",   "TotalPay", "BonusJanPay"};
    // Only Gomast fields qualify: isRunningTotal("GOMAST", "outpay") is true, while the same
    // OutPay field in Inout gives false.
    return table.compare(QLatin1String("Gomast"), Qt::CaseInsensitive) == 0 &&
           totals.contains(field, Qt::CaseInsensitive);
}

bool isResidentNumber(const QString &table, const QString &field)
{
    // Juno appears in Gomast and Damdang, and only those two tables answer true.
    return field.compare(QLatin1String("Juno"), Qt::CaseInsensitive) == 0 &&
           (table.compare(QLatin1String("Gomast"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Damdang"), Qt::CaseInsensitive) == 0);
}

} // namespace Schema
// clang-format on
