/*
 * Applies a posting kind's terms to a member's Gomast totals. amountsOf reads one amount per term
 * from the posted row, and apply adds or subtracts those amounts in term order.
 */
#include "members/MemberEffect.h"

#include "data/TTable.h"
#include "members/MemberOps.h"

MemberEffect::Amounts MemberEffect::amountsOf(const TTable &row) const
{
    Amounts amounts;
    amounts.reserve(m_terms.size());
    for (const Term &t : m_terms)
        amounts.append(t.rowField ? row.num(QString::fromLatin1(t.rowField)) : 1.0);
    return amounts;
}

void MemberEffect::apply(TTable &member, const Amounts &amounts, Direction direction) const
{
    const double way = direction == Direction::Forward ? 1.0 : -1.0;
    const bool coupon = member.text(QStringLiteral("Gubun")) == MemberOps::KindCoupon;
    for (qsizetype i = 0; i < m_terms.size() && i < amounts.size(); ++i) {
        const Term &t = m_terms.at(i);
        if ((t.couponOnly && !coupon) || amounts.at(i) == 0)
            continue;
        const QString field = QString::fromLatin1(t.memberField);
        // Example: a term {Jancount, Qty, sign -1} with Qty 3 lowers Jancount by 3 forward and
        // raises it by 3 backward.
        member.setNum(field, member.num(field) + way * t.sign * amounts.at(i));
    }
}
