#include "members/BirthdayOps.h"

#include "base/OpResult.h"
#include "base/Routines.h"
#include "calendar/SolarLunar.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/uDm.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Views of the member list stop following the run and catch up once at the end.
class FrozenControls
{
public:
    explicit FrozenControls(TTable &table)
        : m_table(table)
    {
        m_table.disableControls();
    }
    ~FrozenControls() { m_table.enableControls(); }
    FrozenControls(const FrozenControls &) = delete;
    FrozenControls &operator=(const FrozenControls &) = delete;

private:
    TTable &m_table;
};

BirthdayRecompute failed(const QString &error)
{
    BirthdayRecompute r;
    r.outcome = BirthdayRecompute::Outcome::Failed;
    r.message = StoreErrorText(error);
    return r;
}

struct MemberBirthday
{
    qint64 key; // the table's identity field
    QString birthDay;
    QString kind;
};

} // namespace

BirthdayRecompute
RecomputeThisYearBirthdays(TDm &dm, const QDate &today,
                           const std::function<void(int done, int total)> &progress)
{
    BirthdayRecompute result;
    TTable &members = *dm.DbGomast;
    if (!members.isActive() || members.isEmpty() || members.eof())
        return result;
    // a pending edit of the member list is saved first, as moving the list would
    if (!members.checkBrowseMode())
        return failed(members.lastError());

    const int year = today.year();
    int done = 0;
    {
        // declared before the transaction: a rollback rereads the tables while the views
        // are still frozen, and they catch up once
        FrozenControls frozen(members);
        TTransaction tx(dm.Database);
        if (!tx.isOpen())
            return failed(dm.Database.lastError());

        // The rows are read and written by statements of their own rather than through the
        // table object, which rereads the whole row at every move, edit and post: a club's
        // 20,000 members take a fraction of a second this way.
        const QString key = quoteIdent(Schema::table(QStringLiteral("Gomast"))->identityField());
        QSqlQuery read(dm.Database.db());
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT %1, BirthDay, bEm FROM Gomast ORDER BY %1").arg(key)))
            return failed(read.lastError().text());
        QVector<MemberBirthday> rows;
        while (read.next())
            rows.append(
                {read.value(0).toLongLong(), read.value(1).toString(), read.value(2).toString()});
        read.finish();

        QSqlQuery writeBoth(dm.Database.db());
        QSqlQuery writeAge(dm.Database.db());
        if (!writeBoth.prepare(
                QStringLiteral("UPDATE Gomast SET yBirthDay = ?, Nai = ? WHERE %1 = ?").arg(key)))
            return failed(writeBoth.lastError().text());
        if (!writeAge.prepare(QStringLiteral("UPDATE Gomast SET Nai = ? WHERE %1 = ?").arg(key)))
            return failed(writeAge.lastError().text());

        const int total = int(rows.size());
        for (const MemberBirthday &m : rows) {
            // members without a birthday date are left as they are
            if (IsDateText(m.birthDay)) {
                const QString thisYear = ThisYearBirthday(m.birthDay, m.kind, today);
                bool ok = false;
                const int birthYear = m.birthDay.left(4).toInt(&ok);
                const double age = ok ? double(year - birthYear + 1) : 0.0;
                // yBirthDay stays for a kind other than solar or lunar
                QSqlQuery &q = thisYear.isEmpty() ? writeAge : writeBoth;
                int b = 0;
                if (!thisYear.isEmpty())
                    q.bindValue(b++, thisYear);
                q.bindValue(b++, age);
                q.bindValue(b, m.key);
                if (ok && !q.exec())
                    return failed(q.lastError().text());
            }
            ++done;
            if (progress)
                progress(done, total);
        }
        if (!tx.commit())
            return failed(dm.Database.lastError());

        // the list shows the new values and, as after a walk through it, stands past its
        // last row: a second run right away does nothing
        members.refresh();
        members.last();
    }
    result.outcome = BirthdayRecompute::Outcome::Done;
    result.rows = done;
    result.message = BirthdayRecompute::doneMessage();
    return result;
}
