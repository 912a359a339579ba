/*
 * Each bulk command maps to one row of a table holding its confirmation texts, its SQL statement
 * and the name of the data module's table object to refresh. confirmation, periodProblem and run
 * all find that row by command. run checks the period, then executes the statement on the shared
 * QrTotal query with sDate and eDate bound, inside one transaction. Only after a successful commit
 * does it refresh the table object.
 */
#include "datamgmt/BulkDelete.h"

#include "data/uDm.h"

namespace BulkDelete {
namespace {

// The confirmation's first line is prefix, the start text, "~", the end text and suffix; question
// is its second line. object names the table object refreshed after the statement.
struct CommandDef
{
    Command command;
    const char *prefix;
    const char *suffix;
    const char *question;
    const char *statement;
    const char *object;
};

// clang-format off
const CommandDef kCommands[] = {
    {Command::Visits, "방문 자료 [", "]을 삭제합니다.", "삭제할까요?",
     "DELETE FROM visit WHERE ( Indate >= :sDate) AND( Indate <= :eDate)", "DbVisit"},
    {Command::Registrations, "등록 자료 [", "]의 금액을 \"0\" 으로 초기화 합니다.", "실행할까요?",
     "UPDATE Registry set OutPay = 0, Inpay= 0, Mipay=0, Point=0 WHERE (gdate >= :sDate) AND(gdate <= :eDate)",
     "DbRegistry"},
    {Command::Tickets, "입장권 판매 자료 [", "]를 삭제합니다.", "삭제할까요?",
     "DELETE FROM Inout2 WHERE (gdate >= :sDate) AND(gdate <= :eDate)", "DbInout2"},
    {Command::Sales, "상품 판매 자료 [", "]를 삭제합니다.", "삭제할까요?",
     "DELETE FROM Inout WHERE (gdate >= :sDate) AND(gdate <= :eDate)", "DbInout"},
    {Command::CustomerSales, "", "", "", "UPDATE Gomast SET OutPay = 0", "DbGomast"},
};
// clang-format on

const CommandDef &def(Command c)
{
    for (const CommandDef &d : kCommands)
        if (d.command == c)
            return d;
    // Each of the five commands has a row, so this line is not reached for them; an unlisted value
    // would get the visits row.
    return kCommands[0];
}

} // namespace

bool takesPeriod(Command c)
{
    // CustomerSales alone has no period: its statement zeroes OutPay on every Gomast row, so its
    // row's texts are empty and no dates are bound.
    return c != Command::CustomerSales;
}

QString confirmation(Command c, const QString &startDate, const QString &endDate)
{
    if (!takesPeriod(c))
        return QStringLiteral("고객의 매출금액 \"0\"으로 초기화합니다.\r\r초기화 할까요?");
    const CommandDef &d = def(c);
    // With start S and end E, Visits reads "방문 자료 [S~E]을 삭제합니다." followed by CRLF and "삭제할까요?".
    return QString::fromUtf8(d.prefix) + startDate + QStringLiteral("~") + endDate +
           QString::fromUtf8(d.suffix) + QStringLiteral("\r\n") + QString::fromUtf8(d.question);
}

QString periodProblem(const QString &startDate, const QString &endDate)
{
    // Only emptiness after trimming is refused. The texts are then bound untrimmed, so their
    // format and the order of the two bounds are left to the dialog and the database's comparison.
    if (startDate.trimmed().isEmpty() || endDate.trimmed().isEmpty())
        return QStringLiteral("기간의 시작일과 종료일을 모두 입력하세요.");
    return {};
}

OpResult run(TDm &dm, Command c, const QString &startDate, const QString &endDate)
{
    if (takesPeriod(c)) {
        const QString problem = periodProblem(startDate, endDate);
        if (!problem.isEmpty())
            return OpResult::failure(problem);
    }
    const CommandDef &d = def(c);
    // QrTotal is shared by the data module: it is closed and its SQL and parameters are replaced,
    // so anything it held before is gone.
    TQuery &q = *dm.QrTotal;
    {
        // The statement and the commit both happen inside this block. The refresh below runs only
        // when every step here succeeded.
        TTransaction tx(dm.Database);
        if (!tx.isOpen())
            return OpResult::storeFailure(tx.lastError());
        q.close();
        q.setSql(QString::fromUtf8(d.statement));
        q.clearParams();
        if (takesPeriod(c)) {
            q.setParam(QStringLiteral("sDate"), startDate);
            q.setParam(QStringLiteral("eDate"), endDate);
        }
        if (!q.execSql())
            return OpResult::storeFailure(q.lastError());
        if (!tx.commit())
            return OpResult::storeFailure(tx.lastError());
    }
    // A missing or inactive table object is skipped; only an open one needs refreshing to show the
    // change.
    if (TTable *t = dm.table(QString::fromLatin1(d.object)); t && t->isActive())
        t->refresh();
    return OpResult::success();
}

} // namespace BulkDelete
