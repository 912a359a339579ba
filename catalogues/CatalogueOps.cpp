/*
 * Generates codes, checks and stores basic items, and prepares catalogue rows for their entry
 * dialogs. Codes come from a fresh query, not from a table's current position.
 * nextCodeAfterLastAdded follows the row with the highest No, while nextCodeAfterHighest follows
 * the highest numeric code; both stop at MaxCode. Basic items are checked, written and posted here
 * at once, and a failed post is cancelled. Catalogue rows are only appended and primed, and
 * postRow finishes them later. Results come back as OpResult, where a failure with an empty
 * message is a quiet refusal.
 */
#include "catalogues/CatalogueOps.h"

#include "data/SqlText.h"
#include "data/TDatabase.h"
#include "data/TQuery.h"
#include "data/TTable.h"
#include "data/uDm.h"

namespace CatalogueOps {

const char *const PeriodRefused = "기간은 숫자(개월 수)만 입력하세요.";
const char *const WeekdaysRefused = "요일은 월화수목금토일 글자로 입력하세요. (예: 월수금)";

namespace {

const QString CodesUsedUp =
    QStringLiteral("코드를 9999번까지 모두 사용하여 더 등록할 수 없습니다.");

// Example: 41 gives "0042". At 9999 or above there is no code, only the used-up message, so codes
// never reach five digits.
NextCode nextAfter(int number)
{
    if (number >= MaxCode)
        return NextCode{false, QString(), CodesUsedUp};
    return NextCode{true, codeText(number + 1), QString()};
}

// The codes of a table in the given order, read straight from the store so that a window's
// own order or position plays no part.
bool readCodes(TDatabase &db, const QString &table, const QString &codeField,
               const QString &orderBy, QStringList &codes, QString &error)
{
    TQuery q(db);
    // With an order field the rows come highest first by that field. Without one the order is
    // whatever the store returns, which a search for the maximum does not need.
    q.setSql(QStringLiteral("SELECT %1 FROM %2%3")
                 .arg(quoteIdent(codeField), quoteIdent(table),
                      orderBy.isEmpty()
                          ? QString()
                          : QStringLiteral(" ORDER BY %1 DESC").arg(quoteIdent(orderBy))));
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    // The first column of each row is read as text, so a numeric column becomes its digits here.
    for (int i = 0; i < q.recordCount(); ++i)
        codes << q.rowValues(i).value(0).toString();
    return true;
}

} // namespace

QString codeText(int number)
{
    // Pads to at least four digits: 7 becomes "0007", while 12345 stays "12345".
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

int codeNumber(const QString &code)
{
    const QString t = code.trimmed();
    // More than nine digits are refused, which keeps toInt within int. For example, " 0042 " gives
    // 42, while "42a" and an empty text give -1.
    if (t.isEmpty() || t.size() > 9)
        return -1;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return t.toInt();
}

NextCode nextCodeAfterLastAdded(TDatabase &db, const QString &table, const QString &codeField)
{
    QStringList codes;
    QString error;
    if (!readCodes(db, table, codeField, QStringLiteral("No"), codes, error))
        return NextCode{false, QString(), error};
    // Rows come newest first, so the first numeric code found is that of the latest row. With no
    // numeric code at all, numbering starts at 0001.
    for (const QString &c : codes) {
        const int n = codeNumber(c);
        if (n >= 0)
            return nextAfter(n);
    }
    return nextAfter(0);
}

NextCode nextCodeAfterHighest(TDatabase &db, const QString &table, const QString &codeField)
{
    QStringList codes;
    QString error;
    if (!readCodes(db, table, codeField, QString(), codes, error))
        return NextCode{false, QString(), error};
    int highest = 0;
    // Non-numeric codes give -1 and never raise the maximum. For codes "0003", "12" and "ab" the
    // next code is "0013".
    for (const QString &c : codes)
        highest = qMax(highest, codeNumber(c));
    return nextAfter(highest);
}

// ---- basic items -------------------------------------------------------------------------

const BasicListText &basicListText(BasicList list)
{
    // Indexed by BasicList, so the rows must keep the enum's order: Category, Target, Period,
    // Weekdays.
    static const BasicListText texts[] = {
        {QStringLiteral("DbGubun"), QStringLiteral("Gubun"), QStringLiteral("GubunCode"),
         QStringLiteral("Gubun"), QStringLiteral("프로그램 분류"), QStringLiteral("프로그램 분류"),
         QStringLiteral("프로그램명을 입력하세요"), QStringLiteral("프로그램 분류"),
         QStringLiteral("프로그램명을 입력하세요"),
         QStringLiteral("프로그램이 삭제 됩니다.\r\r 삭제할까요?")},
        {QStringLiteral("DbDaesang"), QStringLiteral("Daesang"), QStringLiteral("DaesangCode"),
         QStringLiteral("Daesang"), QStringLiteral("프로그램 대상"),
         QStringLiteral("프로그램 대상"), QStringLiteral("프로그램 대상을 입력하세요"),
         QStringLiteral("프로그램 대상"), QStringLiteral("프로그램 대상을 입력하세요"),
         QStringLiteral("대상이 삭제 됩니다.\r\r 삭제할까요?")},
        {QStringLiteral("DbProgramTime"), QStringLiteral("ProramTime"), QStringLiteral("TimeCode"),
         QStringLiteral("ProgramTime"), QStringLiteral("프로그램 기간"),
         QStringLiteral("프로그램 기간"), QStringLiteral("프로그램 기간(숫자만)을 입력하세요"),
         QStringLiteral("프로그램 기간"), QStringLiteral("프로그램 기간을 입력하세요"),
         QStringLiteral("기간이 삭제 됩니다.\r\r 삭제할까요?")},
        {QStringLiteral("DbWeek"), QStringLiteral("Week"), QStringLiteral("WeekCode"),
         QStringLiteral("Week"), QStringLiteral("프로그램 요일"), QStringLiteral("이용 요일"),
         QStringLiteral("이용가능한 요일을 입력하세요"), QStringLiteral("프로그램 시간"),
         QStringLiteral("프로그램 시간을 입력하세요"),
         QStringLiteral("요일이 삭제 됩니다.\r\r 삭제할까요?")},
    };
    return texts[int(list)];
}

TTable *basicTable(TDm &dm, BasicList list)
{
    switch (list) {
    case BasicList::Category:
        return dm.DbGubun;
    case BasicList::Target:
        return dm.DbDaesang;
    case BasicList::Period:
        return dm.DbProgramTime;
    case BasicList::Weekdays:
        return dm.DbWeek;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

bool isPeriodText(const QString &text)
{
    const int n = codeNumber(text);
    // "3" passes. "0" fails the minimum, and "3m" fails because codeNumber gives -1 for any
    // non-digit.
    return n >= 1;
}

bool isWeekdaySet(const QString &text)
{
    // the letters of the days, between them blanks, commas or a "~"; any other word ("평일",
    // "매일") is not read by check-in as the days it means
    static const QString letters = QStringLiteral("월화수목금토일");
    // day records whether any day letter was seen, so a text of only blanks or punctuation is
    // refused. "월, 수~금" passes; "월요일" fails on its letter that is not a day.
    bool day = false;
    for (const QChar c : text) {
        if (letters.contains(c))
            day = true;
        else if (c.isLetterOrNumber())
            return false;
    }
    return day;
}

namespace {

// why a typed value cannot stand in its list; empty when it can
QString refusalOf(BasicList list, const QString &value)
{
    // Only the period and weekday lists have rules. Category and target accept any text.
    if (list == BasicList::Period && !isPeriodText(value))
        return QString::fromUtf8(PeriodRefused);
    if (list == BasicList::Weekdays && !isWeekdaySet(value))
        return QString::fromUtf8(WeekdaysRefused);
    return {};
}

// The typed value as the list stores it; false when a period is not a whole number.
bool setBasicValue(TTable &t, BasicList list, const QString &value)
{
    const QString &field = basicListText(list).valueField;
    // A period is stored as an integer, e.g. " 6 " as 6. Every other list stores the text as
    // typed.
    if (list == BasicList::Period) {
        if (!isPeriodText(value))
            return false;
        return t.setInteger(field, codeNumber(value));
    }
    return t.setText(field, value);
}

// a basic item has no dialog to go back to: a row that cannot be stored is dropped
OpResult postOrCancel(TTable &t)
{
    // Cancelling a failed post leaves no pending row on the table for the next operation.
    OpResult r = postRow(t);
    if (!r)
        t.cancel();
    return r;
}

} // namespace

OpResult addBasicItem(TDm &dm, BasicList list, const QString &value)
{
    const BasicListText &def = basicListText(list);
    TTable *t = basicTable(dm, list);
    // The value is checked before the table is touched, so a refused value changes nothing.
    if (const QString refused = refusalOf(list, value); !refused.isEmpty())
        return OpResult::failure(refused);
    // Any pending change is settled first, before the code query reads the store.
    if (!t->checkBrowseMode())
        return OpResult::failure(t->lastError());
    // Basic items take the code after the last row added, not after the highest code.
    const NextCode next = nextCodeAfterLastAdded(dm.Database, def.table, def.codeField);
    if (!next.ok)
        return OpResult::failure(next.message);
    if (!t->append())
        return OpResult::failure(t->lastError());
    t->setText(def.codeField, next.code);
    // For a period, the check inside setBasicValue repeats one already passed by refusalOf above.
    setBasicValue(*t, list, value);
    return postOrCancel(*t);
}

OpResult changeBasicItem(TDm &dm, BasicList list, const QString &value)
{
    TTable *t = basicTable(dm, list);
    // An empty list fails with an empty message, which callers treat as a quiet refusal.
    if (t->isEmpty())
        return OpResult::failure(QString());
    if (const QString refused = refusalOf(list, value); !refused.isEmpty())
        return OpResult::failure(refused);
    if (!t->edit())
        return OpResult::failure(t->lastError());
    setBasicValue(*t, list, value);
    return postOrCancel(*t);
}

OpResult deleteBasicItem(TDm &dm, BasicList list)
{
    // deleteCurrentRow answers an inactive or empty table with a message-less failure.
    return deleteCurrentRow(*basicTable(dm, list));
}

// ---- catalogues --------------------------------------------------------------------------

namespace {

struct CatalogueDef
{
    QString table;
    QString codeField;
    QString codeIndex;
    bool pay;
};

const CatalogueDef &catalogueDef(Catalogue c)
{
    // Indexed by Catalogue, so the rows must follow Program, Ticket, Goods, Trainer. Tickets read
    // their codes from Program2, and only the trainer row has no Pay to reset.
    static const CatalogueDef defs[] = {
        {QStringLiteral("Program"), QStringLiteral("ProgramCode"), QStringLiteral("IProgramCode"),
         true},
        {QStringLiteral("Program2"), QStringLiteral("ProgramCode"), QStringLiteral("IProgramCode"),
         true},
        {QStringLiteral("Sangmast"), QStringLiteral("SangCode"), QStringLiteral("ISangCode"), true},
        {QStringLiteral("Damdang"), QStringLiteral("DamdangNo"), QStringLiteral("IDamdangNo"),
         false},
    };
    return defs[int(c)];
}

} // namespace

TTable *catalogueTable(TDm &dm, Catalogue catalogue)
{
    switch (catalogue) {
    case Catalogue::Program:
        return dm.DbProgram;
    case Catalogue::Ticket:
        return dm.DbTicket;
    case Catalogue::Goods:
        return dm.DbSangMast;
    case Catalogue::Trainer:
        return dm.DbDamdang;
    }
    return nullptr;
}

QString codeFieldOf(Catalogue catalogue)
{
    return catalogueDef(catalogue).codeField;
}

OpResult appendCatalogueRow(TDm &dm, Catalogue catalogue)
{
    const CatalogueDef &def = catalogueDef(catalogue);
    TTable *t = catalogueTable(dm, catalogue);
    if (!t->checkBrowseMode())
        return OpResult::failure(t->lastError());
    // The index changes only when it differs from the code index.
    if (t->indexName() != def.codeIndex)
        t->setIndexName(def.codeIndex);
    // Catalogues number after the highest code, unlike basic items, which follow the last row
    // added.
    const NextCode next = nextCodeAfterHighest(dm.Database, def.table, def.codeField);
    if (!next.ok)
        return OpResult::failure(next.message);
    if (!t->append())
        return OpResult::failure(t->lastError());
    t->setText(def.codeField, next.code);
    // A new goods row, for example, gets its next code and Pay 0 and stays in insert mode. Nothing
    // is posted here.
    if (def.pay)
        t->setNum(QStringLiteral("Pay"), 0);
    return OpResult::success();
}

OpResult postRow(TTable &table)
{
    if (table.post())
        return OpResult::success();
    return OpResult::failure(table.lastError());
}

OpResult deleteCurrentRow(TTable &table)
{
    // An inactive or empty table gives a failure with no message, so the caller shows nothing.
    if (!table.isActive() || table.isEmpty())
        return OpResult::failure(QString());
    if (!table.deleteRecord())
        return OpResult::failure(table.lastError());
    return OpResult::success();
}

bool findGoods(TTable &goods, const QString &name)
{
    // The index is set before the search, so the goods stay ordered by name afterwards.
    goods.setIndexName(QStringLiteral("ISangPumName"));
    return goods.findNearest({name});
}

bool findTown(TTable &zipcodes, const QString &town)
{
    zipcodes.setIndexName(QStringLiteral("Idong"));
    return zipcodes.findNearest({town});
}

} // namespace CatalogueOps
