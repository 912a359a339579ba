/*
 * Keeps the locker table (Raca), its history (RacaUsed) and the members' locker numbers in step.
 * `OpenLocker` reads a locker into a `LockerEntry`: the holder's data if occupied, the current
 * member as a candidate if free, or a refusal. `AssignLocker`, `ReclaimLocker` and `ChangeLocker`
 * then post that entry in one transaction each, re-checking the locker's state first.
 * `MemberCursor` lets them move to the holder's member row and back. `pageCells` reads one page of
 * lockers by number for the grid, and `CreateLockers` and `ResetLockers` rebuild or empty the
 * table.
 */
#include "sales/Locker.h"

#include "base/Routines.h"
#include "data/uDm.h"

namespace {

const QString kRacaNo = QStringLiteral("RacaNo");
const QString kGono = QStringLiteral("Gono");
const QString kName = QStringLiteral("Name");
const QString kStatus = QStringLiteral("Status");
const QString kSDate = QStringLiteral("sDate");
const QString kEDate = QStringLiteral("eDate");
const QString kPay = QStringLiteral("Pay");
const QString kPrePay = QStringLiteral("prePay");

// Makes the member with the number current for the length of an operation, and puts the
// member the window was on back afterwards.
class MemberCursor
{
public:
    // The member row current at construction is remembered by row id, so the window's member can
    // be restored however far `find` moved.
    explicit MemberCursor(TTable *members)
        : m_members(members)
        , m_start(members->rowId())
    {
    }
    ~MemberCursor()
    {
        // A negative start id means there was no row to return to, so nothing is restored.
        if (m_start >= 0 && m_members->rowId() != m_start)
            m_members->gotoRowId(m_start);
    }
    bool find(const QString &gono)
    {
        if (m_members->isEmpty() || gono.isEmpty())
            return false;
        // A case-insensitive match on the current member avoids a `locate`; otherwise the member
        // table moves to the first member with that number.
        if (m_members->text(kGono).compare(gono, Qt::CaseInsensitive) == 0)
            return true;
        return m_members->locate(kGono, gono);
    }

private:
    TTable *m_members;
    qint64 m_start;
};

bool locateLocker(TDm &dm, int racaNo)
{
    TTable *raca = dm.DbRaca;
    if (!raca->isActive() || raca->isEmpty())
        return false;
    if (!raca->checkBrowseMode())
        return false;
    // Moves the locker table's current row onto the locker; callers then read and edit that row.
    return raca->locate(kRacaNo, racaNo);
}

// Finds the locker and makes sure it is held (`occupied`) or free; the refusal otherwise.
OpResult lockerInState(TDm &dm, int racaNo, bool occupied)
{
    if (!locateLocker(dm, racaNo))
        return OpResult::failure(Locker::NoSuchLocker);
    // `Status` true means held. Asking for a held locker that is free gives `NotOccupied`, and
    // asking for a free one that is held gives `NotFree`.
    if (dm.DbRaca->boolean(kStatus) != occupied)
        return OpResult::failure(occupied ? Locker::NotOccupied : Locker::NotFree);
    return OpResult::success();
}

qint64 lockersHeldBy(TDm &dm, const QString &gono)
{
    TQuery q(dm.Database);
    q.setSql(QStringLiteral("SELECT Count(*) as CNT FROM Raca WHERE gono = :gono"));
    q.setParam(QStringLiteral("gono"), gono);
    // A failed query counts as holding no locker.
    if (!q.open() || q.eof())
        return 0;
    return q.integer(QStringLiteral("CNT"));
}

// Blocks only when the member's own locker field is filled and at least one locker row carries the
// member's number. An empty field never blocks, whatever the locker table says.
bool holdsAnotherLocker(TDm &dm, const QString &racaNoText, const QString &gono)
{
    // a stale number that no locker backs does not block
    return !racaNoText.isEmpty() && lockersHeldBy(dm, gono) >= 1;
}

// Appends and posts one history row on the caller's transaction. The row gets the kind, today's
// date and month, the time as "hh:mm", the locker and holder, the period and both amounts.
bool appendHistory(TDm &dm, const QString &kind, const QDate &today, const QTime &now, int racaNo,
                   const QString &gono, const QString &name, const QString &sDate,
                   const QString &eDate, double pay, double prePay)
{
    TTable *h = dm.DbRacaUsed;
    if (!h->append())
        return false;
    h->setText(QStringLiteral("Gubun"), kind);
    h->setText(QStringLiteral("GDate"), DateText(today));
    h->setText(QStringLiteral("GMonth"), MonthText(today));
    h->setText(QStringLiteral("Gtime"), now.toString(QStringLiteral("hh:mm")));
    h->setInteger(kRacaNo, racaNo);
    h->setText(kGono, gono);
    h->setText(kName, name);
    h->setText(kSDate, sDate);
    h->setText(kEDate, eDate);
    h->setNum(kPay, pay);
    h->setNum(kPrePay, prePay);
    return h->post();
}

} // namespace

namespace Locker {

int numberAt(int page, int row, int column)
{
    // Lockers are numbered from 1 across pages, rows and columns: page 0, row 0, column 0 is
    // locker 1.
    return page * PageSize + row * Columns + column + 1;
}

QList<Cell> pageCells(TDm &dm, int page, const QDate &today)
{
    QList<Cell> cells;
    cells.reserve(PageSize);
    const QString todayText = DateText(today);
    TQuery q(dm.Database);
    q.setSql(QStringLiteral("SELECT RacaNo, Name, Gono, Status, eDate FROM Raca ORDER BY RacaNo "
                            "LIMIT :n OFFSET :o"));
    q.setParam(QStringLiteral("n"), PageSize);
    // A negative page is read as page 0.
    q.setParam(QStringLiteral("o"), qMax(0, page) * PageSize);
    if (q.open()) {
        for (int i = 0; i < q.recordCount() && i < PageSize; ++i) {
            q.moveTo(i);
            Cell cell;
            // The cell text is the locker number padded to four digits, then the holder's name.
            cell.text = QStringLiteral("%1 %2")
                            .arg(q.integer(kRacaNo), 4, 10, QLatin1Char('0'))
                            .arg(q.text(kName));
            cell.gono = q.text(kGono);
            const QString end = q.text(kEDate).trimmed();
            // A status of 0 is free. A held locker whose end date is a valid date text that sorts
            // before today's is expired; otherwise it is occupied, including when it has no end
            // date.
            if (q.integer(kStatus) == 0)
                cell.state = CellState::Free;
            else if (IsDateText(end) && end < todayText)
                cell.state = CellState::Expired;
            else
                cell.state = CellState::Occupied;
            cells << cell;
        }
    }
    // The list is always padded to a full page with blank cells, including when the query fails or
    // the last page is short.
    while (cells.size() < PageSize)
        cells << Cell();
    return cells;
}

QStringList pageTexts(TDm &dm, int page)
{
    QStringList texts;
    // The texts use the machine's current date, so only the cell texts come out and the expiry
    // state is dropped.
    const QList<Cell> cells = pageCells(dm, page, QDate::currentDate());
    for (const Cell &c : cells)
        texts << c.text;
    return texts;
}

bool lockersExist(TDm &dm)
{
    return dm.DbRaca->isActive() && !dm.DbRaca->isEmpty();
}

} // namespace Locker

OpResult CreateLockers(TDm &dm)
{
    TTable *raca = dm.DbRaca;
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    // All lockers are removed first, then numbers 1 to `Locker::Count` are written back as free.
    if (!raca->emptyTable())
        return OpResult::failure(raca->lastError());
    // Controls are off while the rows are appended and are switched back on whether the loop
    // succeeded or not.
    raca->disableControls();
    bool ok = true;
    for (int n = 1; n <= Locker::Count && ok; ++n) {
        // The first failing step stops the loop. Its error is read before `first` and
        // `enableControls` run.
        ok = raca->append() && raca->setInteger(kRacaNo, n) && raca->setBoolean(kStatus, false) &&
             raca->post();
    }
    const QString error = raca->lastError();
    if (ok)
        raca->first();
    raca->enableControls();
    if (!ok)
        return OpResult::failure(error);
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

OpResult ResetLockers(TDm &dm)
{
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    // Unlike `CreateLockers`, the table is left with no lockers at all. Every member's locker
    // number is cleared in the same transaction.
    if (!dm.DbRaca->emptyTable())
        return OpResult::failure(dm.DbRaca->lastError());
    TQuery q(dm.Database);
    q.setSql(QStringLiteral("Update Gomast Set RacaNo=''"));
    if (!q.execSql())
        return OpResult::failure(q.lastError());
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    // The member list is refreshed after the commit so it shows the cleared numbers.
    dm.DbGomast->refresh();
    return OpResult::success();
}

LockerEntry OpenLocker(TDm &dm, int racaNo)
{
    LockerEntry e;
    // An unknown locker gives the default entry.
    if (!locateLocker(dm, racaNo))
        return e;
    TTable *raca = dm.DbRaca;
    e.racaNo = racaNo;
    // A held locker opens on its stored holder, period and amounts, whatever member is current.
    if (raca->boolean(kStatus)) {
        e.mode = LockerEntry::Mode::Occupied;
        e.gono = raca->text(kGono);
        e.name = raca->text(kName);
        e.sDate = raca->text(kSDate);
        e.eDate = raca->text(kEDate);
        e.pay = raca->num(kPay);
        e.prePay = raca->num(kPrePay);
        return e;
    }
    TTable *member = dm.DbGomast;
    if (!member->isActive() || member->isEmpty())
        return LockerEntry{};
    // The current member is refused if they already hold a locker; otherwise the member's own
    // period is offered as the locker period.
    if (holdsAnotherLocker(dm, member->text(kRacaNo), member->text(kGono))) {
        e.mode = LockerEntry::Mode::Refused;
        e.message = Locker::AlreadyHolding;
        return e;
    }
    e.mode = LockerEntry::Mode::Assign;
    e.gono = member->text(kGono);
    e.name = member->text(kName);
    e.sDate = member->text(QStringLiteral("StartDate"));
    e.eDate = member->text(QStringLiteral("EndDate"));
    return e;
}

OpResult AssignLocker(TDm &dm, const LockerEntry &entry, const QDate &today, const QTime &now)
{
    TTable *raca = dm.DbRaca;
    TTable *member = dm.DbGomast;
    if (!member->checkBrowseMode())
        return OpResult::failure(member->lastError());
    // The cursor is declared before the transaction, so at scope exit the transaction object is
    // destroyed first and the member row is restored after it.
    MemberCursor cursor(member);
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    // The locker's state is checked again inside the transaction, so a locker taken since
    // `OpenLocker` is refused as `NotFree`.
    if (const OpResult state = lockerInState(dm, entry.racaNo, false); !state)
        return state;
    // The locker is still assigned when no member has the entry's number; then only the locker and
    // the history change.
    const bool found = cursor.find(entry.gono);
    if (found && holdsAnotherLocker(dm, member->text(kRacaNo), entry.gono))
        return OpResult::failure(Locker::AlreadyHolding);

    if (!raca->edit())
        return OpResult::failure(raca->lastError());
    raca->setBoolean(kStatus, true);
    raca->setText(kGono, entry.gono);
    raca->setText(kName, entry.name);
    raca->setText(kSDate, entry.sDate);
    raca->setText(kEDate, entry.eDate);
    raca->setNum(kPay, entry.pay);
    raca->setNum(kPrePay, entry.prePay);
    if (!raca->post())
        return OpResult::failure(raca->lastError());

    if (found) {
        if (!member->edit())
            return OpResult::failure(member->lastError());
        // The member's locker field holds the locker number as text, which is what
        // `holdsAnotherLocker` later checks for emptiness.
        member->setText(kRacaNo, QString::number(entry.racaNo));
        if (!member->post())
            return OpResult::failure(member->lastError());
    }

    // The history takes its amounts from the locker row just posted, so they match what the locker
    // holds.
    if (!appendHistory(dm, Locker::Sale, today, now, entry.racaNo, entry.gono, entry.name,
                       entry.sDate, entry.eDate, raca->num(kPay), raca->num(kPrePay)))
        return OpResult::failure(dm.DbRacaUsed->lastError());
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

OpResult ReclaimLocker(TDm &dm, const LockerEntry &entry, const QDate &today, const QTime &now)
{
    TTable *raca = dm.DbRaca;
    TTable *member = dm.DbGomast;
    if (!member->checkBrowseMode())
        return OpResult::failure(member->lastError());
    MemberCursor cursor(member);
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    if (const OpResult state = lockerInState(dm, entry.racaNo, true); !state)
        return state;
    // The holder comes from the locker row, not from the entry, and is read before `FreeLocker`
    // clears these fields.
    const QString gono = raca->text(kGono);
    const QString name = raca->text(kName);
    // A holder number no member carries stops the reclaim before anything is written.
    if (!cursor.find(gono))
        return OpResult::failure(Locker::CannotReclaim);

    if (!member->edit())
        return OpResult::failure(member->lastError());
    member->setText(kRacaNo, QString());
    if (!member->post())
        return OpResult::failure(member->lastError());

    // A refund row is written only for a positive advance payment, as a negative amount: an
    // advance of 10000 gives a row with pay 0 and prePay -10000. The period in that row comes from
    // the entry.
    if (entry.prePay > 0 && !appendHistory(dm, Locker::Refund, today, now, entry.racaNo, gono, name,
                                           entry.sDate, entry.eDate, 0.0, -entry.prePay))
        return OpResult::failure(dm.DbRacaUsed->lastError());

    // The locker is freed last, after the member and the history are written.
    if (!FreeLocker(raca))
        return OpResult::failure(raca->lastError());
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}

// Acts on the locker table's current row and opens no transaction of its own, so it joins the
// caller's. The row ends up free with an empty holder, empty dates and zero amounts.
bool FreeLocker(TTable *raca)
{
    if (!raca->edit())
        return false;
    raca->setBoolean(kStatus, false);
    for (const QString &f : {kGono, kName, kSDate, kEDate})
        raca->setText(f, QString());
    raca->setNum(kPay, 0.0);
    raca->setNum(kPrePay, 0.0);
    return raca->post();
}

OpResult ChangeLocker(TDm &dm, const LockerEntry &entry)
{
    TTable *raca = dm.DbRaca;
    TTransaction tx(dm.Database);
    if (!tx.isOpen())
        return OpResult::failure(dm.Database.lastError());
    // Only a held locker can be changed. The holder stays, and neither the member nor the history
    // is touched.
    if (const OpResult state = lockerInState(dm, entry.racaNo, true); !state)
        return state;
    if (!raca->edit())
        return OpResult::failure(raca->lastError());
    raca->setText(kSDate, entry.sDate);
    raca->setText(kEDate, entry.eDate);
    raca->setNum(kPay, entry.pay);
    raca->setNum(kPrePay, entry.prePay);
    if (!raca->post())
        return OpResult::failure(raca->lastError());
    if (!tx.commit())
        return OpResult::failure(dm.Database.lastError());
    return OpResult::success();
}
