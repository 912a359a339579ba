#pragma once

#include <functional>

class DbGrid;
class QLineEdit;
class QWidget;
class TDm;

// What the two entry dialogs of the cash book share: the chart of accounts beside their
// fields, and the amount field an account's kind leads to.
namespace AccountEntry {

// The chart in code order with its three columns; Enter or a double-click on a row runs
// `choose`.
void showChart(DbGrid *grid, TDm &dm, std::function<void()> choose);
// The expense field for an expense account, the income field for an income account, null
// for an account of neither kind (or none).
QLineEdit *amountFieldOf(TDm &dm, QLineEdit *inpay, QLineEdit *outpay);
// Focus into a field as the keyboard moves it there: its text selected, ready to overtype.
void enter(QWidget *field);

} // namespace AccountEntry
