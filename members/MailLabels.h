#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class TDataSet;

// Mailing labels for the members of a send list: what each label says and where it sits on
// an A4 sheet of two columns of labels. Lengths are millimetres from the paper's corner.
namespace MailLabels {

// one label: a member, or a blank label skipped on a partly used sheet (cardno "N")
struct LabelRow
{
    QString cardno;
    QString juso1;
    QString juso2;
    QString gname;
    QString zipcode;
    bool blank() const { return cardno == QLatin1String("N"); }
};

LabelRow blankLabel();
// The label of the send list's current row: the work address when dmto is "직장", the home
// address otherwise.
LabelRow labelOf(const TDataSet &sendList);

// The sheet: A4 with these margins, two columns of labels filled one column after the other.
inline constexpr double PaperWidth = 210.0;
inline constexpr double PaperHeight = 297.0;
inline constexpr double MarginLeft = 5.0;
inline constexpr double MarginRight = 2.0;
inline constexpr double MarginTop = 16.0;
inline constexpr double MarginBottom = 8.0;
inline constexpr double ColumnWidth = 101.5;
inline constexpr double LabelHeight = 33.9;
inline constexpr int Columns = 2;
// as many labels as fit between the top and bottom margins (8)
int rowsPerColumn();
int labelsPerPage();

struct Place
{
    int page = 0; // from 0
    double left = 0;
    double top = 0;
};
// where the label number `index` (from 0, blank labels counted) sits
Place placeOf(int index);

// The six items printed on a label, measured from its top-left corner, in the font 굴림 with
// a size in screen pixels (96 to the inch).
struct Item
{
    enum class Field { Juso1, Juso2, Cardno, Gname, Salutation, Zipcode };
    Field field;
    double left;
    double top;
    double width;
    int pixels;
    bool bold;
    bool rightAligned;
};
const QList<Item> &items();
QString textOf(const LabelRow &row, Item::Field field);
// the box of an item on a label placed at `place`; its height that of one line of its font
QRectF boxOf(const Item &item, const Place &place);
// a font size in pixels of the screen as points
double pointsOf(int pixels);

} // namespace MailLabels
