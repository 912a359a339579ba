/*
 * Works on the member rows of Gomast and on the history tables that repeat a member's number or
 * name. A new member gets the next number from the store and stays in insert state until
 * saveMember writes it. saveMember and changeMemberNumber each run one store unit on DbGomast's
 * current row; on failure they put back the form's pending edit, so nothing typed is lost. The
 * other functions serve the member window: moving DbGomast by name or number, counts and row
 * tones, visit routes, the cloth and photo fields, and zip code and member searches. Several of
 * them switch DbGomast's index and current row as a side effect.
 */
#include "members/MemberOps.h"

#include "base/Cp949.h"
#include "base/PhotoFolder.h"
#include "base/Routines.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/uDm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace MemberOps {
namespace {

const QString kGono = QStringLiteral("Gono");
const QString kName = QStringLiteral("Name");

// Binds every entry of params by name. On success it adds the changed row count to *affected, so
// one counter can total several tables; on failure it sets *error and leaves *affected as it was.
bool execUpdate(TDm &dm, const QString &sql, const QVariantMap &params, int *affected,
                QString *error)
{
    TQuery q(dm.Database);
    q.setSql(sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    if (!q.execSql()) {
        if (error)
            *error = StoreErrorText(q.lastError());
        return false;
    }
    if (affected)
        *affected += q.rowsAffected();
    return true;
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// rereads the table objects of the tables that carry the member's name
void refreshNameHistory(TDm &dm)
{
    for (const QString &name : nameHistoryTables())
        if (TTable *t = dm.table(name))
            t->refresh();
}

} // namespace

const QStringList &nameHistoryTables()
{
    static const QStringList tables{QStringLiteral("Inout"),    QStringLiteral("Inout3"),
                                    QStringLiteral("Raca"),     QStringLiteral("RacaUsed"),
                                    QStringLiteral("Registry"), QStringLiteral("Visit")};
    return tables;
}

const QStringList &numberHistoryTables()
{
    // Raca is left out here because changeMemberNumber moves only one locker row of the old
    // number, on its own.
    static const QStringList tables{QStringLiteral("Inout"), QStringLiteral("Inout3"),
                                    QStringLiteral("Visit"), QStringLiteral("Registry"),
                                    QStringLiteral("RacaUsed")};
    return tables;
}

// ---- numbers ----

QString numberMask(int width, int run)
{
    // Example: numberMask(5, 20) gives "00000"; a width of 0, or one above run, gives an empty
    // mask.
    if (width < 1 || width > run)
        return {};
    return QString(width, QLatin1Char('0'));
}

QString formatNumber(qint64 n, const QString &mask)
{
    // The mask gives only the length: 13 with "00000" is "00013", and -7 is "-00007". A longer
    // number such as 123456 is kept whole.
    const QString digits =
        QString::number(n < 0 ? -n : n).rightJustified(mask.size(), QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

int readEnd(TDm &dm)
{
    TTable *setup = dm.DbSetUp;
    // No Setup row, or a null ReadEnd, gives the default length 5, the same as
    // CardReader::Settings.
    if (!setup || setup->isEmpty() || setup->isNull(QStringLiteral("ReadEnd")))
        return 5;
    return int(setup->integer(QStringLiteral("ReadEnd")));
}

namespace {

// The number after the highest one in member-number order, read from the store itself (not
// from a table object that may stand in an insert), so that it can run inside the unit that
// saves the new member.
NextNumber nextNumberInStore(TDm &dm)
{
    NextNumber out;
    const QString mask = numberMask(readEnd(dm));
    qint64 next = 1;
    TQuery top(dm.Database);
    // Takes the highest number by text, the later-inserted row first among equals. Example:
    // "00099" gives 100, formatted as "00100"; an empty table gives "00001" with a mask of five.
    top.setSql(QStringLiteral("SELECT Gono FROM Gomast ORDER BY Gono DESC, rowid DESC LIMIT 1"));
    if (!top.open()) {
        out.message = top.lastError();
        return out;
    }
    const bool empty = top.recordCount() == 0;
    if (!empty) {
        const QString highest = top.text(kGono).trimmed();
        bool ok = false;
        const qint64 n = highest.toLongLong(&ok);
        // A highest number holding a non-digit stops here with no number, and ok stays false.
        if (!ok) {
            out.message = QStringLiteral("'%1'은(는) 올바른 정수 값이 아닙니다.").arg(highest);
            return out;
        }
        next = n + 1;
    }
    out.gono = formatNumber(next, mask);
    // The member-number order compares texts, so a shorter number read from a card ("12")
    // sorts after "00099" and would give "00013" again. A number that is taken already is
    // never handed out twice: the highest numeric number plus one is used instead.
    if (!empty && numberTaken(dm, out.gono)) {
        TQuery m(dm.Database);
        // Only all-digit numbers are read, so a number holding letters cannot make the conversion
        // fail.
        m.setSql(QStringLiteral("SELECT Gono FROM Gomast WHERE Gono <> '' AND "
                                "Gono NOT GLOB '*[^0-9]*'"));
        qint64 highest = 0;
        if (m.open()) {
            for (int i = 0; i < m.recordCount(); ++i) {
                m.moveTo(i);
                bool ok = false;
                const qint64 v = m.text(kGono).toLongLong(&ok);
                if (ok && v > highest)
                    highest = v;
            }
        }
        out.gono = formatNumber(highest + 1, mask);
    }
    out.ok = true;
    return out;
}

} // namespace

bool numberTaken(TDm &dm, const QString &gono)
{
    TQuery q(dm.Database);
    q.setSql(QStringLiteral("SELECT Count(*) AS CNT FROM Gomast WHERE Gono = :gono"));
    q.setParam(QStringLiteral("gono"), gono);
    // A query that does not open counts as not taken.
    return q.open() && q.integer(QStringLiteral("CNT")) > 0;
}

NextNumber nextMemberNumber(TDm &dm)
{
    TTable *g = dm.DbGomast;
    // Leaves DbGomast ordered by number and, when it is not empty, on its last row. The number
    // itself still comes from the store.
    g->setIndexName(QStringLiteral("IGono"));
    if (!g->isEmpty())
        g->last();
    return nextNumberInStore(dm);
}

int maxNumberBytes()
{
    // the number is a key of the member and of every row that hangs on it: it must fit in
    // each of them whole
    int bytes = 0;
    QStringList tables = numberHistoryTables();
    tables << QStringLiteral("Gomast") << QStringLiteral("Raca");
    for (const QString &t : tables) {
        const Schema::TableDef *def = Schema::table(t);
        const Schema::FieldDef *f = def ? def->field(kGono) : nullptr;
        // The smallest Gono size across these tables wins: sizes 10, 10 and 8 give 8. When no
        // table defines the field, the result is 0.
        if (f && (bytes == 0 || f->size < bytes))
            bytes = f->size;
    }
    return bytes;
}

// ---- new rows and saving ----

OpResult appendNewMember(TDm &dm, const QString &gono, const QString &name, const QDate &today)
{
    TTable *g = dm.DbGomast;
    // The row is left in insert state, not posted; saveMember writes it. The fields below give a
    // period member with zero totals, no period yet (single blanks) and mail sent to the home
    // address.
    if (!g->append())
        return OpResult::storeFailure(g->lastError());
    g->setText(kGono, gono);
    g->setText(kName, name);
    g->setText(QStringLiteral("Gubun"), KindPeriod);
    g->setText(QStringLiteral("Status"), QStringLiteral("F"));
    for (const char *f :
         {"Incount", "Outcount", "Jancount", "OutPay", "BonusJanPay", "MiPay", "Nai"})
        g->setNum(QString::fromLatin1(f), 0);
    g->setText(QStringLiteral("FirstDate"), DateText(today));
    g->setText(QStringLiteral("LastDate"), DateText(today));
    g->setText(QStringLiteral("StartDate"), QStringLiteral(" "));
    g->setText(QStringLiteral("EndDate"), QStringLiteral(" "));
    g->setText(QStringLiteral("Dmto"), QStringLiteral("자택"));
    g->setText(QStringLiteral("Dmyn"), QStringLiteral("발송함"));
    return OpResult::success();
}

OpResult beginNewMember(TDm &dm, const QString &name, const QDate &today)
{
    const NextNumber n = nextMemberNumber(dm);
    // When no number can be found, Gomast is not touched.
    if (!n.ok)
        return OpResult::failure(n.message);
    return appendNewMember(dm, n.gono, name, today);
}

bool isKnownKind(const QString &kind)
{
    return kind == KindGeneral || kind == KindPeriod || kind == KindCoupon;
}

QString statusFor(const QString &kind, const QString &startDate, const QString &endDate,
                  double jancount, const QDate &today, const QString &current)
{
    // Example for a period member: a start of yesterday and an end of today give "True". An end
    // before today, or a date box that is not a date, gives "False".
    if (kind == KindPeriod) {
        if (!IsDateText(startDate) || !IsDateText(endDate))
            return QStringLiteral("False");
        const QDate s = TextToDate(startDate);
        const QDate e = TextToDate(endDate);
        return (s <= today && today <= e) ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (kind == KindCoupon)
        return jancount > 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (kind == KindGeneral)
        return QStringLiteral("Anyall");
    // An unknown kind keeps the status it had.
    return current;
}

bool copyNameToHistory(TDm &dm, const QString &gono, const QString &name, QString *error)
{
    int affected = 0;
    // Stops at the first table that fails. The tables before it stay updated, for the caller's
    // unit to commit or undo.
    for (const QString &t : nameHistoryTables()) {
        if (!execUpdate(
                dm,
                QStringLiteral("UPDATE %1 SET Name = :Name WHERE Gono = :Gono").arg(quoteIdent(t)),
                {{kName, name}, {kGono, gono}}, &affected, error))
            return false;
    }
    return true;
}

OpResult saveMember(TDm &dm, const MemberDates &dates, const QDate &today, NumberRule rule)
{
    TTable *g = dm.DbGomast;
    // The row must already be in insert or edit state; a browse row is refused before anything is
    // written.
    if (g->state() != TTable::State::Insert && g->state() != TTable::State::Edit)
        return OpResult::failure(QStringLiteral("편집 중인 회원이 없습니다."));
    const QString kind = g->text(QStringLiteral("Gubun"));
    if (!isKnownKind(kind))
        return OpResult::failure(MsgKindMissing);
    // A date box the user left alone is not written: another desk may have moved the period
    // (a registration) since the form read it.
    const std::pair<const char *, const QString *> boxes[] = {{"BirthDay", &dates.birthDay},
                                                              {"StartDate", &dates.startDate},
                                                              {"EndDate", &dates.endDate}};
    for (const auto &[field, text] : boxes)
        if (*text != g->text(QString::fromLatin1(field)))
            g->setText(QString::fromLatin1(field), *text);

    // Taken before the unit starts, so the form's edit can be put back if the unit is undone.
    const TTable::Pending pending = g->pending();
    QString error;
    {
        TTransaction tx(dm.Database);
        if (!tx.isOpen())
            return OpResult::storeFailure(tx.lastError());
        // Inside the unit, on the row as it is stored now: the form's changes over what other
        // desks posted while it was open, and a new member's number that nobody took meanwhile.
        bool ok = g->rereadUnderEdit();
        // Applies only to a new member under the Fresh rule: a number another desk saved meanwhile
        // is replaced by the next free one from the store.
        if (ok && g->state() == TTable::State::Insert && rule == NumberRule::Fresh &&
            numberTaken(dm, g->text(kGono))) {
            const NextNumber n = nextNumberInStore(dm);
            ok = n.ok;
            if (ok)
                g->setText(kGono, n.gono);
            else
                error = n.message;
        }
        if (ok) {
            // The status is worked out from the reread row, so it reflects any dates and balance
            // that other desks changed.
            g->setText(QStringLiteral("Status"),
                       statusFor(kind, g->text(QStringLiteral("StartDate")),
                                 g->text(QStringLiteral("EndDate")),
                                 g->num(QStringLiteral("Jancount")), today,
                                 g->text(QStringLiteral("Status"))));
            ok = g->post();
        }
        // The name is copied into the history inside the same unit. The save counts only when both
        // that copy and the commit succeed.
        if (!ok) {
            if (error.isEmpty())
                error = StoreErrorText(g->lastError());
        } else if (copyNameToHistory(dm, g->text(kGono), g->text(kName), &error) && tx.commit()) {
            // the history objects hold the old names in their rows
            refreshNameHistory(dm);
            return OpResult::success();
        } else if (error.isEmpty()) {
            error = StoreErrorText(dm.Database.lastError());
        }
    }
    // The unit was undone and the tables reread. A member deleted at another desk stays
    // gone; otherwise the form goes on with its values.
    if (error == g->rowGoneText())
        return OpResult::failure(error);
    // resume brings back the values held in pending, so the user can correct them and save again.
    if (!g->resume(pending))
        return OpResult::failure(g->lastError());
    return OpResult::failure(error);
}

// ---- number change ----

NumberChange changeMemberNumber(TDm &dm, const QString &oldNo, const QString &typedNo)
{
    // stored texts are composed (NFC): the member and its history get the very same text
    const QString newNo = typedNo.normalized(QString::NormalizationForm_C);
    NumberChange out;
    TTable *g = dm.DbGomast;
    // Blank input is refused with no message, and the row is not touched.
    if (newNo.trimmed().isEmpty()) {
        out.outcome = NumberChange::Outcome::Refused;
        return out;
    }
    if (Cp949::byteLength(newNo.normalized(QString::NormalizationForm_C)) > maxNumberBytes()) {
        out.outcome = NumberChange::Outcome::Refused;
        // The message carries the byte limit and half of it.
        out.message = MsgNumberTooLong.arg(maxNumberBytes()).arg(maxNumberBytes() / 2);
        return out;
    }
    const bool pendingEdit =
        g->state() == TTable::State::Insert || g->state() == TTable::State::Edit;
    if (!pendingEdit) {
        // Without a pending edit, the row must first return to browse mode, and there must be a
        // member to renumber.
        if (!g->checkBrowseMode()) {
            out.message = StoreErrorText(g->lastError());
            return out;
        }
        if (g->isEmpty()) {
            out.message = QStringLiteral("회원이 없습니다.");
            return out;
        }
    }
    const TTable::Pending pending = pendingEdit ? g->pending() : TTable::Pending();

    const PhotoFolder photos(dm.photoFolder());
    const QString newImg = PhotoFolder::nameFor(newNo);
    QString oldPhoto;
    bool photoFollows = false;
    // The row id finds the member again after the lookups below move the table, and after the unit
    // ends.
    qint64 memberId = g->rowId();
    {
        TTransaction tx(dm.Database);
        if (!tx.isOpen()) {
            out.message = StoreErrorText(tx.lastError());
            return out;
        }
        // The row being edited is saved with its current values first, and its name goes
        // into the history with it: the save belongs to the same unit as the new number.
        if (pendingEdit && !g->post()) {
            // nothing was written: keep the row as the form left it
            out.message = StoreErrorText(g->lastError());
            // Nothing was written, so committing only closes the unit. The outcome stays Failed,
            // and the pending values are resumed below.
            tx.commit();
            return out;
        }
        memberId = g->rowId();
        QString error;
        bool ok = !pendingEdit || copyNameToHistory(dm, g->text(kGono), g->text(kName), &error);
        bool exists = false;
        if (ok) {
            g->setIndexName(QStringLiteral("IGono"));
            // Looks for the new number among the members, then returns to this member. When the
            // number is taken, the unit still commits the saved edit and the name copy, but
            // changes no number.
            exists = g->locate(kGono, newNo);
            g->gotoRowId(memberId);
        }
        if (ok && !exists) {
            oldPhoto = g->text(QStringLiteral("imgpath"));
            // The photo follows the number only when the file named by imgpath exists.
            photoFollows = photos.exists(oldPhoto);

            const QVariantMap params{{QStringLiteral("NewNo"), newNo},
                                     {QStringLiteral("OldNo"), oldNo}};
            // History rows are matched by oldNo as passed in, not by the row's own text.
            for (const QString &t : numberHistoryTables()) {
                ok = execUpdate(dm,
                                QStringLiteral("UPDATE %1 SET Gono = :NewNo WHERE Gono = :OldNo")
                                    .arg(quoteIdent(t)),
                                params, nullptr, &error);
                if (!ok)
                    break;
            }
            // the locker: the first one of the old number in the member-number order, where
            // the table's key comes after the number
            if (ok) {
                const QString key =
                    quoteIdent(Schema::table(QStringLiteral("Raca"))->identityField());
                // Only one locker row moves: the row of the old number with the lowest key.
                ok = execUpdate(dm,
                                QStringLiteral("UPDATE Raca SET Gono = :NewNo WHERE %1 = "
                                               "(SELECT %1 FROM Raca WHERE Gono = :OldNo "
                                               "ORDER BY %1 LIMIT 1)")
                                    .arg(key),
                                params, nullptr, &error);
            }
            if (ok) {
                ok = g->edit();
                if (ok) {
                    // The member row itself changes last. Its imgpath takes the new photo name
                    // only when the photo follows.
                    g->setText(kGono, newNo);
                    if (photoFollows)
                        g->setText(QStringLiteral("imgpath"), newImg);
                    ok = g->post();
                }
                if (!ok)
                    error = StoreErrorText(g->lastError());
            }
        }
        if (ok && !tx.commit()) {
            ok = false;
            error = StoreErrorText(dm.Database.lastError());
        }
        if (!ok) {
            out.message = error;
            // leaving the block undoes the unit and rereads the tables
        } else if (exists) {
            out.outcome = NumberChange::Outcome::Exists;
            out.message = MsgNumberExists;
        } else {
            out.outcome = NumberChange::Outcome::Changed;
        }
    }
    // The outcome is still Failed. Without a pending edit, the member is found again and put back
    // in edit state.
    if (out.outcome == NumberChange::Outcome::Failed) {
        // nothing was written: the form goes on with its values
        if (pendingEdit) {
            g->resume(pending);
        } else {
            g->gotoRowId(memberId);
            g->edit();
        }
        return out;
    }
    // the history objects hold the old names and numbers in their rows
    refreshNameHistory(dm);
    g->gotoRowId(memberId);
    // A file of the new name already there is left alone; imgpath names it all the same.
    if (out.outcome == NumberChange::Outcome::Changed && photoFollows)
        out.photoRenamed = photos.rename(oldPhoto, newImg);
    // Both Changed and Exists end with the member's row in edit state.
    g->edit();
    return out;
}

// ---- the member window ----

bool locateName(TDm &dm, const QString &name)
{
    TTable *g = dm.DbGomast;
    // Switches DbGomast to the name order as a side effect.
    g->setIndexName(QStringLiteral("IName"));
    return g->locate(kName, name);
}

MemberCounts countMembers(TDm &dm, bool withKinds, const QDate &today)
{
    MemberCounts c;
    // The total is the row count of the table object, while the two kind counts come from the
    // store. A kind count whose query fails keeps its default.
    c.total = dm.DbGomast->recordCount();
    c.withKinds = withKinds;
    if (!withKinds)
        return c;
    TQuery q(dm.Database);
    // Dates are compared as stored texts, with both bounds inclusive.
    q.setSql(QStringLiteral("SELECT Count(*) as CNT FROM GOMAST WHERE (StartDate <= :todate1 ) "
                            "and (EndDate >= :todate2) and (gubun = '기간회원')"));
    q.setParam(QStringLiteral("todate1"), DateText(today));
    q.setParam(QStringLiteral("todate2"), DateText(today));
    if (q.open())
        c.period = int(q.integer(QStringLiteral("CNT")));
    q.close();
    q.setSql(QStringLiteral("SELECT Count(*) as CNT FROM GOMAST WHERE (Jancount> 0) and "
                            "(gubun = '쿠폰회원')"));
    q.clearParams();
    if (q.open())
        c.coupon = int(q.integer(QStringLiteral("CNT")));
    return c;
}

QString countText(int n)
{
    // English grouping: 12345 shows as "12,345".
    return QLocale(QLocale::English).toString(n);
}

RowTone rowTone(const QString &kind, const QString &startDate, const QString &endDate,
                double jancount, const QString &today)
{
    if (kind == KindGeneral)
        return RowTone::General;
    if (kind == KindPeriod) {
        // a blank date is no period, even though a blank sorts before every date
        if (startDate.trimmed().isEmpty() || endDate.trimmed().isEmpty())
            return RowTone::Expired;
        // The texts are compared as they are, with today in the same text form.
        return (startDate <= today && endDate >= today) ? RowTone::Normal : RowTone::Expired;
    }
    if (kind == KindCoupon)
        return jancount > 0 ? RowTone::Normal : RowTone::Expired;
    // An unknown kind is shown as normal.
    return RowTone::Normal;
}

VisitRoute visitRoute(const QString &kind, const QString &startDate, const QString &endDate)
{
    VisitRoute r;
    // A general member goes to goods sale, a period member with both dates valid to period
    // check-in, and a coupon member to coupon check-in whatever its balance. Any other kind keeps
    // the default target and gets no message.
    if (kind == KindGeneral) {
        r.target = VisitRoute::Target::GoodsSale;
    } else if (kind == KindPeriod) {
        if (!IsDateText(startDate))
            r.message =
                QStringLiteral("등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.");
        else if (!IsDateText(endDate))
            r.message =
                QStringLiteral("등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다.");
        else
            r.target = VisitRoute::Target::PeriodCheckIn;
    } else if (kind == KindCoupon) {
        r.target = VisitRoute::Target::CouponCheckIn;
    }
    return r;
}

OpResult toggleCloth(TDm &dm)
{
    TTable *g = dm.DbGomast;
    if (g->isEmpty())
        return OpResult::success();
    const QString cloth = g->text(QStringLiteral("Cloth"));
    QString next;
    // Toggles between "대여" and empty. Any other value is left as it is and counts as success.
    if (cloth == QStringLiteral("대여"))
        next = QString();
    else if (cloth.isEmpty())
        next = QStringLiteral("대여");
    else
        return OpResult::success();
    if (!g->edit())
        return OpResult::storeFailure(g->lastError());
    g->setText(QStringLiteral("Cloth"), next);
    if (!g->post()) {
        const QString e = StoreErrorText(g->lastError());
        // A failed post cancels the edit and returns the store's text.
        g->cancel();
        return OpResult::failure(e);
    }
    return OpResult::success();
}

OpResult setPhotoPath(TDm &dm, const QString &imgpath)
{
    TTable *g = dm.DbGomast;
    // With no member, this is a success with nothing written.
    if (g->isEmpty())
        return OpResult::success();
    if (!g->edit())
        return OpResult::storeFailure(g->lastError());
    g->setText(QStringLiteral("imgpath"), imgpath);
    if (!g->post()) {
        const QString e = StoreErrorText(g->lastError());
        g->cancel();
        return OpResult::failure(e);
    }
    return OpResult::success();
}

QString photoFile(TDm &dm)
{
    TTable *g = dm.DbGomast;
    if (g->isEmpty())
        return {};
    return PhotoFolder(dm.photoFolder()).fileOf(g->text(QStringLiteral("imgpath")));
}

QString photoFileName(const QString &gono)
{
    return PhotoFolder::nameFor(gono);
}

OpResult deletePhoto(TDm &dm)
{
    const QString file = photoFile(dm);
    // No file to remove counts as success and leaves imgpath alone.
    if (file.isEmpty() || !isFile(file))
        return OpResult::success();
    if (!QFile::remove(file))
        return OpResult::failure(QStringLiteral("사진 파일을 삭제할 수 없습니다: %1").arg(file));
    // imgpath is cleared only after the file is gone.
    return setPhotoPath(dm, QString());
}

// ---- zip codes ----

OpResult findZipcodes(TDm &dm, TQuery &query, const QString &part)
{
    Q_UNUSED(dm);
    query.close();
    query.clearParams();
    // Finds the zip codes whose Dong contains the typed part, in Num order. The field labels are
    // then set to Korean headings.
    query.setSql(QStringLiteral("SELECT Zipcode, Sido, Gugun, Dong, Ri, iland, Bunji, abulk "
                                "FROM Zipcode WHERE Dong LIKE :dong") +
                 LikeEscape + QStringLiteral(" ORDER BY Num"));
    query.setParam(QStringLiteral("dong"), likeContains(part));
    if (!query.open())
        return OpResult::storeFailure(query.lastError());
    const QStringList fields{"Zipcode", "Sido", "Gugun", "Dong", "Ri", "iland", "Bunji", "abulk"};
    const QStringList labels{"우편번호", "시도", "시군구", "읍면동",
                             "리",       "도서", "번지",   "대량발송처"};
    for (int i = 0; i < fields.size(); ++i)
        if (TFieldInfo *f = query.fieldInfo(fields.at(i)))
            f->label = labels.at(i);
    return OpResult::success();
}

ZipAddress zipAddress(const TQuery &query)
{
    ZipAddress a;
    // No current row gives an empty address.
    if (query.currentIndex() < 0)
        return a;
    const QChar blank(QLatin1Char(' '));
    a.zipcode = query.text(QStringLiteral("Zipcode"));
    // The five parts are joined by single blanks, so an empty part leaves two blanks in a row.
    a.juso1 = query.text(QStringLiteral("Sido")) + blank + query.text(QStringLiteral("Gugun")) +
              blank + query.text(QStringLiteral("Dong")) + blank +
              query.text(QStringLiteral("Ri")) + blank + query.text(QStringLiteral("iland"));
    a.juso2 = query.text(QStringLiteral("abulk"));
    return a;
}

// ---- member search ----

QString cleanSearchText(const QString &text)
{
    QString t = text.trimmed();
    // Example: " 김'철 " becomes "김철".
    t.remove(QLatin1Char('\''));
    return t;
}

OpResult searchMembers(TDm &dm, FindBy by, const QString &text)
{
    QString field;
    switch (by) {
    case FindBy::HomePhone:
        field = QStringLiteral("Tel1");
        break;
    case FindBy::Mobile:
        field = QStringLiteral("HandPhone");
        break;
    case FindBy::Name:
        field = kName;
        break;
    case FindBy::Number:
        // The number search goes through findByNumber instead; here it returns a failure with no
        // message.
        return OpResult::failure(QString());
    }
    // Uses the shared QrAnalyze query, closing whatever it held.
    TQuery *q = dm.QrAnalyze;
    q->close();
    q->clearParams();
    // "%" and "_" typed into the search are looked for as they are
    q->setSql(QStringLiteral("SELECT Gono, Name, Tel1, HandPhone FROM Gomast WHERE %1 LIKE :text%2 "
                             "ORDER BY No")
                  .arg(quoteIdent(field), LikeEscape));
    q->setParam(QStringLiteral("text"), likeContains(text));
    if (!q->open())
        return OpResult::storeFailure(q->lastError());
    const QStringList labels{QStringLiteral("고객번호"), QStringLiteral("성명"),
                             QStringLiteral("자택전화"), QStringLiteral("이동전화")};
    const QStringList fields{kGono, kName, QStringLiteral("Tel1"), QStringLiteral("HandPhone")};
    for (int i = 0; i < fields.size(); ++i)
        if (TFieldInfo *f = q->fieldInfo(fields.at(i)))
            f->label = labels.at(i);
    return OpResult::success();
}

NumberLookup findByNumber(TDm &dm, const QString &text)
{
    NumberLookup r;
    if (!IsIntegerText(text)) {
        r.outcome = NumberLookup::Outcome::NotANumber;
        r.message = MsgBadNumber;
        return r;
    }
    // Example: with ReadEnd 5, "12" becomes "00012". A ReadEnd above 20 gives an empty mask and
    // leaves the digits unpadded.
    const QString gono = formatNumber(text.toInt(), numberMask(readEnd(dm), 20));
    if (selectMember(dm, gono)) {
        r.outcome = NumberLookup::Outcome::Found;
        return r;
    }
    r.outcome = NumberLookup::Outcome::NotFound;
    r.message = MsgNoSuchNumber;
    return r;
}

bool selectMember(TDm &dm, const QString &gono)
{
    TTable *g = dm.DbGomast;
    // Leaves DbGomast in number order. The match must equal gono exactly, padding included.
    g->setIndexName(QStringLiteral("IGono"));
    return g->locate(kGono, gono);
}

} // namespace MemberOps
