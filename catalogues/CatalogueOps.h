#pragma once

#include "base/OpResult.h"

#include <QString>

class TDatabase;
class TDm;
class TTable;

// The club's catalogues: the four basic-item lists a programme is classified by, the
// programme catalogue, day tickets, goods, trainers and zip codes. Codes are generated,
// never typed: four digits with leading zeros, 0001 to 9999.
namespace CatalogueOps {

constexpr int MaxCode = 9999;

// "0001"
QString codeText(int number);
// A stored code read as a number: digits only (blanks around them ignored), -1 otherwise.
int codeNumber(const QString &code);

struct NextCode
{
    bool ok = false;
    QString code;
    QString message; // why there is none
};

// The code after that of the row added last (highest row identity); rows whose code is not
// a number are passed over. 0001 for an empty table.
NextCode nextCodeAfterLastAdded(TDatabase &db, const QString &table, const QString &codeField);
// The code after the highest code of the table, compared as numbers, so that a code of
// another width cannot hide a higher one. 0001 for an empty table.
NextCode nextCodeAfterHighest(TDatabase &db, const QString &table, const QString &codeField);

// ---- basic items -------------------------------------------------------------------------

enum class BasicList { Category, Target, Period, Weekdays };

struct BasicListText
{
    QString objectName; // the data module's table object
    QString table;
    QString codeField;
    QString valueField;
    QString panelCaption;
    QString addCaption;
    QString addPrompt;
    QString editCaption;
    QString editPrompt;
    QString deleteQuestion;
};
const BasicListText &basicListText(BasicList list);
TTable *basicTable(TDm &dm, BasicList list);

// A period is a whole number of months, at least 1.
bool isPeriodText(const QString &text);
extern const char *const PeriodRefused;
// A weekday set is written in the letters of its days (월화수목금토일), at least one: check-in
// admits on the days whose letter the set holds, so a word such as "평일" or "주말" would not
// admit the members on the days it means.
bool isWeekdaySet(const QString &text);
extern const char *const WeekdaysRefused;

// Appends a row with the next code and the value, and posts it.
OpResult addBasicItem(TDm &dm, BasicList list, const QString &value);
// Gives the current row a new value; its code stays. Refused quietly on an empty list.
OpResult changeBasicItem(TDm &dm, BasicList list, const QString &value);
// Deletes the current row; programmes keep the code and value they copied.
OpResult deleteBasicItem(TDm &dm, BasicList list);

// ---- catalogues with an entry dialog -----------------------------------------------------

enum class Catalogue { Program, Ticket, Goods, Trainer };

TTable *catalogueTable(TDm &dm, Catalogue catalogue);
QString codeFieldOf(Catalogue catalogue);

// Orders the catalogue by its code (it stays so) and appends a row with the next code;
// programmes, tickets and goods start at price 0. The row is left being inserted for the
// entry dialog, which posts or cancels it.
OpResult appendCatalogueRow(TDm &dm, Catalogue catalogue);
// Posts the row being edited or inserted; on failure the store's message, the row still pending.
OpResult postRow(TTable &table);
// Deletes the current row; false (nothing asked, nothing done) on an empty table.
OpResult deleteCurrentRow(TTable &table);

// Orders the goods by name and moves to the first one whose name is equal to or after the
// text; past every name the last one stays current.
bool findGoods(TTable &goods, const QString &name);
// The same for zip codes by town.
bool findTown(TTable &zipcodes, const QString &town);

} // namespace CatalogueOps
