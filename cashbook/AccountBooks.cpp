/*
 * Prints one of three cash-book reports (the cash book, per-account totals and the per-account
 * ledger) as A4 band reports on a Printer. print opens the job through Pages::begin, passes the
 * lines to the matching report function and returns what ending the job returns. Pages keeps a
 * vertical cursor in millimetres. Each report draws its bands and sets a page-header callback, and
 * it calls need before every band so that a full page starts a new one with its frame and header.
 * The lines are printed in the order given; the ledger groups runs of consecutive lines that share
 * a code.
 */
#include "cashbook/AccountBooks.h"

#include "base/DisplayFormat.h"
#include "platform/Printer.h"

#include <QVector>

namespace AccountBooks {

namespace {

// the page in millimetres: A4 with 10 mm margins, the frame on the margins, the bands inside
constexpr double Margin = 10;
// The frame lies on the 10 mm margins and the bands start 3 mm inside it, so each report's column
// widths add up to Right - Left = 184 mm (for the cash book, 22+16+30+54+21+21+20).
constexpr double Left = 13;
constexpr double Right = 197;
constexpr double Top = 13;
// The lowest y a band may reach: 297 - 13, mirroring Top.
constexpr double Bottom = 284;
constexpr double Row = 5.5;
constexpr double Pad = 1;

QString money(double value)
{
    // Every amount cell and every total uses this pattern; only the ledger's group subtotals use
    // groupMoney.
    return formatFloat(QStringLiteral(",0;-,0"), value);
}

// group sums: nothing at all for zero
QString groupMoney(double value)
{
    return formatFloat(QStringLiteral("###,###"), value);
}

// The 9-point body font; bold is used for column titles, group headers and summary lines.
PrintFont bodyFont(bool bold = false)
{
    PrintFont f;
    f.family = QStringLiteral("굴림");
    f.pointSize = 9;
    f.bold = bold;
    return f;
}

// 24 pixels of the screen (96 dots an inch) is 18 points
PrintFont titleFont()
{
    PrintFont f = bodyFont(true);
    f.pointSize = 18;
    return f;
}

// One report column: width in millimetres from the previous column's right edge; number
// right-aligns its cells.
struct Column
{
    const char *caption;
    double width;
    bool number;
};

// A band report on the pages of a printer: a cursor that runs down the page and starts a
// new page, with its page header, when a band does not fit.
class Pages
{
public:
    // The print time is formatted once, so every page shows the same stamp.
    Pages(Printer &printer, const QDateTime &printedAt)
        : m_p(printer)
        , m_printedAt(printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
    {
    }

    bool begin(const QString &docName)
    {
        PrintPage page;
        page.paperMm = QSizeF(210, 297);
        page.marginsMm = QMarginsF(Margin, Margin, Margin, Margin);
        page.docName = docName;
        // On failure nothing is drawn and print returns false.
        if (!m_p.begin(page))
            return false;
        // The first page's frame is drawn here because need only frames the pages it opens itself.
        frame();
        return true;
    }
    bool end() { return m_p.end(); }

    // what every page starts with (the ledger's title, the column titles)
    void setPageHeader(std::function<void()> header) { m_header = std::move(header); }
    void pageHeader()
    {
        if (m_header)
            m_header();
    }

    // room for a band of this height, on a new page when this one is full
    void need(double height)
    {
        // A band fits while its bottom stays at or above Bottom: at y 278.5 a 5.5 mm row ends
        // exactly at 284 and fits, at 280 it would end at 285.5 and opens a new page.
        if (m_y + height <= Bottom)
            return;
        m_p.newPage();
        frame();
        // The cursor is reset before the header runs, so the header draws from the top and leaves
        // the cursor below itself.
        m_y = Top;
        pageHeader();
    }

    double y() const { return m_y; }
    void advance(double height) { m_y += height; }

    void text(double x, double width, const QString &text, Qt::Alignment align = Qt::AlignLeft,
              double height = Row)
    {
        // The cell loses 1 mm on each side and its text is always centred vertically in the band
        // height.
        m_p.text(QRectF(x + Pad, m_y, width - 2 * Pad, height), text, align | Qt::AlignVCenter);
    }
    void rule(double widthMm = 0.2, double at = -1)
    {
        // A negative position means the current cursor; a rule never moves the cursor.
        const double y = at < 0 ? m_y : at;
        m_p.line(QPointF(Left, y), QPointF(Right, y), widthMm);
    }
    void font(const PrintFont &f) { m_p.setFont(f); }

    // the title, bold and underlined, centred between `left` and `right`
    void title(const QString &text, double left, double right, double height)
    {
        m_p.setFont(titleFont());
        const QSizeF size = m_p.textSize(text);
        const QRectF box(left, m_y, right - left, height);
        m_p.text(box, text, Qt::AlignCenter);
        // The underline sits at the bottom of the text line centred in the box, and is at most as
        // wide as the box even when the text is wider.
        const double under = box.center().y() + size.height() / 2;
        const double half = qMin(size.width(), box.width()) / 2;
        m_p.line(QPointF(box.center().x() - half, under), QPointF(box.center().x() + half, under),
                 0.3);
        m_p.setFont(bodyFont());
    }
    void printedAt()
    {
        m_p.setFont(bodyFont());
        text(Left, 60, m_printedAt);
    }

    // a row of column titles between two rules
    void columnHeader(const QVector<Column> &columns)
    {
        rule(0.3);
        m_p.setFont(bodyFont(true));
        double x = Left;
        for (const Column &c : columns) {
            text(x, c.width, QString::fromUtf8(c.caption), Qt::AlignCenter, Row + 1);
            x += c.width;
        }
        // The title row is one millimetre taller than a body row, and 0.5 mm more follows the
        // second rule, so the header takes 7 mm.
        m_y += Row + 1;
        rule(0.3);
        m_p.setFont(bodyFont());
        m_y += 0.5;
    }
    // one line of cells in the columns
    void cells(const QVector<Column> &columns, const QStringList &values)
    {
        double x = Left;
        for (int i = 0; i < columns.size(); ++i) {
            // values.value gives an empty string for a column without a value, so short lists
            // leave trailing cells blank.
            text(x, columns[i].width, values.value(i),
                 columns[i].number ? Qt::AlignRight : Qt::AlignLeft);
            x += columns[i].width;
        }
        m_y += Row;
    }

    Printer &printer() { return m_p; }

private:
    // The frame is the whole area inside the margins, 190 by 277 mm.
    void frame() { m_p.rect(QRectF(Margin, Margin, 210 - 2 * Margin, 297 - 2 * Margin), 0.3); }

    Printer &m_p;
    QString m_printedAt;
    std::function<void()> m_header;
    double m_y = Top;
};

// the left edge of column i
double columnX(const QVector<Column> &columns, int i)
{
    double x = Left;
    for (int c = 0; c < i; ++c)
        x += columns[c].width;
    return x;
}

void printCashBook(Pages &pages, const QList<CashBook::BookLine> &lines)
{
    const QVector<Column> columns = {
        {"년월일", 22, false}, {"계정코드", 16, false}, {"계정명", 30, false}, {"내용", 54, false},
        {"수입", 21, true},    {"지출", 21, true},      {"잔금", 20, true}};
    // title band: the title, the print date and the approval box of four signatures
    pages.printedAt();
    pages.advance(Row + 1);
    // Four 16 mm signature columns end at the right edge (133 to 197 mm); the title is centred in
    // the space left of them, less 2 mm.
    const double boxLeft = Right - 4 * 16;
    pages.title(QStringLiteral("현 금   출 납 부"), Left, boxLeft - 2, 18);
    Printer &p = pages.printer();
    const double boxTop = pages.y();
    const char *signers[] = {"담당", "과장", "부장", "사장"};
    for (int i = 0; i < 4; ++i) {
        const double x = boxLeft + 16 * i;
        p.rect(QRectF(x, boxTop, 16, 5), 0.2);
        // Each signer gets a 5 mm caption cell over a 13 mm blank cell, 18 mm in all, the same as
        // the title band's height; the advance of 21 leaves 3 mm below.
        p.rect(QRectF(x, boxTop + 5, 16, 13), 0.2);
        p.text(QRectF(x, boxTop, 16, 5), QString::fromUtf8(signers[i]), Qt::AlignCenter);
    }
    pages.advance(21);

    // The header is set after the title band, so the title and signature box appear on the first
    // page only, while the column titles repeat on every page.
    pages.setPageHeader([&] { pages.columnHeader(columns); });
    pages.pageHeader();
    double in = 0, out = 0;
    for (const CashBook::BookLine &l : lines) {
        pages.need(Row);
        pages.cells(columns, {l.date, l.code, l.name, l.text, money(l.inpay), money(l.outpay),
                              money(l.janpay)});
        in += l.inpay;
        out += l.outpay;
    }
    // summary band on the last page
    pages.need(Row + 3);
    pages.rule(0.3);
    pages.advance(1.5);
    pages.font(bodyFont(true));
    pages.text(Left, 36, QStringLiteral("총 %1 건").arg(lines.size()));
    pages.text(Left + 36, 50, QStringLiteral("수입합계: ") + money(in));
    pages.text(Left + 86, 50, QStringLiteral("지출합계: ") + money(out));
    // The closing balance is computed from the sums, in - out, not taken from any line's janpay.
    pages.text(Left + 136, 48, QStringLiteral("잔금합계: ") + money(in - out));
    pages.advance(Row);
}

void printTotals(Pages &pages, const QList<CashBook::BookLine> &lines)
{
    const QVector<Column> columns = {{"계정코드", 25, false},
                                     {"계정명", 55, false},
                                     {"수입금액", 35, true},
                                     {"지출금액", 35, true},
                                     {"잔여금액", 34, true}};
    pages.printedAt();
    pages.advance(Row + 1);
    pages.title(QStringLiteral("계정별 합계"), Left, Right, 14);
    pages.advance(17);
    pages.setPageHeader([&] { pages.columnHeader(columns); });
    pages.pageHeader();
    double in = 0, out = 0;
    for (const CashBook::BookLine &l : lines) {
        pages.need(Row);
        pages.cells(columns,
                    {l.code, l.name, money(l.inpay), money(l.outpay), money(l.inpay - l.outpay)});
        in += l.inpay;
        out += l.outpay;
    }
    pages.need(Row + 3);
    pages.rule(0.3);
    pages.advance(1.5);
    pages.font(bodyFont(true));
    pages.cells(columns, {QStringLiteral("총 %1 건입니다.").arg(lines.size()), QString(), money(in),
                          money(out), money(in - out)});
}

void printLedger(Pages &pages, const QList<CashBook::BookLine> &lines)
{
    const QVector<Column> columns = {{"번호", 14, false},
                                     {"일자", 24, false},
                                     {"내용", 86, false},
                                     {"수입금액", 30, true},
                                     {"지출금액", 30, true}};
    // title and print date on every page
    pages.setPageHeader([&] {
        pages.printedAt();
        pages.advance(Row + 1);
        pages.title(QStringLiteral("계정별 원장"), Left, Right, 14);
        pages.advance(17);
        pages.columnHeader(columns);
    });
    pages.pageHeader();
    const double inX = columnX(columns, 3);
    const double outX = columnX(columns, 4);
    // a footer or summary: the captions over the two amount columns, then the line itself
    auto sums = [&](const QString &caption, const QString &count, const char *inCaption,
                    const char *outCaption, const QString &in, const QString &out) {
        // 13 mm keeps the caption row and the sum row together: 0.5 + 5.5 + 5.5 + 1.5.
        pages.need(2 * Row + 2);
        pages.rule(0.1);
        pages.advance(0.5);
        pages.text(inX, 30, QString::fromUtf8(inCaption), Qt::AlignRight);
        pages.text(outX, 30, QString::fromUtf8(outCaption), Qt::AlignRight);
        pages.advance(Row);
        pages.font(bodyFont(true));
        pages.text(Left, columns[0].width, caption);
        pages.text(Left + columns[0].width, 100, count);
        pages.text(inX, 30, in, Qt::AlignRight);
        pages.text(outX, 30, out, Qt::AlignRight);
        pages.font(bodyFont());
        pages.advance(Row + 1.5);
    };

    int total = 0;
    double allIn = 0, allOut = 0;
    // i is advanced only by the inner loop, which consumes one group per pass.
    for (int i = 0; i < lines.size();) {
        const QString code = lines.at(i).code;
        // a group header never stands alone at the foot of a page
        pages.need(2 * Row + 1);
        pages.font(bodyFont(true));
        pages.text(Left, 50, QStringLiteral("계정코드: ") + code);
        pages.text(Left + 50, 120, QStringLiteral("계정명: ") + lines.at(i).name);
        pages.font(bodyFont());
        pages.advance(Row + 0.5);
        int number = 0;
        double in = 0, out = 0;
        // A group ends at the first line with another code, so lines of one code that are not
        // adjacent print as separate groups with separate subtotals.
        for (; i < lines.size() && lines.at(i).code == code; ++i) {
            const CashBook::BookLine &l = lines.at(i);
            pages.need(Row);
            ++number;
            pages.cells(columns,
                        {QString::number(number), l.date, l.text, money(l.inpay), money(l.outpay)});
            in += l.inpay;
            out += l.outpay;
        }
        // Subtotals use groupMoney, the grand total below uses money.
        sums(QStringLiteral("소계"), QStringLiteral(" 총 %1 건 입니다.").arg(number), "수입소계",
             "지출소계", groupMoney(in), groupMoney(out));
        total += number;
        allIn += in;
        allOut += out;
    }
    // The heavy rule and the total band are kept on one page: 13 mm for the band plus the 0.5 mm
    // step below the rule.
    pages.need(2 * Row + 3);
    pages.rule(0.3);
    pages.advance(0.5);
    sums(QStringLiteral("총계"), QStringLiteral("총 %1 건 입니다.").arg(total), "수입합계",
         "지출합계", money(allIn), money(allOut));
}

} // namespace

QString titleOf(Book book)
{
    switch (book) {
    case Book::CashBook:
        return QStringLiteral("현금출납부");
    case Book::AccountTotals:
        return QStringLiteral("계정별 합계");
    case Book::Ledger:
        return QStringLiteral("계정별 원장");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

bool print(Printer &printer, Book book, const QList<CashBook::BookLine> &lines,
           const QDateTime &printedAt)
{
    Pages pages(printer, printedAt);
    // The report's title becomes the document name of the print job.
    if (!pages.begin(titleOf(book)))
        return false;
    switch (book) {
    case Book::CashBook:
        printCashBook(pages, lines);
        break;
    case Book::AccountTotals:
        printTotals(pages, lines);
        break;
    case Book::Ledger:
        printLedger(pages, lines);
        break;
    }
    return pages.end();
}

} // namespace AccountBooks
