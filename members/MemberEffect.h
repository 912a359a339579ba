#pragma once

#include <QString>
#include <QVector>

#include <initializer_list>

class TTable;

// What one kind of posting does to its member's running totals in Gomast. Nothing ever
// recomputes those totals from the history, so a posting and the deletion of its row must be
// exact mirrors: the posting applies its effect forward, the deletion applies the same effect
// backward. Each posting kind keeps its one effect beside the posting.
class MemberEffect
{
public:
    struct Term
    {
        const char *memberField; // the total in Gomast
        const char *rowField;    // the posted row's amount; nullptr: 1 for every row
        double sign = 1;
        bool couponOnly = false; // only for a coupon member ("쿠폰회원")
    };
    enum class Direction { Forward, Backward };
    // the amounts of one posted row, one per term
    using Amounts = QVector<double>;

    MemberEffect(std::initializer_list<Term> terms)
        : m_terms(terms)
    {
    }

    // The amounts the terms read from the current row of `row` (its edit buffer included).
    Amounts amountsOf(const TTable &row) const;
    // Adds the amounts to the member's totals (forward) or takes them back (backward). The
    // member's row is in edit or insert state; a term whose amount is 0 leaves its field alone.
    void apply(TTable &member, const Amounts &amounts, Direction direction) const;
    void apply(TTable &member, const TTable &row, Direction direction) const
    {
        apply(member, amountsOf(row), direction);
    }

    const QVector<Term> &terms() const { return m_terms; }

private:
    QVector<Term> m_terms;
};
