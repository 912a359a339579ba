/*
 * Builds the label of each send-list member and places it on an A4 sheet of two columns. labelOf
 * reads the current row into a LabelRow, and placeOf turns a running index, blanks included, into
 * a page and a corner. items lists the printed fields and textOf supplies each field's text, while
 * boxOf and pointsOf give each item's box and font size.
 */
#include "members/MailLabels.h"

#include "data/TDataSet.h"

#include <cmath>

namespace MailLabels {

namespace {

QString field(const TDataSet &set, const char *name)
{
    // An unknown column, no current row or a null cell all give an empty text.
    const int col = set.fieldIndex(QString::fromLatin1(name));
    if (col < 0 || set.currentIndex() < 0)
        return {};
    const QVariant v = set.cellValue(set.currentIndex(), col);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

LabelRow blankLabel()
{
    LabelRow r;
    r.cardno = QStringLiteral("N");
    return r;
}

LabelRow labelOf(const TDataSet &sendList)
{
    LabelRow r;
    r.cardno = field(sendList, "gono");
    if (field(sendList, "dmto") == QStringLiteral("직장")) {
        r.zipcode = field(sendList, "post2");
        r.juso1 = field(sendList, "juso21");
        r.juso2 = field(sendList, "juso22");
    } else {
        r.zipcode = field(sendList, "post1");
        r.juso1 = field(sendList, "juso11");
        r.juso2 = field(sendList, "juso12");
    }
    r.gname = field(sendList, "name");
    return r;
}

int rowsPerColumn()
{
    const double usable = PaperHeight - MarginTop - MarginBottom;
    // a hair of tolerance: eight labels of 33.9 mm fill 271.2 of the 273 mm
    return qMax(1, int(std::floor(usable / LabelHeight + 1e-9)));
}

int labelsPerPage()
{
    return rowsPerColumn() * Columns;
}

Place placeOf(int index)
{
    Place p;
    const int perPage = labelsPerPage();
    // A column fills top to bottom before the next one begins. Example with 8 rows and 16 labels
    // per page: index 9 is page 0, column 1, row 1, at left 106.5 and top 49.9. Index 17 is page
    // 1, column 0, row 1.
    p.page = index / perPage;
    const int onPage = index % perPage;
    const int column = onPage / rowsPerColumn();
    const int row = onPage % rowsPerColumn();
    p.left = MarginLeft + column * ColumnWidth;
    p.top = MarginTop + row * LabelHeight;
    return p;
}

const QList<Item> &items()
{
    using F = Item::Field;
    // clang-format off
    static const QList<Item> kItems = {
        {F::Juso1,      10.0,  3.4, 80.0, 13, false, false},
        {F::Juso2,      10.0,  9.9, 80.0, 13, false, false},
        {F::Cardno,     10.1, 17.2, 27.0, 11, false, false},
        {F::Gname,      39.5, 17.0, 34.0, 13, true,  true},
        {F::Salutation, 74.8, 17.2, 12.8, 13, false, false},
        {F::Zipcode,    52.0, 23.0, 35.6, 17, true,  true},
    };
    // clang-format on
    return kItems;
}

QString textOf(const LabelRow &row, Item::Field f)
{
    switch (f) {
    case Item::Field::Juso1:
        return row.juso1;
    case Item::Field::Juso2:
        return row.juso2;
    case Item::Field::Cardno:
        return row.cardno;
    case Item::Field::Gname:
        return row.gname;
    case Item::Field::Salutation:
        return QStringLiteral("님 귀하 ");
    case Item::Field::Zipcode:
        return row.zipcode;
    }
    return {};
}

double pointsOf(int pixels)
{
    // Example: 13 pixels are 9.75 points.
    return pixels * 72.0 / 96.0;
}

QRectF boxOf(const Item &item, const Place &place)
{
    // one line of the font: its pixels at 96 to the inch, with room for the line's leading
    const double lineMm = item.pixels * 25.4 / 96.0 * 1.4;
    // Example: a 13-pixel item is about 4.8 mm high.
    return QRectF(place.left + item.left, place.top + item.top, item.width, lineMm);
}

} // namespace MailLabels
